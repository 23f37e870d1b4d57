import QtQuick 2.15

// Lies under a popup's content so that nothing below the popup reacts to the
// mouse.
MouseArea {
    anchors.fill: parent
    hoverEnabled: true
    preventStealing: true
    acceptedButtons: Qt.AllButtons
    onWheel: wheel.accepted = true
}
