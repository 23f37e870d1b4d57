import QtQuick 2.15

// An image stretched over its area; until the image is ready the theme's
// placeholder is shown over it.
Item {
    id: avatar

    property alias source: picture.source
    readonly property alias status: picture.status

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.Stretch
        asynchronous: true
        smooth: true
        mipmap: true
    }

    Image {
        objectName: "placeholder"
        anchors.fill: parent
        fillMode: Image.Stretch
        visible: picture.status !== Image.Ready
        source: window.currentStyle.general.noAvatarImage
        smooth: true
        mipmap: true
    }
}
