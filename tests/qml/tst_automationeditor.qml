import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The automation tab of the preferences over the real automation list of the
// state holder. The test plays the native side: it answers the page's signals
// the way the preferences module changes the rows.
Item {
    id: window
    objectName: "appWindow"

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem
    property bool connected: true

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
    Item { id: rootItem; function collapseModule() {} }

    Component { id: pageComponent; Preferences { width: 1000; height: 680 } }

    SignalSpy { id: addSpy; signalName: "addNewAutomationItem" }
    SignalSpy { id: updateSpy; signalName: "updateAutomationItem" }
    SignalSpy { id: removeSpy; signalName: "removeAutomationItem" }
    SignalSpy { id: addAccountSpy; signalName: "addSelectedAccount" }
    SignalSpy { id: removeAccountSpy; signalName: "removeSelectedAccount" }

    // what the native side does with "Add new"
    Connections {
        id: module
        target: null
        function onAddNewAutomationItem() {
            testHooks.addAutomation({}, ["acc1", "acc2", "acc3"]);
        }
    }

    TestCase {
        id: test
        name: "AutomationEditor"
        when: windowShown

        property var page: null
        property var editor: null
        readonly property var triggerKeys: ["triggerOnIncomingCall", "triggerOnOutgoingCall",
            "triggerOnIncomingCallAnswer", "triggerOnOutgoingCallAnswer", "triggerOnCallHangup",
            "triggerOnOutgoingCallNoAnswer"]

        function init() {
            testHooks.clearAutomations();
            testHooks.clearRows();
            testHooks.addCallMode("acc1", "Softphone", 1);
            testHooks.addCallMode("acc2", "Desk phone", 1);
            testHooks.addCallMode("acc3", "Mobile", 1);
            testHooks.addAutomation({ name: "CRM lookup", appUrl: "/usr/bin/crm", appArgs: "$(REMOTE_NUMBER)",
                                      actionType: 0, triggerOnIncomingCall: true, launchInBackground: true },
                                    ["acc1"]);
            testHooks.addAutomation({ name: "Ticket", webUrl: "https://tickets.example/?n=$(REMOTE_NUMBER)",
                                      actionType: 1, viewOnCallTab: true, triggerOnCallHangup: true },
                                    ["acc2", "acc3"]);
            page = createTemporaryObject(pageComponent, window);
            verify(page);
            var spies = [addSpy, updateSpy, removeSpy, addAccountSpy, removeAccountSpy];
            for (var i = 0; i < spies.length; ++i) {
                spies[i].target = page;
                spies[i].clear();
            }
            module.target = page;
            mouseClick(findChild(page, "tab7"));
            tryVerify(function () { return page.currentPage && page.currentPage.objectName === "automationPreferences"; });
            editor = page.currentPage;
            waitForRendering(editor);
        }

        function cleanup() {
            messageBox.hide();
            module.target = null;
            editor = null;
            page = null;
            testHooks.clearAutomations();
            testHooks.clearRows();
        }

        function panel(index) {
            var p = findChild(editor, "automationPanel" + index);
            verify(p, "panel " + index);
            return p;
        }

        function openPanel(index) {
            var p = panel(index);
            var h = findChild(p, "accordionHeader");
            if (!p.expanded)
                mouseClick(h);
            verify(p.expanded);
            tryVerify(function () { return p.contentHeight > 0 && p.height === p.contentHeight + p.headerHeight; });
            waitForRendering(p);
            return p;
        }

        function lastMap() {
            return updateSpy.signalArguments[updateSpy.count - 1][1];
        }

        function test_panelsFollowTheList() {
            compare(editor.panels.count, 2);
            compare(panel(0).title, "CRM lookup");
            compare(panel(1).title, "Ticket");
            testHooks.addAutomation({ name: "Third" }, []);
            compare(editor.panels.count, 3);
            compare(panel(2).title, "Third");
            verify(!panel(2).expanded);
        }

        function test_addNewOpensThePanelOfTheNewRow() {
            mouseClick(findChild(editor, "addNewButton"));
            compare(addSpy.count, 1);
            compare(addSpy.signalArguments[0].length, 0);
            compare(editor.panels.count, 3);
            var p = panel(2);
            verify(p.expanded);
            verify(!panel(0).expanded);
            var chips = findChild(p, "accountsFlow").accounts;
            compare(chips.count, 3);
            // a row that arrives later opens nothing
            testHooks.addAutomation({ name: "Other" }, []);
            verify(!panel(3).expanded);
        }

        function test_panelShowsTheRow() {
            var p = openPanel(1);
            var body = p.contentItem;
            compare(findChild(body, "nameField").text, "Ticket");
            compare(findChild(body, "actionDropdown").currentText, "Web Page");
            compare(findChild(body, "webUrlField").text, "https://tickets.example/?n=$(REMOTE_NUMBER)");
            verify(findChild(body, "webUrlField").visible);
            verify(!findChild(body, "appUrlField").visible);
            verify(findChild(body, "viewOnCallTabBox").checked);
            var flow = findChild(body, "triggersFlow");
            verify(findChild(flow, "triggerChip4").visible);
            verify(!findChild(flow, "triggerChip0").visible);
            compare(findChild(body, "accountsFlow").accounts.count, 2);
            verify(!findChild(p, "okButton").visible);
        }

        function test_okSendsEveryField() {
            var p = openPanel(0);
            var body = p.contentItem;
            verify(!findChild(p, "okButton").visible);
            // the same text again is no change
            findChild(body, "nameField").text = "CRM lookup";
            verify(!p.modified);
            findChild(body, "nameField").text = "CRM search";
            verify(p.modified);
            verify(findChild(p, "okButton").visible);
            mouseClick(findChild(p, "okButton"));
            compare(updateSpy.count, 1);
            compare(updateSpy.signalArguments[0][0], 0);
            var map = lastMap();
            var keys = Object.keys(map).sort();
            compare(keys, ["actionType", "appArgs", "appUrl", "name", "triggerOnCallHangup", "triggerOnIncomingCall",
                           "triggerOnIncomingCallAnswer", "triggerOnOutgoingCall", "triggerOnOutgoingCallAnswer",
                           "triggerOnOutgoingCallNoAnswer", "viewOnCallTab", "webUrl"]);
            compare(map.name, "CRM search");
            compare(map.appUrl, "/usr/bin/crm");
            compare(map.appArgs, "$(REMOTE_NUMBER)");
            compare(map.webUrl, "");
            compare(map.actionType, 0);
            compare(map.viewOnCallTab, false);
            compare(map.triggerOnIncomingCall, true);
            compare(map.triggerOnCallHangup, false);
            verify(!p.modified);
            verify(!p.expanded);
            compare(tipReceiver.text, "Changes has been saved...");
        }

        function test_changesThatMarkThePanel_data() {
            return [
                { tag: "program", field: "appUrlField", value: "/opt/other" },
                { tag: "parameters", field: "appArgsField", value: "--number $(REMOTE_NUMBER)" },
                { tag: "view on call tab", box: "viewOnCallTabBox" }
            ];
        }

        function test_changesThatMarkThePanel(data) {
            var p = openPanel(0);
            var body = p.contentItem;
            if (data.box)
                mouseClick(findChild(body, data.box));
            else
                findChild(body, data.field).text = data.value;
            verify(p.modified);
            mouseClick(findChild(p, "okButton"));
            var map = lastMap();
            if (data.box)
                compare(map.viewOnCallTab, true);
            else
                compare(map[data.field === "appUrlField" ? "appUrl" : "appArgs"], data.value);
        }

        function test_webPageHidesTheProgramButSendsIt() {
            var p = openPanel(0);
            var body = p.contentItem;
            var dropdown = findChild(body, "actionDropdown");
            mouseClick(dropdown);
            tryVerify(function () { return findChild(dropdown, "dropList").height >= dropdown.contentHeight; });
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
            mouseClick(rows[1]);
            verify(p.modified);
            verify(findChild(body, "webUrlField").visible);
            verify(!findChild(body, "appUrlField").visible);
            verify(!findChild(body, "appArgsField").visible);
            findChild(body, "webUrlField").text = "https://crm.example/$(REMOTE_NUMBER)";
            mouseClick(findChild(p, "okButton"));
            var map = lastMap();
            compare(map.actionType, 1);
            compare(map.webUrl, "https://crm.example/$(REMOTE_NUMBER)");
            compare(map.appUrl, "/usr/bin/crm");
            compare(map.appArgs, "$(REMOTE_NUMBER)");
        }

        function pickTrigger(flow, index) {
            mouseClick(findChild(flow, "selectTriggers"));
            verify(flow.expanded);
            tryVerify(function () { return findChild(flow, "triggersList").height > 6 * flow.rowHeight; });
            mouseClick(findChild(flow, "triggerRow" + index));
            verify(!flow.expanded);
        }

        function removeChip(flow, index) {
            mouseClick(findChild(findChild(flow, "triggerChip" + index), "removeTagButton"));
        }

        function test_triggers() {
            var p = openPanel(0);
            var flow = findChild(p.contentItem, "triggersFlow");
            var clicked = createTemporaryObject(spyComponent, test, { target: flow, signalName: "itemClicked" });
            pickTrigger(flow, 3);
            compare(clicked.count, 1);
            compare(clicked.signalArguments[0][0], 3);
            verify(findChild(flow, "triggerChip3").visible);
            verify(p.modified);
            mouseClick(findChild(p, "okButton"));
            compare(lastMap().triggerOnOutgoingCallAnswer, true);
            compare(lastMap().triggerOnIncomingCall, true);
        }

        function test_removingAndPickingAgainStaysModified() {
            var p = openPanel(0);
            var flow = findChild(p.contentItem, "triggersFlow");
            removeChip(flow, 0);
            verify(!findChild(flow, "triggerChip0").visible);
            verify(p.modified);
            pickTrigger(flow, 0);
            verify(findChild(flow, "triggerChip0").visible);
            verify(p.modified);
            verify(findChild(p, "okButton").visible);
            mouseClick(findChild(p, "okButton"));
            compare(lastMap().triggerOnIncomingCall, true);
        }

        function test_accounts() {
            var p = openPanel(0);
            var flow = findChild(p.contentItem, "accountsFlow");
            mouseClick(findChild(flow, "selectAccounts"));
            tryVerify(function () { return findChild(flow, "accountsList").height > 3 * flow.rowHeight; });
            mouseClick(findChild(flow, "accountRow2"));
            compare(addAccountSpy.count, 1);
            compare(addAccountSpy.signalArguments[0][0], 0);
            compare(addAccountSpy.signalArguments[0][1], 2);
            verify(p.modified);
            verify(!flow.expanded);

            var chip = findChild(flow, "accountChip");
            compare(chip.text, "Softphone");
            mouseClick(findChild(chip, "removeTagButton"));
            compare(removeAccountSpy.count, 1);
            compare(removeAccountSpy.signalArguments[0][0], 0);
            compare(removeAccountSpy.signalArguments[0][1], "acc1");
        }

        function test_removeAsksFirst_data() {
            return [
                { tag: "ok", ok: true },
                { tag: "cancel", ok: false }
            ];
        }

        function test_removeAsksFirst(data) {
            mouseClick(findChild(panel(1), "removeButton"));
            compare(messageBox.key, 100);
            compare(messageBox.userData1, 1);
            compare(messageBox.header, "Removing Automation Item");
            compare(messageBox.content, "Would you like to remove this item for sure?");
            if (data.ok)
                messageBox.okClicked();
            else
                messageBox.cancelClicked();
            compare(removeSpy.count, data.ok ? 1 : 0);
            if (data.ok)
                compare(removeSpy.signalArguments[0][0], 1);
            // an OK that answers someone else's question removes nothing
            messageBox.okClicked();
            compare(removeSpy.count, data.ok ? 1 : 0);
        }

        function test_namesShowAsPlainText() {
            testHooks.addAutomation({ name: "<b>bold</b>" }, []);
            var p = panel(2);
            var title = findChild(p, "title");
            compare(title.textFormat, Text.PlainText);
            compare(title.text, "<b>bold</b>");
        }
    }

    Component { id: spyComponent; SignalSpy {} }
}
