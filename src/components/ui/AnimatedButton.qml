import QtQuick 2.15

// A standard button whose icon spins while animationRunning is set.
StandardButton {
    id: button

    property bool animationRunning: false

    iconSize: Math.round(12 * window.appScale)

    NumberAnimation {
        target: button.iconItem
        property: "rotation"
        from: 0
        to: 360
        duration: 2000
        loops: Animation.Infinite
        running: button.animationRunning
        onRunningChanged: {
            if (!running)
                button.iconItem.rotation = 0;
        }
    }
}
