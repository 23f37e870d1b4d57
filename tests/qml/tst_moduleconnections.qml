import QtQuick 2.15
import QtTest 1.15

// The main window with the program's own modules: every signal, slot and
// object a module looks up by name exists, on the window and on each page
// once its loader is done. A missing name is a warning of the
// check-then-connect helper, and fails here.
TestCase {
    id: test
    name: "ModuleConnections"
    when: windowShown

    property var main: null

    function cleanup() {
        testHooks.stopModules();
        if (main && main.authorisationWindow)
            main.authorisationWindow.destroy();
        if (main)
            main.destroy();
        main = null;
        wait(0);
    }

    function pagesLoaded() {
        var stack = findChild(main, "extendedViewStack");
        for (var i = 0; i < stack.children.length; ++i) {
            var page = stack.children[i];
            if (page.status !== undefined && page.status !== Loader.Ready)
                return false;
        }
        return true;
    }

    function test_everyNameFound() {
        // an update offer, which brings the update windows' names into use
        testHooks.removeSetting("preferences/skippedUpdates");
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
        testHooks.startModules(main);
        tryVerify(pagesLoaded, 10000, "every page loaded");
        tryVerify(function () { return main.authorisationWindow !== null; }, 5000, "the sign-in window made");
        // the ready signals are handled, and the first update offer arrives
        tryCompare(findChild(main, "updateWindow"), "visible", true, 10000);
        compare(testHooks.missingConnections(), []);
    }
}
