// The softphone facade on the real SIP engine, called by SIPp on loopback:
// the engine's thread reaches the GUI thread through queued signals, the
// service's headers arrive, and Answer-After counts only from the server.
#include "accessmanager.h"
#include "core.h"
#include "peers.h"
#include "sip/sipproxy.h"
#include "sipengine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QtTest>

using namespace sipengine;

namespace {

// Filled in by PortSpy when the engine binds, as the port is not known beforehand. Zero means not
// bound yet, which initTestCase checks before a test sends anything there.
int s_udpPort = 0;
int s_tcpPort = 0;
int s_serverPort = 0; // the provisioned registrar port, where nobody listens

// The codes the facade answered INVITEs with, by slot; written on the engine's thread.
QMutex s_answerLock;
// Holds the latest code for each slot: insert() replaces, so 180 followed by 200 leaves 200. Slots
// can be used again by later calls, so a test must clear the map before it relies on an entry.
QMap<int, int> s_answers;

// The real engine, telling the test which UDP port it bound.
class PortSpy : public Engine {
public:
    PortSpy() : m_e(createLinphoneEngine()) {}
    void setListener(Listener* l) override { m_e->setListener(l); }
    LibState state() const override { return m_e->state(); }
    Status create() override { return m_e->create(); }
    Status init(const EngineConfig& c) override
    {
        EngineConfig config = c;
        // Overrides whatever address the facade chose, in a copy of its configuration, so the
        // engine listens on loopback where SIPp calls it.
        config.bindAddress = "127.0.0.1";
        return m_e->init(config);
    }
    Status createTransport(TransportKind kind, int port, int* bound) override
    {
        // The caller may pass null for bound, so the port is fetched into a local first. It is
        // then both recorded for the tests and handed on if asked for.
        int got = 0;
        const Status st = m_e->createTransport(kind, port, &got);
        // UDP and TCP are the two transports SIPp uses here; a TLS port is passed through without
        // being recorded.
        if (kind == TransportKind::Udp)
            s_udpPort = got;
        else if (kind == TransportKind::Tcp)
            s_tcpPort = got;
        if (bound)
            *bound = got;
        return st;
    }
    Status start() override { return m_e->start(); }
    Status createAccount(const AccountConfig& c) override { return m_e->createAccount(c); }
    void destroy() override { m_e->destroy(); }
    Status makeCall(const MakeCallParams& p, int* slot) override { return m_e->makeCall(p, slot); }
    Status answer(int slot, int code) override
    {
        {
            // The code is noted before the engine acts on it, so it is on record even if the
            // engine refuses. The lock is dropped before the call, so nothing the engine does in
            // response runs while it is held.
            QMutexLocker lock(&s_answerLock);
            s_answers.insert(slot, code);
        }
        return m_e->answer(slot, code);
    }
    Status hangup(int slot, int code) override { return m_e->hangup(slot, code); }
    bool isActive(int slot) override { return m_e->isActive(slot); }
    bool callInfo(int slot, CallInfo* info) override { return m_e->callInfo(slot, info); }
    std::string incomingHeader(int slot, const std::string& name) override { return m_e->incomingHeader(slot, name); }
    Status setTxLevel(int slot, float level) override { return m_e->setTxLevel(slot, level); }
    Status setRxLevel(int slot, float level) override { return m_e->setRxLevel(slot, level); }
    float txLevel(int slot) override { return m_e->txLevel(slot); }
    float rxLevel(int slot) override { return m_e->rxLevel(slot); }
    int maxCalls() const override { return m_e->maxCalls(); }
    int playTone(const std::string& f, int repeat, int device) override { return m_e->playTone(f, repeat, device); }
    void stopTone(int id) override { m_e->stopTone(id); }
    std::vector<AudioDevice> refreshDevices() override { return m_e->refreshDevices(); }
    std::vector<AudioDevice> devices() override { return m_e->devices(); }
    int defaultCaptureDevice() override { return m_e->defaultCaptureDevice(); }
    int defaultPlaybackDevice() override { return m_e->defaultPlaybackDevice(); }
    Status setSoundDevices(int c, int p) override { return m_e->setSoundDevices(c, p); }
    Status setRingerDevice(int d) override { return m_e->setRingerDevice(d); }
    Status setCaptureVolume(unsigned v) override { return m_e->setCaptureVolume(v); }

private:
    std::unique_ptr<Engine> m_e;
};

} // namespace

// SIPp plays the calling side and the facade's signals come back as strings in m_events. A test
// starts a scenario, waits for the "incoming" event, takes the call id from it and checks what
// followed. The forged-source test also looks in s_answers, which shows what was really asked of
// the engine. The facade is a singleton shared by all rows, so cleanup() must leave it without a
// call.
class tst_softphoneSipp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must come before restart(), so that the engine brought up for the tests is the spy and
        // the ports become known.
        sipProxy::setEngineFactory([] { return std::unique_ptr<Engine>(new PortSpy); });
        sipProxy* sip = sipProxy::instance();
        // Queued, as every receiver connects: the signals come from the engine's thread.
        connect(
            sip, &sipProxy::sigIncomingCall, this,
            [this](int id, const QString& guid, const QString& channel) {
                // The tests split this at spaces, for example "incoming 7 guid-7 chan-3". Empty
                // ids keep their separators, so "incoming 7" followed by two spaces still splits
                // into four parts, the last two empty.
                m_events << QStringLiteral("incoming %1 %2 %3").arg(id).arg(guid, channel);
            },
            Qt::QueuedConnection);
        connect(
            sip, &sipProxy::sigInCallAnswered, this,
            [this](int id) { m_events << QStringLiteral("answered %1").arg(id); }, Qt::QueuedConnection);
        connect(
            sip, &sipProxy::sigInCallRejected, this,
            [this](int id) { m_events << QStringLiteral("rejected %1").arg(id); }, Qt::QueuedConnection);
        connect(
            sip, &sipProxy::sigCallEnded, this, [this](int id) { m_events << QStringLiteral("ended %1").arg(id); },
            Qt::QueuedConnection);

        sip->restart();
        // The registrar is a port where nobody listens: registration plays no part here.
        s_serverPort = freePort();
        const QJsonObject settings{{"hostname", "127.0.0.1"},
                                   {"port", QString::number(s_serverPort)},
                                   {"username", "100"},
                                   {"password", "pw"},
                                   {"srtp", "no"},
                                   {"transport", "udp"},
                                   {"pbx_account_id", "acc-soft"}};
        // Emitting the signal by hand delivers the settings as if the service had just sent them,
        // so no login or web request is needed.
        emit accessManager::instance()->sipSettingsFinished(QJsonDocument(settings).toJson());
        // The engine comes up on its own thread, so this waits for it; the port checks below would
        // otherwise read zeros.
        QTRY_VERIFY(sip->available());
        QVERIFY(s_udpPort > 0);
        QVERIFY(s_tcpPort > 0);
    }

    void cleanupTestCase() { sipProxy::instance()->clean(); }

    // A failed step leaves no call ringing into the next.
    void cleanup()
    {
        // Only a test that stored its call id leaves something to hang up; -1 means there is none.
        if (m_lastCall >= 0 && sipProxy::instance()->hasCall(m_lastCall))
            sipProxy::instance()->hangupCall(m_lastCall);
        // Hanging up takes effect later. Without the wait the next row could still find the old
        // call, or receive its "rejected" event.
        QTRY_VERIFY(!sipProxy::instance()->hasCall(m_lastCall));
        m_lastCall = -1;
    }

    void incoming_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("callInfo");
        QTest::addColumn<QString>("scenario");
        // How the last event must begin: "rejected" for a call cancelled while ringing, "ended"
        // for one that was answered and then hung up.
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("ids"); // the service's call and channel ids the call is announced with
        QTest::addColumn<bool>("tcp");
        const QStringList service{"guid-7", "chan-3"};
        // Two empty strings and not an empty list, because that is what splitting an "incoming"
        // event without ids yields.
        const QStringList none{"", ""};
        // Shows that the ids are taken over from the server's address even when the call asks for
        // no automatic answer.
        QTest::newRow("ringing, cancelled") << "127.0.0.1"
                                            << "<sip:pbx>;purpose=info"
                                            << "incoming_ring_cancel.xml"
                                            << "rejected" << service << false;
        QTest::newRow("answer-after from the server") << "127.0.0.1"
                                                      << "<sip:pbx>;answer-after=0"
                                                      << "incoming_answer_reinvite_bye.xml"
                                                      << "ended" << service << false;
        // A name in the Via: the stack adds the packet's source as "received".
        QTest::newRow("answer-after from the server naming itself") << "localhost"
                                                                    << "<sip:pbx>;answer-after=0"
                                                                    << "incoming_answer_reinvite_bye.xml"
                                                                    << "ended" << service << false;
        // Sends the same headers as the answered rows. Only the source address differs, and that
        // alone must keep the call ringing and drop the ids.
        QTest::newRow("answer-after from elsewhere") << "127.0.0.2"
                                                     << "<sip:pbx>;answer-after=0"
                                                     << "incoming_ring_cancel.xml"
                                                     << "rejected" << none << false;
        // The connection's peer, as the datagram's source.
        QTest::newRow("answer-after from the server over TCP") << "127.0.0.1"
                                                               << "<sip:pbx>;answer-after=0"
                                                               << "incoming_answer_reinvite_bye.xml"
                                                               << "ended" << service << true;
        QTest::newRow("answer-after from elsewhere over TCP") << "127.0.0.2"
                                                              << "<sip:pbx>;answer-after=0"
                                                              << "incoming_ring_cancel.xml"
                                                              << "rejected" << none << true;
    }

    // Runs one SIPp call per row and checks how it was announced and how it ended. An automatic
    // answer shows in the outcome: the answering scenario needs a 200 to go on to its BYE, while
    // the cancelling one needs the call to keep ringing.
    void incoming()
    {
        QFETCH(QString, from);
        QFETCH(QString, callInfo);
        QFETCH(QString, scenario);
        QFETCH(QString, last);
        QFETCH(QStringList, ids);
        QFETCH(bool, tcp);
        m_events.clear();
        Sipp sipp("incoming");
        // The name goes into the Via only. SIPp itself is bound to a numeric address, which for
        // "localhost" is the server's.
        const QString address = from == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : from;
        // Each -key pair fills in a placeholder of that name in the scenario file, so one scenario
        // serves several rows.
        QStringList args{"-key", "guid",     "guid-7", "-key", "channel",  "chan-3",
                         "-key", "callinfo", callInfo, "-key", "via_host", from};
        // SIPp uses UDP unless told otherwise; "t1" makes it send over a single TCP connection.
        if (tcp)
            args << "-t"
                 << "t1";
        QVERIFY(sipp.start(scenario, QStringLiteral("127.0.0.1:%1").arg(tcp ? s_tcpPort : s_udpPort), args, address));
        QVERIFY(sipp.finished());
        // Signals are queued, so the last one may arrive after SIPp has already exited. At least
        // two events are required, since the first is always the announcement and the outcome
        // needs one of its own.
        QTRY_VERIFY2(m_events.size() >= 2 && m_events.last().startsWith(last), qPrintable(m_events.join(", ")));
        const QStringList first = m_events.first().split(QLatin1Char(' '));
        QCOMPARE(first.value(0), QStringLiteral("incoming"));
        // Another sender's ids never join its call to one of the service's tabs.
        QCOMPARE(first.mid(2), ids);
        const int id = first.value(1).toInt();
        // Ids handed out by the facade are the engine's slot plus this base, so a smaller one
        // would be a bare slot number.
        QVERIFY(id >= core::instance()->callIdBase());
        // The closing event can come before the call is gone from the facade. Waiting here keeps
        // it from reaching into the next row.
        QTRY_VERIFY(!sipProxy::instance()->hasCall(id));
    }

    // Headers that name the server (127.0.0.1) on an INVITE sent from 127.0.0.2.
    void forgedSourceNeverAnswered_data()
    {
        // The values for the topmost Via header, the one a receiver goes by when it works out
        // where a request came from.
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("viaBelow");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("tcp");
        // Exactly the host and port from the settings in initTestCase, so a comparison of header
        // values with the configured server would match.
        const QString server = QStringLiteral("127.0.0.1:%1").arg(s_serverPort);
        const QString port = QString::number(s_serverPort);
        // An unrelated address, so in most rows the top Via is the only one that names the server.
        const QString below = QStringLiteral("SIP/2.0/UDP 10.11.12.13:5060;branch=z9hG4bK-below");
        const QString from = QStringLiteral("sip:caller@127.0.0.2");
        const QString contact = QStringLiteral("sip:caller@127.0.0.2:5060");
        QTest::newRow("Via host = server")
            << "SIP/2.0/UDP " + server + ";branch=z9hG4bK-f1" << below << from << contact << false;
        // An rport without a value asks the receiver to fill in the real source port, which may
        // lead the stack to rewrite this header.
        QTest::newRow("Via host = server, rport")
            << "SIP/2.0/UDP " + server + ";branch=z9hG4bK-f2;rport" << below << from << contact << false;
        // Normally the receiver adds "received" itself. Here the sender has already put it in,
        // with the server's address.
        QTest::newRow("received = server")
            << "SIP/2.0/UDP 127.0.0.2:5060;branch=z9hG4bK-f3;received=127.0.0.1" << below << from << contact << false;
        QTest::newRow("received and rport = server")
            << "SIP/2.0/UDP 127.0.0.2:5060;branch=z9hG4bK-f4;received=127.0.0.1;rport=" + port << below << from
            << contact << false;
        QTest::newRow("Via host and received = server")
            << "SIP/2.0/UDP " + server + ";branch=z9hG4bK-f5;received=127.0.0.1;rport=" + port << below << from
            << contact << false;
        QTest::newRow("rport pointing at the server")
            << "SIP/2.0/UDP 127.0.0.2:" + port + ";rport=" + port + ";branch=z9hG4bK-f6;received=127.0.0.1" << below
            << from << contact << false;
        // The name resolves to the server's address, as in the "naming itself" row of
        // incoming_data(), but here the packet comes from 127.0.0.2.
        QTest::newRow("a name, received = server")
            << "SIP/2.0/UDP localhost:" + port + ";branch=z9hG4bK-f7;received=127.0.0.1" << below << from << contact
            << false;
        QTest::newRow("the server's address as IPv6")
            << "SIP/2.0/UDP [::ffff:127.0.0.1]:" + port + ";branch=z9hG4bK-f8;rport" << below << from << contact
            << false;
        QTest::newRow("received = server as IPv6")
            << "SIP/2.0/UDP 127.0.0.2:5060;branch=z9hG4bK-f9;received=[::ffff:127.0.0.1]" << below << from << contact
            << false;
        // The Via is truthful here; only From and Contact name the server, and neither says where
        // the packet came from.
        QTest::newRow("Contact and From naming the server")
            << "SIP/2.0/UDP 127.0.0.2:5060;branch=z9hG4bK-f10;rport" << below << "sip:pbx@" + server
            << "sip:pbx@" + server << false;
        // A comma separates Via values within one header, so the first part counts as the top
        // entry and the sender's own address comes second.
        QTest::newRow("several Via in one header, the server's on top")
            << "SIP/2.0/UDP " + server +
                   ";branch=z9hG4bK-f11;received=127.0.0.1, SIP/2.0/UDP 127.0.0.2:5060;branch=z9hG4bK-f11b"
            << below << from << contact << false;
        // The reverse order: looking through the whole Via list for the server would find it in
        // the second entry.
        QTest::newRow("the server's Via below the sender's")
            << "SIP/2.0/UDP 127.0.0.2:5060;branch=z9hG4bK-f12;rport"
            << "SIP/2.0/UDP " + server + ";branch=z9hG4bK-f12b;received=127.0.0.1" << from << contact << false;
        // Over TCP the stack holds the Via against the connection's peer.
        QTest::newRow("TCP: Via host = server")
            << "SIP/2.0/TCP " + server + ";branch=z9hG4bK-t1;rport" << below << from << contact << true;
        QTest::newRow("TCP: received = server")
            << "SIP/2.0/TCP 127.0.0.2:5060;branch=z9hG4bK-t2;received=127.0.0.1;rport=" + port << below << from
            << contact << true;
    }

    // The call must be announced without ids and must only ever ring. It is checked in two places:
    // the engine was last told 180, and the facade never reported an answer.
    void forgedSourceNeverAnswered()
    {
        QFETCH(QString, via);
        QFETCH(QString, viaBelow);
        QFETCH(QString, from);
        QFETCH(QString, contact);
        QFETCH(bool, tcp);
        m_events.clear();
        {
            QMutexLocker lock(&s_answerLock);
            // An earlier call in the same slot may have left its code here, and the check below
            // would then read that one.
            s_answers.clear();
        }
        Sipp sipp("forged");
        QStringList args{"-key",    "via",   via,    "-key",     "via_below",
                         viaBelow,  "-key",  "from", from,       "-key",
                         "contact", contact, "-key", "callinfo", "<sip:pbx>;answer-after=0"};
        if (tcp)
            args << "-t"
                 << "t1";
        QVERIFY(sipp.start("incoming_forged_source.xml",
                           QStringLiteral("127.0.0.1:%1").arg(tcp ? s_tcpPort : s_udpPort), args,
                           QStringLiteral("127.0.0.2")));
        // If no call was announced, the cause is probably on the sending side, so SIPp's own
        // diagnostics are printed.
        QTRY_VERIFY2(!m_events.isEmpty(), qPrintable(sipp.diagnostics()));
        const QStringList first = m_events.first().split(QLatin1Char(' '));
        QCOMPARE(first.value(0), QStringLiteral("incoming"));
        const int id = first.value(1).toInt();
        // Stored before the remaining checks, so that cleanup() can hang up the call even if one
        // of them fails.
        m_lastCall = id;
        QCOMPARE(first.mid(2), (QStringList{"", ""})); // its X-GUID is not the service's
        // Long enough for an automatic answer to have gone out and been confirmed.
        QVERIFY(sipp.finished());
        // Leaves time for a late answer to reach the engine and for its queued signal to be
        // delivered.
        QTest::qWait(200);
        {
            QMutexLocker lock(&s_answerLock);
            // Subtracting the base turns the facade's id back into the engine's slot: with a base
            // of 1000, id 1002 is slot 2. A slot with no entry gives 0 and fails, and a later 200
            // would have replaced the 180, so this proves ringing was the last thing sent.
            QCOMPARE(s_answers.value(id - core::instance()->callIdBase()), 180);
        }
        QVERIFY2(!m_events.join(' ').contains(QLatin1String("answered")), qPrintable(m_events.join(", ")));
    }

private:
    // Needs no lock: the queued connections run their lambdas on this object's thread, the same
    // one that runs the tests.
    QStringList m_events;
    int m_lastCall = -1;
};

// The application object from this macro provides the event loop that the queued signals depend
// on; they are delivered while a test waits in QTRY_VERIFY or qWait.
QTEST_MAIN(tst_softphoneSipp)
#include "tst_softphone_sipp.moc"
