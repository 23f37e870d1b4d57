import QtQuick 2.15

// The speaker level bar: dragging sets the call area's level; the owner
// sends it to the softphone on release.
Rectangle {
    id: slider

    readonly property QtObject colours: window.currentStyle.volumeSlider

    signal released()

    function levelAt(mx) {
        if (width <= 0)
            return calls.volumeLevel;
        return Math.round(Math.max(0, Math.min(100, mx / width * 100)));
    }

    width: Math.round(55 * window.appScale)
    height: Math.round(15 * window.appScale)
    color: colours.backgroundColor

    Rectangle {
        objectName: "fill"
        height: parent.height
        width: Math.round(parent.width * Math.max(0, Math.min(100, calls.volumeLevel)) / 100)
        color: slider.colours.sliderColor
    }

    Image {
        anchors.fill: parent
        source: slider.colours.maskImage
    }

    TipArea {
        anchors.fill: parent
        text: qsTr("Sound level")
        cursorShape: Qt.PointingHandCursor
        onPressed: calls.volumeLevel = slider.levelAt(mouse.x)
        onPositionChanged: {
            if (pressed)
                calls.volumeLevel = slider.levelAt(mouse.x);
        }
        onReleased: slider.released()
    }
}
