import QtQuick 2.15
import QtQuick.Dialogs 1.3

// The rows of recordings or voicemails with playback, removal and download;
// pages in more rows near its end.
ListView {
    id: list

    property bool end: false
    property bool blocked: false
    // the message window's key for removing one entry
    property int removeKey: 0
    property int directionIconSize: Math.round(12 * window.appScale)
    property bool callNeedsCallerId: true
    property bool separatorOnLastRow: true
    property QtObject colours: window.currentStyle.recordings
    property string downloadIdentifier: ""
    readonly property int footerItemHeight: Math.round(30 * window.appScale)

    signal removeEntry(string identifier)
    signal playRequest(string identifier)
    signal stopRequest(string identifier)
    signal downloadRequest(string path, string identifier)
    signal loadNextData(int oldContentY)
    signal collapse(string identifier)

    function loadNext() {
        var realY = contentY - originY;
        if (realY + height > contentHeight - footerItemHeight && !end && !blocked)
            loadNextData(realY);
    }

    function restoreContentY(oldContentY) {
        contentY = oldContentY + originY;
    }

    function askDownload(identifier) {
        downloadIdentifier = identifier;
        fileDialog.open();
    }

    boundsBehavior: Flickable.StopAtBounds
    // A hidden page (the window folded, or another page shown) makes no rows
    // past those in its area; the default margin's are made when it is shown.
    cacheBuffer: visible ? 320 : 0
    clip: true
    onContentYChanged: loadNext()
    onHeightChanged: loadNext()

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === list.removeKey)
                list.removeEntry(messageBox.userData1);
        }
    }

    FileDialog {
        id: fileDialog
        title: qsTr("Set a file name")
        selectExisting: false
        selectMultiple: false
        folder: shortcuts.home
        nameFilters: [qsTr("Sound file (*.mp3)"), qsTr("Sound file (*.wav)")]
        onAccepted: list.downloadRequest(fileUrl.toString(), list.downloadIdentifier)
    }

    footer: RecordsListFooter {
        width: list.width
        end: list.end
        blocked: list.blocked
        textColor: list.colours.loadingTextColor
        iconColor: list.colours.loadingIconColor
    }

    delegate: Item {
        id: row

        // set while a play request waits for the audio
        property bool loading: false
        readonly property bool playing: model.playingState

        width: list.width
        height: Math.round(30 * window.appScale)
        onPlayingChanged: {
            if (playing)
                loading = false;
        }

        RecordsDayHeader {
            objectName: "dayHeader"
            anchors.fill: parent
            visible: model.isHeader
            name: model.name
            collapsed: model.collapsed
            textColor: list.colours.textColor1
            onToggled: list.collapse(model.identifier)
        }

        Item {
            objectName: "entry"
            anchors.fill: parent
            visible: !model.isHeader

            TipArea {
                id: square
                objectName: "direction"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(20 * window.appScale)
                height: width
                text: model.direction === "IN" ? qsTr("Incoming") : model.direction === "OUT" ? qsTr("Outgoing")
                                                                                               : qsTr("Unknown")
                readonly property string icon: model.direction === "IN" ? "incomingIcon" : "outgoingIcon"

                Rectangle {
                    anchors.fill: parent
                    color: model.direction === "IN" ? list.colours.iconBackgroundColor1
                                                    : list.colours.iconBackgroundColor2
                }
                FontImage {
                    anchors.centerIn: parent
                    image: square.icon
                    size: list.directionIconSize
                    color: list.colours.iconColor1
                }
            }

            SelectableText {
                id: title
                objectName: "title"
                readonly property bool unknown: model.name === "" && model.callerId === ""
                anchors.left: square.right
                anchors.leftMargin: Math.round(8 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(contentWidth, Math.max(0, details.x - x - Math.round(14 * window.appScale)
                                                       - unreadDot.width))
                text: model.name !== "" ? model.name : model.callerId !== "" ? model.callerId : qsTr("Unknown")
                font.family: fontBold.name
                font.pixelSize: Math.round(16 * window.appFontScale)
                color: unknown ? list.colours.textColor2 : list.colours.textColor1
            }

            Rectangle {
                id: unreadDot
                objectName: "unreadDot"
                anchors.left: title.right
                anchors.leftMargin: Math.round(4 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(8 * window.appScale)
                height: width
                radius: width / 2
                visible: !model.read
                color: window.currentStyle.general.linkColor
            }

            Row {
                id: details
                anchors.right: buttons.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(200 * window.appScale)
                spacing: Math.round(4 * window.appScale)

                Text {
                    objectName: "callerId"
                    width: Math.round(90 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: model.callerId
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: list.colours.textColor1
                }
                TipArea {
                    width: Math.round(100 * window.appScale)
                    height: row.height
                    text: qsTr("Timestamp")
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Math.round(4 * window.appScale)
                        FontImage {
                            anchors.verticalCenter: parent.verticalCenter
                            image: "clockIcon"
                            size: Math.round(16 * window.appScale)
                            color: list.colours.iconColor2
                        }
                        Text {
                            objectName: "time"
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: model.time
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(12 * window.appFontScale)
                            color: list.colours.textColor1
                        }
                    }
                }
            }

            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                ListButton {
                    objectName: "playButton"
                    image: row.loading ? "loadingIcon" : row.playing ? "stopIcon" : "playIcon"
                    tip: qsTr("Play")
                    onClicked: {
                        if (row.playing) {
                            list.stopRequest(model.identifier);
                        } else {
                            row.loading = true;
                            list.playRequest(model.identifier);
                        }
                    }
                }
                ListButton {
                    objectName: "callButton"
                    visible: !row.playing
                    enabled: !list.callNeedsCallerId || model.callerId !== ""
                    opacity: enabled ? 1 : 0.4
                    image: "phoneIcon1"
                    tip: qsTr("Call")
                    onClicked: network.callRequest(model.callerId)
                }
                ListButton {
                    objectName: "removeButton"
                    visible: !row.playing
                    image: "removeIcon3"
                    tip: qsTr("Remove")
                    onClicked: {
                        messageBox.key = list.removeKey;
                        messageBox.header = qsTr("Removing entry");
                        messageBox.content = qsTr("Are you sure that you want to remove this entry?");
                        messageBox.userData1 = model.identifier;
                        messageBox.okButtonVisible = true;
                        messageBox.cancelButtonVisible = true;
                        messageBox.show();
                    }
                }
                ListButton {
                    objectName: "downloadButton"
                    visible: !row.playing
                    image: "downloadIcon"
                    tip: qsTr("Download")
                    onClicked: list.askDownload(model.identifier)
                }
                RecordingProgressBar {
                    objectName: "progressBar"
                    visible: row.playing
                    colours: list.colours
                    total: model.duration
                    progress: model.position
                    onFillChanged: row.loading = false
                }
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            visible: list.separatorOnLastRow || index < list.count - 1
            color: list.colours.borderColor
        }
    }
}
