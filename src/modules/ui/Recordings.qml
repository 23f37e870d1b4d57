import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../../components/ui"

// The call recordings page; its list keeps paging while a search is set.
RecordsPage {
    id: page
    objectName: "recordings"

    searchTip: qsTr("Search recordings")
    cleanKey: 11
    cleanHeader: qsTr("Recordings cleaning")
    cleanContent: qsTr("Are you sure that you want to remove all recording entries?")
    list: recordingsList
    onShown: global.recordingNewEntries = 0

    RecordingsList {
        id: recordingsList
        objectName: "recordingsList"
        parent: page.listArea
        anchors.fill: parent
        C2.ScrollBar.vertical: StandardScrollBar {}
    }
}
