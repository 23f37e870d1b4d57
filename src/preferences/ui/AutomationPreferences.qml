import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import "../../components/ui"

// The user's automations as folding panels. A panel keeps its edits until OK
// sends them; account changes go to the row at once.
Item {
    id: page
    objectName: "automationPreferences"

    readonly property int gap: Math.round(8 * window.appScale)
    readonly property int labelWidth: Math.round(120 * window.appScale)
    readonly property var triggerKeys: ["triggerOnIncomingCall", "triggerOnOutgoingCall", "triggerOnIncomingCallAnswer",
        "triggerOnOutgoingCallAnswer", "triggerOnCallHangup", "triggerOnOutgoingCallNoAnswer"]
    // the panel made for the next new row opens itself
    property bool openNextPanel: false
    property bool removeQuestionAsked: false
    readonly property alias panels: panelRepeater

    function addNew() {
        openNextPanel = true;
        preferencesPage.addNewAutomationItem();
    }

    function askRemove(index) {
        messageBox.header = qsTr("Removing Automation Item");
        messageBox.content = qsTr("Would you like to remove this item for sure?");
        messageBox.userData1 = index;
        messageBox.key = 100;
        messageBox.okButtonVisible = true;
        messageBox.cancelButtonVisible = true;
        removeQuestionAsked = true;
        messageBox.show();
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key !== 100 || !page.removeQuestionAsked)
                return;
            page.removeQuestionAsked = false;
            preferencesPage.removeAutomationItem(messageBox.userData1);
        }
        function onCancelClicked() {
            if (messageBox.key === 100)
                page.removeQuestionAsked = false;
        }
    }

    HeaderText1 {
        id: heading
        text: qsTr("Automation")
    }

    C1.ScrollView {
        id: scroll
        anchors.top: heading.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
        style: ScrollViewStyle {}

        Item {
            width: scroll.viewport.width
            height: Math.max(panelColumn.y + panelColumn.height + Math.round(16 * window.appScale) + addButton.height,
                             scroll.viewport.height - Math.round(10 * window.appScale))

            TextEdit {
                id: variablesLine
                objectName: "variablesLine"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: qsTr("Variables: $(REMOTE_NUMBER), $(REMOTE_NAME), $(INCOMING_PSTN_NUMBER), $(INCOMING_DIVERSION_NUMBER)")
                font.family: fontSemilight.name
                font.weight: Font.Light
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: window.currentStyle.general.textColor2
                selectionColor: window.currentStyle.general.linkColor
            }

            Column {
                id: panelColumn
                anchors.top: variablesLine.bottom
                anchors.topMargin: page.gap
                width: parent.width
                spacing: Math.round(4 * window.appScale)

                Repeater {
                    id: panelRepeater
                    model: global.automationList

                    delegate: AutomationAccordion {
                        id: panel

                        // the editing state, started from the row
                        property string editName: model.name
                        property string editWebUrl: model.webUrl
                        property string editAppUrl: model.appUrl
                        property string editAppArgs: model.appArgs
                        property int editActionType: model.actionType
                        property bool editViewOnCallTab: model.viewOnCallTab
                        property var editTriggers: [model.triggerOnIncomingCall, model.triggerOnOutgoingCall,
                            model.triggerOnIncomingCallAnswer, model.triggerOnOutgoingCallAnswer,
                            model.triggerOnCallHangup, model.triggerOnOutgoingCallNoAnswer]
                        readonly property var row: model
                        readonly property int rowIndex: index

                        function rowTrigger(i) {
                            return model[page.triggerKeys[i]] === true;
                        }

                        function setTrigger(i, value) {
                            var flags = editTriggers.slice();
                            flags[i] = value;
                            editTriggers = flags;
                        }

                        function valuesMap() {
                            var map = {
                                viewOnCallTab: editViewOnCallTab,
                                name: editName,
                                webUrl: editWebUrl,
                                appUrl: editAppUrl,
                                appArgs: editAppArgs,
                                actionType: editActionType
                            };
                            for (var i = 0; i < page.triggerKeys.length; ++i)
                                map[page.triggerKeys[i]] = editTriggers[i] === true;
                            return map;
                        }

                        // a field edit marks the panel when it differs from the row
                        function fieldEdited(value, rowValue) {
                            if (value !== rowValue)
                                modified = true;
                        }

                        objectName: "automationPanel" + index
                        width: panelColumn.width
                        title: model.name
                        contentHeight: contentItem ? contentItem.panelHeight : 0
                        content: panelContent

                        Component.onCompleted: {
                            if (page.openNextPanel && index === panelRepeater.count - 1) {
                                page.openNextPanel = false;
                                expanded = true;
                            }
                        }
                        onEditClicked: {
                            preferencesPage.showSavedTip();
                            preferencesPage.updateAutomationItem(index, valuesMap());
                            expanded = false;
                        }
                        onRemoveClicked: page.askRemove(index)

                        Component {
                            id: panelContent

                            Item {
                                id: body

                                readonly property int panelHeight: Math.max(leftColumn.height
                                                                            + Math.max(triggers.listHeight, accounts.listHeight),
                                                                            rightColumn.height) + Math.round(30 * window.appScale)

                                Column {
                                    id: leftColumn
                                    x: page.gap
                                    y: page.gap
                                    width: Math.floor(body.width / 2)
                                    spacing: page.gap

                                    TriggersFlow {
                                        id: triggers
                                        objectName: "triggersFlow"
                                        width: parent.width
                                        z: 20
                                        flags: panel.editTriggers
                                        onItemClicked: {
                                            panel.setTrigger(itemIndex, true);
                                            panel.modified = true;
                                        }
                                        onItemRemoved: {
                                            panel.setTrigger(itemIndex, false);
                                            if (panel.rowTrigger(itemIndex) !== false)
                                                panel.modified = true;
                                        }
                                    }
                                    AccountsFlow {
                                        id: accounts
                                        objectName: "accountsFlow"
                                        width: parent.width
                                        z: 10
                                        accounts: panel.row.selectedAccounts
                                        onAddAccountClicked: {
                                            panel.modified = true;
                                            preferencesPage.addSelectedAccount(panel.rowIndex, itemIndex);
                                        }
                                        onRemoveAccountClicked: {
                                            panel.modified = true;
                                            preferencesPage.removeSelectedAccount(panel.rowIndex, accountId);
                                        }
                                    }
                                    Row {
                                        z: 5
                                        spacing: page.gap
                                        HeaderText2 {
                                            width: page.labelWidth
                                            height: actionDropdown.height
                                            text: qsTr("OPEN")
                                        }
                                        StandardDropdown {
                                            id: actionDropdown
                                            objectName: "actionDropdown"
                                            width: leftColumn.width - page.labelWidth - page.gap
                                            visibleItems: 3
                                            model: [{ name: qsTr("Application") }, { name: qsTr("Web Page") },
                                                { name: qsTr("Copy to Clipboard") }]
                                            currentIndex: panel.editActionType
                                            onClicked: {
                                                panel.editActionType = index;
                                                panel.fieldEdited(index, panel.row.actionType);
                                            }
                                        }
                                    }
                                    Row {
                                        spacing: page.gap
                                        HeaderText2 {
                                            width: page.labelWidth
                                            height: nameField.height
                                            text: qsTr("NAME")
                                        }
                                        LineEdit {
                                            id: nameField
                                            objectName: "nameField"
                                            width: leftColumn.width - page.labelWidth - page.gap
                                            text: panel.editName
                                            onTextChanged: {
                                                panel.editName = text;
                                                panel.fieldEdited(text, panel.row.name);
                                            }
                                        }
                                    }
                                    Row {
                                        visible: panel.editActionType === 1
                                        spacing: page.gap
                                        HeaderText2 {
                                            width: page.labelWidth
                                            height: webUrlField.height
                                            text: qsTr("OPEN WEB URL")
                                        }
                                        LineEdit {
                                            id: webUrlField
                                            objectName: "webUrlField"
                                            width: leftColumn.width - page.labelWidth - page.gap
                                            text: panel.editWebUrl
                                            onTextChanged: {
                                                panel.editWebUrl = text;
                                                panel.fieldEdited(text, panel.row.webUrl);
                                            }
                                        }
                                    }
                                    Row {
                                        visible: panel.editActionType === 0
                                        spacing: page.gap
                                        HeaderText2 {
                                            width: page.labelWidth
                                            height: appUrlField.height
                                            text: qsTr("PROGRAM")
                                        }
                                        LineEdit {
                                            id: appUrlField
                                            objectName: "appUrlField"
                                            width: leftColumn.width - page.labelWidth - page.gap
                                            text: panel.editAppUrl
                                            onTextChanged: {
                                                panel.editAppUrl = text;
                                                panel.fieldEdited(text, panel.row.appUrl);
                                            }
                                        }
                                    }
                                    Row {
                                        visible: panel.editActionType === 0
                                        spacing: page.gap
                                        HeaderText2 {
                                            width: page.labelWidth
                                            height: appArgsField.height
                                            text: qsTr("STARTUP PARAM.")
                                        }
                                        LineEdit {
                                            id: appArgsField
                                            objectName: "appArgsField"
                                            width: leftColumn.width - page.labelWidth - page.gap
                                            text: panel.editAppArgs
                                            onTextChanged: {
                                                panel.editAppArgs = text;
                                                panel.fieldEdited(text, panel.row.appArgs);
                                            }
                                        }
                                    }
                                }

                                Column {
                                    id: rightColumn
                                    anchors.left: leftColumn.right
                                    anchors.leftMargin: Math.round(32 * window.appScale)
                                    anchors.right: parent.right
                                    y: page.gap

                                    CheckBox {
                                        objectName: "viewOnCallTabBox"
                                        text: qsTr("View on call tab")
                                        checked: panel.editViewOnCallTab
                                        onClicked: {
                                            panel.editViewOnCallTab = checked;
                                            panel.fieldEdited(checked, panel.row.viewOnCallTab);
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            StandardButton {
                id: addButton
                objectName: "addNewButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: Math.round(170 * window.appScale)
                height: Math.round(34 * window.appScale)
                icon: "plusIcon"
                text: qsTr("Add new")
                onClicked: page.addNew()
            }
        }
    }
}
