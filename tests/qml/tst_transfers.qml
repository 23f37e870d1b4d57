import QtQuick 2.15
import QtTest 1.15
import yod.types 1.0
import yod.components 1.0
import "qrc:/components/ui"
import "qrc:/modules/ui"

// Transfers of the current call from the search bar's selector and from the
// contacts' drop-down, the tab strip with more calls than it shows, the
// incoming-call pop-up and the video placeholder; real call-tab model and
// REST client against the local service, a recorder for the softphone.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem
    property int minimised: 0

    function showMinimized() {
        ++minimised;
    }

    width: 500
    height: 600

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }
    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    Item { id: rootItem; function showModule(m) {} }
    Item { id: contactCreator; property var item: null }
    Clipboard { id: clipboard }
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
    }

    CallsTabViewModel { id: callTabsModel; objectName: "callTabsModel" }

    Calls { id: calls; width: 344 }

    ListModel { id: oneNumber; ListElement { field: "101" } }
    ListModel { id: threeNumbers; ListElement { field: "201" } ListElement { field: "202" } ListElement { field: "203" } }

    Item {
        id: contactView
        y: 300
        width: 300
        height: 300
        TransfersDropdown { id: topDropdown; x: 200; y: 10; view: contactView; model: threeNumbers }
        TransfersDropdown { id: bottomDropdown; x: 200; y: 250; view: contactView; model: oneNumber }
    }

    Component {
        id: popupComponent
        Instantiator {
            model: callTabsModel.incommingCalls
            delegate: CallWindow {}
        }
    }

    PJVideoOutput { id: video; z: 100; visible: false }

    TestCase {
        name: "Transfers"
        when: windowShown

        function initTestCase() {
            verify(testHooks.signIn());
        }

        function cleanup() {
            topDropdown.hide();
            bottomDropdown.hide();
            testHooks.clearCallTabs(callTabsModel);
            calls.searchBar.hideSelectors();
            calls.searchBar.text = "";
            sip.log = [];
            window.minimised = 0;
            global.minimizeOnCallEnd = false;
            testHooks.clearRequests();
        }

        function posts(pattern) {
            return testHooks.requestPaths("POST").filter(function (p) { return pattern.test(p); });
        }

        function currentCall(fields) {
            var tab = testHooks.addCallTab(callTabsModel, fields);
            // the model finds a call by the channels of its devices
            testHooks.addTabDevice(tab, "local", { channelId: fields.channelId, accountId: fields.accountId, name: "Desk" });
            tryCompare(global, "currentChannelId", fields.channelId);
            return tab;
        }

        function test_searchBarTransfer_data() {
            return [
                { tag: "blind", item: "blindTransfer", path: /\/channel\/cur1\/transfer$/ },
                { tag: "attended", item: "attendantTransfer", path: /\/channel\/cur1\/atxfer$/ }
            ];
        }

        function test_searchBarTransfer(data) {
            var tab = currentCall({ id: "t1", channelId: "cur1", accountId: "desk", channelStatus: YODTypes.ChannelUp });
            calls.searchBar.text = "500";
            var button = findChild(calls.searchBar, "transferButton");
            // laid out at the bar's right end before it is clicked
            tryVerify(function () { return button.visible && button.x > 0; });
            mouseClick(button);
            var selector = findChild(calls.searchBar, "transferSelector");
            tryVerify(function () { return selector.height >= 70; });
            mouseClick(findChild(selector, data.item));
            verify(!selector.expanded);
            tryVerify(function () { return posts(data.path).length === 1; });
            verify(!testHooks.transferBlocked(tab));
        }

        function test_searchBarTransferWhileTransferring() {
            currentCall({ id: "t1", channelId: "cur1", accountId: "desk", atxferId: "x1", channelStatus: YODTypes.ChannelUp });
            calls.searchBar.text = "500";
            var selector = findChild(calls.searchBar, "transferSelector");
            selector.expanded = true;
            tryVerify(function () { return selector.height >= 70; });
            mouseClick(findChild(selector, "blindTransfer"));
            mouseClick(findChild(selector, "attendantTransfer"));
            wait(300);
            compare(posts(/\/channel\/cur1\/(transfer|atxfer)$/).length, 0);
        }

        function test_dropdownAccordions() {
            mouseClick(topDropdown);
            var panel = findChild(topDropdown, "transferAccordions");
            compare(panel.expandedIndex, 0);
            verify(findChild(findChild(panel, "accordion0"), "header").visible);
            verify(!panel.flip);
            mouseClick(bottomDropdown);
            var single = findChild(bottomDropdown, "transferAccordions");
            verify(!findChild(findChild(single, "accordion0"), "header").visible);
            verify(findChild(findChild(single, "accordion0"), "options").visible);
            // near the bottom of its view the panel opens above the button
            verify(single.flip);
            verify(bottomDropdown.containsPoint(bottomDropdown.width - 5, -5));
            verify(!bottomDropdown.containsPoint(bottomDropdown.width - 5, bottomDropdown.height + 5));
        }

        function test_dropdownTransfers_data() {
            return [
                { tag: "blind", item: "blindTransfer", running: false, path: /\/cur2\/transfer$/, sent: 1, blocked: false },
                { tag: "attended", item: "attendantTransfer", running: false, path: /\/cur2\/atxfer$/, sent: 1, blocked: true },
                { tag: "blind while transferring", item: "blindTransfer", running: true, path: /\/cur2\/transfer$/, sent: 1, blocked: false },
                { tag: "attended while transferring", item: "attendantTransfer", running: true, path: /\/cur2\/atxfer$/, sent: 0, blocked: false }
            ];
        }

        function test_dropdownTransfers(data) {
            var fields = { id: "t2", channelId: "cur2", accountId: "desk", channelStatus: YODTypes.ChannelUp };
            if (data.running)
                fields.atxferId = "x2";
            var tab = currentCall(fields);
            mouseClick(bottomDropdown);
            var options = findChild(findChild(bottomDropdown, "accordion0"), "options");
            mouseClick(findChild(options, data.item));
            verify(!bottomDropdown.expanded);
            if (data.sent)
                tryVerify(function () { return posts(data.path).length === 1; });
            else
                wait(300);
            compare(posts(data.path).length, data.sent);
            compare(testHooks.transferBlocked(tab), data.blocked);
        }

        function test_hiddenTabs() {
            var tabs = [];
            for (var i = 0; i < 4; ++i)
                tabs.push(testHooks.addCallTab(callTabsModel, { id: "h" + i, name: "Caller " + i, channelId: "hc" + i,
                                                                accountId: "desk", callDirection: YODTypes.CallIncoming,
                                                                channelStatus: YODTypes.ChannelUp }));
            compare(callTabsModel.visibleTabs.count, 3);
            compare(global.currentChannelId, "hc0");
            var button = findChild(calls.tabs, "hiddenTabsButton");
            verify(button.visible);
            mouseClick(button);
            var list = findChild(calls.tabs, "hiddenTabsList");
            tryVerify(function () { return list.height >= 27; });
            mouseClick(findChild(list, "hiddenTab0"));
            verify(!list.expanded);
            tryCompare(global, "currentChannelId", "hc3");
            compare(calls.tabs.tabView.currentIndex, 3);
        }

        function test_minimiseOnCallEnd_data() {
            return [{ tag: "on", minimise: true, count: 1 }, { tag: "off", minimise: false, count: 0 }];
        }

        function test_minimiseOnCallEnd(data) {
            global.minimizeOnCallEnd = data.minimise;
            var tab = testHooks.addCallTab(callTabsModel, { id: "m1", channelId: "mc1", accountId: "desk",
                                                            channelStatus: YODTypes.ChannelUp });
            testHooks.removeCallTab(callTabsModel, tab);
            compare(window.minimised, data.count);
        }

        function test_popupArrows() {
            var tab = testHooks.addCallTab(callTabsModel, { id: "p1", name: "Ann", existsOnList: true, channelId: "pc1",
                                                            accountId: "desk", channelStatus: YODTypes.ChannelRinging });
            testHooks.addTabDevice(tab, "local", { channelId: "l1", accountId: "desk", name: "Desk" });
            testHooks.addTabDevice(tab, "local", { channelId: "l2", accountId: "soft", name: "Soft", pjsipCallId: 1234 });
            testHooks.addTabDevice(tab, "ringing", { channelId: "l1", accountId: "desk", name: "Desk" });
            testHooks.addIncomingCall(callTabsModel, tab);
            var popups = popupComponent.createObject(window);
            tryVerify(function () { return popups.count === 1 && popups.objectAt(0) !== null; });
            var popup = popups.objectAt(0);
            verify(findChild(popup, "hangupArrow").visible);
            verify(!findChild(popup, "answerArrow").visible);
            compare(findChild(popup, "name").text, "ANN");
            // the call tab's hang-up arrow needs two ringing devices
            var view = findChild(calls.tabs, "callTabView");
            verify(!findChild(view, "hangupArrow").button.enabled);
            popups.destroy();
        }

        function test_videoPlaceholder() {
            video.visible = true;
            video.width = 420;
            video.height = 420;
            waitForRendering(video);
            var image = grabImage(video);
            verify(Qt.colorEqual(image.pixel(0, 0), "#FF0000"));
            verify(Qt.colorEqual(image.pixel(399, 399), "#FF0000"));
            verify(!Qt.colorEqual(image.pixel(410, 410), "#FF0000"));
            video.visible = false;
        }
    }
}
