import QtQuick 2.15

// What both calendar pages share: the model of one user's entries and the
// functions the schedules module calls to change it.
Rectangle {
    id: page

    property string userId: ""
    readonly property alias model: entries
    readonly property var keys: ["scheduleId", "name", "backgroundColor", "scheduleIcon", "start", "end",
        "repeat_every_end", "repeat", "repeat_every", "pbx_profile_id", "pbx_calendar_id"]

    // the model changed and the views must lay out again
    signal dateChanged()
    // the local date changed
    signal setNextDay()

    function indexOf(scheduleId) {
        for (var i = 0; i < entries.count; ++i) {
            if (entries.get(i).scheduleId === scheduleId)
                return i;
        }
        return -1;
    }

    function rowOf(scheduleData) {
        var row = {};
        for (var i = 0; i < keys.length; ++i) {
            var value = scheduleData[keys[i]];
            row[keys[i]] = value === undefined ? "" : value;
        }
        return row;
    }

    function addSchedule(uid, scheduleData, update) {
        if (uid !== userId)
            return;
        if (indexOf(scheduleData.scheduleId) >= 0) {
            console.log("schedule already exists");
            return;
        }
        entries.append(rowOf(scheduleData));
        if (update)
            dateChanged();
    }

    function updateSchedules(uid) {
        if (uid === userId)
            dateChanged();
    }

    function removeSchedule(uid, scheduleId) {
        if (uid !== userId)
            return;
        var i = indexOf(scheduleId);
        if (i < 0)
            return;
        entries.remove(i);
        dateChanged();
    }

    function editSchedule(uid, scheduleData) {
        if (uid !== userId)
            return;
        var i = indexOf(scheduleData.scheduleId);
        if (i < 0)
            return;
        var row = rowOf(scheduleData);
        delete row.scheduleId;
        entries.set(i, row);
        dateChanged();
    }

    function clearSchedules(uid) {
        if (uid !== userId)
            return;
        entries.clear();
        dateChanged();
    }

    color: window.currentStyle.moduleView.contentBackgroundColor

    // dates stay dates: a role's type is fixed by its first value
    ListModel {
        id: entries
        dynamicRoles: true
    }

    Connections {
        target: typeof midnightTimer !== "undefined" ? midnightTimer : null
        function onMidnightStruck() {
            page.setNextDay();
        }
    }
}
