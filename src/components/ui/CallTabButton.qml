import QtQuick 2.15
import QtQuick.Layouts 1.15

// A 28 x 28 button of the call tab with the separator line that stands
// before it whenever it is shown.
Item {
    id: holder

    property alias icon: button.icon
    property alias tip: button.tip
    property alias iconRotation: button.iconRotation
    property alias iconNormalColor: button.iconNormalColor
    property alias iconHoveredColor: button.iconHoveredColor
    property alias iconPressedColor: button.iconPressedColor
    property bool active: true
    readonly property alias button: button
    readonly property QtObject colours: window.currentStyle.callTab

    signal clicked()

    implicitWidth: Math.round(28 * window.appScale) + 1
    implicitHeight: Math.round(28 * window.appScale)
    Layout.preferredWidth: implicitWidth
    Layout.preferredHeight: implicitHeight

    Rectangle {
        width: 1
        height: parent.height
        color: holder.colours.separatorLineColor
    }

    ToolButton {
        id: button
        x: 1
        width: Math.round(28 * window.appScale)
        height: Math.round(28 * window.appScale)
        iconNormalColor: holder.colours.iconReleasedColor
        iconHoveredColor: holder.colours.iconHoveredColor
        iconPressedColor: holder.colours.iconPressedColor
        iconDisabledColor: holder.colours.buttonDisabledColor
        enabled: holder.visible && holder.active
        onClicked: holder.clicked()
    }
}
