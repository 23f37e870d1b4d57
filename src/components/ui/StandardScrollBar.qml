import QtQuick 2.15
import QtQuick.Controls 2.15 as C2

// A vertical scroll bar for list views.
C2.ScrollBar {
    padding: 0
    orientation: Qt.Vertical
    contentItem: Rectangle {
        implicitWidth: Math.round(8 * window.appScale)
        implicitHeight: 100
        color: window.currentStyle.scroll.backgroundColor
    }
}
