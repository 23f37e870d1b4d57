import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// The main window as the program loads it, bound to the real state holder
// ("global"), REST client ("network") and event filter. Tests that need a state
// property the state holder does not offer yet say so and are skipped.
TestCase {
    id: test
    name: "MainWindow"

    property var main: null
    property var saved: ({})
    readonly property var touched: ["authorised", "contentLoaded", "currentThemeIndex", "rootItemState",
        "contactsListExpanded", "contactsListColumnsCount", "scheduleUserId", "layoutDirectionIndex",
        "useDefaultAppScale", "appScale", "appFontScale", "minimizeOnClose", "alwaysOnTop"]

    Component {
        id: popupComponent
        Item {
            property bool hidden: false
            function hide() { hidden = true; }
            function containsPoint(px, py) { return px >= 0 && py >= 0 && px < width && py < height; }
            x: 100
            y: 100
            width: 50
            height: 50
        }
    }

    function requireCore(names) {
        for (var i = 0; i < names.length; ++i) {
            if (global[names[i]] === undefined)
                skip("the state holder has no " + names[i] + " yet");
        }
    }

    function requireSignal(object, objectName, signal) {
        if (typeof object[signal] !== "function")
            skip(objectName + " has no signal " + signal + " yet");
    }

    function init() {
        for (var i = 0; i < touched.length; ++i)
            saved[touched[i]] = global[touched[i]];
        // owned by the test, not by the script engine, so that only cleanup() deletes it
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
    }

    function cleanup() {
        if (main)
            main.destroy();
        main = null;
        wait(0);
        for (var i = 0; i < touched.length; ++i) {
            if (saved[touched[i]] !== undefined)
                global[touched[i]] = saved[touched[i]];
        }
    }

    // the loader of a page, once the page has loaded
    function pageLoader(name) {
        tryVerify(function () { return findChild(main, name) !== null; }, 3000, name);
        return findChild(main, name).parent;
    }

    function rootItem() {
        return findChild(main, "rootItem");
    }

    function test_namedObjects_data() {
        return [
            { tag: "tray icon", name: "trayIcon" },
            { tag: "call tabs", name: "callTabsModel" },
            { tag: "message window", name: "messageBoxWindow" },
            { tag: "update confirmation", name: "updateConfirmationWindow" },
            { tag: "tip bar", name: "tipReceiver" },
            { tag: "call area", name: "calls" },
            { tag: "queues", name: "queues" },
            { tag: "contact grid", name: "contactsGrid" },
            { tag: "chat", name: "chat" },
            { tag: "organizer", name: "scheduler" },
            { tag: "callers overview", name: "queuesCallersOverview" },
            { tag: "about", name: "aboutWindow" },
            { tag: "update window", name: "updateWindow" },
            { tag: "download window", name: "downloadUpdateProgressWindow" },
            { tag: "password window", name: "changePasswordWindow" }
        ];
    }

    function test_namedObjects(data) {
        compare(main.objectName, "appWindow");
        verify(findChild(main, data.name), data.name);
    }

    function test_updateConfirmationTexts() {
        var confirmation = findChild(main, "updateConfirmationWindow");
        compare(confirmation.header, "Information");
        compare(confirmation.content, "Downloading update has been finished. Would you like to install now, or do that later?");
        compare(confirmation.okButtonText, "Now");
        compare(confirmation.cancelButtonText, "Later");
    }

    TextInput {
        id: field
    }

    function accepts(validatorName, text) {
        field.validator = findChild(main, validatorName);
        field.text = text;
        return field.acceptableInput;
    }

    function test_phoneNumberValidator_data() {
        return [
            { tag: "international", text: "+48 123 456 789", ok: true },
            { tag: "double zero", text: "0048123456789", ok: true },
            { tag: "bracketed area", text: "(22) 123 45 67", ok: true },
            { tag: "star and hash", text: "123*45#", ok: true },
            { tag: "trailing blanks", text: "600 100 200  ", ok: true },
            { tag: "hyphens", text: "600-100-200", ok: true },
            { tag: "letter", text: "12a3", ok: false },
            { tag: "plus inside", text: "12+3", ok: false },
            { tag: "empty", text: "", ok: false },
            // many blanks and digits before a wrong character: refused, and at once
            { tag: "long wrong", text: "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 x", ok: false }
        ];
    }

    function test_phoneNumberValidator(data) {
        compare(accepts("phoneNumberValidator", data.text), data.ok);
    }

    function test_emailValidator_data() {
        return [
            { tag: "plain", text: "anna.nowak@example.com", ok: true },
            { tag: "capitals", text: "ANNA@EXAMPLE.COM", ok: true },
            { tag: "quoted local part", text: "\"anna..nowak\"@example.com", ok: true },
            { tag: "address literal", text: "anna@[192.168.0.1]", ok: true },
            { tag: "plus tag", text: "anna+queue@example.co.uk", ok: true },
            { tag: "no domain", text: "anna@", ok: false },
            { tag: "two at signs", text: "anna@@example.com", ok: false },
            { tag: "blank", text: "anna nowak@example.com", ok: false },
            { tag: "dot at the end", text: "anna.@example.com", ok: false }
        ];
    }

    function test_emailValidator(data) {
        compare(accepts("emailValidator", data.text), data.ok);
    }

    SignalSpy { id: historyReady; signalName: "historyReady" }
    SignalSpy { id: preferencesReady; signalName: "preferencesReady" }
    SignalSpy { id: profileDetailsReady; signalName: "profileDetailsReady" }
    SignalSpy { id: userSchedulesReady; signalName: "userSchedulesReady" }

    function test_pagesLoadAndReportReadiness() {
        // the loaders run asynchronously, so the spies are in place in time
        var spies = [historyReady, preferencesReady, profileDetailsReady, userSchedulesReady];
        for (var i = 0; i < spies.length; ++i) {
            spies[i].clear();
            spies[i].target = main;
        }
        var pages = ["history", "recordings", "voicemails", "preferences", "profileDetails", "contactCreator",
                     "queueDetails", "userSchedules", "scheduleCreator"];
        for (i = 0; i < pages.length; ++i)
            tryVerify(function () { return findChild(main, pages[i]) !== null; }, 3000, pages[i]);
        for (i = 0; i < spies.length; ++i)
            tryCompare(spies[i], "count", 1);
    }

    function test_visibleOnlyWhenSignedInAndLoaded() {
        global.authorised = false;
        global.contentLoaded = false;
        verify(!main.visible);
        global.authorised = true;
        verify(!main.visible);
        global.contentLoaded = true;
        verify(main.visible);
        global.authorised = false;
        verify(!main.visible);
        global.contentLoaded = false;
    }

    function test_themeSwitchRecolours() {
        requireCore(["currentThemeIndex"]);
        global.currentThemeIndex = 0;
        verify(Qt.colorEqual(rootItem().color, "#252526"));
        global.currentThemeIndex = 2;
        verify(Qt.colorEqual(rootItem().color, "#E85280"));
        compare(main.currentStyle, styleObject.pinkStyle);
        global.currentThemeIndex = 1;
        compare(main.currentStyle, styleObject.dayStyle);
    }

    function test_lostConnection() {
        requireCore(["showTrayMessage"]);
        var tip = findChild(main, "tipReceiver");
        network.connectionError();
        compare(main.connected, false);
        compare(tip.text, "Lost connecton with the server");
        tryCompare(tip, "opacity", 1);
        verify(Qt.colorEqual(findChild(tip, "label").color, main.currentStyle.tip.errorTextColor));
        // no other tip while the connection is lost
        global.toolTip("Couldn't make call.", true);
        compare(tip.text, "Lost connecton with the server");
        network.connectionSuccess();
        compare(main.connected, true);
        tryCompare(tip, "visible", false);
    }

    function test_pressOutsideThePopupClosesIt() {
        requireSignal(eventFilter, "eventFilter", "mousePressed");
        var popup = createTemporaryObject(popupComponent, rootItem());
        main.currentItem = popup;
        eventFilter.mousePressed(main, 120, 120);
        verify(!popup.hidden);
        compare(main.currentItem, popup);
        // presses in other windows are not the main window's business
        eventFilter.mousePressed(findChild(main, "aboutWindow"), 5, 5);
        verify(!popup.hidden);
        eventFilter.mousePressed(main, 10, 10);
        verify(popup.hidden);
        compare(main.currentItem, undefined);
    }

    function test_pageSwitch() {
        requireCore(["rootItemState", "contactsListExpanded", "scheduleUserId"]);
        var root = rootItem();
        var history = pageLoader("history");
        global.scheduleUserId = "42";
        root.toggleModule(history);
        compare(global.rootItemState, "expanded");
        verify(root.isModuleExpanded(history));
        compare(global.contactsListExpanded, false);
        compare(global.scheduleUserId, "");
        root.showModule();
        compare(root.currentModule, root.getDefaultModule());
        compare(global.contactsListExpanded, true);
        root.toggleModule(root.currentModule);
        compare(global.rootItemState, "normal");
        compare(global.contactsListExpanded, false);
        verify(!root.isModuleExpanded(history));
    }

    function test_contentUnloadedCollapses() {
        requireCore(["rootItemState"]);
        global.authorised = true;
        global.contentLoaded = true;
        global.rootItemState = "expanded";
        global.contentLoaded = false;
        compare(global.rootItemState, "normal");
        global.authorised = false;
    }

    function useScaleOne() {
        global.useDefaultAppScale = false;
        global.appScale = 1;
        global.appFontScale = 1;
    }

    function test_gridWidth() {
        requireCore(["rootItemState", "contactsListColumnsCount", "useDefaultAppScale", "appScale", "appFontScale"]);
        useScaleOne();
        global.contactsListColumnsCount = 3;
        rootItem().showModule(findChild(main, "contactsGrid"));
        // 344 + 2 x 8 for the main column, 8 and three columns of 344 for the grid
        compare(main.minAppWidth(), Math.min(1400, main.Screen.width));
        tryCompare(main, "width", Math.min(1400, main.Screen.width));
        rootItem().collapseModule();
        tryCompare(main, "width", 360);
    }

    function test_growsLeftNearTheRightEdge() {
        requireCore(["rootItemState", "layoutDirectionIndex", "useDefaultAppScale", "appScale", "appFontScale",
                     "contactsListExpanded", "scheduleUserId"]);
        useScaleOne();
        global.layoutDirectionIndex = 0;
        tryCompare(main, "width", 360);
        main.setGeometry(Qt.rect(main.Screen.virtualX + main.Screen.width - 420, 50, 360, 700));
        main.prevWidth = 360;
        var row = findChild(main, "mainRow");
        var history = pageLoader("history");
        rootItem().showModule(history);
        // 360 + 8 + 688 wide, grown to the left so the main column keeps its place
        tryCompare(main, "width", 1056);
        tryCompare(main, "x", main.Screen.virtualX + main.Screen.width - 420 - 696);
        verify(main.mirrored);
        compare(row.layoutDirection, Qt.RightToLeft);
        rootItem().collapseModule();
        tryCompare(main, "width", 360);
        tryCompare(main, "x", main.Screen.virtualX + main.Screen.width - 420);
        verify(!main.mirrored);
        compare(row.layoutDirection, Qt.LeftToRight);
    }

    function test_gridColumnsChangeOnThePageSide() {
        requireCore(["rootItemState", "contactsListColumnsCount", "layoutDirectionIndex", "useDefaultAppScale",
                     "appScale", "appFontScale", "contactsListExpanded", "scheduleUserId"]);
        useScaleOne();
        global.layoutDirectionIndex = 0;
        global.contactsListColumnsCount = 2;
        var start = main.Screen.virtualX + main.Screen.width - 420;
        main.setGeometry(Qt.rect(start, 50, 360, 700));
        main.prevWidth = 360;
        var row = findChild(main, "mainRow");
        rootItem().showModule(findChild(main, "contactsGrid"));
        tryCompare(main, "prevWidth", 1056);
        compare(main.x, start - 696);
        verify(main.mirrored);
        // one column more grows further left, one fewer gives it back; the grid
        // stays left of the main column throughout
        global.contactsListColumnsCount = 3;
        tryCompare(main, "prevWidth", 1400);
        compare(main.x, start - 1040);
        global.contactsListColumnsCount = 2;
        tryCompare(main, "prevWidth", 1056);
        compare(main.x, start - 696);
        verify(main.mirrored);
        compare(row.layoutDirection, Qt.RightToLeft);
        rootItem().collapseModule();
        tryCompare(main, "prevWidth", 360);
        compare(main.x, start);
        verify(!main.mirrored);
    }

    function test_growsRightWithRoom() {
        requireCore(["rootItemState", "layoutDirectionIndex", "useDefaultAppScale", "appScale", "appFontScale",
                     "contactsListExpanded", "scheduleUserId"]);
        useScaleOne();
        global.layoutDirectionIndex = 0;
        main.setGeometry(Qt.rect(main.Screen.virtualX + 100, 50, 360, 700));
        main.prevWidth = 360;
        rootItem().showModule(pageLoader("history"));
        tryCompare(main, "prevWidth", 1056);
        compare(main.width, 1056);
        compare(main.x, main.Screen.virtualX + 100);
        verify(!main.mirrored);
        rootItem().collapseModule();
        tryCompare(main, "prevWidth", 360);
        compare(main.x, main.Screen.virtualX + 100);
    }

    function test_asWideAsTheScreenStays() {
        requireCore(["rootItemState", "contactsListColumnsCount", "layoutDirectionIndex", "useDefaultAppScale",
                     "appScale", "appFontScale", "contactsListExpanded", "scheduleUserId"]);
        useScaleOne();
        global.layoutDirectionIndex = 0;
        global.contactsListColumnsCount = 5;
        main.setGeometry(Qt.rect(main.Screen.virtualX + 600, 50, 360, 700));
        main.prevWidth = 360;
        rootItem().showModule(findChild(main, "contactsGrid"));
        tryCompare(main, "prevWidth", main.Screen.width);
        compare(main.width, main.Screen.width);
        compare(main.x, main.Screen.virtualX + 600);
        verify(!main.mirrored);
    }

    function test_alwaysOnTopFlag() {
        requireCore(["alwaysOnTop"]);
        global.alwaysOnTop = true;
        verify(main.flags & Qt.WindowStaysOnTopHint);
        global.alwaysOnTop = false;
        verify(!(main.flags & Qt.WindowStaysOnTopHint));
        verify(main.flags & Qt.WindowCloseButtonHint);
    }

    function test_closeHidesWhenMinimisingOnClose() {
        requireCore(["minimizeOnClose"]);
        global.minimizeOnClose = true;
        global.authorised = true;
        global.contentLoaded = true;
        waitForRendering(rootItem());
        main.close();
        tryCompare(main, "visible", false);
        global.contentLoaded = false;
        global.authorised = false;
    }
}
