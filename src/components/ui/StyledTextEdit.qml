import QtQuick 2.15

// A wrapping text input without a frame, for notes. Return or leaving the
// field ends the edit.
Rectangle {
    id: note

    property int paddingLeft: Math.round(8 * window.appScale)
    property int paddingRight: Math.round(8 * window.appScale)
    property int paddingTop: Math.round(4 * window.appScale)
    property int paddingBottom: Math.round(4 * window.appScale)
    property int maximumLength: 64
    property alias text: edit.text
    property alias font: edit.font
    property string placeholder: ""
    property alias readOnly: edit.readOnly
    property bool forceShowBackground: false

    signal editingFinished()

    function hide() {
        edit.focus = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px < width && py < height;
    }

    implicitHeight: Math.round(44 * window.appScale)
    color: (edit.activeFocus || forceShowBackground) && !readOnly ? window.currentStyle.profileTab.noteBackgroundColor
                                                                  : "transparent"

    TextEdit {
        id: edit
        anchors.fill: parent
        anchors.leftMargin: note.paddingLeft
        anchors.rightMargin: note.paddingRight
        anchors.topMargin: note.paddingTop
        anchors.bottomMargin: note.paddingBottom
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        selectByMouse: true
        clip: true
        font.family: fontRegular.name
        font.pixelSize: Math.round(14 * window.appFontScale)
        color: window.currentStyle.profileTab.textColor

        onTextChanged: {
            if (length > note.maximumLength)
                remove(note.maximumLength, length);
        }
        onActiveFocusChanged: {
            if (activeFocus)
                window.currentItem = note;
            else
                note.editingFinished();
        }
        Keys.onReturnPressed: edit.focus = false
        Keys.onEnterPressed: edit.focus = false
    }

    Text {
        objectName: "placeholder"
        anchors.fill: edit
        visible: !edit.activeFocus && edit.length === 0 && note.placeholder !== ""
        text: note.placeholder
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        font: edit.font
        color: window.currentStyle.profileTab.placeholderColor
    }
}
