import QtQuick 2.15

// A labelled figure (queue statistics); issue 1 shows it as a warning, any
// other non-zero issue as an error.
Column {
    id: parameter

    property string head: ""
    property string foot: ""
    property string icon: ""
    property int issue: 0
    readonly property QtObject colours: window.currentStyle.parameter

    Text {
        objectName: "head"
        text: parameter.head
        textFormat: Text.PlainText
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: parameter.colours.headerTextColor
    }

    Row {
        spacing: Math.round(8 * window.appScale)

        Text {
            objectName: "foot"
            anchors.verticalCenter: parent.verticalCenter
            text: parameter.foot
            textFormat: Text.PlainText
            font.family: fontSemilight.name
            font.weight: Font.Light
            font.pixelSize: Math.round(28 * window.appFontScale)
            color: parameter.issue === 0 ? parameter.colours.footerNormalTextColor
                                         : parameter.issue === 1 ? parameter.colours.footerWarningTextColor
                                                                 : parameter.colours.footerErrorTextColor
        }

        FontImage {
            anchors.verticalCenter: parent.verticalCenter
            image: parameter.icon
            size: Math.round(16 * window.appScale)
            color: parameter.colours.iconColor
        }
    }
}
