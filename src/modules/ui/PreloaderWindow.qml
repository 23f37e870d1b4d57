import QtQuick 2.15
import QtQuick.Window 2.15

// The brand's splash picture between a successful sign-in and the arrival
// of the user's data: fades in over 250 ms, out over 1000 ms.
Window {
    id: preloader

    readonly property bool loaded: global.authorised && !global.contentLoaded

    objectName: "preloaderWindow"
    flags: Qt.SplashScreen | Qt.FramelessWindowHint
    color: "transparent"
    width: Math.max(1, splash.implicitWidth)
    height: Math.max(1, splash.implicitHeight)
    visible: splash.opacity > 0

    Image {
        id: splash
        objectName: "splash"
        anchors.centerIn: parent
        source: "qrc:///ui/" + BRANDING + "/splashscreen.png"
        opacity: preloader.loaded ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: preloader.loaded ? 250 : 1000
            }
        }
    }
}
