import QtQuick 2.15

// The standard push button: an optional square icon field and a label.
Rectangle {
    id: button

    property string text: ""
    property string icon: ""
    property alias cursorShape: mouse.cursorShape
    property QtObject theme: window.currentStyle.buttonStyle1
    property color iconBackgroundPressedColor: theme.iconBackgroundPressedColor
    property color iconBackgroundReleasedColor: theme.iconBackgroundReleasedColor
    property color iconBackgroundHoveredColor: theme.iconBackgroundHoveredColor
    property color backgroundPressedColor: theme.backgroundPressedColor
    property color backgroundReleasedColor: theme.backgroundReleasedColor
    property color backgroundHoveredColor: theme.backgroundHoveredColor
    property color iconReleasedColor: theme.iconReleasedColor
    property color iconPressedColor: theme.iconPressedColor
    property color iconHoveredColor: theme.iconHoveredColor
    property color textReleasedColor: theme.textReleasedColor
    property color textPressedColor: theme.textPressedColor
    property color textHoveredColor: theme.textHoveredColor
    property color disabledIconBackgroundColor: theme.disabledIconBackgroundColor
    property color disabledBackgroundColor: theme.disabledBackgroundColor
    property color disabledIconColor: theme.disabledIconColor
    property color disabledTextColor: theme.disabledTextColor
    property int iconSize: Math.round(16 * window.appScale)
    property alias iconItem: iconImage
    readonly property real preferredWidth: label.implicitWidth + Math.round(16 * window.appScale)
                                          + (icon !== "" ? height : 0)
    // only some themes draw a border round their buttons
    readonly property bool hasBorder: theme.borderReleasedColor !== undefined

    signal clicked()

    implicitHeight: Math.round(34 * window.appScale)
    implicitWidth: height
    color: !enabled ? disabledBackgroundColor
                    : mouse.pressed ? backgroundPressedColor
                                    : mouse.containsMouse ? backgroundHoveredColor : backgroundReleasedColor
    border.width: hasBorder ? 1 : 0
    border.color: !hasBorder ? "transparent"
                             : !enabled ? theme.disabledBorderColor
                                        : mouse.pressed ? theme.borderPressedColor
                                                        : mouse.containsMouse ? theme.borderHoveredColor
                                                                              : theme.borderReleasedColor

    Rectangle {
        id: iconField
        x: button.border.width
        y: button.border.width
        width: visible ? button.height - 2 * button.border.width : 0
        height: button.height - 2 * button.border.width
        visible: button.icon !== ""
        color: !button.enabled ? button.disabledIconBackgroundColor
                               : mouse.pressed ? button.iconBackgroundPressedColor
                                               : mouse.containsMouse ? button.iconBackgroundHoveredColor
                                                                     : button.iconBackgroundReleasedColor

        FontImage {
            id: iconImage
            objectName: "icon"
            anchors.centerIn: parent
            image: button.icon
            size: button.iconSize
            color: !button.enabled ? button.disabledIconColor
                                   : mouse.pressed ? button.iconPressedColor
                                                   : mouse.containsMouse ? button.iconHoveredColor
                                                                         : button.iconReleasedColor
        }
    }

    Text {
        id: label
        objectName: "label"
        anchors.left: iconField.right
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.right: parent.right
        anchors.rightMargin: Math.round(8 * window.appScale)
        anchors.verticalCenter: parent.verticalCenter
        text: button.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: fontSemibold.name
        font.weight: Font.DemiBold
        font.pixelSize: Math.round(15 * window.appFontScale)
        color: !button.enabled ? button.disabledTextColor
                               : mouse.pressed ? button.textPressedColor
                                               : mouse.containsMouse ? button.textHoveredColor
                                                                     : button.textReleasedColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            button.forceActiveFocus();
            button.clicked();
        }
    }
}
