import QtQuick 2.15

// One row of a device list: the device's name after a separator line. Reads
// the device roles of its delegate context.
Item {
    id: row

    property bool first: false
    readonly property QtObject colours: window.currentStyle.deviceSelector

    signal chosen(string channelId, string accountId, string pjsipCallId, string deviceName)

    height: visible ? Math.round(30 * window.appScale) : 0
    visible: deviceEnabled

    Rectangle {
        width: parent.width
        height: 1
        visible: !row.first
        color: row.colours.borderColor
    }

    Text {
        anchors.fill: parent
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.rightMargin: Math.round(8 * window.appScale)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: deviceName
        font.family: fontRegular.name
        font.pixelSize: Math.round(14 * window.appFontScale)
        color: area.pressed ? row.colours.textPressedColor
                            : area.containsMouse ? row.colours.textHoveredColor : row.colours.textReleasedColor
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.chosen(deviceChannelId, deviceAccountId, String(devicePjsipCallId), deviceName)
    }
}
