import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import yod.types 1.0
import "qrc:/components/ui"
import "qrc:/modules/ui"

// The profile card, the contact form and their widgets inside a stand-in for
// the main window, with the real REST client signed in to the local service so
// that the requests they send can be read back.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem
    property bool connected: true
    signal initUserSchedules(string userId)

    function isFullScreen() {
        return false;
    }

    width: 1000
    height: 680

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    TipReceiver { id: tipReceiver; width: parent.width; y: parent.height - height }
    MessageWindow { id: messageBox }

    // the main window's validators
    RegularExpressionValidator {
        id: phoneNumberValidator
        objectName: "phoneNumberValidator"
        regularExpression: /^((\+|[0-9]+)[\s0-9]+)?(\([0-9\s]+\))?([0-9\s\*\-]+)(#?)([\s]*)$/
    }
    RegularExpressionValidator {
        id: emailValidator
        objectName: "emailValidator"
        regularExpression: /^[a-z0-9._%+-]+@[a-z0-9.-]+\.[a-z]{2,}$/i
    }

    Item {
        id: rootItem
        property var currentModule
        property int collapsed: 0
        function showModule(module) { currentModule = module; }
        function collapseModule() { ++collapsed; currentModule = undefined; }
    }
    Item { id: userSchedules }

    Component { id: fieldsComponent; ListModel {} }
    Component { id: detailsComponent; ProfileDetails { width: 1000; height: 640 } }
    Component { id: creatorComponent; ContactCreator { width: 1000; height: 640 } }
    Component { id: dropdownComponent; FieldsDropdown { image: "phoneIcon1" } }
    Component { id: editorComponent; AvatarEditor { width: 200; height: 246; useDialog: false } }
    Component {
        id: canvasComponent
        Canvas {
            width: 100
            height: 200
            renderStrategy: Canvas.Immediate
            onPaint: {
                var ctx = getContext("2d");
                ctx.fillStyle = "#336699";
                ctx.fillRect(0, 0, width, height);
            }
        }
    }

    function fields(type, values) {
        var model = fieldsComponent.createObject(window);
        for (var i = 0; i < values.length; ++i)
            model.append({ identifier: "f" + i, field: values[i], type: type });
        return model;
    }

    Item {
        id: stage
        anchors.fill: parent
    }

    SignalSpy { id: spy }

    TestCase {
        name: "ProfileDetails"
        when: windowShown

        property bool signedIn: false
        property var page: null
        property var saved: ({})
        readonly property var touched: ["selectedUserId", "selectedContactGroupType", "profileIsUser", "profileOrigin",
            "profileCreatorId", "profileOwnerId", "profileName", "profileSurname", "profileTextNote", "ownProfileName",
            "ownProfileSurname", "ownProfileTextNote", "profileAvatarId"]

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function init() {
            for (var i = 0; i < touched.length; ++i)
                saved[touched[i]] = global[touched[i]];
            rootItem.collapsed = 0;
            testHooks.clearRequests();
        }

        function cleanup() {
            messageBox.visible = false;
            if (page)
                page.destroy();
            page = null;
            spy.signalName = "";
            spy.target = null;
            spy.clear();
            wait(0);
            for (var i = 0; i < touched.length; ++i)
                global[touched[i]] = saved[touched[i]];
        }

        function show(selected, group, isUser, origin, creator, owner) {
            global.selectedUserId = selected;
            global.selectedContactGroupType = group;
            global.profileIsUser = isUser;
            global.profileOrigin = origin;
            global.profileCreatorId = creator;
            global.profileOwnerId = owner;
            global.profileName = "Anna";
            global.profileSurname = "Berg";
            global.profileTextNote = "Here";
            page = detailsComponent.createObject(stage);
            waitForRendering(page);
            return page;
        }

        // the card lays itself out for editing on the next frame
        function edit(p) {
            p.editMode = true;
            wait(50);
        }

        function showOwn() {
            return show(global.ownUserId, YODTypes.UsersGroup, true, "", "", "");
        }

        function listen(target, signal) {
            spy.signalName = "";
            spy.target = target;
            spy.signalName = signal;
            spy.clear();
        }

        function type(line, text) {
            line.forceActiveFocus();
            line.text = "";
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function fieldPaths(method) {
            return testHooks.requestPaths(method).filter(function (p) { return p.indexOf("/field") >= 0; });
        }

        function test_readOnly_data() {
            return [
                { tag: "own profile", own: true, readOnly: false },
                { tag: "another user", selected: "99", group: YODTypes.UsersGroup, isUser: true, origin: "api",
                  creator: "", owner: "", readOnly: true },
                { tag: "contact from elsewhere", selected: "5", group: YODTypes.ContactsGroup, isUser: false,
                  origin: "ldap", creator: "OWN", owner: "OWN", readOnly: true },
                { tag: "own api contact", selected: "5", group: YODTypes.ContactsGroup, isUser: false, origin: "api",
                  creator: "OWN", owner: "", readOnly: false },
                { tag: "api contact owned", selected: "5", group: YODTypes.ContactsGroup, isUser: false, origin: "api",
                  creator: "2", owner: "OWN", readOnly: false },
                { tag: "api contact of another", selected: "5", group: YODTypes.ContactsGroup, isUser: false,
                  origin: "api", creator: "2", owner: "", readOnly: true },
                { tag: "contact with the own id", selected: "OWN", group: YODTypes.ContactsGroup, isUser: false,
                  origin: "api", creator: "2", owner: "", readOnly: true }
            ];
        }

        function test_readOnly(data) {
            verify(signedIn, "signed in to the local service");
            var own = global.ownUserId;
            function id(v) { return v === "OWN" ? own : v; }
            var p = data.own ? showOwn() : show(id(data.selected), data.group, data.isUser, data.origin,
                                                 id(data.creator), id(data.owner));
            compare(p.readOnly, data.readOnly);
            compare(findChild(p, "editButton").visible, !data.readOnly);
        }

        function test_selectionChangeLeavesEditing() {
            var p = showOwn();
            edit(p);
            p.avatarEditor.visible = true;
            global.selectedUserId = "99";
            verify(!p.editMode);
            verify(!p.avatarEditor.visible);
        }

        function test_sameNumberTwiceIsOneEntry() {
            var p = showOwn();
            listen(p, "createField");
            edit(p);
            var section = findChild(p, "workSection");
            for (var i = 0; i < 2; ++i) {
                type(section.addLine, "555 100");
                mouseClick(findChild(section, "addButton"));
            }
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "");
            compare(spy.signalArguments[0][1], "555 100");
            compare(spy.signalArguments[0][2], "work");
            compare(p.fieldsBuffer.length, 1);
            compare(section.addLine.text, "");
        }

        function test_addedThenRemovedSendsNothing() {
            var p = showOwn();
            edit(p);
            var section = findChild(p, "mobileSection");
            type(section.addLine, "600 700");
            keyClick(Qt.Key_Return);
            compare(p.fieldsBuffer.length, 1);
            p.removeField("600 700", "mobile", "");
            compare(p.fieldsBuffer.length, 0);
            mouseClick(findChild(p, "saveButton"));
            wait(300);
            compare(fieldPaths("POST").length, 0);
            compare(fieldPaths("DELETE").length, 0);
        }

        function test_removingAServiceFieldSendsOneDelete_data() {
            return [{ tag: "own profile", own: true, kind: "user" },
                    { tag: "contact with the own id", own: false, kind: "contact" }];
        }

        function test_removingAServiceFieldSendsOneDelete(data) {
            verify(signedIn);
            var p = data.own ? showOwn() : show(global.ownUserId, YODTypes.ContactsGroup, false, "api",
                                                global.ownUserId, "");
            var section = findChild(p, "homeSection");
            section.fieldModel = fields("home", ["555 200"]);
            p.addField("f0", "555 200", "home", true);
            edit(p);
            var rowItem = findChild(section, "fieldRow0");
            mouseClick(findChild(rowItem, "removeButton"));
            verify(!rowItem.visible, "the removed row is hidden");
            compare(p.fieldsBuffer[0].value, "");
            listen(p, "saveRequest");
            var sb = findChild(p, "saveButton");
            mouseClick(sb);
            compare(spy.count, 1);
            compare(p.fieldsBuffer.length, 0);
            tryVerify(function () { return fieldPaths("DELETE").length === 1; }, 5000);
            compare(fieldPaths("DELETE")[0], "/" + data.kind + "/" + global.ownUserId + "/field/f0");
        }

        function test_saveSendsNewFieldsAndCopiesTheLines_data() {
            return [{ tag: "own profile", own: true, kind: "user" },
                    { tag: "contact with the own id", own: false, kind: "contact" }];
        }

        function test_saveSendsNewFieldsAndCopiesTheLines(data) {
            verify(signedIn);
            global.ownProfileName = "Old";
            var p = data.own ? showOwn() : show(global.ownUserId, YODTypes.ContactsGroup, false, "api",
                                                global.ownUserId, "");
            edit(p);
            var name = findChild(p, "nameLine");
            type(name, "Nina");
            var email = findChild(p, "emailSection");
            type(email.addLine, "nina@example.com");
            mouseClick(findChild(email, "addButton"));
            mouseClick(findChild(p, "saveButton"));
            verify(!p.editMode);
            compare(global.profileName, "Nina");
            compare(global.ownProfileName, data.own ? "Nina" : "Old");
            tryVerify(function () { return fieldPaths("POST").length === 1; }, 5000);
            compare(fieldPaths("POST")[0], "/" + data.kind + "/" + global.ownUserId + "/field");
        }

        function test_cancelAsksForTheRowAgain_data() {
            return [{ tag: "user", group: YODTypes.UsersGroup, suffix: "_user" },
                    { tag: "contact", group: YODTypes.ContactsGroup, suffix: "_contact" }];
        }

        function test_cancelAsksForTheRowAgain(data) {
            var p = show("5", data.group, false, "api", global.ownUserId, "");
            edit(p);
            type(findChild(p, "nameLine"), "Unsaved");
            listen(p, "requestProfileDetails");
            mouseClick(findChild(p, "cancelButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "5" + data.suffix);
            verify(!p.editMode);
            // the refill the module makes then shows in the lines again
            global.profileName = "Refilled";
            compare(findChild(p, "nameLine").text, "Refilled");
        }

        function test_sectionsUseTheValidators_data() {
            return [
                { tag: "office", section: "workSection", validator: "phoneNumberValidator", bad: "+", good: "+48 123" },
                { tag: "mobile", section: "mobileSection", validator: "phoneNumberValidator", bad: "+", good: "600 100" },
                { tag: "home", section: "homeSection", validator: "phoneNumberValidator", bad: "(", good: "22 100" },
                { tag: "number", section: "numberSection", validator: "phoneNumberValidator", bad: "+4", good: "100" },
                { tag: "email", section: "emailSection", validator: "emailValidator", bad: "nina@", good: "n@example.com" }
            ];
        }

        function test_sectionsUseTheValidators(data) {
            var p = showOwn();
            edit(p);
            var section = findChild(p, data.section);
            compare(section.addLine.validator.objectName, data.validator);
            var add = findChild(section, "addButton");
            type(section.addLine, data.bad);
            verify(!add.enabled, "refused: " + data.bad);
            type(section.addLine, data.good);
            verify(add.enabled, "accepted: " + data.good);
        }

        function test_tagsNeedOnlyText() {
            var p = showOwn();
            edit(p);
            listen(p, "createField");
            var tag = findChild(p, "tagLine");
            verify(tag.validator === null || tag.validator === undefined);
            type(tag, "x!");
            mouseClick(findChild(p, "tagAddButton"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][2], "tag");
        }

        function test_hideOnContact_data() {
            return [{ tag: "the shown contact", group: YODTypes.ContactsGroup, id: "5", collapse: 1 },
                    { tag: "another contact", group: YODTypes.ContactsGroup, id: "6", collapse: 0 },
                    { tag: "a user with that id", group: YODTypes.UsersGroup, id: "5", collapse: 0 }];
        }

        function test_hideOnContact(data) {
            var p = show("5", data.group, false, "api", "", "");
            p.hideOnContact(data.id);
            compare(rootItem.collapsed, data.collapse);
        }

        function test_ownership_data() {
            return [{ tag: "common", owner: "", text: "Common" }, { tag: "private", owner: "3", text: "Private" }];
        }

        function test_ownership(data) {
            var p = show("5", YODTypes.ContactsGroup, false, "ldap", "", data.owner);
            verify(findChild(p, "ownership").visible);
            compare(findChild(p, "ownershipText").text, data.text);
        }

        function test_bufferUpdates() {
            var p = showOwn();
            p.addField("", "555", "work", false);
            p.updateField("f9", "555", "work");
            compare(p.fieldsBuffer[0].fieldId, "f9");
            p.removeFromBuffer("f9");
            compare(p.fieldsBuffer.length, 0);
            verify(p.addField("", "555", "work", false));
            verify(!p.addField("", "555", "work", false));
            verify(p.addField("", "555", "home", false), "same value of another kind");
            verify(p.addField("", "555", "work", true), "forced");
            p.cleanFieldsBuffer();
            compare(p.fieldsBuffer.length, 0);
        }
    }

    TestCase {
        name: "ContactCreator"
        when: windowShown

        property var page: null
        property bool signedIn: false

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function init() {
            rootItem.collapsed = 0;
            testHooks.clearRequests();
            page = creatorComponent.createObject(stage);
            waitForRendering(page);
        }

        function cleanup() {
            messageBox.visible = false;
            page.destroy();
            page = null;
            wait(0);
        }

        function type(line, text) {
            line.forceActiveFocus();
            line.text = "";
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function test_createNeedsANameAndANumber_data() {
            return [
                { tag: "nothing", name: "", line: "", number: "", canCreate: false },
                { tag: "a name only", name: "Nina", line: "", number: "", canCreate: false },
                { tag: "a name and an e-mail", name: "Nina", line: "emailSection", number: "n@example.com",
                  canCreate: false },
                { tag: "a name and a typed number", name: "Nina", line: "mobileSection", number: "600 100",
                  canCreate: true },
                { tag: "a name and a wrong number", name: "Nina", line: "workSection", number: "abc", canCreate: false },
                { tag: "a number without a name", name: "", line: "homeSection", number: "600 100", canCreate: false }
            ];
        }

        function test_createNeedsANameAndANumber(data) {
            page.nameLine.text = data.name;
            if (data.line !== "")
                type(findChild(page, data.line).line, data.number);
            compare(findChild(page, "createButton").enabled, data.canCreate);
        }

        function test_initStartsANewContactFromANumber() {
            page.nameLine.text = "Old";
            page.addField(page.emails, "email", "a@example.com");
            page.init("555 300", "call-1");
            compare(page.callId, "call-1");
            compare(page.nameLine.text, "");
            compare(page.emails.count, 0);
            compare(page.otherNumbers.count, 1);
            compare(page.otherNumbers.get(0).field, "555 300");
            compare(page.otherNumbers.get(0).type, "number");
            verify(page.nameLine.activeFocus);
            page.init("", "");
            compare(page.otherNumbers.count, 0, "an empty number is not added");
        }

        function test_addFieldSkipsDuplicates() {
            page.addField(page.workNumbers, "work", "100");
            page.addField(page.workNumbers, "work", "100");
            page.addField(page.workNumbers, "work", "");
            compare(page.workNumbers.count, 1);
        }

        function test_addButtonsUseTheValidators() {
            var section = findChild(page, "homeSection");
            compare(section.line.validator.objectName, "phoneNumberValidator");
            compare(findChild(page, "emailSection").line.validator.objectName, "emailValidator");
            type(section.line, "+");
            verify(!findChild(section, "addButton").enabled);
            type(section.line, "22 100");
            mouseClick(findChild(section, "addButton"));
            compare(page.homeNumbers.count, 1);
            compare(section.line.text, "");
        }

        function test_createAsksWithKey16ThenSends() {
            verify(signedIn);
            page.nameLine.text = "Nina";
            page.addField(page.mobileNumbers, "mobile", "600 100");
            mouseClick(findChild(page, "createButton"));
            compare(messageBox.key, 16);
            compare(messageBox.header, "Create contact");
            compare(messageBox.content, "Are you sure that you want to add this user to your contacts?");
            messageBox.visible = false;
            compare(testHooks.requestPaths("POST").indexOf("/contact"), -1, "nothing before the answer");
            messageBox.key = 2;
            messageBox.okClicked();
            compare(rootItem.collapsed, 0, "another question's answer is not this one's");
            messageBox.key = 16;
            messageBox.okClicked();
            compare(rootItem.collapsed, 1);
            tryVerify(function () { return testHooks.requestPaths("POST").indexOf("/contact") >= 0; }, 5000);
        }

        function test_createTakesThePendingLines() {
            page.nameLine.text = "Nina";
            findChild(page, "emailSection").line.text = "n@example.com";
            findChild(page, "workSection").line.text = "100";
            findChild(page, "homeSection").line.text = "abc";
            page.create();
            compare(page.emails.count, 1);
            compare(page.workNumbers.count, 1);
            compare(page.homeNumbers.count, 0, "a line that is not a number stays out");
        }
    }

    TestCase {
        name: "FieldsDropdown"
        when: windowShown

        property var dropdown: null

        function cleanup() {
            if (dropdown)
                dropdown.destroy();
            dropdown = null;
            spy.signalName = "";
            spy.target = null;
            spy.clear();
        }

        function open(values) {
            dropdown = dropdownComponent.createObject(stage, { x: 300, y: 100, model: fields("number", values) });
            spy.target = dropdown;
            spy.signalName = "itemClicked";
            spy.clear();
            return dropdown;
        }

        function test_oneRowActsAtOnce() {
            var d = open(["555 1"]);
            compare(d.itemsCount, 1);
            mouseClick(d);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "f0");
            compare(spy.signalArguments[0][1], "555 1");
            verify(!d.expanded);
            verify(!findChild(d, "list").visible);
        }

        function test_moreRowsOpenAList() {
            var d = open(["555 1", "555 2"]);
            mouseClick(d);
            compare(spy.count, 0);
            verify(d.expanded);
            compare(window.currentItem, d, "registers as the open pop-up");
            verify(findChild(d, "list").visible);
            mouseClick(findChild(d, "field1"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "f1");
            compare(spy.signalArguments[0][1], "555 2");
            verify(!d.expanded);
        }

        function test_dropupOpensAbove() {
            var d = open(["555 1", "555 2"]);
            d.dropup = true;
            mouseClick(d);
            var list = findChild(d, "list");
            compare(list.y, -list.height);
            verify(d.containsPoint(10, -5));
            verify(!d.containsPoint(10, 200));
            d.hide();
            verify(!d.expanded);
        }
    }

    TestCase {
        name: "AvatarEditor"
        when: windowShown

        function test_portraitCropDraggedToTheBottomEndsAtTheBottom() {
            var canvas = canvasComponent.createObject(stage);
            waitForRendering(canvas);
            var folder = String(Platform.StandardPaths.writableLocation(Platform.StandardPaths.TempLocation))
                    .replace(/^file:\/\//, "");
            var path = folder + "/portrait-" + Date.now() + ".png";
            verify(canvas.save(path), path);
            canvas.destroy();

            var editor = editorComponent.createObject(stage);
            editor.visible = true;
            editor.load("file://" + path);
            tryVerify(function () { return editor.loaded; }, 2000);
            compare(editor.picture.height, 200, "a portrait takes the editor's height");
            compare(editor.picture.width, 100);
            verify(editor.frame.visible);
            compare(editor.frame.width, 100);
            editor.frame.y = editor.picture.height - editor.frame.height;
            var crop = editor.crop();
            compare(crop.x, 0);
            compare(crop.width, 100);
            compare(crop.y + crop.height, 200);

            var done = [];
            editor.okClicked.connect(function (p) { done.push(p); });
            editor.accept();
            compare(done.length, 1);
            verify(done[0] !== "");
            verify(!editor.visible);
            editor.destroy();
        }
    }
}
