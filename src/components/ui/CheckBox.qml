import QtQuick 2.15

// A check box with a label. A click toggles checked, then clicked() lets the
// view act on the new state.
Item {
    id: checkBox

    property bool checked: false
    property string text: ""
    property int fontSize: Math.round(12 * window.appFontScale)
    property bool bold: false
    property int padding: 0
    readonly property QtObject colours: window.currentStyle.checkBox
    property color color: !enabled ? colours.disabledTextColor
                                   : mouse.pressed || checked ? colours.textPressedColor
                                                              : mouse.containsMouse ? colours.textHoveredColor
                                                                                    : colours.textReleasedColor

    signal clicked()

    implicitWidth: label.x + label.implicitWidth + padding
    implicitHeight: Math.max(box.height, label.implicitHeight)

    Rectangle {
        id: box
        objectName: "box"
        x: checkBox.padding
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(16 * window.appScale)
        height: width
        border.width: 1
        border.color: !checkBox.enabled ? checkBox.colours.disabledBorderColor
                                        : mouse.pressed ? checkBox.colours.borderPressedColor
                                                        : mouse.containsMouse ? checkBox.colours.borderHoveredColor
                                                                              : checkBox.colours.borderReleasedColor
        color: !checkBox.enabled ? checkBox.colours.disabledBackgroundColor
                                 : mouse.pressed ? checkBox.colours.backgroundPressedColor
                                                 : mouse.containsMouse ? checkBox.colours.backgroundHoveredColor
                                                                       : checkBox.colours.backgroundReleasedColor

        FontImage {
            objectName: "checkMark"
            anchors.centerIn: parent
            visible: checkBox.checked
            image: "checkedIcon"
            size: Math.round(8 * window.appFontScale)
            color: !checkBox.enabled ? checkBox.colours.disabledIconColor
                                     : mouse.pressed ? checkBox.colours.iconPressedColor
                                                     : mouse.containsMouse ? checkBox.colours.iconHoveredColor
                                                                           : checkBox.colours.iconReleasedColor
        }
    }

    Text {
        id: label
        objectName: "label"
        x: Math.round(22 * window.appFontScale + checkBox.padding)
        anchors.verticalCenter: parent.verticalCenter
        text: checkBox.text
        textFormat: Text.PlainText
        font.family: checkBox.bold ? fontBold.name : fontRegular.name
        font.bold: checkBox.bold
        font.pixelSize: checkBox.fontSize
        color: checkBox.color
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: checkBox.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            checkBox.checked = !checkBox.checked;
            checkBox.clicked();
        }
    }
}
