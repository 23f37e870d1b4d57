import QtQuick 2.15
import QtQuick.Window 2.15

// The device list in a small window of its own, for the call pop-up.
Window {
    id: selectorWindow

    property var model
    property int devicesCount: repeater.count
    readonly property QtObject colours: window.currentStyle.deviceSelector

    signal clicked(string channelId, string accountId, string pjsipCallId, string deviceName)

    flags: Qt.FramelessWindowHint | Qt.Tool | Qt.WindowStaysOnTopHint
    width: 150
    height: Math.max(column.height + 2, 1)
    color: colours.backgroundColor

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: selectorWindow.colours.borderColor
    }

    Column {
        id: column
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            id: repeater
            model: selectorWindow.model
            delegate: DeviceSelectorRow {
                objectName: "deviceRow" + index
                width: column.width
                first: index === 0
                onChosen: {
                    selectorWindow.hide();
                    selectorWindow.clicked(channelId, accountId, pjsipCallId, deviceName);
                }
            }
        }
    }
}
