import QtQuick 2.15

// A list-row button that the view shows as toggled or not.
ListButton {
    property bool toggled: false
    readonly property QtObject colours: window.currentStyle.listToggleButton

    iconPressedColor: toggled ? colours.iconToggledPressedColor : colours.iconPressedColor
    iconHoveredColor: toggled ? colours.iconToggledHoveredColor : colours.iconHoveredColor
    iconReleasedColor: toggled ? colours.iconToggledReleasedColor : colours.iconReleasedColor
}
