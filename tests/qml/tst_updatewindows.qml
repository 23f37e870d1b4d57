import QtQuick 2.15
import QtTest 1.15
import "qrc:/ui/utility.js" as Utility

// The update offer as a user meets it: the main window with the program's
// own modules, whose updater asks the local service's portal at start and
// offers its 1.4.0; the windows are driven by clicks.
TestCase {
    id: test
    name: "UpdateWindows"
    when: windowShown

    property var main: null
    property var updateWindow: null
    property var progressWindow: null
    property var box: null
    property var confirmation: null
    readonly property string skippedKey: "preferences/skippedUpdates"

    SignalSpy {
        id: quitSpy
        target: global
        signalName: "quitRequest"
    }

    function installer() {
        return testHooks.downloadsFolder() + "/ravu_1.4.0_amd64.deb";
    }

    function init() {
        testHooks.removeSetting(skippedKey);
        verify(testHooks.removeFile(installer()));
        testHooks.setDownloadPacing(256 * 1024, 5);
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
        updateWindow = findChild(main, "updateWindow");
        progressWindow = findChild(main, "downloadUpdateProgressWindow");
        box = findChild(main, "messageBoxWindow");
        confirmation = findChild(main, "updateConfirmationWindow");
        verify(updateWindow && progressWindow && box && confirmation);
        verify(!updateWindow.visible, "hidden until there is an offer");
        testHooks.startModules(main);
        tryCompare(updateWindow, "visible", true, 10000);
        quitSpy.clear();
    }

    function cleanup() {
        testHooks.stopModules();
        for (var w of [box, confirmation, progressWindow, updateWindow]) {
            if (w)
                w.hide();
        }
        if (main && main.authorisationWindow)
            main.authorisationWindow.destroy();
        if (main)
            main.destroy();
        main = null;
        wait(0);
        testHooks.setDownloadPacing(256 * 1024, 5);
        // the next test file's program is offered the update again
        testHooks.removeSetting(skippedKey);
        testHooks.removeFile(installer());
    }

    function item(win, name) {
        var found = findChild(win.contentItem, name);
        verify(found, name);
        return found;
    }

    // Clicks land once the window is on the screen: it draws a frame first.
    function click(win, name) {
        verify(win.visible, win.objectName + " shown");
        win.update();
        waitForRendering(win.contentItem);
        mouseClick(item(win, name));
    }

    // The window is centred, to the pixel, on the given rectangle.
    function compareCentred(win, r, what) {
        fuzzyCompare(win.x + win.width / 2, r.x + r.width / 2, 1, what + " x");
        fuzzyCompare(win.y + win.height / 2, r.y + r.height / 2, 1, what + " y");
    }

    function answer(expectedKey, header, confirm) {
        tryCompare(box, "visible", true);
        compare(box.key, expectedKey);
        compare(box.header, header);
        verify(item(box, "cancelButton").visible, "the question can be refused");
        click(box, confirm ? "okButton" : "cancelButton");
        tryCompare(box, "visible", false);
    }

    function test_offer() {
        compare(item(updateWindow, "titleLine").text, "A NEW VERSION OF Talvora IS AVAILABLE!");
        compare(item(updateWindow, "titleLine").font.capitalization, Font.AllUppercase);
        compare(item(updateWindow, "versionText").text,
                "1.4.0 stable is now available - you have 1.3.1 stable. Would you like to download it now?");
        compare(item(updateWindow, "releaseNotesHeader").text, "Release notes");
        var notes = item(updateWindow, "releaseNotes");
        compare(notes.textFormat, Text.RichText);
        verify(notes.text.indexOf("<b>1.4.0</b>") >= 0, notes.text);
        // the portal's link stays a link
        verify(notes.text.indexOf("<a href=\"https://talvora.example/beta\">feedback page</a>") >= 0, notes.text);

        compare(updateWindow.height, Math.round(518 * main.appScale));
        compare(updateWindow.minimumWidth, item(updateWindow, "skipButton").width
                + item(updateWindow, "remindLaterButton").width + item(updateWindow, "installButton").width
                + Math.round(140 * main.appScale));
        verify(updateWindow.width >= updateWindow.minimumWidth);
        var screen = Utility.getStartupScreen(global.mainWindowGeometry, Qt.application.screens);
        compareCentred(updateWindow, Qt.rect(screen.virtualX, screen.virtualY, screen.width, screen.height),
                       "on the screen");
        verify(!progressWindow.visible);
    }

    function test_remindMeLaterCloses() {
        click(updateWindow, "remindLaterButton");
        tryCompare(updateWindow, "visible", false);
        verify(!box.visible, "nothing asked");
        verify(!progressWindow.visible, "nothing downloaded");
        compare(testHooks.readSetting(skippedKey), undefined);
    }

    function test_skipAsksAndStores() {
        click(updateWindow, "skipButton");
        tryCompare(box, "visible", true);
        compare(box.content, "Are you sure that you want to skip this update?");
        compareCentred(box, Qt.rect(updateWindow.x, updateWindow.y, updateWindow.width, updateWindow.height),
                       "the question on the update window");
        // refused: nothing changes
        answer(10, "Skipping update", false);
        verify(updateWindow.visible);
        compare(testHooks.readSetting(skippedKey), undefined);

        click(updateWindow, "skipButton");
        answer(10, "Skipping update", true);
        tryCompare(updateWindow, "visible", false);
        compare(testHooks.readSetting(skippedKey), "1.4.0%3Bstable");
        verify(!progressWindow.visible);
    }

    function test_installDownloadsVerifiesAndHandsOver() {
        click(updateWindow, "installButton");
        tryCompare(progressWindow, "visible", true);
        verify(!updateWindow.visible);
        // the installer arrives, passes its check and is offered for installing
        tryCompare(confirmation, "visible", true, 10000);
        verify(!progressWindow.visible);
        verify(!box.visible, "no failure reported");
        compare(progressWindow.fileSize, 1048576);
        compare(progressWindow.progress, 1);
        verify(testHooks.fileSha1(installer()) !== "");
        compare(item(confirmation, "okButton").text, "Now");
        compare(item(confirmation, "cancelButton").text, "Later");
        compare(testHooks.launchedInstallers(), []);

        click(confirmation, "okButton");
        compare(testHooks.launchedInstallers(), [installer()]);
        compare(quitSpy.count, 1);
    }

    function test_laterThenInstallAsksAgainWithoutDownload() {
        click(updateWindow, "installButton");
        tryCompare(confirmation, "visible", true, 10000);
        click(confirmation, "cancelButton");
        tryCompare(confirmation, "visible", false);

        updateWindow.show();
        testHooks.clearRequests();
        click(updateWindow, "installButton");
        tryCompare(confirmation, "visible", true);
        verify(!progressWindow.visible);
        compare(testHooks.requestPaths("GET").filter(function (p) { return /\.(msi|deb)$/.test(p); }), []);
    }

    function test_progressAndCancel() {
        // slow enough to stay in flight while the user answers
        testHooks.setDownloadPacing(16 * 1024, 25);
        click(updateWindow, "installButton");
        tryCompare(progressWindow, "visible", true);
        tryVerify(function () { return progressWindow.progress > 0; }, 5000);
        compare(progressWindow.width, Math.round(610 * main.appScale));
        compare(progressWindow.height, Math.round(400 * main.appScale));
        verify(/^DOWNLOADING UPDATES \([0-9]+\.[0-9]{2} MB of 1\.00 MB\)$/.test(item(progressWindow, "header").text),
               item(progressWindow, "header").text);
        verify(/^Time remaining: About /.test(item(progressWindow, "timeRemaining").text));
        var bar = item(progressWindow, "progressBar");
        compare(bar.height, Math.round(10 * main.appFontScale));
        fuzzyCompare(item(progressWindow, "progressFill").width, progressWindow.progress * bar.width, 1);

        click(progressWindow, "cancelButton");
        tryCompare(box, "visible", true);
        compare(box.content, "Are you sure that you want to cancel downloading update?");
        compareCentred(box, Qt.rect(progressWindow.x, progressWindow.y, progressWindow.width, progressWindow.height),
                       "the question on the progress window");
        answer(4, "Cancel download", false);
        verify(progressWindow.visible, "a refusal goes on downloading");

        // closing the window asks the same question
        progressWindow.close();
        answer(4, "Cancel download", true);
        tryCompare(progressWindow, "visible", false);
        var stoppedAt = progressWindow.progress;
        verify(stoppedAt < 1);
        // the whole transfer would take about 1.6 s at this pace
        wait(2000);
        verify(!confirmation.visible, "no finished download");
        verify(!box.visible, "no failed check reported");
        verify(progressWindow.progress < 1, "no more progress");
    }

    function test_remainingTime_data() {
        return [
            { tag: "no speed yet", kBps: 0, fileSize: 1048576, progress: 0, text: " 1 day" },
            { tag: "seconds", kBps: 100000, fileSize: 1000000, progress: 0.5, text: "5 seconds" },
            { tag: "minutes", kBps: 1000, fileSize: 1000000, progress: 0.1, text: "15.0 minutes" }
        ];
    }

    function test_remainingTime(data) {
        progressWindow.kBps = data.kBps;
        progressWindow.fileSize = data.fileSize;
        progressWindow.progress = data.progress;
        compare(progressWindow.remainingTime(), data.text);
        compare(item(progressWindow, "timeRemaining").text, "Time remaining: About " + data.text);
    }
}
