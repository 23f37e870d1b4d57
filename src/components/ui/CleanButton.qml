import QtQuick 2.15

// A button without background: its label followed by an icon.
Item {
    id: button

    property string text: ""
    property string icon: ""
    property int iconSize: Math.round(16 * window.appScale)
    readonly property QtObject colours: window.currentStyle.buttonStyle4

    signal clicked()

    implicitHeight: Math.round(42 * window.appScale)
    implicitWidth: row.implicitWidth

    Row {
        id: row
        height: parent.height

        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font.family: fontRegular.name
            font.pixelSize: Math.round(13 * window.appFontScale)
            color: mouse.pressed ? button.colours.textPressedColor
                                 : mouse.containsMouse ? button.colours.textHoveredColor
                                                       : button.colours.textReleasedColor
        }

        Item {
            width: Math.round(32 * window.appScale)
            height: parent.height

            FontImage {
                objectName: "icon"
                anchors.centerIn: parent
                image: button.icon
                size: button.iconSize
                color: mouse.pressed ? button.colours.iconPressedColor
                                     : mouse.containsMouse ? button.colours.iconHoveredColor
                                                           : button.colours.iconReleasedColor
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
