import QtQuick 2.15

// A drop-down of phone devices; a click on one reports it and closes the list.
Rectangle {
    id: selector

    property bool expanded: false
    property var model
    property int devicesCount: repeater.count
    readonly property QtObject colours: window.currentStyle.deviceSelector

    signal clicked(string channelId, string accountId, string pjsipCallId, string deviceName)

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px <= width && py <= height;
    }

    height: expanded ? column.height + 2 : 0
    visible: height > 0
    clip: true
    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    Behavior on height {
        NumberAnimation { duration: 50 }
    }

    onExpandedChanged: {
        if (expanded)
            window.currentItem = selector;
    }

    Column {
        id: column
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            id: repeater
            model: selector.model
            delegate: DeviceSelectorRow {
                objectName: "deviceRow" + index
                width: column.width
                first: index === 0
                onChosen: {
                    selector.expanded = false;
                    selector.clicked(channelId, accountId, pjsipCallId, deviceName);
                }
            }
        }
    }
}
