import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import "../../components/ui"

// The running version, the update branch with its release notes, a check on
// demand and one a day while this tab is shown.
Item {
    id: page
    objectName: "updatesPreferences"

    readonly property int gap: Math.round(8 * window.appScale)
    readonly property int labelWidth: Math.round(160 * window.appScale)

    // no check while an update is being offered or downloaded
    function checkForUpdates(forced) {
        if (downloadProgressWindow.visible || updateWindow.visible)
            return;
        network.updatesCheckRequest(global.currentBranchName, forced);
    }

    Timer {
        id: dailyCheck
        objectName: "dailyCheckTimer"
        interval: 86400000
        repeat: true
        running: !global.disableUpdates
        onTriggered: page.checkForUpdates(false)
    }

    HeaderText1 {
        id: heading
        text: qsTr("Update")
    }

    Column {
        id: column
        anchors.top: heading.bottom
        anchors.topMargin: page.gap
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.gap
        width: parent.width
        spacing: page.gap

        Row {
            spacing: page.gap
            HeaderText2 {
                width: page.labelWidth
                text: qsTr("CURRENT VERSION")
            }
            Text {
                objectName: "currentVersion"
                height: Math.round(26 * window.appScale)
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: APP_VERSION + " " + APP_BRANCH
                font.family: fontRegular.name
                font.pixelSize: Math.round(14 * window.appFontScale)
                color: window.currentStyle.general.textColor1
            }
        }
        Row {
            id: branchRow
            z: 10
            spacing: page.gap
            HeaderText2 {
                width: page.labelWidth
                height: branchDropdown.height
                text: qsTr("BRANCH")
            }
            StandardDropdown {
                id: branchDropdown
                objectName: "branchDropdown"
                width: Math.round(240 * window.appScale)
                model: global.branches
                currentIndex: global.currentBranchIndex
                onClicked: {
                    global.currentBranchIndex = index;
                    preferencesPage.showSavedTip();
                    network.releaseNotesRequest(global.currentBranchName, false);
                }
            }
        }
        Rectangle {
            width: parent.width
            height: parent.height - y - updateButton.height - page.gap
            color: "transparent"
            border.width: 1
            border.color: window.currentStyle.preferences.borderColor

            C1.ScrollView {
                id: notesScroll
                anchors.fill: parent
                anchors.margins: 1
                horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
                style: ScrollViewStyle {}

                Text {
                    objectName: "releaseNotes"
                    width: notesScroll.viewport.width
                    padding: page.gap
                    wrapMode: Text.Wrap
                    textFormat: Text.RichText
                    text: global.releaseNotes
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: window.currentStyle.general.textColor1
                    linkColor: window.currentStyle.general.linkColor
                    // only web links leave the program
                    onLinkActivated: {
                        if (/^https?:\/\//i.test(link))
                            Qt.openUrlExternally(link);
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: updateButton.height

            StandardButton {
                id: updateButton
                objectName: "updateNowButton"
                anchors.right: parent.right
                width: Math.round(170 * window.appScale)
                height: Math.round(34 * window.appScale)
                icon: "loadingIcon"
                text: qsTr("Update now")
                enabled: !global.disableUpdates
                onClicked: page.checkForUpdates(true)
            }
        }
    }
}
