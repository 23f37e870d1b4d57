import QtQuick 2.15

// A row button over a row's numbers or e-mail addresses. With one address it
// acts at once; with more it opens a short list to pick from.
TipArea {
    id: dropdown

    property string tip: ""
    property bool expanded: false
    property bool dropup: false
    property bool leftBorderLineVisible: true
    property int imageSize: Math.round(16 * window.appScale)
    property string image: ""
    property var model
    readonly property int itemsCount: rows.count
    readonly property QtObject colours: window.currentStyle.dropdown

    signal itemClicked(string fieldId, string field)

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px >= 0 && py >= 0 && px < width && py < height)
            return true;
        return list.visible && px >= list.x && py >= list.y && px < list.x + list.width && py < list.y + list.height;
    }

    text: tip
    implicitWidth: image !== "" ? Math.round(30 * window.appScale) : Math.round(16 * window.appScale)
    implicitHeight: Math.round(30 * window.appScale)
    cursorShape: Qt.PointingHandCursor
    z: expanded ? 1000 : 0

    onClicked: {
        if (itemsCount === 1) {
            var only = rows.itemAt(0);
            itemClicked(only.rowId, only.rowField);
        } else if (itemsCount > 1) {
            expanded = !expanded;
        }
    }
    onExpandedChanged: {
        if (expanded)
            window.currentItem = dropdown;
    }

    Rectangle {
        x: 0
        y: 1
        width: 1
        height: parent.height - 2
        visible: dropdown.leftBorderLineVisible
        color: window.currentStyle.listButton.borderColor
    }

    FontImage {
        objectName: "icon"
        anchors.centerIn: parent
        image: dropdown.image
        size: dropdown.imageSize
        color: !dropdown.enabled ? dropdown.colours.iconDisabledColor
                                 : dropdown.pressed ? dropdown.colours.iconPressedColor
                                                    : dropdown.containsMouse || dropdown.expanded
                                                      ? dropdown.colours.iconHoveredColor
                                                      : dropdown.colours.iconReleasedColor
    }

    Rectangle {
        id: list
        objectName: "list"
        y: dropdown.dropup ? -height : dropdown.height
        anchors.right: parent.right
        width: Math.round(130 * window.appScale)
        height: column.height + 2
        visible: dropdown.expanded && dropdown.itemsCount > 1
        color: dropdown.colours.backgroundColor
        border.width: 1
        border.color: dropdown.colours.borderColor

        MouseBlocker {}

        Column {
            id: column
            x: 1
            y: 1
            width: parent.width - 2

            Repeater {
                id: rows
                model: dropdown.model

                delegate: MouseArea {
                    readonly property string rowId: model.identifier !== undefined ? model.identifier : ""
                    readonly property string rowField: model.field !== undefined ? model.field : ""

                    objectName: "field" + index
                    width: column.width
                    height: Math.round(26 * window.appScale)
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        dropdown.expanded = false;
                        dropdown.itemClicked(rowId, rowField);
                    }

                    Text {
                        anchors.fill: parent
                        leftPadding: Math.round(8 * window.appScale)
                        rightPadding: Math.round(8 * window.appScale)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: parent.rowField
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(14 * window.appFontScale)
                        color: parent.containsMouse ? dropdown.colours.textColor1 : dropdown.colours.textColor2
                    }
                }
            }
        }
    }
}
