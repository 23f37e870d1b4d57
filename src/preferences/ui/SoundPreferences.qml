import QtQuick 2.15
import "../../components/ui"

// The softphone's audio devices, its tones and the headset drivers.
Item {
    id: page
    objectName: "soundPreferences"

    readonly property int gap: Math.round(8 * window.appScale)
    readonly property int labelWidth: Math.round(160 * window.appScale)

    function selectCurrentDevices() {
        inputDropdown.setCurrentText(global.currentInputDeviceName);
        outputDropdown.setCurrentText(global.currentOutputDeviceName);
        ringingDropdown.setCurrentText(global.currentRingingDeviceName);
    }

    component Option: CheckBox {
        property string key: ""
        objectName: key
        checked: global[key]
        onClicked: {
            global[key] = checked;
            preferencesPage.showSavedTip();
        }
    }

    Component.onCompleted: selectCurrentDevices()

    Connections {
        target: sip
        function onSigResetDevicesIndex() {
            page.selectCurrentDevices();
        }
    }

    HeaderText1 {
        id: heading
        text: qsTr("Audio Devices")
    }

    Column {
        id: column
        anchors.top: heading.bottom
        anchors.topMargin: page.gap
        width: Math.min(parent.width - refreshButton.width - 2 * page.gap, Math.round(560 * window.appScale))
        spacing: page.gap

        Row {
            z: 30
            spacing: page.gap
            HeaderText2 {
                width: page.labelWidth
                height: inputDropdown.height
                text: qsTr("INPUT DEVICE")
            }
            SoundDevicesDropdown {
                id: inputDropdown
                objectName: "inputDevicesDropdown"
                width: column.width - page.labelWidth - page.gap
                restoreByIndex: false
                model: global.inputDevices
                onClicked: {
                    global.currentInputDeviceIndex = yodIndex;
                    global.preferredInputDeviceIndex = yodIndex;
                    global.currentInputDeviceName = text;
                    global.preferredInputDeviceName = text;
                }
            }
        }
        Row {
            z: 20
            spacing: page.gap
            HeaderText2 {
                width: page.labelWidth
                height: outputDropdown.height
                text: qsTr("OUTPUT DEVICE")
            }
            SoundDevicesDropdown {
                id: outputDropdown
                objectName: "outputDevicesDropdown"
                width: column.width - page.labelWidth - page.gap
                restoreByIndex: false
                model: global.outputDevices
                onClicked: {
                    global.currentOutputDeviceName = text;
                    global.preferredOutputDeviceName = text;
                    global.currentOutputDeviceIndex = yodIndex;
                    global.preferredOutputDeviceIndex = yodIndex;
                }
            }
        }
        Option { key: "playCallDisconnectTone"; text: qsTr("Play disconnect sound") }
        Option { key: "playCallWaitingTone"; text: qsTr("Play waiting sound") }
        Row {
            z: 10
            spacing: page.gap
            HeaderText2 {
                width: page.labelWidth
                height: ringingDropdown.height
                text: qsTr("RINGING DEVICE")
            }
            SoundDevicesDropdown {
                id: ringingDropdown
                objectName: "ringingDevicesDropdown"
                width: column.width - page.labelWidth - page.gap
                restoreByIndex: false
                model: global.ringingDevices
                onClicked: {
                    global.currentRingingDeviceIndex = yodIndex;
                    global.preferredRingingDeviceIndex = yodIndex;
                    global.currentRingingDeviceName = text;
                    global.preferredRingingDeviceName = text;
                }
            }
        }
        Option { key: "playCallIncomingTone"; text: qsTr("Play ringing sound") }

        HeaderText2 {
            text: qsTr("HEADSET - RESTART REQUIRED")
        }
        Option { key: "useJabraImplementation"; text: "Jabra" }
        Option { key: "usePlantronicsImplementation"; text: "Plantronics" }
        Option { key: "useSennheiserImplementation"; text: "Sennheiser" }
    }

    StandardButton {
        id: refreshButton
        objectName: "refreshDevicesButton"
        anchors.left: column.right
        anchors.leftMargin: 2 * page.gap
        anchors.top: column.top
        width: Math.round(200 * window.appScale)
        height: Math.round(34 * window.appScale)
        icon: "refreshIcon"
        text: qsTr("Refresh devices")
        onClicked: {
            tipReceiver.show(qsTr("Devices refreshed"));
            sip.refreshAudioDevices();
        }
    }
}
