import QtQuick 2.15
import yod.types 1.0
import "../../ui/utility.js" as Utility

// The agents of the queue shown in the detail page.
Column {
    id: membersList
    objectName: "membersList"

    property alias model: rows.model
    readonly property int count: rows.count
    readonly property QtObject colours: window.currentStyle.queues

    signal memberRemoveClicked(string queueId, string userId)
    signal memberPauseClicked(string queueId, string userId)

    // the square colour and glyph of an agent's phone state
    function statusLook(status) {
        switch (status) {
        case YODTypes.ExtensionHintRemoved:
        case YODTypes.ExtensionRemoved:
        case YODTypes.UserStatusUnavailable:
            return { color: colours.iconBackgroundColor1, icon: "phoneIcon1" };
        case YODTypes.UserStatusIdle:
            return { color: colours.iconBackgroundColor2, icon: "phoneIcon1" };
        case YODTypes.UserStatusRinging:
        case YODTypes.UserStatusInUseAndRinging:
            return { color: colours.iconBackgroundColor3, icon: "phoneIcon5" };
        case YODTypes.UserStatusInUse:
        case YODTypes.UserStatusBusy:
        case YODTypes.UserStatusHold:
        case YODTypes.UserStatusInUseAndHold:
            return { color: colours.iconBackgroundColor4, icon: "phoneIcon4" };
        default:
            return { color: "transparent", icon: "phoneIcon1" };
        }
    }

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 7)
                membersList.memberRemoveClicked(messageBox.userData1, messageBox.userData2);
        }
    }

    Repeater {
        id: rows
        model: global.members

        delegate: Item {
            id: row

            readonly property var look: membersList.statusLook(model.contactStatus)
            readonly property string remote: model.remoteNumber !== "" ? model.remoteNumber : model.remoteName

            width: membersList.width
            height: Math.round(30 * window.appScale)

            Rectangle {
                id: square
                objectName: "status"
                readonly property string icon: row.look.icon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(20 * window.appScale)
                height: width
                color: row.look.color

                FontImage {
                    anchors.centerIn: parent
                    image: square.icon
                    size: Math.round(12 * window.appScale)
                    color: membersList.colours.iconColor1
                }
            }

            Text {
                objectName: "name"
                anchors.left: square.right
                anchors.leftMargin: Math.round(8 * window.appScale)
                width: Math.round(216 * window.appScale) - x
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: model.name
                font.family: fontBold.name
                font.pixelSize: Math.round(14 * window.appFontScale)
                color: model.paused ? membersList.colours.disabledTextColor : membersList.colours.textColor
            }

            Row {
                x: Math.round(216 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(8 * window.appScale)

                Text {
                    objectName: "callsTaken"
                    width: Math.round(40 * window.appScale)
                    textFormat: Text.PlainText
                    text: "" + model.callsTaken
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: membersList.colours.textColor
                }
                Text {
                    objectName: "lastCall"
                    width: Math.round(70 * window.appScale)
                    textFormat: Text.PlainText
                    text: Utility.secsToTime(model.lastCall)
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: membersList.colours.textColor
                }
                FontImage {
                    objectName: "remoteIcon"
                    visible: row.remote !== ""
                    image: "phoneIcon1"
                    size: Math.round(12 * window.appScale)
                    color: membersList.colours.iconColor2
                }
                Text {
                    objectName: "remote"
                    textFormat: Text.PlainText
                    text: row.remote
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: membersList.colours.textColor
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                ListButton {
                    objectName: "pauseButton"
                    image: model.paused ? "playIcon" : "pauseIcon"
                    tip: model.paused ? qsTr("Resume agent") : qsTr("Pause agent")
                    onClicked: membersList.memberPauseClicked(model.queueId, model.identifier)
                }
                ListButton {
                    objectName: "removeButton"
                    image: "removeIcon3"
                    tip: qsTr("Remove agent")
                    onClicked: {
                        messageBox.key = 7;
                        messageBox.header = qsTr("Removing agent");
                        messageBox.content = qsTr("Are you sure you wan't to remove this agent?");
                        messageBox.userData1 = model.queueId;
                        messageBox.userData2 = model.identifier;
                        messageBox.okButtonVisible = true;
                        messageBox.cancelButtonVisible = true;
                        messageBox.show();
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: window.currentStyle.moduleView.borderColor
            }
        }
    }
}
