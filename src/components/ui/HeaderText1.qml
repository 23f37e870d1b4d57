import QtQuick 2.15

// The large header of a group of settings.
Text {
    height: Math.round(34 * window.appScale)
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    textFormat: Text.PlainText
    font.family: fontSemilight.name
    font.weight: Font.Light
    font.pixelSize: Math.round(24 * window.appFontScale)
    color: window.currentStyle.general.textColor1
}
