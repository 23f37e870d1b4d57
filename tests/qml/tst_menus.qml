import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// The main menu and the top bar inside the main window, on the real state
// holder, its real lists and the REST client talking to the local service.
TestCase {
    id: test
    name: "Menus"
    when: windowShown

    property var main: null
    property var bar: null
    property var saved: ({})
    property bool signedIn: false
    readonly property var touched: ["authorised", "contentLoaded", "contactsListSortBy", "contactsListGroupChecked",
        "contactsListViewMode", "defaultAccountId", "recordingNewEntries", "voicemailNewEntries", "historyNewEntries",
        "rootItemState", "contactsListExpanded"]

    SignalSpy { id: logoutSpy; signalName: "logout" }
    SignalSpy { id: reconnectSpy; signalName: "reconnect" }
    SignalSpy { id: quitSpy; target: global; signalName: "quitRequest" }

    function initTestCase() {
        signedIn = testHooks.signIn();
    }

    function init() {
        for (var i = 0; i < touched.length; ++i)
            saved[touched[i]] = global[touched[i]];
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main);
        tryVerify(function () { return main.authorisationWindow !== null; }, 3000);
        main.authorisationWindow.hide();
        global.authorised = true;
        global.contentLoaded = true;
        tryCompare(main, "visible", true);
        waitForRendering(main.contentItem);
        bar = findChild(main, "mainMenuBar");
        verify(bar);
        logoutSpy.target = main;
        reconnectSpy.target = main;
        logoutSpy.clear();
        reconnectSpy.clear();
        quitSpy.clear();
    }

    function cleanup() {
        testHooks.clearRows();
        testHooks.setBrandLinks("", "", "");
        if (main) {
            main.connected = true;
            main.visibility = Window.Windowed;
        }
        global.contentLoaded = false;
        global.authorised = false;
        if (main && main.authorisationWindow)
            main.authorisationWindow.destroy();
        if (main)
            main.destroy();
        main = null;
        wait(0);
        for (var i = 0; i < touched.length; ++i)
            global[touched[i]] = saved[touched[i]];
    }

    function item(name) {
        var found = findChild(main, name);
        verify(found, name);
        return found;
    }

    function click(name) {
        var target = item(name);
        mouseClick(target, target.width / 2, target.height / 2);
    }

    function openMenu(label) {
        click(label);
        verify(bar.expanded);
        // the menu's column lays its entries out once it shows
        waitForRendering(main.contentItem);
        return bar.shownMenu();
    }

    function test_clickTogglesAndOpensAsCurrentPopup() {
        var menu = openMenu("optionsItem");
        compare(menu, item("optionsMenu"));
        verify(item("optionsMenu").visible);
        compare(main.currentItem, bar);
        // the open menu belongs to the popup, the views below do not
        var p = item("optionsMenu").mapToItem(bar, 5, 5);
        verify(bar.containsPoint(p.x, p.y));
        var outside = item("mainRow").mapToItem(bar, 20, 300);
        verify(!bar.containsPoint(outside.x, outside.y));
        click("optionsItem");
        verify(!bar.expanded);
        verify(!item("optionsMenu").visible);
    }

    function test_hoveringSwitchesTheOpenMenu() {
        openMenu("optionsItem");
        var view = item("viewItem");
        mouseMove(view, view.width / 2, view.height / 2);
        tryCompare(bar, "currentMenu", 1);
        verify(bar.expanded);
        verify(item("viewMenu").visible);
        verify(!item("optionsMenu").visible);
    }

    function test_hoverWithoutClickOpensNothing() {
        var view = item("viewItem");
        mouseMove(view, view.width / 2, view.height / 2);
        tryCompare(bar, "currentMenu", 1);
        verify(!bar.expanded);
        verify(!item("viewMenu").visible);
    }

    function test_helpMenuIsRightAligned() {
        openMenu("helpItem");
        var help = item("helpItem");
        var menu = item("helpMenu");
        compare(menu.x + menu.width, help.parent.x + help.x + help.width);
        compare(menu.width, Math.round(150 * main.appScale));
    }

    function test_optionsFollowTheConnection() {
        openMenu("optionsItem");
        verify(item("logoutEntry").visible);
        verify(!item("connectEntry").visible);
        main.connected = false;
        verify(!item("logoutEntry").visible);
        verify(item("connectEntry").visible);
        click("connectEntry");
        compare(reconnectSpy.count, 1);
        verify(!bar.expanded, "an entry that acts closes the menus");
    }

    function test_logout() {
        openMenu("optionsItem");
        click("logoutEntry");
        compare(logoutSpy.count, 1);
        verify(!bar.expanded);
    }

    function test_quit() {
        openMenu("optionsItem");
        click("quitEntry");
        compare(quitSpy.count, 1);
        compare(findChild(main, "tipReceiver").text, "Closing application...");
    }

    function test_preferencesOpensItsPage() {
        openMenu("optionsItem");
        click("preferencesEntry");
        verify(findChild(main, "rootItem").isModuleExpanded(findChild(main, "extendedViewStack").children[12]));
        verify(!bar.expanded);
    }

    function test_viewChoices_data() {
        return [
            { tag: "last name", entry: "sortByLastName", property: "contactsListSortBy", value: 1 },
            { tag: "first name", entry: "sortByFirstName", property: "contactsListSortBy", value: 0 },
            { tag: "no grouping", entry: "groupNo", property: "contactsListGroupChecked", value: 0 },
            { tag: "grouping", entry: "groupYes", property: "contactsListGroupChecked", value: 1 },
            { tag: "slim", entry: "slimMode", property: "contactsListViewMode", value: 1 },
            { tag: "standard", entry: "standardMode", property: "contactsListViewMode", value: 0 }
        ];
    }

    function test_viewChoices(data) {
        global[data.property] = data.value === 0 ? 1 : 0;
        openMenu("viewItem");
        verify(!item(data.entry).checked);
        click(data.entry);
        compare(global[data.property], data.value);
        verify(item(data.entry).checked);
        verify(!bar.expanded);
    }

    function test_fullScreenBoxFollowsTheWindow() {
        var box = item("fullScreenBox");
        verify(!box.checked);
        // entering by other means (hotkey, native request) checks it too
        main.visibility = Window.FullScreen;
        tryVerify(function () { return box.checked; }, 3000);
        main.visibility = Window.Windowed;
        tryVerify(function () { return !box.checked; }, 3000);
        // and by the menu
        openMenu("viewItem");
        click("fullScreenBox");
        tryCompare(main, "visibility", Window.FullScreen, 3000);
        verify(box.checked);
        main.visibility = Window.Windowed;
        tryVerify(function () { return !box.checked; }, 3000);
    }

    function test_accounts() {
        testHooks.addCallMode("acc-1", "Softphone", 1);
        testHooks.addCallMode("acc-2", "Desk phone", 4);
        testHooks.addCallMode("acc-3", "Mobile", -1);
        testHooks.addCallMode("acc-4", "Fax", 100);
        global.defaultAccountId = "acc-1";
        openMenu("accountsItem");
        var rows = ["acc-1", "acc-2", "acc-3", "acc-4"];
        var glyphs = ["", "lightningIcon", "exclamationMarkIcon", "exclamationMarkIcon"];
        for (var i = 0; i < rows.length; ++i) {
            var row = findChild(item("accountsMenu"), "account_" + rows[i]);
            verify(row, rows[i]);
            compare(findChild(row, "radio").checked, i === 0, rows[i]);
            compare(findChild(row, "status").image, glyphs[i], rows[i]);
            compare(findChild(row, "status").visible, glyphs[i] !== "", rows[i]);
        }
        var desk = findChild(findChild(item("accountsMenu"), "account_acc-2"), "radio");
        mouseClick(desk, 10, desk.height / 2);
        compare(global.defaultAccountId, "acc-2");
        verify(!bar.expanded);
    }

    function lastCidPath() {
        var paths = testHooks.requestPaths("POST");
        for (var i = paths.length - 1; i >= 0; --i) {
            if (paths[i].indexOf("/cid/") >= 0)
                return paths[i];
        }
        return "";
    }

    function test_outgoingNumber_data() {
        return [
            { tag: "the checked one again clears the choice", click: "cid_c-7", expected: "/user/cid/0/force" },
            { tag: "a company number", click: "cid_c-9", expected: "/user/cid/c-9/force" }
        ];
    }

    function test_outgoingNumber(data) {
        if (typeof network.setCidRequest !== "function")
            skip("the REST client has no setCidRequest yet");
        verify(signedIn, "signed in to the local service");
        testHooks.addCid("0", "As profile", false);
        testHooks.addCid("c-7", "Sales line", true);
        testHooks.addCid("c-9", "Support line", false);
        testHooks.clearRequests();
        openMenu("numbersItem");
        var entry = findChild(item("numbersMenu"), data.click);
        verify(entry, data.click);
        mouseClick(entry, 10, entry.height / 2);
        verify(!bar.expanded);
        tryVerify(function () { return lastCidPath() !== ""; }, 5000, "the choice reaches the service");
        compare(lastCidPath(), data.expected);
    }

    function test_helpLinks_data() {
        return [
            { tag: "every link", links: ["https://localhost:8443/admin", "https://localhost:8443/manuals",
                                         "https://localhost:8443/support"] },
            { tag: "administration only", links: ["https://localhost:8443/kestrova/admin", "", ""] },
            { tag: "no brand links", links: ["", "", ""] }
        ];
    }

    function test_helpLinks(data) {
        testHooks.setBrandLinks(data.links[0], data.links[1], data.links[2]);
        openMenu("helpItem");
        compare(item("administrationEntry").visible, data.links[0] !== "");
        compare(item("manualsEntry").visible, data.links[1] !== "");
        compare(item("supportEntry").visible, data.links[2] !== "");
        verify(item("aboutEntry").visible);
    }

    function test_aboutEntryShowsTheAboutWindow() {
        var about = item("aboutWindow");
        openMenu("helpItem");
        click("aboutEntry");
        tryCompare(about, "visible", true);
        verify(!bar.expanded);
        about.hide();
    }

    function badge(button) {
        return findChild(item(button), "badge");
    }

    function test_badges() {
        global.recordingNewEntries = 250;
        verify(badge("recordingsButton").visible);
        compare(findChild(badge("recordingsButton"), "count").text, "99");
        global.recordingNewEntries = 0;
        verify(!badge("recordingsButton").visible);
        global.voicemailNewEntries = 3;
        compare(findChild(badge("voicemailsButton"), "count").text, "3");
        global.historyNewEntries = 1;
        verify(badge("historyButton").visible);
        verify(!badge("schedulerButton").visible);
    }

    function test_pageButtonsToggleTheirPages() {
        var root = item("rootItem");
        var historyPage = item("extendedViewStack").children[11];
        click("historyButton");
        verify(root.isModuleExpanded(historyPage));
        click("historyButton");
        verify(!root.isModuleExpanded(historyPage));
        compare(global.rootItemState, "normal");
        click("contactsGridButton");
        verify(global.contactsListExpanded);
        click("contactsGridButton");
        verify(!global.contactsListExpanded);
    }

    function test_chatButtonNeedsARoom() {
        var button = item("chatButton");
        compare(findChild(main, "chat").tabsCount, 0);
        verify(!button.enabled);
        click("chatButton");
        compare(global.rootItemState, "normal");
        var tabs = findChild(main, "roomsTabsModel");
        testHooks.addRoom(tabs, "r1", "Room", "1");
        compare(findChild(main, "chat").tabsCount, 1);
        verify(button.enabled);
        click("chatButton");
        compare(global.rootItemState, "expanded");
        testHooks.clearRooms(tabs);
    }

    function test_reconnectBar() {
        var reconnect = item("reconnectBar");
        verify(!reconnect.visible);
        network.connectionError();
        verify(reconnect.visible);
        compare(reconnect.height, Math.round(28 * main.appScale));
        compare(findChild(reconnect, "label").text, "Connection to server lost - <u>connect</u>");
        // the menu bar moves below it
        compare(bar.y, reconnect.height);
        var link = findChild(reconnect, "link");
        mouseClick(link, link.width / 2, link.height / 2);
        compare(reconnectSpy.count, 1);
        network.connectionError();
        verify(reconnect.visible, "still shown until the connection is back");
        network.connectionSuccess();
        verify(!reconnect.visible);
        compare(bar.y, 0);
    }
}
