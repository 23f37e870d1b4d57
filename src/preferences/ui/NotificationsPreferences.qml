import QtQuick 2.15
import "../../components/ui"

// Which events show a tray notice, and how chat messages make themselves known.
Item {
    id: page
    objectName: "notificationsPreferences"

    readonly property int gap: Math.round(8 * window.appScale)

    component Option: CheckBox {
        property string key: ""
        objectName: key
        checked: global[key]
        onClicked: {
            global[key] = checked;
            preferencesPage.showSavedTip();
        }
    }

    HeaderText1 {
        id: heading
        text: qsTr("Notifications")
    }
    Column {
        id: leftColumn
        anchors.top: heading.bottom
        anchors.topMargin: page.gap
        width: Math.floor((parent.width - Math.round(32 * window.appScale)) / 2)
        spacing: page.gap

        Option { key: "tipWhenContactComesOnline"; text: qsTr("A contact comes online") }
        Option { key: "tipWhenChatMessageReceived"; text: qsTr("A chat message is recieved") }
        Option { key: "tipWhenIncomingCall"; text: qsTr("There is an incoming call") }
    }
    Column {
        anchors.top: leftColumn.top
        anchors.left: leftColumn.right
        anchors.leftMargin: Math.round(32 * window.appScale)
        anchors.right: parent.right
        spacing: page.gap

        Option { key: "tipWhenNewVoicemail"; text: qsTr("There is a new voicemail") }
        Option { key: "tipWhenNewCallerInQueue"; text: qsTr("New call in queue") }
        Option { key: "playSoundOnChatMessage"; text: qsTr("Play sound when a chat message is received") }
        Option { key: "blinkWindowOnChatMessage"; text: qsTr("Blink window when a chat message is received") }
    }
}
