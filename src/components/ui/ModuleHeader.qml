import QtQuick 2.15
import QtQuick.Layouts 1.15

// The header row of a small window or panel, with an optional component at the right.
RowLayout {
    id: header

    property string text: ""
    property Component additional

    height: Math.round(30 * window.appScale)
    implicitHeight: Math.round(30 * window.appScale)
    spacing: Math.round(5 * window.appScale)

    Text {
        objectName: "label"
        Layout.fillWidth: true
        Layout.fillHeight: true
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: header.text
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: window.currentStyle.general.textColor1
    }

    Loader {
        Layout.alignment: Qt.AlignVCenter
        asynchronous: true
        sourceComponent: header.additional
    }
}
