import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import yod.types 1.0
import "../../components/ui"

// The pop-up of one incoming call near the screen's top right corner. Reads
// the roles of its row of the incoming calls.
Window {
    id: callWindow
    objectName: "callWindow"

    readonly property QtObject colours: window.currentStyle.callTab
    readonly property bool softphoneOnly: tabAccountId === sip.accountId && tabChannelId === ""
    readonly property int localCount: tabLocalDevicesModel ? tabLocalDevicesModel.count : 0
    readonly property int ringingCount: tabRingingDevicesModel ? tabRingingDevicesModel.count : 0

    function showMain() {
        global.raiseWindow(window);
    }

    function isSoftphoneDevice(accountId, pjsipCallId) {
        return parseInt(pjsipCallId) >= 0 || accountId === sip.accountId;
    }

    function copyNumber() {
        if (global.copyToClipboardOnAnswer())
            clipboard.setText(tabCallNumber);
    }

    function answer() {
        showMain();
        if (tabAccountId === sip.accountId) {
            sip.answerCall(tabPjsipCallId !== "" ? parseInt(tabPjsipCallId) : -1);
        } else {
            var channel = callTabsModel.getDefaultRingingChannelId(tabId);
            if (channel === "") {
                console.error("Could not answer call as channelId is empty.");
                return;
            }
            if (callTabsModel.isSoftPhoneChannel(channel) && tabPjsipCallId !== "")
                sip.answerCall(parseInt(tabPjsipCallId));
            else
                network.answerCallRequest(channel);
        }
        copyNumber();
    }

    function placeSelector(selector) {
        selector.x = callWindow.x + callWindow.width - selector.width;
        selector.y = callWindow.y + callWindow.height;
    }

    flags: Qt.FramelessWindowHint | Qt.Tool | Qt.WindowStaysOnTopHint
    width: Math.round(300 * window.appScale)
    height: Math.round(100 * window.appScale)
    color: colours.backgroundColor

    Component.onCompleted: {
        show();
        raise();
    }
    Component.onDestruction: {
        answerWindow.hide();
        hangupWindow.hide();
    }
    onXChanged: {
        placeSelector(answerWindow);
        placeSelector(hangupWindow);
    }
    onYChanged: {
        placeSelector(answerWindow);
        placeSelector(hangupWindow);
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: callWindow.colours.separatorLineColor
    }

    Text {
        id: header
        objectName: "header"
        x: Math.round(8 * window.appScale)
        y: Math.round(6 * window.appScale)
        text: qsTr("Incoming call")
        textFormat: Text.PlainText
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: callWindow.colours.textColor
    }

    Avatar {
        id: avatar
        objectName: "avatar"
        x: Math.round(8 * window.appScale)
        anchors.top: header.bottom
        anchors.topMargin: Math.round(6 * window.appScale)
        width: Math.round(60 * window.appScale)
        height: Math.round(60 * window.appScale)
        source: tabAvatar !== "" ? tabAvatar : window.currentStyle.general.noAvatarImage
    }

    Text {
        objectName: "name"
        anchors.left: avatar.right
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.right: parent.right
        anchors.rightMargin: Math.round(8 * window.appScale)
        anchors.top: avatar.top
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: tabExistsOnList ? tabName.toUpperCase() : qsTr("UNKNOWN")
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: Math.round(16 * window.appFontScale)
        color: tabExistsOnList ? callWindow.colours.textColor : callWindow.colours.placeholderColor
    }

    RowLayout {
        anchors.right: parent.right
        anchors.rightMargin: Math.round(4 * window.appScale)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.round(4 * window.appScale)
        layoutDirection: Qt.RightToLeft
        spacing: 0

        ToolButton {
            objectName: "hangupButton"
            icon: "phoneIcon2"
            tip: qsTr("Hangup")
            iconNormalColor: callWindow.colours.dismissReleasedIconColor
            iconHoveredColor: callWindow.colours.dismissHoveredIconColor
            iconPressedColor: callWindow.colours.dismissPressedIconColor
            onClicked: callTabsModel.hangupAllCalls(tabId)
        }
        ToolButton {
            objectName: "hangupArrow"
            icon: "downArrowIcon"
            tip: qsTr("Hangup choosen device")
            visible: !callWindow.softphoneOnly && callWindow.localCount > 1
            iconRotation: hangupWindow.visible ? 180 : 0
            onClicked: {
                answerWindow.hide();
                if (hangupWindow.visible) {
                    hangupWindow.hide();
                } else {
                    callWindow.placeSelector(hangupWindow);
                    hangupWindow.show();
                }
            }
        }
        ToolButton {
            id: answerButton
            objectName: "answerButton"
            icon: "phoneIcon1"
            tip: qsTr("Answer with default device")
            visible: tabChannelStatus !== YODTypes.ChannelUp
            iconNormalColor: callWindow.colours.acceptReleasedIconColor
            iconHoveredColor: callWindow.colours.acceptHoveredIconColor
            iconPressedColor: callWindow.colours.acceptPressedIconColor
            onClicked: callWindow.answer()
        }
        ToolButton {
            objectName: "answerArrow"
            icon: "downArrowIcon"
            tip: qsTr("Answer with choosen device")
            visible: answerButton.visible && !callWindow.softphoneOnly && callWindow.ringingCount > 1
            iconRotation: answerWindow.visible ? 180 : 0
            onClicked: {
                hangupWindow.hide();
                if (answerWindow.visible) {
                    answerWindow.hide();
                } else {
                    callWindow.placeSelector(answerWindow);
                    answerWindow.show();
                }
            }
        }
    }

    DeviceSelectorWindow {
        id: answerWindow
        objectName: "answerWindow"
        model: tabRingingDevicesModel
        onClicked: {
            callWindow.showMain();
            if (callWindow.isSoftphoneDevice(accountId, pjsipCallId))
                sip.answerCall(parseInt(pjsipCallId));
            else
                network.answerCallRequest(channelId);
            callWindow.copyNumber();
        }
    }
    DeviceSelectorWindow {
        id: hangupWindow
        objectName: "hangupWindow"
        model: tabLocalDevicesModel
        onClicked: {
            if (callWindow.isSoftphoneDevice(accountId, pjsipCallId))
                sip.hangupCall(parseInt(pjsipCallId));
            else
                network.hangupCallRequest(channelId);
        }
    }
}
