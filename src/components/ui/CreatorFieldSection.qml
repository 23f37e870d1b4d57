import QtQuick 2.15
import QtQuick.Layouts 1.15

// One kind of field of the contact form: a line with an add button over the
// values added so far.
ColumnLayout {
    id: section

    property var form
    property string title: ""
    property string type: ""
    property string addTip: ""
    property var validator
    property alias line: line
    property alias list: values
    readonly property QtObject colours: window.currentStyle.profileDetails

    function addFromLine() {
        if (line.text === "" || !line.acceptableInput)
            return;
        form.addField(values, type, line.text);
        line.text = "";
    }

    Layout.fillWidth: true
    spacing: Math.round(4 * window.appScale)

    ListModel { id: values }

    ProfileLabel { text: section.title }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        LineEdit {
            id: line
            objectName: "line"
            Layout.fillWidth: true
            validator: section.validator
            onModified: section.addFromLine()
        }
        ToolButton {
            objectName: "addButton"
            Layout.preferredHeight: line.height
            Layout.preferredWidth: line.height
            icon: "plusIcon"
            tip: section.addTip
            enabled: visible && line.text !== "" && line.acceptableInput
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            iconDisabledColor: window.currentStyle.moduleView.iconDisabledColor
            onClicked: section.addFromLine()
        }
    }
    Repeater {
        model: values
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.round(26 * window.appScale)
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: model.field
                font.family: fontRegular.name
                font.pixelSize: Math.round(14 * window.appFontScale)
                color: section.colours.textColor
            }
            ToolButton {
                objectName: "removeButton"
                icon: "removeIcon3"
                iconNormalColor: section.colours.iconColor
                iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
                iconPressedColor: window.currentStyle.moduleView.iconPressedColor
                onClicked: values.remove(index)
            }
        }
    }
}
