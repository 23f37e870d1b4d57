import QtQuick 2.15

// The tip bar: a short text over the main menu for five seconds. While the
// connection is lost it takes no new tips, so the lost-connection tip stays.
Rectangle {
    id: tipBar

    property bool error: false
    property alias text: label.text

    function show(content) {
        error = false;
        if (!window.connected || content === undefined || content === null)
            return;
        label.text = content;
        opacity = 1;
        hideTimer.restart();
    }

    function hide() {
        if (!window.connected)
            return;
        opacity = 0;
        hideTimer.stop();
    }

    implicitHeight: Math.round(28 * window.appScale)
    color: window.currentStyle.general.backgroundColor1
    opacity: 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: 300 }
    }

    Text {
        id: label
        objectName: "label"
        anchors.fill: parent
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.rightMargin: Math.round(8 * window.appScale)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.family: fontRegular.name
        font.pixelSize: Math.round(13 * window.appFontScale)
        color: window.connected && !tipBar.error ? window.currentStyle.tip.textColor1
                                                 : window.currentStyle.tip.errorTextColor
    }

    Timer {
        id: hideTimer
        objectName: "hideTimer"
        interval: 5000
        onTriggered: tipBar.opacity = 0
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {
            hideTimer.stop();
            tipBar.opacity = 0;
        }
    }

    Connections {
        target: global
        function onToolTip(text, error) {
            tipBar.show(text);
            tipBar.error = error;
        }
    }
}
