import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The chat page with its real tab set, filled with the real room rows, inside
// a stand-in for the main window.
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

    Item {
        id: rootItem
        property var currentModule
        property int collapsed: 0
        function showModule(module) { currentModule = module; global.rootItemState = "expanded"; }
        function collapseModule() { ++collapsed; currentModule = undefined; global.rootItemState = "normal"; }
        function isModuleExpanded(module) { return global.rootItemState === "expanded" && currentModule === module; }
    }

    Item {
        id: stage
        width: parent.width
        height: parent.height - 40
    }

    Component { id: chatComponent; Chat { width: 900; height: 600 } }

    SignalSpy { id: spy }

    TestCase {
        id: test
        name: "ChatViews"
        when: windowShown

        property var view: null
        property var tabs: null
        property bool signedIn: false

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function init() {
            messageBox.key = 0;
            rootItem.collapsed = 0;
            rootItem.currentModule = undefined;
            global.rootItemState = "normal";
            view = chatComponent.createObject(stage);
            tabs = findChild(view, "roomsTabsModel");
            verify(tabs);
        }

        function cleanup() {
            messageBox.visible = false;
            testHooks.clearRooms(tabs);
            view.destroy();
            view = null;
            tabs = null;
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

        function headers() {
            var list = [];
            var bar = findChild(view, "tabBar");
            for (var i = 0; i < bar.children.length; ++i) {
                if (bar.children[i].objectName === "tabHeader")
                    list.push(bar.children[i]);
            }
            list.sort(function (a, b) { return a.x - b.x; });
            return list;
        }

        function page(identifier) {
            var p = null;
            tryVerify(function () {
                var frame = findChild(view, "messageList");
                var items = findChild(view, "tabBar").parent.children;
                for (var i = 0; i < items.length; ++i) {
                    var kids = items[i].children;
                    for (var k = 0; k < kids.length; ++k) {
                        if (kids[k].identifier === identifier && kids[k].messages !== undefined) {
                            p = kids[k];
                            return true;
                        }
                    }
                }
                return false;
            }, 2000, "room page " + identifier);
            return p;
        }

        function addRooms(n) {
            for (var i = 1; i <= n; ++i)
                testHooks.addRoom(tabs, "r" + i, "Room " + i, "1");
        }

        function test_tabs_data() {
            return [
                { tag: "three rooms", rooms: 3, shown: 3, overflow: false },
                { tag: "five rooms", rooms: 5, shown: 5, overflow: false },
                { tag: "seven rooms", rooms: 7, shown: 5, overflow: true }
            ];
        }

        function test_tabs(data) {
            addRooms(data.rooms);
            waitForRendering(view);
            var list = headers();
            compare(list.length, data.shown);
            compare(view.tabsCount, data.shown);
            compare(list[0].title, "Room 1");
            compare(findChild(view, "overflowButton").visible, data.overflow);
            var bar = findChild(view, "tabBar");
            var room = bar.width - (data.overflow ? 17 : 0);
            var widths = 0;
            for (var i = 0; i < list.length; ++i)
                widths += list[i].width;
            compare(widths, room, "the tabs share the bar evenly");
            verify(Math.abs(list[0].width - list[list.length - 1].width) <= 1);
        }

        function test_activateAndClose() {
            addRooms(3);
            waitForRendering(view);
            var list = headers();
            mouseClick(list[1], 10, list[1].height / 2);
            compare(view.currentIndex, 1);
            compare(view.currentTabId, "r2");
            compare(rootItem.currentModule, view, "activating a tab shows the chat");
            verify(page("r2").visible && !page("r1").visible);

            mouseClick(findChild(list[1], "closeTab"));
            compare(tabs.allTabsCount, 2);
            compare(headers().length, 2);
            compare(view.currentTabId, "r1");

            testHooks.clearRooms(tabs);
            compare(view.tabsCount, 0);
            compare(rootItem.collapsed, 1, "no rooms left: the expanded view closes");
        }

        function test_overflowMenu() {
            addRooms(7);
            waitForRendering(view);
            mouseClick(findChild(view, "overflowButton"));
            var menu = findChild(view, "overflowMenu");
            verify(menu.open);
            var entry = null;
            tryVerify(function () { entry = findChild(menu, "hiddenTab"); return entry !== null && entry.height > 0; });
            tryVerify(function () { return menu.height > entry.height; }, 1000, "the menu opens");
            mouseClick(entry);
            verify(!menu.open);
            compare(view.currentTabId, "r6");
            compare(headers()[view.currentIndex].title, "Room 6");
        }

        function test_unreadAndJumps() {
            addRooms(2);
            tabs.activateTab("r1", true);
            waitForRendering(view);
            var second = page("r2");
            var list = headers();
            verify(!list[1].unread);
            testHooks.addRoomMessage(tabs, "r2", "10", "Bob", "hello", true);
            tryVerify(function () { return list[1].unread; }, 1000, "a line in another room marks its tab");
            verify(findChild(list[1], "unreadLine").visible);
            testHooks.addRoomMessage(tabs, "r1", "11", "Bob", "here", true);
            verify(!list[0].unread, "the selected room is being read");
            mouseClick(list[1], 10, list[1].height / 2);
            tryVerify(function () { return !list[1].unread; }, 1000, "selecting it clears the mark");
        }

        function test_liveLineRaisesList() {
            addRooms(1);
            tabs.activateTab("r1", true);
            var room = page("r1");
            var messages = findChild(room, "messageList");
            for (var i = 1; i <= 30; ++i)
                testHooks.addRoomMessage(tabs, "r1", "" + (100 + i), "Bob", "line " + i, false);
            waitForRendering(view);
            // scrolled up to older lines
            messages.positionViewAtEnd();
            var older = messages.contentY;
            testHooks.addRoomMessage(tabs, "r1", "50", "Bob", "an older line", false);
            compare(messages.contentY, older, "an older page does not move the list");
            testHooks.addRoomMessage(tabs, "r1", "200", "Bob", "live", true);
            tryVerify(function () { return messages.indexAt(10, messages.contentY + messages.height - 10) === 0; },
                      1000, "a live line brings the newest line into view");
        }

        function test_loadOlder_data() {
            return [
                { tag: "loading", blocked: true, end: false, asks: false },
                { tag: "idle", blocked: false, end: false, asks: true },
                { tag: "all loaded", blocked: false, end: true, asks: true }
            ];
        }

        function test_loadOlder(data) {
            addRooms(1);
            tabs.activateTab("r1", true);
            var room = page("r1");
            var messages = findChild(room, "messageList");
            for (var i = 1; i <= 30; ++i)
                testHooks.addRoomMessage(tabs, "r1", "" + (100 + i), "Bob", "line " + i, false);
            testHooks.setRoomState(tabs, "r1", data.end, data.blocked);
            waitForRendering(view);
            compare(findChild(messages.footerItem, "footerText").text, data.end ? "No more data" : "Loading data...");
            listen(view, "loadNextData");
            messages.contentY = messages.originY + 200;
            compare(spy.count, 0, "far from the oldest line nothing is asked");
            messages.contentY = messages.originY + 5;
            compare(spy.count, data.asks ? 1 : 0);
            if (data.asks)
                compare(spy.signalArguments[0][0], "r1");
        }

        function test_bodiesOnlyAreRichText() {
            addRooms(1);
            tabs.activateTab("r1", true);
            var room = page("r1");
            testHooks.addRoomMessage(tabs, "r1", "5", "<b>Eve</b>", "see <a href=\"https://example.org\">link</a>",
                                     true);
            waitForRendering(view);
            var author = findChild(room, "author");
            var body = findChild(room, "body");
            compare(author.text, "<b>Eve</b> Doe", "the sender's name is shown as written");
            compare(body.textFormat, Text.RichText);
            verify(body.text.indexOf("<a href=\"https://example.org\">link</a>") > 0);
            verify(body.text.indexOf("<style") === 0, "the link style leads the body");
        }

        function test_linksOpenOnlyWebAndMail_data() {
            return [
                { tag: "https", link: "https://example.org", opens: true },
                { tag: "mail", link: "mailto:a@example.org", opens: true },
                { tag: "file", link: "file:///etc/passwd", opens: false },
                { tag: "script", link: "javascript:alert(1)", opens: false }
            ];
        }

        function test_linksOpenOnlyWebAndMail(data) {
            addRooms(1);
            var room = page("r1");
            compare(room.isOpenableLink(data.link), data.opens);
        }

        function test_send() {
            verify(signedIn);
            addRooms(1);
            tabs.activateTab("r1", true);
            var room = page("r1");
            var input = findChild(room, "input");
            var cases = [
                { text: "hello", key: Qt.Key_Return, modifiers: Qt.NoModifier },
                { text: "", key: Qt.Key_Enter, modifiers: Qt.NoModifier },
                { text: "x", key: Qt.Key_Return, modifiers: Qt.ShiftModifier },
                { text: "y", key: Qt.Key_Return, modifiers: Qt.ControlModifier }
            ];
            for (var i = 0; i < cases.length; ++i) {
                testHooks.clearRequests();
                input.forceActiveFocus();
                input.text = cases[i].text;
                keyClick(cases[i].key, cases[i].modifiers);
                tryVerify(function () { return hasPath("POST", "/chat/room/r1/message"); }, 5000, "sent " + i);
                compare(input.text, "", "the field is emptied " + i);
            }
        }

        function test_leaveRoom() {
            verify(signedIn);
            addRooms(2);
            tabs.activateTab("r1", true);
            var room = page("r1");
            testHooks.clearRequests();
            mouseClick(findChild(room, "leaveButton"));
            compare(messageBox.key, 20);
            compare(messageBox.header, "Leaving room");
            compare(messageBox.userData1, "r1");
            messageBox.cancelClicked();
            messageBox.userData1 = "r2";
            messageBox.okClicked();
            wait(200);
            verify(!hasPath("DELETE", "/chat/room/r1/user/" + global.ownUserId), "only the room asked about");
            messageBox.userData1 = "r1";
            messageBox.okClicked();
            tryVerify(function () { return hasPath("DELETE", "/chat/room/r1/user/" + global.ownUserId); }, 5000);
        }

        function test_membersList_data() {
            return [
                { tag: "two members", members: 2, shown: true },
                { tag: "one member", members: 1, shown: false }
            ];
        }

        function test_membersList(data) {
            testHooks.addRoom(tabs, "r1", "Room 1", global.ownUserId);
            for (var i = 0; i < data.members; ++i)
                testHooks.addRoomUser(tabs, "r1", "u" + i, "anna" + i, "berg", "10" + i);
            tabs.activateTab("r1", true);
            var room = page("r1");
            compare(findChild(room, "membersPanel").visible, data.shown);
            mouseClick(findChild(room, "membersButton"));
            compare(findChild(room, "membersPanel").visible, !data.shown);
            if (!findChild(room, "membersPanel").visible)
                mouseClick(findChild(room, "membersButton"));
            var members = findChild(room, "chatMembersList");
            waitForRendering(view);
            compare(findChild(members, "memberName").text, "ANNA0 BERG");
        }

        function test_memberActionsForOwner_data() {
            return [
                { tag: "owner", owner: "self", actions: true },
                { tag: "member", owner: "someone", actions: false }
            ];
        }

        function test_memberActionsForOwner(data) {
            verify(signedIn);
            var owner = data.owner === "self" ? global.ownUserId : "999";
            testHooks.addRoom(tabs, "r1", "Room 1", owner);
            testHooks.addRoomUser(tabs, "r1", "u1", "Anna", "Berg", "101");
            testHooks.addRoomUser(tabs, "r1", "u2", "Bob", "Lee", "102");
            tabs.activateTab("r1", true);
            var room = page("r1");
            waitForRendering(view);
            var members = findChild(room, "chatMembersList");
            var row = members.itemAtIndex(0);
            mouseMove(row, 10, row.height / 2);
            var actions = findChild(row, "actions");
            tryCompare(actions, "visible", data.actions);
            if (!data.actions)
                return;
            testHooks.clearRequests();
            mouseClick(findChild(row, "chatButton"));
            tryVerify(function () { return hasPath("GET", "/user/chat/room/with/u1"); }, 5000);
            mouseClick(findChild(row, "removeButton"));
            tryVerify(function () { return hasPath("DELETE", "/chat/room/r1/user/u1"); }, 5000);
        }
    }
}
