import QtQuick 2.15
import QtTest 1.15
import "qrc:/ui/utility.js" as Utility

// The shared question window of the main window: who asked decides who acts.
TestCase {
    id: test
    name: "MessageWindow"
    when: windowShown

    property var main: null
    property var box: null
    property int recordingsRemoved: 0
    property int historyCleaned: 0
    property bool hiddenWhenAnswered: false

    // two views listening to the one window, each for its own key
    Connections {
        target: test.box
        ignoreUnknownSignals: true
        function onOkClicked() {
            test.hiddenWhenAnswered = !test.box.visible;
            if (test.box.key === 11)
                ++test.recordingsRemoved;
            if (test.box.key === 5)
                ++test.historyCleaned;
        }
    }

    SignalSpy { id: okSpy; signalName: "okClicked" }
    SignalSpy { id: cancelSpy; signalName: "cancelClicked" }

    function init() {
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main);
        tryVerify(function () { return main.authorisationWindow !== null; }, 3000);
        box = findChild(main, "messageBoxWindow");
        verify(box);
        okSpy.target = box;
        cancelSpy.target = box;
        okSpy.clear();
        cancelSpy.clear();
        recordingsRemoved = 0;
        historyCleaned = 0;
        hiddenWhenAnswered = false;
    }

    function cleanup() {
        if (box)
            box.hide();
        box = null;
        if (main && main.authorisationWindow)
            main.authorisationWindow.destroy();
        if (main)
            main.destroy();
        main = null;
        wait(0);
    }

    function ask(key, okVisible, cancelVisible) {
        box.key = key;
        box.header = "Recordings cleaning";
        box.content = "Are you sure that you want to remove all recordings?";
        box.okButtonVisible = okVisible;
        box.cancelButtonVisible = cancelVisible;
        box.show();
        tryCompare(box, "visible", true);
        waitForRendering(box.contentItem);
    }

    function button(name) {
        return findChild(box.contentItem, name);
    }

    function test_layout() {
        ask(11, true, true);
        compare(box.width, Math.round(328 * main.appScale));
        compare(findChild(box.contentItem, "header").text, "Recordings cleaning");
        compare(findChild(box.contentItem, "header").font.capitalization, Font.AllUppercase);
        compare(box.height, findChild(box.contentItem, "body").y + findChild(box.contentItem, "body").height);
        verify(button("cancelButton").x < button("okButton").x, "refusing on the left");
        compare(button("cancelButton").width, button("okButton").width);
        compare(button("okButton").text, "OK");
        compare(button("cancelButton").text, "Cancel");
    }

    function test_confirmingActsOnlyForTheKey() {
        ask(11, true, true);
        mouseClick(button("okButton"));
        compare(okSpy.count, 1);
        verify(!box.visible);
        verify(hiddenWhenAnswered, "the window hides before it reports");
        compare(recordingsRemoved, 1);
        compare(historyCleaned, 0);
    }

    function test_refusingActsNowhere() {
        ask(11, true, true);
        mouseClick(button("cancelButton"));
        compare(cancelSpy.count, 1);
        compare(okSpy.count, 0);
        verify(!box.visible);
        compare(recordingsRemoved, 0);
    }

    function test_hiddenRefusalLeavesHalfWidthConfirmation() {
        ask(20, true, false);
        verify(!button("cancelButton").visible);
        verify(button("okButton").visible);
        var row = button("okButton").parent;
        compare(button("okButton").width, (row.width - Math.round(8 * main.appFontScale)) / 2);
    }

    function test_plainMessageHasOnlyOk() {
        // key -1: information with OK alone, whatever the last question left
        ask(-1, true, true);
        verify(!button("cancelButton").visible);
        verify(button("okButton").visible);
        mouseClick(button("okButton"));
        verify(!box.visible);
        compare(recordingsRemoved + historyCleaned, 0);
    }

    function test_keepsTheLastQuestion() {
        ask(12, true, true);
        box.userData1 = "rec-17";
        mouseClick(button("okButton"));
        compare(box.key, 12);
        compare(box.userData1, "rec-17");
        compare(box.header, "Recordings cleaning");
    }

    // Centred on the window that asked: the main window unless a view names
    // its own, the screen of the main window's stored place while none shows.
    function test_centredOnTheAskingWindow_data() {
        return [
            { tag: "the main window", main: true, asker: "" },
            { tag: "a secondary window", main: true, asker: "aboutWindow" },
            { tag: "a secondary window before sign-in", main: false, asker: "aboutWindow" },
            { tag: "nothing shown", main: false, asker: "" }
        ];
    }

    function test_centredOnTheAskingWindow(data) {
        if (data.main) {
            main.x = 300;
            main.y = 60;
            main.show();
            tryCompare(main, "visible", true);
        }
        var asker = data.asker !== "" ? findChild(main, data.asker) : null;
        if (asker) {
            asker.x = 900;
            asker.y = 200;
            asker.show();
            tryCompare(asker, "visible", true);
            box.parentWindow = asker;
        }
        ask(11, true, true);
        var r;
        if (asker) {
            r = Qt.rect(asker.x, asker.y, asker.width, asker.height);
        } else if (data.main) {
            r = Qt.rect(main.x, main.y, main.width, main.height);
        } else {
            var s = Utility.getStartupScreen(global.mainWindowGeometry, Qt.application.screens);
            r = Qt.rect(s.virtualX, s.virtualY, s.width, s.height);
        }
        fuzzyCompare(box.x + box.width / 2, r.x + r.width / 2, 1, "x");
        fuzzyCompare(box.y + box.height / 2, r.y + r.height / 2, 1, "y");
        verify(box.x > 0 && box.y > 0, "not at the screen's top-left");

        mouseClick(button("cancelButton"));
        compare(box.parentWindow, null, "forgotten once answered");
        if (asker)
            asker.hide();
        main.hide();
    }
}
