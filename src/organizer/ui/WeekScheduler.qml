import QtQuick 2.15
import "Organizer.js" as Org

// The week, Monday to Sunday, of the page's user.
Item {
    id: view

    property var page
    property date date: Org.dayStart(new Date())
    property bool readOnly: false
    property date today: new Date()
    readonly property alias columns: columns
    readonly property alias bar: bar
    default property alias barContent: bar.extra

    // the range asked from the service
    function range() {
        return { start: Org.weekStart(date), end: Org.weekEnd(date) };
    }

    function request() {
        if (page && page.userId !== "")
            network.browseSchedulesRequest(page.userId, range().start, range().end);
    }

    function move(days) {
        date = Org.addDays(date, days);
        if (page)
            page.dateChanged();
        request();
    }

    function showToday() {
        date = Org.dayStart(new Date());
        request();
    }

    Connections {
        target: view.page
        function onDateChanged() {
            columns.updateModel();
        }
        function onSetNextDay() {
            var now = new Date();
            var moved = Org.dateAfterStrike(view.date, view.today, now);
            var week = Org.weekStart(view.date).getTime();
            view.today = now;
            view.date = moved;
            if (view.visible && Org.weekStart(moved).getTime() !== week)
                view.request();
        }
    }

    WeeksSelector {
        id: bar
        objectName: "weekBar"
        width: parent.width
        title: qsTr("Week ") + Org.getWeekNumber(view.date)[1]
        onPrevious: view.move(-7)
        onNext: view.move(7)
    }
    DaysSelector {
        id: header
        anchors.top: bar.bottom
        width: parent.width
        leftMargin: columns.timelineWidth
        monday: Org.weekStart(view.date)
        today: view.today
    }
    SchedulerColumns {
        id: columns
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        firstDay: Org.weekStart(view.date)
        days: 7
        readOnly: view.readOnly
        pageModel: view.page ? view.page.model : null
    }
}
