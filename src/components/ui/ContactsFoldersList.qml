import QtQuick 2.15

// The folder column beside the contact grid: one row per own folder, the
// folder of the top visible cells highlighted; a click asks to scroll there.
Rectangle {
    id: folders

    property bool expanded: false
    readonly property QtObject colours: window.currentStyle.moduleView

    signal clicked(string folderId)

    width: Math.round((expanded ? 180 : 40) * window.appScale)
    color: colours.headerBackgroundColor
    clip: true

    Behavior on width {
        NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
    }

    ListView {
        id: list
        objectName: "foldersList"
        anchors.fill: parent
        interactive: false
        model: global.ownFolders

        delegate: MouseArea {
            id: folderRow
            objectName: "folder" + index
            width: list.width
            height: Math.round(40 * window.appScale)
            enabled: !yod_empty
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            readonly property color iconColor: !enabled ? folders.colours.iconDisabledColor
                                                        : pressed ? folders.colours.iconPressedColor
                                                                  : containsMouse ? folders.colours.iconHoveredColor
                                                                                  : folders.colours.iconReleasedColor
            onClicked: folders.clicked(yod_id)

            Rectangle {
                anchors.fill: parent
                color: yod_highlighted || folderRow.pressed ? folders.colours.contentBackgroundColor
                                                            : folders.colours.headerBackgroundColor
            }
            FontImage {
                objectName: "icon"
                x: Math.round(13 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                size: Math.round(14 * window.appScale)
                image: index === 0 ? "favouriteIcon" : index === 1 ? "humanIcon" : index === 2 ? "contactsIcon" : "folderIcon"
                color: folderRow.iconColor
            }
            Text {
                x: Math.round(40 * window.appScale)
                width: parent.width - x - Math.round(4 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: yod_name
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: folderRow.iconColor
            }
        }
    }
}
