import QtQuick 2.15

// The search field of the record pages.
Rectangle {
    id: bar

    property string placeholder: ""
    property alias text: input.text
    property string tip: ""
    readonly property QtObject colours: window.currentStyle.searchBar

    signal searchTextChanged(string text)

    implicitWidth: Math.round(340 * window.appScale)
    implicitHeight: Math.round(42 * window.appScale)
    color: colours.backgroundColor

    TextInput {
        id: input
        objectName: "input"
        anchors.left: parent.left
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.right: parent.right
        anchors.rightMargin: Math.round(32 * window.appScale)
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        selectByMouse: true
        font.family: fontRegular.name
        font.pixelSize: Math.round(28 * window.appFontScale)
        color: bar.colours.textColor
        selectionColor: window.currentStyle.general.linkColor
        onTextChanged: bar.searchTextChanged(text)

        Text {
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.length === 0
            text: bar.placeholder
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: input.font
            color: bar.colours.placeholderTextColor
        }
    }

    TipArea {
        anchors.right: parent.right
        anchors.top: parent.top
        width: parent.height
        height: parent.height
        text: bar.tip

        FontImage {
            anchors.centerIn: parent
            image: "filterIcon"
            size: Math.round(16 * window.appScale)
            color: bar.colours.iconColor2
        }
    }
}
