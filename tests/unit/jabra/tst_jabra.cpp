// The Jabra driver on a fake HID library: devices coming and going, the
// commands each call sends to the headset, the per-device queue with its
// echo rule, and the headset's buttons reaching the softphone.
#include "fakejabrahooks.h"
#include "headset/jabradevice.h"
#include "headset/jabraservice.h"
#include "logcapture.h"
#include "softphonefixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using softphone::fake;

namespace {

// How a call runs in callFlows(). The first two are incoming and the others outgoing; the test
// branches on that, so another incoming flow has to join its condition there.
enum Flow { AnsweredHereEndedThere, Cancelled, OutgoingHungUpHere, OutgoingRefused };

// QTRY checks give up after 5 seconds by default, so none of them can pass merely because this
// wait ran out.
constexpr int kEchoTimeoutMs = 60000;

} // namespace

// Lets the data table carry a Flow in a QVariant, as addColumn and QFETCH need.
Q_DECLARE_METATYPE(Flow)

class tst_jabra : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initializesOnEverySignIn();
    void attachAndRemove();
    void noDeviceNoCommands();
    void callFlows_data();
    void callFlows();
    void headsetAnswersAndHangsUp_data();
    void headsetAnswersAndHangsUp();
    void hookCommandWaitsForEcho();
    void removedWhileWaitingForEcho();
    void echoWaitIsBounded();
    void mutePressToggles();
    void softphoneMuteNeedsOffHook();
    void secondCallAndRehook();
    void inputGoesToFirstDevice();

private:
    Device* attach(ushort id);
    void watch(Device* device);

    FakeJabra* m_fake = nullptr;
    jabraService* m_service = nullptr;
    QList<bool> m_hookSignals;
    QList<bool> m_muteSignals;
};

// The log capture has to be in place before the service is first asked for, because the two lines
// checked below are written while it loads. They are looked up here since init() clears the log
// before the first test.
void tst_jabra::initTestCase()
{
    logcapture::install();
    qputenv("RAVU_JABRA_LIBRARY", FAKE_JABRA_LIBRARY);
    softphone::useFakeEngine();
    Device::setRehookDelay(10);
    // Far beyond the waits of the tests that show a command waiting.
    Device::setEchoTimeout(kEchoTimeoutMs);

    m_fake = new FakeJabra(QStringLiteral(FAKE_JABRA_LIBRARY));
    QVERIFY(m_fake->loaded());
    m_service = jabraService::instance();
    QVERIFY(m_service->isLoaded());
    QVERIFY(logcapture::contains(QStringLiteral("Jabra_SetOffHook: true")));
    QVERIFY(logcapture::contains(QStringLiteral("Jabra_GetAttachedJabraDevices: true")));
    // Until the driver has initialised the library, the fake's callback pointers are null and its
    // attach, remove and press do nothing.
    m_service->initialize();
}

void tst_jabra::init()
{
    // The restart comes first and the clearing after it, so commands, signals and log lines it
    // causes are not counted in the test.
    softphone::start();
    // Several tests switch the echo off and leave it off.
    m_fake->setAutoEcho(true);
    m_fake->clearCommands();
    m_hookSignals.clear();
    m_muteSignals.clear();
    logcapture::clear();
}

void tst_jabra::cleanup()
{
    for (ushort id : m_service->deviceIds())
        m_fake->remove(id);
    // The service outlives each test, so a device still listed here would receive the next test's
    // commands.
    QTRY_VERIFY(m_service->deviceIds().isEmpty());
    sipProxy::instance()->clean();
    QCoreApplication::processEvents();
}

// Returns the device once the service lists the id, or null when qWaitFor runs out of time. What
// comes back is the service's first device, not a lookup by id: it is the new one only if it sorts
// first, as 3 does after 7.
Device* tst_jabra::attach(ushort id)
{
    m_fake->attach(id);
    if (!QTest::qWaitFor([&] { return m_service->deviceIds().contains(id); }))
        return nullptr;
    Device* device = m_service->firstDevice();
    watch(device);
    return device;
}

// Queued connections run the lambdas on the test's own thread, so the two lists need no lock. They
// fill only while events are processed, which is why a test runs the event loop before it checks
// that they are still empty.
void tst_jabra::watch(Device* device)
{
    connect(
        device, &Device::sigButtonInOffHook, this, [this](int, ushort, bool state) { m_hookSignals << state; },
        Qt::QueuedConnection);
    connect(
        device, &Device::sigButtonInMute, this, [this](int, ushort, bool state) { m_muteSignals << state; },
        Qt::QueuedConnection);
}

void tst_jabra::initializesOnEverySignIn()
{
    // Earlier set-up has already initialised the library, so only the difference counts.
    const int before = m_fake->initializeCount();
    m_service->initialize();
    QCOMPARE(m_fake->initializeCount(), before + 1);
    QVERIFY(m_fake->initializeConsistent());
    // The match is on the whole line, so the text has to agree with the driver's to the letter,
    // spelling included.
    QVERIFY(logcapture::contains(QStringLiteral("jabra library intialized")));

    m_fake->setInitializeResult(false);
    m_service->initialize();
    // Put back before the check, because a failing QVERIFY leaves the function at once and the
    // fake would go on refusing in later tests.
    m_fake->setInitializeResult(true);
    QVERIFY(logcapture::contains(QStringLiteral("couldn't initialize jabra")));
}

void tst_jabra::attachAndRemove()
{
    QSignalSpy refreshed(sipProxy::instance(), &sipProxy::sigResetDevicesIndex);
    QPointer<Device> first = attach(3);
    QVERIFY(first && first->isRunning());
    QCOMPARE(refreshed.count(), 1);

    // A second report for the same id leaves one running worker.
    m_fake->attach(3);
    // A QPointer turns null when its object is deleted, so this waits until the first worker is
    // really gone and not just replaced in the list.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(m_service->deviceIds(), QList<ushort>{3});
    QPointer<Device> second = m_service->firstDevice();
    QVERIFY(second->isRunning());

    // Id 9 is not attached here, so its removal has to leave device 3 alone.
    m_fake->remove(9);
    QCoreApplication::processEvents();
    QCOMPARE(m_service->deviceIds(), QList<ushort>{3});
    // Counted afresh, so that the check below sees only the signal sent for removing device 3.
    const int before = refreshed.count();

    m_fake->remove(3);
    QTRY_VERIFY(m_service->deviceIds().isEmpty());
    QCOMPARE(refreshed.count(), before + 1);
    QTRY_VERIFY(second.isNull());
}

// Takes an incoming call from invite to hang-up with nothing attached; the empty list shows that
// no step sent a command to the library.
void tst_jabra::noDeviceNoCommands()
{
    const int id = softphone::incoming();
    QVERIFY(id >= 0);
    sipProxy::instance()->changeCurrentCallId(id);
    QVERIFY(sipProxy::instance()->answerCall(id, 200));
    QVERIFY(fake()->remoteBye(softphone::slotOf(id)));
    QCoreApplication::processEvents();
    QCOMPARE(m_fake->commands(), QStringList());
}

void tst_jabra::callFlows_data()
{
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<QStringList>("commands");

    // An outgoing call takes the headset off hook as soon as it is placed, so being answered or
    // refused makes no difference to the commands.
    const QStringList hookOffAndOnline{"OffHook 3 1", "OffHook 3 0", "Online 3 0"};
    QTest::newRow("incoming answered here, ended there")
        << AnsweredHereEndedThere
        << QStringList{"Ringer 3 1", "Ringer 3 0", "OffHook 3 1", "OffHook 3 0", "Online 3 0"};
    // The call did not take the headset off hook, so there is only the ringer to stop.
    QTest::newRow("incoming cancelled") << Cancelled << QStringList{"Ringer 3 1", "Ringer 3 0"};
    QTest::newRow("outgoing answered, hung up here") << OutgoingHungUpHere << hookOffAndOnline;
    QTest::newRow("outgoing refused") << OutgoingRefused << hookOffAndOnline;
}

void tst_jabra::callFlows()
{
    QFETCH(Flow, flow);
    QFETCH(QStringList, commands);
    QVERIFY(attach(3));
    sipProxy* sip = sipProxy::instance();

    if (flow == AnsweredHereEndedThere || flow == Cancelled) {
        const int id = softphone::incoming();
        QVERIFY(id >= 0);
        // The first command is awaited before the call moves on, so that the ringing is seen as a
        // step of its own.
        QTRY_COMPARE(m_fake->commands(), QStringList{"Ringer 3 1"});
        if (flow == Cancelled) {
            QVERIFY(fake()->remoteCancel(softphone::slotOf(id)));
        } else {
            QVERIFY(sip->answerCall(id, 200));
            // Three commands mean ringer on, ringer off and off hook: the answer has been worked
            // through before the far end hangs up.
            QTRY_COMPARE(m_fake->commands().size(), 3);
            QVERIFY(fake()->remoteBye(softphone::slotOf(id)));
        }
    } else {
        const int id = softphone::outgoing();
        QVERIFY(id >= 0);
        QTRY_COMPARE(m_fake->commands(), QStringList{"OffHook 3 1"});
        if (flow == OutgoingRefused) {
            // 486 is SIP's "Busy Here".
            QVERIFY(fake()->remoteReject(softphone::slotOf(id), 486));
        } else {
            QVERIFY(fake()->remoteAnswer(softphone::slotOf(id)));
            QCoreApplication::processEvents();
            QVERIFY(sip->hangupCall(id));
        }
    }
    QTRY_COMPARE(m_fake->commands(), commands);
}

void tst_jabra::headsetAnswersAndHangsUp_data()
{
    QTest::addColumn<bool>("announcedBeforeAttach");
    QTest::addColumn<QStringList>("commands");
    // When the headset answers, off hook comes before the ringer stops; when the softphone
    // answers, as in callFlows_data(), it comes after.
    QTest::newRow("announced to the device")
        << false << QStringList{"Ringer 3 1", "OffHook 3 1", "Ringer 3 0", "OffHook 3 0", "Online 3 0"};
    // Attached after the call came in and was made current: only the service
    // knows the call, the device reports its presses without one.
    QTest::newRow("announced before attach") << true << QStringList{"OffHook 3 1", "OffHook 3 0", "Online 3 0"};
}

void tst_jabra::headsetAnswersAndHangsUp()
{
    QFETCH(bool, announcedBeforeAttach);
    QFETCH(QStringList, commands);
    sipProxy* sip = sipProxy::instance();
    int id = -1;
    if (announcedBeforeAttach) {
        id = softphone::incoming();
        sip->changeCurrentCallId(id);
        QCoreApplication::processEvents();
        QVERIFY(attach(3));
    } else {
        QVERIFY(attach(3));
        id = softphone::incoming();
        QTRY_COMPARE(m_fake->commands(), QStringList{"Ringer 3 1"});
        sip->changeCurrentCallId(id);
    }
    QVERIFY(id >= 0);

    m_fake->press(3, Jabra_HidInput_Hook, true);
    QTRY_VERIFY(softphone::sent(id, "200"));
    // The off-hook command the press leads to is echoed as a further hook input with state true.
    // That echo must not count as a second press, or the list below would hold more than one true
    // before the false.
    QTRY_COMPARE(m_hookSignals, QList<bool>{true});

    m_fake->press(3, Jabra_HidInput_Hook, false);
    QTRY_VERIFY(softphone::sent(id, "BYE"));
    QTRY_COMPARE(m_hookSignals, (QList<bool>{true, false}));
    QTRY_VERIFY(!sip->hasCall(id));

    QTRY_COMPARE(m_fake->commands(), commands);
}

void tst_jabra::hookCommandWaitsForEcho()
{
    // Without the automatic echo, a hook command holds up the queue until the test plays an input
    // itself.
    m_fake->setAutoEcho(false);
    QVERIFY(attach(3));
    const int id = softphone::outgoing();
    QVERIFY(id >= 0);
    QTRY_COMPARE(m_fake->commands(), QStringList{"OffHook 3 1"});

    // The hang-up's work waits behind the unanswered command.
    QVERIFY(fake()->remoteReject(softphone::slotOf(id), 486));
    // Gives the worker time to send too early, if it were going to; the list must not have grown.
    QTest::qWait(50);
    QCOMPARE(m_fake->commands(), QStringList{"OffHook 3 1"});

    // Any input is the echo: the mute button here changes no mute state.
    m_fake->press(3, Jabra_HidInput_Mute, true);
    // One input releases one hook command. "OffHook 3 0" is such a command too and waits in turn,
    // so "Online 3 0" stays back until the next press.
    QTRY_COMPARE(m_fake->commands(), (QStringList{"OffHook 3 1", "OffHook 3 0"}));
    QTest::qWait(50);
    QCOMPARE(m_fake->commands().size(), 2);

    m_fake->press(3, Jabra_HidInput_Hook, false);
    QTRY_COMPARE(m_fake->commands(), (QStringList{"OffHook 3 1", "OffHook 3 0", "Online 3 0"}));
    // Delivers any queued signals first. Both presses were used up as echoes, so neither may
    // appear as a press of the hook or mute button.
    QCoreApplication::processEvents();
    QCOMPARE(m_hookSignals, QList<bool>());
    QCOMPARE(m_muteSignals, QList<bool>());
}

void tst_jabra::removedWhileWaitingForEcho()
{
    m_fake->setAutoEcho(false);
    QPointer<Device> device = attach(3);
    QVERIFY(device);
    QVERIFY(softphone::outgoing() >= 0);
    QTRY_COMPARE(m_fake->commands(), QStringList{"OffHook 3 1"});

    // The worker is still waiting for an echo that will not come. Removal has to wake it, since
    // the 60 second limit lies far beyond the 5 seconds the checks below allow.
    m_fake->remove(3);
    QTRY_VERIFY(m_service->deviceIds().isEmpty());
    QTRY_VERIFY(device.isNull());
    QVERIFY(softphone::outgoing() >= 0); // later calls find no device
    QCoreApplication::processEvents();
    // The commands still queued for the removed device are dropped, not sent late.
    QCOMPARE(m_fake->commands(), QStringList{"OffHook 3 1"});
}

void tst_jabra::echoWaitIsBounded()
{
    m_fake->setAutoEcho(false);
    Device::setEchoTimeout(100);
    QVERIFY(attach(3));
    const int id = softphone::outgoing();
    QVERIFY(id >= 0);
    // Queues the hang-up's commands behind the first one. Two hook commands each run out their 100
    // ms, so the full list is there after roughly 200 ms.
    QVERIFY(fake()->remoteReject(softphone::slotOf(id), 486));
    // Each hook command waits for its echo a while, then the queue goes on
    // in order without it.
    QTRY_COMPARE(m_fake->commands(), (QStringList{"OffHook 3 1", "OffHook 3 0", "Online 3 0"}));
    QVERIFY(logcapture::startsWith(QStringLiteral("no echo from the headset in 100 ms")));
    // The timeout is a static setting that outlives the device, so later tests need the long value
    // back.
    Device::setEchoTimeout(kEchoTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(m_hookSignals, QList<bool>());
}

void tst_jabra::mutePressToggles()
{
    QVERIFY(attach(3));
    sipProxy* sip = sipProxy::instance();
    const int id = softphone::incoming();
    QVERIFY(sip->answerCall(id, 200));
    sip->changeCurrentCallId(id);
    // Ringer on, ringer off and off hook have to be out before the list is cleared, or a late one
    // would turn up among the mute commands.
    QTRY_COMPARE(m_fake->commands().size(), 3);
    m_fake->clearCommands();

    // The button's own state is not used: each press toggles.
    m_fake->press(3, Jabra_HidInput_Mute, false);
    QTRY_COMPARE(m_muteSignals, QList<bool>{true});
    // Compared without retrying: by the time the signal has arrived, the command must already have
    // been sent.
    QCOMPARE(m_fake->commands(), QStringList{"Mute 3 1"});
    // Muting reaches the engine as well, as a transmit level of 0 for this call; the second press
    // brings it back to 1.
    QTRY_COMPARE(fake()->txLevel(softphone::slotOf(id)), 0.f);

    m_fake->press(3, Jabra_HidInput_Mute, true);
    QTRY_COMPARE(m_muteSignals, (QList<bool>{true, false}));
    QCOMPARE(m_fake->commands(), (QStringList{"Mute 3 1", "Mute 3 0"}));
    QTRY_COMPARE(fake()->txLevel(softphone::slotOf(id)), 1.f);

    // Inputs other than hook and mute do nothing.
    m_fake->press(3, 7, true);
    QCoreApplication::processEvents();
    QCOMPARE(m_fake->commands().size(), 2);
}

void tst_jabra::softphoneMuteNeedsOffHook()
{
    QVERIFY(attach(3));
    const int id = softphone::incoming();
    QTRY_COMPARE(m_fake->commands(), QStringList{"Ringer 3 1"});

    m_service->muteMicCall(id); // still ringing: not off hook
    QVERIFY(sipProxy::instance()->answerCall(id, 200));
    // The exact list shows that the early mute was dropped and not kept until the call was
    // answered.
    QTRY_COMPARE(m_fake->commands(), (QStringList{"Ringer 3 1", "Ringer 3 0", "OffHook 3 1"}));

    m_service->muteMicCall(id);
    QTRY_COMPARE(m_fake->commands().last(), QStringLiteral("Mute 3 1"));
    m_service->unmuteMicCall(id);
    QTRY_COMPARE(m_fake->commands().last(), QStringLiteral("Mute 3 0"));
    // Three commands from ringing and answering, and one each for mute and unmute.
    QCOMPARE(m_fake->commands().size(), 5);
}

void tst_jabra::secondCallAndRehook()
{
    QVERIFY(attach(3));
    sipProxy* sip = sipProxy::instance();
    const int first = softphone::incoming();
    QVERIFY(sip->answerCall(first, 200));
    sip->changeCurrentCallId(first);
    QTRY_COMPARE(m_fake->commands(), (QStringList{"Ringer 3 1", "Ringer 3 0", "OffHook 3 1"}));

    const int second = softphone::incoming();
    QVERIFY(second >= 0 && second != first);
    sip->changeCurrentCallId(-1); // leaves the headset's current call as it is

    // The second call does not ring; when the current one ends the headset
    // goes on hook and then off hook again for the other.
    QVERIFY(fake()->remoteBye(softphone::slotOf(first)));
    QTRY_COMPARE(m_fake->commands(),
                 (QStringList{"Ringer 3 1", "Ringer 3 0", "OffHook 3 1", "OffHook 3 0", "OffHook 3 1"}));

    QVERIFY(sip->answerCall(second, 200));
    QVERIFY(fake()->remoteBye(softphone::slotOf(second)));
    // mid(5) skips the five commands compared above. "Online 3 0" comes only now, with no call
    // left; the end of the first call did not send it because the second was still there.
    QTRY_COMPARE(m_fake->commands().mid(5), (QStringList{"OffHook 3 0", "Online 3 0"}));
    // Leaves time for a late duplicate to show before the count.
    QTest::qWait(50);
    QCOMPARE(m_fake->commands().count(QStringLiteral("Online 3 0")), 1);
}

void tst_jabra::inputGoesToFirstDevice()
{
    QVERIFY(attach(7));
    QVERIFY(attach(3));
    // Ordered by id and not by arrival: 7 came first, yet 3 leads the list and gets the ringer
    // command.
    QCOMPARE(m_service->deviceIds(), (QList<ushort>{3, 7}));
    sipProxy* sip = sipProxy::instance();
    const int id = softphone::incoming();
    sip->changeCurrentCallId(id);
    QTRY_COMPARE(m_fake->commands(), QStringList{"Ringer 3 1"});

    // The press comes from device 7, but the call is answered all the same and the commands go to
    // 3.
    m_fake->press(7, Jabra_HidInput_Hook, true);
    QTRY_VERIFY(softphone::sent(id, "200"));
    QTRY_COMPARE(m_fake->commands(), (QStringList{"Ringer 3 1", "OffHook 3 1", "Ringer 3 0"}));

    m_fake->remove(3);
    QTRY_COMPARE(m_service->deviceIds(), QList<ushort>{7});
    const int next = softphone::incoming();
    QVERIFY(next >= 0);
    // The answered call is still up, yet the new one rings on 7, which had been sent no command
    // for the earlier call. In secondCallAndRehook(), where one headset has both calls, the second
    // does not ring.
    QTRY_COMPARE(m_fake->commands().last(), QStringLiteral("Ringer 7 1"));
}

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included here for the
// test to link.
QTEST_MAIN(tst_jabra)
#include "tst_jabra.moc"
