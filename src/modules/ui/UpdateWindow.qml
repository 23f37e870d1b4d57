import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import QtQuick.Window 2.15
import "../../components/ui"
import "../../ui/utility.js" as Utility

// Offers a newer version: its release notes and the choice to skip it, be
// reminded later or install it. Shown by the updater once the notes are in.
Window {
    id: updateWindow

    property string newVersion: ""
    property var startupScreen: Utility.getStartupScreen(global.mainWindowGeometry, Qt.application.screens)
    readonly property QtObject colours: window.currentStyle.updateWindow
    readonly property int margin: Math.round(20 * window.appScale)
    readonly property int gap: Math.round(8 * window.appScale)

    signal skipThisVersion()
    signal installUpdate()

    objectName: "updateWindow"
    title: qsTr("Update")
    visible: false
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    height: Math.round(518 * window.appScale)
    minimumHeight: height
    minimumWidth: skipButton.width + remindButton.width + installButton.width + Math.round(140 * window.appScale)
    width: Math.max(minimumWidth, Math.round(610 * window.appScale))
    x: startupScreen ? startupScreen.virtualX + (startupScreen.width - width) / 2 : 0
    y: startupScreen ? startupScreen.virtualY + (startupScreen.height - height) / 2 : 0
    color: colours.backgroundColor
    // The declared value follows show() and hide() from C++: it is what the
    // window takes again when the main window, its transient parent, first shows.
    onVisibleChanged: visible = visible

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key !== 10)
                return;
            updateWindow.skipThisVersion();
            updateWindow.hide();
        }
    }

    Rectangle {
        id: content
        anchors.fill: parent
        color: updateWindow.colours.backgroundColor

        Text {
            id: titleLine
            objectName: "titleLine"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: updateWindow.margin
            text: qsTr("A NEW VERSION OF %1 IS AVAILABLE!").arg(APP_NAME)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: Math.round(16 * window.appFontScale)
            font.capitalization: Font.AllUppercase
            color: updateWindow.colours.textColor
        }

        Text {
            id: versionText
            objectName: "versionText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: titleLine.bottom
            anchors.leftMargin: updateWindow.margin
            anchors.rightMargin: updateWindow.margin
            anchors.topMargin: updateWindow.gap
            text: qsTr("%1 is now available - you have %2. Would you like to download it now?")
                  .arg(updateWindow.newVersion).arg(APP_VERSION + " " + APP_BRANCH)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: fontRegular.name
            font.pixelSize: Math.round(14 * window.appFontScale)
            color: updateWindow.colours.textColor
        }

        ModuleHeader {
            id: notesHeader
            objectName: "releaseNotesHeader"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: versionText.bottom
            anchors.leftMargin: updateWindow.margin
            anchors.rightMargin: updateWindow.margin
            anchors.topMargin: updateWindow.gap
            text: qsTr("Release notes")
        }

        Rectangle {
            objectName: "releaseNotesFrame"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: notesHeader.bottom
            anchors.bottom: buttons.top
            anchors.leftMargin: updateWindow.margin
            anchors.rightMargin: updateWindow.margin
            anchors.bottomMargin: updateWindow.margin
            color: updateWindow.colours.changelogBackgroundColor
            border.width: 1
            border.color: updateWindow.colours.changelogBorderColor

            C1.ScrollView {
                id: notesScroll
                anchors.fill: parent
                anchors.margins: 1
                horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
                style: ScrollViewStyle {}

                Text {
                    objectName: "releaseNotes"
                    width: notesScroll.viewport.width
                    padding: Math.round(10 * window.appScale)
                    wrapMode: Text.Wrap
                    // the updater builds this text from escaped note lines
                    textFormat: Text.RichText
                    text: global.releaseNotes
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: updateWindow.colours.textColor
                    onLinkActivated: function (link) {
                        if (/^(https?:\/\/|ftp:\/\/|mailto:)/i.test(link))
                            Qt.openUrlExternally(link);
                    }

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: updateWindow.margin
            spacing: updateWindow.gap

            StandardButton {
                id: skipButton
                objectName: "skipButton"
                width: Math.max(Math.round(154 * window.appScale), Math.ceil(preferredWidth))
                text: qsTr("Skip this version")
                icon: "removeIcon2"
                onClicked: {
                    messageBox.parentWindow = updateWindow;
                    messageBox.header = qsTr("Skipping update");
                    messageBox.content = qsTr("Are you sure that you want to skip this update?");
                    messageBox.key = 10;
                    messageBox.okButtonVisible = true;
                    messageBox.cancelButtonVisible = true;
                    messageBox.show();
                    messageBox.raise();
                }
            }
            StandardButton {
                id: remindButton
                objectName: "remindLaterButton"
                width: Math.max(Math.round(154 * window.appScale), Math.ceil(preferredWidth))
                text: qsTr("Remind me later")
                icon: "clockIcon"
                onClicked: updateWindow.hide()
            }
            StandardButton {
                id: installButton
                objectName: "installButton"
                width: Math.max(Math.round(154 * window.appScale), Math.ceil(preferredWidth))
                theme: window.currentStyle.buttonStyle3
                text: qsTr("Install update")
                icon: "downloadIcon"
                onClicked: updateWindow.installUpdate()
            }
        }
    }
}
