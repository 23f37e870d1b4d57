import QtQuick 2.15
import QtQuick.Window 2.15

// Placeholder window until its view lands.
Window {
    objectName: "downloadUpdateProgressWindow"
    property real progress: 0
    property int fileSize: 0
    property int kBps: 0
    visible: false
}
