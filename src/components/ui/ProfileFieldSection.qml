import QtQuick 2.15
import QtQuick.Layouts 1.15

// One section of numbers or e-mail addresses on the profile card: its rows,
// and while editing a line to add one.
ColumnLayout {
    id: section

    property var view
    property string title: ""
    property string type: ""
    property string addTip: ""
    property var fieldModel
    property var validator
    property bool isEmail: false
    readonly property bool editing: view.editMode && !view.readOnly
    readonly property QtObject colours: window.currentStyle.profileDetails
    property alias addLine: addLine
    property alias rows: rows

    function addFromLine() {
        if (addLine.text === "" || !addLine.acceptableInput)
            return;
        if (view.addField("", addLine.text, type, false))
            view.createField("", addLine.text, type);
        addLine.text = "";
    }

    spacing: Math.round(4 * window.appScale)

    Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: section.title
        font.family: fontRegular.name
        font.pixelSize: Math.round(11 * window.appFontScale)
        color: window.currentStyle.general.textColor2
    }

    RowLayout {
        Layout.fillWidth: true
        visible: section.editing
        spacing: 0

        LineEdit {
            id: addLine
            objectName: "addLine"
            Layout.fillWidth: true
            validator: section.validator
            onModified: section.addFromLine()
        }
        ToolButton {
            objectName: "addButton"
            Layout.preferredHeight: addLine.height
            Layout.preferredWidth: addLine.height
            icon: "plusIcon"
            tip: section.addTip
            enabled: visible && addLine.text !== "" && addLine.acceptableInput
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            iconDisabledColor: window.currentStyle.moduleView.iconDisabledColor
            onClicked: section.addFromLine()
        }
    }

    Repeater {
        id: rows
        model: section.fieldModel

        RowLayout {
            id: fieldRow
            objectName: "fieldRow" + index
            property bool removed: false
            readonly property string fieldValue: model.field
            Layout.fillWidth: true
            visible: !removed
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.round(30 * window.appScale)
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: model.field
                font.family: fontRegular.name
                font.pixelSize: Math.round(14 * window.appFontScale)
                font.underline: section.isEmail && mailArea.containsMouse
                color: section.colours.textColor

                MouseArea {
                    id: mailArea
                    anchors.fill: parent
                    enabled: section.isEmail
                    hoverEnabled: true
                    cursorShape: section.isEmail ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: Qt.openUrlExternally("mailto:" + model.field)
                }
            }
            ToolButton {
                objectName: "callButton"
                icon: "phoneIcon1"
                visible: !section.isEmail && (!section.view.editMode || section.view.readOnly)
                iconNormalColor: section.colours.iconColor
                iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
                iconPressedColor: window.currentStyle.moduleView.iconPressedColor
                onClicked: network.callRequest(model.field)
            }
            ToolButton {
                objectName: "removeButton"
                icon: "removeIcon3"
                visible: section.editing
                iconNormalColor: section.colours.iconColor
                iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
                iconPressedColor: window.currentStyle.moduleView.iconPressedColor
                onClicked: {
                    section.view.removeField(model.field, section.type, model.identifier);
                    fieldRow.removed = true;
                }
            }
        }
    }
}
