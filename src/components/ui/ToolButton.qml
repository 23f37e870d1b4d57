import QtQuick 2.15
import QtQuick.Layouts 1.15

// An icon button with a tip.
TipArea {
    id: button

    property string icon: ""
    property color iconColor: window.currentStyle.general.iconColor
    property color iconNormalColor: iconColor
    property color iconPressedColor: iconNormalColor
    property color iconHoveredColor: iconNormalColor
    property color iconDisabledColor: iconNormalColor
    property real iconRotation: 0
    property int iconSize: Math.round(16 * window.appScale)
    property color backgroundColor: "transparent"
    property color backgroundNormalColor: backgroundColor
    property color backgroundHoveredColor: backgroundNormalColor
    property color backgroundPressedColor: backgroundNormalColor
    property color backgroundDisabledColor: backgroundNormalColor
    property alias border: background.border
    property string tip: ""
    // hides background and icon but keeps the button in place
    property bool hide: false

    text: tip
    implicitWidth: Math.round(30 * window.appScale)
    implicitHeight: Math.round(30 * window.appScale)
    Layout.preferredWidth: implicitWidth
    Layout.preferredHeight: implicitHeight
    cursorShape: Qt.PointingHandCursor
    enabled: visible

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        visible: !button.hide
        color: !button.enabled ? button.backgroundDisabledColor
                               : button.pressed ? button.backgroundPressedColor
                                                : button.containsMouse ? button.backgroundHoveredColor
                                                                       : button.backgroundNormalColor
    }

    FontImage {
        objectName: "icon"
        anchors.centerIn: parent
        visible: !button.hide
        image: button.icon
        size: button.iconSize
        rotation: button.iconRotation
        color: !button.enabled ? button.iconDisabledColor
                               : button.pressed ? button.iconPressedColor
                                                : button.containsMouse ? button.iconHoveredColor : button.iconNormalColor
    }
}
