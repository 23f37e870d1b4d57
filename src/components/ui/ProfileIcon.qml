import QtQuick 2.15

// A presence profile's icon on the profile's colour.
Rectangle {
    id: profileIcon

    property alias source: image.source
    readonly property alias containsMouse: area.containsMouse
    readonly property alias status: image.status

    signal clicked()

    width: Math.round(20 * window.appScale)
    height: Math.round(20 * window.appScale)

    Image {
        id: image
        objectName: "image"
        anchors.centerIn: parent
        width: Math.round(20 * window.appScale)
        height: Math.round(20 * window.appScale)
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: profileIcon.clicked()
    }
}
