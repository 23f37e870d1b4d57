import QtQuick 2.15
import QtQuick.Window 2.15

// Placeholder window until its view lands.
Window {
    objectName: "authorisationWindow"
    property Item rootItem: contentItem
    width: 360
    height: 480
    visible: false
}
