import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import "../../components/ui"

// The call history page.
RecordsPage {
    id: page
    objectName: "history"

    signal typeModelChanged(int pos)

    searchTip: qsTr("Search history")
    cleanKey: 5
    cleanHeader: qsTr("History cleaning")
    cleanContent: qsTr("Are you sure that you want to remove all history entries?")
    list: historyList
    onShown: global.historyNewEntries = 0

    Column {
        anchors.left: parent.left
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.bottom: page.searchBar.bottom
        width: Math.round(120 * window.appScale)
        spacing: Math.round(2 * window.appScale)
        z: 1

        Text {
            textFormat: Text.PlainText
            text: qsTr("VIEW")
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.history.textColor
        }

        StandardDropdown {
            id: typeDropdown
            objectName: "typeDropdown"
            width: parent.width
            visibleItems: 5
            model: [
                { name: qsTr("All"), action: "all" },
                { name: qsTr("Outgoing"), action: "outgoing" },
                { name: qsTr("Incoming"), action: "incoming" },
                { name: qsTr("Missed"), action: "missed" },
                { name: qsTr("Internal"), action: "internal" }
            ]
            onCurrentIndexChanged: page.typeModelChanged(currentIndex)
        }
    }

    HistoryList {
        id: historyList
        objectName: "historyList"
        parent: page.listArea
        anchors.fill: parent
        blocked: page.currentSearch !== ""
        C2.ScrollBar.vertical: StandardScrollBar {}
    }
}
