import QtQuick 2.15

// A menu entry.
Item {
    id: entry

    property string text: ""
    readonly property QtObject colours: window.currentStyle.menuText

    signal clicked()

    implicitHeight: Math.round(18 * window.appScale)
    implicitWidth: label.implicitWidth

    Text {
        id: label
        objectName: "label"
        anchors.fill: parent
        leftPadding: Math.round(10 * window.appScale)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: entry.text
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: mouse.pressed ? entry.colours.textPressedColor
                             : mouse.containsMouse ? entry.colours.textHoveredColor : entry.colours.textReleasedColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.clicked()
    }
}
