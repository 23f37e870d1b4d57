import QtQuick 2.15
import "qrc:/components/ui"
import "Organizer.js" as Org

// One day column: 24 hour cells with the day's entries laid out over them.
// The entries are laid out again on updateModel() only, so that a page can
// fill its model before the views follow.
Item {
    id: column

    property date day: new Date()
    property var pageModel
    property bool readOnly: false
    // the instants of a running hour selection, or null
    property var selectionFrom: null
    property var selectionTo: null
    property var laidOut: []
    property date laidOutDay: day
    readonly property QtObject colours: window.currentStyle.organizer
    readonly property int freeMargin: 10

    function updateModel() {
        laidOutDay = day;
        var occurrences = Org.filterEvents(Org.dayStart(day), Org.dayEnd(day), pageModel, global.scheduleOccurrences);
        laidOut = Org.layoutDay(occurrences);
    }

    function cellSelected(hour) {
        if (!selectionFrom || !selectionTo)
            return false;
        var t = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour).getTime();
        var a = Math.min(selectionFrom.getTime(), selectionTo.getTime());
        var b = Math.max(selectionFrom.getTime(), selectionTo.getTime());
        return t >= a && t <= b;
    }

    Repeater {
        model: 24
        delegate: Rectangle {
            objectName: "cell" + index
            readonly property var cell: Org.hourRect(index, column.height)
            readonly property bool selected: column.cellSelected(index)
            y: cell.y
            width: column.width
            height: cell.height
            color: selected ? column.colours.schedulerCellSelectionColor
                            : index % 2 ? column.colours.schedulerCellBackground2Color
                                        : column.colours.schedulerCellBackground1Color
            Rectangle {
                y: parent.height
                width: parent.width
                height: 1
                color: column.colours.schedulerBorderColor
            }
        }
    }

    Repeater {
        id: items
        model: column.laidOut
        delegate: Rectangle {
            id: item
            objectName: "item_" + modelData.scheduleId
            readonly property var span: Org.itemSpan(modelData.start, modelData.end, column.laidOutDay, column.height)
            readonly property real usable: Math.max(0, column.width - column.freeMargin)
            readonly property bool repeating: modelData.repeat !== "no-repeat" && modelData.repeat !== ""
            x: modelData.columns > 0 ? modelData.xoffset * usable / modelData.columns : 0
            width: modelData.columns > 0 ? modelData.itemWidth * usable / modelData.columns : 0
            y: span.top
            height: span.height
            color: modelData.backgroundColor ? modelData.backgroundColor : "#777777"
            clip: true

            function openEditor() {
                if (column.readOnly)
                    return;
                rootItem.schedulerEditRequest(modelData.scheduleId, modelData.start, modelData.end,
                                              modelData.repeat_every_end, modelData.repeat_every, modelData.repeat,
                                              modelData.name, modelData.pbx_profile_id, modelData.pbx_calendar_id);
            }

            MouseArea {
                objectName: "itemArea"
                anchors.fill: parent
                enabled: !column.readOnly
                onClicked: item.openEditor()
            }
            Row {
                id: strip
                height: Math.min(item.height, 20)
                width: parent.width
                FontImage {
                    id: removeButton
                    objectName: "removeButton"
                    visible: !item.repeating && !column.readOnly
                    width: visible ? strip.height : 0
                    height: strip.height
                    image: "removeIcon2"
                    size: Math.round(10 * window.appScale)
                    color: "#FFFFFF"
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.visible
                        cursorShape: Qt.PointingHandCursor
                        onClicked: network.removeScheduleRequest(modelData.pbx_calendar_id, modelData.scheduleId)
                    }
                }
                ProfileIcon {
                    id: icon
                    visible: modelData.scheduleIcon !== undefined && modelData.scheduleIcon !== ""
                    width: visible ? strip.height : 0
                    height: strip.height
                    color: "transparent"
                    source: visible ? modelData.scheduleIcon : ""
                    onClicked: item.openEditor()
                }
                Item {
                    width: icon.visible ? 5 : 0
                    height: 1
                }
                Text {
                    objectName: "name"
                    width: Math.max(0, strip.width - x)
                    height: strip.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: modelData.name
                    font.family: fontBold.name
                    font.bold: true
                    font.pixelSize: Math.round(11 * window.appFontScale)
                    color: "#FFFFFF"
                }
            }
        }
    }
}
