import QtQuick 2.15

// The section header of a menu.
Text {
    elide: Text.ElideRight
    textFormat: Text.PlainText
    leftPadding: Math.round(10 * window.appScale)
    rightPadding: Math.round(10 * window.appScale)
    topPadding: 2
    bottomPadding: 2
    font.family: fontRegular.name
    font.pixelSize: Math.round(14 * window.appFontScale)
    color: window.currentStyle.menuHeader.textColor
}
