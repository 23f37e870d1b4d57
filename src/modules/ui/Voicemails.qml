import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../../components/ui"

// The voicemail page.
RecordsPage {
    id: page
    objectName: "voicemails"

    searchTip: qsTr("Search voicemails")
    cleanKey: 9
    cleanHeader: qsTr("Voicemails cleaning")
    cleanContent: qsTr("Are you sure that you want to remove all voicemail entries?")
    list: voicemailsList
    onShown: global.voicemailNewEntries = 0

    VoicemailsList {
        id: voicemailsList
        objectName: "voicemailsList"
        parent: page.listArea
        anchors.fill: parent
        blocked: page.currentSearch !== ""
        C2.ScrollBar.vertical: StandardScrollBar {}
    }
}
