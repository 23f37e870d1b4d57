import QtQuick 2.15
import QtQuick.Layouts 1.15
import yod.types 1.0

// One directory row, shared by the contact list and the contact grid. In the
// list a folder header row shows the folder instead; every action goes out
// through the signals of `host`, the view page.
Item {
    id: delegate

    property var host
    property bool gridMode: false
    property bool lastRow: false
    // the view's current row, set by a click on the row or on most buttons
    signal makeCurrent()

    readonly property var row: model
    readonly property bool header: !gridMode && row.isGroup === true
    readonly property bool slim: global.contactsListViewMode === YODTypes.SlimContactsList
    readonly property bool isUser: row.groupType === YODTypes.UsersGroup
    readonly property bool isOwn: isUser && String(row.contactId) === String(global.ownUserId)
    readonly property bool nextEventShown: !slim && isUser && row.nextEventIcon !== ""
                                           && row.activeProfileType !== YODTypes.ForcedProfile
    readonly property bool activeIconHovered: activeIcon.visible && activeIconArea.containsMouse
    readonly property bool nextEventHovered: nextStrip.visible && nextStripArea.containsMouse
    readonly property bool dropdownOpen: emailDropdown.expanded || numberDropdown.expanded || chatDropdown.expanded
                                         || transfersDropdown.expanded
    readonly property bool buttonsShown: (contactArea.containsMouse || dropdownOpen)
                                         && !activeIconHovered && !nextEventHovered
    property bool favouriteToggled: row.favouriteLevel !== 0

    function scaled(v) {
        return Math.round(v * window.appScale);
    }

    function contactPartHeight() {
        if (global.contactsListViewMode === YODTypes.ExtendedContactsList)
            return scaled(gridMode ? 74 : 62);
        if (global.contactsListViewMode === YODTypes.SlimContactsList)
            return scaled(30);
        console.warn("undefined contact list view mode");
        return 0;
    }

    // "hh:mm", with the day when it is not today's
    function eventTime(value) {
        var when = new Date(value);
        var text = Qt.formatDateTime(when, "hh:mm");
        if (when.getDate() !== new Date().getDate())
            text += " " + Qt.formatDateTime(when, "dd/MM");
        return text;
    }

    function validDate(value) {
        return value !== undefined && value !== null && value !== "" && !isNaN(new Date(value).getTime());
    }

    function activeEventText() {
        return row.activeEventName + "\n" + qsTr("Ends at %1").arg(eventTime(row.activeEventEndTime));
    }

    function nextEventText() {
        return row.nextEventName + "\n" + qsTr("Starts at %1").arg(eventTime(row.nextEventStartTime));
    }

    function secondLine() {
        var type = row.activeProfileType;
        if (activeIconHovered && (type === YODTypes.ForcedProfile || type === YODTypes.DefaultProfile))
            return row.activeProfileName;
        if (activeIconHovered && validDate(row.activeEventEndTime))
            return activeEventText();
        if (nextEventHovered && validDate(row.nextEventStartTime))
            return nextEventText();
        if (global.nextScheduleOnUser) {
            if (type === YODTypes.ForcedProfile)
                return row.activeProfileName + "\n" + qsTr("Until further notice");
            if (validDate(row.activeEventEndTime))
                return activeEventText();
            if (validDate(row.nextEventStartTime))
                return nextEventText();
            return row.activeProfileName;
        }
        return row.textNote;
    }

    function nameColor() {
        var colours = window.currentStyle.avatar;
        switch (row.userStatus) {
        case YODTypes.ExtensionHintRemoved:
        case YODTypes.ExtensionRemoved:
        case YODTypes.UserStatusUnavailable:
            return colours.state1Color;
        case YODTypes.UserStatusRinging:
        case YODTypes.UserStatusInUseAndRinging:
            return colours.state3Color;
        case YODTypes.UserStatusInUse:
        case YODTypes.UserStatusBusy:
        case YODTypes.UserStatusHold:
        case YODTypes.UserStatusInUseAndHold:
            return colours.state4Color;
        default:
            return window.currentStyle.contacts.textColor1;
        }
    }

    function openDetails() {
        makeCurrent();
        if (String(global.selectedUserId) === String(row.contactId)
                && global.selectedContactGroupType === row.groupType
                && global.rootItemState === "expanded" && rootItem.currentModule === profileDetails
                && !window.isFullScreen()) {
            rootItem.collapseModule();
        } else {
            host.requestProfileDetails(row.identifier);
            rootItem.showModule(profileDetails);
        }
    }

    function openSchedules() {
        makeCurrent();
        if (global.scheduleUserId != row.contactId) {
            global.scheduleUserId = row.contactId;
            window.initUserSchedules(row.identifier);
            rootItem.showModule(userSchedules);
        } else {
            rootItem.collapseModule();
        }
    }

    function confirmRemove() {
        makeCurrent();
        messageBox.header = qsTr("Removing Contact");
        messageBox.content = qsTr("Are you sure you would like to remove this contact?");
        messageBox.userData1 = row.identifier;
        messageBox.key = 2;
        messageBox.okButtonVisible = true;
        messageBox.cancelButtonVisible = true;
        messageBox.show();
    }

    function sendEmail(address) {
        makeCurrent();
        var url = "mailto:" + address;
        if (global.currentPhoneNumber !== "")
            url += "?subject=" + global.currentPhoneNumber;
        Qt.openUrlExternally(url);
    }

    implicitHeight: header ? (global.contactsListGroupChecked ? scaled(25) : 0) : contactPartHeight()
    height: implicitHeight
    // An open drop-down hangs below the row: it must be neither cut off nor
    // lie under the rows that follow.
    clip: !dropdownOpen
    z: dropdownOpen ? 2 : 1

    // folder header (list only)
    Item {
        id: folderHeader
        objectName: "folderHeader"
        anchors.fill: parent
        visible: delegate.header

        Text {
            anchors.left: parent.left
            anchors.leftMargin: delegate.scaled(8)
            anchors.right: folderButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: delegate.header ? delegate.row.folderName : ""
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.contacts.textColor1
        }

        ToolButton {
            id: folderButton
            objectName: "folderButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: parent.height
            height: parent.height
            icon: "dropIndicatorIcon"
            iconRotation: delegate.row.folderExpanded ? 180 : 0
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            onClicked: delegate.host.expandFolder(delegate.row.folderId, !delegate.row.folderExpanded)
        }
    }

    Item {
        id: contactPart
        objectName: "contactPart"
        anchors.fill: parent
        // folder header rows belong to the list; the grid shows none
        visible: delegate.row.isGroup !== true

        MouseArea {
            id: contactArea
            objectName: "contactArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: delegate.openDetails()
        }

        Image {
            id: avatar
            objectName: "avatar"
            x: delegate.scaled(gridMode ? 8 : 4)
            y: gridMode ? Math.round((parent.height - height) / 2) : delegate.scaled(4)
            width: delegate.scaled(gridMode ? 60 : 54)
            height: width
            visible: !delegate.slim
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            source: delegate.row.contactAvatar !== "" && delegate.row.contactAvatar !== undefined
                    ? delegate.row.contactAvatar : window.currentStyle.general.noAvatarImageSmall
        }

        ProfileIcon {
            id: activeIcon
            objectName: "activeIcon"
            x: gridMode ? avatar.x : (delegate.slim ? delegate.scaled(4) : avatar.x)
            y: gridMode ? delegate.scaled(delegate.slim ? 5 : 7)
                        : (delegate.slim ? Math.round((parent.height - height) / 2) : avatar.y)
            visible: delegate.row.activeEventIcon !== "" && delegate.row.activeEventIcon !== undefined
            source: visible ? delegate.row.activeEventIcon : ""
            color: delegate.row.activeEventColor !== undefined && delegate.row.activeEventColor !== ""
                   ? delegate.row.activeEventColor : "transparent"
            // catches the pointer only; a click opens the details as elsewhere
            MouseArea {
                id: activeIconArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onEntered: delegate.host.updateScheduleEvents(delegate.row.identifier)
                onClicked: delegate.openDetails()
            }
        }

        Row {
            id: nextStrip
            objectName: "nextStrip"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: delegate.scaled(gridMode ? 6 : 4)
            anchors.rightMargin: delegate.scaled(gridMode ? 6 : 4)
            spacing: delegate.scaled(4)
            visible: delegate.nextEventShown

            Text {
                objectName: "nextTime"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: nextStrip.visible && delegate.validDate(delegate.row.nextEventStartTime)
                      ? delegate.eventTime(delegate.row.nextEventStartTime) : ""
                font.family: fontRegular.name
                font.pixelSize: Math.round(11 * window.appFontScale)
                color: window.currentStyle.contacts.textColor2
            }
            ProfileIcon {
                width: delegate.scaled(16)
                height: delegate.scaled(16)
                source: nextStrip.visible ? delegate.row.nextEventIcon : ""
                color: delegate.row.nextEventColor !== undefined && delegate.row.nextEventColor !== ""
                       ? delegate.row.nextEventColor : "transparent"
            }

        }

        // over the whole strip
        MouseArea {
            id: nextStripArea
            objectName: "nextStripArea"
            anchors.fill: nextStrip
            visible: nextStrip.visible
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: delegate.host.updateScheduleEvents(delegate.row.identifier)
            onClicked: delegate.openSchedules()
        }

        Text {
            id: nameText
            objectName: "name"
            anchors.left: parent.left
            anchors.leftMargin: {
                if (!delegate.slim)
                    return delegate.scaled(gridMode ? 74 : 64);
                if (gridMode)
                    return delegate.scaled(activeIcon.visible ? 34 : 8);
                return delegate.scaled(delegate.isUser ? 28 : 8);
            }
            anchors.right: nextStrip.visible ? nextStrip.left : parent.right
            anchors.rightMargin: delegate.scaled(4)
            y: delegate.slim ? Math.round((parent.height - height) / 2) : delegate.scaled(gridMode ? 10 : 6)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: delegate.row.contactName + " " + delegate.row.contactSurname
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: Math.round(14 * window.appFontScale)
            color: delegate.nameColor()
        }

        Text {
            id: secondLineText
            objectName: "secondLine"
            anchors.left: nameText.left
            anchors.right: parent.right
            anchors.rightMargin: delegate.scaled(4)
            anchors.top: nameText.bottom
            anchors.bottom: parent.bottom
            anchors.bottomMargin: delegate.scaled(2)
            visible: !delegate.slim && !delegate.buttonsShown
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            clip: true
            textFormat: Text.PlainText
            text: visible ? delegate.secondLine() : ""
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: window.currentStyle.contacts.textColor2
        }

        Row {
            id: buttons
            objectName: "buttons"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: delegate.scaled(4)
            anchors.bottomMargin: delegate.slim ? 0 : delegate.scaled(2)
            visible: delegate.buttonsShown

            function lineBefore(item) {
                for (var i = 0; i < children.length && children[i] !== item; ++i) {
                    if (children[i].visible)
                        return true;
                }
                return false;
            }

            ListButton {
                id: pickupButton
                objectName: "pickupButton"
                image: "pickupCallIcon"
                tip: qsTr("Pick up the call")
                visible: !delegate.isOwn && (delegate.row.userStatus === YODTypes.UserStatusRinging
                                             || delegate.row.userStatus === YODTypes.UserStatusInUseAndRinging)
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: {
                    delegate.makeCurrent();
                    network.pickupCallRequest(delegate.row.contactId);
                }
            }
            ListToggleButton {
                objectName: "waitForIdleButton"
                image: "waitForIdleIcon"
                tip: qsTr("Wait for idle status")
                toggled: delegate.row.waitForIdle === true
                visible: !delegate.isOwn && delegate.row.userStatus !== YODTypes.UserStatusUnavailable
                         && delegate.row.userStatus !== YODTypes.UserStatusIdle
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: {
                    delegate.makeCurrent();
                    delegate.host.waitForIdleClicked(delegate.row.identifier, !delegate.row.waitForIdle);
                }
            }
            ListButton {
                objectName: "removeButton"
                image: "removeIcon3"
                tip: qsTr("Remove from list")
                visible: !delegate.isUser && delegate.row.creatorId !== ""
                         && String(delegate.row.creatorId) === String(global.ownUserId)
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: delegate.confirmRemove()
            }
            ListButton {
                objectName: "queueButton"
                image: "queueIcon"
                tip: qsTr("Add to queue")
                visible: queueDetails.visible && delegate.isUser
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: {
                    delegate.makeCurrent();
                    delegate.host.addToQueueRequest(delegate.row.identifier);
                }
            }
            ListToggleButton {
                id: favouriteButton
                objectName: "favouriteButton"
                image: "favouriteIcon"
                toggled: delegate.favouriteToggled
                tip: toggled ? qsTr("Remove from favourites") : qsTr("Add to favourites")
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: {
                    delegate.makeCurrent();
                    // the reply rebuilds the list; until then the button shows the click
                    delegate.favouriteToggled = !delegate.favouriteToggled;
                    if (delegate.favouriteToggled)
                        delegate.host.addToFavouritesClicked(delegate.row.identifier);
                    else
                        delegate.host.removeFromFavouritesClicked(delegate.row.identifier);
                }
            }
            ListDropdown {
                id: chatDropdown
                objectName: "chatDropdown"
                image: "smsIcon"
                tip: qsTr("Start chat")
                isAdditional: true
                visible: delegate.isUser && !delegate.isOwn
                leftBorderLineVisible: buttons.lineBefore(this)
                dataModel: {
                    var items = [{ name: qsTr("Private") }];
                    if (chat.tabsCount > 0 && chat.visible && global.rootItemState === "expanded")
                        items.push({ name: qsTr("Add to current chat") });
                    return items;
                }
                onClicked: delegate.makeCurrent()
                onItemClicked: {
                    if (dropIndex === 0) {
                        network.chatRequest(delegate.row.contactId);
                        rootItem.showModule(chat);
                    } else if (dropIndex === 1) {
                        network.inviteToChatRoom(chat.currentTabId !== undefined ? chat.currentTabId : "",
                                                 delegate.row.contactId);
                    }
                }
            }
            FieldsDropdown {
                id: emailDropdown
                objectName: "emailDropdown"
                image: "mailIcon"
                tip: qsTr("Send email")
                model: delegate.row.emails
                visible: itemsCount > 0
                leftBorderLineVisible: buttons.lineBefore(this)
                onItemClicked: delegate.sendEmail(field)
            }
            TransfersDropdown {
                id: transfersDropdown
                objectName: "transfersDropdown"
                currentIndex: index
                image: "transferIcon"
                model: delegate.row.phoneNumbers
                visible: global.currentChannelId !== ""
                view: delegate.gridMode ? delegate.GridView.view : null
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: delegate.makeCurrent()
            }
            ListButton {
                objectName: "waitOnUserButton"
                image: "waitIcon"
                tip: qsTr("Wait for the user, then transfer the call")
                visible: global.currentChannelId !== ""
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: network.waitOnUser(global.currentChannelId, delegate.row.contactId)
            }
            ListButton {
                objectName: "callExtensionButton"
                image: "phoneIcon1"
                tip: qsTr("Call")
                visible: delegate.isUser
                enabled: delegate.row.callingEnable === true
                leftBorderLineVisible: buttons.lineBefore(this)
                onClicked: delegate.host.callNumberRequest(delegate.row.extensionNumber)
            }
            FieldsDropdown {
                id: numberDropdown
                objectName: "callNumberDropdown"
                image: "phoneIcon1"
                tip: qsTr("Call")
                model: delegate.row.phoneNumbers
                visible: !delegate.isUser && itemsCount > 0
                enabled: delegate.row.callingEnable === true
                dropup: true
                leftBorderLineVisible: buttons.lineBefore(this)
                onItemClicked: {
                    delegate.makeCurrent();
                    delegate.host.callRequest(delegate.row.identifier, fieldId);
                }
            }
        }

        Rectangle {
            objectName: "separator"
            anchors.left: parent.left
            anchors.leftMargin: gridMode ? delegate.scaled(8) : 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            visible: gridMode || !delegate.lastRow
            color: window.currentStyle.contacts.borderColor
        }
    }
}
