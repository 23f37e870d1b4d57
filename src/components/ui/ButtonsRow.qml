import QtQuick 2.15

// A row of square toggle buttons (view modes, page tabs). A checkable button
// becomes current on a click, or clears the current index when it already is.
Row {
    id: buttonsRow

    property int currentIndex: -1
    property int buttonWidth: Math.round(90 * window.appScale)
    property var model: ListModel {
        ListElement { icon: "clockIcon"; tip: ""; checkable: true }
        ListElement { icon: "schedulerIcon"; tip: ""; checkable: true }
        ListElement { icon: "monthsIcon"; tip: ""; checkable: true }
    }
    readonly property QtObject colours: window.currentStyle.buttonsRow

    signal buttonClicked(int index)

    spacing: -1

    Repeater {
        id: buttons
        model: buttonsRow.model

        delegate: TipArea {
            id: button

            readonly property var row: (typeof model.modelData === "object" && model.modelData !== null)
                                       ? model.modelData : model
            readonly property bool checkable: row.checkable === true
            readonly property bool current: index === buttonsRow.currentIndex

            width: buttonsRow.buttonWidth
            height: Math.round(34 * window.appScale)
            text: row.tip !== undefined ? row.tip : ""
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (checkable)
                    buttonsRow.currentIndex = current ? -1 : index;
                buttonsRow.buttonClicked(index);
            }

            Rectangle {
                objectName: "background"
                anchors.fill: parent
                border.width: 1
                border.color: buttonsRow.colours.borderColor
                color: button.pressed || button.current ? buttonsRow.colours.backgroundCheckedColor
                                                        : button.containsMouse ? buttonsRow.colours.backgroundHoveredColor
                                                                               : buttonsRow.colours.backgroundUncheckedColor
            }

            FontImage {
                objectName: "icon"
                anchors.centerIn: parent
                image: button.row.icon !== undefined ? button.row.icon : ""
                size: Math.round(16 * window.appScale)
                color: !button.enabled ? buttonsRow.colours.iconDisabledColor
                                       : button.pressed || button.current ? buttonsRow.colours.iconCheckedColor
                                                                          : button.containsMouse ? buttonsRow.colours.iconHoveredColor
                                                                                                 : buttonsRow.colours.iconUncheckedColor
            }
        }
    }
}
