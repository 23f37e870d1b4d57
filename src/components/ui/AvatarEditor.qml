import QtQuick 2.15
import QtQuick.Layouts 1.15
import Qt.labs.platform 1.1 as Platform

// Picks an image file and a square part of it for a new avatar.
Rectangle {
    id: editor

    readonly property bool loaded: picture.status === Image.Ready && picture.source != ""
    property alias imageSource: picture.source
    property alias frame: frame
    property alias picture: picture
    // the dialog opens as the editor shows; tests switch it off
    property bool useDialog: true

    signal okClicked(string source)

    function reload() {
        picture.source = "";
        frame.x = 0;
        frame.y = 0;
    }

    function openDialog() {
        if (useDialog)
            dialog.open();
    }

    function load(url) {
        reload();
        picture.source = url;
    }

    // the crop in the file's own pixels
    function crop() {
        var fileWidth = picture.sourceSize.width;
        var fileHeight = picture.sourceSize.height;
        return {
            x: Math.floor(frame.x / picture.width * fileWidth),
            y: Math.floor(frame.y / picture.height * fileHeight),
            width: Math.floor(frame.width / picture.width * fileWidth),
            height: Math.floor(frame.height / picture.height * fileHeight)
        };
    }

    function accept() {
        if (!loaded)
            return;
        var c = crop();
        var path = global.cutImage(String(picture.source), c.x, c.y, c.width, c.height);
        reload();
        visible = false;
        // nothing to upload when the copy could not be made
        if (path !== "")
            okClicked(path);
    }

    function cancel() {
        reload();
        visible = false;
    }

    color: window.currentStyle.profileDetails.backgroundColor

    onVisibleChanged: {
        if (visible) {
            reload();
            openDialog();
        }
    }

    Platform.FileDialog {
        id: dialog
        title: qsTr("Choose image file")
        nameFilters: [qsTr("Image file (*.png *.jpg *.gif)")]
        fileMode: Platform.FileDialog.OpenFile
        onAccepted: editor.load(file)
    }

    Image {
        id: noAvatar
        anchors.fill: area
        visible: !editor.loaded
        source: window.currentStyle.general.noAvatarImage
        fillMode: Image.PreserveAspectFit
    }

    Item {
        id: area
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: width

        Image {
            id: picture
            objectName: "picture"
            readonly property bool landscape: sourceSize.width > sourceSize.height
            width: sourceSize.width <= 0 || sourceSize.height <= 0 ? area.width
                   : landscape ? area.width : Math.round(area.height * sourceSize.width / sourceSize.height)
            height: sourceSize.width <= 0 || sourceSize.height <= 0 ? area.height
                    : landscape ? Math.round(area.width * sourceSize.height / sourceSize.width) : area.height
            fillMode: Image.Stretch
            visible: editor.loaded

            // the parts outside the frame: left and right of it, or above and below
            Rectangle {
                color: "#000000"
                opacity: 0.25
                visible: frame.visible && picture.width > picture.height
                width: frame.x
                height: picture.height
            }
            Rectangle {
                color: "#000000"
                opacity: 0.25
                visible: frame.visible && picture.width > picture.height
                x: frame.x + frame.width
                width: picture.width - x
                height: picture.height
            }
            Rectangle {
                color: "#000000"
                opacity: 0.25
                visible: frame.visible && picture.height > picture.width
                width: picture.width
                height: frame.y
            }
            Rectangle {
                color: "#000000"
                opacity: 0.25
                visible: frame.visible && picture.height > picture.width
                y: frame.y + frame.height
                width: picture.width
                height: picture.height - y
            }

            Rectangle {
                id: frame
                objectName: "frame"
                width: Math.min(picture.width, picture.height)
                height: width
                color: "transparent"
                border.width: 1
                border.color: "#FFFFFF"
                visible: editor.loaded && picture.width !== picture.height

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.SizeAllCursor
                    drag.target: frame
                    drag.minimumX: 0
                    drag.minimumY: 0
                    drag.maximumX: picture.width - frame.width
                    drag.maximumY: picture.height - frame.height
                }
            }
        }
    }

    RowLayout {
        anchors.top: area.bottom
        anchors.topMargin: Math.round(8 * window.appScale)
        anchors.right: parent.right
        spacing: Math.round(8 * window.appScale)

        StandardButton {
            objectName: "editorNewUploadButton"
            text: qsTr("New upload")
            icon: "uploadIcon"
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: editor.openDialog()
        }
        StandardButton {
            objectName: "editorCancelButton"
            text: qsTr("Cancel")
            icon: "removeIcon2"
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: editor.cancel()
        }
        StandardButton {
            objectName: "editorOkButton"
            text: qsTr("OK")
            icon: "okIcon2"
            enabled: editor.loaded
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: editor.accept()
        }
    }
}
