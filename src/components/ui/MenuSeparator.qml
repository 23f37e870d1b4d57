import QtQuick 2.15

// A divider that fades out towards the left, or towards the right when reflected.
Rectangle {
    property bool reflected: false
    readonly property color lineColor: window.currentStyle.menuSeparator.lineColor

    implicitHeight: 1
    height: 1

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: reflected ? lineColor : "transparent" }
        GradientStop { position: 1.0; color: reflected ? "transparent" : lineColor }
    }
}
