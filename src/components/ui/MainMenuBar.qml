import QtQuick 2.15

// Placeholder for the main menu bar until its menus land.
Item {
    property bool expanded: false
    property int currentMenu: -1

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px < width && py < height;
    }

    implicitHeight: Math.round(30 * window.appScale)
}
