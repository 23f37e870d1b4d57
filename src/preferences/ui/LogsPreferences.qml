import QtQuick 2.15
import "../../components/ui"

// Sends the current log to the service's support.
Item {
    objectName: "logsPreferences"

    HeaderText1 {
        id: heading
        text: qsTr("Logs")
    }
    StandardButton {
        objectName: "uploadLogButton"
        anchors.top: heading.bottom
        anchors.topMargin: Math.round(8 * window.appScale)
        width: Math.round(200 * window.appScale)
        height: Math.round(34 * window.appScale)
        icon: "loadingIcon"
        text: qsTr("Upload log")
        onClicked: preferencesPage.uploadLogsFileRequest()
    }
}
