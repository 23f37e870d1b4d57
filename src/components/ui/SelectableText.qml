import QtQuick 2.15

// Read-only text that the mouse can select.
TextInput {
    id: selectable

    function hide() {
        selectable.focus = false;
        deselect();
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px < width && py < height;
    }

    readOnly: true
    selectByMouse: true
    clip: true
    width: contentWidth
    font.family: fontRegular.name
    color: window.currentStyle.general.textColor1
    selectionColor: window.currentStyle.general.linkColor
    selectedTextColor: "#FFFFFF"

    // Narrower than its text, it shows the start: a new text would put the
    // cursor, and so the visible part, at the end.
    onTextChanged: {
        if (!activeFocus)
            cursorPosition = 0;
    }
    onActiveFocusChanged: {
        if (activeFocus) {
            window.currentItem = selectable;
        } else {
            deselect();
            cursorPosition = 0;
        }
    }
}
