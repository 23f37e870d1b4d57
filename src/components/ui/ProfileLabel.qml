import QtQuick 2.15
import QtQuick.Layouts 1.15

// A small capital caption over a field of the profile card or the contact form.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    font.family: fontRegular.name
    font.pixelSize: Math.round(11 * window.appFontScale)
    color: window.currentStyle.general.textColor2
}
