import QtQuick 2.15
import QtQuick.Window 2.15
import yod.components 1.0
import "../../components/ui"
import "../../ui/utility.js" as Utility

// The installer download: how much has arrived, how long the rest will take,
// and a way to stop it. The updater writes progress, fileSize and kBps.
YODWindow {
    id: downloadWindow

    property real progress: 0.0
    property int fileSize: 0
    // bytes per second, whatever the name says
    property int kBps: 0
    property var startupScreen: Utility.getStartupScreen(global.mainWindowGeometry, Qt.application.screens)
    readonly property QtObject colours: window.currentStyle.updateDownloadProgressWindow
    readonly property int margin: Math.round(20 * window.appScale)

    signal cancel()

    function askToCancel() {
        messageBox.parentWindow = downloadWindow;
        messageBox.header = qsTr("Cancel download");
        messageBox.content = qsTr("Are you sure that you want to cancel downloading update?");
        messageBox.key = 4;
        messageBox.okButtonVisible = true;
        messageBox.cancelButtonVisible = true;
        messageBox.show();
        messageBox.raise();
    }

    function bytesToMB(b) {
        return (b / 1024 / 1024).toFixed(2) + " MB";
    }

    function remainingTime() {
        if (kBps === 0)
            return " 1 day";
        var secs = fileSize / kBps * (1 - progress);
        if (secs < 60)
            return Math.round(secs) + " seconds";
        return (secs / 60).toFixed(1) + " minutes";
    }

    objectName: "downloadUpdateProgressWindow"
    title: qsTr("Downloading update")
    visible: false
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    width: Math.round(610 * window.appScale)
    height: Math.round(400 * window.appScale)
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    x: startupScreen ? startupScreen.virtualX + (startupScreen.width - width) / 2 : 0
    y: startupScreen ? startupScreen.virtualY + (startupScreen.height - height) / 2 : 0
    color: colours.backgroundColor1

    // closing the window would hide a running download: it asks as Cancel does
    onClosing: function (close) {
        close.accepted = false;
        askToCancel();
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 4)
                downloadWindow.cancel();
        }
    }

    Rectangle {
        id: content
        anchors.fill: parent
        color: downloadWindow.colours.backgroundColor1

        Text {
            id: header
            objectName: "header"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: downloadWindow.margin
            text: qsTr("DOWNLOADING UPDATES (%1 of %2)")
                  .arg(downloadWindow.bytesToMB(downloadWindow.progress * downloadWindow.fileSize))
                  .arg(downloadWindow.bytesToMB(downloadWindow.fileSize))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: Math.round(16 * window.appFontScale)
            color: downloadWindow.colours.textColor
        }

        Text {
            id: timeRemaining
            objectName: "timeRemaining"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.leftMargin: downloadWindow.margin
            anchors.rightMargin: downloadWindow.margin
            anchors.topMargin: Math.round(8 * window.appScale)
            text: qsTr("Time remaining: About %1").arg(downloadWindow.remainingTime())
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: fontSemilight.name
            font.weight: Font.Light
            font.pixelSize: Math.round(18 * window.appFontScale)
            color: downloadWindow.colours.textColor
        }

        Rectangle {
            id: progressBar
            objectName: "progressBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: timeRemaining.bottom
            anchors.leftMargin: downloadWindow.margin
            anchors.rightMargin: downloadWindow.margin
            anchors.topMargin: downloadWindow.margin
            height: Math.round(10 * window.appFontScale)
            color: downloadWindow.colours.progressBarColor2

            Rectangle {
                objectName: "progressFill"
                height: parent.height
                width: Math.round(Math.max(0, Math.min(1, downloadWindow.progress)) * parent.width)
                color: downloadWindow.colours.progressBarColor1
            }
        }

        Rectangle {
            id: footer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: progressBar.bottom
            anchors.bottom: parent.bottom
            anchors.topMargin: downloadWindow.margin
            color: downloadWindow.colours.backgroundColor2
            clip: true

            // the theme's picture behind the lower part, held by its lower right corner
            Image {
                objectName: "backgroundImage"
                anchors.fill: parent
                source: downloadWindow.colours.backgroundImage
                fillMode: Image.PreserveAspectCrop
                horizontalAlignment: Image.AlignRight
                verticalAlignment: Image.AlignBottom
            }

            StandardButton {
                id: cancelButton
                objectName: "cancelButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: downloadWindow.margin
                width: Math.round(154 * window.appScale)
                text: qsTr("Cancel")
                icon: "removeIcon2"
                onClicked: downloadWindow.askToCancel()
            }
        }
    }
}
