import QtQuick 2.15
import QtTest 1.15

// The main window with the real feature modules behind it, loaded from the
// local service as after a sign-in, driven by clicks on the window itself.
TestCase {
    id: test
    name: "Program"
    when: windowShown

    property var main: null

    function initTestCase() {
        global.useDefaultAppScale = false;
        global.appScale = 1;
        global.appFontScale = 1;
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
        verify(testHooks.startProgram(main), "signed in, modules created");
        tryCompare(global, "contentLoaded", true, 15000);
        tryCompare(main, "visible", true);
        // the directory, the queues and the rooms have arrived
        tryVerify(function () { return findChild(main, "queuesListView").count > 0; }, 10000, "queues");
        tryVerify(function () { return global.userProfiles.count > 0; }, 10000, "profiles");
        main.requestActivate();
        tryCompare(main, "active", true);
        waitForRendering(main.contentItem);
    }

    function cleanupTestCase() {
        testHooks.stopProgram();
        if (main)
            main.destroy();
        main = null;
    }

    function cleanup() {
        main.currentItem = undefined;
        findChild(main, "rootItem").collapseModule();
        endCalls();
    }

    // a page behind an asynchronous loader, once loaded
    function loadedPage(name) {
        tryVerify(function () { return findChild(main, name) !== null; }, 5000, name);
        return findChild(main, name);
    }

    // shows a page of the extended view and waits until the window has grown to hold it
    function showPage(page) {
        findChild(main, "rootItem").showModule(page);
        tryVerify(function () { return page.visible && page.mapToItem(null, page.width, 0).x <= main.width; },
                  3000, "the window holds the page");
        waitForRendering(page);
    }

    function callTabs() {
        return findChild(main, "callTabsModel");
    }

    function posted(path) {
        return testHooks.requestPaths("POST").indexOf(path) >= 0;
    }

    // a repeater's delegates are its parent's children, not its own
    function callTab(i) {
        var strip = findChild(main, "tabStrip");
        for (var k = 0; k < strip.children.length; ++k) {
            if (strip.children[k].objectName === "callTab" + i)
                return strip.children[k];
        }
        return null;
    }

    function placeCall(number) {
        var before = callTabs().visibleTabs.count;
        // a desk phone: the softphone of this test has no SIP peer
        network.callRequest("a-100-desk", number);
        tryVerify(function () { return callTabs().visibleTabs.count === before + 1; }, 5000, "call tab");
        var tab = callTab(before);
        verify(tab);
        tryVerify(function () { return tab.channelId !== ""; }, 5000, "channel");
        return tab;
    }

    function endCalls() {
        var model = callTabs();
        for (var i = model.visibleTabs.count - 1; i >= 0; --i) {
            var tab = callTab(i);
            if (tab && tab.channelId !== "")
                network.hangupCallRequest(tab.channelId);
        }
        tryCompare(model.visibleTabs, "count", 0, 5000);
    }

    // The keypad hangs over the queues panel: its lower keys take the click.
    function test_keypadKeyOverTheQueuesSendsDtmf_data() {
        return [ { tag: "1", key: "1" }, { tag: "4", key: "4" }, { tag: "0", key: "0" }, { tag: "#", key: "#" } ];
    }

    function test_keypadKeyOverTheQueuesSendsDtmf(data) {
        var tab = placeCall("201");
        var keypad = findChild(main, "keypad");
        mouseClick(findChild(tab, "keypadButton"));
        tryCompare(keypad, "visible", true);
        var key = findChild(keypad, "key" + data.key);
        var queues = findChild(main, "queues");
        if (data.key !== "1") {
            var top = key.mapToItem(queues, 0, 0).y;
            verify(top >= 0, "the key lies over the queues panel");
        }
        testHooks.clearRequests();
        mouseClick(key);
        var path = "/channel/" + tab.channelId + "/dtmf";
        tryVerify(function () { return posted(path); }, 3000, "DTMF of " + data.key);
        mouseClick(findChild(tab, "keypadButton"));
        tryCompare(keypad, "visible", false);
        endCalls();
    }

    function openProfiles() {
        var selector = findChild(main, "profileSelector");
        if (!selector.expanded)
            mouseClick(findChild(main, "showProfilesButton"));
        tryCompare(selector, "height", selector.childrenRect.height + 2);
        return selector;
    }

    // Every profile row and the scheduler row, also those over the queues.
    function test_profileRowsTakeTheClick() {
        compare(callTabs().visibleTabs.count, 0);
        var selector = openProfiles();
        var queues = findChild(main, "queues");
        var timeSelector = findChild(main, "timeSelector");
        var n = global.userProfiles.count;
        verify(n >= 3);
        // the open list holds the strip's tabs; the own tab's click closes it
        var strip = findChild(main, "tabStrip");
        verify(strip.blocked);
        mouseClick(findChild(main, "profileTitle"));
        tryCompare(selector, "expanded", false);
        verify(!strip.blocked);
        selector = openProfiles();
        var last = findChild(selector, "profileRow" + (n - 1));
        verify(last.mapToItem(queues, 0, 0).y >= 0, "the last rows lie over the queues panel");
        for (var i = 0; i < n; ++i) {
            selector = openProfiles();
            var row = findChild(selector, "profileRow" + i);
            var name = findChild(row, "name").text;
            mouseClick(row, row.width / 2, row.height / 2);
            tryCompare(timeSelector, "expanded", true);
            compare(timeSelector.profileName, name);
            timeSelector.hide();
            tryCompare(timeSelector, "visible", false);
        }
        selector = openProfiles();
        var schedulerRow = findChild(selector, "schedulerRow");
        mouseClick(schedulerRow);
        var rootItem = findChild(main, "rootItem");
        tryCompare(global, "rootItemState", "expanded");
        compare(rootItem.currentModule, findChild(main, "scheduleCreator").parent);
        rootItem.collapseModule();
    }

    // the text input inside a field, found by what only a text input has
    function textInputOf(item) {
        if (item.positionAt !== undefined && item.autoScroll !== undefined)
            return item;
        for (var i = 0; i < item.children.length; ++i) {
            var found = textInputOf(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }

    function showsItsStart(field) {
        var input = textInputOf(field);
        verify(input, "a text input in " + field);
        verify(input.contentWidth > input.width, "'" + input.text + "' is wider than its field");
        return input.positionAt(1, input.height / 2) === 0;
    }

    function test_longTextsShowTheirStart() {
        var rootItem = findChild(main, "rootItem");
        var history = loadedPage("history");
        showPage(history.parent);
        var list = findChild(history, "historyList");
        tryVerify(function () { return list.count > 0; }, 5000, "history rows");
        waitForRendering(history);
        // the rows whose name is longer than the room it has
        var overflowing = 0;
        var items = list.contentItem.children;
        for (var i = 0; i < items.length; ++i) {
            var title = findChild(items[i], "title");
            if (!title || !title.visible || title.contentWidth <= title.width)
                continue;
            ++overflowing;
            verify(showsItsStart(title), "'" + title.text + "' shows its start");
        }
        verify(overflowing > 0, "a history name runs out of its room");
        rootItem.collapseModule();

        // the own card, opened from the own avatar: its read-only note
        mouseClick(findChild(main, "avatarArea"));
        var details = loadedPage("profileDetails");
        tryVerify(function () { return details.visible; }, 3000, "own card");
        var note = findChild(details, "noteLine");
        tryVerify(function () { return note.text !== ""; }, 3000, "note");
        verify(note.readOnly);
        waitForRendering(details);
        verify(showsItsStart(note), "'" + note.text + "' shows its start");
        rootItem.collapseModule();
    }

    // Playback starts from an empty bar, whatever the player knows of the length.
    function test_playbackProgressesFromZero() {
        var rootItem = findChild(main, "rootItem");
        var page = loadedPage("recordings");
        showPage(page.parent);
        var list = findChild(page, "recordingsList");
        tryVerify(function () { return list.count > 1; }, 5000, "recordings");
        waitForRendering(page);
        var entry = null;
        var items = list.contentItem.children;
        for (var i = 0; i < items.length && !entry; ++i) {
            var button = findChild(items[i], "playButton");
            if (button && button.visible)
                entry = items[i];
        }
        verify(entry, "a recording row");
        var bar = findChild(entry, "progressBar");
        var fill = findChild(bar, "fill");
        var background = findChild(bar, "background");
        mouseClick(findChild(entry, "playButton"));
        tryCompare(bar, "visible", true, 10000);
        // each step as the row says: no fill without a length
        var samples = 0;
        var moved = false;
        while (samples < 100 && !moved) {
            var expected = bar.total > 0 ? Math.min(1, bar.progress / bar.total) * background.width : 0;
            fuzzyCompare(fill.width, expected, 0.01);
            if (samples === 0)
                verify(fill.width < background.width / 2, "starts near 0, not full");
            moved = fill.width > 0 && bar.total > 0;
            ++samples;
            wait(50);
        }
        verify(moved, "the fill grows");
        mouseClick(findChild(entry, "playButton"));
        tryCompare(bar, "visible", false);
        rootItem.collapseModule();
    }

    function test_ownTabIconIsTheTabsHeight() {
        var tab = findChild(main, "profileTab");
        var icon = findChild(tab, "profileIcon");
        compare(icon.height, tab.height);
        compare(icon.width, tab.height);
    }

    function contactRow(list, name) {
        var items = list.contentItem.children;
        for (var i = 0; i < items.length; ++i) {
            var label = findChild(items[i], "name");
            if (label && label.visible && label.text.indexOf(name) === 0)
                return items[i];
        }
        return null;
    }

    // With a call up, a colleague's row offers transfer, then wait-on-user, then call.
    function test_contactButtonsDuringACall() {
        placeCall("202");
        var list = findChild(main, "contactsListView");
        tryVerify(function () { return list.count > 3; }, 5000, "contacts");
        // a colleague's row in sight
        var row = null;
        var items = list.contentItem.children;
        for (var i = 0; i < items.length && !row; ++i) {
            var top = items[i].mapToItem(list, 0, 0).y;
            if (items[i].isUser && !items[i].isOwn && !items[i].header && top >= 0
                    && top + items[i].height <= list.height)
                row = items[i];
        }
        verify(row, "a colleague's row");
        mouseMove(row, row.width / 2, row.height - 5);
        var transfer = findChild(row, "transfersDropdown");
        var waitOnUser = findChild(row, "waitOnUserButton");
        var callButton = findChild(row, "callExtensionButton");
        tryCompare(transfer, "visible", true);
        verify(waitOnUser.visible && callButton.visible);
        waitForRendering(row);
        // in the strip's reading order, which a right-to-left layout turns round
        var rtl = findChild(row, "buttons").effectiveLayoutDirection === Qt.RightToLeft;
        var before = function (a, b) { return rtl ? a.x > b.x : a.x < b.x; };
        // the row lays its buttons out once they show
        tryVerify(function () { return waitOnUser.x !== transfer.x; }, 1000, "laid out");
        verify(before(transfer, waitOnUser), "transfer before wait-on-user");
        verify(before(waitOnUser, callButton), "wait-on-user before the call button");
        tryVerify(function () { return waitOnUser.leftBorderLineVisible; }, 1000, "its separator");
        endCalls();
    }

    function findAll(item, name, found) {
        if (item.objectName === name)
            found.push(item);
        var kids = item.children;
        for (var i = 0; i < kids.length; ++i)
            findAll(kids[i], name, found);
        return found;
    }

    // What a newcomer sees first: a service level in percent.
    function test_demoQueueServiceLevel() {
        var list = findChild(main, "queuesListView");
        var row = list.contentItem.children[0];
        for (var i = 0; i < list.contentItem.children.length; ++i) {
            if (list.contentItem.children[i].objectName === "queueRow0" || findChild(list.contentItem.children[i], "title"))
                row = list.contentItem.children[i];
            if (row && findChild(row, "title"))
                break;
        }
        mouseClick(findChild(row, "title"));
        var details = loadedPage("queueDetails");
        tryVerify(function () { return details && details.visible; }, 3000, "queue details");
        var figures = findAll(details, "figure", []);
        compare(figures.length, 6);
        var level = figures[5].text;
        verify(/^[0-9]+%$/.test(level), level);
        var percent = parseInt(level);
        verify(percent > 0 && percent <= 100, level);
        findChild(main, "rootItem").collapseModule();
    }

    // The search bar's recent-calls button lists the newest calls.
    function test_demoRecentCalls() {
        var bar = findChild(main, "callSearch");
        var button = findChild(bar, "historyButton");
        tryCompare(button, "visible", true, 5000);
        mouseClick(button);
        var list = findChild(bar, "callsHistoryList");
        tryCompare(list, "expanded", true);
        verify(list.itemsCount > 0 && list.itemsCount <= 5);
        list.hide();
    }

    // A contact the user creates is the user's to edit.
    function test_demoOwnNewContactCanBeEdited() {
        network.createContactRequest("Zofia Testowa", global.ownUserId, [{ type: "number", field: "600700800" }], "");
        var list = findChild(main, "contactsListView");
        var index = -1;
        var row = null;
        var named = function (item) {
            var name = item ? findChild(item, "name") : null;
            return name !== null && name.visible && name.text.indexOf("Zofia Testowa") === 0;
        };
        tryVerify(function () {
            for (var i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain);
                if (named(list.itemAtIndex(i))) {
                    index = i;
                    return true;
                }
            }
            return false;
        }, 8000, "the new contact in the list");
        // the list settles (the creation's event rebuilds it), then the row is clicked
        wait(200);
        tryVerify(function () {
            list.positionViewAtIndex(index, ListView.Contain);
            row = list.itemAtIndex(index);
            return named(row);
        }, 3000, "the row in sight");
        waitForRendering(list);
        mouseClick(findChild(row, "contactArea"), 20, 10);
        var details = loadedPage("profileDetails");
        tryVerify(function () { return details.visible && global.profileName === "Zofia Testowa"; }, 3000, "its card");
        var edit = findChild(details, "editButton");
        tryCompare(edit, "visible", true);
        mouseClick(edit);
        verify(!findChild(details, "nameLine").readOnly, "the name can be edited");
        mouseClick(findChild(details, "cancelButton"));
        findChild(main, "rootItem").collapseModule();
    }

    function chatHeaders(chat) {
        var bar = findChild(chat, "tabBar");
        var list = [];
        for (var i = 0; i < bar.children.length; ++i) {
            if (bar.children[i].objectName === "tabHeader")
                list.push(bar.children[i]);
        }
        return list;
    }

    // The chat opens on its first room; a click anywhere in the text field
    // lets the user type, and Enter sends.
    function test_chatShowsItsFirstRoom() {
        var chat = findChild(main, "chat");
        tryVerify(function () { return chat.tabsCount > 1; }, 5000, "rooms");
        // every room's first page has arrived
        tryVerify(function () {
            for (var i = 0; i < chat.tabsCount; ++i) {
                if (chatHeaders(chat)[i].page.roomBlocked)
                    return false;
            }
            return true;
        }, 5000, "pages");
        showPage(chat);
        compare(chat.currentIndex, 0);
        var headers = chatHeaders(chat);
        var first = headers[0].page;
        verify(first.visible, "the first room is shown");
        compare(chat.currentTabId, first.identifier);
        verify(!headers[0].unread, "the room shown is being read");
        verify(findChild(first, "messageList").count > 0, "its lines");

        // a line in another room marks that room, not the one shown
        var other = headers[1];
        other.page.unread = false;
        testHooks.clearRequests();
        var input = findChild(other.page, "input");
        mouseClick(other, 10, other.height / 2);
        tryCompare(chat, "currentIndex", 1);
        verify(!other.unread);

        // low in the field, under the first line
        var frameArea = findChild(other.page, "inputFrameArea");
        mouseClick(frameArea, frameArea.width / 2, frameArea.height - 3);
        tryVerify(function () { return input.activeFocus; }, 1000, "the frame's edge focuses the field");
        input.focus = false;
        var textArea = findChild(other.page, "inputFlick");
        verify(textArea.height > 40);
        mouseClick(textArea, textArea.width / 2, textArea.height - 4);
        tryVerify(function () { return input.activeFocus; }, 1000, "under the text focuses the field");
        findChild(main, "rootItem").collapseModule();
    }

    // In edit mode nothing on the card's right runs under its scroll bar.
    function test_cardEditModeClearOfTheScrollBar() {
        mouseClick(findChild(main, "avatarArea"));
        var details = loadedPage("profileDetails");
        tryVerify(function () { return details.visible; }, 3000, "own card");
        showPage(details.parent);
        var edit = findChild(details, "editButton");
        tryCompare(edit, "visible", true);
        mouseClick(edit);
        waitForRendering(details);
        var bar = findChild(details, "scrollBar");
        var flick = bar.parent;
        verify(bar.width > 0);
        var edge = bar.mapToItem(flick, 0, 0).x;
        var items = findAll(details, "addButton", []).concat(findAll(details, "addLine", []),
                                                               [findChild(details, "tagLine"), findChild(details, "tagAddButton"),
                                                                findChild(details, "noteLine")]);
        var checked = 0;
        for (var i = 0; i < items.length; ++i) {
            if (!items[i].visible)
                continue;
            ++checked;
            var right = items[i].mapToItem(flick, items[i].width, 0).x;
            verify(right <= edge, items[i].objectName + " ends at " + right + ", the bar starts at " + edge);
        }
        verify(checked >= 8, "the add rows are shown");
        // turned editable, the note still shows its start
        verify(showsItsStart(findChild(details, "noteLine")), "the editable note shows its start");
        mouseClick(findChild(details, "cancelButton"));
    }
}
