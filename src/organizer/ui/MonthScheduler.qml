import QtQuick 2.15
import "qrc:/components/ui"
import "Organizer.js" as Org

// A month of the page's user: one cell per day with a square per entry.
Item {
    id: view

    property var page
    property int year: new Date().getFullYear()
    property int month: new Date().getMonth()
    property date today: new Date()
    readonly property date firstCellDay: Org.weekStart(new Date(year, month, 1))
    // the weeks the month touches: 4 to 6
    readonly property int weeks: Math.ceil(Math.round((new Date(year, month + 1, 1) - firstCellDay) / 86400000) / 7)
    // five weeks fill the grid; a month of six keeps its last week in sight
    readonly property real cellHeight: Math.max(0, (height - 66) / Math.max(5, weeks))
    readonly property QtObject colours: window.currentStyle.organizer
    readonly property var dayNames: {
        var names = [];
        for (var i = 0; i < 7; ++i)
            names.push(Qt.locale().dayName((i + 1) % 7, Locale.ShortFormat));
        return names;
    }

    signal daySelected(date day)

    // the range asked from the service
    function range() {
        return { start: Org.monthStart(year, month), end: Org.monthEnd(year, month) };
    }

    function request() {
        if (page && page.userId !== "")
            network.browseSchedulesRequest(page.userId, range().start, range().end);
    }

    function move(months) {
        var d = new Date(year, month + months, 1);
        year = d.getFullYear();
        month = d.getMonth();
        request();
    }

    function cell(i) {
        return cells.itemAt(i);
    }

    function updateModel() {
        for (var i = 0; i < cells.count; ++i)
            cells.itemAt(i).updateModel();
    }

    onVisibleChanged: {
        if (!visible)
            return;
        var now = new Date();
        year = now.getFullYear();
        month = now.getMonth();
        request();
    }

    Connections {
        target: view.page
        function onDateChanged() {
            view.updateModel();
        }
        function onSetNextDay() {
            var shown = view.today.getFullYear() === view.year && view.today.getMonth() === view.month;
            view.today = new Date();
            // on today's month, the view follows today into the next month
            if (shown && (view.today.getFullYear() !== view.year || view.today.getMonth() !== view.month)) {
                view.year = view.today.getFullYear();
                view.month = view.today.getMonth();
                if (view.visible)
                    view.request();
            }
        }
    }

    WeeksSelector {
        id: bar
        objectName: "monthBar"
        width: parent.width
        title: Qt.locale().standaloneMonthName(view.month) + " " + view.year
        onPrevious: view.move(-1)
        onNext: view.move(1)
    }

    Repeater {
        model: 7
        delegate: Item {
            readonly property var slot: Org.cellRectAt(index, 7, 1, view.width, 1, 0)
            readonly property bool isToday: view.today.getFullYear() === view.year && view.today.getMonth() === view.month
                                            && (view.today.getDay() + 6) % 7 === index
            objectName: "weekday" + index
            x: slot.x
            y: bar.height
            width: slot.width
            height: 36
            Text {
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: view.dayNames[index]
                font.family: fontRegular.name
                font.pixelSize: Math.round(12 * window.appFontScale)
                color: parent.isToday ? view.colours.schedulerTodayColor
                                      : index >= 5 ? view.colours.schedulerSunSatColor : view.colours.schedulerTextColor
            }
            Rectangle {
                visible: parent.isToday
                anchors.bottom: parent.bottom
                width: parent.width
                height: 3
                color: view.colours.schedulerTodayColor
            }
        }
    }

    Repeater {
        id: cells
        model: 42
        delegate: Rectangle {
            id: dayCell
            readonly property date cellDay: Org.addDays(view.firstCellDay, index)
            readonly property bool inMonth: cellDay.getMonth() === view.month
            readonly property bool isToday: Org.sameDay(cellDay, view.today)
            readonly property var slot: Org.cellRectAt(index % 7, 7, 1, view.width, 1, 0)
            property var occurrences: []

            function updateModel() {
                occurrences = Org.filterEvents(Org.dayStart(cellDay), Org.dayEnd(cellDay), view.page.model,
                                               global.scheduleOccurrences);
            }

            objectName: "cell" + index
            visible: Math.floor(index / 7) < view.weeks
            x: slot.x
            y: 66 + Math.floor(index / 7) * view.cellHeight
            width: slot.width
            height: view.cellHeight
            color: cellArea.pressed ? view.colours.schedulerCellSelectionColor
                                    : Math.floor(index / 7) % 2 ? view.colours.schedulerCellBackground2Color
                                                                : view.colours.schedulerCellBackground1Color
            border.width: 1
            border.color: view.colours.schedulerBorderColor

            MouseArea {
                id: cellArea
                anchors.fill: parent
                onClicked: view.daySelected(dayCell.cellDay)
            }
            Text {
                objectName: "number"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.leftMargin: 8
                anchors.bottomMargin: 2
                textFormat: Text.PlainText
                text: dayCell.cellDay.getDate()
                font.family: fontRegular.name
                font.pixelSize: Math.round(11 * window.appFontScale)
                color: dayCell.isToday ? view.colours.schedulerTodayColor
                                       : !dayCell.inMonth ? view.colours.schedulerBorderColor
                                                          : view.colours.schedulerTextColor
            }
            Rectangle {
                objectName: "todayMark"
                visible: dayCell.isToday
                x: -width / 2
                y: parent.height - height / 2
                width: 11
                height: 11
                rotation: 45
                color: view.colours.schedulerTodayColor
            }
            Column {
                id: squares
                readonly property real side: Math.min(dayCell.width, 16)
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 1
                Repeater {
                    model: dayCell.occurrences
                    delegate: Rectangle {
                        objectName: "square_" + modelData.scheduleId
                        width: squares.side
                        height: Math.min(squares.side, dayCell.occurrences.length > 0
                                         ? (dayCell.height - 2) / dayCell.occurrences.length : 0)
                        color: modelData.backgroundColor ? modelData.backgroundColor : "#777777"
                        Image {
                            anchors.fill: parent
                            sourceSize.width: width
                            sourceSize.height: height
                            source: modelData.scheduleIcon ? modelData.scheduleIcon : ""
                            asynchronous: true
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: rootItem.schedulerEditRequest(modelData.scheduleId, modelData.start, modelData.end,
                                                                     modelData.repeat_every_end, modelData.repeat_every,
                                                                     modelData.repeat, modelData.name,
                                                                     modelData.pbx_profile_id, modelData.pbx_calendar_id)
                        }
                    }
                }
            }
        }
    }
}
