// The headset driver on a fake runtime library and the fake SIP engine: the
// runtime's slots, opening the session and each way it can fail, devices
// coming and going, what each softphone signal tells the headset, the call
// button, and a runtime that is missing or incomplete.
#include "accessmanager.h"
#include "core.h"
#include "fakesipengine.h"
#include "headset/plantronicsservice.h"
#include "sip/sipproxy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace sipengine;

namespace {

// Button presses and device changes add lines from the fake's threads. The hooks join those
// threads before they return, so the test thread reads the list only afterwards.
QStringList s_log; // the driver's own log lines
// The handler that was installed before capture(). Messages are passed on to it so that the usual
// test output is kept.
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The category may be null. Only exact matches are kept, so messages from Qt or the softphone
    // do not disturb tests that compare the whole list.
    if (context.category && std::strcmp(context.category, "plantronics") == 0)
        s_log.append(text);
    if (s_previous)
        s_previous(type, context, text);
}

// The slot of a virtual method, read from its member pointer (Itanium ABI:
// one plus the byte offset in the table).
template <typename T> int slotOf(T member)
{
    // The code relies on a member pointer being two words, the first of which holds the table
    // offset. On a platform where the size differs the build stops here.
    static_assert(sizeof(member) == 2 * sizeof(std::ptrdiff_t), "unexpected member pointer");
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof(member));
    // For slot 6 with 8-byte pointers the first word is 1 + 6 * 8 = 49, and (49 - 1) / 8 gives 6.
    // This holds only for virtual methods, since for others the word is an address.
    return int((raw[0] - 1) / std::ptrdiff_t(sizeof(void*)));
}

// The fake's control functions, looked up in one loaded library. Each set works on that library's
// own state, so the partial runtime needs a second set.
struct Hooks {
    void (*reset)() = nullptr;
    void (*fail)(const char*) = nullptr;
    const char* (*log)() = nullptr;
    void (*clearLog)() = nullptr;
    int (*attach)() = nullptr;
    int (*detach)() = nullptr;
    int (*press)(int) = nullptr;

    // Succeeds only if the library loads and every hook is found. The casts have to repeat the
    // signatures in fakespokes.cpp by hand, because a C name carries no types and the compiler
    // cannot compare them.
    bool load(QLibrary& library)
    {
        if (!library.load())
            return false;
        reset = reinterpret_cast<void (*)()>(library.resolve("fakeSpokes_reset"));
        fail = reinterpret_cast<void (*)(const char*)>(library.resolve("fakeSpokes_fail"));
        log = reinterpret_cast<const char* (*)()>(library.resolve("fakeSpokes_log"));
        clearLog = reinterpret_cast<void (*)()>(library.resolve("fakeSpokes_clearLog"));
        attach = reinterpret_cast<int (*)()>(library.resolve("fakeSpokes_attachDevice"));
        detach = reinterpret_cast<int (*)()>(library.resolve("fakeSpokes_detachDevice"));
        press = reinterpret_cast<int (*)(int)>(library.resolve("fakeSpokes_pressButton"));
        return reset && fail && log && clearLog && attach && detach && press;
    }
    // Copies the text at once, as the next call overwrites it. Skipping empty parts drops the
    // piece after the last newline, so an empty log gives an empty list.
    QStringList lines() const { return QString::fromUtf8(log()).split('\n', Qt::SkipEmptyParts); }
};

} // namespace

class tst_plantronics : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once, and init() and cleanup() around every data row, so no row
    // sees the calls or devices of the one before.
    void initTestCase();
    void init();
    void cleanup();

    void slotsInPlace_data();
    void slotsInPlace();
    void opensSession();
    void initializeFailures_data();
    void initializeFailures();
    void secondSignInKeepsOnePress();
    void deviceComesAndGoes();
    void softphoneSignals_data();
    void softphoneSignals();
    void callFlows_data();
    void callFlows();
    void buttonCodes_data();
    void buttonCodes();
    void buttonReachesSoftphoneOnItsThread();
    void pressPendingAtDestruction();
    void runtimeUnavailable_data();
    void runtimeUnavailable();
    void answeredCallsForgottenWhenTheyEnd_data();
    void answeredCallsForgottenWhenTheyEnd();

private:
    // The cast holds because initTestCase() installs a factory that makes only FakeEngine. It is
    // asked for each time because init() restarts the proxy.
    FakeEngine* sipFake() const { return static_cast<FakeEngine*>(sipProxy::instance()->engine()); }
    void start();
    void settle();
    int incoming();
    int placeCall();
    QStringList commands() const; // what the driver told the call command
    bool answeredOnSoftphone(int id) const;

    // The same library file that the driver loads by default. The system maps it once, so the
    // hooks and the driver work on one state.
    QLibrary m_library;
    Hooks m_fake;
    // Created in the tests themselves, as many of them need a headset or a failure set up before
    // or after construction.
    std::unique_ptr<plantronicsService> m_service;
};

void tst_plantronics::initTestCase()
{
    s_previous = qInstallMessageHandler(capture);
    // Has to be in place before init() restarts the proxy, or the calls would go to the real
    // engine.
    sipProxy::setEngineFactory([] { return std::unique_ptr<Engine>(new FakeEngine); });
    m_library.setFileName(QCoreApplication::applicationDirPath() + "/plantronicsSDK/Spokes");
    QVERIFY2(m_fake.load(m_library), qPrintable(m_library.errorString()));
}

void tst_plantronics::init()
{
    // runtimeUnavailable() sets this variable, and a later test would otherwise load the wrong
    // library.
    qunsetenv("RAVU_PLANTRONICS_LIBRARY");
    m_fake.reset();
    sipProxy::instance()->restart();
    QVERIFY(sipFake());
    const QJsonObject settings{{"hostname", "127.0.0.1"},     {"port", "5060"}, {"username", "100"},
                               {"password", "s3cret"},        {"srtp", "no"},   {"transport", "udp"},
                               {"pbx_account_id", "acc-soft"}};
    // Plays the part of the server's answer to a sign-in, which gives the softphone an account to
    // call with.
    emit accessManager::instance()->sipSettingsFinished(QJsonDocument(settings).toJson());
    QCoreApplication::processEvents();
    // Last, so that nothing logged during sign-in counts towards a test.
    s_log.clear();
}

void tst_plantronics::cleanup()
{
    // The service goes first, while the proxy and the fake are still there. Draining the queue
    // next shows whether anything still reaches for it.
    m_service.reset();
    settle();
    sipProxy::instance()->clean();
    // Sees the lines since the last clearLog(), so a misuse during the final part of a test or
    // during destruction fails that test.
    for (const QString& line : m_fake.lines())
        QVERIFY2(!line.startsWith("FAULT"), qPrintable(line));
}

// A service on the fake runtime with a headset attached, after sign-in.
void tst_plantronics::start()
{
    m_service.reset(new plantronicsService);
    // Nobody has registered for events yet, so this only plugs the headset in. The driver finds it
    // by asking for the active device in initialize().
    m_fake.attach();
    m_service->initialize();
    m_fake.clearLog();
    s_log.clear();
}

void tst_plantronics::settle()
{
    // Signal, queued slot, softphone, signal again: a few rounds drain it.
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

int tst_plantronics::incoming()
{
    // The engine answers with a slot, while the softphone counts ids from callIdBase(), so slot 2
    // becomes base + 2. A negative slot means the call was not taken, and callers see -1.
    const int slot = sipFake()->remoteInvite({});
    if (slot < 0)
        return -1;
    const int id = core::instance()->callIdBase() + slot;
    // The call button acts on the current call, so the new one has to be made current before a
    // press can answer it.
    sipProxy::instance()->changeCurrentCallId(id);
    settle();
    return id;
}

int tst_plantronics::placeCall()
{
    // Comparing the count shows whether the request really sent exactly one invite. Without that
    // check, back() could be an older call's invite.
    const size_t before = sipFake()->invites().size();
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    if (sipFake()->invites().size() != before + 1)
        return -1;
    const int id = core::instance()->callIdBase() + sipFake()->invites().back().slot;
    sipProxy::instance()->changeCurrentCallId(id);
    settle();
    return id;
}

QStringList tst_plantronics::commands() const
{
    QStringList out;
    for (const QString& line : m_fake.lines()) {
        // Compares the whole first word, so "getCallCommand" is left out and so is a line starting
        // with "FAULT". The four words are the ones the fake's call command writes.
        const QString word = line.section(' ', 0, 0);
        if (word == "incoming" || word == "outgoing" || word == "terminate" || word == "answered")
            out << line;
    }
    return out;
}

bool tst_plantronics::answeredOnSoftphone(int id) const
{
    // The engine notes each response as slot and status, so the call with id base + 3 is answered
    // when "3 200" is in the list. The list is not cleared between steps, so this tells that it
    // was answered at some time.
    const std::string expected = std::to_string(id - core::instance()->callIdBase()) + " 200";
    for (const std::string& sent : sipFake()->sent())
        if (sent == expected)
            return true;
    return false;
}

// ---- the runtime's surface

void tst_plantronics::slotsInPlace_data()
{
    // The runtime is called by position in a table, so a method moved in the header would silently
    // call a different function. The fake is built from the same header and would move along with
    // it, which is why the expected numbers are written out here.
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    using namespace spokes;
    QTest::newRow("manager registerSession") << slotOf(&ISessionManager::registerSession) << 0;
    // Slot 6, because registerSession takes 0 and five reserved slots take 1 to 5.
    QTest::newRow("manager registerCallback") << slotOf(&ISessionManager::registerCallback) << 6;
    QTest::newRow("manager getExtension") << slotOf(&ISessionManager::getExtension) << 8;
    QTest::newRow("session getValue") << slotOf(&ISession::getValue) << 2;
    QTest::newRow("session getCallCommand") << slotOf(&ISession::getCallCommand) << 6;
    QTest::newRow("session getActiveDevice") << slotOf(&ISession::getActiveDevice) << 8;
    QTest::newRow("extension apply") << slotOf(&IExtension::apply) << 13;
    QTest::newRow("device release") << slotOf(&IDevice::release) << 0;
    QTest::newRow("device getDeviceListener") << slotOf(&IDevice::getDeviceListener) << 16;
    QTest::newRow("listener registerCallback") << slotOf(&IDeviceListener::registerCallback) << 19;
    QTest::newRow("command incomingCall") << slotOf(&ICallCommand::incomingCall) << 1;
    QTest::newRow("command outgoingCall") << slotOf(&ICallCommand::outgoingCall) << 2;
    QTest::newRow("command terminateCall") << slotOf(&ICallCommand::terminateCall) << 3;
    QTest::newRow("command answeredCall") << slotOf(&ICallCommand::answeredCall) << 4;
    QTest::newRow("events onDeviceChanged") << slotOf(&ISessionManagerEvents::onDeviceChanged) << 1;
    QTest::newRow("button callback") << slotOf(&IDeviceListenerCallback::onHeadsetButtonPressed) << 0;
    // These interfaces are implemented by the driver and called by the runtime, so their later
    // slots are checked as well as the ones in use.
    QTest::newRow("listener event 4") << slotOf(&IDeviceListenerCallback::onListenerEvent4) << 4;
    QTest::newRow("call id") << slotOf(&ICall::id) << 0;
    QTest::newRow("call setId") << slotOf(&ICall::setId) << 1;
    QTest::newRow("call slot 5") << slotOf(&ICall::reserved5) << 5;
}

void tst_plantronics::slotsInPlace()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

// ---- session

void tst_plantronics::opensSession()
{
    m_fake.attach();
    m_service.reset(new plantronicsService);
    QVERIFY(s_log.contains("InitSpokesRuntime: true"));
    QVERIFY(s_log.contains("ShutDownSpokesRuntime: true"));
    QVERIFY(s_log.contains("getSessionManager: true"));
    // Construction only loads and starts the runtime. The session is opened by initialize().
    QCOMPARE(m_fake.lines(), QStringList{"init"});

    m_service->initialize();
    // The order is part of the check. Events are registered before the device is asked for, and
    // "apply 42" carries the value that the fake session gave out.
    const QStringList expected{
        "init",     "getSessionManager", "registerSession yod client", "registerEvents",      "getExtension",
        "apply 42", "getCallCommand",    "getActiveDevice 1",          "getDeviceListener 1", "registerListener 1"};
    QCOMPARE(m_fake.lines(), expected);

    m_fake.clearLog();
    m_service.reset();
    // Only the shutdown is expected, with no "release 1" for the device still held.
    QCOMPARE(m_fake.lines(), QStringList{"shutdown"});
}

void tst_plantronics::initializeFailures_data()
{
    // Up to the call command a failure leaves the driver with neither calls nor button, except for
    // the extension, which it can do without. Past that point only the button is lost.
    QTest::addColumn<QString>("step"); // "" all well, "noDevice": nothing plugged in
    QTest::addColumn<QString>("line"); // the driver's log line for it, if any
    QTest::addColumn<bool>("callsReported");
    QTest::addColumn<bool>("buttonWorks");

    const QString noListener = "plantronics: couldn't get device listener";
    QTest::newRow("all well") << ""
                              << "" << true << true;
    QTest::newRow("no session manager") << "getSessionManager"
                                        << "" << false << false;
    QTest::newRow("session refused") << "registerSession"
                                     << "" << false << false;
    QTest::newRow("session null") << "nullSession"
                                  << "" << false << false;
    QTest::newRow("events refused") << "registerEvents"
                                    << "plantronics: couldn't register callback" << false << false;
    QTest::newRow("no extension") << "getExtension"
                                  << "" << true << true;
    QTest::newRow("call command refused") << "getCallCommand"
                                          << "plantronics: couldn't get call command" << false << false;
    QTest::newRow("call command null") << "nullCallCommand"
                                       << "plantronics: couldn't get call command" << false << false;
    // Not a step the fake knows. The test leaves the headset unplugged instead, and passing the
    // name to the fail hook does nothing.
    QTest::newRow("no device") << "noDevice" << noListener << true << false;
    QTest::newRow("device listener refused") << "getDeviceListener" << noListener << true << false;
    QTest::newRow("device listener null") << "nullDeviceListener" << noListener << true << false;
    QTest::newRow("listener callback refused")
        << "registerListener"
        << "plantronics: couldn't register device listener callback" << true << false;
}

void tst_plantronics::initializeFailures()
{
    QFETCH(QString, step);
    QFETCH(QString, line);
    QFETCH(bool, callsReported);
    QFETCH(bool, buttonWorks);

    m_service.reset(new plantronicsService);
    if (step != "noDevice")
        m_fake.attach();
    if (!step.isEmpty())
        m_fake.fail(step.toUtf8().constData());
    // The failure is set after construction, so the runtime itself has started normally and only
    // the session steps are affected.
    m_service->initialize();
    if (!line.isEmpty())
        QVERIFY2(s_log.contains(line), qPrintable(s_log.join('\n')));
    // This line is expected only where the driver got as far as installing a listener. With the
    // call command refused both flags are false and it must not appear.
    const bool listenerMissing = callsReported && !buttonWorks;
    QCOMPARE(s_log.contains("plantronics: couldn't install device listener"), listenerMissing);

    const int id = incoming();
    QCOMPARE(commands(), callsReported ? QStringList{QString("incoming %1 0 0 0").arg(id)} : QStringList{});
    // The number of callbacks is not compared, as it is 0 in the rows without a listener. What
    // counts is whether the call gets answered.
    m_fake.press(spokes::CallButton);
    settle();
    QCOMPARE(answeredOnSoftphone(id), buttonWorks);
}

void tst_plantronics::secondSignInKeepsOnePress()
{
    start();
    // Signing in again runs initialize() on a session that is already open. start() has cleared
    // the log, so a second registration would show in the next check.
    m_service->initialize();
    QVERIFY(!m_fake.lines().contains("registerSession yod client"));
    const int id = incoming();
    // If the softphone's signals were connected twice, the headset would be told of the call
    // twice.
    QCOMPARE(commands().size(), 1);
    // The hook returns how many callbacks it reached, so 1 means the listener was not registered a
    // second time.
    QCOMPARE(m_fake.press(spokes::CallButton), 1);
    settle();
    QVERIFY(answeredOnSoftphone(id));
    QVERIFY(sipProxy::instance()->hasCall(id)); // not answered and then hung up by a second press
}

void tst_plantronics::deviceComesAndGoes()
{
    m_service.reset(new plantronicsService);
    m_service->initialize(); // nothing plugged in yet
    QVERIFY(s_log.contains("plantronics: couldn't get device listener"));
    QCOMPARE(m_fake.press(spokes::CallButton), 0);

    m_fake.clearLog();
    // The hook returns the driver's answer to the device change, and 1 means that a listener was
    // installed.
    QCOMPARE(m_fake.attach(), 1);
    QCOMPARE(m_fake.lines(), (QStringList{"getActiveDevice 1", "getDeviceListener 1", "registerListener 1"}));
    QCOMPARE(m_fake.press(spokes::CallButton), 1);

    // Another headset replaces it: the first is let go before the new one is taken.
    m_fake.clearLog();
    QCOMPARE(m_fake.attach(), 1);
    QCOMPARE(m_fake.lines(),
             (QStringList{"release 1", "getActiveDevice 2", "getDeviceListener 2", "registerListener 2"}));

    m_fake.clearLog();
    s_log.clear();
    // The driver releases the old headset before it asks for the active one and gets none, so it
    // answers 0.
    QCOMPARE(m_fake.detach(), 0);
    QCOMPARE(m_fake.lines(), (QStringList{"release 2", "getActiveDevice 0"}));
    QVERIFY(s_log.contains("plantronics: couldn't get device listener"));
    QCOMPARE(m_fake.press(spokes::CallButton), 0);

    // Calls are still told while no headset listens.
    const int id = incoming();
    QCOMPARE(commands(), QStringList{QString("incoming %1 0 0 0").arg(id)});

    // The third headset arrives while the call is ringing. Its button has to work on a call that
    // began before it was plugged in.
    QCOMPARE(m_fake.attach(), 1);
    QCOMPARE(m_fake.press(spokes::CallButton), 1);
    settle();
    QVERIFY(answeredOnSoftphone(id));
    // cleanup() checks that no released device was used again
}

// ---- the eight softphone signals

void tst_plantronics::softphoneSignals_data()
{
    // Each signal is sent to the driver on its own, without the softphone's usual follow-ups, so a
    // row shows what that one signal does.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<bool>("answeredBefore");  // the call was answered before the signal
    QTest::addColumn<QStringList>("expected"); // %1: the call id
    // After the signal a press either hangs up or answers. It hangs up when the driver counts the
    // call as answered or as one placed here.
    QTest::addColumn<bool>("pressHangsUp");

    QTest::newRow("incoming") << QByteArray("sigIncomingCall") << false << QStringList{"incoming %1 0 0 0"} << false;
    QTest::newRow("in answered") << QByteArray("sigInCallAnswered") << false << QStringList{"answered %1"} << true;
    QTest::newRow("out answered") << QByteArray("sigOutCallAnswered") << false << QStringList{"answered %1"} << true;
    // The second answer is not passed on, so the headset hears "answered" once for each call.
    QTest::newRow("answered twice") << QByteArray("sigInCallAnswered") << true << QStringList{} << true;
    QTest::newRow("in rejected") << QByteArray("sigInCallRejected") << true << QStringList{"terminate %1"} << false;
    QTest::newRow("out rejected") << QByteArray("sigOutCallRejected") << true << QStringList{"terminate %1"} << false;
    QTest::newRow("ended after answer") << QByteArray("sigCallEnded") << true << QStringList{"terminate %1"} << false;
    // For a call never marked as answered, this signal alone sends no "terminate". The rejected
    // signals do that.
    QTest::newRow("ended unanswered") << QByteArray("sigCallEnded") << false << QStringList{} << false;
    // An outgoing call counts as taken as soon as it is placed, so a press cancels it while the
    // far end still rings.
    QTest::newRow("made") << QByteArray("sigCallMade") << false << QStringList{"outgoing %1 0 0"} << true;
    QTest::newRow("current call") << QByteArray("sigChangeCurrentCallId") << false << QStringList{} << false;
}

void tst_plantronics::softphoneSignals()
{
    QFETCH(QByteArray, signal);
    QFETCH(bool, answeredBefore);
    QFETCH(QStringList, expected);
    QFETCH(bool, pressHangsUp);

    start();
    sipProxy* sip = sipProxy::instance();
    // A real ringing call, so that the button has something to act on.
    const int id = incoming();
    // Only the signal is sent and the softphone's own call keeps ringing. The "200" looked for at
    // the end can therefore come only from the press.
    if (answeredBefore)
        QMetaObject::invokeMethod(sip, "sigInCallAnswered", Q_ARG(int, id));
    // Takes the current call away first, so the press can find it again only through the id that
    // the signal carries.
    if (signal == "sigChangeCurrentCallId")
        sip->changeCurrentCallId(-1);
    settle();
    // Drops the "incoming" line of the call set up above, so that only the signal's effect is
    // compared.
    m_fake.clearLog();

    // Emitted directly because it takes three arguments, while the others take just the id and can
    // be called by name.
    if (signal == "sigIncomingCall")
        emit sip->sigIncomingCall(id, QStringLiteral("guid"), QStringLiteral("channel"));
    else
        QVERIFY(QMetaObject::invokeMethod(sip, signal.constData(), Q_ARG(int, id)));
    QVERIFY(commands().isEmpty()); // queued, not run from the emitting thread
    settle();
    for (QString& line : expected)
        line = line.arg(id);
    QCOMPARE(commands(), expected);

    // Set up right before the press, so earlier signals are not counted.
    QSignalSpy hungUp(sip, &sipProxy::sigHangupCall);
    m_fake.press(spokes::CallButton);
    settle();
    // Exactly one of the two must happen: hanging up or answering.
    QCOMPARE(hungUp.count(), pressHangsUp ? 1 : 0);
    QCOMPARE(answeredOnSoftphone(id), !pressHangsUp);
}

// ---- whole calls

void tst_plantronics::callFlows_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("expected"); // %1: the call id

    const QStringList inAnsweredEnded{"incoming %1 0 0 0", "answered %1", "terminate %1"};
    QTest::newRow("answered in the program, button hangs up")
        << QStringList{"in", "appAnswer", "press"} << inAnsweredEnded;
    QTest::newRow("button answers, button hangs up") << QStringList{"in", "press", "press"} << inAnsweredEnded;
    QTest::newRow("button answers, far end hangs up") << QStringList{"in", "press", "farBye"} << inAnsweredEnded;
    // Here "terminate" is expected without an "answered" before it, because the headset was told
    // that the call was ringing.
    QTest::newRow("caller gives up") << QStringList{"in", "farCancel"}
                                     << QStringList{"incoming %1 0 0 0", "terminate %1"};
    // No "answered" line is expected when the far end picks up, since the headset already has the
    // call as outgoing.
    QTest::newRow("outgoing answered, button hangs up")
        << QStringList{"out", "farAnswer", "press"} << QStringList{"outgoing %1 0 0", "terminate %1"};
    QTest::newRow("outgoing busy") << QStringList{"out", "farBusy"} << QStringList{"outgoing %1 0 0", "terminate %1"};
    QTest::newRow("outgoing, button cancels")
        << QStringList{"out", "press"} << QStringList{"outgoing %1 0 0", "terminate %1"};
}

void tst_plantronics::callFlows()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, expected);

    start();
    int id = -1;
    for (const QString& step : script) {
        // Worked out before the step runs. For "in" and "out" there is no call yet, so the value
        // means nothing and those branches do not use it.
        const int slot = id - core::instance()->callIdBase();
        if (step == "in")
            id = incoming();
        else if (step == "out")
            id = placeCall();
        else if (step == "appAnswer")
            QVERIFY(sipProxy::instance()->answerCall(id, 200));
        else if (step == "press")
            QCOMPARE(m_fake.press(spokes::CallButton), 1);
        else if (step == "farAnswer")
            QVERIFY(sipFake()->remoteAnswer(slot));
        else if (step == "farBye")
            QVERIFY(sipFake()->remoteBye(slot));
        else if (step == "farCancel")
            QVERIFY(sipFake()->remoteCancel(slot));
        else if (step == "farBusy")
            QVERIFY(sipFake()->remoteReject(slot, 486));
        // Catches an "in" or "out" that gave no call, before later steps use its id.
        QVERIFY2(id >= 0, qPrintable(step));
        settle();
    }
    for (QString& line : expected)
        line = line.arg(id);
    // Retried for a while, because ending a call may take more rounds of the event loop than
    // settle() gives it.
    QTRY_COMPARE(commands(), expected);
    QTRY_VERIFY(!sipProxy::instance()->hasCall(id));
}

// ---- the button

void tst_plantronics::buttonCodes_data()
{
    QTest::addColumn<int>("code");
    // Codes 1, 2, 5 and 6 add nothing to the first line, and the other codes without a call action
    // are logged by number.
    QTest::addColumn<QStringList>("lines"); // after "onHeadsetButtonPressed: <code>"

    QTest::newRow("0") << 0 << QStringList{"headset button pressed: 0"};
    QTest::newRow("1") << 1 << QStringList{};
    QTest::newRow("2") << 2 << QStringList{};
    QTest::newRow("3") << 3 << QStringList{"headset button pressed: 3"};
    QTest::newRow("4") << 4 << QStringList{"headset button pressed: 4"};
    QTest::newRow("5") << 5 << QStringList{};
    QTest::newRow("6") << 6 << QStringList{};
    // The only code that prints the whole event. With no current call the driver reports id -1 and
    // leaves it at that.
    QTest::newRow("7 without a call") << 7
                                      << QStringList{"event: 11 7 13 14 15 16 17",
                                                     "Skipping button press as the call isn't active. callId: -1"};
    QTest::newRow("8") << 8 << QStringList{"headset button pressed: 8"};
}

void tst_plantronics::buttonCodes()
{
    QFETCH(int, code);
    QFETCH(QStringList, lines);

    start();
    sipProxy::instance()->changeCurrentCallId(-1);
    settle();
    s_log.clear();
    QCOMPARE(m_fake.press(code), 1);
    settle();
    // The whole list is compared, so an extra line fails the row as well as a missing one.
    QCOMPARE(s_log, QStringList{QString("onHeadsetButtonPressed: %1").arg(code)} + lines);
    QVERIFY(sipFake()->sent().empty());
}

void tst_plantronics::buttonReachesSoftphoneOnItsThread()
{
    start();
    const int id = incoming();
    QThread* answeredOn = nullptr;
    // A direct connection runs the lambda in whichever thread emits the signal, so it records
    // where the driver's answer was carried out. A queued one would always report the test's
    // thread.
    QMetaObject::Connection c = connect(
        sipProxy::instance(), &sipProxy::sigInCallAnswered, this,
        [&answeredOn] { answeredOn = QThread::currentThread(); }, Qt::DirectConnection);
    m_fake.press(spokes::CallButton);
    QVERIFY(!answeredOnSoftphone(id)); // handed over, not acted on in the runtime's thread
    settle();
    // The lambda writes to a local variable, so the connection must not outlive this function.
    disconnect(c);
    QVERIFY(answeredOnSoftphone(id));
    QCOMPARE(answeredOn, QThread::currentThread());
}

void tst_plantronics::pressPendingAtDestruction()
{
    start();
    const int id = incoming();
    m_fake.press(spokes::CallButton);
    // The press is still waiting in the event queue here. Qt drops calls queued for an object that
    // is destroyed, so nothing may reach the softphone when the queue runs.
    m_service.reset();
    settle();
    QVERIFY(!answeredOnSoftphone(id));
    // Still ringing, so the pending press neither answered the call nor hung it up.
    QVERIFY(sipProxy::instance()->hasCall(id));
}

// ---- without the runtime

void tst_plantronics::runtimeUnavailable_data()
{
    QTest::addColumn<QString>("path");
    // One line for each of the three exports the driver looks up, in the order it logs them.
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<bool>("loads");

    QTest::newRow("no file") << QDir::temp().filePath("no-such-folder/Spokes")
                             << QStringList{"InitSpokesRuntime: false", "ShutDownSpokesRuntime: false",
                                            "getSessionManager: false"}
                             << false;
    // This runtime lacks only getSessionManager. It loads and can be started, but no session can
    // be opened on it.
    QTest::newRow("an export missing") << QString(FAKE_SPOKES_PARTIAL)
                                       << QStringList{"InitSpokesRuntime: true", "ShutDownSpokesRuntime: true",
                                                      "getSessionManager: false"}
                                       << true;
    // Found from the test's folder if it were searched for.
    QTest::newRow("a relative name") << QString("plantronicsSDK/Spokes")
                                     << QStringList{"InitSpokesRuntime: false", "ShutDownSpokesRuntime: false",
                                                    "getSessionManager: false"}
                                     << false;
}

void tst_plantronics::runtimeUnavailable()
{
    QFETCH(QString, path);
    QFETCH(QStringList, found);
    QFETCH(bool, loads);

    qputenv("RAVU_PLANTRONICS_LIBRARY", path.toUtf8());
    QCOMPARE(plantronicsService::libraryPath(), path);
    // Makes the test's folder the current one, where the relative name does lead to a file. The
    // row then shows that the driver refuses the name and not merely that nothing was found.
    QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    // Acts on the default library, which the driver must leave alone in this test. A headset is
    // there to be found if it does not.
    m_fake.attach();
    m_service.reset(new plantronicsService);
    QCOMPARE(s_log.mid(0, 3), found);
    // The fourth line is expected only when the library did not load. value() gives an empty
    // string if there are fewer lines, so the check also works without one.
    QCOMPARE(s_log.value(3).startsWith("plantronics runtime not available:"), !loads);
    m_service->initialize();

    // The softphone goes on as before; the button is not heard.
    const int id = incoming();
    QVERIFY(id >= 0);
    QVERIFY(sipProxy::instance()->answerCall(id, 200));
    settle();
    QCOMPARE(m_fake.press(spokes::CallButton), 0);
    // Destroyed before the logs are read, so that the partial runtime's "shutdown" is already in
    // its log.
    m_service.reset();
    QVERIFY(m_fake.lines().isEmpty()); // the default runtime was never touched

    // What an incomplete runtime has is used: it was started and stopped.
    Hooks partial;
    QLibrary library(QString(FAKE_SPOKES_PARTIAL));
    QVERIFY(partial.load(library));
    // In the rows where the driver loaded nothing, the test is the first to load this library, or
    // its log was cleared by the row before.
    QCOMPARE(partial.lines(), loads ? (QStringList{"init", "shutdown"}) : QStringList{});
    // A QLibrary does not unload when it is destroyed, so the log would still hold "init" and
    // "shutdown" in the next row.
    partial.clearLog();
}

void tst_plantronics::answeredCallsForgottenWhenTheyEnd_data()
{
    QTest::addColumn<bool>("callCommand"); // the session gave a call command
    QTest::addColumn<QString>("ending");

    // Makes eight rows, the four endings with and without a call command.
    for (bool command : {true, false}) {
        const char* suffix = command ? "" : ", no call command";
        QTest::newRow(qPrintable(QStringLiteral("outgoing refused%1").arg(suffix))) << command << "farBusy";
        QTest::newRow(qPrintable(QStringLiteral("outgoing given up here%1").arg(suffix))) << command << "hangup";
        QTest::newRow(qPrintable(QStringLiteral("outgoing answered, then ended%1").arg(suffix))) << command << "farBye";
        QTest::newRow(qPrintable(QStringLiteral("incoming answered, then ended%1").arg(suffix)))
            << command << "inBye";
    }
}

void tst_plantronics::answeredCallsForgottenWhenTheyEnd()
{
    QFETCH(bool, callCommand);
    QFETCH(QString, ending);

    // Set before start(), so that initialize() already meets the refusal and stops before it
    // installs a listener.
    if (!callCommand)
        m_fake.fail("getCallCommand");
    start();
    if (!callCommand) {
        // A device change installs the listener even without a call command.
        QCOMPARE(m_fake.attach(), 1);
        settle();
    }
    sipProxy* sip = sipProxy::instance();
    // The driver remembers by id which calls were answered or placed. If an ended call stayed in
    // that memory, a new call with the same id would be hung up by the button instead of answered.
    const int base = core::instance()->callIdBase();
    int id = -1;
    if (ending == "inBye") {
        id = incoming();
        QVERIFY(sip->answerCall(id, 200));
        settle();
        QVERIFY(sipFake()->remoteBye(id - base));
    } else {
        id = placeCall();
        QVERIFY(id >= 0);
        if (ending == "farBusy") {
            QVERIFY(sipFake()->remoteReject(id - base, 486));
        } else if (ending == "hangup") {
            sip->hangupCall(id);
        } else {
            QVERIFY(sipFake()->remoteAnswer(id - base));
            settle();
            QVERIFY(sipFake()->remoteBye(id - base));
        }
    }
    settle();
    // The id can be given out again only when the call is really gone.
    QTRY_VERIFY(!sip->hasCall(id));

    // Call ids come back: ring until one lands on the same id again.
    int later = -1;
    // A call that lands on another id is cancelled and waited for, so its slot is free again for
    // the next round. After eight tries without a match the comparison below fails.
    for (int i = 0; i < 8 && later != id; ++i) {
        later = incoming();
        QVERIFY(later >= 0);
        if (later != id) {
            QVERIFY(sipFake()->remoteCancel(later - base));
            settle();
            QTRY_VERIFY(!sip->hasCall(later));
        }
    }
    QCOMPARE(later, id);
    const std::string answer = std::to_string(id - base) + " 200";
    // Counted instead of just looked for, because in the "inBye" rows the first call already left
    // the same "200" entry for this slot.
    const auto answers = [&] { return std::count(sipFake()->sent().begin(), sipFake()->sent().end(), answer); };
    const auto before = answers();
    QSignalSpy hungUp(sip, &sipProxy::sigHangupCall);
    QCOMPARE(m_fake.press(spokes::CallButton), 1);
    settle();
    // One more answer and no hang-up means that the driver treated the reused id as a new ringing
    // call.
    QCOMPARE(answers(), before + 1);
    QCOMPARE(hungUp.count(), 0);
}

QTEST_MAIN(tst_plantronics)
#include "tst_plantronics.moc"
