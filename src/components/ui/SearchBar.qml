import QtQuick 2.15
import QtQuick.Layouts 1.15

// The one-line field under the call tabs: a number to call or transfer to,
// or a text that filters the contact list.
Rectangle {
    id: bar
    objectName: "callSearch"

    property alias selected: input.activeFocus
    property alias text: input.text
    readonly property bool hasPhoneNumber: isPhoneNumber(input.text)
    readonly property QtObject colours: window.currentStyle.searchBar

    signal hideKeypad()

    function isPhoneNumber(text) {
        if (text === "")
            return false;
        var pattern = phoneNumberValidator.regularExpression;
        return pattern.test(text);
    }

    function hide() {
        input.focus = false;
    }

    // The selectors hang below the bar; they count as part of it.
    function containsPoint(px, py) {
        if (px >= 0 && py >= 0 && px <= width && py <= height)
            return true;
        var p = mapToItem(transferSelector, px, py);
        if (transferSelector.visible && transferSelector.containsPoint(p.x, p.y))
            return true;
        p = mapToItem(historyList, px, py);
        return historyList.visible && historyList.containsPoint(p.x, p.y);
    }

    function hideSelectors() {
        transferSelector.hide();
        historyList.hide();
    }

    function dial() {
        if (!hasPhoneNumber)
            return;
        var number = input.text;
        if (global.defaultAccountId === sip.accountId)
            sip.callRequest(number);
        else
            network.callRequest(number);
        input.text = "";
    }

    height: Math.round(32 * window.appScale)
    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    Connections {
        target: eventFilter
        function onClearSearchBar() {
            input.text = "";
        }
        function onMarkToDial(number) {
            global.raiseWindow(window);
            input.text = number;
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.rightMargin: 1
        spacing: 0

        TextInput {
            id: input
            objectName: "input"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            clip: true
            selectByMouse: true
            font.family: fontRegular.name
            font.pixelSize: Math.round(18 * window.appFontScale)
            color: bar.colours.textColor
            selectionColor: window.currentStyle.general.linkColor
            onTextChanged: global.contactsListFilter = text
            onAccepted: bar.dial()
            onActiveFocusChanged: {
                eventFilter.hotkeysEnabled = activeFocus;
                if (activeFocus)
                    window.currentItem = bar;
            }

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.length === 0
                text: qsTr("Call / Search")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: input.font
                color: bar.colours.placeholderTextColor
            }
        }

        ToolButton {
            id: transferButton
            objectName: "transferButton"
            icon: "transferIcon"
            tip: qsTr("Make a transfer")
            visible: bar.hasPhoneNumber && global.currentChannelId !== ""
            implicitHeight: bar.height - 2
            iconNormalColor: bar.colours.iconColor1
            iconHoveredColor: bar.colours.iconColor2
            onClicked: {
                bar.hideKeypad();
                historyList.hide();
                transferSelector.expanded = true;
            }
        }
        ToolButton {
            id: callButton
            objectName: "callButton"
            icon: "phoneIcon1"
            tip: qsTr("Make a call")
            visible: bar.hasPhoneNumber
            implicitHeight: bar.height - 2
            iconNormalColor: bar.colours.iconColor1
            iconHoveredColor: bar.colours.iconColor2
            onClicked: {
                network.callRequest(input.text);
                input.text = "";
            }
        }
        ToolButton {
            id: historyButton
            objectName: "historyButton"
            icon: "clockIcon"
            tip: qsTr("Calls history list")
            visible: global.callsHistory.count > 0
            implicitHeight: bar.height - 2
            iconNormalColor: bar.colours.iconColor1
            iconHoveredColor: bar.colours.iconColor2
            onClicked: {
                if (historyList.itemsCount === 0)
                    return;
                bar.hideKeypad();
                transferSelector.hide();
                historyList.expanded = true;
            }
        }
    }

    TransferSelector {
        id: transferSelector
        objectName: "transferSelector"
        y: bar.height - 1
        width: bar.width
        z: 2
    }

    CallsHistoryList {
        id: historyList
        objectName: "callsHistoryList"
        y: bar.height - 1
        width: bar.width
        z: 2
        onItemClicked: input.text = number
        onTransferRequest: {
            input.text = number;
            transferSelector.expanded = true;
        }
    }
}
