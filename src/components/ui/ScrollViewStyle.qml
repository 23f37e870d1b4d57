import QtQuick 2.15
import QtQuick.Controls.Styles 1.4 as S1

// The style of the interface's scroll views: a narrow bar without step buttons.
S1.ScrollViewStyle {
    incrementControl: Item {
        implicitWidth: 0
        implicitHeight: 0
    }
    decrementControl: Item {
        implicitWidth: 0
        implicitHeight: 0
    }
    scrollBarBackground: Item {
        implicitWidth: Math.round(8 * window.appScale)
        implicitHeight: Math.round(8 * window.appScale)
    }
    handle: Rectangle {
        implicitWidth: Math.round(8 * window.appScale)
        implicitHeight: Math.round(8 * window.appScale)
        color: window.currentStyle.scroll.backgroundColor
        opacity: 1
    }
    corner: Item {}
}
