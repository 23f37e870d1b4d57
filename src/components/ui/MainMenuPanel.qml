import QtQuick 2.15

// The frame of one main menu: entries in a column over a mouse blocker, so
// that clicks never reach the views behind the menu.
Rectangle {
    id: panel

    default property alias entries: column.data
    readonly property QtObject colours: window.currentStyle.menuBar
    // entries that act call this to close the menu bar
    signal done()

    width: Math.round(150 * window.appScale)
    height: column.height + Math.round(10 * window.appScale)
    color: colours.menuBackgroundColor
    border.width: 1
    border.color: colours.menuBorderColor

    MouseBlocker {}

    Column {
        id: column
        x: 1
        y: Math.round(5 * window.appScale)
        width: parent.width - 2
        spacing: Math.round(5 * window.appScale)
    }
}
