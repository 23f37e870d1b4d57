import QtQuick 2.15
import "qrc:/components/ui"
import "qrc:/organizer/ui"

// Another user's week, read only, opened from the directory.
SchedulePage {
    id: page

    readonly property alias weekView: weekView

    function updateScheduleProfile(uid, profileId, icon, background) {
        if (uid !== userId)
            return;
        var changed = false;
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).pbx_profile_id === profileId) {
                model.setProperty(i, "backgroundColor", background);
                model.setProperty(i, "scheduleIcon", icon);
                changed = true;
            }
        }
        if (changed)
            dateChanged();
    }

    objectName: "userSchedules"
    userId: global.scheduleUserId

    onVisibleChanged: if (visible) weekView.showToday()
    onUserIdChanged: if (userId !== "") weekView.showToday()

    Rectangle {
        id: header
        width: parent.width
        height: Math.round(26 * window.appScale)
        color: window.currentStyle.moduleView.headerBackgroundColor
        ToolButton {
            objectName: "closeButton"
            anchors.right: parent.right
            height: parent.height
            width: height
            icon: "removeIcon2"
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            onClicked: rootItem.collapseModule()
        }
    }

    WeekScheduler {
        id: weekView
        objectName: "weekView"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        page: page
        readOnly: true

        Image {
            objectName: "avatar"
            width: Math.round(24 * window.appScale)
            height: width
            sourceSize.width: width
            sourceSize.height: height
            source: global.profileAvatar !== "" ? global.profileAvatar : window.currentStyle.general.noAvatarImage
            asynchronous: true
        }
        Text {
            objectName: "userName"
            height: Math.round(24 * window.appScale)
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: (global.profileName + " " + global.profileSurname).toUpperCase()
            font.family: fontSemibold.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.organizer.schedulerTextColor
        }
        ProfileIcon {
            objectName: "profileIcon"
            visible: global.profileIcon !== ""
            color: global.profileColor !== "" ? global.profileColor : "transparent"
            source: global.profileIcon
        }
    }
}
