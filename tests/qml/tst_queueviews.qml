import QtQuick 2.15
import QtTest 1.15
import yod.types 1.0
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The queue list, the detail page with its agents and callers, and the callers
// overview inside a stand-in for the main window; rows are list models with
// the roles of the queue rows.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem

    width: 1000
    height: 700

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    MessageWindow { id: messageBox }
    Item { id: midnightTimer; signal midnightStruck() }
    Item { id: queueDetails }
    Item { id: queuesCallersOverview }
    Item {
        id: queueDeviceSelector
        property bool expanded: false
        property int devicesCount: 0
        property string currentNumber: ""
    }

    Item {
        id: rootItem
        property var currentModule
        property var shown: []
        property int collapsed: 0
        function showModule(module) { shown.push(module); currentModule = module; global.rootItemState = "expanded"; }
        function collapseModule() { ++collapsed; currentModule = undefined; global.rootItemState = "normal"; }
        function isModuleExpanded(module) { return global.rootItemState === "expanded" && currentModule === module; }
        function toggleModule(module) { if (isModuleExpanded(module)) collapseModule(); else showModule(module); }
    }

    Component { id: rowsComponent; ListModel {} }

    function queueRow(extra) {
        var r = { identifier: "q1", name: "Sales", waitColor: "", strategy: "", waitLongest: 65, waitAverage: 0,
                  serviceLevel: 0, serviceLevelTime: 0, memberAvailable: 2, memberTotal: 3, holdTime: 0,
                  talkTime: 0, abandoned: 0, completed: 0, total: 0, waiting: 4, queueNumber: "800",
                  maxLen: 0, status: 0, currentColor: "", isLoggedIn: true, paused: false };
        for (var key in extra)
            r[key] = extra[key];
        return r;
    }

    function memberRow(extra) {
        var r = { identifier: "m1", name: "Anna", userId: "7", queueId: "q1", penalty: 0, paused: false, priority: 0,
                  callsTaken: 3, lastCall: 61, skills: "", contactStatus: YODTypes.UserStatusIdle, remoteName: "",
                  remoteNumber: "" };
        for (var key in extra)
            r[key] = extra[key];
        return r;
    }

    function callerRow(extra) {
        var r = { identifier: "c1", position: 7, added: "", number: "201", name: "Sales", queueId: "q1",
                  waitTime: 30, waitColor: "", queueName: "Sales" };
        for (var key in extra)
            r[key] = extra[key];
        return r;
    }

    function model(rows) {
        var m = rowsComponent.createObject(window);
        for (var i = 0; i < rows.length; ++i)
            m.append(rows[i]);
        return m;
    }

    Item {
        id: stage
        width: parent.width
        height: parent.height - 40
    }

    Component { id: queuesComponent; Queues { width: 344; height: 400 } }
    Component { id: detailsComponent; QueueDetails { width: 900; height: 600 } }
    Component { id: overviewComponent; QueuesCallersOverview { width: 900; height: 600 } }

    SignalSpy { id: spy }

    TestCase {
        id: test
        name: "QueueViews"
        when: windowShown

        property var view: null
        property bool signedIn: false

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function init() {
            messageBox.key = 0;
            rootItem.shown = [];
            rootItem.collapsed = 0;
            rootItem.currentModule = undefined;
            global.rootItemState = "normal";
            queueDeviceSelector.expanded = false;
            queueDeviceSelector.devicesCount = 0;
        }

        function cleanup() {
            messageBox.visible = false;
            if (view)
                view.destroy();
            view = null;
            spy.target = null;
            spy.signalName = "";
            spy.clear();
            global.rootItemState = "normal";
            wait(0);
        }

        function listen(target, signal) {
            spy.signalName = "";
            spy.target = target;
            spy.signalName = signal;
            spy.clear();
        }

        function hasPath(method, path) {
            return testHooks.requestPaths(method).indexOf(path) >= 0;
        }

        function openQueues(rows) {
            view = queuesComponent.createObject(stage);
            var list = findChild(view, "queuesListView");
            list.model = model(rows);
            waitForRendering(view);
            return list;
        }

        function queueRowAt(list, i) {
            var d = null;
            tryVerify(function () { d = list.itemAtIndex(i); return d !== null; }, 2000);
            return d;
        }

        function test_queueRowColour_data() {
            var c = styleObject.nightStyle.queues;
            return [
                { tag: "notice", waitColor: "notice", colour: c.noticeColor },
                { tag: "warning", waitColor: "warning", colour: c.warningColor },
                { tag: "critical", waitColor: "critical", colour: c.criticalColor },
                { tag: "other", waitColor: "calm", colour: c.textColor }
            ];
        }

        function test_queueRowColour(data) {
            var list = openQueues([queueRow({ waitColor: data.waitColor })]);
            var row = queueRowAt(list, 0);
            var title = findChild(row, "title");
            compare(title.text, "Sales");
            verify(Qt.colorEqual(title.color, data.colour));
            verify(findChild(row, "counters").visible);
            verify(!findChild(row, "buttons").visible);
        }

        function test_queueRowHover() {
            var list = openQueues([queueRow({})]);
            var row = queueRowAt(list, 0);
            mouseMove(row, 20, row.height / 2);
            tryVerify(function () { return findChild(row, "buttons").visible; }, 1000);
            compare(findChild(row, "title").text, "800");
            verify(!findChild(row, "counters").visible);
        }

        function test_queueAgentButtons_data() {
            return [
                { tag: "logged in, working", isLoggedIn: true, paused: false, pauseShown: true,
                  login: "removeMe", pauseArgs: ["q1", true] },
                { tag: "logged in, paused", isLoggedIn: true, paused: true, pauseShown: true,
                  login: "removeMe", pauseArgs: ["q1", false] },
                { tag: "no agent", isLoggedIn: false, paused: false, pauseShown: false, login: "addMe" }
            ];
        }

        function test_queueAgentButtons(data) {
            var list = openQueues([queueRow({ isLoggedIn: data.isLoggedIn, paused: data.paused })]);
            var row = queueRowAt(list, 0);
            mouseMove(row, 20, row.height / 2);
            tryVerify(function () { return findChild(row, "buttons").visible; }, 1000);
            var pause = findChild(row, "pauseButton");
            compare(pause.visible, data.pauseShown);
            if (data.pauseShown) {
                listen(view, "pauseMe");
                mouseClick(pause);
                compare(spy.count, 1);
                compare(spy.signalArguments[0][0], data.pauseArgs[0]);
                compare(spy.signalArguments[0][1], data.pauseArgs[1]);
            }
            listen(view, data.login);
            mouseClick(findChild(row, "loginButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "q1");
        }

        function test_queueRowClicks() {
            var list = openQueues([queueRow({}), queueRow({ identifier: "q2", name: "Support" })]);
            listen(view, "queueClicked");
            var first = queueRowAt(list, 0);
            mouseClick(first, 20, first.height / 2);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "q1");
            compare(rootItem.currentModule, queueDetails);
            compare(view.clickedIdentifier, "q1");

            var second = queueRowAt(list, 1);
            mouseClick(second, 20, second.height / 2);
            compare(spy.count, 2, "another queue switches the detail page");
            compare(spy.signalArguments[1][0], "q2");
            compare(rootItem.collapsed, 0);

            mouseClick(second, 20, second.height / 2);
            compare(spy.count, 2, "the same queue again closes the page");
            compare(rootItem.collapsed, 1);

            mouseClick(second, 20, second.height / 2);
            compare(spy.count, 3, "and opens it once more");
            compare(rootItem.currentModule, queueDetails);
        }

        function test_queueCallAndMidnight() {
            verify(signedIn);
            global.defaultAccountId = "acc-1";
            var list = openQueues([queueRow({})]);
            var row = queueRowAt(list, 0);
            mouseMove(row, 20, row.height / 2);
            tryVerify(function () { return findChild(row, "buttons").visible; }, 1000);
            testHooks.clearRequests();
            mouseClick(findChild(row, "callButton"));
            tryVerify(function () { return hasPath("POST", "/account/acc-1/call"); }, 5000, "the queue is called");
            verify(!findChild(row, "transferButton").visible, "no call, nothing to transfer");
            midnightTimer.midnightStruck();
            tryVerify(function () { return hasPath("GET", "/company/queues"); }, 5000, "midnight refreshes the queues");
        }

        function test_overviewToggle() {
            openQueues([]);
            mouseClick(findChild(view, "overviewButton"));
            compare(rootItem.currentModule, queuesCallersOverview);
            mouseClick(findChild(view, "overviewButton"));
            compare(rootItem.collapsed, 1);
        }

        // --- detail page

        function test_detailTitle_data() {
            return [
                { tag: "with number", name: "Sales", number: "800", title: "Sales - 800" },
                { tag: "without number", name: "Sales", number: "", title: "Sales" }
            ];
        }

        function test_detailTitle(data) {
            global.queueName = data.name;
            global.queueNumber = data.number;
            view = detailsComponent.createObject(stage);
            compare(findChild(view, "title").text, data.title);
        }

        function test_memberStatus_data() {
            var c = styleObject.nightStyle.queues;
            return [
                { tag: "removed", status: YODTypes.ExtensionRemoved, colour: c.iconBackgroundColor1, icon: "phoneIcon1" },
                { tag: "hint removed", status: YODTypes.ExtensionHintRemoved, colour: c.iconBackgroundColor1,
                  icon: "phoneIcon1" },
                { tag: "unavailable", status: YODTypes.UserStatusUnavailable, colour: c.iconBackgroundColor1,
                  icon: "phoneIcon1" },
                { tag: "idle", status: YODTypes.UserStatusIdle, colour: c.iconBackgroundColor2, icon: "phoneIcon1" },
                { tag: "ringing", status: YODTypes.UserStatusRinging, colour: c.iconBackgroundColor3, icon: "phoneIcon5" },
                { tag: "in use and ringing", status: YODTypes.UserStatusInUseAndRinging, colour: c.iconBackgroundColor3,
                  icon: "phoneIcon5" },
                { tag: "busy", status: YODTypes.UserStatusBusy, colour: c.iconBackgroundColor4, icon: "phoneIcon4" },
                { tag: "on hold", status: YODTypes.UserStatusInUseAndHold, colour: c.iconBackgroundColor4,
                  icon: "phoneIcon4" },
                { tag: "unknown", status: 99, colour: "transparent", icon: "phoneIcon1" }
            ];
        }

        function test_memberStatus(data) {
            view = detailsComponent.createObject(stage);
            var members = findChild(view, "membersList");
            members.model = model([memberRow({ contactStatus: data.status })]);
            var square = findChild(members, "status");
            verify(Qt.colorEqual(square.color, data.colour));
            compare(square.icon, data.icon);
        }

        function test_memberRow_data() {
            var c = styleObject.nightStyle.queues;
            return [
                { tag: "working, talking", paused: false, remoteNumber: "201", remoteName: "Bob", remote: "201",
                  colour: c.textColor },
                { tag: "paused, name only", paused: true, remoteNumber: "", remoteName: "Bob", remote: "Bob",
                  colour: c.disabledTextColor },
                { tag: "no call", paused: false, remoteNumber: "", remoteName: "", remote: "", colour: c.textColor }
            ];
        }

        function test_memberRow(data) {
            view = detailsComponent.createObject(stage);
            var members = findChild(view, "membersList");
            members.model = model([memberRow({ paused: data.paused, remoteNumber: data.remoteNumber,
                                               remoteName: data.remoteName })]);
            verify(Qt.colorEqual(findChild(members, "name").color, data.colour));
            compare(findChild(members, "remote").text, data.remote);
            compare(findChild(members, "remoteIcon").visible, data.remote !== "");
            compare(findChild(members, "lastCall").text, "01:01");
        }

        function test_memberButtons() {
            view = detailsComponent.createObject(stage);
            var members = findChild(view, "membersList");
            members.model = model([memberRow({ identifier: "m9", queueId: "q4" })]);
            waitForRendering(view);
            listen(members, "memberPauseClicked");
            mouseClick(findChild(members, "pauseButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "q4");
            compare(spy.signalArguments[0][1], "m9");

            listen(members, "memberRemoveClicked");
            mouseClick(findChild(members, "removeButton"));
            compare(messageBox.key, 7);
            compare(messageBox.header, "Removing agent");
            compare(messageBox.userData1, "q4");
            compare(messageBox.userData2, "m9");
            messageBox.cancelClicked();
            compare(spy.count, 0);
            messageBox.okClicked();
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "q4");
            compare(spy.signalArguments[0][1], "m9");
        }

        function test_callersList() {
            verify(signedIn);
            view = detailsComponent.createObject(stage);
            var callers = findChild(view, "callersList");
            callers.model = model([callerRow({ identifier: "c1", position: 5 }),
                                   callerRow({ identifier: "c2", position: 2, waitColor: "critical" }),
                                   callerRow({ identifier: "c3", position: 9 })]);
            waitForRendering(view);
            compare(callers.count, 3);
            var places = [];
            for (var i = 0; i < callers.children.length; ++i) {
                var place = findChild(callers.children[i], "place");
                if (place)
                    places.push(place.text);
            }
            compare(places, ["1", "2", "3"], "numbered by list order");
            var grid = findChild(view, "figures");
            compare(findChild(grid, "figure").text, "3", "calls in queue counts the rows");

            testHooks.clearRequests();
            mouseClick(findChild(callers, "pickupButton"));
            tryVerify(function () { return hasPath("POST", "/queue/q1/caller/c1/pickup"); }, 5000);
        }

        function test_overview() {
            verify(signedIn);
            view = overviewComponent.createObject(stage);
            var callers = findChild(view, "callersList");
            callers.model = model([callerRow({ identifier: "c7", queueId: "q3", name: "Support", waitTime: 125,
                                               waitColor: "warning" })]);
            waitForRendering(view);
            compare(findChild(callers, "queueName").text, "Support");
            compare(findChild(callers, "waitTime").text, "02:05");
            // The waiting time ticks every second; hidden, it must not change a frame.
            view.visible = false;
            compare(findChild(callers, "waitTime").text, "");
            view.visible = true;
            compare(findChild(callers, "waitTime").text, "02:05");
            verify(Qt.colorEqual(findChild(callers, "number").color, styleObject.nightStyle.queues.warningColor));
            testHooks.clearRequests();
            mouseClick(findChild(callers, "pickupButton"));
            tryVerify(function () { return hasPath("POST", "/queue/q3/caller/c7/pickup"); }, 5000);
            mouseClick(findChild(view, "closeButton"));
            compare(rootItem.collapsed, 1);
        }
    }
}
