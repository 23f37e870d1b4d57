import QtQuick 2.15

// The small header above a field; red while the field is in error.
Text {
    property bool error: false

    height: Math.round(26 * window.appScale)
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    textFormat: Text.PlainText
    font.family: fontBold.name
    font.bold: true
    font.pixelSize: Math.round(12 * window.appFontScale)
    color: error ? window.currentStyle.header2.errorColor : window.currentStyle.header2.textColor
}
