import QtQuick 2.15
import "Organizer.js" as Org

// The hour timeline and one day column per day from firstDay, with the hour
// selection that opens the editor for a new entry.
Item {
    id: area

    property date firstDay: Org.dayStart(new Date())
    property int days: 1
    property var pageModel
    property bool readOnly: false
    property var selectionFrom: null
    property var selectionTo: null
    readonly property alias timelineWidth: timeline.width
    readonly property real columnsWidth: Math.max(0, width - timeline.width)

    function updateModel() {
        for (var i = 0; i < columns.count; ++i)
            columns.itemAt(i).updateModel();
    }

    function column(i) {
        return columns.itemAt(i);
    }

    // The hour cell under a point of this item, or null outside the cells.
    function instantAt(px, py) {
        if (px < timeline.width || px >= width || py < 0 || py >= height || columnsWidth <= 0 || height <= 0)
            return null;
        var index = Math.min(days - 1, Math.floor((px - timeline.width) * days / columnsWidth));
        var hour = Math.min(23, Math.floor(py * 24 / height));
        var d = Org.addDays(firstDay, index);
        return new Date(d.getFullYear(), d.getMonth(), d.getDate(), hour, 0, 0, 0);
    }

    SchedulerTimeline {
        id: timeline
        height: area.height
    }

    MouseArea {
        id: selector
        objectName: "selector"
        anchors.fill: parent
        enabled: !area.readOnly
        preventStealing: true
        onPressed: {
            area.selectionFrom = area.instantAt(mouse.x, mouse.y);
            area.selectionTo = area.selectionFrom;
        }
        onPositionChanged: {
            if (!area.selectionFrom)
                return;
            var at = area.instantAt(Math.max(timeline.width, Math.min(mouse.x, area.width - 1)),
                                    Math.max(0, Math.min(mouse.y, area.height - 1)));
            if (at)
                area.selectionTo = at;
        }
        onReleased: {
            var from = area.selectionFrom;
            var to = area.selectionTo;
            area.selectionFrom = null;
            area.selectionTo = null;
            if (from && to)
                rootItem.schedulerInitRequest(from, to);
        }
        onCanceled: {
            area.selectionFrom = null;
            area.selectionTo = null;
        }
    }

    Repeater {
        id: columns
        model: area.days
        delegate: Scheduler {
            readonly property var cell: Org.cellRectAt(index, area.days, 1, area.columnsWidth, 1, 0)
            objectName: "column" + index
            x: timeline.width + cell.x
            width: cell.width
            height: area.height
            day: Org.addDays(area.firstDay, index)
            pageModel: area.pageModel
            readOnly: area.readOnly
            selectionFrom: area.selectionFrom
            selectionTo: area.selectionTo
        }
    }
}
