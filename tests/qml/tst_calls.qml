import QtQuick 2.15
import QtTest 1.15
import yod.types 1.0
import yod.components 1.0
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The call area against the real call-tab model and REST client (with the
// local service as its peer). The softphone is a recorder standing in for
// the SIP stack.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem

    width: 400
    height: 600

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }
    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    Item { id: rootItem; function showModule(m) {} }
    Item { id: contactCreator; property var item: null }
    Clipboard { id: clipboard }
    // reads the system clipboard back by pasting
    TextInput { id: pasteTarget; visible: false }
    RegularExpressionValidator {
        id: phoneNumberValidator
        regularExpression: /^((\+|[0-9]+)[\s0-9]+)?(\([0-9\s]+\))?([0-9\s\*\-]+)(#?)([\s]*)$/
    }

    QtObject {
        id: sip
        property string accountId: "soft"
        property bool available: true
        property var log: []
        signal sigMicMute()
        signal sigMicUnmute()
        function record(text) { var l = log; l.push(text); log = l; }
        function answerCall(id) { record("answer " + id); return true; }
        function hangupCall(id) { record("hangup " + id); return true; }
        function callRequest(n) { record("call " + n); }
        function micMute() { record("mute"); }
        function micUnmute() { record("unmute"); }
        function setSpeakerLevel(l) { record("level " + l); }
    }

    CallsTabViewModel { id: callTabsModel; objectName: "callTabsModel" }

    Calls { id: calls; width: 344 }

    TestCase {
        name: "Calls"
        when: windowShown

        function find(name, root) {
            return findChild(root ? root : calls, name);
        }

        function initTestCase() {
            verify(testHooks.signIn());
        }

        function cleanup() {
            testHooks.clearCallTabs(callTabsModel);
            testHooks.clearCallRows();
            calls.closeKeypad();
            calls.searchBar.text = "";
            sip.log = [];
            calls.volumeLevel = 100;
            testHooks.clearRequests();
        }

        function addTab(fields) {
            var tab = testHooks.addCallTab(callTabsModel, fields);
            tryVerify(function () { return find("callTabView") !== null; });
            return tab;
        }

        function test_buttons_data() {
            return [
                { tag: "service call up", fields: { id: "t1", channelId: "c1", accountId: "desk", channelStatus: YODTypes.ChannelUp },
                  shown: ["holdButton", "keypadButton", "recordButton", "hangupButton"], hidden: ["micButton", "answerButton"] },
                { tag: "softphone call up", fields: { id: "t1", channelId: "c1", accountId: "soft", pjsipCallId: "7", channelStatus: YODTypes.ChannelUp },
                  shown: ["holdButton", "micButton", "soundButton", "volumeLevel"], hidden: ["answerButton"] },
                { tag: "softphone ringing without devices", fields: { id: "", accountId: "soft", pjsipCallId: "7", channelStatus: YODTypes.ChannelRinging },
                  shown: ["answerButton", "hangupButton"], hidden: ["holdButton", "micButton", "addContactButton", "talkTime"] },
                { tag: "off hook", fields: { id: "t1", channelId: "c1", accountId: "desk", channelStatus: YODTypes.ChannelOffHook },
                  shown: ["addContactButton"], hidden: ["hangupButton", "holdButton"] }
            ];
        }

        function test_buttons(data) {
            addTab(data.fields);
            var view = find("callTabView");
            for (var i = 0; i < data.shown.length; ++i)
                verify(find(data.shown[i], view).visible, data.shown[i]);
            for (i = 0; i < data.hidden.length; ++i)
                verify(!find(data.hidden[i], view).visible, data.hidden[i]);
        }

        function test_softphoneAnswer() {
            addTab({ id: "", accountId: "soft", pjsipCallId: "7", channelStatus: YODTypes.ChannelRinging });
            mouseClick(find("answerButton", find("callTabView")).button);
            compare(sip.log, ["answer 7"]);
        }

        function test_answerWithoutChannel() {
            addTab({ id: "t1", channelId: "c1", accountId: "desk", channelStatus: YODTypes.ChannelRinging });
            find("callTabView").answer();
            compare(sip.log, []);
            wait(200);
            compare(testHooks.requestPaths("POST").filter(function (p) { return p.indexOf("/answer") >= 0; }).length, 0);
        }

        function test_hangupSelector() {
            var tab = addTab({ id: "t1", channelId: "c1", accountId: "desk", channelStatus: YODTypes.ChannelUp });
            testHooks.addTabDevice(tab, "local", { channelId: "deskchan", accountId: "desk", name: "Desk", pjsipCallId: -1 });
            testHooks.addTabDevice(tab, "local", { channelId: "softchan", accountId: "soft", name: "Soft", pjsipCallId: 1234 });
            var view = find("callTabView");
            var selector = find("hangupSelector", view);
            selector.expanded = true;
            tryVerify(function () { return selector.height >= 62; });
            mouseClick(find("deviceRow1", selector));
            compare(sip.log, ["hangup 1234"]);
            verify(!selector.expanded);
            selector.expanded = true;
            tryVerify(function () { return selector.height >= 62; });
            mouseClick(find("deviceRow0", selector));
            tryVerify(function () {
                return testHooks.requestPaths("DELETE").some(function (p) { return /deskchan/.test(p); });
            });
        }

        function test_soundAtZero() {
            addTab({ id: "t1", channelId: "c1", accountId: "soft", pjsipCallId: "7", channelStatus: YODTypes.ChannelUp });
            calls.volumeLevel = 0;
            mouseClick(find("soundButton", find("callTabView")).button);
            compare(calls.volumeLevel, 0);
            compare(sip.log, ["level 0"]);
        }

        function test_micFollowsSoftphone() {
            addTab({ id: "t1", channelId: "c1", accountId: "soft", pjsipCallId: "7", channelStatus: YODTypes.ChannelUp });
            mouseClick(find("micButton", find("callTabView")).button);
            compare(sip.log, ["mute"]);
            verify(!calls.micMute);
            sip.sigMicMute();
            verify(calls.micMute);
        }

        function test_keypadSendsDtmf() {
            addTab({ id: "t1", channelId: "dtmfchan", accountId: "desk", channelStatus: YODTypes.ChannelUp });
            mouseClick(find("keypadButton", find("callTabView")).button);
            verify(calls.keypad.expanded);
            var appWindow = Qt.createQmlObject('import QtQuick 2.15; Item { objectName: "appWindow" }', window);
            eventFilter.sequencePressed(appWindow, "Ctrl+5");
            eventFilter.sequencePressed(appWindow, "Num+5");
            tryVerify(function () {
                return testHooks.requestPaths("POST").some(function (p) { return /dtmfchan\/dtmf/.test(p); });
            });
            compare(testHooks.requestPaths("POST").filter(function (p) { return /dtmf/.test(p); }).length, 1);
            appWindow.destroy();
        }

        function test_keypadClosesWithTab() {
            var tab = addTab({ id: "t1", channelId: "c1", accountId: "desk", channelStatus: YODTypes.ChannelUp });
            mouseClick(find("keypadButton", find("callTabView")).button);
            verify(calls.keypad.callTab !== null);
            testHooks.removeCallTab(callTabsModel, tab);
            tryVerify(function () { return !calls.keypad.expanded && calls.keypad.callTab === null; });
        }

        function test_phoneNumber_data() {
            return [
                { tag: "international", text: "+48 (22) 123 45 67", valid: true },
                { tag: "hash", text: "123#", valid: true },
                { tag: "code", text: "*21#", valid: true },
                { tag: "letters", text: "abc", valid: false },
                { tag: "mixed", text: "12a", valid: false },
                { tag: "lone hash", text: "#", valid: false },
                { tag: "empty", text: "", valid: false }
            ];
        }

        function test_phoneNumber(data) {
            calls.searchBar.text = data.text;
            compare(calls.searchBar.hasPhoneNumber, data.valid);
            compare(find("callButton", calls.searchBar).visible, data.valid);
            // no current call: never a transfer button
            verify(!find("transferButton", calls.searchBar).visible);
        }

        function test_enterUsesSoftphoneWhenDefault() {
            var saved = global.defaultAccountId;
            global.defaultAccountId = "soft";
            calls.searchBar.text = "123";
            calls.searchBar.dial();
            compare(sip.log, ["call 123"]);
            compare(calls.searchBar.text, "");
            calls.searchBar.text = "abc";
            calls.searchBar.dial();
            compare(calls.searchBar.text, "abc");
            compare(sip.log.length, 1);
            global.defaultAccountId = saved;
        }

        function test_historyNumberRule() {
            testHooks.addHistory("111", "222", "IN");
            testHooks.addHistory("333", "444", "OUT");
            var list = find("callsHistoryList", calls.searchBar);
            compare(list.itemsCount, 2);
            compare(find("number", find("historyRow0", list)).text, "111");
            compare(find("number", find("historyRow1", list)).text, "444");
            list.expanded = true;
            tryVerify(function () { return list.height > 80; });
            mouseClick(find("historyRow1", list), 10, 10);
            compare(calls.searchBar.text, "444");
            verify(!list.expanded);
        }

        function test_automationSelectorIndex() {
            testHooks.addAutomation({name: "hidden", viewOnCallTab: false, actionType: 2}, []);
            testHooks.addAutomation({name: "shown", viewOnCallTab: true, actionType: 2}, []);
            addTab({ id: "t1", channelId: "c1", accountId: "desk", callNumber: "555", channelStatus: YODTypes.ChannelUp });
            var selector = find("automationSelector", find("callTabView"));
            var spy = Qt.createQmlObject('import QtTest 1.15; SignalSpy { signalName: "clicked" }', window);
            spy.target = selector;
            selector.expanded = true;
            tryVerify(function () { return selector.height > 20; });
            verify(!find("automationRow0", selector).visible);
            mouseClick(find("automationRow1", selector));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], 1);
            spy.destroy();
        }

        function clipboardText() {
            pasteTarget.text = "";
            pasteTarget.paste();
            return pasteTarget.text;
        }

        function test_automationCopiesNumber_data() {
            return [
                { tag: "call with a number", callNumber: "0441234567", copied: "0441234567" },
                { tag: "no number yet", callNumber: "", copied: "stale" }
            ];
        }

        function test_automationCopiesNumber(data) {
            testHooks.addAutomation({name: "unknown action", viewOnCallTab: false, actionType: 9}, []);
            testHooks.addAutomation({name: "copy", viewOnCallTab: true, actionType: 2}, []);
            addTab({ id: "t1", channelId: "c1", accountId: "desk", callNumber: data.callNumber, name: "Front Desk",
                     did: "0309999", diversion: "0305555", channelStatus: YODTypes.ChannelUp });
            clipboard.setText("stale");
            compare(clipboardText(), "stale");
            var view = find("callTabView");
            mouseClick(find("automationButton", view));
            var selector = find("automationSelector", view);
            tryVerify(function () { return selector.height > 20; });
            mouseClick(find("automationRow1", selector));
            compare(clipboardText(), data.copied);
        }

        function test_popupDismissal() {
            testHooks.addHistory("111", "222", "IN");
            var list = find("callsHistoryList", calls.searchBar);
            list.expanded = true;
            compare(window.currentItem, list);
            verify(list.containsPoint(0, 0));
            verify(!list.containsPoint(-1, 0));
            list.hide();
            verify(!list.expanded);
        }
    }
}
