.pragma library

function twoDigits(n) {
    return n < 10 ? "0" + n : "" + n;
}

// A duration in seconds as text: "59" gives "00:59", 3661 "01:01:01",
// 90061 "1d 01:01:01"; the hours are left out while they are zero.
function secsToTime(secs) {
    var total = Number(secs);
    if (secs === null || secs === undefined || !isFinite(total) || total <= 0)
        return "00:00";
    total = Math.floor(total);
    var days = Math.floor(total / 86400);
    total -= days * 86400;
    var hours = Math.floor(total / 3600);
    total -= hours * 3600;
    var minutes = Math.floor(total / 60);
    var seconds = total - minutes * 60;
    var text = "";
    if (days > 0)
        text += days + "d ";
    if (hours > 0)
        text += twoDigits(hours) + ":";
    return text + twoDigits(minutes) + ":" + twoDigits(seconds);
}

function isDateValid(d) {
    return Object.prototype.toString.call(d) === "[object Date]" && !isNaN(d.getTime());
}

// The rectangle of one cell of a grid whose lines are gridLineWidth wide; the
// pixels that do not divide evenly go one each to the first columns and rows.
function cellRectAt(index, columns, rows, availableWidth, availableHeight, gridLineWidth) {
    var col = index % columns;
    var row = Math.floor(index / columns);
    var w = availableWidth - (columns - 1) * gridLineWidth;
    var h = availableHeight - (rows - 1) * gridLineWidth;
    var baseWidth = Math.floor(w / columns);
    var baseHeight = Math.floor(h / rows);
    var restWidth = Math.floor(w % columns);
    var restHeight = Math.floor(h % rows);
    var x = baseWidth * col + Math.min(restWidth, col) + col * gridLineWidth;
    var y = baseHeight * row + Math.min(restHeight, row) + row * gridLineWidth;
    return Qt.rect(x, y, col < restWidth ? baseWidth + 1 : baseWidth, row < restHeight ? baseHeight + 1 : baseHeight);
}

// The screen that holds the left edge of r, else the first screen.
function getStartupScreen(r, screens) {
    for (var i = 0; i < screens.length; ++i) {
        var s = screens[i];
        if (s.virtualX <= r.x && r.x < s.virtualX + s.width)
            return s;
    }
    return screens.length > 0 ? screens[0] : undefined;
}

function linkStyle(color, hoverColor) {
    return "<style type='text/css'>a{cursor: pointer; text-decoration: none; color: " + color
            + ";}; a:hover{color: " + hoverColor + ";}</style>";
}
