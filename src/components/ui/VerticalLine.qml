import QtQuick 2.15
import QtQuick.Layouts 1.15

// A one-pixel-high divider between items that lie one above the other.
Rectangle {
    height: 1
    implicitHeight: 1
    Layout.preferredHeight: 1
    Layout.minimumHeight: 1
    Layout.maximumHeight: 1
    color: window.currentStyle.menuSeparator.lineColor
}
