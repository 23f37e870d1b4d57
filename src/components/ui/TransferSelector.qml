import QtQuick 2.15

// The two kinds of transfer of the current call to the typed number. Nothing
// is sent while the call is already being transferred.
Rectangle {
    id: selector

    property bool expanded: false
    readonly property QtObject colours: window.currentStyle.transferSelector

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px <= width && py <= height;
    }

    function transfer(attended) {
        var channel = global.currentChannelId;
        if (channel === "" || callTabsModel.isCallTransfered(channel))
            return;
        expanded = false;
        if (attended)
            network.startAtxferRequest(channel, global.contactsListFilter);
        else
            network.blindTransferRequest(channel, global.contactsListFilter);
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
            model: [{ name: "blindTransfer", label: qsTr("Blind transfer"), attended: false },
                    { name: "attendantTransfer", label: qsTr("Attendant transfer"), attended: true }]
            delegate: Rectangle {
                objectName: modelData.name
                width: column.width
                height: Math.round(37 * window.appScale)
                color: area.pressed ? selector.colours.itemBackgroundPressedColor
                                    : area.containsMouse ? selector.colours.itemBackgroundHoveredColor
                                                         : selector.colours.itemBackgroundReleasedColor

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: Math.round(8 * window.appScale)
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: modelData.label
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(18 * window.appFontScale)
                    color: area.pressed ? selector.colours.itemTextPressedColor
                                        : area.containsMouse ? selector.colours.itemTextHoveredColor
                                                             : selector.colours.itemTextReleasedColor
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: selector.transfer(modelData.attended)
                }
            }
        }
    }
}
