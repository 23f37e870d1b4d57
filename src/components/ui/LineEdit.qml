import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import QtQuick.Controls.Styles 1.4 as S1

// The one-line text field. Return or Enter reports the edit with modified()
// and leaves the field.
C1.TextField {
    id: edit

    property QtObject theme: window.currentStyle.lineEdit1
    property bool borderVisible: true
    property color backgroundColor: theme.backgroundColor
    property color borderColor: theme.borderColor
    property color textColor: theme.textColor
    property color disabledTextColor: theme.disabledTextColor
    property color placeholderColor: theme.placeholderColor1

    signal modified()

    function finishEdit() {
        modified();
        edit.focus = false;
    }

    implicitHeight: Math.round(34 * window.appFontScale)
    font.family: fontSemilight.name
    font.weight: Font.Light
    font.pixelSize: Math.round(16 * window.appFontScale)
    font.italic: length === 0

    Keys.onReturnPressed: finishEdit()
    Keys.onEnterPressed: finishEdit()
    onActiveFocusChanged: {
        if (!activeFocus)
            cursorPosition = 0;
    }
    // A text set from outside shows its start, as after an edit; so does a
    // field that turns editable.
    onTextChanged: {
        if (!activeFocus)
            cursorPosition = 0;
    }
    onReadOnlyChanged: {
        if (!activeFocus)
            cursorPosition = 0;
    }

    style: S1.TextFieldStyle {
        textColor: control.enabled ? edit.textColor : edit.disabledTextColor
        placeholderTextColor: edit.placeholderColor
        selectionColor: window.currentStyle.general.linkColor
        selectedTextColor: "#FFFFFF"
        padding.top: Math.round(4 * window.appFontScale)
        padding.bottom: Math.round(4 * window.appFontScale)
        padding.left: Math.round(8 * window.appFontScale)
        padding.right: Math.round(8 * window.appFontScale)
        background: Rectangle {
            objectName: "background"
            implicitHeight: Math.round(34 * window.appFontScale)
            color: edit.readOnly ? "transparent" : edit.backgroundColor
            border.width: edit.borderVisible ? 1 : 0
            border.color: edit.borderColor
        }
    }
}
