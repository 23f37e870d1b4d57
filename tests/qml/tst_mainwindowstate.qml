import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// The main window's width and state as the program sets them: the width is
// the program's (the window manager is told it cannot grow), and the tray's
// raise after mark-to-dial brings a minimised window back.
TestCase {
    id: test
    name: "MainWindowState"
    when: windowShown

    property var main: null
    property var saved: ({})
    readonly property var touched: ["authorised", "contentLoaded", "rootItemState", "contactsListExpanded",
        "scheduleUserId", "layoutDirectionIndex", "useDefaultAppScale", "appScale", "appFontScale"]

    function init() {
        for (var i = 0; i < touched.length; ++i)
            saved[touched[i]] = global[touched[i]];
        global.useDefaultAppScale = false;
        global.appScale = 1;
        global.appFontScale = 1;
        global.layoutDirectionIndex = 0;
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
        testHooks.watchMainWindow(main);
        global.authorised = true;
        global.contentLoaded = true;
        tryCompare(main, "visible", true);
        main.setGeometry(Qt.rect(main.Screen.virtualX + 100, 50, 360, 700));
        main.prevWidth = 360;
    }

    function cleanup() {
        testHooks.stopModules();
        if (main) {
            main.visibility = Window.Windowed;
            if (main.authorisationWindow)
                main.authorisationWindow.destroy();
            main.destroy();
        }
        main = null;
        wait(0);
        for (var i = 0; i < touched.length; ++i)
            global[touched[i]] = saved[touched[i]];
    }

    function pageLoader(name) {
        tryVerify(function () { return findChild(main, name) !== null; }, 3000, name);
        return findChild(main, name).parent;
    }

    function test_widthIsTheProgramsOwn() {
        compare(main.width, 360);
        compare(main.maximumWidth, 360, "no wider than the program made it");
        var rootItem = findChild(main, "rootItem");
        rootItem.showModule(pageLoader("history"));
        tryCompare(main, "width", 1056);
        compare(main.maximumWidth, 1056);
        compare(main.minimumWidth, 1056);
        rootItem.collapseModule();
        tryCompare(main, "width", 360);
        compare(main.maximumWidth, 360);
        // the height stays the user's
        verify(main.maximumHeight > main.Screen.height);
    }

    // Full screen (also what maximising turns into) is not held to the
    // windowed width; back in a window the width is the program's again.
    // Checked at once: without a window manager the desktop may answer the
    // state change with a state of its own.
    function test_fullScreenTakesTheScreen() {
        main.visibility = Window.FullScreen;
        compare(main.minimumWidth, main.Screen.width);
        verify(main.maximumWidth >= main.Screen.width);
        main.visibility = Window.Windowed;
        compare(main.maximumWidth, main.minAppWidth());
    }

    function test_trayRaiseBringsTheWindowBack() {
        testHooks.startModules(main);
        // sent by the state holder 500 ms after the mark-to-dial hotkey
        main.hide();
        global.trayMenuOpen();
        verify(main.visible, "a hidden window shows");
        main.showMinimized();
        global.trayMenuOpen();
        verify(main.visible);
        verify(main.visibility !== Window.Minimized, "a minimised window is restored");
    }
}
