import QtQuick 2.15

// The call events an automation runs on: a chip per chosen event (its cross
// takes it away) and a list under the field to pick one more.
Item {
    id: flowField

    // one flag per event, in the order of the names below
    property var flags: [false, false, false, false, false, false]
    property bool expanded: false
    readonly property var names: [qsTr("incoming call"), qsTr("outgoing call"), qsTr("incoming call answer"),
        qsTr("outgoing call answer"), qsTr("call hangup"), qsTr("outgoing no answer")]
    readonly property int listHeight: list.height
    readonly property QtObject colours: window.currentStyle.automationAccordion
    readonly property int rowHeight: Math.round(26 * window.appScale)

    signal itemClicked(int itemIndex)
    signal itemRemoved(int itemIndex)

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
            model: flowField.names.length

            delegate: TagChip {
                objectName: "triggerChip" + index
                visible: flowField.flags[index] === true
                text: flowField.names[index]
                removable: true
                color: flowField.colours.flowItemBackgroundColor
                onRemoveClicked: flowField.itemRemoved(index)
            }
        }
    }

    Rectangle {
        id: field
        objectName: "selectTriggers"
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
            text: qsTr("Select triggers...")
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
        objectName: "triggersList"
        anchors.top: field.bottom
        width: parent.width
        height: flowField.expanded ? flowField.names.length * flowField.rowHeight + 2 : 0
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
                model: flowField.names.length

                delegate: MouseArea {
                    objectName: "triggerRow" + index
                    width: parent.width
                    height: flowField.rowHeight
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        flowField.itemClicked(index);
                        flowField.expanded = false;
                    }

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: Math.round(8 * window.appScale)
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        text: flowField.names[index]
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(12 * window.appFontScale)
                        color: parent.containsMouse ? flowField.colours.flowItemTextColor : window.currentStyle.general.textColor2
                    }
                }
            }
        }
    }
}
