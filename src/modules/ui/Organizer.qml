import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/components/ui"
import "qrc:/organizer/ui"

// The own organizer: day, week and month views of the signed-in user's entries.
SchedulePage {
    id: organizer

    // 0 day, 1 week, 2 month, -1 none
    property int currentView: 0
    readonly property alias dayView: dayView
    readonly property alias weekView: weekView
    readonly property alias monthView: monthView
    readonly property QtObject colours: window.currentStyle.organizer

    function selectView(index) {
        currentView = currentView === index ? -1 : index;
    }

    objectName: "scheduler"
    userId: global.ownUserId

    Rectangle {
        id: header
        width: parent.width
        height: Math.round(26 * window.appScale)
        color: window.currentStyle.moduleView.headerBackgroundColor
        ToolButton {
            objectName: "closeButton"
            anchors.right: parent.right
            height: parent.height
            width: height
            icon: "removeIcon2"
            tip: qsTr("Close scheduler")
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            onClicked: rootItem.collapseModule()
        }
    }

    RowLayout {
        id: buttons
        anchors.top: header.bottom
        anchors.topMargin: Math.round(6 * window.appScale)
        x: Math.round(6 * window.appScale)
        spacing: Math.round(4 * window.appScale)
        Repeater {
            model: ["clockIcon", "schedulerIcon", "monthsIcon"]
            delegate: ToolButton {
                objectName: "viewButton" + index
                readonly property bool checked: organizer.currentView === index
                icon: modelData
                iconNormalColor: checked ? organizer.colours.buttonIconCheckedColor : organizer.colours.buttonIconUncheckedColor
                backgroundNormalColor: checked ? organizer.colours.buttonBackgroundCheckedColor
                                               : organizer.colours.buttonBackgroundUncheckedColor
                onClicked: organizer.selectView(index)
            }
        }
        ToolButton {
            objectName: "plusButton"
            icon: "plusIcon"
            iconNormalColor: organizer.colours.buttonIconUncheckedColor
            backgroundNormalColor: organizer.colours.buttonBackgroundUncheckedColor
            onClicked: {
                var now = new Date();
                rootItem.schedulerInitRequest(now, now);
            }
        }
    }

    Item {
        id: views
        anchors.top: buttons.bottom
        anchors.topMargin: Math.round(6 * window.appScale)
        anchors.bottom: parent.bottom
        width: parent.width

        DayScheduler {
            id: dayView
            objectName: "dayView"
            anchors.fill: parent
            page: organizer
            visible: organizer.currentView === 0
        }
        WeekScheduler {
            id: weekView
            objectName: "weekView"
            anchors.fill: parent
            page: organizer
            visible: organizer.currentView === 1
            onVisibleChanged: if (visible) showToday()
        }
        MonthScheduler {
            id: monthView
            objectName: "monthView"
            anchors.fill: parent
            page: organizer
            visible: organizer.currentView === 2
            onDaySelected: {
                dayView.keepDate = true;
                dayView.date = day;
                organizer.currentView = 0;
            }
        }
    }
}
