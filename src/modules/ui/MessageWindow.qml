import QtQuick 2.15
import QtQuick.Window 2.15

// Placeholder for the shared question window until its view lands; it already
// carries the properties and signals the asking views use.
Window {
    property int key: 0
    property var userData1
    property var userData2
    property string header: ""
    property string content: ""
    property string okButtonText: qsTr("OK")
    property string cancelButtonText: qsTr("Cancel")
    property bool okButtonVisible: true
    property bool cancelButtonVisible: true
    property Item rootItem: contentItem

    signal okClicked()
    signal cancelClicked()

    objectName: "messageBoxWindow"
    modality: Qt.ApplicationModal
    visible: false
}
