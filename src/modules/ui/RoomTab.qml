import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import QtQml 2.15
import "../../components/ui"
import "../../ui/utility.js" as Utility

// One chat room: its lines, newest at the bottom, the text field and its members.
Item {
    id: room

    // filled from the tab set's row
    property string identifier: ""
    property string ownerId: ""
    property var messages
    property var users
    property bool roomEnd: false
    property bool roomBlocked: false
    property int expectedMessagesCount: 0
    property bool selected: false
    property bool unread: false
    // open for rooms of two or more until the user decides
    property bool membersChosen: false
    property bool membersChoice: false
    readonly property bool membersShown: membersChosen ? membersChoice
                                                       : users !== undefined && users !== null && users.count >= 2
    readonly property QtObject colours: window.currentStyle.chat

    signal loadNextData(string identifier)

    function send() {
        network.roomMessageRequest(identifier, input.text);
        input.text = "";
    }

    // only the kinds of link the chat bodies are built with leave the program
    function isOpenableLink(link) {
        return /^(https?|ftp):\/\//i.test(link) || /^mailto:/i.test(link);
    }

    function openLink(link) {
        if (isOpenableLink(link))
            Qt.openUrlExternally(link);
    }

    onSelectedChanged: {
        if (selected)
            unread = false;
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 20 && messageBox.userData1 === room.identifier)
                network.leaveRoomRequest(room.identifier, global.ownUserId);
        }
    }

    ListView {
        id: messageList
        objectName: "messageList"

        property int prevCount: 0
        property int countDiff: 0
        // the view also reports its count when it takes a model
        property int knownCount: 0

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: membersPanel.visible ? membersPanel.left : parent.right
        anchors.bottom: inputFrame.top
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        verticalLayoutDirection: ListView.BottomToTop
        model: room.messages

        C2.ScrollBar.vertical: StandardScrollBar {}

        function checkOldestEnd() {
            // the oldest line is at the top
            if (contentY - originY < Math.round(26 * window.appScale) && !room.roomBlocked)
                room.loadNextData(room.identifier);
        }

        onContentYChanged: checkOldestEnd()
        onCountChanged: {
            if (count === knownCount)
                return;
            knownCount = count;
            if (countDiff === 1)
                positionViewAtBeginning();
            if (!room.selected)
                room.unread = true;
        }

        Connections {
            target: room
            function onExpectedMessagesCountChanged() {
                messageList.countDiff = room.expectedMessagesCount - messageList.prevCount;
                messageList.prevCount = room.expectedMessagesCount;
            }
        }

        footer: Item {
            width: messageList.width
            height: Math.round(30 * window.appScale)
            Row {
                anchors.centerIn: parent
                spacing: Math.round(6 * window.appScale)
                FontImage {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !room.roomEnd
                    image: "loadingIcon"
                    size: Math.round(9 * window.appScale)
                    color: room.colours.messageTextColor2
                }
                Text {
                    objectName: "footerText"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: room.roomEnd ? qsTr("No more data") : qsTr("Loading data...")
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: room.colours.messageTextColor2
                }
            }
        }

        delegate: Rectangle {
            width: messageList.width
            height: Math.max(Math.round(60 * window.appScale), body.y + body.height + Math.round(8 * window.appScale))
            color: index % 2 ? room.colours.messageBackgroundColor2 : room.colours.messageBackgroundColor1

            SelectableText {
                id: author
                objectName: "author"
                x: Math.round(8 * window.appScale)
                y: Math.round(6 * window.appScale)
                width: Math.min(contentWidth, Math.max(0, timeText.x - x - Math.round(8 * window.appScale)))
                text: model.name + " " + model.surname
                font.family: fontBold.name
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: room.colours.messageTextColor1
            }
            Text {
                id: timeText
                anchors.right: parent.right
                anchors.rightMargin: Math.round(16 * window.appScale)
                y: author.y
                textFormat: Text.PlainText
                text: model.time
                font.family: fontRegular.name
                font.pixelSize: Math.round(11 * window.appFontScale)
                color: room.colours.messageTextColor2
            }
            Text {
                id: body
                objectName: "body"
                anchors.left: parent.left
                anchors.leftMargin: Math.round(8 * window.appScale)
                anchors.right: parent.right
                anchors.rightMargin: Math.round(16 * window.appScale)
                y: author.y + author.height + Math.round(4 * window.appScale)
                wrapMode: Text.Wrap
                // the chat module escapes the body and adds the links
                textFormat: Text.RichText
                text: Utility.linkStyle(window.currentStyle.general.linkColor,
                                        window.currentStyle.general.linkColorHover) + model.content
                font.family: fontRegular.name
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: room.colours.messageTextColor1
                onLinkActivated: room.openLink(link)

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
        }
    }

    Rectangle {
        id: membersPanel
        objectName: "membersPanel"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: inputFrame.top
        width: Math.round(220 * window.appScale)
        visible: room.membersShown
        color: room.colours.backgroundColor
        border.width: 1
        border.color: room.colours.inputBorder

        ChatMembersList {
            objectName: "chatMembersList"
            anchors.fill: parent
            anchors.margins: 1
            model: room.users
            roomIdentifier: room.identifier
            ownerId: room.ownerId
        }
    }

    Rectangle {
        id: inputFrame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        height: Math.round(68 * window.appScale)
        color: room.colours.inputBackground
        border.width: 1
        border.color: room.colours.inputBorder

        // the frame's margins give the field the focus too
        MouseArea {
            objectName: "inputFrameArea"
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onPressed: input.forceActiveFocus()
        }

        Flickable {
            id: inputFlick
            objectName: "inputFlick"
            anchors.fill: parent
            anchors.margins: Math.round(6 * window.appScale)
            clip: true
            contentHeight: input.height
            boundsBehavior: Flickable.StopAtBounds

            TextEdit {
                id: input
                objectName: "input"
                width: inputFlick.width
                // as high as the field, so that a click under the text lands in it
                height: Math.max(implicitHeight, inputFlick.height)
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                font.family: fontRegular.name
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: room.colours.messageTextColor1
                selectionColor: window.currentStyle.general.linkColor
                Keys.onReturnPressed: function (event) {
                    event.accepted = true;
                    room.send();
                }
                Keys.onEnterPressed: function (event) {
                    event.accepted = true;
                    room.send();
                }
            }
        }
    }

    // the own numbers carry the number in "field"; the drop-down shows "name"
    Instantiator {
        id: ownNumbers
        property var rows: []
        function refresh() {
            var list = [];
            for (var i = 0; i < count; ++i)
                list.push(objectAt(i));
            rows = list;
        }
        model: global.ownPhoneNumbers
        delegate: QtObject {
            property string name: model.field
        }
        onObjectAdded: refresh()
        onObjectRemoved: refresh()
    }

    Item {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.round(40 * window.appScale)

        TipArea {
            id: smsTip
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            width: smsSwitch.width
            height: smsSwitch.height
            text: qsTr("Send message via sms")
            acceptedButtons: Qt.NoButton

            CheckBox {
                id: smsSwitch
                objectName: "smsSwitch"
            }
        }
        StandardDropdown {
            objectName: "smsNumbers"
            anchors.left: smsTip.right
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(180 * window.appScale)
            height: Math.round(30 * window.appScale)
            enabled: smsSwitch.checked
            opacity: enabled ? 1 : 0.5
            dropup: true
            model: ownNumbers.rows
        }

        ToolButton {
            id: membersButton
            objectName: "membersButton"
            anchors.right: parent.right
            anchors.rightMargin: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            icon: room.membersShown ? "collapseMembersIcon" : "expandMembersIcon"
            tip: qsTr("Expand/Collapse members list")
            onClicked: {
                room.membersChoice = !room.membersShown;
                room.membersChosen = true;
            }
        }
        StandardButton {
            objectName: "leaveButton"
            anchors.right: membersButton.left
            anchors.rightMargin: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            width: preferredWidth + height
            height: Math.round(30 * window.appScale)
            text: qsTr("Leave room")
            icon: "exitIcon"
            onClicked: {
                messageBox.key = 20;
                messageBox.header = qsTr("Leaving room");
                messageBox.content = qsTr("Are you sure that you want leave this room?");
                messageBox.userData1 = room.identifier;
                messageBox.okButtonVisible = true;
                messageBox.cancelButtonVisible = true;
                messageBox.show();
            }
        }
    }
}
