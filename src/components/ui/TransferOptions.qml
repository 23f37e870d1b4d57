import QtQuick 2.15

// Both kinds of transfer of the current call to one number of a contact.
Rectangle {
    id: options

    property string currentNumber: ""
    // the drop-down that closes before a transfer is sent
    property var dropdown: null
    readonly property QtObject colours: window.currentStyle.transferAccordions

    function transfer(attended) {
        var channel = global.currentChannelId;
        if (dropdown)
            dropdown.hide();
        if (channel === "" || currentNumber === "")
            return;
        if (attended) {
            if (callTabsModel.isCallTransfered(channel))
                return;
            callTabsModel.setTransferBlocked(channel, true);
            network.startAtxferRequest(channel, currentNumber);
        } else {
            callTabsModel.setTransferBlocked(channel, false);
            network.blindTransferRequest(channel, currentNumber);
        }
    }

    height: Math.round(48 * window.appScale)
    color: colours.transfersBackground

    Column {
        anchors.fill: parent

        Repeater {
            model: [{ name: "blindTransfer", label: qsTr("Blind transfer"), attended: false },
                    { name: "attendantTransfer", label: qsTr("Attendant transfer"), attended: true }]
            delegate: Item {
                objectName: modelData.name
                width: parent.width
                height: Math.round(24 * window.appScale)

                Text {
                    anchors.fill: parent
                    anchors.leftMargin: Math.round(16 * window.appScale)
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: modelData.label
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: area.pressed ? options.colours.transferItemTextPressedColor
                                        : area.containsMouse ? options.colours.transferItemTextHoveredColor
                                                             : options.colours.transferItemTextReleasedColor
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: options.transfer(modelData.attended)
                }
            }
        }
    }
}
