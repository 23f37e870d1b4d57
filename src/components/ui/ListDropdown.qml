import QtQuick 2.15

// An icon button for list rows that opens a short list of names. With a single
// name and nothing additional it picks that name at once.
TipArea {
    id: dropdown

    property string tip: ""
    property string image: ""
    property int imageSize: Math.round(16 * window.appScale)
    property bool isAdditional: false
    property bool expanded: false
    property bool leftBorderLineVisible: true
    property var dataModel
    readonly property int itemsCount: rows.count
    readonly property QtObject colours: window.currentStyle.dropdown

    signal itemClicked(int dropIndex, string name)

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
        if (itemsCount === 1 && !isAdditional)
            itemClicked(0, rows.itemAt(0).rowName);
        else
            expanded = !expanded;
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
        color: dropdown.pressed ? dropdown.colours.iconPressedColor
                                : dropdown.containsMouse || dropdown.expanded ? dropdown.colours.iconHoveredColor
                                                                              : dropdown.colours.iconReleasedColor
    }

    Rectangle {
        id: list
        objectName: "list"
        anchors.top: parent.bottom
        anchors.right: parent.right
        width: Math.round(130 * window.appScale)
        height: column.height + 2
        visible: dropdown.expanded && (dropdown.itemsCount > 1 || dropdown.isAdditional)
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
                model: dropdown.dataModel

                delegate: MouseArea {
                    readonly property var row: (typeof model.modelData === "object" && model.modelData !== null)
                                               ? model.modelData : model
                    readonly property string rowName: row.name !== undefined ? row.name : ""

                    width: column.width
                    height: Math.round(26 * window.appScale)
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        dropdown.expanded = false;
                        dropdown.itemClicked(index, rowName);
                    }

                    Text {
                        anchors.fill: parent
                        leftPadding: Math.round(8 * window.appScale)
                        rightPadding: Math.round(8 * window.appScale)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: parent.rowName
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(14 * window.appFontScale)
                        color: parent.containsMouse ? dropdown.colours.textColor1 : dropdown.colours.textColor2
                    }
                }
            }
        }
    }
}
