.pragma library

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

function isoWeek(d) {
    var thursday = addDays(dayStart(d), 3 - (d.getDay() + 6) % 7);
    var firstThursday = new Date(thursday.getFullYear(), 0, 4);
    var days = Math.round((dayStart(thursday) - dayStart(firstThursday)) / 86400000);
    return 1 + Math.round((days - 3 + (firstThursday.getDay() + 6) % 7) / 7);
}

function getFullDateString(d) {
    return Qt.formatDate(d, "dddd, d MMMM yyyy");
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

// Position and size of cell index of count cells sharing total pixels.
function cellRectAt(index, count, total) {
    if (count <= 0 || total <= 0)
        return { pos: 0, size: 0 };
    var pos = Math.floor(index * total / count);
    return { pos: pos, size: Math.floor((index + 1) * total / count) - pos };
}

// Top and bottom of an occurrence in a day column of the given height.
function itemSpan(start, end, day, height) {
    var first = cellRectAt(0, 24, height).size;
    var from = dayStart(day);
    var to = dayEnd(day);
    var top = 0;
    if (start >= from)
        top = cellRectAt(start.getHours(), 24, height).pos + start.getMinutes() / 60 * first;
    var bottom = height;
    if (end < to)
        bottom = cellRectAt(end.getHours(), 24, height).pos + end.getMinutes() / 60 * first;
    return { top: top, height: Math.max(0, bottom - top) };
}

function minRepeatEvery(s, e, type) {
    var daysDiff = Math.floor(Math.abs(s - e) / 86400000);
    switch (type) {
    case "daily":
        return daysDiff + 1;
    case "weekly":
        return Math.floor(daysDiff / 7) + 1;
    case "monthly": {
        var early = s < e ? s : e;
        var late = s < e ? e : s;
        var monthDiff = Math.abs(e.getFullYear() - s.getFullYear()) * 12 - (early.getMonth() + 1) + late.getMonth();
        return monthDiff + 1;
    }
    case "yearly":
        return Math.abs(e.getFullYear() - s.getFullYear()) + 1;
    }
    return -1;
}
