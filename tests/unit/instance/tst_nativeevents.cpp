/*
 * Checks how suspend, resume and maximise events turn into the application's own signals. A fake
 * power source is installed before nativeEvents is created, so the cases can put the machine to
 * sleep and wake it by hand. The order of the cases matters: nothingBeforeTheWindow() has to run
 * before sleepAndWake(), which sets the main window for the rest of the run. The last case leaves
 * the fake aside and drives LogindPowerEvents over a private D-Bus daemon.
 */
#include "accessmanager.h"
#include "fakepowerevents.h"
#include "logindpowerevents.h"
#include "nativeevents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

class tst_nativeevents : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingBeforeTheWindow();
    void sleepAndWake();
    void maximiseAsksForFullScreen();
    void otherWindowsMaximiseAsUsual();
    void logindSignal();

private:
    // Serves as the PowerEvents instance for the whole run, so it is a member and not a local of
    // one case.
    FakePowerEvents m_power;
    QWindow m_main;
};

void tst_nativeevents::initTestCase()
{
    // Has to come before the first nativeEvents::instance(), so that the fake is already in place
    // when nativeEvents is created.
    PowerEvents::setInstance(&m_power);
    nativeEvents::instance();
}

// Without a window a full sleep and wake must pass unnoticed, with no lost connection reported.
void tst_nativeevents::nothingBeforeTheWindow()
{
    QSignalSpy stopped(nativeEvents::instance(), &nativeEvents::hibernationStopped);
    QSignalSpy lost(accessManager::instance(), &accessManager::connectionError);
    m_power.suspend();
    m_power.resume();
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(lost.count(), 0);
}

void tst_nativeevents::sleepAndWake()
{
    nativeEvents* events = nativeEvents::instance();
    events->setWindow(&m_main);
    QCOMPARE(events->window(), &m_main);
    QSignalSpy started(events, &nativeEvents::hibernationStarted);
    QSignalSpy stopped(events, &nativeEvents::hibernationStopped);
    QSignalSpy lost(accessManager::instance(), &accessManager::connectionError);
    // Besides hiding the line, ignoreMessage() makes the case fail if the line never appears.
    QTest::ignoreMessage(QtDebugMsg, "hibernation started");
    m_power.suspend();
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 0);
    // Going to sleep does not report the connection as lost; waking up does, exactly once.
    QCOMPARE(lost.count(), 0);
    QTest::ignoreMessage(QtDebugMsg, "hibernation stopped");
    m_power.resume();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(lost.count(), 1);
    // The window is taken once: a second hand-over changes nothing.
    QWindow other;
    events->setWindow(&other);
    QCOMPARE(events->window(), &m_main);
}

void tst_nativeevents::maximiseAsksForFullScreen()
{
    QSignalSpy fullscreen(nativeEvents::instance(), &nativeEvents::fullscreenRequest);
    m_main.show();
    // The window has to be on screen first, so that maximising it is a real change of state.
    QVERIFY(QTest::qWaitForWindowExposed(&m_main));
    m_main.showMaximized();
    // The window system may report one change in several events, so more than one request is
    // accepted.
    QTRY_VERIFY(fullscreen.count() >= 1);
    m_main.hide();
}

void tst_nativeevents::otherWindowsMaximiseAsUsual()
{
    QSignalSpy fullscreen(nativeEvents::instance(), &nativeEvents::fullscreenRequest);
    QWindow about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.showMaximized();
    // Waits until the window really is maximised, since a check for no request would prove nothing
    // before that. The extra 100 ms catch a late one.
    QTRY_VERIFY(about.windowStates() & Qt::WindowMaximized);
    QTest::qWait(100);
    QCOMPARE(fullscreen.count(), 0);
}

// logind's signal on a private bus of our own, sent under logind's name.
void tst_nativeevents::logindSignal()
{
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address")});
    if (!daemon.waitForStarted(5000))
        QSKIP("no dbus-daemon");
    QVERIFY(daemon.waitForReadyRead(5000));
    // With --print-address the daemon writes its address as a line on standard output.
    const QString address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
    QVERIFY(!address.isEmpty());
    {
        // The inner scope ends the life of these connection objects and of the watcher before the
        // connections are closed by name below.
        QDBusConnection listener = QDBusConnection::connectToBus(address, QStringLiteral("listener"));
        QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind"));
        QDBusConnection stranger = QDBusConnection::connectToBus(address, QStringLiteral("stranger"));
        QVERIFY(listener.isConnected() && logind.isConnected() && stranger.isConnected());
        // Owning this name is what sets the second connection apart from the stranger, which sends
        // the very same signal.
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));

        LogindPowerEvents power(listener);
        QVERIFY(power.watching());
        QSignalSpy suspending(&power, &PowerEvents::suspending);
        QSignalSpy resumed(&power, &PowerEvents::resumed);
        // PrepareForSleep carries true before the machine sleeps and false after it has woken.
        const auto send = [](QDBusConnection& bus, bool start) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                             QStringLiteral("org.freedesktop.login1.Manager"),
                                                             QStringLiteral("PrepareForSleep"));
            signal << start;
            return bus.send(signal);
        };
        // Only logind's own signal counts.
        QVERIFY(send(stranger, true));
        QVERIFY(send(logind, true));
        QTRY_COMPARE(suspending.count(), 1);
        QVERIFY(send(logind, false));
        QTRY_COMPARE(resumed.count(), 1);
        // Asked again after the wake signal, which gives the stranger's signal time to raise the
        // count to 2 had it been accepted.
        QCOMPARE(suspending.count(), 1);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}

QTEST_MAIN(tst_nativeevents)
#include "tst_nativeevents.moc"
