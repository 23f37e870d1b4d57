.pragma library

// The text colour of a waiting-time level; anything unknown reads as normal.
function waitColour(style, waitColor) {
    switch (waitColor) {
    case "notice": return style.noticeColor;
    case "warning": return style.warningColor;
    case "critical": return style.criticalColor;
    default: return style.textColor;
    }
}
