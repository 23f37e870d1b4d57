import QtQuick 2.15

// Strikes once each time the local date changes, just after midnight. It wakes
// at half the time left to the end of the day, so it has no tick during the
// day; after a sleep across midnight the first wake-up strikes once.
Timer {
    id: timer

    // the clock it reads; replaceable so that the day can be moved in tests
    property var clock: function () { return new Date(); }
    property var target

    signal midnightStruck()

    function endOfDay(day) {
        return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 23, 59, 59, 999);
    }

    interval: 1000
    repeat: false
    running: true

    Component.onCompleted: target = endOfDay(clock())

    onTriggered: {
        var now = clock();
        var diff = target.getTime() - now.getTime();
        if (diff < 0) {
            target = endOfDay(now);
            midnightStruck();
        }
        interval = Math.max(Math.floor(diff / 2), 0);
        restart();
    }
}
