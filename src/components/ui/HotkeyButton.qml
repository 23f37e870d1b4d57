import QtQuick 2.15

// A field that captures a key sequence: a click selects it, the page hands it
// the next key sequence, and a click elsewhere deselects it.
Rectangle {
    id: button

    property bool selected: false
    property string text: ""
    property bool busy: false
    readonly property QtObject colours: window.currentStyle.hotkeyButton

    function hide() {
        selected = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px < width && py < height;
    }

    implicitWidth: Math.round(160 * window.appScale)
    height: Math.round(26 * window.appScale)
    color: colours.backgroundColor
    border.width: 1
    border.color: busy ? colours.borderBusyColor : selected ? colours.borderSelectedColor : colours.borderReleasedColor

    onSelectedChanged: {
        if (selected)
            window.currentItem = button;
        else if (window.currentItem === button)
            window.currentItem = undefined;
    }

    Text {
        objectName: "label"
        anchors.fill: parent
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.rightMargin: Math.round(8 * window.appScale)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: button.text !== "" ? button.text : qsTr("Waiting for keypress...")
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: button.text !== "" ? button.colours.textColor : button.colours.placeholderColor
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.selected = !button.selected
    }
}
