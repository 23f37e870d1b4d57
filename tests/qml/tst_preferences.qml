import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The preference pages inside a stand-in for the main window, against the real
// state holder, REST client (talking to the local service) and softphone facade
// (on a fake engine only where sound cards are needed).
Item {
    id: window
    objectName: "appWindow"

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem
    property bool connected: true

    function isFullScreen() {
        return false;
    }

    width: 1100
    height: 720

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    MessageWindow { id: messageBox }
    Item { id: updateWindow; visible: false }
    Item { id: downloadProgressWindow; visible: false }
    Item { id: otherWindow; objectName: "someOtherWindow" }

    Item {
        id: rootItem
        property int collapsed: 0
        function collapseModule() { ++collapsed; }
    }

    Component { id: pageComponent; Preferences { width: 1000; height: 680 } }

    SignalSpy { id: restartSpy; signalName: "restartRequest" }
    SignalSpy { id: uploadSpy; signalName: "uploadLogsFileRequest" }

    TestCase {
        id: test
        name: "Preferences"
        when: windowShown

        property var page: null
        // values the tests change, put back afterwards
        property var saved: ({})
        readonly property var remembered: ["startWindowed", "startFullscreen", "startMinimized", "minimizeToTray",
            "minimizeOnClose", "launchOnStartup", "alwaysOnTop", "raiseOnVoicemail", "raiseOnContactIsAvailable",
            "raiseOnChatMessage", "raiseOnIncomingCall", "showPopupOnIncomingCall", "nextScheduleOnUser",
            "minimizeOnCallEnd", "tipWhenContactComesOnline", "tipWhenChatMessageReceived", "tipWhenIncomingCall",
            "tipWhenNewVoicemail", "tipWhenNewCallerInQueue", "playSoundOnChatMessage", "blinkWindowOnChatMessage",
            "playCallDisconnectTone", "playCallWaitingTone", "playCallIncomingTone", "useJabraImplementation",
            "usePlantronicsImplementation", "useSennheiserImplementation", "currentLanguage", "currentThemeIndex",
            "layoutDirectionIndex", "contactsListColumnsCount", "contactsListExpanded", "appScale", "appFontScale",
            "useDefaultAppScale", "hotkeyAnswerCall", "hotkeyHangupCall", "hotkeyBlindTransferCall",
            "hotkeyAttendantTransferCall", "hotkeyMakeCall", "hotkeyPark", "hotkeyFullscreen", "hotkeyMarkToDial",
            "hotkeyParkEnabled", "currentBranchIndex", "releaseNotes", "proxyDefaults", "proxyHost", "proxyPort",
            "proxyLogin", "proxyPassword", "preferredInputDeviceName", "preferredOutputDeviceName",
            "preferredRingingDeviceName", "currentInputDeviceName", "currentOutputDeviceName",
            "currentRingingDeviceName"]

        function initTestCase() {
            for (var i = 0; i < remembered.length; ++i)
                saved[remembered[i]] = global[remembered[i]];
        }

        function init() {
            tipReceiver.hide();
            tipReceiver.text = "";
            page = createTemporaryObject(pageComponent, window);
            verify(page);
            waitForRendering(page);
            restartSpy.target = page;
            restartSpy.clear();
            uploadSpy.target = page;
            uploadSpy.clear();
        }

        function cleanup() {
            messageBox.hide();
            eventFilter.capturing = false;
            updateWindow.visible = false;
            page = null;
            for (var i = remembered.length - 1; i >= 0; --i) {
                if (global[remembered[i]] !== saved[remembered[i]])
                    global[remembered[i]] = saved[remembered[i]];
            }
        }

        function openTab(index) {
            mouseClick(findChild(page, "tab" + index));
            compare(page.currentTab, index);
            tryVerify(function () { return page.currentPage !== null; }, 3000);
            waitForRendering(page.currentPage);
            return page.currentPage;
        }

        function savedTipShown() {
            return tipReceiver.opacity > 0 && tipReceiver.text === "Changes has been saved...";
        }

        function row(dropdown, index) {
            var rows = [];
            var walk = function (item) {
                for (var i = 0; i < item.children.length; ++i) {
                    if (item.children[i].rowName !== undefined)
                        rows.push(item.children[i]);
                    else
                        walk(item.children[i]);
                }
            };
            walk(dropdown);
            return rows[index];
        }

        function choose(dropdown, index) {
            mouseClick(dropdown);
            tryVerify(function () { return dropdown.expanded; });
            waitForRendering(dropdown);
            var r = row(dropdown, index);
            verify(r, "row " + index);
            tryVerify(function () { return findChild(dropdown, "dropList").height >= dropdown.contentHeight; });
            mouseClick(r);
            // the closing list covers what lies below it for a moment
            tryVerify(function () { return !findChild(dropdown, "dropList").visible; });
        }

        // ---- frame

        function test_tabsLoadOnlyTheSelectedPage_data() {
            return [
                { tag: "general", tab: 0, page: "generalPreferences" },
                { tag: "notifications", tab: 1, page: "notificationsPreferences" },
                { tag: "sound", tab: 2, page: "soundPreferences" },
                { tag: "hotkeys", tab: 3, page: "hotkeysPreferences" },
                { tag: "updates", tab: 4, page: "updatesPreferences" },
                { tag: "logs", tab: 5, page: "logsPreferences" },
                { tag: "connection", tab: 6, page: "connectionPreferences" },
                { tag: "automation", tab: 7, page: "automationPreferences" }
            ];
        }

        function test_tabsLoadOnlyTheSelectedPage(data) {
            compare(page.currentPage.objectName, "generalPreferences");
            var shown = openTab(data.tab);
            compare(shown.objectName, data.page);
            compare(findChild(page, "pageLoader").children.length, 1);
        }

        function test_closeButtonCollapsesTheView() {
            var before = rootItem.collapsed;
            mouseClick(findChild(page, "closeButton"));
            compare(rootItem.collapsed, before + 1);
        }

        // ---- general and notifications

        function test_checkBoxWritesItsProperty_data() {
            return [
                { tag: "minimizeToTray", tab: 0, key: "preferences/minimizeToTray" },
                { tag: "minimizeOnClose", tab: 0, key: "preferences/minimizeOnClose" },
                { tag: "launchOnStartup", tab: 0, key: "preferences/launchOnStartup" },
                { tag: "alwaysOnTop", tab: 0, key: "preferences/alwaysOnTop" },
                { tag: "raiseOnVoicemail", tab: 0, key: "preferences/raiseOnVoicemail" },
                { tag: "raiseOnContactIsAvailable", tab: 0, key: "preferences/raiseOnContactIsAvailable" },
                { tag: "raiseOnChatMessage", tab: 0, key: "preferences/raiseOnChatMessage" },
                { tag: "raiseOnIncomingCall", tab: 0, key: "preferences/raiseOnIncomingCall" },
                { tag: "showPopupOnIncomingCall", tab: 0, key: "preferences/showPopupOnIncomingCall" },
                { tag: "nextScheduleOnUser", tab: 0, key: "preferences/nextScheduleOnUser" },
                { tag: "minimizeOnCallEnd", tab: 0, key: "preferences/minimizeOnCallEnd" },
                { tag: "tipWhenContactComesOnline", tab: 1, key: "preferences/tipWhenContactComesOnline" },
                { tag: "tipWhenChatMessageReceived", tab: 1, key: "preferences/tipWhenChatMessageReceived" },
                { tag: "tipWhenIncomingCall", tab: 1, key: "preferences/tipWhenIncomingCall" },
                { tag: "tipWhenNewVoicemail", tab: 1, key: "preferences/tipWhenNewVoicemail" },
                { tag: "tipWhenNewCallerInQueue", tab: 1, key: "preferences/tipWhenNewCallerInQueue" },
                { tag: "playSoundOnChatMessage", tab: 1, key: "preferences/playSoundOnChatMessage" },
                { tag: "blinkWindowOnChatMessage", tab: 1, key: "preferences/blinkWindowOnChatMessage" },
                { tag: "playCallDisconnectTone", tab: 2, key: "preferences/playCallDisconnectTone" },
                { tag: "playCallWaitingTone", tab: 2, key: "preferences/playWaitingSound" },
                { tag: "playCallIncomingTone", tab: 2, key: "preferences/playRingingSound" },
                { tag: "useJabraImplementation", tab: 2, key: "preferences/useJabraImplementation" },
                { tag: "usePlantronicsImplementation", tab: 2, key: "preferences/usePlantronicsImplementation" },
                { tag: "useSennheiserImplementation", tab: 2, key: "preferences/useSennheiserImplementation" }
            ];
        }

        function test_checkBoxWritesItsProperty(data) {
            var shown = data.tab === 0 ? page.currentPage : openTab(data.tab);
            var box = findChild(shown, data.tag);
            verify(box, data.tag);
            var before = global[data.tag];
            compare(box.checked, before);
            tipReceiver.hide();
            mouseClick(box);
            compare(global[data.tag], !before);
            compare(String(global.readStoredValue(data.key)), String(!before));
            tryVerify(savedTipShown);
            mouseClick(box);
            compare(global[data.tag], before);
        }

        function test_startModeRadios_data() {
            return [
                { tag: "windowed", radio: "startWindowed", values: [true, false, false] },
                { tag: "fullscreen", radio: "startFullscreen", values: [false, true, false] },
                { tag: "minimized", radio: "startMinimized", values: [false, false, true] }
            ];
        }

        function test_startModeRadios(data) {
            // start from another mode than the one chosen
            global.startWindowed = !data.values[0];
            global.startFullscreen = data.values[0];
            global.startMinimized = false;
            mouseClick(findChild(page.currentPage, data.radio));
            compare([global.startWindowed, global.startFullscreen, global.startMinimized], data.values);
            compare(findChild(page.currentPage, "startWindowed").checked, data.values[0]);
            compare(findChild(page.currentPage, "startFullscreen").checked, data.values[1]);
            compare(findChild(page.currentPage, "startMinimized").checked, data.values[2]);
            tryVerify(savedTipShown);
        }

        function test_languageChoiceAsksForRestart_data() {
            return [
                { tag: "ok restarts", ok: true, restarts: 1 },
                { tag: "cancel keeps running", ok: false, restarts: 0 }
            ];
        }

        function test_languageChoiceAsksForRestart(data) {
            verify(global.languages.count > 1);
            var dropdown = findChild(page.currentPage, "languageDropdown");
            var target = global.currentLanguage === 0 ? 1 : 0;
            choose(dropdown, target);
            compare(global.currentLanguage, target);
            verify(global.readStoredValue("main/language") !== undefined);
            compare(messageBox.key, 1);
            compare(messageBox.header, "Change language");
            verify(messageBox.cancelButtonVisible);
            if (data.ok)
                messageBox.okClicked();
            else
                messageBox.cancelClicked();
            compare(restartSpy.count, data.restarts);
            // another window's OK with the same key is not this page's answer
            messageBox.okClicked();
            compare(restartSpy.count, data.restarts);
        }

        function test_themeAndLayoutDirection() {
            var shown = page.currentPage;
            choose(findChild(shown, "themeDropdown"), 2);
            compare(global.currentThemeIndex, 2);
            choose(findChild(shown, "layoutDirectionDropdown"), 1);
            compare(global.layoutDirectionIndex, 1);
            compare(Number(global.readStoredValue("preferences/layoutDirectionIndex")), 1);
            tryVerify(savedTipShown);
        }

        function test_columnsFollowTheExpandedList() {
            var spin = findChild(page.currentPage, "columnsSpinBox");
            global.contactsListExpanded = false;
            verify(!spin.enabled);
            global.contactsListExpanded = true;
            verify(spin.enabled);
            spin.value = 4;
            compare(global.contactsListColumnsCount, 4);
        }

        function test_scaleWritesBothScales() {
            var spin = findChild(page.currentPage, "scaleSpinBox");
            var auto = findChild(page.currentPage, "useDefaultAppScale");
            global.useDefaultAppScale = true;
            verify(!spin.enabled);
            mouseClick(auto);
            compare(global.useDefaultAppScale, false);
            verify(spin.enabled);
            spin.value = 1.3;
            compare(global.appScale.toFixed(2), "1.30");
            compare(global.appFontScale.toFixed(2), "1.30");
        }

        // ---- sound

        function test_deviceDropdownsListTheSoftphonesDevices() {
            global.preferredInputDeviceName = "Old Headset";
            global.preferredOutputDeviceName = "";
            global.preferredRingingDeviceName = "";
            testHooks.useSoundCards([{ name: "USB Mic", inputs: 1, outputs: 0 },
                                     { name: "Speakers", inputs: 0, outputs: 2 },
                                     { name: "Headset", inputs: 1, outputs: 1 }]);
            var shown = openTab(2);
            mouseClick(findChild(shown, "refreshDevicesButton"));
            compare(tipReceiver.text, "Devices refreshed");
            var input = findChild(shown, "inputDevicesDropdown");
            var output = findChild(shown, "outputDevicesDropdown");
            var ringing = findChild(shown, "ringingDevicesDropdown");
            tryCompare(input, "itemsCount", 4);
            var names = function (dropdown) {
                var list = [];
                for (var i = 0; i < dropdown.itemsCount; ++i)
                    list.push(row(dropdown, i).rowName);
                return list;
            };
            compare(names(input), ["Default", "USB Mic", "Headset", "Old Headset"]);
            compare(names(output), ["Default", "Speakers", "Headset"]);
            compare(names(ringing), ["Default", "Speakers", "Headset"]);
            // the headers show the devices the softphone took
            compare(input.currentText, global.currentInputDeviceName);
            compare(output.currentText, global.currentOutputDeviceName);

            choose(input, 2);
            compare(global.currentInputDeviceName, "Headset");
            compare(global.preferredInputDeviceName, "Headset");
            compare(global.currentInputDeviceIndex, 2);
            compare(global.preferredInputDeviceIndex, 2);
            compare(input.currentText, "Headset");

            choose(ringing, 1);
            compare(global.currentRingingDeviceName, "Speakers");
            compare(global.preferredRingingDeviceName, "Speakers");
            compare(global.currentRingingDeviceIndex, 1);
            choose(output, 2);
            compare(global.currentOutputDeviceName, "Headset");
            compare(global.currentOutputDeviceIndex, 2);
        }

        function test_missingDeviceCannotBeChosen() {
            global.preferredInputDeviceName = "Old Headset";
            testHooks.useSoundCards([{ name: "USB Mic", inputs: 1, outputs: 0 }]);
            var shown = openTab(2);
            mouseClick(findChild(shown, "refreshDevicesButton"));
            var input = findChild(shown, "inputDevicesDropdown");
            tryCompare(input, "itemsCount", 3);
            var gone = row(input, 2);
            compare(gone.rowName, "Old Headset");
            compare(gone.yodIndex, -3);
            var before = global.currentInputDeviceName;
            mouseClick(input);
            tryVerify(function () { return findChild(input, "dropList").height >= input.contentHeight; });
            mouseClick(gone);
            compare(global.currentInputDeviceName, before);
            compare(global.preferredInputDeviceName, "Old Headset");
            verify(input.currentText !== "Old Headset");
        }

        function test_resetSelectsTheCurrentNames() {
            testHooks.useSoundCards([{ name: "USB Mic", inputs: 1, outputs: 0 },
                                     { name: "Headset", inputs: 1, outputs: 1 }]);
            var shown = openTab(2);
            var input = findChild(shown, "inputDevicesDropdown");
            mouseClick(findChild(shown, "refreshDevicesButton"));
            tryCompare(input, "itemsCount", 3);
            global.currentInputDeviceName = "USB Mic";
            sip.sigResetDevicesIndex();
            compare(input.currentText, "USB Mic");
            compare(input.currentIndex, 1);
        }

        // ---- hotkeys

        function hotkeyButton(shown, key) {
            var b = findChild(shown, key);
            verify(b, key);
            return b;
        }

        function test_hotkeyCapture_data() {
            return [
                { tag: "answer", key: "hotkeyAnswerCall", sequence: "Ctrl+Shift+A", stored: "Ctrl+Shift+A" },
                { tag: "blind", key: "hotkeyBlindTransferCall", sequence: "Alt+B", stored: "Alt+B" },
                { tag: "attendant", key: "hotkeyAttendantTransferCall", sequence: "Alt+T", stored: "Alt+T" },
                { tag: "hangup", key: "hotkeyHangupCall", sequence: "Ctrl+H", stored: "Ctrl+H" },
                { tag: "park", key: "hotkeyPark", sequence: "Ctrl+P", stored: "Ctrl+P" },
                { tag: "make call", key: "hotkeyMakeCall", sequence: "Ctrl+M", stored: "Ctrl+M" },
                { tag: "mark to dial", key: "hotkeyMarkToDial", sequence: "Ctrl+Alt+D", stored: "Ctrl+Alt+D" },
                { tag: "mark to dial copy key", key: "hotkeyMarkToDial", sequence: "Ctrl+C", stored: "F3" },
                { tag: "full screen paste key", key: "hotkeyFullscreen", sequence: "Ctrl+V", stored: "F11" },
                { tag: "full screen", key: "hotkeyFullscreen", sequence: "Shift+F12", stored: "Shift+F12" }
            ];
        }

        function test_hotkeyCapture(data) {
            if (data.stored === "F3")
                global.hotkeyMarkToDial = "F4";
            if (data.stored === "F11")
                global.hotkeyFullscreen = "F10";
            var shown = openTab(3);
            var button = hotkeyButton(shown, data.key);
            compare(button.text, global[data.key]);
            mouseClick(button);
            verify(button.selected);
            verify(eventFilter.capturing);
            compare(window.currentItem, button);
            tipReceiver.hide();
            eventFilter.sequencePressed(window, data.sequence);
            compare(global[data.key], data.stored);
            compare(button.text, data.stored);
            compare(tipReceiver.text, "Hotkey changed...");
            verify(button.selected);
            // a click elsewhere ends the capture
            button.hide();
            verify(!eventFilter.capturing);
        }

        function test_hotkeyIgnoredOutsideCapture() {
            var shown = openTab(3);
            var button = hotkeyButton(shown, "hotkeyPark");
            var before = global.hotkeyPark;
            eventFilter.sequencePressed(window, "Ctrl+9");
            compare(global.hotkeyPark, before);
            mouseClick(button);
            eventFilter.sequencePressed(otherWindow, "Ctrl+9");
            compare(global.hotkeyPark, before);
            eventFilter.sequencePressed(window, "Ctrl+9");
            compare(global.hotkeyPark, "Ctrl+9");
            eventFilter.sequencePressed(window, "Ctrl+8");
            compare(global.hotkeyPark, "Ctrl+8");
        }

        function test_sameHotkeyMarksBothBusy() {
            global.hotkeyAnswerCall = "Num+Enter";
            global.hotkeyHangupCall = "Num+-";
            var shown = openTab(3);
            var answer = hotkeyButton(shown, "hotkeyAnswerCall");
            var hangup = hotkeyButton(shown, "hotkeyHangupCall");
            var park = hotkeyButton(shown, "hotkeyPark");
            verify(!answer.busy && !hangup.busy);
            mouseClick(hangup);
            eventFilter.sequencePressed(window, "Num+Enter");
            compare(global.hotkeyHangupCall, "Num+Enter");
            verify(answer.busy);
            verify(hangup.busy);
            verify(!park.busy);
            compare(hangup.border.color.toString().toUpperCase(), window.currentStyle.hotkeyButton.borderBusyColor);
            eventFilter.sequencePressed(window, "Num+*");
            // that one is attendant transfer's
            verify(!answer.busy);
            verify(hangup.busy);
            hangup.hide();
            mouseClick(answer);
            eventFilter.sequencePressed(window, "Ctrl+1");
            mouseClick(answer);
            mouseClick(hangup);
            eventFilter.sequencePressed(window, "Ctrl+2");
            verify(!answer.busy && !hangup.busy);
        }

        function test_hotkeyEnabledBoxWritesWithoutTip() {
            var shown = openTab(3);
            var box = findChild(shown, "hotkeyParkEnabled");
            var before = global.hotkeyParkEnabled;
            tipReceiver.text = "";
            mouseClick(box);
            compare(global.hotkeyParkEnabled, !before);
            compare(tipReceiver.text, "");
        }

        // ---- updates

        function portalRequests(pattern) {
            var all = testHooks.requestPaths("GET");
            var found = [];
            for (var i = 0; i < all.length; ++i) {
                if (all[i].indexOf(pattern) >= 0)
                    found.push(all[i]);
            }
            return found;
        }

        function test_updatesTabAsksForNotesOnlyWhenEmpty_data() {
            return [
                { tag: "empty", notes: "", asks: 1 },
                { tag: "present", notes: "<p>1.3.1</p>", asks: 0 }
            ];
        }

        function test_updatesTabAsksForNotesOnlyWhenEmpty(data) {
            global.releaseNotes = data.notes;
            testHooks.clearRequests();
            openTab(4);
            if (data.asks)
                tryVerify(function () { return portalRequests("changelog.php").length === 1; }, 5000);
            else
                wait(300);
            compare(portalRequests("changelog.php").length, data.asks);
            if (data.asks)
                verify(portalRequests("changelog.php")[0].indexOf("/" + global.currentBranchName + "/") >= 0);
        }

        function test_branchChoiceAsksForItsNotes() {
            global.releaseNotes = "<p>notes</p>";
            var shown = openTab(4);
            var dropdown = findChild(shown, "branchDropdown");
            compare(dropdown.currentText, global.currentBranchName);
            testHooks.clearRequests();
            choose(dropdown, 1);
            compare(global.currentBranchIndex, 1);
            compare(global.currentBranchName, "beta");
            compare(Number(global.readStoredValue("preferences/currentBranchIndex")), 1);
            tryVerify(savedTipShown);
            tryVerify(function () { return portalRequests("/beta/changelog.php").length === 1; }, 5000);
            // shown again when the tab comes back, without a tip
            openTab(0);
            tipReceiver.text = "";
            shown = openTab(4);
            compare(findChild(shown, "branchDropdown").currentText, "beta");
            compare(tipReceiver.text, "");
        }

        function test_updateNowSkippedWhileAnUpdateIsOffered_data() {
            return [
                { tag: "no window", offered: false, checks: 1 },
                { tag: "update window open", offered: true, checks: 0 }
            ];
        }

        function test_updateNowSkippedWhileAnUpdateIsOffered(data) {
            global.releaseNotes = "<p>notes</p>";
            var shown = openTab(4);
            updateWindow.visible = data.offered;
            testHooks.clearRequests();
            mouseClick(findChild(shown, "updateNowButton"));
            if (data.checks)
                tryVerify(function () { return portalRequests("new_version_updater.php").length === 1; }, 5000);
            else
                wait(300);
            compare(portalRequests("new_version_updater.php").length, data.checks);
            verify(findChild(shown, "dailyCheckTimer").running === !global.disableUpdates);
        }

        // ---- logs

        function test_uploadLogButton() {
            var shown = openTab(5);
            mouseClick(findChild(shown, "uploadLogButton"));
            compare(uploadSpy.count, 1);
        }

        // ---- connection

        function test_proxyFieldsWriteAndApply() {
            global.proxyDefaults = false;
            global.proxyHost = "";
            var shown = openTab(6);
            var host = findChild(shown, "hostField");
            var port = findChild(shown, "portField");
            host.text = "proxy.example";
            compare(global.proxyHost, "proxy.example");
            port.text = "3128";
            compare(global.proxyPort, 3128);
            compare(testHooks.restProxy(), "proxy.example:3128");
            port.text = "";
            compare(global.proxyPort, 0);
            compare(Number(global.readStoredValue("preferences/proxyPort")), 0);
            findChild(shown, "loginField").text = "alice";
            compare(global.proxyLogin, "alice");
        }

        function test_proxyPasswordStaysOutOfTheSettingsFile() {
            global.proxyDefaults = false;
            var shown = openTab(6);
            var field = findChild(shown, "passwordField");
            compare(field.echoMode, TextInput.Password);
            field.text = "s3cret-word";
            compare(global.proxyPassword, "s3cret-word");
            var ini = testHooks.settingsFileText();
            findChild(shown, "loginField").text = "marker-login";
            ini = testHooks.settingsFileText();
            verify(ini.indexOf("marker-login") >= 0, "the file is the one the settings go to");
            verify(ini.indexOf("s3cret-word") < 0);
            verify(ini.indexOf("proxyPassword") < 0);
        }

        function test_systemSettingsSwitchesTheProxy() {
            global.proxyDefaults = true;
            global.proxyHost = "proxy.example";
            global.proxyPort = 8080;
            var shown = openTab(6);
            var box = findChild(shown, "systemSettingsBox");
            var host = findChild(shown, "hostField");
            verify(box.checked);
            verify(!host.enabled);
            mouseClick(box);
            compare(global.proxyDefaults, false);
            verify(host.enabled);
            compare(testHooks.restProxy(), "proxy.example:8080");
            mouseClick(box);
            compare(global.proxyDefaults, true);
            compare(testHooks.restProxy(), "default");
        }

        function test_proxyTest_data() {
            return [
                { tag: "reachable", reachable: true },
                { tag: "refused", reachable: false }
            ];
        }

        function test_proxyTest(data) {
            global.proxyDefaults = false;
            var shown = openTab(6);
            findChild(shown, "hostField").text = "127.0.0.1";
            findChild(shown, "portField").text = String(data.reachable ? testHooks.listeningPort() : testHooks.closedPort());
            var button = findChild(shown, "testButton");
            mouseClick(button);
            verify(!button.enabled);
            compare(button.text, "Testing...");
            tryVerify(function () { return button.enabled; }, 10000);
            compare(button.text, "Test");
            compare(findChild(shown, "hostMark").visible, data.reachable);
            compare(findChild(shown, "portMark").visible, data.reachable);
            compare(findChild(shown, "hostHeader").error, !data.reachable);
            compare(findChild(shown, "portHeader").error, !data.reachable);
            compare(findChild(shown, "proxyErrorTimer").running, !data.reachable);
            compare(findChild(shown, "proxyErrorTimer").interval, 5000);
        }
    }
}
