import QtQuick 2.15

// Placeholder page until its view lands.
Item {
    objectName: "calls"
    property bool micMute: false
    property int volumeLevel: 100

    implicitHeight: Math.round(180 * window.appScale)
}
