import QtQuick 2.15

// The DTMF keys of the call the keypad is bound to; they answer the mouse and
// the keyboard of the main window.
Rectangle {
    id: keypad

    property bool expanded: false
    property var callTab: null
    readonly property var labels: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
    readonly property QtObject colours: window.currentStyle.keypad
    property string litKey: ""

    function send(key) {
        if (!expanded || !callTab || !callTab.channelId)
            return;
        network.playDtmfRequest(callTab.channelId, key);
    }

    // The label a key sequence stands for: the label itself, or Num+label and
    // Shift+label; empty for anything else.
    function keyOf(sequence) {
        if (labels.indexOf(sequence) >= 0)
            return sequence;
        var parts = sequence.split("+");
        // "Shift++" style sequences are not keys of the pad
        if (parts.length === 2 && (parts[0] === "Num" || parts[0] === "Shift") && labels.indexOf(parts[1]) >= 0)
            return parts[1];
        return "";
    }

    height: expanded ? grid.height : 0
    visible: height > 0
    clip: true
    color: colours.backgroundColor

    Connections {
        target: eventFilter
        function onSequencePressed(object, keySequence) {
            if (eventFilter.capturing || !object || object.objectName !== "appWindow" || !keypad.expanded)
                return;
            var key = keypad.keyOf(keySequence);
            if (key === "")
                return;
            keypad.litKey = key;
            keypad.send(key);
        }
        function onSequenceReleased(object, keySequence) {
            keypad.litKey = "";
        }
    }

    Grid {
        id: grid
        width: parent.width
        columns: 3
        spacing: 2

        Repeater {
            model: keypad.labels
            delegate: Rectangle {
                objectName: "key" + modelData
                readonly property bool lit: area.pressed || keypad.litKey === modelData
                width: Math.floor((grid.width - 2 * grid.spacing) / 3)
                height: Math.round(50 * window.appScale)
                color: keypad.colours.backgroundColor

                Text {
                    anchors.centerIn: parent
                    height: Math.round(32 * window.appScale)
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: modelData
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(24 * window.appFontScale)
                    color: parent.lit ? keypad.colours.textPressedColor
                                      : area.containsMouse ? keypad.colours.textHoveredColor
                                                           : keypad.colours.textReleasedColor
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: keypad.send(modelData)
                }
            }
        }
    }
}
