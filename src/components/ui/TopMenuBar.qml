import QtQuick 2.15

// Placeholder for the top bar until its page buttons land.
Item {
    implicitHeight: Math.round(42 * window.appScale)
}
