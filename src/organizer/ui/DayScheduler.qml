import QtQuick 2.15
import "Organizer.js" as Org

// One day of the page's user, with previous and next day.
Item {
    id: view

    property var page
    property date date: Org.dayStart(new Date())
    // the day the last strike of the midnight timer began
    property date today: Org.dayStart(new Date())
    // set when a month cell opened this view on its date
    property bool keepDate: false
    readonly property alias columns: columns

    // the range asked from the service
    function range() {
        return { start: Org.dayStart(date), end: Org.dayEnd(date) };
    }

    function request() {
        if (page && page.userId !== "")
            network.browseSchedulesRequest(page.userId, range().start, range().end);
    }

    function move(days) {
        date = Org.addDays(date, days);
        request();
    }

    onVisibleChanged: {
        if (!visible)
            return;
        if (!keepDate)
            date = Org.dayStart(new Date());
        keepDate = false;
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
            view.today = Org.dayStart(now);
            if (moved.getTime() === view.date.getTime())
                return;
            view.date = moved;
            if (view.visible)
                view.request();
        }
    }

    WeeksSelector {
        id: bar
        objectName: "dayBar"
        width: parent.width
        title: Org.getFullDateString(view.date)
        onPrevious: view.move(-1)
        onNext: view.move(1)
    }
    SchedulerColumns {
        id: columns
        anchors.top: bar.bottom
        anchors.topMargin: 20
        anchors.bottom: parent.bottom
        width: parent.width
        firstDay: view.date
        days: 1
        pageModel: view.page ? view.page.model : null
    }
}
