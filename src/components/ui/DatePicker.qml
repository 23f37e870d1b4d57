import QtQuick 2.15

// A date in three fields, day.month.year, with a month calendar that drops
// down from the button at the right.
Item {
    id: picker

    property bool expanded: false
    property date currentDate: new Date()
    property bool showCurrentDate: true
    // the month the calendar shows
    property int visibleYear: currentDate.getFullYear()
    property int visibleMonth: currentDate.getMonth()
    property date selectedDate: currentDate
    property date today: new Date()
    readonly property alias dayField: dayInput
    readonly property alias monthField: monthInput
    readonly property alias yearField: yearInput
    readonly property alias calendar: calendarFrame
    readonly property QtObject colours: window.currentStyle.datePicker
    readonly property int calendarHeight: 180

    signal activateNext()
    signal activatePrevious()
    signal clicked(date d)

    function pad2(n) {
        return n < 10 ? "0" + n : String(n);
    }

    function setHeader(d) {
        dayInput.text = pad2(d.getDate());
        monthInput.text = pad2(d.getMonth() + 1);
        yearInput.text = String(d.getFullYear());
    }

    function initDate(d) {
        selectedDate = d;
        visibleYear = d.getFullYear();
        visibleMonth = d.getMonth();
        setHeader(d);
    }

    function dateString() {
        return yearInput.text + "-" + monthInput.text + "-" + dayInput.text;
    }

    // Out-of-range fields run over as the Date constructor does.
    function date() {
        return new Date(parseInt(yearInput.text, 10), parseInt(monthInput.text, 10) - 1, parseInt(dayInput.text, 10),
                        0, 0, 0, 0);
    }

    function activateFirst() {
        dayInput.forceActiveFocus();
        dayInput.selectAll();
    }

    function activateLast() {
        yearInput.forceActiveFocus();
        yearInput.selectAll();
    }

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px < 0 || px >= width || py < 0)
            return false;
        return py < height + (expanded ? calendarFrame.height : 0);
    }

    function fixDayOrMonth(field) {
        var t = field.text;
        if (t === "" || t === "0" || t === "00")
            field.text = "01";
        else if (t.length === 1)
            field.text = "0" + t;
    }

    function fixYear() {
        var t = yearInput.text;
        if (t.length !== 4 || t.charAt(0) === "0")
            yearInput.text = String(new Date().getFullYear());
    }

    function step(field, delta) {
        var d = date();
        if (isNaN(d.getTime()))
            return;
        if (field === dayInput)
            d = new Date(d.getTime() + delta * 24 * 3600 * 1000);
        else if (field === monthInput)
            d = new Date(d.getFullYear(), d.getMonth() + delta, d.getDate());
        else
            d = new Date(d.getFullYear() + delta, d.getMonth(), d.getDate());
        // a step across a daylight-saving change may land beside midnight
        d = new Date(d.getFullYear(), d.getMonth(), d.getDate() + (d.getHours() >= 12 ? 1 : 0));
        setHeader(d);
    }

    function showMonth(year, month) {
        var d = new Date(year, month, 1);
        visibleYear = d.getFullYear();
        visibleMonth = d.getMonth();
    }

    function pick(d) {
        if (d.getMonth() !== visibleMonth || d.getFullYear() !== visibleYear) {
            showMonth(d.getFullYear(), d.getMonth());
            return;
        }
        initDate(d);
        expanded = false;
        clicked(d);
    }

    width: Math.round(150 * window.appScale)
    height: 32
    z: expanded ? 1000 : 0

    Component.onCompleted: {
        if (showCurrentDate)
            initDate(currentDate);
    }
    onExpandedChanged: {
        if (expanded) {
            var d = date();
            if (!isNaN(d.getTime()))
                showMonth(d.getFullYear(), d.getMonth());
            window.currentItem = picker;
        }
    }

    Connections {
        target: typeof midnightTimer !== "undefined" ? midnightTimer : null
        function onMidnightStruck() {
            picker.today = new Date();
        }
    }

    Rectangle {
        id: fields
        width: parent.width
        height: parent.height
        color: picker.colours.backgroundColor
        border.width: 1
        border.color: picker.colours.borderColor

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            component Field: TextInput {
                id: field
                property Item nextField
                property Item previousField
                width: Math.max(contentWidth, font.pixelSize)
                font.family: fontRegular.name
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: picker.colours.textColor1
                selectByMouse: true
                Keys.onUpPressed: picker.step(field, 1)
                Keys.onDownPressed: picker.step(field, -1)
                Keys.onTabPressed: {
                    if (nextField) {
                        nextField.forceActiveFocus();
                        nextField.selectAll();
                    } else {
                        picker.activateNext();
                    }
                }
                Keys.onBacktabPressed: {
                    if (previousField) {
                        previousField.forceActiveFocus();
                        previousField.selectAll();
                    } else {
                        picker.activatePrevious();
                    }
                }
            }
            component Dot: Text {
                text: "."
                textFormat: Text.PlainText
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: picker.colours.textColor2
            }

            Field {
                id: dayInput
                objectName: "dayField"
                maximumLength: 2
                validator: IntValidator { bottom: 0; top: 31 }
                nextField: monthInput
                onActiveFocusChanged: if (!activeFocus) picker.fixDayOrMonth(dayInput)
            }
            Dot {}
            Field {
                id: monthInput
                objectName: "monthField"
                maximumLength: 2
                validator: IntValidator { bottom: 0; top: 12 }
                nextField: yearInput
                previousField: dayInput
                onActiveFocusChanged: if (!activeFocus) picker.fixDayOrMonth(monthInput)
            }
            Dot {}
            Field {
                id: yearInput
                objectName: "yearField"
                maximumLength: 4
                validator: IntValidator { bottom: 0; top: 9999 }
                previousField: monthInput
                onActiveFocusChanged: if (!activeFocus) picker.fixYear()
            }
        }

        Rectangle {
            objectName: "calendarButton"
            anchors.right: parent.right
            width: parent.height
            height: parent.height
            color: buttonArea.pressed ? picker.colours.iconBackgroundPressedColor : picker.colours.iconBackgroundReleasedColor
            FontImage {
                anchors.centerIn: parent
                image: "schedulerIcon"
                size: Math.round(14 * window.appScale)
                color: buttonArea.pressed ? picker.colours.iconPressedColor : picker.colours.iconReleasedColor
            }
            MouseArea {
                id: buttonArea
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: picker.expanded = !picker.expanded
            }
        }
    }

    Rectangle {
        id: calendarFrame
        objectName: "calendar"
        readonly property date firstCellDay: {
            var first = new Date(picker.visibleYear, picker.visibleMonth, 1);
            return new Date(picker.visibleYear, picker.visibleMonth, 1 - (first.getDay() + 6) % 7);
        }
        readonly property real cellSide: width / 7
        y: fields.height
        width: parent.width
        height: picker.expanded ? picker.calendarHeight : 0
        visible: height > 0
        clip: true
        color: picker.colours.backgroundColor
        border.width: 1
        border.color: picker.colours.borderColor
        Behavior on height {
            NumberAnimation { duration: 100; easing.type: Easing.InQuad }
        }

        // The month grid is made while the calendar is open: a closed picker
        // (three on the hidden schedule editor) keeps no 42 day cells.
        Loader {
            id: calendarContent
            anchors.fill: parent
            active: calendarFrame.visible
            sourceComponent: Item {
                function dayAt(index) {
                    return days.itemAt(index);
                }

                Item {
                    id: navigation
                    width: parent.width
                    height: 22
                    Text {
                        objectName: "previousMonth"
                        width: 22
                        height: parent.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "\u2039"
                        color: picker.colours.textColor1
                        MouseArea { anchors.fill: parent; onClicked: picker.showMonth(picker.visibleYear, picker.visibleMonth - 1) }
                    }
                    Text {
                        objectName: "monthTitle"
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: Qt.locale().standaloneMonthName(picker.visibleMonth) + " " + picker.visibleYear
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(12 * window.appFontScale)
                        color: picker.colours.textColor1
                    }
                    Text {
                        objectName: "nextMonth"
                        anchors.right: parent.right
                        width: 22
                        height: parent.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "\u203A"
                        color: picker.colours.textColor1
                        MouseArea { anchors.fill: parent; onClicked: picker.showMonth(picker.visibleYear, picker.visibleMonth + 1) }
                    }
                }
                Row {
                    id: weekdays
                    y: navigation.height
                    Repeater {
                        model: 7
                        delegate: Text {
                            width: calendarFrame.cellSide
                            horizontalAlignment: Text.AlignHCenter
                            textFormat: Text.PlainText
                            text: Qt.locale().dayName((index + 1) % 7, Locale.ShortFormat)
                            font.pixelSize: Math.round(10 * window.appFontScale)
                            color: picker.colours.textColor2
                        }
                    }
                }
                Grid {
                    id: grid
                    y: weekdays.y + weekdays.height
                    columns: 7
                    Repeater {
                        id: days
                        model: 42
                        delegate: Item {
                            readonly property date cellDay: new Date(calendarFrame.firstCellDay.getFullYear(),
                                                                     calendarFrame.firstCellDay.getMonth(),
                                                                     calendarFrame.firstCellDay.getDate() + index)
                            readonly property bool inMonth: cellDay.getMonth() === picker.visibleMonth
                            readonly property bool isToday: cellDay.getFullYear() === picker.today.getFullYear()
                                                            && cellDay.getMonth() === picker.today.getMonth()
                                                            && cellDay.getDate() === picker.today.getDate()
                            readonly property bool weekend: cellDay.getDay() === 0 || cellDay.getDay() === 6
                            objectName: "day" + index
                            width: calendarFrame.cellSide
                            height: calendarFrame.cellSide
                            Text {
                                objectName: "number"
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: parent.cellDay.getDate()
                                font.pixelSize: Math.round(11 * window.appFontScale)
                                color: parent.isToday ? picker.colours.todayTextColor
                                                      : parent.weekend ? picker.colours.sunsatTextColor
                                                                       : !parent.inMonth ? picker.colours.outRangeTextColor
                                                                                         : picker.colours.normalTextColor
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: picker.pick(parent.cellDay)
                            }
                        }
                    }
                }
            }
        }
    }

    // null while the calendar is closed
    function dayCell(index) {
        return calendarContent.item ? calendarContent.item.dayAt(index) : null;
    }
}
