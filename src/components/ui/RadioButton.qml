import QtQuick 2.15

// A radio button with a label. A click leaves checked alone: the view binds it
// and acts in its click handler.
Item {
    id: radioButton

    property bool checked: false
    property string text: ""
    property int fontSize: Math.round(12 * window.appFontScale)
    property int padding: 0
    readonly property QtObject colours: window.currentStyle.radioButton

    signal clicked()

    implicitHeight: Math.round(18 * window.appScale)
    implicitWidth: label.x + label.implicitWidth + 2 * padding

    Rectangle {
        id: circle
        objectName: "circle"
        x: radioButton.padding
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(12 * window.appScale)
        height: width
        radius: width / 2
        border.width: 1
        border.color: mouse.pressed ? radioButton.colours.borderPressedColor
                                    : mouse.containsMouse ? radioButton.colours.borderHoveredColor
                                                          : radioButton.colours.borderReleasedColor
        color: mouse.pressed ? radioButton.colours.backgroundPressedColor
                             : mouse.containsMouse ? radioButton.colours.backgroundHoveredColor
                                                   : radioButton.colours.backgroundReleasedColor

        Rectangle {
            objectName: "dot"
            anchors.centerIn: parent
            visible: radioButton.checked
            width: Math.round(6 * window.appScale)
            height: width
            radius: width / 2
            color: mouse.pressed ? radioButton.colours.iconPressedColor
                                 : mouse.containsMouse ? radioButton.colours.iconHoveredColor
                                                       : radioButton.colours.iconReleasedColor
        }
    }

    Text {
        id: label
        objectName: "label"
        x: Math.round(22 * window.appFontScale + radioButton.padding)
        anchors.verticalCenter: parent.verticalCenter
        text: radioButton.text
        textFormat: Text.PlainText
        font.family: fontRegular.name
        font.pixelSize: radioButton.fontSize
        color: mouse.pressed || radioButton.checked ? radioButton.colours.textPressedColor
                                                    : mouse.containsMouse ? radioButton.colours.textHoveredColor
                                                                          : radioButton.colours.textReleasedColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: radioButton.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: radioButton.clicked()
    }
}
