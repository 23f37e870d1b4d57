import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import yod.types 1.0
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The contact list and grid inside a stand-in for the main window: the names
// the views reach (window, rootItem, the module pages, the message window, the
// validators) are declared here as the main window declares them. The rows
// are a list model with the roles of the directory rows.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem
    property bool connected: true
    property bool fullScreen: false
    signal initUserSchedules(string userId)

    function isFullScreen() {
        return fullScreen;
    }

    width: 1000
    height: 700

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    MessageWindow { id: messageBox }

    // the module area: records what was shown and collapsed
    Item {
        id: rootItem
        property var currentModule
        property var shown: []
        property int collapsed: 0
        function showModule(module) {
            shown.push(module);
            currentModule = module;
            global.rootItemState = "expanded";
        }
        function collapseModule() {
            ++collapsed;
            currentModule = undefined;
            global.rootItemState = "normal";
        }
        function reset() {
            shown = [];
            collapsed = 0;
            currentModule = undefined;
        }
    }
    Item { id: profileDetails }
    Item { id: userSchedules }
    Item { id: contactsGrid }
    Item { id: queueDetails; visible: false }
    Item { id: chat; property int tabsCount: 0; property string currentTabId: "" }
    Item {
        id: contactCreator
        property var item: QtObject {
            property var initArgs: []
            function init(num, cid) { initArgs = [num, cid]; }
        }
    }

    ListModel { id: rows }
    Component { id: fieldsComponent; ListModel {} }

    function fields(values) {
        var model = fieldsComponent.createObject(window);
        for (var i = 0; i < values.length; ++i)
            model.append({ identifier: "f" + i, field: values[i], type: "number" });
        return model;
    }

    // a row with every role the delegates read
    function row(extra) {
        var r = {
            identifier: "7_user", contactId: "7", contactName: "Anna", contactSurname: "Berg", contactAvatar: "",
            userStatus: YODTypes.UserStatusIdle, textNote: "At the desk", folderName: "", folderId: "",
            folderExpanded: false, groupType: YODTypes.UsersGroup, favouriteLevel: 0, isGroup: false,
            extensionNumber: "107", creatorId: "", waitForIdle: false, callingEnable: true,
            activeProfileType: YODTypes.DefaultProfile, activeProfileName: "Available", activeEventIcon: "",
            activeEventColor: "", activeEventName: "", activeEventEndTime: "", nextEventIcon: "", nextEventColor: "",
            nextEventName: "", nextEventStartTime: ""
        };
        for (var key in extra)
            r[key] = extra[key];
        return r;
    }

    function fill(list) {
        rows.clear();
        for (var i = 0; i < list.length; ++i)
            rows.append(list[i]);
    }

    Item {
        id: stage
        width: parent.width
        height: parent.height - 40
    }

    Component { id: listComponent; ContactsList { width: 344; height: 500 } }
    Component { id: gridComponent; ContactsGrid { width: 900; height: 500 } }

    SignalSpy { id: spy }

    TestCase {
        id: test
        name: "ContactViews"
        when: windowShown

        property var page: null
        property var saved: ({})
        readonly property var touched: ["contactsListViewMode", "contactsListGroupChecked", "contactsListExpanded",
            "contactsListColumnsCount", "ownUserId", "selectedUserId", "selectedContactGroupType", "rootItemState",
            "nextScheduleOnUser", "scheduleUserId", "currentPhoneNumber"]

        function init() {
            for (var i = 0; i < touched.length; ++i)
                saved[touched[i]] = global[touched[i]];
            global.contactsListViewMode = YODTypes.ExtendedContactsList;
            global.contactsListGroupChecked = 1;
            global.ownUserId = "1";
            global.nextScheduleOnUser = false;
            global.rootItemState = "normal";
            global.currentPhoneNumber = "";
            rootItem.reset();
            window.fullScreen = false;
            rows.clear();
        }

        function cleanup() {
            messageBox.visible = false;
            if (page)
                page.destroy();
            page = null;
            spy.clear();
            spy.signalName = "";
            spy.target = null;
            wait(0);
            for (var i = 0; i < touched.length; ++i)
                global[touched[i]] = saved[touched[i]];
        }

        function openList(list) {
            global.contactsListExpanded = false;
            fill(list);
            page = listComponent.createObject(stage);
            page.listView.model = rows;
            waitForRendering(page);
            return page;
        }

        function openGrid(list) {
            global.contactsListExpanded = true;
            fill(list);
            page = gridComponent.createObject(stage);
            page.gridView.model = rows;
            waitForRendering(page);
            return page;
        }

        function delegateAt(view, i) {
            view.positionViewAtIndex(i, 0);
            var d = null;
            tryVerify(function () {
                var items = view.contentItem.children;
                for (var k = 0; k < items.length; ++k) {
                    if (items[k].host !== undefined && items[k].row && items[k].row.index === i) {
                        d = items[k];
                        return true;
                    }
                }
                return false;
            }, 2000, "delegate " + i);
            return d;
        }

        function hover(d) {
            mouseMove(d, 10, 10);
            tryVerify(function () { return d.buttonsShown; }, 1000, "the buttons show on hover");
        }

        function listen(target, signal) {
            spy.signalName = "";
            spy.target = target;
            spy.signalName = signal;
            spy.clear();
        }

        function test_rowHeights_data() {
            return [
                { tag: "list header, grouped", grid: false, mode: YODTypes.ExtendedContactsList, grouped: 1,
                  header: true, height: 25 },
                { tag: "list header, not grouped", grid: false, mode: YODTypes.ExtendedContactsList, grouped: 0,
                  header: true, height: 0 },
                { tag: "list, extended", grid: false, mode: YODTypes.ExtendedContactsList, grouped: 1,
                  header: false, height: 62 },
                { tag: "list, slim", grid: false, mode: YODTypes.SlimContactsList, grouped: 1, header: false, height: 30 },
                { tag: "grid, extended", grid: true, mode: YODTypes.ExtendedContactsList, grouped: 1,
                  header: false, height: 74 },
                { tag: "grid, slim", grid: true, mode: YODTypes.SlimContactsList, grouped: 1, header: false, height: 30 }
            ];
        }

        function test_rowHeights(data) {
            global.contactsListViewMode = data.mode;
            global.contactsListGroupChecked = data.grouped;
            var r = row({ isGroup: data.header, folderName: "Sales", folderId: "4" });
            var view = data.grid ? openGrid([r]).gridView : openList([r]).listView;
            var d = delegateAt(view, 0);
            compare(d.height, data.height);
            if (data.grid)
                compare(view.cellHeight, data.height);
        }

        function test_unknownViewModeGivesNoHeight() {
            var d = delegateAt(openList([row({})]).listView, 0);
            ignoreWarning("undefined contact list view mode");
            global.contactsListViewMode = 5;
            compare(d.height, 0);
        }

        function test_slimModeHidesAvatarAndSecondLine() {
            global.contactsListViewMode = YODTypes.SlimContactsList;
            var d = delegateAt(openList([row({ nextEventIcon: "qrc:///images/ui/noAvatarDarkSmall.png",
                                               nextEventStartTime: new Date().toISOString() })]).listView, 0);
            verify(!findChild(d, "avatar").visible);
            verify(!findChild(d, "secondLine").visible);
            verify(!findChild(d, "nextStrip").visible);
            var name = findChild(d, "name");
            fuzzyCompare(name.y + name.height / 2, d.height / 2, 1, "the name sits in the middle");
        }

        function test_folderHeaderAsksToCollapseAndExpand_data() {
            return [{ tag: "expanded", expanded: true, rotation: 180 }, { tag: "collapsed", expanded: false, rotation: 0 }];
        }

        function test_folderHeaderAsksToCollapseAndExpand(data) {
            var p = openList([row({ isGroup: true, folderName: "Sales", folderId: "4", folderExpanded: data.expanded })]);
            listen(p, "expandFolder");
            var d = delegateAt(p.listView, 0);
            verify(findChild(d, "folderHeader").visible);
            verify(!findChild(d, "contactPart").visible);
            var button = findChild(d, "folderButton");
            compare(findChild(button, "icon").rotation, data.rotation);
            mouseClick(button);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "4");
            compare(spy.signalArguments[0][1], !data.expanded);
        }

        function test_buttonsByRow_data() {
            var own = { contactId: "1", identifier: "1_user" };
            var contact = { groupType: YODTypes.ContactsGroup, identifier: "9_contact", contactId: "9" };
            return [
                { tag: "own user", extra: own, shown: ["favouriteButton", "callExtensionButton"],
                  hidden: ["pickupButton", "waitForIdleButton", "chatDropdown", "removeButton"] },
                { tag: "own user ringing", extra: { contactId: "1", userStatus: YODTypes.UserStatusRinging },
                  shown: [], hidden: ["pickupButton", "waitForIdleButton", "chatDropdown"] },
                { tag: "other user ringing", extra: { userStatus: YODTypes.UserStatusRinging },
                  shown: ["pickupButton", "waitForIdleButton", "chatDropdown", "callExtensionButton"],
                  hidden: ["removeButton", "callNumberDropdown"] },
                { tag: "other user idle", extra: {}, shown: ["chatDropdown"], hidden: ["pickupButton", "waitForIdleButton"] },
                { tag: "other user unavailable", extra: { userStatus: YODTypes.UserStatusUnavailable }, shown: [],
                  hidden: ["waitForIdleButton"] },
                { tag: "own contact", extra: Object.assign({ creatorId: "1", numbers: ["555 1234"] }, contact),
                  shown: ["removeButton", "callNumberDropdown", "favouriteButton"],
                  hidden: ["chatDropdown", "callExtensionButton", "queueButton"] },
                { tag: "contact by someone else", extra: Object.assign({ creatorId: "2" }, contact), shown: [],
                  hidden: ["removeButton", "callNumberDropdown"] },
                { tag: "contact with an address", extra: Object.assign({ mails: ["a@example.com"] }, contact),
                  shown: ["emailDropdown"], hidden: [] }
            ];
        }

        function test_buttonsByRow(data) {
            var extra = Object.assign({}, data.extra);
            var r = row(extra);
            r.phoneNumbers = fields(extra.numbers || []);
            r.emails = fields(extra.mails || []);
            var d = delegateAt(openList([r]).listView, 0);
            hover(d);
            for (var i = 0; i < data.shown.length; ++i)
                verify(findChild(d, data.shown[i]).visible, data.shown[i] + " shown");
            for (var j = 0; j < data.hidden.length; ++j)
                verify(!findChild(d, data.hidden[j]).visible, data.hidden[j] + " hidden");
        }

        function test_separatorOnlyAfterAVisibleButton() {
            var d = delegateAt(openList([row({ contactId: "1" })]).listView, 0);
            hover(d);
            // the first visible button of an own user row is the favourite
            verify(!findChild(d, "favouriteButton").leftBorderLineVisible);
            verify(findChild(d, "callExtensionButton").leftBorderLineVisible);
        }

        function test_removeAsksWithKey2() {
            var p = openList([row({ groupType: YODTypes.ContactsGroup, identifier: "9_contact", contactId: "9",
                                    creatorId: "1" })]);
            listen(p, "removeFromListClicked");
            var d = delegateAt(p.listView, 0);
            hover(d);
            mouseClick(findChild(d, "removeButton"));
            compare(messageBox.key, 2);
            compare(messageBox.userData1, "9_contact");
            compare(messageBox.header, "Removing Contact");
            compare(messageBox.content, "Are you sure you would like to remove this contact?");
            verify(messageBox.okButtonVisible && messageBox.cancelButtonVisible);
            messageBox.visible = false;
            compare(spy.count, 0, "nothing before the answer");
            messageBox.key = 16;
            messageBox.okClicked();
            compare(spy.count, 0, "another question's answer is not this one's");
            messageBox.key = 2;
            messageBox.okClicked();
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "9_contact");
        }

        function test_favouriteToggles_data() {
            return [{ tag: "add", level: 0, signal: "addToFavouritesClicked" },
                    { tag: "remove", level: 2, signal: "removeFromFavouritesClicked" }];
        }

        function test_favouriteToggles(data) {
            var p = openList([row({ favouriteLevel: data.level })]);
            listen(p, data.signal);
            var d = delegateAt(p.listView, 0);
            hover(d);
            var button = findChild(d, "favouriteButton");
            compare(button.toggled, data.level !== 0);
            mouseClick(button);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "7_user");
            compare(button.toggled, data.level === 0, "the button shows the click until the reply");
        }

        function test_waitForIdleAsksForTheOtherState_data() {
            return [{ tag: "on", waiting: false }, { tag: "off", waiting: true }];
        }

        function test_waitForIdleAsksForTheOtherState(data) {
            var p = openList([row({ userStatus: YODTypes.UserStatusInUse, waitForIdle: data.waiting })]);
            listen(p, "waitForIdleClicked");
            var d = delegateAt(p.listView, 0);
            hover(d);
            mouseClick(findChild(d, "waitForIdleButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "7_user");
            compare(spy.signalArguments[0][1], !data.waiting);
        }

        function test_callButtons() {
            var contact = row({ groupType: YODTypes.ContactsGroup, identifier: "9_contact", contactId: "9" });
            contact.phoneNumbers = fields(["555 1234"]);
            var p = openList([row({}), contact]);
            var user = delegateAt(p.listView, 0);
            listen(p, "callNumberRequest");
            hover(user);
            mouseClick(findChild(user, "callExtensionButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "107");

            var other = delegateAt(p.listView, 1);
            listen(p, "callRequest");
            hover(other);
            var dropdown = findChild(other, "callNumberDropdown");
            mouseClick(dropdown);
            compare(spy.count, 1, "one number is called at the first click");
            compare(spy.signalArguments[0][0], "9_contact");
            compare(spy.signalArguments[0][1], "f0");
            verify(!dropdown.expanded);
        }

        function test_callDisabledWhileCallingIsOff() {
            var d = delegateAt(openList([row({ callingEnable: false })]).listView, 0);
            hover(d);
            verify(!findChild(d, "callExtensionButton").enabled);
        }

        function test_clickShowsOrCollapsesDetails_data() {
            return [
                { tag: "another row", selected: "8", state: "expanded", current: "details", full: false, collapse: false },
                { tag: "shown row", selected: "7", state: "expanded", current: "details", full: false, collapse: true },
                { tag: "shown row, details closed", selected: "7", state: "normal", current: "", full: false,
                  collapse: false },
                { tag: "shown row, another module", selected: "7", state: "expanded", current: "schedules", full: false,
                  collapse: false },
                { tag: "shown row, full screen", selected: "7", state: "expanded", current: "details", full: true,
                  collapse: false },
                { tag: "same id, other group", selected: "7", group: YODTypes.ContactsGroup, state: "expanded",
                  current: "details", full: false, collapse: false }
            ];
        }

        function test_clickShowsOrCollapsesDetails(data) {
            var p = openList([row({})]);
            global.selectedUserId = data.selected;
            global.selectedContactGroupType = data.group !== undefined ? data.group : YODTypes.UsersGroup;
            global.rootItemState = data.state;
            rootItem.currentModule = data.current === "details" ? profileDetails
                                                                : data.current === "schedules" ? userSchedules : undefined;
            window.fullScreen = data.full;
            listen(p, "requestProfileDetails");
            var d = delegateAt(p.listView, 0);
            mouseClick(d, d.width / 2, d.height - 5);
            compare(p.listView.currentIndex, 0);
            if (data.collapse) {
                compare(rootItem.collapsed, 1);
                compare(spy.count, 0);
            } else {
                compare(rootItem.collapsed, 0);
                compare(spy.count, 1);
                compare(spy.signalArguments[0][0], "7_user");
                compare(rootItem.currentModule, profileDetails);
            }
        }

        function test_nameColourByStatus_data() {
            var avatar = styleObject.nightStyle.avatar;
            var text1 = styleObject.nightStyle.contacts.textColor1;
            return [
                { tag: "idle", status: YODTypes.UserStatusIdle, colour: text1 },
                { tag: "unavailable", status: YODTypes.UserStatusUnavailable, colour: avatar.state1Color },
                { tag: "extension removed", status: YODTypes.ExtensionRemoved, colour: avatar.state1Color },
                { tag: "ringing", status: YODTypes.UserStatusRinging, colour: avatar.state3Color },
                { tag: "in use and ringing", status: YODTypes.UserStatusInUseAndRinging, colour: avatar.state3Color },
                { tag: "busy", status: YODTypes.UserStatusBusy, colour: avatar.state4Color },
                { tag: "in use and hold", status: YODTypes.UserStatusInUseAndHold, colour: avatar.state4Color },
                { tag: "unknown", status: 3, colour: text1 }
            ];
        }

        function test_nameColourByStatus(data) {
            var d = delegateAt(openList([row({ userStatus: data.status })]).listView, 0);
            var name = findChild(d, "name");
            verify(Qt.colorEqual(name.color, data.colour), String(name.color));
            compare(name.text, "Anna Berg");
            compare(name.textFormat, Text.PlainText);
        }

        function test_secondLine_data() {
            var end = new Date();
            end.setHours(23, 59, 0, 0);
            return [
                { tag: "note", schedules: false, extra: {}, text: "At the desk" },
                { tag: "forced profile", schedules: true, extra: { activeProfileType: YODTypes.ForcedProfile,
                  activeProfileName: "Away" }, text: "Away\nUntil further notice" },
                { tag: "active event", schedules: true, extra: { activeProfileType: YODTypes.ScheduledProfile,
                  activeEventName: "Meeting", activeEventEndTime: end.toISOString() }, text: "Meeting\nEnds at 23:59" },
                { tag: "nothing scheduled", schedules: true, extra: { activeProfileName: "Available" }, text: "Available" }
            ];
        }

        function test_secondLine(data) {
            global.nextScheduleOnUser = data.schedules;
            var d = delegateAt(openList([row(data.extra)]).listView, 0);
            compare(findChild(d, "secondLine").text, data.text);
        }

        function test_eventTimeNamesTheDayWhenNotToday() {
            var d = delegateAt(openList([row({})]).listView, 0);
            var today = new Date();
            today.setHours(9, 30, 0, 0);
            compare(d.eventTime(today.toISOString()), "09:30");
            var other = new Date(today.getTime() + 2 * 24 * 3600 * 1000);
            compare(d.eventTime(other.toISOString()), "09:30 " + Qt.formatDateTime(other, "dd/MM"));
        }

        function test_headerButtons() {
            var p = openList([row({})]);
            mouseClick(findChild(p, "slimButton"));
            compare(global.contactsListViewMode, YODTypes.SlimContactsList);
            compare(findChild(findChild(p, "slimButton"), "icon").image, "detailedListIcon");
            mouseClick(findChild(p, "createContactButton"));
            compare(contactCreator.item.initArgs, ["", ""]);
            compare(rootItem.currentModule, contactCreator);
            mouseClick(findChild(p, "gridButton"));
            compare(rootItem.currentModule, contactsGrid);
        }

        function test_filterFinishedScrollsToTop() {
            var list = [];
            for (var i = 0; i < 40; ++i)
                list.push(row({ identifier: i + "_user", contactId: String(i + 10) }));
            var p = openList(list);
            p.listView.contentY = 600;
            p.filterContactsFinished();
            compare(p.listView.contentY, p.listView.originY);
        }

        function test_gridCellsShareTheWidth_data() {
            return [{ tag: "one", columns: 1 }, { tag: "two", columns: 2 }, { tag: "three", columns: 3 }];
        }

        function test_gridCellsShareTheWidth(data) {
            global.contactsListColumnsCount = data.columns;
            var p = openGrid([row({})]);
            compare(p.gridView.cellWidth, Math.floor(p.gridView.width / data.columns));
            compare(delegateAt(p.gridView, 0).width, p.gridView.cellWidth);
        }

        function test_gridReportsScrolling() {
            global.contactsListColumnsCount = 2;
            var list = [];
            for (var i = 0; i < 60; ++i)
                list.push(row({ identifier: i + "_user", contactId: String(i + 10) }));
            var p = openGrid(list);
            listen(p, "gridContentYChanged");
            p.gridView.contentY = p.gridView.originY + 148;
            verify(spy.count >= 1);
            var last = spy.signalArguments[spy.count - 1];
            compare(last[0], 148);
            compare(last[1], 74);
            compare(last[2], p.gridView.height);

            // the animated scroll reports nothing until it ends
            spy.clear();
            p.scrollToY(296);
            tryCompare(p.gridView, "contentY", p.gridView.originY + 296, 1000);
            compare(spy.count, 0);
        }

        function test_folderClickAsksToScroll() {
            var p = openGrid([row({})]);
            listen(p, "scrollToFolderRequest");
            p.foldersList.clicked("5");
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "5");
            compare(spy.signalArguments[0][1], p.gridView.cellHeight);
        }

        function test_folderListWidth() {
            var p = openGrid([row({})]);
            compare(p.foldersList.width, 40);
            mouseClick(findChild(p, "foldersButton"));
            verify(p.foldersList.expanded);
            tryCompare(p.foldersList, "width", 180, 1000);
            tryCompare(findChild(p, "foldersButton"), "width", 180, 1000, "the header button follows the column");
        }

        function test_gridRemoveAnswer() {
            var p = openGrid([row({})]);
            listen(p, "removeFromListClicked");
            messageBox.key = 2;
            messageBox.userData1 = "9_contact";
            messageBox.okClicked();
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "9_contact");
        }

        function test_onlyTheShownViewHasTheModel() {
            global.contactsListExpanded = false;
            page = listComponent.createObject(stage);
            compare(page.listView.model, global.contacts);
            global.contactsListExpanded = true;
            compare(page.listView.model, 0);
            page.destroy();
            page = gridComponent.createObject(stage);
            compare(page.gridView.model, global.contacts);
            global.contactsListExpanded = false;
            compare(page.gridView.model, 0);
        }
    }
}
