import QtQuick 2.15

// A hover area that shows its text in the tip bar once the pointer has rested
// on it for a second.
MouseArea {
    id: area

    property string text: ""
    property bool tipShown: false

    hoverEnabled: true

    onEntered: tipTimer.restart()
    onPositionChanged: {
        if (!tipShown)
            tipTimer.restart();
    }
    onExited: {
        tipTimer.stop();
        if (tipShown) {
            tipShown = false;
            tipReceiver.hide();
        }
    }

    Timer {
        id: tipTimer
        interval: 1000
        onTriggered: {
            if (area.containsMouse && area.text !== "") {
                area.tipShown = true;
                tipReceiver.show(area.text);
            }
        }
    }
}
