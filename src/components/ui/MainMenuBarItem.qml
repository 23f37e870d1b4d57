import QtQuick 2.15

// One label of the main menu bar.
Item {
    id: item

    property string text: ""
    // its menu is shown
    property bool highlighted: false
    readonly property alias hovered: mouse.containsMouse
    readonly property alias pressed: mouse.pressed
    readonly property QtObject colours: window.currentStyle.menuBar

    signal clicked()
    signal entered()

    implicitWidth: label.implicitWidth + Math.round(16 * window.appScale)
    implicitHeight: Math.round(18 * window.appScale)

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: item.text
        textFormat: Text.PlainText
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: mouse.pressed ? item.colours.menuPressedTextColor
                             : mouse.containsMouse || item.highlighted ? item.colours.menuHoveredTextColor
                                                                       : item.colours.menuReleasedTextColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: item.entered()
        onClicked: item.clicked()
    }
}
