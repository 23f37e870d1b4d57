import QtQuick 2.15
import QtTest 1.15
import "qrc:/ui/utility.js" as Utility

TestCase {
    name: "Utility"

    function test_secsToTime_data() {
        return [
            { tag: "missing", secs: undefined, text: "00:00" },
            { tag: "null", secs: null, text: "00:00" },
            { tag: "zero", secs: 0, text: "00:00" },
            { tag: "negative", secs: -5, text: "00:00" },
            { tag: "not a number", secs: "soon", text: "00:00" },
            { tag: "infinite", secs: Infinity, text: "00:00" },
            { tag: "below a second", secs: 0.7, text: "00:00" },
            { tag: "seconds", secs: 59, text: "00:59" },
            { tag: "fraction cut", secs: 59.9, text: "00:59" },
            { tag: "a minute", secs: 60, text: "01:00" },
            { tag: "an hour", secs: 3600, text: "01:00:00" },
            { tag: "hour minute second", secs: 3661, text: "01:01:01" },
            { tag: "a day and more", secs: 90061, text: "1d 01:01:01" },
            { tag: "a day without hours", secs: 86461, text: "1d 01:01" },
            { tag: "numeric text", secs: "125", text: "02:05" },
            { tag: "many days", secs: 12 * 86400 + 23 * 3600 + 59 * 60 + 59, text: "12d 23:59:59" }
        ];
    }

    function test_secsToTime(data) {
        compare(Utility.secsToTime(data.secs), data.text);
    }

    function test_isDateValid_data() {
        return [
            { tag: "a date", d: new Date(2024, 0, 31), valid: true },
            { tag: "an invalid date", d: new Date("not a date"), valid: false },
            { tag: "a number", d: 1700000000000, valid: false },
            { tag: "a date text", d: "2024-01-31", valid: false },
            { tag: "undefined", d: undefined, valid: false },
            { tag: "null", d: null, valid: false }
        ];
    }

    function test_isDateValid(data) {
        compare(Utility.isDateValid(data.d), data.valid);
    }

    // the spare pixels of a width that does not divide evenly go to the first columns
    function test_cellRectAt_data() {
        return [
            { tag: "first of three", index: 0, columns: 3, rows: 1, w: 101, h: 30, line: 1, rect: Qt.rect(0, 0, 33, 30) },
            { tag: "second of three", index: 1, columns: 3, rows: 1, w: 101, h: 30, line: 1, rect: Qt.rect(34, 0, 33, 30) },
            { tag: "third of three", index: 2, columns: 3, rows: 1, w: 101, h: 30, line: 1, rect: Qt.rect(68, 0, 33, 30) },
            { tag: "spare pixels", index: 1, columns: 3, rows: 1, w: 104, h: 30, line: 1, rect: Qt.rect(35, 0, 34, 30) },
            { tag: "last gets none", index: 2, columns: 3, rows: 1, w: 104, h: 30, line: 1, rect: Qt.rect(70, 0, 34, 30) },
            { tag: "second row", index: 3, columns: 2, rows: 2, w: 100, h: 51, line: 1, rect: Qt.rect(51, 26, 49, 25) },
            { tag: "without lines", index: 5, columns: 3, rows: 2, w: 90, h: 60, line: 0, rect: Qt.rect(60, 30, 30, 30) }
        ];
    }

    function test_cellRectAt(data) {
        var r = Utility.cellRectAt(data.index, data.columns, data.rows, data.w, data.h, data.line);
        compare(Qt.rect(r.x, r.y, r.width, r.height), data.rect);
    }

    function test_cellsTileTheGrid() {
        // every column and line together fill the width exactly
        var columns = 4, line = 2, width = 331;
        var last = Utility.cellRectAt(columns - 1, columns, 1, width, 20, line);
        compare(last.x + last.width, width);
        for (var i = 1; i < columns; ++i) {
            var left = Utility.cellRectAt(i - 1, columns, 1, width, 20, line);
            var right = Utility.cellRectAt(i, columns, 1, width, 20, line);
            compare(right.x, left.x + left.width + line);
        }
    }

    function test_getStartupScreen_data() {
        var screens = [{ name: "left", virtualX: 0, width: 1920 }, { name: "right", virtualX: 1920, width: 1280 }];
        return [
            { tag: "on the first", r: Qt.rect(100, 100, 360, 900), screens: screens, name: "left" },
            { tag: "on the second", r: Qt.rect(2000, 100, 360, 900), screens: screens, name: "right" },
            { tag: "left edge of the second", r: Qt.rect(1920, 0, 360, 900), screens: screens, name: "right" },
            { tag: "past every screen", r: Qt.rect(5000, 0, 360, 900), screens: screens, name: "left" },
            { tag: "left of every screen", r: Qt.rect(-400, 0, 360, 900), screens: screens, name: "left" }
        ];
    }

    function test_getStartupScreen(data) {
        compare(Utility.getStartupScreen(data.r, data.screens).name, data.name);
    }

    function test_linkStyle() {
        compare(Utility.linkStyle("#4B5FCB", "#263583"),
                "<style type='text/css'>a{cursor: pointer; text-decoration: none; color: #4B5FCB;}; a:hover{color: #263583;}</style>");
    }
}
