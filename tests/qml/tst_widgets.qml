import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import "qrc:/components/ui"
import "qrc:/components/ui/icons.js" as Icons

// The shared widgets inside a small stand-in for the main window: the names
// the widgets reach (window, the fonts, the tip bar) are declared here as the
// main window declares them.
Item {
    id: window

    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: styleObject.nightStyle
    property var currentItem
    property bool connected: true

    width: 800
    height: 600

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    TipReceiver {
        id: tipReceiver
        width: parent.width
        y: parent.height - height
    }

    Item {
        id: stage
        width: parent.width
        height: parent.height - 40
    }

    function codeOf(name) {
        return String.fromCharCode(Icons.codes[name]);
    }

    function resetTipBar() {
        window.connected = true;
        tipReceiver.hide();
        tipReceiver.opacity = 0;
    }

    Component { id: fontImageComponent; FontImage {} }
    Component { id: checkBoxComponent; CheckBox { text: "Full screen" } }
    Component { id: radioComponent; RadioButton { text: "First name" } }
    Component { id: counterComponent; Counter {} }
    Component { id: listButtonComponent; ListButton { image: "phoneIcon1" } }
    Component { id: toggleComponent; ListToggleButton { image: "starIcon" } }
    Component { id: spinComponent; StandardSpinBox {} }
    Component { id: tipAreaComponent; TipArea { width: 100; height: 40 } }
    Component { id: buttonsRowComponent; ButtonsRow {} }
    Component { id: buttonComponent; StandardButton { width: 150; text: "Save"; icon: "okIcon3" } }
    Component { id: animatedComponent; AnimatedButton { width: 150; text: "Loading"; icon: "loadingIcon" } }
    Component { id: lineEditComponent; LineEdit { width: 200 } }
    Component { id: noteComponent; StyledTextEdit { width: 300; placeholder: "Note" } }
    Component { id: header2Component; HeaderText2 { text: "E-MAIL" } }
    Component { id: parameterComponent; Parameter { head: "WAITING"; foot: "3"; icon: "clockIcon" } }
    Component { id: switcherComponent; ColumnsSwitcher {} }
    Component { id: avatarComponent; Avatar { width: 64; height: 64 } }
    Component { id: searchComponent; StandardSearchBar { placeholder: "Search" } }
    Component { id: selectableComponent; SelectableText { text: "+48 123 456 789" } }
    Component { id: dropdownComponent; StandardDropdown { width: 200 } }
    Component { id: listDropdownComponent; ListDropdown { image: "phoneIcon1" } }
    Component { id: listModelComponent; ListModel {} }

    function namesModel(names) {
        var model = listModelComponent.createObject(window);
        for (var i = 0; i < names.length; ++i)
            model.append({ name: names[i], yod_index: 100 + i });
        return model;
    }

    TestCase {
        name: "FontImage"
        when: windowShown

        function test_unknownNameKeepsTheGlyph() {
            var glyph = createTemporaryObject(fontImageComponent, stage, { image: "clockIcon", size: 16 });
            compare(glyph.text, codeOf("clockIcon"));
            glyph.image = "noSuchIcon";
            compare(glyph.text, codeOf("clockIcon"));
            glyph.image = "";
            compare(glyph.text, codeOf("clockIcon"));
            glyph.image = "noIcon";
            compare(glyph.text, "");
        }

        function test_unknownNameAtTheStartShowsNothing() {
            var glyph = createTemporaryObject(fontImageComponent, stage, { image: "noSuchIcon" });
            compare(glyph.text, "");
        }

        function test_codePoints_data() {
            return [
                { tag: "infinity", image: "infinityIcon", code: 0xE0D1 },
                { tag: "human", image: "humanIcon", code: 0xE0A5 },
                { tag: "checked", image: "checkedIcon", code: 0xE033 },
                { tag: "three columns", image: "threeColumnsModeIcon", code: 0x017B }
            ];
        }

        function test_codePoints(data) {
            var glyph = createTemporaryObject(fontImageComponent, stage, { image: data.image });
            compare(glyph.text.charCodeAt(0), data.code);
        }

        function test_drawnWithTheIconFont() {
            var glyph = createTemporaryObject(fontImageComponent, stage, { image: "phoneIcon1", size: 32 });
            tryCompare(glyph.font, "family", "tikuIcons");
            verify(glyph.implicitWidth > 10 && glyph.implicitWidth < 64);
            compare(glyph.font.pixelSize, 32);
        }
    }

    TestCase {
        name: "CheckBox"
        when: windowShown

        function test_twoClicksReturnAndRunTheHandlerTwice() {
            var box = createTemporaryObject(checkBoxComponent, stage);
            var seen = [];
            box.clicked.connect(function () { seen.push(box.checked); });
            mouseClick(box);
            mouseClick(box);
            compare(box.checked, false);
            // the handler sees the state the click has just set
            compare(seen, [true, false]);
        }

        function test_disabledIgnoresClicks() {
            var box = createTemporaryObject(checkBoxComponent, stage, { enabled: false });
            var clicks = 0;
            box.clicked.connect(function () { ++clicks; });
            mouseClick(box);
            compare(box.checked, false);
            compare(clicks, 0);
        }
    }

    TestCase {
        name: "RadioButton"
        when: windowShown

        function test_clickLeavesCheckedToTheView() {
            var radio = createTemporaryObject(radioComponent, stage);
            var clicks = 0;
            radio.clicked.connect(function () { ++clicks; });
            mouseClick(radio);
            compare(clicks, 1);
            compare(radio.checked, false);
        }

        property int sortBy: 0

        function test_boundStateFollowsTheHandler() {
            sortBy = 0;
            var radio = createTemporaryObject(radioComponent, stage);
            radio.checked = Qt.binding(function () { return sortBy === 1; });
            radio.clicked.connect(function () { sortBy = 1; });
            mouseClick(radio);
            compare(radio.checked, true);
        }
    }

    TestCase {
        name: "Counter"
        when: windowShown

        function test_count_data() {
            return [
                { tag: "small", count: 7, text: "7" },
                { tag: "99", count: 99, text: "99" },
                { tag: "many", count: 250, text: "99" }
            ];
        }

        function test_count(data) {
            var counter = createTemporaryObject(counterComponent, stage, { count: data.count });
            compare(findChild(counter, "count").text, data.text);
        }
    }

    TestCase {
        name: "ListButton"
        when: windowShown

        function test_iconColours() {
            var button = createTemporaryObject(listButtonComponent, stage, { x: 300, y: 100 });
            var icon = findChild(button, "icon");
            var colours = window.currentStyle.listButton;
            mouseMove(stage, 10, 10);
            verify(Qt.colorEqual(icon.color, colours.iconReleasedColor));
            mouseMove(button, 10, 10);
            tryVerify(function () { return Qt.colorEqual(icon.color, colours.iconHoveredColor); });
            mousePress(button, 10, 10);
            verify(Qt.colorEqual(icon.color, colours.iconPressedColor));
            mouseRelease(button, 10, 10);
            mouseMove(stage, 10, 10);
            tryVerify(function () { return Qt.colorEqual(icon.color, colours.iconReleasedColor); });
        }

        function test_toggledColours() {
            var button = createTemporaryObject(toggleComponent, stage, { x: 300, y: 100 });
            var icon = findChild(button, "icon");
            var colours = window.currentStyle.listToggleButton;
            mouseMove(stage, 10, 10);
            verify(Qt.colorEqual(icon.color, colours.iconReleasedColor));
            button.toggled = true;
            verify(Qt.colorEqual(icon.color, colours.iconToggledReleasedColor));
        }
    }

    TestCase {
        name: "StandardSpinBox"
        when: windowShown

        function test_range_data() {
            return [
                { tag: "below", value: 0.2, result: 0.5 },
                { tag: "above", value: 3.7, result: 2.5 },
                { tag: "inside", value: 1.3, result: 1.3 }
            ];
        }

        function test_range(data) {
            var spin = createTemporaryObject(spinComponent, stage);
            compare(spin.value, 1.0);
            spin.value = data.value;
            fuzzyCompare(spin.value, data.result, 0.0001);
        }

        function test_typedValueOutsideTheRangeIsRefused() {
            var spin = createTemporaryObject(spinComponent, stage);
            spin.forceActiveFocus();
            keySequence("ctrl+a");
            keyClick("3");
            keyClick(Qt.Key_Return);
            verify(spin.value <= 2.5);
            spin.value = 2.5;
            keyClick(Qt.Key_Up);
            fuzzyCompare(spin.value, 2.5, 0.0001);
            spin.value = 1.0;
            keyClick(Qt.Key_Up);
            fuzzyCompare(spin.value, 1.1, 0.0001);
        }
    }

    TestCase {
        name: "TipArea"
        when: windowShown

        function init() {
            resetTipBar();
        }

        function test_leftEarlyShowsNoTip() {
            var area = createTemporaryObject(tipAreaComponent, stage, { x: 200, y: 200, text: "Add number" });
            mouseMove(area, 10, 10);
            wait(500);
            mouseMove(stage, 5, 5);
            wait(700);
            compare(tipReceiver.opacity, 0);
        }

        function test_restingShowsTheTipAndLeavingHidesIt() {
            var area = createTemporaryObject(tipAreaComponent, stage, { x: 200, y: 200, text: "Add number" });
            mouseMove(area, 10, 10);
            tryCompare(tipReceiver, "opacity", 1, 2000);
            compare(tipReceiver.text, "Add number");
            mouseMove(stage, 5, 5);
            tryCompare(tipReceiver, "visible", false, 1000);
        }

        function test_emptyTextShowsNothing() {
            var area = createTemporaryObject(tipAreaComponent, stage, { x: 200, y: 200, text: "" });
            mouseMove(area, 10, 10);
            wait(1300);
            compare(tipReceiver.opacity, 0);
        }
    }

    TestCase {
        name: "TipReceiver"
        when: windowShown

        function init() {
            resetTipBar();
        }

        function cleanup() {
            mouseMove(stage, 5, 5);
            resetTipBar();
        }

        function labelColour() {
            return findChild(tipReceiver, "label").color;
        }

        function test_showWhileConnected() {
            tipReceiver.show("Changes has been saved...");
            compare(tipReceiver.text, "Changes has been saved...");
            tryCompare(tipReceiver, "opacity", 1);
            verify(tipReceiver.visible);
            verify(Qt.colorEqual(labelColour(), window.currentStyle.tip.textColor1));
        }

        function test_errorTipAndThenAPlainOne() {
            global.toolTip("Couldn't make call.", true);
            compare(tipReceiver.text, "Couldn't make call.");
            verify(Qt.colorEqual(labelColour(), window.currentStyle.tip.errorTextColor));
            tipReceiver.show("Hotkey changed...");
            verify(Qt.colorEqual(labelColour(), window.currentStyle.tip.textColor1));
        }

        function test_noNewTipWhileDisconnected() {
            tipReceiver.show("Lost connecton with the server");
            tryCompare(tipReceiver, "opacity", 1);
            window.connected = false;
            verify(Qt.colorEqual(labelColour(), window.currentStyle.tip.errorTextColor));
            tipReceiver.show("Changes has been saved...");
            global.toolTip("Couldn't answer call.", false);
            compare(tipReceiver.text, "Lost connecton with the server");
            // hiding waits for the connection to come back
            tipReceiver.hide();
            compare(tipReceiver.opacity, 1);
            window.connected = true;
            tipReceiver.hide();
            tryCompare(tipReceiver, "visible", false);
        }

        function test_missingTextIsIgnored() {
            tipReceiver.show();
            compare(tipReceiver.opacity, 0);
        }

        function test_pointerOnTheBarHidesIt() {
            tipReceiver.show("Hotkey changed...");
            tryCompare(tipReceiver, "opacity", 1);
            mouseMove(tipReceiver, 20, 5);
            tryCompare(tipReceiver, "visible", false);
            verify(!findChild(tipReceiver, "hideTimer").running);
        }

        function test_fadesAfterFiveSeconds() {
            tipReceiver.show("Closing application...");
            tryCompare(tipReceiver, "opacity", 1);
            wait(4500);
            compare(tipReceiver.opacity, 1);
            tryCompare(tipReceiver, "visible", false, 2000);
        }
    }

    TestCase {
        name: "ButtonsRow"
        when: windowShown

        function test_checkableButtons() {
            var row = createTemporaryObject(buttonsRowComponent, stage, { y: 100 });
            var clicked = [];
            row.buttonClicked.connect(function (index) { clicked.push(index); });
            compare(row.currentIndex, -1);
            mouseClick(row, row.buttonWidth * 1.5, 10);
            compare(row.currentIndex, 1);
            mouseClick(row, row.buttonWidth * 1.5, 10);
            compare(row.currentIndex, -1);
            mouseClick(row, row.buttonWidth * 2.5, 10);
            compare(row.currentIndex, 2);
            compare(clicked, [1, 1, 2]);
        }

        function test_plainButtonOnlyReports() {
            var row = createTemporaryObject(buttonsRowComponent, stage, { y: 100, currentIndex: 0 });
            row.model = [{ icon: "plusIcon", tip: "Add", checkable: false }, { icon: "clockIcon", tip: "", checkable: true }];
            waitForItemPolished(row);
            var clicked = [];
            row.buttonClicked.connect(function (index) { clicked.push(index); });
            mouseClick(row, row.buttonWidth * 0.5, 10);
            compare(row.currentIndex, 0);
            compare(clicked, [0]);
        }
    }

    TestCase {
        name: "StandardButton"
        when: windowShown

        function test_clickTakesTheFocusFirst() {
            var button = createTemporaryObject(buttonComponent, stage, { y: 100 });
            var hadFocus = false;
            button.clicked.connect(function () { hadFocus = button.activeFocus; });
            mouseClick(button);
            verify(hadFocus);
        }

        function test_disabledDoesNotReact() {
            var button = createTemporaryObject(buttonComponent, stage, { y: 100, enabled: false });
            var clicks = 0;
            button.clicked.connect(function () { ++clicks; });
            mouseClick(button);
            compare(clicks, 0);
            verify(Qt.colorEqual(button.color, window.currentStyle.buttonStyle1.disabledBackgroundColor));
        }

        function test_preferredWidthCountsTheIconField() {
            var button = createTemporaryObject(buttonComponent, stage, { y: 100 });
            var label = findChild(button, "label");
            compare(button.preferredWidth, label.implicitWidth + 16 + button.height);
            button.icon = "";
            compare(button.preferredWidth, label.implicitWidth + 16);
        }

        function test_borderOnlyWhereTheThemeHasOne() {
            var button = createTemporaryObject(buttonComponent, stage, { y: 100 });
            compare(button.border.width, 1);
            window.currentStyle = styleObject.pinkStyle;
            compare(button.border.width, 0);
            window.currentStyle = styleObject.nightStyle;
        }
    }

    TestCase {
        name: "AnimatedButton"
        when: windowShown

        function test_iconTurnsAndComesBack() {
            var button = createTemporaryObject(animatedComponent, stage, { y: 100 });
            button.animationRunning = true;
            tryVerify(function () { return button.iconItem.rotation > 10; }, 2000);
            button.animationRunning = false;
            compare(button.iconItem.rotation, 0);
        }
    }

    TestCase {
        name: "LineEdit"
        when: windowShown

        function test_returnReportsAndLeaves() {
            var edit = createTemporaryObject(lineEditComponent, stage, { y: 100 });
            var modified = 0;
            edit.modified.connect(function () { ++modified; });
            edit.forceActiveFocus();
            keyClick("4");
            keyClick("2");
            keyClick(Qt.Key_Return);
            compare(modified, 1);
            verify(!edit.activeFocus);
            compare(edit.text, "42");
            compare(edit.cursorPosition, 0);
            edit.forceActiveFocus();
            keyClick(Qt.Key_Enter);
            compare(modified, 2);
        }

        function test_italicOnlyWhileEmpty() {
            var edit = createTemporaryObject(lineEditComponent, stage, { y: 100 });
            verify(edit.font.italic);
            edit.text = "Anna";
            verify(!edit.font.italic);
        }
    }

    TestCase {
        name: "StyledTextEdit"
        when: windowShown

        function init() {
            window.currentItem = undefined;
        }

        function test_lengthIsLimited() {
            var note = createTemporaryObject(noteComponent, stage, { y: 100, maximumLength: 5 });
            note.text = "abcdefgh";
            compare(note.text, "abcde");
        }

        function test_returnFinishesOnce() {
            var note = createTemporaryObject(noteComponent, stage, { y: 100 });
            var finished = 0;
            note.editingFinished.connect(function () { ++finished; });
            mouseClick(note);
            compare(window.currentItem, note);
            keyClick("a");
            keyClick(Qt.Key_Return);
            compare(finished, 1);
            compare(note.text, "a");
            verify(!findChild(note, "placeholder").visible);
        }

        function test_placeholderWhileEmptyAndUnfocused() {
            var note = createTemporaryObject(noteComponent, stage, { y: 100 });
            verify(findChild(note, "placeholder").visible);
            mouseClick(note);
            verify(!findChild(note, "placeholder").visible);
            note.hide();
            verify(findChild(note, "placeholder").visible);
        }
    }

    TestCase {
        name: "Texts"
        when: windowShown

        function test_headerErrorColour() {
            var header = createTemporaryObject(header2Component, stage);
            verify(Qt.colorEqual(header.color, window.currentStyle.header2.textColor));
            header.error = true;
            verify(Qt.colorEqual(header.color, window.currentStyle.header2.errorColor));
        }

        function test_parameterIssue_data() {
            return [
                { tag: "normal", issue: 0, key: "footerNormalTextColor" },
                { tag: "warning", issue: 1, key: "footerWarningTextColor" },
                { tag: "error", issue: 2, key: "footerErrorTextColor" },
                { tag: "other", issue: 7, key: "footerErrorTextColor" }
            ];
        }

        function test_parameterIssue(data) {
            var parameter = createTemporaryObject(parameterComponent, stage, { issue: data.issue });
            verify(Qt.colorEqual(findChild(parameter, "foot").color, window.currentStyle.parameter[data.key]));
        }

        function test_searchBarReportsEveryChange() {
            var bar = createTemporaryObject(searchComponent, stage, { y: 100 });
            var texts = [];
            bar.searchTextChanged.connect(function (text) { texts.push(text); });
            mouseClick(findChild(bar, "input"));
            keyClick("j");
            keyClick("o");
            keyClick(Qt.Key_Backspace);
            compare(texts, ["j", "jo", "j"]);
        }

        function test_selectableTextIsAPopup() {
            window.currentItem = undefined;
            var text = createTemporaryObject(selectableComponent, stage, { y: 100 });
            text.forceActiveFocus();
            compare(window.currentItem, text);
            text.selectAll();
            text.hide();
            verify(!text.activeFocus);
            compare(text.selectedText, "");
        }

        function test_avatarPlaceholder() {
            var avatar = createTemporaryObject(avatarComponent, stage, { source: "file:///nonexistent/avatar42" });
            var placeholder = findChild(avatar, "placeholder");
            tryVerify(function () { return avatar.status === Image.Error; });
            verify(placeholder.visible);
            compare(placeholder.source, Qt.resolvedUrl(window.currentStyle.general.noAvatarImage));
            avatar.source = "qrc:///ui/marovel/icon.png";
            tryCompare(avatar, "status", Image.Ready);
            verify(!placeholder.visible);
        }
    }

    TestCase {
        name: "ColumnsSwitcher"
        when: windowShown

        property int before: 2

        function init() {
            if (global.contactsListColumnsCount === undefined)
                skip("the state holder has no contactsListColumnsCount yet");
            before = global.contactsListColumnsCount;
        }

        function cleanup() {
            if (global.contactsListColumnsCount !== undefined)
                global.contactsListColumnsCount = before;
        }

        function test_neverBelowOne() {
            var switcher = createTemporaryObject(switcherComponent, stage, { y: 100 });
            global.contactsListColumnsCount = 1;
            mouseClick(findChild(switcher, "fewerColumns"));
            compare(global.contactsListColumnsCount, 1);
            compare(findChild(switcher, "mode").image, "oneColumnModeIcon");
        }

        function test_stopsAtWhatTheScreenHolds() {
            var switcher = createTemporaryObject(switcherComponent, stage, { y: 100 });
            // ceil((screen width - 344) / 344) columns at scale 1
            var most = Math.max(1, Math.ceil((Screen.width - 344) / 344));
            compare(switcher.maximumColumns, most);
            global.contactsListColumnsCount = most - 1;
            mouseClick(findChild(switcher, "moreColumns"));
            compare(global.contactsListColumnsCount, most);
            mouseClick(findChild(switcher, "moreColumns"));
            compare(global.contactsListColumnsCount, most);
            if (Screen.width === 1920)
                compare(most, 5);
        }
    }

    TestCase {
        name: "StandardDropdown"
        when: windowShown

        function init() {
            window.currentItem = undefined;
        }

        function test_emptyTextSelectsTheFirstRow() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { model: namesModel(["English", "Polish", "Swedish"]) });
            dropdown.currentIndex = 2;
            compare(dropdown.currentText, "Swedish");
            var done = [];
            dropdown.settingTextDone.connect(function (index, name) { done.push([index, name]); });
            dropdown.setCurrentText("");
            compare(dropdown.currentIndex, 0);
            compare(dropdown.currentText, "English");
            compare(done, [[0, "English"]]);
        }

        function test_textSetBeforeTheRowExists() {
            var model = namesModel(["English"]);
            var dropdown = createTemporaryObject(dropdownComponent, stage, { model: model });
            var done = [];
            dropdown.settingTextDone.connect(function (index, name) { done.push([index, name]); });
            dropdown.setCurrentText("Swedish");
            compare(dropdown.currentText, "English");
            compare(done.length, 0);
            model.append({ name: "Polish", yod_index: 1 });
            model.append({ name: "Swedish", yod_index: 2 });
            compare(dropdown.currentIndex, 2);
            compare(dropdown.currentText, "Swedish");
            compare(done, [[2, "Swedish"]]);
            // once taken, a later row of the same name changes nothing
            model.append({ name: "Swedish", yod_index: 3 });
            compare(dropdown.currentIndex, 2);
        }

        function test_currentIndexRestoresTheText() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { model: namesModel(["Dark", "Light", "Pink"]) });
            compare(dropdown.currentText, "Dark");
            dropdown.currentIndex = 2;
            compare(dropdown.currentText, "Pink");
            dropdown.restoreByIndex = false;
            dropdown.currentIndex = 1;
            compare(dropdown.currentText, "Pink");
        }

        function test_tenRowsShowFourAndScroll() {
            var names = [];
            for (var i = 0; i < 10; ++i)
                names.push("Device " + i);
            var dropdown = createTemporaryObject(dropdownComponent, stage, { model: namesModel(names) });
            compare(dropdown.itemsCount, 10);
            compare(dropdown.droplistHeight, 0);
            mouseClick(dropdown);
            verify(dropdown.expanded);
            compare(dropdown.contentHeight, 4 * dropdown.height);
            tryCompare(dropdown, "droplistHeight", 4 * dropdown.height + 2);
            var scroll = findChild(dropdown, "scroll");
            verify(scroll.flickableItem.contentHeight >= 10 * dropdown.height);
            verify(scroll.flickableItem.contentHeight > scroll.viewport.height);
        }

        function test_clickingARowChoosesIt() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { model: namesModel(["Dark", "Light", "Pink"]) });
            var clicks = [];
            dropdown.clicked.connect(function (index, text, yodIndex) { clicks.push([index, text, yodIndex]); });
            mouseClick(dropdown);
            tryCompare(dropdown, "droplistHeight", 3 * dropdown.height + 2);
            compare(window.currentItem, dropdown);
            // the third row, below the header
            mouseClick(dropdown, 20, dropdown.height * 3.5);
            compare(clicks, [[2, "Pink", 102]]);
            compare(dropdown.currentIndex, 2);
            compare(dropdown.currentText, "Pink");
            verify(!dropdown.expanded);
        }

        function test_containsPointCoversTheOpenList() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { model: namesModel(["a", "b", "c"]) });
            verify(dropdown.containsPoint(5, 5));
            verify(!dropdown.containsPoint(5, dropdown.height * 2));
            dropdown.expanded = true;
            tryCompare(dropdown, "droplistHeight", 3 * dropdown.height + 2);
            verify(dropdown.containsPoint(5, dropdown.height * 2));
            verify(!dropdown.containsPoint(dropdown.width + 5, 5));
            dropdown.hide();
            verify(!dropdown.expanded);
        }

        function test_dropupOpensAbove() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { y: 300, dropup: true, model: namesModel(["a", "b"]) });
            dropdown.expanded = true;
            tryCompare(dropdown, "droplistHeight", 2 * dropdown.height + 2);
            var list = findChild(dropdown, "dropList");
            compare(list.y + list.height, 1);
            verify(dropdown.containsPoint(5, -dropdown.height));
        }

        function test_editableOpensOnlyFromTheIndicator() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { editable: true, model: namesModel(["a", "b"]) });
            mouseClick(dropdown, 20, dropdown.height / 2);
            verify(!dropdown.expanded);
            mouseClick(findChild(dropdown, "indicator"));
            verify(dropdown.expanded);
        }

        function test_keys() {
            var dropdown = createTemporaryObject(dropdownComponent, stage, { editable: true, model: namesModel(["a", "b"]) });
            var seen = [];
            dropdown.tabPressed.connect(function () { seen.push("tab"); });
            dropdown.backtabPressed.connect(function () { seen.push("backtab"); });
            dropdown.upPressed.connect(function () { seen.push("up"); });
            dropdown.downPressed.connect(function () { seen.push("down"); });
            dropdown.activate();
            compare(findChild(dropdown, "input").selectedText, "a");
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Tab);
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
            compare(seen, ["up", "down", "tab", "backtab"]);
            // the tab keys stay with the dropdown
            verify(findChild(dropdown, "input").activeFocus);
        }
    }

    TestCase {
        name: "ListDropdown"
        when: windowShown

        function init() {
            window.currentItem = undefined;
        }

        function test_singleRowNeverOpens() {
            var dropdown = createTemporaryObject(listDropdownComponent, stage, { x: 400, y: 100, dataModel: namesModel(["+48 600 100 200"]) });
            var clicks = [];
            dropdown.itemClicked.connect(function (index, name) { clicks.push([index, name]); });
            mouseClick(dropdown);
            compare(clicks, [[0, "+48 600 100 200"]]);
            verify(!dropdown.expanded);
        }

        function test_twoRowsOpen() {
            var dropdown = createTemporaryObject(listDropdownComponent, stage, { x: 400, y: 100, dataModel: namesModel(["600 100 200", "22 300 40 50"]) });
            var clicks = [];
            dropdown.itemClicked.connect(function (index, name) { clicks.push([index, name]); });
            mouseClick(dropdown);
            verify(dropdown.expanded);
            compare(window.currentItem, dropdown);
            var list = findChild(dropdown, "list");
            verify(list.visible);
            // right-aligned under the button
            compare(list.x + list.width, dropdown.width);
            mouseClick(list, list.width / 2, 1 + 26 * 1.5);
            compare(clicks, [[1, "22 300 40 50"]]);
            verify(!dropdown.expanded);
        }

        function test_additionalOpensWithOneRow() {
            var dropdown = createTemporaryObject(listDropdownComponent, stage, { x: 400, y: 100, isAdditional: true, dataModel: namesModel(["600 100 200"]) });
            mouseClick(dropdown);
            verify(dropdown.expanded);
            verify(findChild(dropdown, "list").visible);
        }
    }
}
