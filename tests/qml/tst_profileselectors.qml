import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/ui"

// The presence-profile widgets: the icon, the profiles pull-down, the time
// choices that force or schedule a profile, and the profile drop-down.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem

    width: 600
    height: 500

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    // the strip the selector blocks while it is open
    Item { id: tabView; property bool blocked: false }

    ListModel {
        id: profiles
        ListElement {
            profileId: "p1"; profileName: "Available"; profileIcon: ""; profileColor: "#00ff00"
            profileFirstApiCalendarId: "k1"
        }
        ListElement {
            profileId: "p2"; profileName: "Lunch"; profileIcon: ""; profileColor: "#ff0000"
            profileFirstApiCalendarId: ""
        }
        ListElement {
            profileId: "p3"; profileName: "Meeting"; profileIcon: ""; profileColor: "#0000ff"
            profileFirstApiCalendarId: "k3"
        }
    }

    Component { id: iconComponent; ProfileIcon { x: 10; y: 10; color: "red" } }
    Component { id: selectorComponent; ProfilesSelector { y: 40; width: 250; model: profiles } }
    Component { id: timeComponent; TimeSelector { y: 40; width: 250 } }
    Component { id: dropdownComponent; ProfileDropdown { x: 10; y: 10; width: 250; dataModel: profiles } }

    TestCase {
        id: test
        name: "ProfileSelectors"
        when: windowShown

        property var item: null
        property bool signedIn: false

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function cleanup() {
            if (item)
                item.destroy();
            item = null;
            window.currentItem = undefined;
            wait(0);
        }

        function make(component, properties) {
            item = createTemporaryObject(component, window, properties || {});
            verify(item);
            return item;
        }

        function child(name) {
            var found = findChild(item, name);
            verify(found, name);
            return found;
        }

        function click(target) {
            mouseClick(target, target.width / 2, target.height / 2);
        }

        function twoDigits(n) {
            return n < 10 ? "0" + n : "" + n;
        }

        function clockIn(seconds) {
            var end = new Date(Date.now() + seconds * 1000);
            return twoDigits(end.getHours()) + ":" + twoDigits(end.getMinutes());
        }

        function test_iconClicks() {
            make(iconComponent);
            var clicked = createTemporaryObject(signalSpyComponent, test, { target: item, signalName: "clicked" });
            compare(item.width, 20);
            mouseMove(item, 5, 5);
            tryCompare(item, "containsMouse", true);
            click(item);
            compare(clicked.count, 1);
        }

        function test_selectorChoosesAProfile() {
            make(selectorComponent);
            var chosen = createTemporaryObject(signalSpyComponent, test,
                                               { target: item, signalName: "profileSelected" });
            compare(item.height, 0);
            verify(!item.visible);
            item.expanded = true;
            compare(window.currentItem, item);
            tryCompare(item, "height", 4 * 26 + 2);
            compare(child("profileRow1").children[2].text, "Lunch");
            click(child("profileRow1"));
            compare(chosen.count, 1);
            compare(chosen.signalArguments[0][0], "p2");
            compare(chosen.signalArguments[0][1], "");
            compare(chosen.signalArguments[0][2], "Lunch");
            verify(!item.expanded);
            tryCompare(item, "height", 0);
        }

        function test_selectorCoversTheTabAbove() {
            make(selectorComponent);
            item.expanded = true;
            tryCompare(item, "height", 4 * 26 + 2);
            verify(item.containsPoint(10, -27));
            verify(item.containsPoint(10, item.height - 1));
            verify(!item.containsPoint(10, -28));
            verify(!item.containsPoint(item.width, 10));
        }

        function test_alwaysForcesTheProfile() {
            verify(signedIn, "signed in to the local service");
            make(timeComponent, { profileId: "p3", profileCalendarId: "k3", profileName: "Meeting" });
            item.expanded = true;
            tryCompare(item, "height", 6 * 26 + 2);
            testHooks.clearRequests();
            click(child("row_always"));
            verify(!item.expanded);
            tryVerify(function () { return testHooks.requestPaths("POST").indexOf("/user/profile/p3") >= 0; }, 5000);
            compare(testHooks.requestPaths("POST").length, 1);
        }

        function test_timedChoiceSchedulesOnTheApiCalendar_data() {
            return [{ tag: "15 m", row: "row_15m" }, { tag: "1 h", row: "row_1h" }, { tag: "custom", row: "customArea" }];
        }

        function test_timedChoiceSchedulesOnTheApiCalendar(data) {
            verify(signedIn, "signed in to the local service");
            make(timeComponent, { profileId: "p3", profileCalendarId: "k3", profileName: "Meeting" });
            item.expanded = true;
            tryCompare(item, "height", 6 * 26 + 2);
            testHooks.clearRequests();
            var target = child(data.row);
            mouseClick(target, target.width - 5, target.height / 2);
            verify(!item.expanded);
            tryVerify(function () { return testHooks.requestPaths("POST").indexOf("/calendar/k3/schedule") >= 0; },
                      5000);
        }

        function test_noApiCalendarOnlyForces() {
            make(timeComponent, { profileId: "p2", profileCalendarId: "", profileName: "Lunch" });
            item.expanded = true;
            tryCompare(item, "height", 6 * 26 + 2);
            verify(!child("row_15m").enabled);
            verify(!child("row_custom").enabled);
            verify(child("row_always").enabled);
        }

        function test_endTexts() {
            make(timeComponent, { profileId: "p3", profileCalendarId: "k3", profileName: "Meeting" });
            compare(child("hoursField").text, "2");
            compare(child("minutesField").text, "00");
            compare(item.customEnd(), "+2 hours 00 minutes");
            child("hoursField").text = "";
            // The text as typed: no hours at all.
            compare(item.customEnd(), "+ hours 00 minutes");
        }

        function test_previews() {
            make(timeComponent, { profileId: "p3", profileCalendarId: "k3", profileName: "Meeting" });
            item.expanded = true;
            var before = clockIn(15 * 60);
            tryVerify(function () {
                var shown = findChild(child("row_15m"), "endTime").text;
                return shown === before || shown === clockIn(15 * 60);
            }, 2000);
            var custom = child("customEndTime");
            var expected = [clockIn(2 * 3600), clockIn(2 * 3600 + 60)];
            verify(expected.indexOf(custom.text) >= 0, custom.text);
            // An empty field counts as nothing; the preview follows every edit.
            child("hoursField").text = "";
            child("minutesField").text = "5";
            verify([clockIn(300), clockIn(360)].indexOf(custom.text) >= 0, custom.text);
        }

        function test_tabMovesBetweenTheFields() {
            make(timeComponent, { profileCalendarId: "k3" });
            item.expanded = true;
            tryCompare(item, "height", 6 * 26 + 2);
            child("hoursField").forceActiveFocus();
            keyClick(Qt.Key_Tab);
            verify(child("minutesField").activeFocus);
            keyClick(Qt.Key_Backtab);
            verify(child("hoursField").activeFocus);
        }

        function test_dropdownFollowsTheCurrentRow() {
            make(dropdownComponent);
            compare(child("headerName").text, "Available");
            compare(item.firstApiCalendarId, "k1");
            item.setCurrentProfileId("p3");
            compare(item.currentIndex, 2);
            compare(child("headerName").text, "Meeting");
            compare(item.firstApiCalendarId, "k3");
            verify(Qt.colorEqual(child("headerIcon").color, "#0000ff"));
            // An id no row has changes nothing.
            item.setCurrentProfileId("p9");
            compare(item.currentIndex, 2);
            compare(child("headerName").text, "Meeting");
            item.currentIndex = 1;
            compare(child("headerName").text, "Lunch");
            compare(item.firstApiCalendarId, "");
        }

        function test_dropdownListOpensAndChooses() {
            make(dropdownComponent);
            click(child("headerArea"));
            verify(item.expanded);
            compare(window.currentItem, item);
            tryCompare(child("list"), "height", 3 * 34 + 2);
            verify(item.containsPoint(5, 36 + 3 * 34));
            click(child("row2"));
            verify(!item.expanded);
            compare(item.currentIndex, 2);
            compare(child("headerName").text, "Meeting");
        }

        function test_disabledDropdownStaysClosed() {
            make(dropdownComponent);
            item.enabled = false;
            verify(!child("indicator").visible);
            click(child("headerArea"));
            verify(!item.expanded);
        }
    }

    Component { id: signalSpyComponent; SignalSpy {} }
}
