import QtQuick 2.15
import QtQuick.Window 2.15

// Placeholder window until its view lands.
Window {
    objectName: "callWindow"
    width: 300
    height: 100
    visible: false
}
