import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The history, recordings and voicemail pages and lists inside a stand-in for
// the main window; the rows are list models with the roles of the record rows.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem

    width: 1000
    height: 700

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    MessageWindow { id: messageBox }
    Item { id: midnightTimer; signal midnightStruck() }

    Item {
        id: rootItem
        property var currentModule
        property int collapsed: 0
        function showModule(module) { currentModule = module; }
        function collapseModule() { ++collapsed; currentModule = undefined; }
    }
    Item {
        id: contactCreator
        property var item: QtObject {
            property var initArgs: []
            function init(num, cid) { initArgs = [num, cid]; }
        }
    }

    // a fresh model per test: a list model keeps the role types of its first row
    property ListModel rows: ListModel {}
    Component { id: rowsComponent; ListModel {} }

    function historyRow(extra) {
        var r = { identifier: "h1", name: "", srcNumber: "201", dstNumber: "305", time: "10:15", duration: "42",
                  direction: "IN", disposition: "ANSWER", isHeader: false, collapsed: false,
                  existsInContacts: false };
        for (var key in extra)
            r[key] = extra[key];
        return r;
    }

    function recordRow(extra) {
        var r = { identifier: "r1", time: "10:15", name: "Anna", downloaded: false, channelId: "", cdrId: "",
                  direction: "IN", callerId: "201", isHeader: false, read: true, position: 0,
                  playingState: false, duration: 1, collapsed: false, existsInContacts: false };
        for (var key in extra)
            r[key] = extra[key];
        return r;
    }

    Item {
        id: stage
        width: parent.width
        height: parent.height - 40
    }

    Component { id: historyListComponent; HistoryList { width: 900; height: 300 } }
    Component { id: recordingsListComponent; RecordingsList { width: 900; height: 300 } }
    Component { id: voicemailsListComponent; VoicemailsList { width: 900; height: 300 } }
    Component { id: historyPage; History { width: 900; height: 500 } }
    Component { id: recordingsPage; Recordings { width: 900; height: 500 } }
    Component { id: voicemailsPage; Voicemails { width: 900; height: 500 } }
    Component { id: progressComponent; RecordingProgressBar {} }
    Component {
        id: clickCatcher
        MouseArea {
            property int clicks: 0
            width: 200
            height: 60
            onClicked: ++clicks
        }
    }

    SignalSpy { id: spy }
    SignalSpy { id: spy2 }

    TestCase {
        id: test
        name: "RecordViews"
        when: windowShown

        property var view: null
        property bool signedIn: false

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function init() {
            window.rows = rowsComponent.createObject(window);
            messageBox.key = 0;
            rootItem.currentModule = undefined;
            rootItem.collapsed = 0;
        }

        function cleanup() {
            messageBox.visible = false;
            if (view)
                view.destroy();
            view = null;
            spy.target = null;
            spy.signalName = "";
            spy.clear();
            spy2.target = null;
            spy2.signalName = "";
            spy2.clear();
            wait(0);
        }

        function listen(s, target, signal) {
            s.signalName = "";
            s.target = target;
            s.signalName = signal;
            s.clear();
        }

        function open(component, list) {
            for (var i = 0; i < list.length; ++i)
                rows.append(list[i]);
            view = component.createObject(stage);
            view.model = rows;
            waitForRendering(view);
            return view;
        }

        function rowAt(i) {
            view.positionViewAtIndex(i, ListView.Contain);
            var d = null;
            tryVerify(function () { d = view.itemAtIndex(i); return d !== null; }, 2000, "row " + i);
            return d;
        }

        function lastPostPath() {
            var paths = testHooks.requestPaths("POST");
            return paths.length > 0 ? paths[paths.length - 1] : "";
        }

        // --- history rows

        function test_historyOutcome_data() {
            var c = styleObject.nightStyle.history;
            return [
                { tag: "unavailable out", disposition: "CHANUNAVAIL", direction: "OUT", colour: c.iconBackgroundColor1,
                  icon: "congestionOutIcon", tip: "Unavailable" },
                { tag: "congestion in", disposition: "CONGESTION", direction: "IN", colour: c.iconBackgroundColor1,
                  icon: "congestionInIcon", tip: "Congestion" },
                { tag: "invalid", disposition: "INVALID", direction: "IN", colour: c.iconBackgroundColor1,
                  icon: "congestionInIcon", tip: "Invalid" },
                { tag: "busy out", disposition: "BUSY", direction: "OUT", colour: c.iconBackgroundColor1,
                  icon: "outgoingIcon", tip: "Busy" },
                { tag: "cancel in", disposition: "CANCEL", direction: "IN", colour: c.iconBackgroundColor1,
                  icon: "incomingIcon", tip: "Canceled" },
                { tag: "missed", disposition: "NOANSWER", direction: "IN", colour: c.iconBackgroundColor1,
                  icon: "incomingIcon", tip: "No answer" },
                { tag: "answered out", disposition: "ANSWER", direction: "OUT", colour: c.iconBackgroundColor2,
                  icon: "outgoingIcon", tip: "Answered" },
                { tag: "voicemail left", disposition: "VOICEMAIL", direction: "OUT", colour: c.iconBackgroundColor3,
                  icon: "recordingsIcon", tip: "You left a voicemail" },
                { tag: "voicemail got", disposition: "VOICEMAIL", direction: "IN", colour: c.iconBackgroundColor4,
                  icon: "recordingsIcon", tip: "Someone left you a voicemail" },
                { tag: "unknown", disposition: "FAILED", direction: "OUT", colour: c.iconBackgroundColor5,
                  icon: "congestionInIcon", tip: "Unknown" }
            ];
        }

        function test_historyOutcome(data) {
            open(historyListComponent, [historyRow({ disposition: data.disposition, direction: data.direction })]);
            var square = findChild(rowAt(0), "outcome");
            compare(square.text, data.tip);
            compare(square.icon, data.icon);
            verify(Qt.colorEqual(square.squareColor, data.colour));
        }

        function test_historyTitle_data() {
            return [
                { tag: "name wins", name: "Anna", direction: "OUT", title: "Anna", number: "305" },
                { tag: "outgoing without name", name: "", direction: "OUT", title: "305", number: "305" },
                { tag: "incoming without name", name: "", direction: "IN", title: "201", number: "201" },
                { tag: "other direction", name: "", direction: "LOCAL", title: "201", number: "201" }
            ];
        }

        function test_historyTitle(data) {
            open(historyListComponent, [historyRow({ name: data.name, direction: data.direction })]);
            var row = rowAt(0);
            compare(findChild(row, "title").text, data.title);
            compare(findChild(row, "number").text, data.number);
        }

        function test_historyDuration_data() {
            return [
                { tag: "zero", duration: "0", icon: "durationIcon", text: "00:00" },
                { tag: "empty", duration: "", icon: "noIcon", text: "00:00" },
                { tag: "minutes", duration: "75", icon: "durationIcon", text: "01:15" }
            ];
        }

        function test_historyDuration(data) {
            open(historyListComponent, [historyRow({ duration: data.duration })]);
            var row = rowAt(0);
            compare(findChild(row, "durationIcon").image, data.icon);
            compare(findChild(row, "duration").text, data.text);
        }

        function test_historyHeaderRow() {
            open(historyListComponent, [historyRow({ identifier: "d1", isHeader: true, name: "Today", collapsed: false }),
                                        historyRow({ identifier: "d2", isHeader: true, name: "01 March", collapsed: true })]);
            var open0 = rowAt(0);
            verify(findChild(open0, "dayHeader").visible);
            verify(!findChild(open0, "entry").visible);
            compare(findChild(open0, "dayName").text, "Today");
            compare(findChild(open0, "collapseButton").iconRotation, 180);
            compare(findChild(rowAt(1), "collapseButton").iconRotation, 0);
            listen(spy, view, "collapse");
            mouseClick(findChild(open0, "collapseButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "d1");
        }

        function test_historyRemoveAsks() {
            open(historyListComponent, [historyRow({ identifier: "h7" })]);
            listen(spy, view, "removeEntry");
            mouseClick(findChild(rowAt(0), "removeButton"));
            compare(messageBox.key, 6);
            compare(messageBox.userData1, "h7");
            compare(messageBox.header, "Removing entry");
            compare(messageBox.content, "Are you sure that you want to remove this entry?");
            verify(messageBox.okButtonVisible && messageBox.cancelButtonVisible);
            messageBox.cancelClicked();
            compare(spy.count, 0, "Cancel sends nothing");
            messageBox.key = 12;
            messageBox.okClicked();
            compare(spy.count, 0, "another key is not ours");
            messageBox.key = 6;
            messageBox.okClicked();
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "h7");
        }

        function test_historyAddAndCall() {
            global.defaultAccountId = "acc-1";
            open(historyListComponent, [historyRow({ direction: "OUT", existsInContacts: false }),
                                        historyRow({ identifier: "h2", existsInContacts: true })]);
            var row = rowAt(0);
            mouseClick(findChild(row, "addButton"));
            compare(contactCreator.item.initArgs, ["305", ""]);
            compare(rootItem.currentModule, contactCreator);
            verify(!findChild(rowAt(1), "addButton").visible, "a known number offers no contact");
            verify(signedIn);
            testHooks.clearRequests();
            mouseClick(findChild(row, "callButton"));
            tryVerify(function () { return lastPostPath() === "/account/acc-1/call"; }, 5000, "the call is placed");
        }

        // --- paging

        function test_paging_data() {
            return [
                { tag: "open", end: false, blocked: false, asks: true, footer: "Loading data..." },
                { tag: "at the end", end: true, blocked: false, asks: false, footer: "No more data" },
                { tag: "searching", end: false, blocked: true, asks: false, footer: "Search mode" }
            ];
        }

        function test_paging(data) {
            var list = [];
            for (var i = 0; i < 40; ++i)
                list.push(historyRow({ identifier: "h" + i }));
            open(historyListComponent, list);
            view.end = data.end;
            view.blocked = data.blocked;
            listen(spy, view, "loadNextData");
            view.contentY = view.originY + 200;
            compare(spy.count, 0, "far from the end nothing is asked");
            view.contentY = view.originY + view.contentHeight - view.height;
            compare(spy.count, data.asks ? 1 : 0);
            if (data.asks)
                compare(spy.signalArguments[0][0], Math.round(view.contentHeight - view.height));
            compare(findChild(view.footerItem, "footerText").text, data.footer);
            compare(findChild(view.footerItem, "loadingIcon").visible, !data.end);
            view.restoreContentY(120);
            compare(view.contentY, view.originY + 120);
        }

        // --- recordings and voicemails

        function test_recordTitle_data() {
            var c = styleObject.nightStyle.recordings;
            return [
                { tag: "name", name: "Anna", callerId: "201", title: "Anna", colour: c.textColor1 },
                { tag: "caller id", name: "", callerId: "201", title: "201", colour: c.textColor1 },
                { tag: "nothing known", name: "", callerId: "", title: "Unknown", colour: c.textColor2 }
            ];
        }

        function test_recordTitle(data) {
            open(recordingsListComponent, [recordRow({ name: data.name, callerId: data.callerId })]);
            var title = findChild(rowAt(0), "title");
            compare(title.text, data.title);
            verify(Qt.colorEqual(title.color, data.colour));
        }

        function test_recordDirectionAndUnread_data() {
            return [
                { tag: "incoming unread", direction: "IN", read: false, tip: "Incoming", icon: "incomingIcon" },
                { tag: "outgoing read", direction: "OUT", read: true, tip: "Outgoing", icon: "outgoingIcon" },
                { tag: "other", direction: "", read: true, tip: "Unknown", icon: "outgoingIcon" }
            ];
        }

        function test_recordDirectionAndUnread(data) {
            open(voicemailsListComponent, [recordRow({ direction: data.direction, read: data.read })]);
            var row = rowAt(0);
            compare(findChild(row, "direction").text, data.tip);
            compare(findChild(row, "direction").icon, data.icon);
            compare(findChild(row, "unreadDot").visible, !data.read);
        }

        function test_playAndStop_data() {
            return [
                { tag: "recordings", component: recordingsListComponent },
                { tag: "voicemails", component: voicemailsListComponent }
            ];
        }

        function test_playAndStop(data) {
            open(data.component, [recordRow({ identifier: "r5", duration: 10000 })]);
            listen(spy, view, "playRequest");
            listen(spy2, view, "stopRequest");
            var play = findChild(rowAt(0), "playButton");
            compare(findChild(play, "icon").image, "playIcon");
            mouseClick(play);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "r5");
            compare(findChild(play, "icon").image, "loadingIcon", "waits for the audio");

            rows.setProperty(0, "playingState", true);
            waitForRendering(view);
            var row = rowAt(0);
            compare(findChild(play, "icon").image, "stopIcon");
            verify(findChild(row, "progressBar").visible);
            verify(!findChild(row, "callButton").visible && !findChild(row, "removeButton").visible
                   && !findChild(row, "downloadButton").visible);
            mouseClick(play);
            compare(spy2.count, 1);
            compare(spy2.signalArguments[0][0], "r5");
            compare(spy.count, 1, "stopping asks for no playback");

            rows.setProperty(0, "playingState", false);
            compare(findChild(play, "icon").image, "playIcon");
            verify(findChild(row, "removeButton").visible && !findChild(row, "progressBar").visible);
        }

        function test_progressClearsLoading() {
            open(recordingsListComponent, [recordRow({ duration: 10000, playingState: true })]);
            var row = rowAt(0);
            rows.setProperty(0, "playingState", false);
            waitForRendering(view);
            var play = findChild(row, "playButton");
            mouseClick(play);
            compare(findChild(play, "icon").image, "loadingIcon");
            rows.setProperty(0, "position", 4000);
            compare(findChild(play, "icon").image, "playIcon", "a moving bar ends the wait");
        }

        function test_callButton_data() {
            return [
                { tag: "recording with caller", component: recordingsListComponent, callerId: "201", enabled: true },
                { tag: "recording without caller", component: recordingsListComponent, callerId: "", enabled: false },
                { tag: "voicemail without caller", component: voicemailsListComponent, callerId: "", enabled: true }
            ];
        }

        function test_callButton(data) {
            open(data.component, [recordRow({ callerId: data.callerId })]);
            compare(findChild(rowAt(0), "callButton").enabled, data.enabled);
        }

        function test_recordRemove_data() {
            return [
                { tag: "recordings", component: recordingsListComponent, key: 12 },
                { tag: "voicemails", component: voicemailsListComponent, key: 8 }
            ];
        }

        function test_recordRemove(data) {
            open(data.component, [recordRow({ identifier: "r9" })]);
            listen(spy, view, "removeEntry");
            mouseClick(findChild(rowAt(0), "removeButton"));
            compare(messageBox.key, data.key);
            compare(messageBox.userData1, "r9");
            compare(messageBox.header, "Removing entry");
            messageBox.cancelClicked();
            compare(spy.count, 0);
            messageBox.key = 6;
            messageBox.okClicked();
            compare(spy.count, 0);
            messageBox.key = data.key;
            messageBox.okClicked();
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "r9");
        }

        // --- progress bar

        function test_progressBar_data() {
            return [
                { tag: "no length", total: 0, progress: 5000, fill: 0, text: "00:00" },
                { tag: "a quarter", total: 10000, progress: 2500, fill: 0.25, text: "00:03" },
                { tag: "rounded down", total: 120000, progress: 61499, fill: 61499 / 120000, text: "01:01" },
                { tag: "past the end", total: 1000, progress: 3000, fill: 1, text: "00:03" }
            ];
        }

        function test_progressBar(data) {
            view = progressComponent.createObject(stage);
            compare(findChild(view, "timeText").text, "00:00");
            view.total = data.total;
            view.progress = data.progress;
            var background = findChild(view, "background");
            fuzzyCompare(findChild(view, "fill").width, background.width * data.fill, 0.01);
            if (data.fill > 0)
                compare(findChild(view, "timeText").text, data.text);
        }

        // The time text stays readable where the fill, of the text's colour, runs under it.
        function test_progressBarTextOverTheFill() {
            view = progressComponent.createObject(stage);
            view.total = 1000;
            view.progress = 1000;
            var text = findChild(view, "timeText");
            var fill = findChild(view, "fill");
            compare(fill.width, findChild(view, "background").width);
            waitForRendering(view);
            var image = grabImage(view);
            var textPixels = 0;
            for (var x = Math.floor(text.x); x < text.x + text.width; ++x) {
                for (var y = Math.floor(text.y); y < text.y + text.height; ++y) {
                    if (!Qt.colorEqual(image.pixel(x, y), fill.color))
                        ++textPixels;
                }
            }
            verify(textPixels > 10, "the text shows on the fill");
        }

        function test_progressBarSwallowsClicks() {
            view = clickCatcher.createObject(stage);
            var bar = progressComponent.createObject(view);
            bar.total = 1000;
            bar.progress = 500;
            waitForRendering(view);
            mouseClick(bar);
            compare(view.clicks, 0);
            mouseClick(view, 150, 50);
            compare(view.clicks, 1);
        }

        // --- pages

        function test_pages_data() {
            return [
                { tag: "history", component: historyPage, list: "historyList", key: 5, header: "History cleaning",
                  content: "Are you sure that you want to remove all history entries?", counter: "historyNewEntries",
                  searchBlocks: true },
                { tag: "recordings", component: recordingsPage, list: "recordingsList", key: 11,
                  header: "Recordings cleaning",
                  content: "Are you sure that you want to remove all recording entries?",
                  counter: "recordingNewEntries", searchBlocks: false },
                { tag: "voicemails", component: voicemailsPage, list: "voicemailsList", key: 9,
                  header: "Voicemails cleaning",
                  content: "Are you sure that you want to remove all voicemail entries?",
                  counter: "voicemailNewEntries", searchBlocks: true }
            ];
        }

        function test_pages(data) {
            view = data.component.createObject(stage, { visible: false });
            var list = findChild(view, data.list);
            verify(list);
            global[data.counter] = 3;
            listen(spy, list, "loadNextData");
            view.visible = true;
            compare(global[data.counter], 0, "showing the page clears its counter");
            compare(spy.count, 1, "an empty list asks for its first page");

            listen(spy, view, "searchTextChanged");
            findChild(view, "searchBar").text = "anna";
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "anna");
            compare(list.blocked, data.searchBlocks);
            midnightTimer.midnightStruck();
            compare(spy.count, 2, "midnight rebuilds the day headers");
            compare(spy.signalArguments[1][0], "anna");

            listen(spy, view, "removeAll");
            mouseClick(findChild(view, "deleteAllButton"));
            compare(messageBox.key, data.key);
            compare(messageBox.header, data.header);
            compare(messageBox.content, data.content);
            messageBox.cancelClicked();
            compare(spy.count, 0);
            messageBox.okClicked();
            compare(spy.count, 1);

            mouseClick(findChild(view, "closeButton"));
            compare(rootItem.collapsed, 1);
        }

        function test_historyViewChoice() {
            view = historyPage.createObject(stage);
            var dropdown = findChild(view, "typeDropdown");
            compare(dropdown.currentIndex, 0);
            compare(dropdown.itemsCount, 5);
            listen(spy, view, "typeModelChanged");
            dropdown.currentIndex = 3;
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], 3);
            compare(dropdown.currentText, "Missed");
        }
    }
}
