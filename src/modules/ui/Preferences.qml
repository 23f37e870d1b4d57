import QtQuick 2.15
import "../../components/ui"

// The preferences: a header with a close button, one icon tab per group of
// settings, and a loader that holds the selected tab's page only.
Rectangle {
    id: preferencesPage
    objectName: "preferences"

    property int currentTab: 0
    readonly property var tabs: [
        { icon: "generalIcon", tip: qsTr("General"), page: "GeneralPreferences.qml" },
        { icon: "notificationsIcon", tip: qsTr("Notifications"), page: "NotificationsPreferences.qml" },
        { icon: "soundLevel2", tip: qsTr("Sound"), page: "SoundPreferences.qml" },
        { icon: "keyboardIcon", tip: qsTr("Hotkeys"), page: "HotkeysPreferences.qml" },
        { icon: "refreshIcon", tip: qsTr("Updates"), page: "UpdatesPreferences.qml" },
        { icon: "uploadIcon", tip: qsTr("Logs"), page: "LogsPreferences.qml" },
        { icon: "connectionIcon", tip: qsTr("Connection"), page: "ConnectionPreferences.qml" },
        { icon: "automationIcon", tip: qsTr("Automation"), page: "AutomationPreferences.qml" }
    ]
    readonly property alias currentPage: pageLoader.item
    readonly property QtObject colours: window.currentStyle.preferences
    // set while this page's own question waits in the shared message window
    property bool languageQuestionAsked: false

    signal restartRequest()
    signal uploadLogsFileRequest()
    signal updateAutomationItem(int index, var valuesMap)
    signal removeAutomationItem(int index)
    signal addNewAutomationItem()
    signal addSelectedAccount(int automationItemIndex, int accountIndex)
    signal removeSelectedAccount(int automationItemIndex, string accountId)

    function showSavedTip() {
        tipReceiver.show(qsTr("Changes has been saved..."));
    }

    function askForRestart() {
        messageBox.header = qsTr("Change language");
        messageBox.content = qsTr("This action will take effect after program restart. Would you like to do that now?");
        messageBox.key = 1;
        messageBox.userData1 = undefined;
        messageBox.okButtonVisible = true;
        messageBox.cancelButtonVisible = true;
        languageQuestionAsked = true;
        messageBox.show();
    }

    color: window.currentStyle.general.backgroundColor2

    onCurrentTabChanged: {
        if (currentTab === 4 && global.releaseNotes === "")
            network.releaseNotesRequest(global.currentBranchName, false);
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 1 && preferencesPage.languageQuestionAsked) {
                preferencesPage.languageQuestionAsked = false;
                preferencesPage.restartRequest();
            }
        }
        function onCancelClicked() {
            if (messageBox.key === 1)
                preferencesPage.languageQuestionAsked = false;
        }
    }

    Item {
        id: header
        objectName: "preferencesHeader"
        width: parent.width
        height: Math.round(26 * window.appScale)

        ToolButton {
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(26 * window.appScale)
            height: width
            icon: "removeIcon2"
            iconSize: Math.round(10 * window.appScale)
            tip: qsTr("Close preferences")
            onClicked: rootItem.collapseModule()
        }
    }

    Row {
        id: tabRow
        objectName: "tabRow"
        anchors.top: header.bottom
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            model: preferencesPage.tabs.length

            delegate: ToolButton {
                readonly property bool checked: preferencesPage.currentTab === index

                objectName: "tab" + index
                width: Math.floor((preferencesPage.width - Math.round(40 * window.appScale)) / 8)
                height: Math.round(40 * window.appScale)
                icon: preferencesPage.tabs[index].icon
                iconSize: Math.round(20 * window.appScale)
                tip: preferencesPage.tabs[index].tip
                iconNormalColor: checked ? window.currentStyle.general.linkColor : window.currentStyle.general.textColor2
                iconHoveredColor: checked ? window.currentStyle.general.linkColor : window.currentStyle.general.iconColor
                onClicked: preferencesPage.currentTab = index

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: Math.round(2 * window.appScale)
                    color: parent.checked ? window.currentStyle.general.linkColor : preferencesPage.colours.borderColor
                }
            }
        }
    }

    Loader {
        id: pageLoader
        objectName: "pageLoader"
        anchors.top: tabRow.bottom
        anchors.topMargin: Math.round(8 * window.appScale)
        anchors.left: parent.left
        anchors.leftMargin: Math.round(20 * window.appScale)
        anchors.right: parent.right
        anchors.rightMargin: Math.round(20 * window.appScale)
        anchors.bottom: parent.bottom
        source: "qrc:///preferences/ui/" + preferencesPage.tabs[preferencesPage.currentTab].page
    }
}
