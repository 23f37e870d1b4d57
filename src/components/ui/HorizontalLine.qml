import QtQuick 2.15
import QtQuick.Layouts 1.15

// A one-pixel-wide divider between items that lie side by side.
Rectangle {
    width: 1
    implicitWidth: 1
    Layout.preferredWidth: 1
    Layout.minimumWidth: 1
    Layout.maximumWidth: 1
    color: window.currentStyle.menuSeparator.lineColor
}
