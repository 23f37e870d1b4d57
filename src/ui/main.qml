import QtQuick 2.10
import yod.components 1.0

YODWindow {
    id: window
    objectName: "appWindow"

    property int unreadChatMessages: 0
    property QtObject currentStyle: styleObject

    signal reconnect()
    signal logout()

    title: extAppVersion
    width: 360
    height: 900
    visible: global.authorised && global.contentLoaded
}
