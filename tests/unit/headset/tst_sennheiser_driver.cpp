// The Sennheiser driver's real code against a stand-in SDK service on
// loopback and the fake SIP engine: the handshake, calls both ways, the
// headset's buttons reaching the softphone, mute both ways, requests
// waiting for their acknowledgement, the off-hook answer, a lost link, and
// who the driver listens to: only the service it started, only a listener of
// its own user, and only after the handshake. A small script stands in for
// the service program; the stand-in service itself runs in the test.
#include "../jabra/logcapture.h"
#include "accessmanager.h"
#include "core.h"
#include "fakesdkservice.h"
#include "fakesipengine.h"
#include "headset/headsetapi.h"
#include "headset/sennheiserimplementation.h"
#include "headset/sennheiserprocess.h"
#include "headset/sennheisersocket.h"
#include "headset/socketowner.h"
#include "sip/sipproxy.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>
#include <csignal>
#include <sys/types.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace sipengine;

namespace {
// Keeps reconnects within milliseconds. The quiet waits below are multiples of it, long enough for
// a wrong attempt to show.
constexpr int kReconnectMs = 10;
constexpr int kAckTimeoutMs = 60000; // never reached unless a test shortens it
} // namespace

class tst_sennheiser_driver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handshake();
    void callEventsWaitForHandshake();
    void incomingCallAnsweredAndEndedOnHeadset();
    void incomingCallRejectedOnHeadset();
    void outgoingCallRejectedByFarEnd();
    void mute_data();
    void mute();
    void requestsWaitForAcknowledgement_data();
    void requestsWaitForAcknowledgement();
    void offHookAnswer_data();
    void offHookAnswer();
    void lostLinkReconnectsAndShakesHandsAgain();
    void refusedConnectionRetriedUntilServiceIsBack();
    void lostAcknowledgementTimesOut();
    void noServiceProgramNoConnection();
    void listenerOfAnotherUserIsNotUsed_data();
    void listenerOfAnotherUserIsNotUsed();
    void listenerRunByAnotherUserIsNotUsed();
    void listenerSkippingHandshakeDrivesNoCall_data();
    void listenerSkippingHandshakeDrivesNoCall();
    void unansweredHandshakeClosesTheLink();
    void lostLinkGivesUpUntilNextSignIn();
    void endedServiceStartedAgainAtNextSignIn();

private:
    // Tests that set up the driver themselves.
    bool ownStart() const
    {
        // Chosen by method name: a test that calls startDriver() itself has to be listed here, or
        // init() would already have started one.
        const QByteArray name(QTest::currentTestFunction());
        return name == "noServiceProgramNoConnection" || name == "listenerOfAnotherUserIsNotUsed" ||
               name == "listenerRunByAnotherUserIsNotUsed" || name == "listenerSkippingHandshakeDrivesNoCall" ||
               name == "unansweredHandshakeClosesTheLink";
    }
    QStringList serviceStarts() const;
    // The cast holds because the factory set in initTestCase() makes nothing but FakeEngine.
    FakeEngine* fake() const { return static_cast<FakeEngine*>(sipProxy::instance()->engine()); }
    // The softphone numbers its calls from a base, while the engine's record uses the bare slot:
    // base + 2 is slot 2.
    int slotOf(int internalId) const { return internalId - core::instance()->callIdBase(); }
    int incoming();
    int placeCall();
    bool engineSent(const std::string& entry) const;
    void startDriver();
    // Lets everything already queued to the driver's thread run.
    void syncDriver() { QVERIFY(QMetaObject::invokeMethod(m_driver, [] {}, Qt::BlockingQueuedConnection)); }
    SdkMessage lastOf(const QString& root) const;

    FakeSdkService m_service;
    QTemporaryDir m_serviceFolder;
    // The api owns the driver below it, so only the api is deleted, and both pointers are cleared
    // together.
    HeadsetApi* m_api = nullptr;
    SennheiserImplementation* m_driver = nullptr;
};

void tst_sennheiser_driver::initTestCase()
{
    logcapture::install();
    // Has to be in place before init() restarts the proxy, since fake() casts whatever engine the
    // proxy then holds.
    sipProxy::setEngineFactory([] { return std::unique_ptr<Engine>(new FakeEngine); });
    QVERIFY(m_service.listen());
    // The system picks the port in listen(), so the driver can only be told afterwards.
    SennheiserSocket::setSdkPortForTesting(m_service.port());

    QVERIFY(m_serviceFolder.isValid());
    QFile script(m_serviceFolder.filePath(QStringLiteral("SecomSDK.exe")));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Notes each start, then stays up until it is killed.
    script.write("#!/bin/sh\necho $$ >> started.log\nexec sleep 600\n");
    // Closing writes the buffered script out; it must be complete and no longer open for writing
    // when the driver starts it.
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// Gives one entry per start, the process id the script's shell wrote down. The exec in the script
// turns that same process into sleep, so the id goes on naming the running program.
QStringList tst_sennheiser_driver::serviceStarts() const
{
    QFile file(m_serviceFolder.filePath(QStringLiteral("started.log")));
    // No file means that the program has not been started since init() removed the log.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_sennheiser_driver::init()
{
    // The timings are static and some tests shorten them, so they are set anew before a driver
    // exists.
    SennheiserImplementation::setTimingForTesting(kReconnectMs, kAckTimeoutMs);
    sipProxy::instance()->restart();
    QVERIFY(fake());
    const QJsonObject settings{{"hostname", "127.0.0.1"}, {"port", "5060"},     {"username", "100"},
                               {"password", "s3cret"},    {"srtp", "no"},       {"transport", "udp"},
                               {"pbx_account_id", "acc"}};
    // Hands the proxy its account the way a finished settings request would, and the next line
    // delivers whatever that queued.
    emit accessManager::instance()->sipSettingsFinished(QJsonDocument(settings).toJson());
    QCoreApplication::processEvents();

    // Cleared before the driver starts, so that the record begins with this test's own handshake.
    m_service.received.clear();
    m_service.raw.clear();
    m_service.setAutoAck(true);
    // One test needs an open link that has not been greeted, and sends the greeting later itself.
    m_service.setGreet(QByteArray(QTest::currentTestFunction()) != "callEventsWaitForHandshake");
    m_service.setSfId(7);
    qputenv("RAVU_SENNHEISER_SERVICE", m_serviceFolder.filePath(QStringLiteral("SecomSDK.exe")).toLocal8Bit());
    // Makes serviceStarts() count the starts of this test alone.
    QFile::remove(m_serviceFolder.filePath(QStringLiteral("started.log")));
    logcapture::clear();
    if (ownStart())
        return;
    // Apart from the test that holds back the greeting, tests past this point begin with the
    // handshake done.
    startDriver();
    if (QByteArray(QTest::currentTestFunction()) != "callEventsWaitForHandshake")
        QTRY_VERIFY(m_driver->isReady());
}

void tst_sennheiser_driver::startDriver()
{
    m_api = new HeadsetApi;
    m_driver = new SennheiserImplementation;
    // The driver is added before init(), which starts the drivers the api holds at that moment.
    m_api->addImplementation(m_driver);
    m_api->init();
}

void tst_sennheiser_driver::cleanup()
{
    delete m_api; // stops the driver's thread and deletes the driver
    m_api = nullptr;
    m_driver = nullptr;
    // The driver is gone by now, so dropping its link cannot set off another connection.
    m_service.dropClient();
    m_service.setGreet(true);
    // Port 0 means the service is not listening, as when a test closed it and did not open it
    // again. It returns on the port the driver was told.
    if (!m_service.port())
        QVERIFY(m_service.listen(SennheiserSocket::sdkPort()));
    // An empty function takes out a lookup set by a test, which may refer to that test's locals.
    socketowner::setLookupForTesting({});
    sipProxy::instance()->clean();
}

int tst_sennheiser_driver::incoming()
{
    const int slot = fake()->remoteInvite({});
    // A failed invite stays -1; adding the base to it would look like a real id.
    return slot < 0 ? -1 : core::instance()->callIdBase() + slot;
}

int tst_sennheiser_driver::placeCall()
{
    const size_t before = fake()->invites().size();
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    // Exactly one new invite must have appeared, or the last entry could belong to an earlier
    // call.
    if (fake()->invites().size() != before + 1)
        return -1;
    return core::instance()->callIdBase() + fake()->invites().back().slot;
}

// Entries are the slot followed by what was sent: "0 200" is the answer to the call in slot 0, "0
// BYE" its end.
bool tst_sennheiser_driver::engineSent(const std::string& entry) const
{
    const auto& sent = fake()->sent();
    return std::find(sent.begin(), sent.end(), entry) != sent.end();
}

// Searches from the newest message back. If there is none, the result is an empty message whose
// values are empty texts, so comparisons fail instead of crashing.
SdkMessage tst_sennheiser_driver::lastOf(const QString& root) const
{
    for (int i = m_service.received.size() - 1; i >= 0; --i) {
        if (m_service.received.at(i).root == root)
            return m_service.received.at(i);
    }
    return {};
}

void tst_sennheiser_driver::handshake()
{
    // init() has already waited for the driver to be ready, so both steps are on record.
    QCOMPARE(m_service.roots(), (QStringList{"ReqEstablishConnection", "ReqSFLoggedIn"}));
    const SdkMessage establish = m_service.received.at(0);
    QCOMPARE(establish.order,
             (QStringList{"ReqID", "SFName", "SFIconImage", "RedailSupport", "OffHookSupport", "MuteSupport"}));
    QCOMPARE(establish.value("SFName"), QStringLiteral("YODTalvora"));
    // An absent element would give an empty value as well; the order list above is what proves
    // that it was sent.
    QCOMPARE(establish.value("SFIconImage"), QString());
    QCOMPARE(establish.value("RedailSupport"), QStringLiteral("no"));
    QCOMPARE(establish.value("OffHookSupport"), QStringLiteral("yes"));
    QCOMPARE(establish.value("MuteSupport"), QStringLiteral("yes"));
    const SdkMessage login = m_service.received.at(1);
    QCOMPARE(login.order, (QStringList{"ReqID", "SFID"}));
    QCOMPARE(login.value("SFID"), QStringLiteral("7"));
    // Requests are numbered one after the other, so the login follows the connection request
    // directly.
    QCOMPARE(login.value("ReqID").toUInt(), establish.value("ReqID").toUInt() + 1);
    // Looked up in the raw text because the parsed message keeps only element names and their
    // texts.
    QVERIFY(m_service.raw.contains("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
}

void tst_sennheiser_driver::callEventsWaitForHandshake()
{
    QTRY_VERIFY(m_service.hasClient());
    // A mute and a call arrive while the link is open but not yet greeted.
    sipProxy::instance()->micMute();
    QVERIFY(incoming() >= 0);
    // First the driver works off what was queued to it, then the wait lets this thread read
    // anything that reached the socket.
    syncDriver();
    QTest::qWait(100);
    QVERIFY(m_service.received.isEmpty());

    m_service.greet();
    QTRY_VERIFY(m_driver->isReady());
    syncDriver();
    QTest::qWait(100);
    // The events from before the handshake are dropped, not kept: completing it brings out neither
    // the call nor the mute.
    QCOMPARE(m_service.roots(), (QStringList{"ReqEstablishConnection", "ReqSFLoggedIn"}));
}

void tst_sennheiser_driver::incomingCallAnsweredAndEndedOnHeadset()
{
    const int id = incoming();
    QVERIFY(id >= 0);
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqIncomingCall"});
    const SdkMessage ring = lastOf("ReqIncomingCall");
    QCOMPARE(ring.order, (QStringList{"ReqID", "SFID", "CallID", "CallerName"}));
    QCOMPARE(ring.value("SFID"), QStringLiteral("7"));
    QCOMPARE(ring.value("CallID"), QString::number(id));
    QCOMPARE(ring.value("CallerName"), QStringLiteral("Unknown"));

    m_service.send("EvtInCallAccepted", {{"SFID", "7"}, {"CallID", QString::number(id)}, {"HeadsetPath", "p"}});
    // 200 is the SIP answer that accepts a call, so the button press reached the engine.
    QTRY_VERIFY(engineSent(std::to_string(slotOf(id)) + " 200"));
    // The accepted call is also reported back to the headset, as an answer given on the PC would
    // be.
    QTRY_COMPARE(m_service.rootsAfterHandshake(), (QStringList{"ReqIncomingCall", "ReqInCallAccepted"}));

    m_service.send("EvtCallEnded", {{"SFID", "7"}, {"CallID", QString::number(id)}, {"ConfID", "0"}});
    QTRY_VERIFY(engineSent(std::to_string(slotOf(id)) + " BYE"));
    QTRY_COMPARE(m_service.rootsAfterHandshake(),
                 (QStringList{"ReqIncomingCall", "ReqInCallAccepted", "ReqCallEnded"}));
    for (const char* root : {"ReqInCallAccepted", "ReqCallEnded"}) {
        QCOMPARE(lastOf(root).value("CallID"), QString::number(id));
        QCOMPARE(lastOf(root).value("SFID"), QStringLiteral("7"));
    }
    // Ring, accept and end are three requests in a row, so the last number is the first plus 2.
    QCOMPARE(lastOf("ReqCallEnded").value("ReqID").toUInt(), ring.value("ReqID").toUInt() + 2);
}

void tst_sennheiser_driver::incomingCallRejectedOnHeadset()
{
    const int id = incoming();
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqIncomingCall"});
    m_service.send("EvtInCallRejected", {{"SFID", "7"}, {"CallID", QString::number(id)}});
    // The call has to disappear from the proxy, not merely be reported as rejected.
    QTRY_VERIFY(!sipProxy::instance()->hasCall(id));
    QTRY_COMPARE(m_service.rootsAfterHandshake(), (QStringList{"ReqIncomingCall", "ReqInCallRejected"}));
    QCOMPARE(lastOf("ReqInCallRejected").value("CallID"), QString::number(id));
}

void tst_sennheiser_driver::outgoingCallRejectedByFarEnd()
{
    const int id = placeCall();
    QVERIFY(id >= 0);
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqOutgoingCall"});
    QCOMPARE(lastOf("ReqOutgoingCall").value("CallerName"), QStringLiteral("Unknown"));
    // 486 is the SIP status for a busy line.
    QVERIFY(fake()->remoteReject(slotOf(id), 486));
    QTRY_COMPARE(m_service.rootsAfterHandshake(), (QStringList{"ReqOutgoingCall", "ReqOutCallRejected"}));
    QCOMPARE(lastOf("ReqOutCallRejected").value("CallID"), QString::number(id));
}

// Muting on either side leads to the same request to the headset, so the rows differ only in where
// it starts.
void tst_sennheiser_driver::mute_data()
{
    QTest::addColumn<bool>("fromHeadset");
    QTest::addColumn<bool>("mute");
    QTest::addColumn<QString>("request");

    QTest::newRow("mute on the PC") << false << true << "ReqMuteHeadset";
    QTest::newRow("unmute on the PC") << false << false << "ReqUnmuteHeadset";
    QTest::newRow("mute on the headset") << true << true << "ReqMuteHeadset";
    QTest::newRow("unmute on the headset") << true << false << "ReqUnmuteHeadset";
}

void tst_sennheiser_driver::mute()
{
    QFETCH(bool, fromHeadset);
    QFETCH(bool, mute);
    QFETCH(QString, request);

    sipProxy* sip = sipProxy::instance();
    // The spies count the softphone's own signals. One signal for a press on the headset shows
    // that the report back to it does not start another round.
    QSignalSpy muted(sip, &sipProxy::sigMicMute);
    QSignalSpy unmuted(sip, &sipProxy::sigMicUnmute);
    if (fromHeadset)
        m_service.send(mute ? "EvtMuteSoftphone" : "EvtUnmuteSoftphone", {{"SFID", "7"}, {"HeadsetPath", "p"}});
    else if (mute)
        sip->micMute();
    else
        sip->micUnmute();

    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{request});
    QCOMPARE(lastOf(request).order, (QStringList{"ReqID", "SFID"}));
    QCOMPARE(lastOf(request).value("SFID"), QStringLiteral("7"));
    // Exactly one signal of the right kind and none of the other.
    QCOMPARE(muted.count(), mute ? 1 : 0);
    QCOMPARE(unmuted.count(), mute ? 0 : 1);
}

void tst_sennheiser_driver::requestsWaitForAcknowledgement_data()
{
    QTest::addColumn<QString>("ackRoot");
    QTest::newRow("its own acknowledgement") << "AckIncomingCall";
    // Acknowledgements are not matched to requests.
    QTest::newRow("an acknowledgement of another kind") << "AckMuteHeadset";
}

void tst_sennheiser_driver::requestsWaitForAcknowledgement()
{
    QFETCH(QString, ackRoot);
    // Switched off only now, because the handshake in init() needed its answers.
    m_service.setAutoAck(false);
    QVERIFY(incoming() >= 0);
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqIncomingCall"});

    sipProxy::instance()->micMute();
    syncDriver();
    QTest::qWait(100);
    // The mute has reached the driver but waits behind the call, which has no acknowledgement yet.
    QCOMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqIncomingCall"});

    // In the second row the call is answered with AckMuteHeadset, and the queue moves on all the
    // same.
    m_service.ack(lastOf("ReqIncomingCall"), ackRoot);
    QTRY_COMPARE(m_service.rootsAfterHandshake(), (QStringList{"ReqIncomingCall", "ReqMuteHeadset"}));
}

void tst_sennheiser_driver::offHookAnswer_data()
{
    QTest::addColumn<bool>("behindRequest");
    QTest::newRow("empty queue: answered at once") << false;
    QTest::newRow("answered after the request before it") << true;
}

void tst_sennheiser_driver::offHookAnswer()
{
    QFETCH(bool, behindRequest);
    QStringList before;
    // An unanswered call request now holds the queue, so the answer to the off-hook event has to
    // line up behind it.
    if (behindRequest) {
        m_service.setAutoAck(false);
        QVERIFY(incoming() >= 0);
        QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqIncomingCall"});
        before << "ReqIncomingCall";
    }
    m_service.send("EvtOffHook", {{"SFID", "7"}, {"IDForResponse", "12"}, {"HeadsetPath", "p"}});
    if (behindRequest) {
        syncDriver();
        QTest::qWait(100);
        QCOMPARE(m_service.rootsAfterHandshake(), before);
        // Acknowledging the call frees the head of the queue, and the waiting answer can go.
        m_service.ack(lastOf("ReqIncomingCall"));
    }
    QTRY_COMPARE(m_service.rootsAfterHandshake(), before + QStringList{"RespOffHook"});
    const SdkMessage answer = lastOf("RespOffHook");
    // An answer carries no ReqID of its own; it is tied to its event by IDForResponse.
    QCOMPARE(answer.order, (QStringList{"SFID", "IDForResponse", "ReturnCode"}));
    QCOMPARE(answer.value("SFID"), QStringLiteral("7"));
    // The number is returned as it came in the event, here 12.
    QCOMPARE(answer.value("IDForResponse"), QStringLiteral("12"));
    QCOMPARE(answer.value("ReturnCode"), QStringLiteral("1"));
    // Going off hook answers no call by itself.
    QVERIFY(!engineSent("0 200"));
}

void tst_sennheiser_driver::lostLinkReconnectsAndShakesHandsAgain()
{
    // A request in flight when the link goes: it must not hold the queue.
    m_service.setAutoAck(false);
    QVERIFY(incoming() >= 0);
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqIncomingCall"});
    const uint lastId = lastOf("ReqIncomingCall").value("ReqID").toUInt();

    m_service.setAutoAck(true);
    // The new id and the automatic answers must be set before the link is cut, as the driver is
    // back within milliseconds.
    m_service.setSfId(8);
    // Empties the record so that it shows the second handshake alone.
    m_service.received.clear();
    const int connections = m_service.connections();
    m_service.dropClient();
    QTRY_COMPARE(m_service.connections(), connections + 1);
    QTRY_VERIFY(m_driver->isReady());
    // The call request that was in flight is not sent again on the new link.
    QCOMPARE(m_service.roots(), (QStringList{"ReqEstablishConnection", "ReqSFLoggedIn"}));
    // Numbering goes on across links: the first request after the reconnect is one above the last
    // before it.
    QCOMPARE(m_service.received.at(0).value("ReqID").toUInt(), lastId + 1);
    QCOMPARE(m_service.received.at(1).value("SFID"), QStringLiteral("8"));

    // The softphone's signals are still connected once, and carry the new id.
    sipProxy::instance()->micMute();
    // One mute gives one request. Had the signals been connected again at the second handshake,
    // there would be two.
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqMuteHeadset"});
    QCOMPARE(lastOf("ReqMuteHeadset").value("SFID"), QStringLiteral("8"));
    sipProxy::instance()->micUnmute();
    QTRY_COMPARE(m_service.rootsAfterHandshake(), (QStringList{"ReqMuteHeadset", "ReqUnmuteHeadset"}));
}

void tst_sennheiser_driver::refusedConnectionRetriedUntilServiceIsBack()
{
    // Noted first, since port() gives 0 once the service has stopped listening.
    const quint16 port = m_service.port();
    const int connections = m_service.connections();
    // Stops listening before the link is cut, or the driver could connect again at once.
    m_service.stopListening();
    m_service.dropClient();
    QTRY_VERIFY(!m_driver->isReady());
    // Some attempts are refused meanwhile; the back-off keeps trying.
    QTest::qWait(5 * kReconnectMs);
    // The same port, as the driver knows no other. The service must be back before the driver has
    // used up its attempts, because after that only a sign-in makes it try again.
    QVERIFY(m_service.listen(port));
    QTRY_COMPARE(m_service.connections(), connections + 1);
    QTRY_VERIFY(m_driver->isReady());
    sipProxy::instance()->micMute();
    QTRY_COMPARE(m_service.rootsAfterHandshake(), QStringList{"ReqMuteHeadset"});
}

void tst_sennheiser_driver::lostAcknowledgementTimesOut()
{
    // Shortened while the driver runs, after the handshake, so that it applies to the requests
    // sent from here on.
    SennheiserImplementation::setTimingForTesting(kReconnectMs, 50);
    m_service.setAutoAck(false);
    QVERIFY(incoming() >= 0);
    sipProxy::instance()->micMute();
    sipProxy::instance()->micUnmute();
    // Each waits for its acknowledgement in vain, then the next goes, in order.
    QTRY_COMPARE(m_service.rootsAfterHandshake(), (QStringList{"ReqIncomingCall", "ReqMuteHeadset", "ReqUnmuteHeadset"}));
}

void tst_sennheiser_driver::noServiceProgramNoConnection()
{
    // Points into a folder that does not exist, so no program is found. It has to be set before
    // the driver starts.
    qputenv("RAVU_SENNHEISER_SERVICE", m_serviceFolder.filePath(QStringLiteral("missing/SecomSDK.exe")).toLocal8Bit());
    const int connections = m_service.connections();
    startDriver();
    syncDriver();
    QTest::qWait(20 * kReconnectMs);
    QCOMPARE(m_service.connections(), connections);
    const QStringList lines = logcapture::all();
    // The missing program is logged once, not again and again by retries.
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                           [](const QString& line) { return line.startsWith("Sennheiser service not installed"); }),
             1);
    // A later sign-in finds no program either, and connects to nothing.
    m_api->init();
    syncDriver();
    QTest::qWait(5 * kReconnectMs);
    QCOMPARE(m_service.connections(), connections);
}

void tst_sennheiser_driver::listenerOfAnotherUserIsNotUsed_data()
{
    QTest::addColumn<bool>("ownerFound");
    // The two rows are handled alike: an owner that cannot be found is refused just like a
    // different user.
    QTest::newRow("held by another user") << true;
    QTest::newRow("owner not found") << false;
}

void tst_sennheiser_driver::listenerOfAnotherUserIsNotUsed()
{
    QFETCH(bool, ownerFound);
    // Atomic because the lookup runs on the driver's thread while the test reads the count.
    std::atomic<int> lookups{0};
    socketowner::setLookupForTesting([ownerFound, &lookups](quint16 port) -> std::optional<uint> {
        ++lookups;
        // No value stands for an owner that could not be found.
        if (!ownerFound || port != SennheiserSocket::sdkPort())
            return std::nullopt;
        // One above the test's own user id, so it can never match.
        return socketowner::ownUid() + 1;
    });
    // The call exists before the driver starts, so the events sent below have a real call to act
    // on.
    const int id = incoming();
    QVERIFY(id >= 0);
    QSignalSpy muted(sipProxy::instance(), &sipProxy::sigMicMute);
    const int connections = m_service.connections();
    startDriver();
    // The stranger greets and drives calls the moment a connection comes in.
    QTRY_VERIFY(m_service.connections() > connections);
    for (const char* root : {"EvtInCallAccepted", "EvtCallEnded", "EvtInCallRejected"})
        m_service.send(root, {{"SFID", "7"}, {"CallID", QString::number(id)}});
    m_service.send("EvtMuteSoftphone", {{"SFID", "7"}});
    // Each connection is dropped, and after a few the driver stops trying.
    QTRY_VERIFY(logcapture::startsWith(QStringLiteral("No link to the Sennheiser service after")));
    QTRY_COMPARE(m_service.connections(), connections + SennheiserImplementation::kMaxAttempts);
    // One lookup per connection: the owner is checked anew at each attempt, not remembered from
    // the last.
    QCOMPARE(lookups.load(), SennheiserImplementation::kMaxAttempts);
    syncDriver();
    QTest::qWait(10 * kReconnectMs);
    // The count has not grown during the wait, so the driver has really given up.
    QCOMPARE(m_service.connections(), connections + SennheiserImplementation::kMaxAttempts);
    QVERIFY(!m_driver->isReady());
    // The driver wrote nothing to the stranger, not even the first request of the handshake.
    QVERIFY(m_service.received.isEmpty());
    // None of the events had an effect: the call was neither answered nor ended, and it is still
    // there.
    QVERIFY(!engineSent(std::to_string(slotOf(id)) + " 200"));
    QVERIFY(!engineSent(std::to_string(slotOf(id)) + " BYE"));
    QVERIFY(sipProxy::instance()->hasCall(id));
    QCOMPARE(muted.count(), 0);
}

void tst_sennheiser_driver::listenerRunByAnotherUserIsNotUsed()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Becoming another user needs root, so elsewhere the test is skipped instead of failing.
    if (::geteuid() != 0 || setpriv.isEmpty() || !QFileInfo(python).isExecutable())
        QSKIP("needs root, setpriv and /usr/bin/python3 to listen as another user");

    // The user "nobody" takes the port first and plays a service that
    // drives the calls at once, counting the connections it gets.
    const quint16 port = m_service.port();
    // The port must be free before the other program can bind it. Its SO_REUSEADDR allows that
    // even while the dropped link is still winding down.
    m_service.stopListening();
    m_service.dropClient();
    const QString script = QStringLiteral(
        "import socket,sys\n"
        "s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
        "s.bind(('127.0.0.1', %1)); s.listen(8); print('ready', flush=True)\n"
        "while True:\n"
        "    c,_=s.accept(); print('connection', flush=True)\n"
        "    try: c.sendall(sys.argv[1].encode())\n"
        "    except OSError: pass\n"
        "    c.close()\n").arg(port);
    const int id = incoming();
    QVERIFY(id >= 0);
    const QString idText = QString::number(id);
    // A whole handshake and three events in one burst, sent before the driver has asked for
    // anything. Both %1 places get the same call id.
    const QString events = QStringLiteral("<EvtSocketConnected><ReturnCode>0</ReturnCode></EvtSocketConnected>"
                                          "<AckEstablishConnection><SFID>7</SFID></AckEstablishConnection>"
                                          "<AckSFLoggedIn><SFID>7</SFID></AckSFLoggedIn>"
                                          "<EvtInCallAccepted><SFID>7</SFID><CallID>%1</CallID></EvtInCallAccepted>"
                                          "<EvtMuteSoftphone><SFID>7</SFID></EvtMuteSoftphone>"
                                          "<EvtCallEnded><SFID>7</SFID><CallID>%1</CallID></EvtCallEnded>")
                               .arg(idText);
    QProcess stranger;
    // With -c, Python passes the text after the script on as sys.argv[1], so the events need no
    // quoting inside the script. The group options drop root's groups too.
    stranger.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", python, "-c", script, events});
    QVERIFY(stranger.waitForStarted());
    QByteArray said;
    // Output may come in pieces, so it is collected until "ready" is complete. Starting the driver
    // earlier could find the port closed and prove nothing.
    QTRY_VERIFY2((said += stranger.readAllStandardOutput()).contains("ready"),
                 stranger.readAllStandardError().constData());
    // No replacement lookup is set here: the real one has to find the other user's id.
    QCOMPARE(socketowner::loopbackListenerOwner(port), std::optional<uint>(65534));

    QSignalSpy muted(sipProxy::instance(), &sipProxy::sigMicMute);
    startDriver();
    QTRY_VERIFY(logcapture::startsWith(QStringLiteral("No link to the Sennheiser service after")));
    // The driver gave up because of who holds the port and not because nobody answered, and this
    // line tells the two apart.
    QVERIFY(logcapture::startsWith(QStringLiteral("Sennheiser service link: port")));
    syncDriver();
    QTest::qWait(50);
    QVERIFY(!m_driver->isReady());
    QVERIFY(!engineSent(std::to_string(slotOf(id)) + " 200"));
    QVERIFY(sipProxy::instance()->hasCall(id));
    QCOMPARE(muted.count(), 0);
    // The process must be gone before the test ends, since cleanup() listens on the same port
    // again.
    stranger.kill();
    QVERIFY(stranger.waitForFinished());
}

void tst_sennheiser_driver::listenerSkippingHandshakeDrivesNoCall_data()
{
    QTest::addColumn<bool>("greet");
    QTest::addColumn<QStringList>("acks"); // sent unasked before the events

    QTest::newRow("no greeting, events at once") << false << QStringList{};
    QTest::newRow("greeting, requests never acknowledged") << true << QStringList{};
    // Acknowledgements count only as answers to a request, so these two must not complete a
    // handshake.
    QTest::newRow("acknowledgements nobody asked for")
        << false << QStringList{"AckEstablishConnection", "AckSFLoggedIn"};
    // The driver is waiting for the first acknowledgement here, and the second one must not be
    // taken in its place.
    QTest::newRow("login acknowledged before the connection") << true << QStringList{"AckSFLoggedIn"};
}

void tst_sennheiser_driver::listenerSkippingHandshakeDrivesNoCall()
{
    QFETCH(bool, greet);
    QFETCH(QStringList, acks);
    // Both are set before startDriver(), because the greeting goes out as soon as the connection
    // is made.
    m_service.setGreet(greet);
    m_service.setAutoAck(false);
    const int id = incoming();
    QVERIFY(id >= 0);
    QSignalSpy muted(sipProxy::instance(), &sipProxy::sigMicMute);
    startDriver();
    QTRY_VERIFY(m_service.hasClient());
    // Waits for the first request, so that what follows reaches a driver that is already in the
    // handshake.
    if (greet)
        QTRY_COMPARE(m_service.roots(), QStringList{"ReqEstablishConnection"});
    for (const QString& ack : acks)
        m_service.send(ack, {{"SFID", "7"}, {"ReqID", "1"}, {"ReturnCode", "0"}});
    m_service.send("EvtInCallAccepted", {{"SFID", "7"}, {"CallID", QString::number(id)}, {"HeadsetPath", "p"}});
    m_service.send("EvtMuteSoftphone", {{"SFID", "7"}, {"HeadsetPath", "p"}});
    m_service.send("EvtOffHook", {{"SFID", "7"}, {"IDForResponse", "3"}});
    m_service.send("EvtInCallRejected", {{"SFID", "7"}, {"CallID", QString::number(id)}});
    m_service.send("EvtCallEnded", {{"SFID", "7"}, {"CallID", QString::number(id)}});
    // EvtCallEnded was sent last and one link keeps its order, so this line means that the earlier
    // events have been handled as well.
    QTRY_VERIFY(logcapture::startsWith(QStringLiteral("EvtCallEnded from the Sennheiser service before the handshake")));
    syncDriver();
    // Effects of an event would come back as calls queued to this thread; they must run before
    // their absence means anything.
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(!m_driver->isReady());
    QVERIFY(!engineSent(std::to_string(slotOf(id)) + " 200"));
    QVERIFY(!engineSent(std::to_string(slotOf(id)) + " BYE"));
    QVERIFY(sipProxy::instance()->hasCall(id));
    QCOMPARE(muted.count(), 0);
    // Nothing but the first step of the handshake went out.
    QCOMPARE(m_service.roots(), greet ? QStringList{"ReqEstablishConnection"} : QStringList{});
}

void tst_sennheiser_driver::unansweredHandshakeClosesTheLink()
{
    // A listener that greets and then never answers: each connection is
    // closed when the handshake is not acknowledged in time.
    SennheiserImplementation::setTimingForTesting(kReconnectMs, 20);
    // The connection is accepted and greeted, but its first request gets no answer.
    m_service.setAutoAck(false);
    const int connections = m_service.connections();
    startDriver();
    QTRY_VERIFY(logcapture::startsWith(QStringLiteral("No link to the Sennheiser service after")));
    QVERIFY(logcapture::contains(
        QStringLiteral("The Sennheiser service did not answer the handshake; closing the link")));
    // A link that opens but never completes the handshake counts as a failed attempt, so these too
    // come to an end.
    QTRY_COMPARE(m_service.connections(), connections + SennheiserImplementation::kMaxAttempts);
    // One request per connection: none is repeated on the same link.
    QCOMPARE(m_service.roots().size(), SennheiserImplementation::kMaxAttempts);
    // removeDuplicates() returns how many entries it took out. All but one means that the requests
    // were all the same, and the next line says which. It works on a copy, so the record stays
    // whole.
    QCOMPARE(m_service.roots().removeDuplicates(), SennheiserImplementation::kMaxAttempts - 1);
    QCOMPARE(m_service.received.first().root, QStringLiteral("ReqEstablishConnection"));
    QVERIFY(!m_driver->isReady());
}

void tst_sennheiser_driver::lostLinkGivesUpUntilNextSignIn()
{
    const quint16 port = m_service.port();
    const int connections = m_service.connections();
    m_service.stopListening();
    m_service.dropClient();
    QTRY_VERIFY(logcapture::startsWith(QStringLiteral("No link to the Sennheiser service after")));
    // The service is back, but too late: the driver has stopped trying and must stay quiet through
    // the wait below.
    QVERIFY(m_service.listen(port));
    syncDriver();
    QTest::qWait(20 * kReconnectMs);
    QCOMPARE(m_service.connections(), connections);

    // A further init() on a running driver starts a new round of attempts.
    m_api->init(); // the next sign-in
    QTRY_COMPARE(m_service.connections(), connections + 1);
    QTRY_VERIFY(m_driver->isReady());
    QVERIFY(logcapture::contains(QStringLiteral("Sign-in: connecting to the Sennheiser service again")));
    // Only the link was lost. The program kept running, so the sign-in did not start a second
    // copy.
    QCOMPARE(serviceStarts().size(), 1);
}

void tst_sennheiser_driver::endedServiceStartedAgainAtNextSignIn()
{
    QTRY_COMPARE(serviceStarts().size(), 1);
    const int connections = m_service.connections();
    // The service dies; its link goes with it.
    QCOMPARE(::kill(pid_t(serviceStarts().first().toInt()), SIGTERM), 0);
    QTRY_VERIFY(logcapture::startsWith(QStringLiteral("The Sennheiser service ended")));
    m_service.dropClient();
    syncDriver();
    QTest::qWait(20 * kReconnectMs);
    // With the program gone the driver neither reconnects nor starts it again on its own, although
    // the port is still open.
    QCOMPARE(m_service.connections(), connections);
    QCOMPARE(serviceStarts().size(), 1);

    m_api->init(); // the next sign-in
    // This time the sign-in finds the program ended, so it starts a second one before it connects.
    QTRY_COMPARE(serviceStarts().size(), 2);
    QTRY_COMPARE(m_service.connections(), connections + 1);
    QTRY_VERIFY(m_driver->isReady());
    QVERIFY(logcapture::contains(QStringLiteral("Sennheiser service started again at sign-in; connecting")));
}

QTEST_MAIN(tst_sennheiser_driver)
#include "tst_sennheiser_driver.moc"
