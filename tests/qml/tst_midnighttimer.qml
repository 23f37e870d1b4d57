import QtQuick 2.15
import QtTest 1.15
import "qrc:/components/ui"

// The midnight timer with its clock replaced, so that a day can pass in a test.
TestCase {
    id: test
    name: "MidnightTimer"

    property var now: new Date(2024, 2, 30, 12, 0, 0, 0)

    Component {
        id: timerComponent
        MidnightTimer {
            clock: function () { return new Date(test.now.getTime()); }
        }
    }

    SignalSpy {
        id: strikes
        signalName: "midnightStruck"
    }

    function makeTimer(running) {
        var timer = createTemporaryObject(timerComponent, test, { running: running });
        strikes.clear();
        strikes.target = timer;
        return timer;
    }

    // one firing, as the timer would do it, with the timer stopped again
    // before it can fire on its own
    function fire(timer) {
        timer.triggered();
        var interval = timer.interval;
        timer.stop();
        return interval;
    }

    function test_firstFiringAfterASecond() {
        now = new Date(2024, 2, 30, 12, 0, 0, 0);
        var timer = makeTimer(true);
        compare(timer.interval, 1000);
        // it wakes by itself and then sleeps half the rest of the day
        tryVerify(function () { return timer.interval > 1000; }, 3000);
        compare(timer.interval, Math.floor((new Date(2024, 2, 30, 23, 59, 59, 999) - now) / 2));
        compare(strikes.count, 0);
    }

    function test_halvesTheWaitTowardsMidnight() {
        now = new Date(2024, 2, 30, 23, 0, 0, 0);
        var timer = makeTimer(false);
        compare(fire(timer), Math.floor(3599999 / 2));
        now = new Date(2024, 2, 30, 23, 59, 59, 0);
        compare(fire(timer), 499);
        compare(strikes.count, 0);
    }

    function test_noStrikeAtTheLastMillisecond() {
        now = new Date(2024, 2, 30, 23, 59, 59, 999);
        var timer = makeTimer(false);
        compare(fire(timer), 0);
        compare(strikes.count, 0);
    }

    function test_exactlyOneStrikeAfterMidnight() {
        now = new Date(2024, 2, 30, 22, 0, 0, 0);
        var timer = makeTimer(false);
        fire(timer);
        now = new Date(2024, 2, 31, 0, 0, 0, 300);
        timer.triggered();
        compare(strikes.count, 1);
        // it fires again at once and then sleeps towards the next midnight
        compare(timer.interval, 0);
        tryVerify(function () { return timer.interval > 0; }, 1000);
        timer.stop();
        compare(strikes.count, 1);
        compare(timer.interval, Math.floor((new Date(2024, 2, 31, 23, 59, 59, 999) - now) / 2));
        // later that day nothing more
        now = new Date(2024, 2, 31, 18, 0, 0, 0);
        fire(timer);
        compare(strikes.count, 1);
    }

    function test_oneStrikePerDayAcrossSeveralDays() {
        now = new Date(2024, 9, 25, 8, 0, 0, 0);
        var timer = makeTimer(false);
        for (var day = 0; day < 4; ++day) {
            var date = new Date(2024, 9, 25 + day);
            var hours = [8, 16, 23];
            for (var h = 0; h < hours.length; ++h) {
                now = new Date(date.getFullYear(), date.getMonth(), date.getDate(), hours[h], 30, 0, 0);
                fire(timer);
            }
            compare(strikes.count, day);
            // the first firing of the next day
            now = new Date(date.getFullYear(), date.getMonth(), date.getDate() + 1, 0, 0, 1, 0);
            fire(timer);
            compare(strikes.count, day + 1);
        }
    }

    function test_sleepAcrossMidnightStrikesOnce() {
        now = new Date(2024, 2, 30, 21, 0, 0, 0);
        var timer = makeTimer(false);
        fire(timer);
        // the computer wakes two days later
        now = new Date(2024, 3, 1, 9, 15, 0, 0);
        fire(timer);
        compare(strikes.count, 1);
        now = new Date(2024, 3, 1, 9, 16, 0, 0);
        fire(timer);
        compare(strikes.count, 1);
    }
}
