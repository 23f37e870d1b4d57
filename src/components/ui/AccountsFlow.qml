import QtQuick 2.15

// The phone accounts an automation applies to: a chip per chosen account (its
// cross takes it away) and a list of the user's accounts under the field.
Item {
    id: flowField

    // the automation's chosen accounts (rows with identifier and label)
    property var accounts
    property bool expanded: false
    readonly property int listHeight: list.height
    readonly property QtObject colours: window.currentStyle.automationAccordion
    readonly property int rowHeight: Math.round(26 * window.appScale)

    signal addAccountClicked(int itemIndex)
    signal removeAccountClicked(string accountId)

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px >= 0 && py >= 0 && px < width && py < height)
            return true;
        return list.visible && px >= list.x && px < list.x + list.width && py >= list.y && py < list.y + list.height;
    }

    implicitHeight: chips.height + field.height + (chips.height > 0 ? Math.round(4 * window.appScale) : 0)
    z: expanded ? 1000 : 0

    onExpandedChanged: {
        if (expanded)
            window.currentItem = flowField;
        else if (window.currentItem === flowField)
            window.currentItem = undefined;
    }

    Flow {
        id: chips
        width: parent.width
        spacing: Math.round(4 * window.appScale)

        Repeater {
            model: flowField.accounts

            delegate: TagChip {
                objectName: "accountChip"
                readonly property string accountId: model.identifier
                text: model.label
                removable: true
                color: flowField.colours.flowItemBackgroundColor
                onRemoveClicked: flowField.removeAccountClicked(model.identifier)
            }
        }
    }

    Rectangle {
        id: field
        objectName: "selectAccounts"
        anchors.top: chips.bottom
        anchors.topMargin: chips.height > 0 ? Math.round(4 * window.appScale) : 0
        width: parent.width
        height: Math.round(30 * window.appScale)
        color: flowField.colours.flowBackgroundColor
        border.width: 1
        border.color: flowField.colours.borderColor

        Text {
            anchors.fill: parent
            anchors.leftMargin: Math.round(8 * window.appScale)
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: qsTr("Select accounts...")
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.general.textColor2
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: flowField.expanded = !flowField.expanded
        }
    }

    Rectangle {
        id: list
        objectName: "accountsList"
        anchors.top: field.bottom
        width: parent.width
        height: flowField.expanded ? accountRows.count * flowField.rowHeight + 2 : 0
        visible: height > 0
        clip: true
        color: flowField.colours.flowBackgroundColor
        border.width: 1
        border.color: flowField.colours.borderColor

        Behavior on height {
            NumberAnimation { duration: 150 }
        }

        Column {
            x: 1
            y: 1
            width: parent.width - 2

            Repeater {
                id: accountRows
                model: global.callModes

                delegate: MouseArea {
                    objectName: "accountRow" + index
                    width: parent.width
                    height: flowField.rowHeight
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        flowField.addAccountClicked(index);
                        flowField.expanded = false;
                    }

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: Math.round(8 * window.appScale)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: model.label
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(12 * window.appFontScale)
                        color: parent.containsMouse ? flowField.colours.flowItemTextColor : window.currentStyle.general.textColor2
                    }
                }
            }
        }
    }
}
