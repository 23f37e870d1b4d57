import QtQuick 2.15
import "../../components/ui"

// The keyboard shortcuts: a selected button takes the next key sequence the
// main window sees; buttons that share a sequence are marked busy.
Item {
    id: page
    objectName: "hotkeysPreferences"

    readonly property int gap: Math.round(8 * window.appScale)
    readonly property int labelWidth: Math.round(160 * window.appScale)
    readonly property int columnWidth: Math.floor((width - Math.round(32 * window.appScale)) / 2)
    // the order in which a captured sequence looks for a selected button
    readonly property var buttons: [answer.button, blindTransfer.button, attendantTransfer.button, hangup.button,
        park.button, makeCall.button, markToDial.button, fullscreen.button]

    function assign(button, sequence) {
        var text = button.fixedDefault !== "" ? global.fixHotkey(sequence, button.fixedDefault) : sequence;
        if (text === button.text)
            return;
        button.text = text;
        global[button.key] = text;
        tipReceiver.show("Hotkey changed...");
        updateBusy();
    }

    function updateBusy() {
        for (var i = 0; i < buttons.length; ++i) {
            var busy = false;
            for (var j = 0; j < buttons.length; ++j) {
                if (i !== j && buttons[i].text === buttons[j].text)
                    busy = true;
            }
            buttons[i].busy = busy;
        }
    }

    component Shortcut: Column {
        property alias label: header.text
        property string key: ""
        property string enabledKey: ""
        property string fixedDefault: ""
        property alias button: hotkey

        spacing: Math.round(4 * window.appScale)

        Row {
            spacing: page.gap
            HeaderText2 {
                id: header
                width: page.labelWidth
                height: hotkey.height
            }
            HotkeyButton {
                id: hotkey
                objectName: key
                readonly property string key: parent.parent.key
                readonly property string fixedDefault: parent.parent.fixedDefault
                width: Math.max(Math.round(80 * window.appScale), page.columnWidth - page.labelWidth - page.gap)
                text: global[key]
                onSelectedChanged: eventFilter.capturing = selected
            }
        }
        CheckBox {
            objectName: enabledKey
            x: page.labelWidth + page.gap
            text: qsTr("Enabled")
            checked: global[enabledKey]
            onClicked: global[enabledKey] = checked
        }
    }

    Component.onCompleted: updateBusy()
    Component.onDestruction: {
        if (eventFilter.capturing)
            eventFilter.capturing = false;
    }

    Connections {
        target: eventFilter
        function onSequencePressed(object, keySequence) {
            if (!eventFilter.capturing || !object || object.objectName !== "appWindow")
                return;
            for (var i = 0; i < page.buttons.length; ++i) {
                if (page.buttons[i].selected) {
                    page.assign(page.buttons[i], keySequence);
                    return;
                }
            }
        }
    }

    HeaderText1 {
        id: heading
        text: qsTr("Keyboard shortcuts")
    }

    Column {
        id: leftColumn
        anchors.top: heading.bottom
        anchors.topMargin: page.gap
        spacing: 2 * page.gap

        Shortcut {
            id: answer
            label: qsTr("ANSWER CALL"); key: "hotkeyAnswerCall"; enabledKey: "hotkeyAnswerCallEnabled"
        }
        Shortcut {
            id: blindTransfer
            label: qsTr("BLIND TRANSFER"); key: "hotkeyBlindTransferCall"; enabledKey: "hotkeyBlindTransferCallEnabled"
        }
        Shortcut {
            id: attendantTransfer
            label: qsTr("ATTENDANT TRANSFER"); key: "hotkeyAttendantTransferCall"
            enabledKey: "hotkeyAttendantTransferCallEnabled"
        }
        Shortcut {
            id: markToDial
            label: qsTr("MARK TO DIAL"); key: "hotkeyMarkToDial"; enabledKey: "hotkeyMarkToDialEnabled"
            fixedDefault: "F3"
        }
    }
    Column {
        anchors.top: leftColumn.top
        x: page.columnWidth + Math.round(32 * window.appScale)
        spacing: 2 * page.gap

        Shortcut {
            id: hangup
            label: qsTr("HANGUP"); key: "hotkeyHangupCall"; enabledKey: "hotkeyHangupCallEnabled"
        }
        Shortcut {
            id: park
            label: qsTr("PARK"); key: "hotkeyPark"; enabledKey: "hotkeyParkEnabled"
        }
        Shortcut {
            id: makeCall
            label: qsTr("MAKE CALL"); key: "hotkeyMakeCall"; enabledKey: "hotkeyMakeCallEnabled"
        }
        Shortcut {
            id: fullscreen
            label: qsTr("FULL SCREEN"); key: "hotkeyFullscreen"; enabledKey: "hotkeyFullscreenEnabled"
            fixedDefault: "F11"
        }
    }
}
