import QtQuick 2.15

// An icon button for list rows, with a divider along its left edge.
TipArea {
    id: button

    property string tip: ""
    property string image: ""
    property bool leftBorderLineVisible: true
    property color iconPressedColor: window.currentStyle.listButton.iconPressedColor
    property color iconHoveredColor: window.currentStyle.listButton.iconHoveredColor
    property color iconReleasedColor: window.currentStyle.listButton.iconReleasedColor

    text: tip
    implicitWidth: Math.round(30 * window.appScale)
    implicitHeight: Math.round(30 * window.appScale)
    cursorShape: Qt.PointingHandCursor

    Rectangle {
        x: 0
        y: 1
        width: 1
        height: parent.height - 2
        visible: button.leftBorderLineVisible
        color: window.currentStyle.listButton.borderColor
    }

    FontImage {
        objectName: "icon"
        anchors.centerIn: parent
        image: button.image
        size: Math.round(16 * window.appScale)
        color: button.pressed ? button.iconPressedColor
                              : button.containsMouse ? button.iconHoveredColor : button.iconReleasedColor
    }
}
