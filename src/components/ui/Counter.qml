import QtQuick 2.15

// A round badge with a number, at most 99.
Rectangle {
    property int count: 0

    width: Math.round(16 * window.appScale)
    height: width
    radius: width / 2
    color: window.currentStyle.menuBar.counterBackgroundColor

    Text {
        objectName: "count"
        anchors.centerIn: parent
        text: Math.min(parent.count, 99)
        textFormat: Text.PlainText
        font.family: "Arial"
        font.bold: true
        font.pixelSize: Math.round(11 * window.appFontScale)
        color: window.currentStyle.menuBar.counterTextColor
    }
}
