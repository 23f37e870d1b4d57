.pragma library
.import "../../ui/utility.js" as Utility

// Date and layout helpers of the calendar pages. Occurrences of repeating
// entries come from the native recurrence rule (global.scheduleOccurrences),
// never from here.

function pad2(n) {
    n = Math.floor(Number(n));
    return n < 10 && n >= 0 ? "0" + n : String(n);
}

function dayStart(d) {
    return new Date(d.getFullYear(), d.getMonth(), d.getDate(), 0, 0, 0, 0);
}

function dayEnd(d) {
    return new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59, 999);
}

// Calendar days, not 24-hour steps, so that daylight-saving days count once.
function addDays(d, n) {
    return new Date(d.getFullYear(), d.getMonth(), d.getDate() + n, d.getHours(), d.getMinutes(),
                    d.getSeconds(), d.getMilliseconds());
}

function sameDay(a, b) {
    return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

// Monday of the week of d; a Sunday belongs to the week begun six days before.
function weekStart(d) {
    var back = (d.getDay() + 6) % 7;
    return dayStart(addDays(d, -back));
}

function weekEnd(d) {
    return dayEnd(addDays(weekStart(d), 6));
}

function monthStart(year, month) {
    return new Date(year, month, 1, 0, 0, 0, 0);
}

function monthEnd(year, month) {
    return new Date(year, month + 1, 0, 23, 59, 59, 999);
}

// [year, week] by ISO 8601: the Thursday of the date's week decides the year.
function getWeekNumber(d) {
    var thursday = addDays(dayStart(d), 3 - (d.getDay() + 6) % 7);
    var firstThursday = new Date(thursday.getFullYear(), 0, 4);
    var days = Math.round((dayStart(thursday) - dayStart(firstThursday)) / 86400000);
    return [thursday.getFullYear(), 1 + Math.round((days - 3 + (firstThursday.getDay() + 6) % 7) / 7)];
}

function getMonthName(index) {
    switch (index) {
    case 0: return qsTr("January");
    case 1: return qsTr("February");
    case 2: return qsTr("March");
    case 3: return qsTr("April");
    case 4: return qsTr("May");
    case 5: return qsTr("June");
    case 6: return qsTr("July");
    case 7: return qsTr("August");
    case 8: return qsTr("September");
    case 9: return qsTr("October");
    case 10: return qsTr("November");
    case 11: return qsTr("December");
    }
    return "";
}

function getFullDateString(d) {
    return d.getDate() + " " + getMonthName(d.getMonth()) + " " + d.getFullYear();
}

// The month moved by n; a day the target month lacks runs over into the next.
function addMonths(d, n) {
    return new Date(d.getFullYear(), d.getMonth() + Math.round(n), d.getDate(), d.getHours(), d.getMinutes(),
                    d.getSeconds(), d.getMilliseconds());
}

function isValidDate(d) {
    return Utility.isDateValid(d);
}

// -1, 0 or 1 by year, month and day of month; the time does not count.
function dateCompare(a, b) {
    var x = [a.getFullYear(), a.getMonth(), a.getDate()];
    var y = [b.getFullYear(), b.getMonth(), b.getDate()];
    for (var i = 0; i < 3; ++i) {
        if (x[i] !== y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

function getDayOfMonth(begin, k) {
    return addDays(begin, k).getDate();
}

function daysDiff(s, e) {
    return Math.floor(Math.abs(s - e) / 86400000);
}

function weeksDiff(s, e) {
    return Math.floor(daysDiff(s, e) / 7);
}

function monthDiff(s, e) {
    var early = s < e ? s : e;
    var late = s < e ? e : s;
    return Math.abs(e.getFullYear() - s.getFullYear()) * 12 - (early.getMonth() + 1) + late.getMonth();
}

function yearsDiff(s, e) {
    return Math.abs(e.getFullYear() - s.getFullYear());
}

// the far ends of the calendar range
function minimumCalendarDate() {
    var d = new Date(2000, 0, 1);
    d.setFullYear(1);
    return d;
}

function maximumCalendarDate() {
    return new Date(275759, 9, 25);
}

// The shown date after the midnight timer struck: one day on when the date
// moved by one day since lastToday, today when it moved by more (the computer
// slept), unchanged when it did not move.
function dateAfterStrike(shown, lastToday, now) {
    var c = dateCompare(addDays(dayStart(lastToday), 1), now);
    if (c === 0)
        return addDays(shown, 1);
    if (c < 0)
        return dayStart(now);
    return shown;
}

function intersectDates(s1, e1, s2, e2) {
    return (s1 >= s2 && s1 < e2) || (e1 > s2 && e1 <= e2) || (s1 < s2 && e1 > s2);
}

function modelRows(model) {
    var rows = [];
    if (!model)
        return rows;
    for (var i = 0; i < model.count; ++i)
        rows.push(model.get(i));
    return rows;
}

// The occurrences of the page model's entries that meet the range.
function filterEvents(rangeStart, rangeEnd, model, occurrencesOf) {
    var rows = modelRows(model);
    var entries = [];
    for (var i = 0; i < rows.length; ++i) {
        var r = rows[i];
        entries.push({
            scheduleId: r.scheduleId, name: r.name, backgroundColor: r.backgroundColor,
            scheduleIcon: r.scheduleIcon, start: r.start, end: r.end, repeat_every_end: r.repeat_every_end,
            repeat: r.repeat, repeat_every: r.repeat_every, pbx_profile_id: r.pbx_profile_id,
            pbx_calendar_id: r.pbx_calendar_id
        });
    }
    return occurrencesOf(entries, rangeStart, rangeEnd);
}

// Packs sorted occurrences into layout columns: each goes into the first
// column where it meets nothing, and spans up to the first later column that
// holds an item it meets.
function layoutDay(occurrences) {
    var columns = [[]];
    var placed = [];
    for (var i = 0; i < occurrences.length; ++i) {
        var o = occurrences[i];
        for (var c = 0; c < columns.length; ++c) {
            var clash = false;
            for (var k = 0; k < columns[c].length; ++k) {
                var other = columns[c][k];
                if (intersectDates(o.start, o.end, other.start, other.end)) {
                    clash = true;
                    break;
                }
            }
            if (!clash) {
                columns[c].push(o);
                placed.push({ item: o, column: c });
                break;
            }
            if (c === columns.length - 1)
                columns.push([]);
        }
    }
    var count = columns.length;
    if (columns[count - 1].length === 0 && count > 1)
        --count;
    var result = [];
    for (var p = 0; p < placed.length; ++p) {
        var j = placed[p].column;
        var item = placed[p].item;
        var span = count - j;
        for (var l = j + 1; l < count && span === count - j; ++l) {
            for (var m = 0; m < columns[l].length; ++m) {
                if (intersectDates(item.start, item.end, columns[l][m].start, columns[l][m].end)) {
                    span = l - j;
                    break;
                }
            }
        }
        var row = {};
        for (var key in item)
            row[key] = item[key];
        row.xoffset = j;
        row.itemWidth = span;
        row.columns = count;
        result.push(row);
    }
    return result;
}

// The rectangle of cell index in a grid of columns x rows over width x height,
// with grid lines gridLine wide; the first cells take the pixels left over.
function cellRectAt(index, columns, rows, width, height, gridLine) {
    if (columns <= 0 || rows <= 0 || width <= 0 || height <= 0)
        return Qt.rect(0, 0, 0, 0);
    return Utility.cellRectAt(index, columns, rows, width, height, gridLine);
}

// The hour cell of a day column: 24 rows, one-pixel grid lines.
function hourRect(hour, height) {
    return cellRectAt(hour, 1, 24, 1, height, 1);
}

// Top and bottom of an occurrence in a day column of the given height.
function itemSpan(start, end, day, height) {
    var first = hourRect(0, height).height;
    var from = dayStart(day);
    var to = dayEnd(day);
    var top = 0;
    if (start >= from)
        top = hourRect(start.getHours(), height).y + start.getMinutes() / 60 * first;
    var bottom = height;
    if (end < to)
        bottom = hourRect(end.getHours(), height).y + end.getMinutes() / 60 * first;
    return { top: top, height: Math.max(0, bottom - top) };
}

function minRepeatEvery(s, e, type) {
    switch (type) {
    case "daily":
        return daysDiff(s, e) + 1;
    case "weekly":
        return weeksDiff(s, e) + 1;
    case "monthly":
        return monthDiff(s, e) + 1;
    case "yearly":
        return yearsDiff(s, e) + 1;
    }
    return -1;
}
