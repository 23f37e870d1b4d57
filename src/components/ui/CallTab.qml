import QtQuick 2.15
import QtQuick.Layouts 1.15
import yod.types 1.0
import "../../ui/utility.js" as Utility

// One call: who is on it, its times and the controls for it. Reads the roles
// of its call-tab row from the delegate context.
Rectangle {
    id: callTabView

    // the strip's tab object (its channelId is where the keypad sends DTMF)
    property var stripTab: null
    // the row's place in the visible tabs
    property int row: -1
    readonly property QtObject colours: window.currentStyle.callTab
    readonly property bool isUp: tabChannelStatus === YODTypes.ChannelUp
    readonly property bool softphoneOnly: tabAccountId === sip.accountId && tabChannelId === ""
    readonly property bool recording: tabCallRecordingId !== ""
    readonly property bool serviceControls: tabChannelId !== "" && isUp
    readonly property bool softphoneControls: sip.available && tabPjsipCallId !== "" && isUp
    readonly property int ringingCount: tabRingingDevicesModel ? tabRingingDevicesModel.count : 0
    readonly property int localCount: tabLocalDevicesModel ? tabLocalDevicesModel.count : 0
    readonly property bool anySelectorOpen: answerSelector.expanded || hangupSelector.expanded
                                            || moveSelector.expanded || automationSelector.expanded
    property int talkSeconds: tabCallTalkTime
    property int recordingSeconds: Math.max(0, tabCallRecordingDuration)
    property int rememberedLevel: -1
    readonly property int buttonSize: Math.round(28 * window.appScale)

    function answer() {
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
        if (global.copyToClipboardOnAnswer())
            clipboard.setText(tabCallNumber);
    }

    function isSoftphoneDevice(accountId, pjsipCallId) {
        return parseInt(pjsipCallId) >= 0 || accountId === sip.accountId;
    }

    function answerDevice(channelId, accountId, pjsipCallId) {
        if (isSoftphoneDevice(accountId, pjsipCallId))
            sip.answerCall(parseInt(pjsipCallId));
        else
            network.answerCallRequest(channelId);
        if (global.copyToClipboardOnAnswer())
            clipboard.setText(tabCallNumber);
    }

    function hangupDevice(channelId, accountId, pjsipCallId) {
        if (isSoftphoneDevice(accountId, pjsipCallId))
            sip.hangupCall(parseInt(pjsipCallId));
        else
            network.hangupCallRequest(channelId);
    }

    function toggleMicrophone() {
        var mute = !(tabInternalMute || calls.micMute);
        if (mute !== calls.micMute) {
            if (mute)
                sip.micMute();
            else
                sip.micUnmute();
        }
    }

    function toggleSound() {
        if (calls.volumeLevel > 0) {
            rememberedLevel = calls.volumeLevel;
            calls.volumeLevel = 0;
        } else if (rememberedLevel >= 0) {
            calls.volumeLevel = rememberedLevel;
        }
        sip.setSpeakerLevel(calls.volumeLevel);
    }

    function moveTargetName() {
        if (tabAtxferId !== "")
            return "";
        var device = callTabsModel.getMoveToDevice(row);
        return device ? device.name() : "";
    }

    color: colours.backgroundColor

    readonly property int serviceTalkTime: tabCallTalkTime
    readonly property int serviceRecordingDuration: tabCallRecordingDuration
    onServiceTalkTimeChanged: {
        talkSeconds = serviceTalkTime;
        ticker.restart();
    }
    onServiceRecordingDurationChanged: recordingSeconds = Math.max(0, serviceRecordingDuration)
    onAnySelectorOpenChanged: {
        if (typeof tabView !== "undefined" && tabView)
            tabView.blocked = anySelectorOpen;
    }

    Timer {
        id: ticker
        objectName: "ticker"
        interval: 1000
        repeat: true
        running: true
        onTriggered: {
            if (!callTabView.isUp)
                return;
            callTabView.talkSeconds += 1;
            if (callTabView.recording) {
                callTabView.recordingSeconds += 1;
                if (callTabView.recordingSeconds % 3 === 0)
                    recordBlink.restart();
            }
        }
    }

    Avatar {
        id: avatar
        width: height
        height: parent.height
        source: tabAvatar !== "" ? tabAvatar : window.currentStyle.general.noAvatarImage

        CallTabButton {
            objectName: "addContactButton"
            icon: "plusIcon"
            tip: qsTr("Add contact")
            visible: !callTabView.softphoneOnly && !tabExistsOnList
            onClicked: {
                if (contactCreator.item) {
                    contactCreator.item.init(tabCallNumber, tabId);
                    rootItem.showModule(contactCreator);
                }
            }
        }
    }

    Item {
        id: content
        anchors.left: avatar.right
        anchors.leftMargin: Math.round(8 * window.appScale)
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        RowLayout {
            id: nameRow
            width: parent.width
            y: Math.round(4 * window.appScale)
            SelectableText {
                objectName: "name"
                Layout.fillWidth: true
                text: tabName !== "" ? tabName : qsTr("Unknown")
                font.family: fontBold.name
                font.pixelSize: Math.round(16 * window.appFontScale)
                color: tabName !== "" ? callTabView.colours.textColor : callTabView.colours.placeholderColor
            }
            Text {
                objectName: "talkTime"
                visible: callTabView.isUp
                text: Utility.secsToTime(callTabView.talkSeconds)
                textFormat: Text.PlainText
                font.family: fontRegular.name
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: callTabView.colours.textColor
                Layout.rightMargin: Math.round(8 * window.appScale)
            }
        }

        RowLayout {
            id: numberRow
            anchors.top: nameRow.bottom
            width: parent.width
            SelectableText {
                objectName: "number"
                Layout.fillWidth: true
                text: tabCallNumber
                font.family: fontRegular.name
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: callTabView.colours.textColor
            }
            Text {
                objectName: "recordingTime"
                visible: callTabView.recording && callTabView.isUp
                text: Utility.secsToTime(callTabView.recordingSeconds)
                textFormat: Text.PlainText
                font.family: fontRegular.name
                font.pixelSize: Math.round(10 * window.appFontScale)
                color: callTabView.colours.recIconReleasedColor
                Layout.rightMargin: Math.round(8 * window.appScale)
            }
        }

        RowLayout {
            id: controlsRow
            width: parent.width
            height: callTabView.buttonSize
            y: parent.height - 2 * callTabView.buttonSize
            spacing: 0

            CallTabButton {
                id: holdButton
                objectName: "holdButton"
                icon: tabForcedHold || tabHold ? "playIcon" : "pauseIcon"
                tip: qsTr("Hold call")
                visible: callTabView.serviceControls
                onClicked: {
                    if (tabChannelId !== "")
                        callTabsModel.forceHoldCall(tabId, !tabHold);
                }
            }
            CallTabButton {
                objectName: "keypadButton"
                icon: "keypadIcon"
                tip: qsTr("Call keypad")
                visible: callTabView.serviceControls
                onClicked: calls.toggleKeypad(callTabView.stripTab)
            }
            CallTabButton {
                id: recordButton
                objectName: "recordButton"
                icon: "recordIcon"
                tip: qsTr("Call recording")
                visible: callTabView.serviceControls
                iconNormalColor: callTabView.recording ? callTabView.colours.recIconReleasedColor
                                                       : callTabView.colours.iconReleasedColor
                onClicked: {
                    if (callTabView.recording)
                        network.stopRecordingRequest(tabCallRecordingId);
                    else
                        network.startRecordingRequest(tabChannelId);
                }
                SequentialAnimation on opacity {
                    id: recordBlink
                    running: false
                    NumberAnimation { to: 0.4; duration: 500 }
                    NumberAnimation { to: 1; duration: 500 }
                }
            }
            CallTabButton {
                objectName: "micButton"
                icon: tabInternalMute || calls.micMute ? "muteIcon" : "micIcon"
                tip: qsTr("Mute microphone")
                visible: callTabView.softphoneControls
                onClicked: callTabView.toggleMicrophone()
            }
            CallTabButton {
                objectName: "soundButton"
                icon: calls.volumeLevel <= 0 ? "soundLevel0" : calls.volumeLevel < 50 ? "soundLevel1" : "soundLevel2"
                tip: qsTr("Sound off/on")
                visible: callTabView.softphoneControls
                onClicked: callTabView.toggleSound()
            }
            VolumeLevel {
                objectName: "volumeLevel"
                visible: callTabView.softphoneControls
                Layout.alignment: Qt.AlignVCenter
                onReleased: sip.setSpeakerLevel(calls.volumeLevel)
            }
            Item { Layout.fillWidth: true }
            CallTabButton {
                objectName: "automationButton"
                icon: "automationIcon"
                tip: qsTr("Automation")
                visible: global.automationList.count > 0
                onClicked: automationSelector.expanded = !automationSelector.expanded
            }
        }

        RowLayout {
            id: bottomRow
            width: parent.width
            height: callTabView.buttonSize
            y: parent.height - callTabView.buttonSize
            spacing: 0

            RowLayout {
                objectName: "transferRow"
                visible: !callTabView.softphoneOnly && tabAtxferId !== ""
                spacing: 0
                ToolButton {
                    objectName: "transferConfirm"
                    icon: "okIcon4"
                    implicitWidth: callTabView.buttonSize
                    implicitHeight: callTabView.buttonSize
                    iconNormalColor: callTabView.colours.atxferMakeReleasedIconColor
                    iconHoveredColor: callTabView.colours.atxferMakeHoveredIconColor
                    iconPressedColor: callTabView.colours.atxferMakePressedIconColor
                    onClicked: network.makeAtxferRequest(tabAtxferId)
                }
                ToolButton {
                    objectName: "transferCancel"
                    icon: "removeIcon1"
                    implicitWidth: callTabView.buttonSize
                    implicitHeight: callTabView.buttonSize
                    iconNormalColor: callTabView.colours.atxferCancelReleasedIconColor
                    iconHoveredColor: callTabView.colours.atxferCancelHoveredIconColor
                    iconPressedColor: callTabView.colours.atxferCancelPressedIconColor
                    onClicked: {
                        callTabsModel.setTransferBlocked(tabChannelId, false);
                        network.cancelAtxferRequest(tabAtxferId);
                    }
                }
                Text {
                    text: qsTr("Transfer")
                    textFormat: Text.PlainText
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: callTabView.colours.atxferTextColor
                }
            }

            TipArea {
                id: moveArea
                objectName: "moveArea"
                readonly property string targetName: tabAtxferId, tabMoveDevicesModel, callTabView.moveTargetName()
                visible: !(tabAccountId === sip.accountId && tabChannelId === "" && tabAtxferId === "")
                         && callTabView.isUp && global.availableDevicesCount > 0 && tabRemoteCount > 0
                text: qsTr("Move call to another device")
                cursorShape: Qt.PointingHandCursor
                Layout.preferredWidth: moveIcon.width + moveText.implicitWidth + Math.round(8 * window.appScale)
                Layout.preferredHeight: callTabView.buttonSize
                onClicked: {
                    var device = callTabsModel.getMoveToDevice(callTabView.row);
                    if (device)
                        network.moveToAccountRequest(tabChannelId, device.accountId());
                }
                FontImage {
                    id: moveIcon
                    width: callTabView.buttonSize
                    height: parent.height
                    image: "returnKeyIcon"
                    size: Math.round(16 * window.appScale)
                    color: moveArea.pressed ? callTabView.colours.movePressedIconColor
                                            : moveArea.containsMouse ? callTabView.colours.moveHoveredIconColor
                                                                     : callTabView.colours.moveReleasedIconColor
                }
                Text {
                    id: moveText
                    objectName: "moveText"
                    anchors.left: moveIcon.right
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: moveArea.targetName
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: callTabView.colours.textColor
                }
            }
            CallTabButton {
                objectName: "moveArrow"
                icon: "downArrowIcon"
                tip: qsTr("Move call to another device")
                visible: moveArea.visible && global.availableDevicesCount > 1
                onClicked: moveSelector.expanded = !moveSelector.expanded
            }

            Item { Layout.fillWidth: true }

            Rectangle {
                width: 1
                Layout.preferredHeight: callTabView.buttonSize
                visible: answerButton.visible && moveArea.visible
                color: callTabView.colours.separatorLineColor
            }
            CallTabButton {
                id: answerButton
                objectName: "answerButton"
                icon: "phoneIcon1"
                tip: qsTr("Answer with default device")
                visible: callTabView.ringingCount > 0
                         || (tabAccountId === sip.accountId && tabChannelStatus === YODTypes.ChannelRinging)
                iconNormalColor: callTabView.colours.acceptReleasedIconColor
                iconHoveredColor: callTabView.colours.acceptHoveredIconColor
                iconPressedColor: callTabView.colours.acceptPressedIconColor
                onClicked: callTabView.answer()
            }
            CallTabButton {
                objectName: "answerArrow"
                icon: "downArrowIcon"
                tip: qsTr("Answer with choosen device")
                visible: answerButton.visible
                active: callTabView.ringingCount > 1
                onClicked: answerSelector.expanded = !answerSelector.expanded
            }
            CallTabButton {
                objectName: "hangupButton"
                icon: "phoneIcon2"
                tip: qsTr("Hangup")
                visible: tabChannelStatus !== YODTypes.ChannelOffHook
                iconNormalColor: callTabView.colours.dismissReleasedIconColor
                iconHoveredColor: callTabView.colours.dismissHoveredIconColor
                iconPressedColor: callTabView.colours.dismissPressedIconColor
                onClicked: callTabsModel.hangupAllCalls(tabId !== "" ? tabId : tabPjsipCallId)
            }
            CallTabButton {
                objectName: "hangupArrow"
                icon: "downArrowIcon"
                tip: qsTr("Hangup choosen device")
                visible: tabChannelStatus !== YODTypes.ChannelOffHook
                active: callTabView.ringingCount > 1
                onClicked: hangupSelector.expanded = !hangupSelector.expanded
            }
        }
    }

    DeviceSelector {
        id: answerSelector
        objectName: "answerSelector"
        y: callTabView.height
        width: callTabView.width
        z: 5
        model: tabRingingDevicesModel
        onClicked: callTabView.answerDevice(channelId, accountId, pjsipCallId)
    }
    DeviceSelector {
        id: hangupSelector
        objectName: "hangupSelector"
        y: callTabView.height
        width: callTabView.width
        z: 5
        model: tabLocalDevicesModel
        onClicked: callTabView.hangupDevice(channelId, accountId, pjsipCallId)
    }
    DeviceSelector {
        id: moveSelector
        objectName: "moveSelector"
        y: callTabView.height
        width: callTabView.width
        z: 5
        model: tabMoveDevicesModel
        onClicked: network.moveToAccountRequest(tabChannelId, accountId)
    }
    AutomationSelector {
        id: automationSelector
        objectName: "automationSelector"
        y: callTabView.height
        width: callTabView.width
        z: 5
        enabled: tabLastCallNumber !== ""
        opacity: tabLastCallNumber !== "" ? 1 : 0
        onClicked: global.triggerOnce(automationItemIndex, tabCallNumber, tabName, tabDid, tabDiversion)
    }
}
