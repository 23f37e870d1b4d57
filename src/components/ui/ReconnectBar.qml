import QtQuick 2.15

// The red bar over the main window while the connection to the service is
// lost; its link asks the main window to reconnect.
Rectangle {
    id: bar

    objectName: "reconnectBar"
    implicitHeight: Math.round(28 * window.appScale)
    color: "#DF5957"
    visible: !window.connected

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - Math.round(16 * window.appScale))
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.StyledText
        text: qsTr("Connection to server lost - <u>connect</u>")
        font.family: "Arial"
        font.pixelSize: Math.round(14 * window.appFontScale)
        color: "#FFFFFF"

        MouseArea {
            objectName: "link"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: window.reconnect()
        }
    }
}
