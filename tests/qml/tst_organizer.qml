import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/ui"
import "qrc:/modules/ui"
import "qrc:/organizer/ui/Organizer.js" as Org

// The calendar pages, the schedule editor and the date picker inside a
// stand-in for the main window, with the real state holder and REST client.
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

    property var clockNow: new Date()
    MidnightTimer {
        id: midnightTimer
        running: false
        clock: function () { return new Date(window.clockNow.getTime()); }
    }

    Item {
        id: rootItem
        property var currentModule
        signal schedulerInitRequest(date startDate, date endDate)
        signal schedulerEditRequest(string scheduleId, date startDate, date endDate, date repeatEnd, int repeatTimes,
                                    string repeat, string label, string profileId, string calendarId)
        function showModule(module) { currentModule = module; }
        function collapseModule() { currentModule = undefined; }
    }
    Item { id: scheduler }
    Item { id: scheduleCreator }

    ListModel {
        id: profiles
        ListElement { profileId: "p1"; profileName: "Office"; profileIcon: ""; profileColor: "#336699"; profileFirstApiCalendarId: "c1" }
        ListElement { profileId: "p2"; profileName: "Away"; profileIcon: ""; profileColor: "#993366"; profileFirstApiCalendarId: "" }
    }

    Component { id: organizerComponent; Organizer { width: 800; height: 600 } }
    Component { id: userSchedulesComponent; UserSchedules { width: 800; height: 600 } }
    Component { id: creatorComponent; ScheduleCreator { width: 900; height: 600 } }
    Component { id: pickerComponent; DatePicker { x: 20; y: 20 } }

    SignalSpy { id: initSpy; target: rootItem; signalName: "schedulerInitRequest" }
    SignalSpy { id: editSpy; target: rootItem; signalName: "schedulerEditRequest" }

    function entry(id, start, end, extra) {
        var e = { scheduleId: id, name: "Entry " + id, backgroundColor: "#446688", scheduleIcon: "",
            start: start, end: end, repeat_every_end: new Date(NaN), repeat: "no-repeat", repeat_every: 0,
            pbx_profile_id: "p1", pbx_calendar_id: "c1" };
        for (var k in extra)
            e[k] = extra[k];
        return e;
    }

    function at(y, m, d, h, min) {
        return new Date(y, m - 1, d, h || 0, min || 0, 0, 0);
    }

    TestCase {
        name: "OrganizerOccurrences"
        when: windowShown

        function occurrenceStarts(e, from, to) {
            var list = global.scheduleOccurrences([e], from, to);
            var starts = [];
            for (var i = 0; i < list.length; ++i)
                starts.push(Qt.formatDateTime(list[i].start, "yyyy-MM-dd hh:mm") + "/"
                            + Qt.formatDateTime(list[i].end, "hh:mm"));
            return starts.join(" ");
        }

        function test_occurrences_data() {
            return [
                { tag: "daily every 0 counts as 1", e: { repeat: "daily", repeat_every: 0 },
                  from: at(2024, 3, 5), to: at(2024, 3, 7, 23, 59),
                  want: "2024-03-05 09:00/10:00 2024-03-06 09:00/10:00 2024-03-07 09:00/10:00" },
                { tag: "weekly every 2", e: { repeat: "weekly", repeat_every: 2 },
                  from: at(2024, 3, 1), to: at(2024, 3, 31),
                  want: "2024-03-01 09:00/10:00 2024-03-15 09:00/10:00 2024-03-29 09:00/10:00" },
                { tag: "monthly on the 31st is clamped", e: { start: at(2024, 1, 31, 9), end: at(2024, 1, 31, 10),
                  repeat: "monthly", repeat_every: 1 }, from: at(2024, 2, 1), to: at(2024, 3, 31, 23, 59),
                  want: "2024-02-29 09:00/10:00 2024-03-31 09:00/10:00" },
                { tag: "repeat end bounds the series", e: { repeat: "daily", repeat_every: 1,
                  repeat_every_end: at(2024, 3, 3, 9) }, from: at(2024, 3, 1), to: at(2024, 3, 10),
                  want: "2024-03-01 09:00/10:00 2024-03-02 09:00/10:00" },
                { tag: "zero length lasts an hour", e: { end: at(2024, 3, 1, 9) },
                  from: at(2024, 3, 1), to: at(2024, 3, 1, 23, 59), want: "2024-03-01 09:00/10:00" },
                { tag: "ends before it starts", e: { end: at(2024, 3, 1, 8) },
                  from: at(2024, 3, 1), to: at(2024, 3, 1, 23, 59), want: "" },
                { tag: "workdays does not step", e: { repeat: "workdays", repeat_every: 1 },
                  from: at(2024, 3, 1), to: at(2024, 3, 5), want: "2024-03-01 09:00/10:00" },
                { tag: "old daily series, far window", e: { start: at(2004, 3, 1, 9), end: at(2004, 3, 1, 10),
                  repeat: "daily", repeat_every: 1 }, from: at(2024, 3, 1), to: at(2024, 3, 1, 23, 59),
                  want: "2024-03-01 09:00/10:00" },
                // ending when the range begins does not meet it
                { tag: "ends at the range start", e: {}, from: at(2024, 3, 1, 10), to: at(2024, 3, 1, 12), want: "" }
            ];
        }

        function test_occurrences(data) {
            var e = entry("x", at(2024, 3, 1, 9), at(2024, 3, 1, 10), data.e);
            compare(occurrenceStarts(e, data.from, data.to), data.want);
        }

        function test_sortedByStartThenDuration() {
            var list = global.scheduleOccurrences([entry("long", at(2024, 3, 1, 9), at(2024, 3, 1, 12)),
                                                   entry("late", at(2024, 3, 1, 10), at(2024, 3, 1, 11)),
                                                   entry("short", at(2024, 3, 1, 9), at(2024, 3, 1, 10))],
                                                  at(2024, 3, 1), at(2024, 3, 1, 23, 59));
            compare(list.map(function (o) { return o.scheduleId; }).join(","), "short,long,late");
        }

        function test_weekOfASunday() {
            var sunday = at(2024, 3, 10, 15);
            compare(Org.weekStart(sunday).getTime(), at(2024, 3, 4).getTime());
            compare(Org.weekEnd(sunday).getTime(), new Date(2024, 2, 10, 23, 59, 59, 999).getTime());
            compare(Org.getWeekNumber(sunday), [2024, 10]);
            compare(Org.getWeekNumber(at(2021, 1, 3)), [2020, 53]);
            compare(Org.getWeekNumber(at(2024, 12, 30)), [2025, 1]);
        }

        function test_scriptFunctions_data() {
            return [
                { tag: "first month", got: function () { return Org.getMonthName(0); }, want: "January" },
                { tag: "last month", got: function () { return Org.getMonthName(11); }, want: "December" },
                { tag: "full date", got: function () { return Org.getFullDateString(at(2026, 12, 27, 15)); },
                  want: "27 December 2026" },
                { tag: "a month on runs over", got: function () { return Org.addMonths(at(2023, 1, 31), 1).getTime(); },
                  want: at(2023, 3, 3).getTime() },
                { tag: "a month on in a leap year", got: function () { return Org.addMonths(at(2024, 1, 31), 1).getTime(); },
                  want: at(2024, 3, 2).getTime() },
                { tag: "a month back", got: function () { return Org.addMonths(at(2024, 3, 15, 9), -1).getTime(); },
                  want: at(2024, 2, 15, 9).getTime() },
                { tag: "valid date", got: function () { return Org.isValidDate(at(2024, 1, 1)); }, want: true },
                { tag: "invalid date", got: function () { return Org.isValidDate(new Date(NaN)); }, want: false },
                { tag: "no date", got: function () { return Org.isValidDate(1700000000000); }, want: false },
                { tag: "same day, other time", got: function () { return Org.dateCompare(at(2024, 5, 5, 1), at(2024, 5, 5, 23)); },
                  want: 0 },
                { tag: "earlier day", got: function () { return Org.dateCompare(at(2024, 5, 4, 23), at(2024, 5, 5)); },
                  want: -1 },
                { tag: "later month", got: function () { return Org.dateCompare(at(2024, 6, 1), at(2024, 5, 30)); },
                  want: 1 },
                { tag: "day of month across a month", got: function () { return Org.getDayOfMonth(at(2024, 1, 30), 3); },
                  want: 2 },
                { tag: "days", got: function () { return Org.daysDiff(at(2024, 1, 1), at(2024, 1, 3, 1)); }, want: 2 },
                { tag: "weeks", got: function () { return Org.weeksDiff(at(2024, 1, 1), at(2024, 1, 16)); }, want: 2 },
                { tag: "months", got: function () { return Org.monthDiff(at(2023, 11, 20), at(2024, 2, 1)); }, want: 2 },
                { tag: "years", got: function () { return Org.yearsDiff(at(2030, 1, 1), at(2024, 12, 31)); }, want: 6 },
                { tag: "first calendar day", got: function () {
                    var d = Org.minimumCalendarDate();
                    return [d.getFullYear(), d.getMonth(), d.getDate()];
                }, want: [1, 0, 1] },
                { tag: "last calendar day", got: function () {
                    var d = Org.maximumCalendarDate();
                    return [d.getFullYear(), d.getMonth(), d.getDate()];
                }, want: [275759, 9, 25] },
                { tag: "grid cell with lines", got: function () {
                    var r = Org.cellRectAt(4, 3, 2, 100, 51, 1);
                    return [r.x, r.y, r.width, r.height];
                }, want: [34, 26, 33, 25] }
            ];
        }

        function test_scriptFunctions(data) {
            compare(data.got(), data.want);
        }

        function test_minRepeatEvery_data() {
            return [
                { tag: "an hour, daily", s: at(2024, 3, 4, 10), e: at(2024, 3, 4, 11), type: "daily", want: 1 },
                { tag: "two days and an hour, daily", s: at(2024, 3, 4, 10), e: at(2024, 3, 6, 11), type: "daily", want: 3 },
                { tag: "nine days, weekly", s: at(2024, 3, 4), e: at(2024, 3, 13), type: "weekly", want: 2 },
                { tag: "across a year end, yearly", s: at(2024, 12, 31), e: at(2025, 1, 1), type: "yearly", want: 2 },
                { tag: "into the next month, monthly", s: at(2024, 1, 31), e: at(2024, 2, 1), type: "monthly", want: 1 },
                { tag: "no repeat", s: at(2024, 3, 4), e: at(2024, 3, 5), type: "no-repeat", want: -1 }
            ];
        }

        function test_minRepeatEvery(data) {
            compare(Org.minRepeatEvery(data.s, data.e, data.type), data.want);
        }
    }

    TestCase {
        id: pages
        name: "OrganizerPages"
        when: windowShown

        property bool signedIn: false

        function initTestCase() {
            signedIn = testHooks.signIn();
        }

        function init() {
            initSpy.clear();
            editSpy.clear();
            testHooks.clearRequests();
        }

        function makeOrganizer(view) {
            var page = createTemporaryObject(organizerComponent, window);
            verify(page);
            page.currentView = view;
            waitForRendering(page);
            return page;
        }

        function browsed() {
            return testHooks.requestPaths("GET").filter(function (p) { return p.indexOf("/profile/schedule") >= 0; })
                .map(function (p) { return decodeURIComponent(p); });
        }

        function item(column, id) {
            return findChild(column, "item_" + id);
        }

        function test_overlappingEntriesShareTheDay() {
            var page = makeOrganizer(0);
            var day = page.dayView.date;
            var y = day.getFullYear(), m = day.getMonth() + 1, d = day.getDate();
            page.addSchedule(page.userId, entry("a", at(y, m, d, 9), at(y, m, d, 10)), false);
            page.addSchedule(page.userId, entry("b", at(y, m, d, 9, 30), at(y, m, d, 11)), false);
            page.addSchedule(page.userId, entry("c", at(y, m, d, 10), at(y, m, d, 12)), true);
            var column = page.dayView.columns.column(0);
            var rows = column.laidOut;
            compare(rows.map(function (r) { return r.scheduleId + r.xoffset + "/" + r.itemWidth + "/" + r.columns; })
                    .join(" "), "a0/1/2 b1/1/2 c0/1/2");
            var a = item(column, "a"), b = item(column, "b"), c = item(column, "c");
            var usable = column.width - 10;
            var hour = Org.hourRect(0, column.height).height;
            fuzzyCompare(a.x, 0, 0.01);
            fuzzyCompare(a.width, usable / 2, 0.01);
            fuzzyCompare(b.x, usable / 2, 0.01);
            fuzzyCompare(a.y, Org.hourRect(9, column.height).y, 0.01);
            fuzzyCompare(b.y, Org.hourRect(9, column.height).y + hour / 2, 0.01);
            fuzzyCompare(c.height, Org.hourRect(12, column.height).y - Org.hourRect(10, column.height).y, 0.01);
        }

        function test_singleEntryLeavesTheMargin() {
            var page = makeOrganizer(0);
            var day = page.dayView.date;
            var y = day.getFullYear(), m = day.getMonth() + 1, d = day.getDate();
            page.addSchedule(page.userId, entry("one", at(y, m, d, 13), at(y, m, d, 14)), true);
            var column = page.dayView.columns.column(0);
            var one = item(column, "one");
            verify(one);
            fuzzyCompare(one.width, column.width - 10, 0.01);
            verify(findChild(one, "removeButton").visible);
        }

        function test_addWithoutUpdateWaits() {
            var page = makeOrganizer(0);
            var day = page.dayView.date;
            var y = day.getFullYear(), m = day.getMonth() + 1, d = day.getDate();
            page.addSchedule(page.userId, entry("later", at(y, m, d, 8), at(y, m, d, 9)), false);
            compare(page.model.count, 1);
            compare(page.dayView.columns.column(0).laidOut.length, 0);
            page.updateSchedules(page.userId);
            compare(page.dayView.columns.column(0).laidOut.length, 1);
        }

        function test_pageFunctions() {
            var page = makeOrganizer(-1);
            var changes = createTemporaryObject(spyComponent, pages, { target: page, signalName: "dateChanged" });
            var s = at(2024, 3, 4, 9), e = at(2024, 3, 4, 10);
            page.addSchedule("someone else", entry("x", s, e), true);
            compare(page.model.count, 0);
            page.addSchedule(page.userId, entry("x", s, e), true);
            page.addSchedule(page.userId, entry("x", s, e, { name: "copy" }), true);
            compare(page.model.count, 1);
            compare(page.model.get(0).name, "Entry x");
            page.editSchedule(page.userId, entry("x", s, at(2024, 3, 4, 11), { name: "Renamed" }));
            compare(page.model.get(0).name, "Renamed");
            compare(page.model.get(0).end.getTime(), at(2024, 3, 4, 11).getTime());
            page.editSchedule(page.userId, entry("missing", s, e));
            page.removeSchedule(page.userId, "missing");
            compare(page.model.count, 1);
            page.removeSchedule("someone else", "x");
            compare(page.model.count, 1);
            page.removeSchedule(page.userId, "x");
            compare(page.model.count, 0);
            page.addSchedule(page.userId, entry("y", s, e), true);
            page.clearSchedules(page.userId);
            compare(page.model.count, 0);
            // the first add, the edit, the remove, the second add and the clear
            compare(changes.count, 5);
        }

        function test_entryAcrossMidnight() {
            var page = makeOrganizer(1);
            var monday = Org.weekStart(page.weekView.date);
            var y = monday.getFullYear(), m = monday.getMonth() + 1, d = monday.getDate();
            page.addSchedule(page.userId, entry("night", at(y, m, d, 22, 30), Org.addDays(at(y, m, d, 2), 1)), true);
            var first = page.weekView.columns.column(0);
            var second = page.weekView.columns.column(1);
            var h = first.height;
            var late = item(first, "night"), early = item(second, "night");
            verify(late && early);
            fuzzyCompare(late.y, Org.hourRect(22, h).y + Org.hourRect(0, h).height / 2, 0.01);
            fuzzyCompare(late.y + late.height, h, 0.01);
            fuzzyCompare(early.y, 0, 0.01);
            fuzzyCompare(early.height, Org.hourRect(2, h).y, 0.01);
            // a repeating or read-only entry has no remove button
            verify(findChild(late, "removeButton").visible);
        }

        function test_clickOpensTheEditorOnTheOccurrence() {
            var page = makeOrganizer(0);
            var day = page.dayView.date;
            var y = day.getFullYear(), m = day.getMonth() + 1, d = day.getDate();
            var first = Org.addDays(at(y, m, d, 10), -7);
            page.addSchedule(page.userId, entry("w", first, Org.addDays(at(y, m, d, 11), -7),
                                                { repeat: "weekly", repeat_every: 1 }), true);
            var column = page.dayView.columns.column(0);
            var w = item(column, "w");
            verify(!findChild(w, "removeButton").visible);
            mouseClick(w, w.width / 2, w.height - 2);
            compare(editSpy.count, 1);
            compare(editSpy.signalArguments[0][0], "w");
            compare(editSpy.signalArguments[0][1].getTime(), at(y, m, d, 10).getTime());
            compare(editSpy.signalArguments[0][2].getTime(), at(y, m, d, 11).getTime());
            compare(editSpy.signalArguments[0][5], "weekly");
        }

        function test_dragAcrossDays() {
            var page = makeOrganizer(1);
            var columns = page.weekView.columns;
            var monday = Org.weekStart(page.weekView.date);
            var c0 = columns.column(0), c2 = columns.column(2), c1 = columns.column(1);
            var cellH = columns.height / 24;
            mousePress(columns, c0.x + 5, 10.5 * cellH);
            mouseMove(columns, c1.x + 5, 12.5 * cellH);
            mouseMove(columns, c2.x + 5, 14.5 * cellH);
            var selected = function (col, hour) { return col.cellSelected(hour); };
            verify(!selected(c0, 9));
            verify(selected(c0, 10) && selected(c0, 23));
            verify(selected(c1, 0) && selected(c1, 23));
            verify(selected(c2, 0) && selected(c2, 14));
            verify(!selected(c2, 15));
            mouseRelease(columns, c2.x + 5, 14.5 * cellH);
            compare(initSpy.count, 1);
            compare(initSpy.signalArguments[0][0].getTime(), new Date(monday.getFullYear(), monday.getMonth(),
                                                                     monday.getDate(), 10).getTime());
            compare(initSpy.signalArguments[0][1].getTime(), new Date(monday.getFullYear(), monday.getMonth(),
                                                                     monday.getDate() + 2, 14).getTime());
            verify(!selected(c0, 10));
        }

        function test_userSchedulesIsReadOnly() {
            var page = createTemporaryObject(userSchedulesComponent, window, { userId: "u-other" });
            waitForRendering(page);
            var monday = Org.weekStart(page.weekView.date);
            var y = monday.getFullYear(), m = monday.getMonth() + 1, d = monday.getDate();
            page.addSchedule("u-other", entry("r", at(y, m, d, 9), at(y, m, d, 10), { pbx_profile_id: "p9" }), true);
            var column = page.weekView.columns.column(0);
            var r = item(column, "r");
            verify(r);
            verify(!findChild(r, "removeButton").visible);
            mouseClick(r, r.width / 2, r.height - 2);
            mousePress(page.weekView.columns, column.x + 5, 200);
            mouseRelease(page.weekView.columns, column.x + 5, 300);
            compare(editSpy.count, 0);
            compare(initSpy.count, 0);
            page.updateScheduleProfile("u-other", "p9", "", "#112233");
            compare(page.model.get(0).backgroundColor, "#112233");
            compare(String(item(column, "r").color), "#112233");
        }

        function test_navigationRanges() {
            var page = makeOrganizer(1);
            page.weekView.date = at(2024, 3, 10, 12);
            testHooks.clearRequests();
            page.weekView.move(7);
            compare(page.weekView.bar.title, "Week 11");
            compare(page.weekView.range().start.getTime(), at(2024, 3, 11).getTime());
            compare(page.weekView.range().end.getTime(), new Date(2024, 2, 17, 23, 59, 59, 999).getTime());
            page.currentView = 0;
            page.dayView.date = at(2024, 2, 29);
            page.dayView.move(1);
            compare(page.dayView.range().start.getTime(), at(2024, 3, 1).getTime());
            compare(page.dayView.range().end.getTime(), new Date(2024, 2, 1, 23, 59, 59, 999).getTime());
            page.currentView = 2;
            page.monthView.year = 2024;
            page.monthView.month = 0;
            page.monthView.move(1);
            compare(page.monthView.range().end.getTime(), new Date(2024, 1, 29, 23, 59, 59, 999).getTime());
            if (!signedIn)
                skip("no local service");
            // the week, the day shown, the next day, the month shown and the next month
            tryVerify(function () { return browsed().length >= 5; }, 5000);
            verify(browsed().every(function (p) { return p.indexOf("/user/" + page.userId + "/") === 0; }));
        }

        function test_monthAcrossTheYearEnd() {
            var page = makeOrganizer(2);
            var month = page.monthView;
            month.year = 2023;
            month.month = 11;
            month.move(1);
            compare(month.year, 2024);
            compare(month.month, 0);
            // January 2024 begins on a Monday
            compare(month.cell(0).cellDay.getTime(), at(2024, 1, 1).getTime());
            month.move(-2);
            compare(month.year, 2023);
            compare(month.month, 10);
            // November 2023 begins on a Wednesday
            compare(month.cell(0).cellDay.getTime(), at(2023, 10, 30).getTime());
            // leaving and coming back shows today's month
            page.currentView = 1;
            page.currentView = 2;
            compare(month.year, new Date().getFullYear());
            compare(month.month, new Date().getMonth());
        }

        function test_monthCellOpensTheDay() {
            var page = makeOrganizer(2);
            var month = page.monthView;
            var target = month.cell(10);
            var d = target.cellDay;
            page.addSchedule(page.userId, entry("m", at(d.getFullYear(), d.getMonth() + 1, d.getDate(), 9),
                                                at(d.getFullYear(), d.getMonth() + 1, d.getDate(), 10)), true);
            compare(target.occurrences.length, 1);
            mouseClick(target, 5, 5);
            compare(page.currentView, 0);
            compare(page.dayView.date.getTime(), d.getTime());
        }

        function test_dayTitle() {
            var page = makeOrganizer(0);
            page.dayView.date = at(2026, 3, 5);
            compare(findChild(page.dayView, "dayBar").title, "5 March 2026");
        }

        function test_monthCellHeight_data() {
            return [
                { tag: "five weeks", year: 2024, month: 0, weeks: 5 },
                { tag: "four weeks", year: 2021, month: 1, weeks: 4 },
                { tag: "six weeks", year: 2024, month: 8, weeks: 6 }
            ];
        }

        function test_monthCellHeight(data) {
            var page = makeOrganizer(2);
            var month = page.monthView;
            month.year = data.year;
            month.month = data.month;
            // five rows fill the grid; a month of six weeks keeps its last row in sight
            var rows = Math.max(5, data.weeks);
            fuzzyCompare(month.cell(0).height, (month.height - 66) / rows, 0.01);
            compare(month.cell(7 * data.weeks - 1).visible, true);
            if (7 * data.weeks < 42)
                compare(month.cell(7 * data.weeks).visible, false);
            verify(month.cell(7 * data.weeks - 1).y + month.cell(0).height <= month.height + 0.01);
        }

        // each strike moves the shown day one on; after a longer gap the view jumps to today
        function test_midnightStrikeMovesTheDay() {
            var page = makeOrganizer(0);
            var day = page.dayView;
            var week = page.weekView;
            var today = Org.dayStart(new Date());
            day.date = at(2024, 3, 10);
            day.today = Org.addDays(today, -1);
            week.date = at(2024, 3, 10);
            week.today = Org.addDays(today, -1);
            page.setNextDay();
            compare(day.date.getTime(), at(2024, 3, 11).getTime());
            compare(week.date.getTime(), at(2024, 3, 11).getTime());
            // a repeated strike on the same day moves nothing
            page.setNextDay();
            compare(day.date.getTime(), at(2024, 3, 11).getTime());
            // the computer slept for three days
            day.today = Org.addDays(today, -3);
            week.today = Org.addDays(today, -3);
            page.setNextDay();
            compare(day.date.getTime(), today.getTime());
            compare(week.date.getTime(), today.getTime());
        }

        function test_midnightStrikeMovesToday() {
            var page = makeOrganizer(1);
            var nextDays = createTemporaryObject(spyComponent, pages, { target: page, signalName: "setNextDay" });
            window.clockNow = new Date();
            midnightTimer.target = new Date(window.clockNow.getTime() - 1);
            midnightTimer.triggered();
            midnightTimer.stop();
            compare(nextDays.count, 1);
            verify(Math.abs(page.weekView.today.getTime() - Date.now()) < 60000);
        }

        function test_viewButtonsToggle() {
            var page = makeOrganizer(0);
            var week = findChild(page, "viewButton1");
            mouseClick(week);
            compare(page.currentView, 1);
            mouseClick(week);
            compare(page.currentView, -1);
            verify(!page.dayView.visible && !page.weekView.visible && !page.monthView.visible);
        }

        Component { id: spyComponent; SignalSpy {} }
    }

    TestCase {
        name: "ScheduleCreator"
        when: windowShown

        property var creator: null
        property var sent: []

        function init() {
            creator = createTemporaryObject(creatorComponent, window);
            creator.profileDropdown.dataModel = profiles;
            creator.profileDropdown.currentIndex = -1;
            creator.profileDropdown.currentIndex = 0;
            sent = [];
            creator.addScheduleClicked.connect(function (m) { sent.push(m); });
            waitForRendering(creator);
        }

        function test_initOrdersAndAddsAnHour() {
            rootItem.schedulerInitRequest(at(2024, 3, 6, 14), at(2024, 3, 4, 10));
            compare(rootItem.currentModule, scheduleCreator);
            compare(creator.fromPicker.dateString(), "2024-03-04");
            compare(creator.fromHour.currentText, "10");
            compare(creator.toPicker.dateString(), "2024-03-06");
            compare(creator.toHour.currentText, "15");
            compare(creator.endPicker.dateString(), "2024-03-06");
            verify(!creator.editMode);
            verify(creator.applyButton.enabled);
        }

        function test_plusAtAnOddMinute() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 14, 37), at(2024, 3, 4, 14, 37));
            compare(creator.fromMinute.currentText, "37");
            compare(creator.toMinute.currentText, "37");
            compare(creator.toHour.currentText, "15");
        }

        function test_formCheck_data() {
            return [
                { tag: "plain hour", to: [2024, 3, 4, 11], choice: 0, count: "1", want: true },
                { tag: "from equals to", to: [2024, 3, 4, 10], choice: 0, count: "1", want: false },
                { tag: "to before from", to: [2024, 3, 4, 9], choice: 0, count: "1", want: false },
                { tag: "daily count 1 over two days", to: [2024, 3, 6, 11], choice: 1, count: "1", want: false },
                { tag: "daily count 2 over two days", to: [2024, 3, 6, 11], choice: 1, count: "2", want: false },
                { tag: "daily count 3 over two days", to: [2024, 3, 6, 11], choice: 1, count: "3", want: true },
                { tag: "repeat end before to", to: [2024, 3, 4, 11], choice: 1, count: "1", endAt: [2024, 3, 4, 10], want: false },
                { tag: "repeat end after to", to: [2024, 3, 4, 11], choice: 2, count: "1", endAt: [2024, 4, 1, 0], want: true },
                { tag: "profile without api calendar", to: [2024, 3, 4, 11], choice: 0, count: "1", profile: 1, want: false }
            ];
        }

        function test_formCheck(data) {
            var t = data.to;
            rootItem.schedulerInitRequest(at(2024, 3, 4, 10), at(2024, 3, 4, 10));
            creator.setFields(creator.toPicker, creator.toHour, creator.toMinute, at(t[0], t[1], t[2], t[3]));
            creator.repeatDropdown.currentIndex = data.choice;
            creator.repeatCount.text = data.count;
            if (data.endAt) {
                creator.repeatEndBox.checked = true;
                var e = data.endAt;
                creator.setFields(creator.endPicker, creator.endHour, creator.endMinute, at(e[0], e[1], e[2], e[3]));
            }
            if (data.profile !== undefined)
                creator.profileDropdown.currentIndex = data.profile;
            compare(creator.applyButton.enabled, data.want);
        }

        function test_applySendsWhatWasEdited() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 10), at(2024, 3, 4, 10));
            creator.repeatDropdown.currentIndex = 2;
            creator.repeatCount.text = "2";
            // typed after the last check, read at the click
            creator.description.text = "Dentist";
            creator.toMinute.currentText = "45";
            mouseClick(creator.applyButton);
            compare(sent.length, 1);
            var m = sent[0];
            compare(m.edit, false);
            compare(m.scheduleId, "");
            compare(m.calendarId, "");
            compare(m.profileIndex, 0);
            compare(m.description, "Dentist");
            compare(m.fromDateTime, "2024-03-04T10:00:00");
            compare(m.toDateTime, "2024-03-04T11:45:00");
            compare(m.endDateTime, "2024-03-04T11:00:00");
            compare(m.repeatType, "weekly");
            compare(m.repeatEvery, "2");
            compare(m.repeatEndEnable, false);
            compare(rootItem.currentModule, scheduler);
        }

        function test_disabledApplySendsNothing() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 10), at(2024, 3, 4, 10));
            creator.toHour.currentText = "10";
            creator.toMinute.currentText = "00";
            creator.toPicker.initDate(at(2024, 3, 4));
            verify(!creator.applyButton.enabled);
            mouseClick(creator.applyButton);
            compare(sent.length, 0);
        }

        function test_editKeepsAnUnknownRepeat() {
            creator.repeatDropdown.currentIndex = 3;
            rootItem.schedulerEditRequest("s1", at(2024, 3, 4, 8, 5), at(2024, 3, 4, 9), new Date(NaN), 4, "workdays",
                                          "Label", "p1", "cal7");
            compare(creator.repeatDropdown.currentIndex, 3);
            verify(creator.editMode);
            verify(creator.removeButton.visible);
            verify(!creator.profileDropdown.enabled);
            verify(!creator.repeatEndBox.checked);
            compare(creator.fromMinute.currentText, "05");
            compare(creator.repeatCount.text, "4");
            compare(creator.description.text, "Label");
            rootItem.schedulerEditRequest("s2", at(2024, 3, 4, 8), at(2024, 3, 4, 9), at(2024, 5, 1, 9), 1, "daily",
                                          "", "p1", "cal7");
            compare(creator.repeatDropdown.currentIndex, 1);
            verify(creator.repeatEndBox.checked);
            compare(creator.endPicker.dateString(), "2024-05-01");
            mouseClick(creator.applyButton);
            compare(sent.length, 1);
            compare(sent[0].edit, true);
            compare(sent[0].scheduleId, "s2");
            compare(sent[0].calendarId, "cal7");
            compare(sent[0].repeatEndEnable, true);
            compare(sent[0].endDateTime, "2024-05-01T09:00:00");
        }

        function test_timeKeys() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 23, 58), at(2024, 3, 4, 23, 58));
            creator.fromHour.activate();
            keyClick(Qt.Key_Up);
            compare(creator.fromHour.currentText, "23");
            creator.fromMinute.activate();
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            compare(creator.fromMinute.currentText, "59");
            creator.repeatDropdown.currentIndex = 1;
            creator.repeatCount.forceActiveFocus();
            keyClick(Qt.Key_Down);
            compare(creator.repeatCount.text, "01");
            keyClick(Qt.Key_Up);
            compare(creator.repeatCount.text, "02");
        }

        function test_tabOrderFollowsTheOptions() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 10), at(2024, 3, 4, 10));
            creator.toMinute.activate();
            keyClick(Qt.Key_Tab);
            verify(creator.description.activeFocus);
            keyClick(Qt.Key_Backtab);
            verify(findChild(creator.toMinute, "input").activeFocus);
            creator.repeatDropdown.currentIndex = 1;
            keyClick(Qt.Key_Tab);
            verify(creator.repeatCount.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(creator.description.activeFocus);
            creator.repeatEndBox.checked = true;
            keyClick(Qt.Key_Backtab);
            verify(findChild(creator.endMinute, "input").activeFocus);
            creator.description.forceActiveFocus();
            keyClick(Qt.Key_Tab);
            verify(creator.fromPicker.dayField.activeFocus);
        }

        function test_openCalendarTakesTheClicksOverTheFieldsBelow() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 10), at(2024, 3, 4, 11));
            creator.fromPicker.expanded = true;
            tryCompare(creator.fromPicker.calendar, "height", creator.fromPicker.calendarHeight);
            // a day cell that lies over the "To" date field
            var cell = null;
            for (var i = 0; i < 42 && !cell; ++i) {
                var c = creator.fromPicker.dayCell(i);
                var p = c.mapToItem(creator.toPicker, c.width / 2, c.height / 2);
                if (creator.toPicker.contains(Qt.point(p.x, p.y)))
                    cell = c;
            }
            verify(cell !== null);
            mouseClick(cell);
            compare(creator.fromPicker.dateString(), Qt.formatDate(cell.cellDay, "yyyy-MM-dd"));
            verify(!creator.fromPicker.expanded);
            verify(!creator.toPicker.dayField.activeFocus);
        }

        function test_pickedDatesKeepTheOrder() {
            rootItem.schedulerInitRequest(at(2024, 3, 4, 10), at(2024, 3, 4, 10));
            creator.fromPicker.initDate(at(2024, 3, 1));
            creator.fromPicker.pick(at(2024, 3, 20));
            compare(creator.toPicker.dateString(), "2024-03-20");
            creator.toPicker.pick(at(2024, 3, 2));
            compare(creator.fromPicker.dateString(), "2024-03-02");
        }
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function test_stepKeys_data() {
            return [
                { tag: "day up at the month end", field: "dayField", key: Qt.Key_Up, want: "2018-02-01" },
                { tag: "day down at the year start", field: "dayField", key: Qt.Key_Down, start: [2018, 1, 1], want: "2017-12-31" },
                { tag: "month up runs over", field: "monthField", key: Qt.Key_Up, want: "2018-03-03" },
                { tag: "year up on 29 February", field: "yearField", key: Qt.Key_Up, start: [2016, 2, 29], want: "2017-03-01" },
                { tag: "day up across the clock change", field: "dayField", key: Qt.Key_Up, start: [2024, 3, 31], want: "2024-04-01" }
            ];
        }

        function test_stepKeys(data) {
            var picker = createTemporaryObject(pickerComponent, window);
            var s = data.start || [2018, 1, 31];
            picker.initDate(at(s[0], s[1], s[2]));
            var field = findChild(picker, data.field);
            field.forceActiveFocus();
            keyClick(data.key);
            compare(picker.dateString(), data.want);
        }

        function test_fieldsMendedOnLeaving_data() {
            return [
                { tag: "empty day", field: "dayField", text: "", want: "01" },
                { tag: "zero month", field: "monthField", text: "0", want: "01" },
                { tag: "single digit day", field: "dayField", text: "7", want: "07" },
                { tag: "short year", field: "yearField", text: "201", want: String(new Date().getFullYear()) },
                { tag: "year with leading zero", field: "yearField", text: "0201", want: String(new Date().getFullYear()) },
                { tag: "good year", field: "yearField", text: "2031", want: "2031" }
            ];
        }

        function test_fieldsMendedOnLeaving(data) {
            var picker = createTemporaryObject(pickerComponent, window);
            var field = findChild(picker, data.field);
            field.forceActiveFocus();
            field.text = data.text;
            picker.forceActiveFocus();
            window.forceActiveFocus();
            compare(field.text, data.want);
        }

        function test_monthGrid_data() {
            return [
                { tag: "leap February from a Monday", y: 2016, m: 1, first: [2016, 2, 1], c28: [2016, 2, 29], c29: [2016, 3, 1] },
                { tag: "plain February from a Wednesday", y: 2023, m: 1, first: [2023, 1, 30], c28: [2023, 2, 27], c29: [2023, 2, 28] },
                { tag: "September from a Sunday", y: 2024, m: 8, first: [2024, 8, 26], c28: [2024, 9, 23], c29: [2024, 9, 24] }
            ];
        }

        function test_monthGrid(data) {
            var picker = createTemporaryObject(pickerComponent, window);
            compare(picker.dayCell(0), null); // no grid while closed
            picker.expanded = true;
            tryVerify(function () { return picker.dayCell(0) !== null; });
            picker.showMonth(data.y, data.m);
            compare(picker.dayCell(0).cellDay.getTime(), at(data.first[0], data.first[1], data.first[2]).getTime());
            compare(picker.dayCell(28).cellDay.getTime(), at(data.c28[0], data.c28[1], data.c28[2]).getTime());
            compare(picker.dayCell(29).cellDay.getTime(), at(data.c29[0], data.c29[1], data.c29[2]).getTime());
        }

        function test_clickingAnotherMonthsDayTurnsThePage() {
            var picker = createTemporaryObject(pickerComponent, window);
            var clicks = [];
            picker.clicked.connect(function (d) { clicks.push(d); });
            picker.initDate(at(2023, 12, 15));
            picker.expanded = true;
            tryCompare(picker.calendar, "height", picker.calendarHeight);
            // the last row of December 2023 holds 1 to 7 January
            var cell = picker.dayCell(35);
            compare(cell.cellDay.getMonth(), 0);
            mouseClick(cell);
            compare(picker.visibleMonth, 0);
            compare(picker.visibleYear, 2024);
            verify(picker.expanded);
            compare(clicks.length, 0);
            mouseClick(picker.dayCell(9));
            compare(clicks.length, 1);
            compare(picker.dateString(), "2024-01-10");
            verify(!picker.expanded);
        }
    }
}
