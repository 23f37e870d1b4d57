import QtQuick 2.15

// The own uploaded avatars in three columns: "no avatar" first, then every
// avatar, then a cell to add one.
Grid {
    id: avatars

    readonly property int cellSize: Math.floor((width - 2 * spacing) / 3)

    signal addNewClicked()
    signal noAvatarClicked()
    signal avatarClicked(string avatarId)

    columns: 3
    spacing: Math.round(4 * window.appScale)

    TipArea {
        objectName: "noAvatarCell"
        width: avatars.cellSize
        height: avatars.cellSize
        text: qsTr("Disable avatar")
        cursorShape: Qt.PointingHandCursor
        onClicked: avatars.noAvatarClicked()

        Image {
            anchors.fill: parent
            source: window.currentStyle.general.noAvatarImageSmall
        }
        FontImage {
            objectName: "mark"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Math.round(4 * window.appScale)
            visible: global.profileAvatarId === ""
            image: "checkedIcon"
            size: Math.round(14 * window.appScale)
            color: window.currentStyle.profileDetails.iconColor
        }
    }

    Repeater {
        model: global.profileAvatars
        MouseArea {
            objectName: "avatarCell" + index
            width: avatars.cellSize
            height: avatars.cellSize
            cursorShape: Qt.PointingHandCursor
            onClicked: avatars.avatarClicked(yod_id)

            Avatar {
                anchors.fill: parent
                source: yod_path
            }
            FontImage {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Math.round(4 * window.appScale)
                visible: global.profileAvatarId === yod_id
                image: "checkedIcon"
                size: Math.round(14 * window.appScale)
                color: window.currentStyle.profileDetails.iconColor
            }
        }
    }

    ToolButton {
        objectName: "addAvatarCell"
        width: avatars.cellSize
        height: avatars.cellSize
        icon: "plusIcon"
        tip: qsTr("Add new avatar file")
        iconSize: Math.round(24 * window.appScale)
        iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
        iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
        iconPressedColor: window.currentStyle.moduleView.iconPressedColor
        onClicked: avatars.addNewClicked()
    }
}
