import QtQuick 2.15

// Placeholder for the phone-device chooser until the call views land.
Rectangle {
    property bool expanded: false
    property var model
    property int devicesCount: 0

    signal clicked(string channelId, string accountId, string pjsipCallId, string deviceName)

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px < width && py < height;
    }

    height: 0
    visible: height > 0
    color: "transparent"
}
