import QtQuick 2.15
import QtTest 1.15
import yod.types 1.0
import yod.components 1.0
import "qrc:/components/ui"

// The own-profile tab inside the real tab strip, with stand-ins for the main
// window's module area.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem

    width: 400
    height: 300

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }
    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }

    Item {
        id: rootItem
        property var currentModule
        property int collapsed: 0
        function showModule(module) { currentModule = module; }
        function collapseModule() { ++collapsed; currentModule = undefined; }
    }
    Item { id: profileDetails }

    CallsTabViewModel { id: callTabsModel; objectName: "callTabsModel" }

    ProfileAndCallsView { id: strip; width: 344 }

    SignalSpy { id: detailsSpy; signalName: "requestProfileDetails" }
    SignalSpy { id: patchSpy; signalName: "patchProfile" }

    TestCase {
        name: "ProfileTab"
        when: windowShown

        readonly property var touched: ["rootItemState", "ownUserId", "ownProfileTextNote", "profileTextNote",
            "selectedUserId", "selectedContactGroupType", "ownProfileName", "ownProfileSurname"]
        property var saved: ({})
        property var tab: null

        function find(name) {
            return findChild(tab, name);
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function init() {
            for (var i = 0; i < touched.length; ++i)
                saved[touched[i]] = global[touched[i]];
            tab = findChild(strip, "profile");
            verify(tab, "the tab is loaded with the strip");
            detailsSpy.target = tab;
            patchSpy.target = tab;
            detailsSpy.clear();
            patchSpy.clear();
            rootItem.currentModule = undefined;
            rootItem.collapsed = 0;
        }

        function cleanup() {
            find("noteLine").focus = false;
            for (var i = 0; i < touched.length; ++i)
                global[touched[i]] = saved[touched[i]];
            strip.tabView.blocked = false;
        }

        function test_avatarClick_data() {
            return [
                { tag: "module area closed", state: "normal", requests: 1, collapsed: 0, shown: true },
                { tag: "module area open", state: "expanded", requests: 0, collapsed: 1, shown: false }
            ];
        }

        function test_avatarClick(data) {
            global.rootItemState = data.state;
            mouseClick(find("avatarArea"));
            compare(detailsSpy.count, data.requests);
            compare(rootItem.collapsed, data.collapsed);
            compare(rootItem.currentModule === profileDetails, data.shown);
        }

        function test_noteEdit_data() {
            return [
                { tag: "own card shown", group: YODTypes.UsersGroup, typed: "Busy",
                  patches: 1, ownNote: "Busy", cardNote: "Busy" },
                { tag: "contact with the own id shown", group: YODTypes.ContactsGroup, typed: "Busy",
                  patches: 1, ownNote: "Busy", cardNote: "Card note" },
                { tag: "same text again", group: YODTypes.UsersGroup, typed: "Old",
                  patches: 0, ownNote: "Old", cardNote: "Card note" }
            ];
        }

        function test_noteEdit(data) {
            global.ownUserId = "7";
            global.selectedUserId = "7";
            global.selectedContactGroupType = data.group;
            global.ownProfileTextNote = "Old";
            global.profileTextNote = "Card note";
            var note = find("noteLine");
            compare(note.text, "Old");
            mouseClick(note);
            verify(note.activeFocus);
            verify(strip.tabView.blocked, "tab clicks wait while the note is edited");
            note.selectAll();
            typeText(data.typed);
            keyClick(Qt.Key_Return);
            verify(!note.activeFocus);
            verify(!strip.tabView.blocked);
            compare(patchSpy.count, data.patches);
            compare(global.ownProfileTextNote, data.ownNote);
            compare(global.profileTextNote, data.cardNote);
        }

        function test_noteLeftByClickElsewhere() {
            global.ownUserId = "7";
            global.selectedUserId = "";
            global.ownProfileTextNote = "";
            var note = find("noteLine");
            compare(note.placeholderText, "What am I doing?");
            mouseClick(note);
            typeText("Out");
            note.focus = false;
            compare(patchSpy.count, 1);
            compare(global.ownProfileTextNote, "Out");
            verify(!strip.tabView.blocked);
        }

        function test_nameSelectionBlocksStrip() {
            global.ownProfileName = "Ann";
            global.ownProfileSurname = "Lee";
            var name = find("ownName");
            compare(name.text, "Ann Lee");
            mouseClick(name);
            verify(strip.tabView.blocked);
            name.hide();
            verify(!strip.tabView.blocked);
        }

        function test_noteFollowsServiceUnlessTyping() {
            global.ownProfileTextNote = "First";
            var note = find("noteLine");
            compare(note.text, "First");
            mouseClick(note);
            note.selectAll();
            typeText("Mine");
            global.ownProfileTextNote = "From the service";
            compare(note.text, "Mine");
            note.focus = false;
            // leaving the line saves what the user typed
            compare(global.ownProfileTextNote, "Mine");
            global.ownProfileTextNote = "Later";
            compare(note.text, "Later");
        }
    }
}
