import QtQuick 2.15

// A search tag as a chip, with a small remove button when it may be removed.
Rectangle {
    id: chip

    property string text: ""
    property bool removable: false
    readonly property QtObject colours: window.currentStyle.profileDetails

    signal removeClicked()

    width: label.implicitWidth + Math.round(16 * window.appScale) + (removable ? remove.width : 0)
    height: Math.round(24 * window.appScale)
    radius: Math.round(4 * window.appScale)
    color: colours.tagBackgroundColor
    border.width: 1
    border.color: colours.borderColor

    Text {
        id: label
        x: Math.round(8 * window.appScale)
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: chip.text
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: chip.colours.tagTextColor
    }
    ToolButton {
        id: remove
        objectName: "removeTagButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(20 * window.appScale)
        height: width
        visible: chip.removable
        icon: "removeIcon2"
        iconSize: Math.round(8 * window.appScale)
        iconNormalColor: chip.colours.tagIconColor
        onClicked: chip.removeClicked()
    }
}
