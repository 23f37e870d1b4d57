import QtQuick 2.15
import QtTest 1.15

// The change-password window of the main window against the local service:
// it closes only once the service has taken the new password.
TestCase {
    id: test
    name: "ChangePassword"
    when: windowShown

    property var main: null
    property var win: null
    property bool signedIn: false

    function initTestCase() {
        signedIn = testHooks.signIn();
    }

    function init() {
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main);
        tryVerify(function () { return main.authorisationWindow !== null; }, 3000);
        main.authorisationWindow.hide();
        win = findChild(main, "changePasswordWindow");
        verify(win);
        win.show();
        tryCompare(win, "visible", true);
        waitForRendering(win.contentItem);
        testHooks.clearRequests();
    }

    function cleanup() {
        testHooks.clearFaults();
        if (win)
            win.hide();
        win = null;
        if (main && main.authorisationWindow)
            main.authorisationWindow.destroy();
        if (main)
            main.destroy();
        main = null;
        wait(0);
    }

    function child(name) {
        var found = findChild(win.contentItem, name);
        verify(found, name);
        return found;
    }

    function fill(password, retype) {
        child("passwordField").text = password;
        child("retypeField").text = retype;
    }

    function save() {
        var button = child("saveButton");
        mouseClick(button, button.width / 2, button.height / 2);
    }

    function requireService() {
        if (typeof network.testPassword !== "function" || typeof network.changePasswordRequest !== "function")
            skip("the REST client has no password requests yet");
        verify(signedIn, "signed in to the local service");
    }

    function test_saveNeedsTheSameTextTwice_data() {
        return [
            { tag: "empty", password: "", retype: "", enabled: false },
            { tag: "different", password: "Winter-2024!", retype: "Winter-2025!", enabled: false },
            { tag: "retype missing", password: "Winter-2024!", retype: "", enabled: false },
            { tag: "same", password: "Winter-2024!", retype: "Winter-2024!", enabled: true }
        ];
    }

    function test_saveNeedsTheSameTextTwice(data) {
        fill(data.password, data.retype);
        compare(child("saveButton").enabled, data.enabled);
    }

    function test_layout() {
        compare(win.title, "Change password");
        compare(win.width, Math.round(328 * main.appScale));
        verify(!child("errorLine").visible);
        compare(child("passwordField").echoMode, TextInput.Password);
        compare(child("retypeField").echoMode, TextInput.Password);
        mouseClick(child("retypeEye"));
        compare(child("retypeField").echoMode, TextInput.Normal);
    }

    function test_tooSimpleKeepsTheWindowOpen() {
        requireService();
        fill("123456", "123456");
        save();
        tryCompare(child("errorLine"), "visible", true, 5000);
        compare(child("errorLine").text, "Password is to simple. Don't use only digits, minium 6 characters");
        verify(win.visible);
        compare(testHooks.requestPaths("PATCH").length, 0, "no change is sent for a simple password");
        verify(child("saveButton").enabled, "the user may try again");
    }

    function test_changedPasswordClosesTheWindow() {
        requireService();
        fill("Winter-2024&=+%", "Winter-2024&=+%");
        save();
        verify(!child("saveButton").enabled, "one request at a time");
        tryVerify(function () { return testHooks.requestPaths("PATCH").length === 1; }, 5000, "the change is sent");
        compare(testHooks.requestPaths("PATCH")[0], "/user/" + global.ownUserId);
        tryCompare(win, "visible", false, 5000);
    }

    function test_refusedChangeIsShown() {
        requireService();
        testHooks.failRoute("PATCH", "/user/{userId}", 400);
        fill("Winter-2024!", "Winter-2024!");
        save();
        tryCompare(child("errorLine"), "visible", true, 5000);
        verify(child("errorLine").text.length > 0);
        verify(win.visible, "the window stays open when the service refuses");
        verify(child("saveButton").enabled);
    }

    function test_nonJsonAnswerChangesNothing() {
        requireService();
        testHooks.nonJsonRoute("POST", "/user/testpassword");
        fill("Winter-2024!", "Winter-2024!");
        save();
        tryVerify(function () { return testHooks.requestPaths("POST").indexOf("/user/testpassword") >= 0; }, 5000);
        tryVerify(function () { return child("saveButton").enabled; }, 5000);
        verify(win.visible);
        verify(!child("errorLine").visible);
        compare(testHooks.requestPaths("PATCH").length, 0);
    }
}
