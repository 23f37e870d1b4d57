import QtQuick 2.15
import QtQuick.Window 2.15

// Placeholder window until its view lands.
Window {
    objectName: "aboutWindow"
    property Item root: contentItem
    visible: false
}
