import QtQuick 2.15
import yod.types 1.0
import "../../components/ui"

// The own-profile tab of the call strip: the own avatar, which opens the own
// card, the own name and a note that is saved as soon as its edit ends.
Rectangle {
    id: tab
    // the modules look the tab up by this name once, when they are created
    objectName: "profile"

    readonly property QtObject colours: window.currentStyle.profileTab
    readonly property bool ownProfileShown: global.selectedUserId !== ""
                                            && String(global.selectedUserId) === String(global.ownUserId)
                                            && global.selectedContactGroupType === YODTypes.UsersGroup
    readonly property int gap: Math.round(8 * window.appScale)

    signal requestProfileDetails()
    signal patchProfile()

    function openDetails() {
        if (global.rootItemState === "expanded") {
            rootItem.collapseModule();
            return;
        }
        requestProfileDetails();
        rootItem.showModule(profileDetails);
    }

    function finishNote() {
        var text = noteLine.text;
        if (text === global.ownProfileTextNote)
            return;
        global.ownProfileTextNote = text;
        if (ownProfileShown)
            global.profileTextNote = text;
        patchProfile();
    }

    // tab clicks wait while a field of this tab is being used
    function fieldFocusChanged(focused) {
        if (typeof tabView !== "undefined" && tabView)
            tabView.blocked = focused;
    }

    color: colours.backgroundColor

    Connections {
        target: global
        // a note changed elsewhere is shown unless the user is typing one
        function onOwnProfileTextNoteChanged() {
            if (!noteLine.activeFocus)
                noteLine.text = global.ownProfileTextNote;
        }
    }

    Avatar {
        id: avatar
        objectName: "ownAvatar"
        width: height
        height: parent.height
        source: global.ownProfileAvatar

        FontImage {
            objectName: "editGlyph"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Math.round(4 * window.appScale)
            image: "pencilIcon"
            size: Math.round(14 * window.appScale)
            color: avatarArea.pressed ? tab.colours.buttonPressedColor
                                      : avatarArea.containsMouse ? tab.colours.buttonHoveredColor
                                                                 : tab.colours.buttonReleasedColor
            opacity: avatarArea.containsMouse ? 1 : 0.6
        }

        TipArea {
            id: avatarArea
            objectName: "avatarArea"
            anchors.fill: parent
            text: qsTr("Edit profile")
            cursorShape: Qt.PointingHandCursor
            onClicked: tab.openDetails()
        }
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: tab.gap
        anchors.right: parent.right
        anchors.rightMargin: tab.gap
        anchors.verticalCenter: parent.verticalCenter
        spacing: Math.round(4 * window.appScale)

        SelectableText {
            id: nameText
            objectName: "ownName"
            // lined up with the note's text
            leftPadding: Math.round(8 * window.appFontScale)
            width: Math.min(contentWidth + leftPadding, parent.width)
            text: global.ownProfileName + " " + global.ownProfileSurname
            font.family: fontSemibold.name
            font.pixelSize: Math.round(16 * window.appFontScale)
            color: tab.colours.textColor
            onActiveFocusChanged: tab.fieldFocusChanged(activeFocus)
        }

        Rectangle {
            width: parent.width
            height: 1
            color: tab.colours.separatorLineColor
        }

        LineEdit {
            id: noteLine
            objectName: "noteLine"
            width: parent.width
            borderVisible: false
            backgroundColor: tab.colours.noteBackgroundColor
            textColor: tab.colours.noteTextColor
            placeholderColor: tab.colours.placeholderColor
            font.pixelSize: Math.round(13 * window.appFontScale)
            implicitHeight: Math.round(28 * window.appFontScale)
            placeholderText: qsTr("What am I doing?")
            text: global.ownProfileTextNote
            onActiveFocusChanged: tab.fieldFocusChanged(activeFocus)
            onEditingFinished: tab.finishNote()
        }
    }
}
