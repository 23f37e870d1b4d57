import QtQuick 2.15

// The members of a chat room; the room's owner gets actions on hover.
ListView {
    id: membersView

    property string roomIdentifier: ""
    property string ownerId: ""
    readonly property bool ownerView: ownerId !== "" && ownerId === global.ownUserId
    readonly property QtObject colours: window.currentStyle.chat

    clip: true
    boundsBehavior: Flickable.StopAtBounds

    delegate: MouseArea {
        id: row

        width: membersView.width
        height: Math.round(30 * window.appScale)
        hoverEnabled: true

        Text {
            objectName: "memberName"
            anchors.left: parent.left
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: actions.visible ? actions.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: (model.contactName + " " + model.contactSurname).toUpperCase()
            font.family: fontRegular.name
            font.pixelSize: Math.round(12 * window.appFontScale)
            color: membersView.colours.memberTextColor
        }

        Row {
            id: actions
            objectName: "actions"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: membersView.ownerView && (row.containsMouse || childHovered)

            readonly property bool childHovered: removeButton.containsMouse || callButton.containsMouse
                                                 || chatButton.containsMouse

            ListButton {
                id: removeButton
                objectName: "removeButton"
                image: "removeIcon3"
                tip: qsTr("Remove")
                onClicked: network.leaveRoomRequest(membersView.roomIdentifier, model.contactId)
            }
            ListButton {
                id: callButton
                objectName: "callButton"
                image: "phoneIcon1"
                tip: qsTr("Call")
                onClicked: network.callRequest(global.defaultAccountId, model.extensionNumber)
            }
            ListButton {
                id: chatButton
                objectName: "chatButton"
                image: "chatIcon"
                tip: qsTr("Chat")
                onClicked: network.chatRequest(model.contactId)
            }
        }
    }
}
