import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/components/ui"
import "qrc:/organizer/ui/Organizer.js" as Org

// Creates or changes one schedule entry of the own user.
Rectangle {
    id: creator

    property bool editMode: false
    property string scheduleId: ""
    property string calendarId: ""
    readonly property var repeatValues: ["no-repeat", "daily", "weekly", "monthly", "yearly"]
    readonly property string repeatValue: repeatValues[Math.max(0, repeatDropdown.currentIndex)] || "no-repeat"
    readonly property bool repeating: repeatDropdown.currentIndex > 0
    readonly property bool formValid: checkForm(profileDropdown.firstApiCalendarId, fromPicker.dateString(),
                                                toPicker.dateString(), endPicker.dateString(), fromHour.currentText,
                                                fromMinute.currentText, toHour.currentText, toMinute.currentText,
                                                endHour.currentText, endMinute.currentText, repeatDropdown.currentIndex,
                                                repeatCount.text, repeatEndBox.checked)
    readonly property alias fromPicker: fromPicker
    readonly property alias toPicker: toPicker
    readonly property alias endPicker: endPicker
    readonly property alias fromHour: fromHour
    readonly property alias fromMinute: fromMinute
    readonly property alias toHour: toHour
    readonly property alias toMinute: toMinute
    readonly property alias endHour: endHour
    readonly property alias endMinute: endMinute
    readonly property alias repeatDropdown: repeatDropdown
    readonly property alias repeatCount: repeatCount
    readonly property alias repeatEndBox: repeatEndBox
    readonly property alias description: descriptionInput
    readonly property alias profileDropdown: profileDropdown
    readonly property alias applyButton: applyButton
    readonly property alias removeButton: removeButton
    readonly property QtObject colours: window.currentStyle.scheduleCreator

    signal addScheduleClicked(variant vmap)

    // "hh" or "h" within 0..bound, else NaN
    function timeValue(text, bound) {
        if (!/^[0-9]{1,2}$/.test(text))
            return NaN;
        var v = parseInt(text, 10);
        return v <= bound ? v : NaN;
    }

    // A local date-time from a picker's "yyyy-MM-dd" and the hour and minute
    // texts; null when any part is not a real date or time.
    function localDateTime(dateText, hourText, minuteText) {
        var m = /^([0-9]{4})-([0-9]{2})-([0-9]{2})$/.exec(dateText);
        var h = timeValue(hourText, 23);
        var min = timeValue(minuteText, 59);
        if (!m || isNaN(h) || isNaN(min))
            return null;
        var d = new Date(parseInt(m[1], 10), parseInt(m[2], 10) - 1, parseInt(m[3], 10), h, min, 0, 0);
        if (d.getDate() !== parseInt(m[3], 10) || d.getMonth() !== parseInt(m[2], 10) - 1)
            return null;
        return d;
    }

    function dateTimeText(picker, hour, minute) {
        return picker.dateString() + "T" + Org.pad2(parseInt(hour.currentText, 10)) + ":"
                + Org.pad2(parseInt(minute.currentText, 10)) + ":00";
    }

    function checkForm(apiCalendar, fromText, toText, endText, fh, fm, th, tm, eh, em, choice, count, endEnabled) {
        var from = localDateTime(fromText, fh, fm);
        var to = localDateTime(toText, th, tm);
        if (!from || !to || !(from < to))
            return false;
        if (choice > 0) {
            var n = Math.round(parseFloat(count));
            if (isNaN(n) || n < Org.minRepeatEvery(from, to, repeatValues[choice]))
                return false;
            if (endEnabled) {
                var end = localDateTime(endText, eh, em);
                if (!end || end < to)
                    return false;
            }
        }
        return apiCalendar !== "";
    }

    function formMap() {
        return {
            "edit": editMode,
            "scheduleId": scheduleId,
            "calendarId": calendarId,
            "profileIndex": profileDropdown.currentIndex,
            "description": descriptionInput.text,
            "fromDateTime": dateTimeText(fromPicker, fromHour, fromMinute),
            "toDateTime": dateTimeText(toPicker, toHour, toMinute),
            "endDateTime": dateTimeText(endPicker, endHour, endMinute),
            "repeatType": repeatValue,
            "repeatEvery": repeatCount.text,
            "repeatEndEnable": repeatEndBox.checked
        };
    }

    function setFields(picker, hour, minute, d) {
        picker.initDate(d);
        hour.setCurrentText(Org.pad2(d.getHours()));
        minute.setCurrentText(Org.pad2(d.getMinutes()));
    }

    function showOrganizer() {
        rootItem.showModule(scheduler);
    }

    function init(startDate, endDate) {
        var s = new Date(startDate.getTime());
        var e = new Date(endDate.getTime());
        if (e < s) {
            var t = s;
            s = e;
            e = t;
        }
        e = new Date(e.getTime() + 3600 * 1000);
        editMode = false;
        scheduleId = "";
        calendarId = "";
        setFields(fromPicker, fromHour, fromMinute, s);
        setFields(toPicker, toHour, toMinute, e);
        setFields(endPicker, endHour, endMinute, e);
        repeatEndBox.checked = false;
        repeatDropdown.currentIndex = 0;
        profileDropdown.currentIndex = 0;
        repeatCount.text = "1";
        descriptionInput.text = "";
        rootItem.showModule(scheduleCreator);
    }

    function edit(identifier, startDate, endDate, repeatEnd, repeatTimes, repeat, label, profileId, calendar) {
        scheduleId = identifier;
        calendarId = calendar;
        editMode = true;
        setFields(fromPicker, fromHour, fromMinute, startDate);
        setFields(toPicker, toHour, toMinute, endDate);
        var validEnd = repeatEnd instanceof Date && !isNaN(repeatEnd.getTime());
        if (validEnd)
            setFields(endPicker, endHour, endMinute, repeatEnd);
        repeatEndBox.checked = validEnd;
        descriptionInput.text = label;
        var choice = repeatValues.indexOf(repeat);
        if (choice >= 0)
            repeatDropdown.currentIndex = choice;
        profileDropdown.setCurrentProfileId(profileId);
        repeatCount.text = String(repeatTimes);
        rootItem.showModule(scheduleCreator);
    }

    function stepTime(dropdown, delta, bound) {
        var v = parseInt(dropdown.currentText, 10);
        v = isNaN(v) ? 0 : Math.max(0, Math.min(bound, v + delta));
        dropdown.setCurrentText(Org.pad2(v));
    }

    function stepCount(delta) {
        var v = parseInt(repeatCount.text, 10);
        v = Math.max(1, (isNaN(v) ? 1 : v) + delta);
        repeatCount.text = Org.pad2(v);
    }

    function enter(field) {
        if (field.activate)
            field.activate();
        else if (field.activateFirst)
            field.activateFirst();
        else {
            field.forceActiveFocus();
            field.selectAll();
        }
    }

    function tabFromToMinute() {
        enter(repeating ? repeatCount : descriptionInput);
    }

    function tabFromCount() {
        if (repeatEndBox.checked)
            endPicker.activateFirst();
        else
            enter(descriptionInput);
    }

    function backtabFromDescription() {
        if (repeating && repeatEndBox.checked)
            enter(endMinute);
        else if (repeating)
            enter(repeatCount);
        else
            enter(toMinute);
    }

    objectName: "scheduleCreator"
    color: window.currentStyle.moduleView.contentBackgroundColor

    Connections {
        target: typeof rootItem !== "undefined" ? rootItem : null
        function onSchedulerInitRequest(startDate, endDate) {
            creator.init(startDate, endDate);
        }
        function onSchedulerEditRequest(scheduleId, startDate, endDate, repeatEnd, repeatTimes, repeat, label,
                                        profileId, calendarId) {
            creator.edit(scheduleId, startDate, endDate, repeatEnd, repeatTimes, repeat, label, profileId, calendarId);
        }
    }

    ListModel { id: hours }
    ListModel { id: minutes }
    ListModel { id: repeatChoices }
    Component.onCompleted: {
        for (var h = 0; h < 24; ++h)
            hours.append({ name: Org.pad2(h), yod_index: h });
        for (var m = 0; m < 60; ++m)
            minutes.append({ name: Org.pad2(m), yod_index: m });
        var texts = [qsTr("No repeat"), qsTr("Daily"), qsTr("Weekly"), qsTr("Monthly"), qsTr("Yearly")];
        for (var i = 0; i < texts.length; ++i)
            repeatChoices.append({ name: texts[i], yod_index: i });
        repeatDropdown.currentIndex = -1;
        repeatDropdown.currentIndex = 0;
    }

    component Label: Text {
        textFormat: Text.PlainText
        font.family: fontSemibold.name
        font.pixelSize: Math.round(11 * window.appFontScale)
        color: creator.colours.textColor2
    }
    component Title: Text {
        textFormat: Text.PlainText
        font.family: fontSemibold.name
        font.pixelSize: Math.round(14 * window.appFontScale)
        color: creator.colours.textColor1
    }
    component TimeDropdown: StandardDropdown {
        editable: true
        Layout.preferredWidth: Math.round(64 * window.appScale)
        Layout.preferredHeight: 32
        visibleItems: 6
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: Math.round(16 * window.appScale)
        anchors.bottomMargin: buttons.height + Math.round(24 * window.appScale)
        contentWidth: width
        contentHeight: Math.max(left.height, right.height)
        clip: true
        interactive: contentHeight > height

        ColumnLayout {
            id: left
            width: Math.round(300 * window.appScale)
            spacing: Math.round(8 * window.appScale)
            Title { text: qsTr("Schedule profile") }
            Label { text: qsTr("PROFILE SELECTOR") }
            ProfileDropdown {
                id: profileDropdown
                objectName: "profileDropdown"
                Layout.fillWidth: true
                enabled: !creator.editMode
            }
            Label { text: qsTr("SET DESCRIPTION") }
            Rectangle {
                Layout.fillWidth: true
                height: 44
                color: creator.colours.noteTextBackgroundColor
                TextInput {
                    id: descriptionInput
                    objectName: "description"
                    anchors.fill: parent
                    anchors.margins: 6
                    wrapMode: TextInput.Wrap
                    clip: true
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: creator.colours.textColor1
                    selectByMouse: true
                    Keys.onTabPressed: fromPicker.activateFirst()
                    Keys.onBacktabPressed: creator.backtabFromDescription()
                    Text {
                        objectName: "placeholder"
                        visible: descriptionInput.text === "" && !descriptionInput.activeFocus
                        textFormat: Text.PlainText
                        text: qsTr("What am I doing?")
                        font: descriptionInput.font
                        color: creator.colours.textColor2
                    }
                }
            }
        }

        ColumnLayout {
            id: right
            x: left.width + Math.round(30 * window.appScale)
            spacing: Math.round(8 * window.appScale)

            Title { text: qsTr("From") }
            GridLayout {
                // an open calendar or list goes over the rows below
                z: fromPicker.expanded || fromHour.expanded || fromMinute.expanded ? 1 : 0
                columns: 4
                columnSpacing: Math.round(6 * window.appScale)
                Label { text: qsTr("Date") }
                Label { text: qsTr("Hour") }
                Item { width: 1; height: 1 }
                Label { text: qsTr("Minute") }
                DatePicker {
                    id: fromPicker
                    Layout.preferredWidth: Math.round(150 * window.appScale)
                    objectName: "fromPicker"
                    onActivateNext: fromHour.activate()
                    onActivatePrevious: creator.enter(descriptionInput)
                    onClicked: if (d > toPicker.date()) toPicker.initDate(d)
                }
                TimeDropdown {
                    id: fromHour
                    objectName: "fromHour"
                    model: hours
                    validator: IntValidator { bottom: 0; top: 23 }
                    onUpPressed: creator.stepTime(fromHour, 1, 23)
                    onDownPressed: creator.stepTime(fromHour, -1, 23)
                    onTabPressed: fromMinute.activate()
                    onBacktabPressed: fromPicker.activateLast()
                }
                Label { text: ":" }
                TimeDropdown {
                    id: fromMinute
                    objectName: "fromMinute"
                    model: minutes
                    validator: IntValidator { bottom: 0; top: 59 }
                    onUpPressed: creator.stepTime(fromMinute, 1, 59)
                    onDownPressed: creator.stepTime(fromMinute, -1, 59)
                    onTabPressed: toPicker.activateFirst()
                    onBacktabPressed: fromHour.activate()
                }
            }

            Title { text: qsTr("To") }
            GridLayout {
                // an open calendar or list goes over the rows below
                z: toPicker.expanded || toHour.expanded || toMinute.expanded ? 1 : 0
                columns: 4
                columnSpacing: Math.round(6 * window.appScale)
                Label { text: qsTr("Date") }
                Label { text: qsTr("Hour") }
                Item { width: 1; height: 1 }
                Label { text: qsTr("Minute") }
                DatePicker {
                    id: toPicker
                    Layout.preferredWidth: Math.round(150 * window.appScale)
                    objectName: "toPicker"
                    onActivateNext: toHour.activate()
                    onActivatePrevious: fromMinute.activate()
                    onClicked: if (d < fromPicker.date()) fromPicker.initDate(d)
                }
                TimeDropdown {
                    id: toHour
                    objectName: "toHour"
                    model: hours
                    validator: IntValidator { bottom: 0; top: 23 }
                    onUpPressed: creator.stepTime(toHour, 1, 23)
                    onDownPressed: creator.stepTime(toHour, -1, 23)
                    onTabPressed: toMinute.activate()
                    onBacktabPressed: toPicker.activateLast()
                }
                Label { text: ":" }
                TimeDropdown {
                    id: toMinute
                    objectName: "toMinute"
                    model: minutes
                    validator: IntValidator { bottom: 0; top: 59 }
                    onUpPressed: creator.stepTime(toMinute, 1, 59)
                    onDownPressed: creator.stepTime(toMinute, -1, 59)
                    onTabPressed: creator.tabFromToMinute()
                    onBacktabPressed: toHour.activate()
                }
            }

            Title { text: qsTr("Options") }
            Label { text: qsTr("REPEAT EVERY") }
            StandardDropdown {
                id: repeatDropdown
                objectName: "repeatDropdown"
                Layout.preferredWidth: Math.round(200 * window.appScale)
                Layout.preferredHeight: 32
                model: repeatChoices
                visibleItems: 5
            }
            Label { text: qsTr("REPEAT EVERY") }
            Row {
                spacing: Math.round(8 * window.appScale)
                Rectangle {
                    width: Math.round(64 * window.appScale)
                    height: 32
                    color: creator.colours.noteTextBackgroundColor
                    opacity: repeatCount.enabled ? 1 : 0.5
                    TextInput {
                        id: repeatCount
                        objectName: "repeatCount"
                        anchors.fill: parent
                        anchors.margins: 6
                        verticalAlignment: TextInput.AlignVCenter
                        enabled: creator.repeating
                        text: "1"
                        validator: IntValidator { bottom: 1 }
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(13 * window.appFontScale)
                        color: creator.colours.textColor1
                        selectByMouse: true
                        Keys.onUpPressed: creator.stepCount(1)
                        Keys.onDownPressed: creator.stepCount(-1)
                        Keys.onTabPressed: creator.tabFromCount()
                        Keys.onBacktabPressed: toMinute.activate()
                    }
                }
                Label {
                    objectName: "repeatUnit"
                    anchors.verticalCenter: parent.verticalCenter
                    text: [ "", qsTr("DAY"), qsTr("WEEK"), qsTr("MONTH"), "" ][Math.max(0, repeatDropdown.currentIndex)] || ""
                }
            }
            CheckBox {
                id: repeatEndBox
                objectName: "repeatEndBox"
                text: qsTr("END REPEATING AFTER")
                enabled: creator.repeating
            }
            GridLayout {
                visible: repeatEndBox.checked
                z: endPicker.expanded || endHour.expanded || endMinute.expanded ? 1 : 0
                columns: 4
                columnSpacing: Math.round(6 * window.appScale)
                Label { text: qsTr("Date") }
                Label { text: qsTr("Hour") }
                Item { width: 1; height: 1 }
                Label { text: qsTr("Minute") }
                DatePicker {
                    id: endPicker
                    Layout.preferredWidth: Math.round(150 * window.appScale)
                    objectName: "endPicker"
                    onActivateNext: endHour.activate()
                    onActivatePrevious: creator.enter(repeatCount)
                }
                TimeDropdown {
                    id: endHour
                    objectName: "endHour"
                    model: hours
                    validator: IntValidator { bottom: 0; top: 23 }
                    onUpPressed: creator.stepTime(endHour, 1, 23)
                    onDownPressed: creator.stepTime(endHour, -1, 23)
                    onTabPressed: endMinute.activate()
                    onBacktabPressed: endPicker.activateLast()
                }
                Label { text: ":" }
                TimeDropdown {
                    id: endMinute
                    objectName: "endMinute"
                    model: minutes
                    validator: IntValidator { bottom: 0; top: 59 }
                    onUpPressed: creator.stepTime(endMinute, 1, 59)
                    onDownPressed: creator.stepTime(endMinute, -1, 59)
                    onTabPressed: creator.enter(descriptionInput)
                    onBacktabPressed: endHour.activate()
                }
            }
        }
    }

    RowLayout {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: Math.round(16 * window.appScale)
        spacing: Math.round(8 * window.appScale)
        StandardButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            icon: "removeIcon2"
            Layout.preferredWidth: preferredWidth
            onClicked: creator.showOrganizer()
        }
        StandardButton {
            id: removeButton
            objectName: "removeButton"
            text: qsTr("Remove")
            icon: "removeIcon2"
            visible: creator.editMode
            enabled: profileDropdown.firstApiCalendarId !== ""
            Layout.preferredWidth: preferredWidth
            onClicked: {
                network.removeScheduleRequest(creator.calendarId, creator.scheduleId);
                creator.showOrganizer();
            }
        }
        StandardButton {
            id: applyButton
            objectName: "applyButton"
            text: qsTr("Apply")
            icon: "okIcon3"
            theme: window.currentStyle.buttonStyle3
            enabled: creator.formValid
            Layout.preferredWidth: preferredWidth
            onClicked: {
                if (!creator.formValid)
                    return;
                creator.addScheduleClicked(creator.formMap());
                creator.showOrganizer();
            }
        }
    }
}
