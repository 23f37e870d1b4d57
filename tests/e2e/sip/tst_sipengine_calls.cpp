// The liblinphone engine against SIPp on loopback: incoming and outgoing
// calls, the headers and source address the facade decides on, and the call
// states in the order the facade reads them.

#include "callsequences.h"
#include "enginerecorder.h"
#include "peers.h"
#include "sipengine.h"

#include <QtTest>

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace sipengine;

namespace {

// Outgoing calls pass this as slotBase, and SIPp is told to expect it plus the slot number: slot 0
// gives 1000000, slot 1 gives 1000001.
const long long kBase = 1000000;

// The facade's rule: an item named Answer-After in Call-Info, honoured only
// from the provisioned server's address.
bool autoAnswer(const std::string& callInfo, const std::string& source, const std::string& server)
{
    if (source != server)
        return false;
    // "<sip:pbx>;answer-after=0" splits into "<sip:pbx>" and "answer-after=0". The first has no
    // "=" and yields one piece, so it is passed over; the second yields a name and a value.
    const QStringList parts = QString::fromStdString(callInfo).split(';');
    for (const QString& part : parts) {
        const QStringList kv = part.split('=');
        // Only the name decides, in any letter case. The value is not read, so Answer-After=30
        // counts the same as answer-after=0.
        if (kv.size() == 2 && kv[0].compare(QLatin1String("Answer-After"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// SIPp takes each "-key name value" triple as a keyword for its scenario file. The Via host is a
// key of its own, apart from the address SIPp sends from, so that a test can make the two differ.
QStringList sippKeys(const QString& guid, const QString& channel, const QString& callInfo, const QString& viaHost)
{
    return {"-key", "guid",     guid,     "-key", "channel",  channel,
            "-key", "callinfo", callInfo, "-key", "via_host", viaHost};
}

// The DSCP values of the UDP packets sent to the port on the loopback
// interface within the time; empty when packets cannot be watched (not root).
QList<int> dscpOfPacketsTo(int port, int ms, bool* watched)
{
    // The early returns hand back this empty list with *watched still false. That lets the caller
    // tell "could not look" from "looked and saw nothing", which has *watched true.
    QList<int> seen;
    *watched = false;
    // A packet socket needs root or CAP_NET_RAW. With SOCK_DGRAM the kernel strips the link-level
    // header, so a received buffer begins at the IP header, which the casts below rely on.
    const int fd = ::socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
    if (fd < 0)
        return seen;
    sockaddr_ll ll{};
    ll.sll_family = AF_PACKET;
    ll.sll_protocol = htons(ETH_P_IP);
    ll.sll_ifindex = int(if_nametoindex("lo"));
    // A receive gives up after 100 ms, so the loop gets back to its deadline even when no packet
    // comes. The whole watch can overrun the given time by about that much.
    timeval tv{0, 100000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // if_nametoindex gives 0 for an unknown name, and binding to index 0 would listen on every
    // interface instead of loopback alone.
    if (ll.sll_ifindex == 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&ll), sizeof ll) != 0) {
        ::close(fd);
        return seen;
    }
    *watched = true;
    QDeadlineTimer deadline(ms);
    unsigned char buf[2048];
    while (!deadline.hasExpired()) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // A timed-out recv returns -1. The cast keeps the comparison signed; against an unsigned
        // size, -1 would turn into a huge number and the stale buffer would be read as a packet.
        if (n < ssize_t(sizeof(iphdr) + sizeof(udphdr)))
            continue;
        const auto* ip = reinterpret_cast<const iphdr*>(buf);
        if (ip->protocol != IPPROTO_UDP)
            continue;
        // ihl counts 32-bit words: the usual 5 means 20 bytes, and IP options make it larger, so
        // the UDP header has no fixed offset.
        const auto* udp = reinterpret_cast<const udphdr*>(buf + ip->ihl * 4);
        // The port is in network byte order in the packet. The DSCP is the upper six bits of the
        // TOS byte, and the shift drops the two ECN bits: 184 >> 2 is 46.
        if (ntohs(udp->dest) == port)
            seen << (ip->tos >> 2);
    }
    ::close(fd);
    return seen;
}

} // namespace

// Every test row gets a fresh engine from init() and loses it in cleanup(). A test installs
// handlers in the recorder, lets SIPp play the far end, then compares the recorder's event texts
// with the expected list. Slot numbers therefore start at 0 in each row, which the literal "state
// 0" and "media 0" texts depend on.
class tst_SipEngineCalls : public QObject {
    Q_OBJECT

    std::unique_ptr<Engine> m_engine;
    // The engine keeps a pointer to this recorder. Members are destroyed in reverse order, the
    // recorder before m_engine, so cleanup() has to release the engine while the recorder still
    // lives.
    EngineRecorder m_rec;
    std::unique_ptr<QTemporaryDir> m_work;
    // Filled in by createTransport, which is asked for port 0 and reports the port it really got.
    // It may change with each startEngine().
    int m_udpPort = 0;

    // A negative time leaves the EngineConfig default in place; 0 is passed on as a real value.
    // The calls must come in the order create, init, createTransport, start: lifeCycle() shows a
    // transport being refused once the engine has started.
    void startEngine(int maxCalls = 4, int restPumpMs = -1, int busySpellMs = -1)
    {
        // QTemporaryDir deletes its directory when it is destroyed, so a second start within one
        // test works in a new, empty one. The former engine must have been destroyed by then.
        m_work.reset(new QTemporaryDir);
        m_engine = createLinphoneEngine();
        m_engine->setListener(&m_rec);
        QVERIFY(m_engine->create().ok());
        EngineConfig cfg;
        // outgoing() looks for this very text in the User-Agent header SIPp receives; change both
        // together.
        cfg.userAgent = "Ravu-Test 1.0/Debian GNU/Linux 12";
        cfg.bindAddress = "127.0.0.1";
        cfg.workDir = m_work->path().toStdString();
        cfg.maxCalls = maxCalls;
        if (restPumpMs >= 0)
            cfg.restPumpMs = restPumpMs;
        if (busySpellMs >= 0)
            cfg.busySpellMs = busySpellMs;
        QVERIFY(m_engine->init(cfg).ok());
        QCOMPARE(m_engine->state(), LibState::Initialised);
        QVERIFY(m_engine->createTransport(TransportKind::Udp, 0, &m_udpPort).ok());
        int tcp = 0, tls = 0;
        QVERIFY(m_engine->createTransport(TransportKind::Tcp, 0, &tcp).ok());
        QVERIFY(m_engine->createTransport(TransportKind::Tls, 0, &tls).ok());
        QVERIFY(m_udpPort > 0 && tcp > 0 && tls > 0);
        QVERIFY(m_engine->start().ok());
        QCOMPARE(m_engine->state(), LibState::Started);
    }

    QString engineAddress() const { return QStringLiteral("127.0.0.1:%1").arg(m_udpPort); }

    // The user part goes into the URI as it stands. outgoing() passes "004812*34" and expects the
    // star to reach SIPp unescaped.
    std::string uriOf(const Sipp& sipp, const char* user = "4812") const
    {
        return QStringLiteral("sip:%1@127.0.0.1:%2;transport=udp")
            .arg(QLatin1String(user))
            .arg(sipp.port())
            .toStdString();
    }

private slots:
    // QtTest runs this before each test function and each data row. The handlers go before the new
    // engine starts, because those left by the last row may hold a raw pointer to an engine that
    // is gone.
    void init()
    {
        m_rec.clear();
        m_rec.incomingHandler = nullptr;
        m_rec.stateHandler = nullptr;
        startEngine();
    }

    // QtTest runs this after each row, also when a check failed midway. everySlotTaken() calls it
    // by hand as well, hence the test for a null engine.
    void cleanup()
    {
        if (m_engine)
            m_engine->destroy();
        m_engine.reset();
    }

    // Each row gives the address SIPp sends from, the host it claims in the Via, the source the
    // engine must report, the Call-Info value, the scenario and the exact event list. The scenario
    // has to suit the answer that autoAnswer() leads to: ring and cancel for 180, talk and BYE for
    // 200.
    void incomingHeadersAndSource_data()
    {
        QTest::addColumn<QString>("sippAddress");
        QTest::addColumn<QString>("viaHost");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("callInfo");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("events");
        const QStringList rang = callsequences::incomingRangThenCancelled();
        const QStringList answered = callsequences::incomingAnsweredReinviteBye();
        QTest::newRow("no answer-after: 180") << "127.0.0.1"
                                              << "127.0.0.1"
                                              << "127.0.0.1"
                                              << "<sip:pbx>;purpose=info"
                                              << "incoming_ring_cancel.xml" << rang;
        QTest::newRow("answer-after from the server: 200 at once") << "127.0.0.1"
                                                                   << "127.0.0.1"
                                                                   << "127.0.0.1"
                                                                   << "<sip:pbx>;answer-after=0"
                                                                   << "incoming_answer_reinvite_bye.xml" << answered;
        QTest::newRow("answer-after from elsewhere: 180") << "127.0.0.2"
                                                          << "127.0.0.2"
                                                          << "127.0.0.2"
                                                          << "<sip:pbx>;answer-after=0"
                                                          << "incoming_ring_cancel.xml" << rang;
        // The Via claims the server; the packets come from elsewhere. The
        // stack's "received" differs from the sent-by address, and who wrote
        // which cannot be told: no source is vouched for.
        QTest::newRow("answer-after with a forged Via: 180") << "127.0.0.2"
                                                             << "127.0.0.1"
                                                             << ""
                                                             << "<sip:pbx>;Answer-After=30"
                                                             << "incoming_ring_cancel.xml" << rang;
    }

    // The handler reads the headers and answers from inside the incoming callback, as 180 or 200
    // by autoAnswer(). The checks afterwards cover the reported source, the headers seen, the
    // call's role and duration, and the thread the callbacks ran on.
    void incomingHeadersAndSource()
    {
        QFETCH(QString, sippAddress);
        QFETCH(QString, viaHost);
        QFETCH(QString, source);
        QFETCH(QString, callInfo);
        QFETCH(QString, scenario);
        QFETCH(QStringList, events);

        struct Seen {
            std::string guid, channel, callInfo, missing;
        };
        // The handler runs on the engine's thread and stays in m_rec after this function returns,
        // until the next init(). Sharing ownership keeps the record alive for it, even when a
        // check below returns early.
        auto seen = std::make_shared<Seen>();
        Engine* engine = m_engine.get();
        m_rec.incomingHandler = [engine, seen](const IncomingCall& call) {
            seen->guid = engine->incomingHeader(call.slot, "X-GUID");
            seen->channel = engine->incomingHeader(call.slot, "X-ChannelID");
            seen->callInfo = engine->incomingHeader(call.slot, "Call-Info");
            seen->missing = engine->incomingHeader(call.slot, "X-Not-There");
            const bool now = autoAnswer(seen->callInfo, call.sourceAddress, "127.0.0.1");
            engine->answer(call.slot, now ? 200 : 180);
        };

        Sipp sipp("incoming");
        QVERIFY(sipp.start(scenario, engineAddress(), sippKeys("guid-77", "chan-5", callInfo, viaHost), sippAddress));
        QVERIFY(sipp.finished());
        // SIPp may exit before the engine has reported the end of the call, so the last expected
        // event is awaited first. The full comparison then also catches events that are extra or
        // out of order.
        QVERIFY2(m_rec.waitFor(events.last()), qPrintable(m_rec.events().join(", ")));
        QCOMPARE(m_rec.events(), events);

        const auto incoming = m_rec.incoming();
        // Guards the index below, and shows that a re-INVITE within the answered call is not
        // reported as another incoming call.
        QCOMPARE(incoming.size(), 1);
        QCOMPARE(QString::fromStdString(incoming[0].sourceAddress), source);
        QCOMPARE(incoming[0].sourcePort, sipp.port());
        QCOMPARE(QString::fromStdString(incoming[0].transport), QStringLiteral("UDP"));
        QCOMPARE(QString::fromStdString(seen->guid), QStringLiteral("guid-77"));
        QCOMPARE(QString::fromStdString(seen->channel), QStringLiteral("chan-5"));
        QCOMPARE(QString::fromStdString(seen->callInfo), callInfo);
        // A header the INVITE lacks reads as an empty string.
        QVERIFY(seen->missing.empty());

        const auto infos = m_rec.infos();
        for (const auto& info : infos)
            QCOMPARE(info.role, CallRole::Called);
        const CallInfo last = infos.last();
        QCOMPARE(last.state, CallState::Disconnected);
        // A call that was never confirmed must report a duration of exactly zero, however long it
        // rang.
        if (events.contains("state 0 confirmed"))
            QVERIFY(last.connectDurationMs >= 1000); // the scenario talks for over two seconds
        else
            QCOMPARE(last.connectDurationMs, 0LL);
        // Every callback on the engine's own thread.
        const auto threads = m_rec.callbackThreads();
        // The callbacks must not run on the test's own thread and must all share one. That is why
        // the handlers here may touch only what stays valid across threads.
        for (QThread* t : threads) {
            QVERIFY(t != QThread::currentThread());
            QCOMPARE(t, threads.first());
        }
        // A disconnected call gives up its slot.
        QVERIFY(!m_engine->isActive(0));
    }

    // At rest the core is pumped seldom (here: not within the test at all);
    // a request from the server is read when it arrives all the same.
    void incomingReadAtRest()
    {
        // init() has already started an engine with the default timing. It is shut down here, and
        // startEngine() then replaces the object.
        m_engine->destroy();
        // The rest interval is ten minutes, far longer than the test, and the busy spell is 50 ms.
        // After the 300 ms wait that spell has passed, so a regular pump cannot be what reads the
        // INVITE.
        startEngine(4, 600000, 50);
        QTest::qWait(300); // the start's busy spell is over
        Engine* engine = m_engine.get();
        m_rec.incomingHandler = [engine](const IncomingCall& call) { engine->answer(call.slot, 180); };
        const QStringList rang = callsequences::incomingRangThenCancelled();
        Sipp sipp("incoming");
        QVERIFY(sipp.start("incoming_ring_cancel.xml", engineAddress(),
                           sippKeys("guid-9", "chan-9", "<sip:pbx>;purpose=info", "127.0.0.1"), "127.0.0.1"));
        QVERIFY(sipp.finished());
        QVERIFY2(m_rec.waitFor(rang.last()), qPrintable(m_rec.events().join(", ")));
        QCOMPARE(m_rec.events(), rang);
    }

    // The response is the text that must turn up in SIPp's messages. The SRTP row has an empty
    // event list: the engine refuses that call by itself and the listener hears nothing of it.
    void incomingRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("answered 486") << "answer486"
                                      << "SIP/2.0 486" << callsequences::incomingRefused486();
        QTest::newRow("hang-up while ringing declines") << "hangup"
                                                        << "SIP/2.0 603" << callsequences::incomingHungUpWhileRinging();
        QTest::newRow("SRTP over UDP") << "srtp"
                                       << "SIP/2.0 488" << QStringList{};
    }

    void incomingRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, response);
        QFETCH(QStringList, events);
        Engine* engine = m_engine.get();
        // An account that demands SRTP meets an INVITE sent over UDP. No handler is installed, so
        // the 488 can only come from the engine.
        if (how == "srtp") {
            AccountConfig acc;
            acc.idUri = "sip:1001@127.0.0.1";
            acc.registrarUri = QStringLiteral("sip:127.0.0.1:%1;transport=udp").arg(freePort()).toStdString();
            acc.credential.username = "1001";
            acc.credential.password = "unused-secret";
            acc.srtp = SrtpUse::Mandatory;
            QVERIFY(m_engine->createAccount(acc).ok());
        } else if (how == "answer486") {
            m_rec.incomingHandler = [engine](const IncomingCall& c) { engine->answer(c.slot, 486); };
        } else {
            m_rec.incomingHandler = [engine](const IncomingCall& c) { engine->answer(c.slot, 180); };
            // The call is first answered with 180, and the hang-up follows from inside the
            // callback that reports the early state. It passes code 0, which leaves the choice to
            // the engine; the row expects 603.
            m_rec.stateHandler = [engine](const CallInfo& i) {
                if (i.state == CallState::Early)
                    engine->hangup(i.slot, 0);
            };
        }
        Sipp sipp("refused");
        QVERIFY(sipp.start("incoming_refused.xml", engineAddress(), sippKeys("g", "c", "<sip:pbx>", "127.0.0.1")));
        QVERIFY(sipp.finished());
        QVERIFY(sipp.messages().contains(response));
        // An empty list has no last entry to wait for, and last() must not be called on one. The
        // comparison below still demands that nothing was reported.
        if (!events.isEmpty())
            QVERIFY2(m_rec.waitFor(events.last()), qPrintable(m_rec.events().join(", ")));
        // The incoming entries are put before the state entries, so the order between the two
        // kinds is not compared, and other kinds such as media are left out.
        QCOMPARE(m_rec.matching("incoming") + m_rec.matching("state"), events);
    }

    // An empty action means that the far end finishes the call; the other actions name the moment
    // at which this side hangs up. The event lists are compared whole, so each row also fixes
    // which states must not appear.
    void outgoing_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("answered, far-end BYE") << "uas_answer_bye.xml"
                                               << "" << callsequences::outgoingAnsweredFarEndBye();
        QTest::newRow("486 busy") << "uas_busy.xml"
                                  << "" << callsequences::outgoingBusy();
        // No 180: the facade plays no ring-back tone.
        QTest::newRow("183 with early media, then busy")
            << "uas_progress_busy.xml"
            << "" << QStringList{"state 0 calling", "state 0 early 183", "state 0 disconnected 486"};
        // The library cannot tell a bodiless 183 from a 180.
        QTest::newRow("183 without a body reads as 180")
            << "uas_progress_nosdp_busy.xml"
            << "" << QStringList{"state 0 calling", "state 0 early 180", "state 0 disconnected 486"};
        QTest::newRow("hang-up while ringing cancels") << "uas_ring_cancel.xml"
                                                       << "hangup-early" << callsequences::outgoingCancelled();
        // Re-entrant: the listener ends the call from inside its callback.
        QTest::newRow("hang-up inside the confirmed callback")
            << "uas_answer_wait_bye.xml"
            << "hangup-in-callback"
            << QStringList{"state 0 calling", "state 0 connecting", "state 0 confirmed", "state 0 disconnected 200"};
        QTest::newRow("hang-up when connected sends BYE") << "uas_answer_wait_bye.xml"
                                                          << "hangup-media" << callsequences::outgoingHungUp();
    }

    void outgoing()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, action);
        QFETCH(QStringList, events);
        Sipp sipp("uas");
        // The first call of a fresh engine takes slot 0, so the number SIPp is told to expect is
        // kBase itself.
        QVERIFY(sipp.start(scenario, QString(), {"-key", "expected", QString::number(kBase)}));

        MakeCallParams p;
        p.uri = uriOf(sipp, "004812*34");
        p.slotHeader = "X-PJSIP-CallId";
        p.slotBase = kBase;
        Engine* engine = m_engine.get();
        // The handler has to be in place before makeCall, since states can be reported from then
        // on. It hangs up by the slot in the callback and needs nothing from the code below.
        if (action == "hangup-in-callback")
            m_rec.stateHandler = [engine](const CallInfo& i) {
                if (i.state == CallState::Confirmed)
                    engine->hangup(i.slot);
            };
        // Starts at a value no call can have, so the comparison with 0 proves that makeCall wrote
        // it.
        int slot = -1;
        QVERIFY(m_engine->makeCall(p, &slot).ok());
        QCOMPARE(slot, 0);
        // The calling state has been reported before makeCall returned.
        QCOMPARE(m_rec.events(), QStringList{"state 0 calling"});

        // The moment of the hang-up decides what goes out. After the 180 the call is still
        // unanswered and must be cancelled; once media run it is connected and must end with a
        // BYE.
        if (action == "hangup-early") {
            QVERIFY(m_rec.waitFor("state 0 early 180"));
            QVERIFY(m_engine->hangup(slot, 0).ok());
        } else if (action == "hangup-media") {
            QVERIFY(m_rec.waitFor("media 0"));
            QVERIFY(m_engine->hangup(slot, 0).ok());
        }
        QVERIFY(sipp.finished());
        // The engine may report the disconnect after SIPp has already exited, so the last event is
        // awaited before the lists are compared.
        QVERIFY2(m_rec.waitFor(events.last()), qPrintable(m_rec.events().join(", ")));
        QCOMPARE(m_rec.events(), events);
        QVERIFY(sipp.messages().contains("INVITE sip:004812*34@127.0.0.1"));
        QVERIFY(sipp.messages().contains("User-Agent: Ravu-Test 1.0/Debian GNU/Linux 12"));
        // Media stay on the bound address.
        const QRegularExpression connection(QStringLiteral("c=IN IP4 ([0-9.]+)"));
        // Goes over every SDP connection line in SIPp's messages, not just the first, so an offer
        // or answer naming another interface would be caught.
        auto lines = connection.globalMatch(sipp.messages());
        while (lines.hasNext())
            QCOMPARE(lines.next().captured(1), QStringLiteral("127.0.0.1"));
        for (const auto& info : m_rec.infos())
            QCOMPARE(info.role, CallRole::Caller);
        QVERIFY(!m_engine->isActive(slot));
    }

    // The header names each call by its own slot, not by a guess.
    void outgoingSlotsFollowOneAnother()
    {
        // The first call is over before the second is made, yet the second gets slot 1, not slot 0
        // again. The expected header values are 1000000 and 1000001.
        for (int n = 0; n < 2; ++n) {
            Sipp sipp("uas");
            QVERIFY(sipp.start("uas_busy.xml", QString(), {"-key", "expected", QString::number(kBase + n)}));
            MakeCallParams p;
            p.uri = uriOf(sipp);
            p.slotHeader = "X-PJSIP-CallId";
            p.slotBase = kBase;
            int slot = -1;
            QVERIFY(m_engine->makeCall(p, &slot).ok());
            QCOMPARE(slot, n);
            QVERIFY(sipp.finished());
            QVERIFY(m_rec.waitFor(QStringLiteral("state %1 disconnected 486").arg(n)));
        }
    }

    // The levels are set after the first media start, then read again after the second one that
    // the re-INVITE brings. The second half makes a new call to show that the levels belonged to
    // the old call alone.
    void levelsKeptAcrossReinvite()
    {
        Engine* engine = m_engine.get();
        m_rec.incomingHandler = [engine](const IncomingCall& c) { engine->answer(c.slot, 200); };
        Sipp sipp("reinvite");
        QVERIFY(sipp.start("incoming_answer_reinvite_bye.xml", engineAddress(),
                           sippKeys("g", "c", "<sip:pbx>;answer-after=0", "127.0.0.1")));
        QVERIFY(m_rec.waitFor("media 0"));
        QVERIFY(m_engine->setTxLevel(0, 0.f).ok());
        // The two levels differ, 0 for sending and 0.5 for receiving, so mixing them up would
        // show.
        QVERIFY(m_engine->setRxLevel(0, 0.5f).ok());
        QCOMPARE(m_engine->txLevel(0), 0.f);
        // The re-INVITE restarts the media.
        QVERIFY(m_rec.waitUntil([&] { return m_rec.matching("media 0").size() == 2; }));
        // Read only after the second "media 0" event; any earlier, the values could still be those
        // of the first stream.
        QCOMPARE(m_engine->txLevel(0), 0.f);
        QCOMPARE(m_engine->rxLevel(0), 0.5f);
        QVERIFY(sipp.finished());
        QVERIFY(m_rec.waitFor("state 0 disconnected 200"));
        // Once the call has ended its slot is unknown to the engine, and setting a level on it is
        // refused.
        QVERIFY(m_engine->setTxLevel(0, 0.f).code == error::NotFound);

        // A call made after a mute starts at the normal level.
        Sipp uas("uas");
        // The incoming call used slot 0, so this outgoing one gets slot 1 and the expected number
        // is 1000001.
        QVERIFY(uas.start("uas_answer_wait_bye.xml", QString(), {"-key", "expected", QString::number(kBase + 1)}));
        MakeCallParams p;
        p.uri = uriOf(uas);
        p.slotHeader = "X-PJSIP-CallId";
        p.slotBase = kBase;
        int slot = -1;
        QVERIFY(m_engine->makeCall(p, &slot).ok());
        QCOMPARE(slot, 1);
        QVERIFY(m_rec.waitFor("media 1"));
        QCOMPARE(m_engine->txLevel(1), 1.f);
        QCOMPARE(m_engine->rxLevel(1), 1.f);
        QVERIFY(m_engine->hangup(1).ok());
        QVERIFY(uas.finished());
    }

    // Watches the RTP sent to SIPp's media port for 800 ms during a connected call. The watch
    // starts after the media event, as there is nothing to see before it.
    void mediaCarriesDscp46()
    {
        Sipp sipp("uas");
        QVERIFY(sipp.start("uas_answer_wait_bye.xml", QString(), {"-key", "expected", QString::number(kBase)}));
        MakeCallParams p;
        p.uri = uriOf(sipp);
        p.slotHeader = "X-PJSIP-CallId";
        p.slotBase = kBase;
        int slot = -1;
        QVERIFY(m_engine->makeCall(p, &slot).ok());
        QVERIFY(m_rec.waitFor("media 0"));
        bool watched = false;
        const QList<int> dscp = dscpOfPacketsTo(sipp.mediaPort(), 800, &watched);
        // The call is ended before the result is judged, so SIPp finishes its scenario even when
        // the test is then skipped for want of root.
        QVERIFY(m_engine->hangup(slot).ok());
        QVERIFY(sipp.finished());
        if (!watched)
            QSKIP("watching the loopback interface needs root");
        // Without this check the loop below would pass on an empty list.
        QVERIFY(!dscp.isEmpty()); // RTP flowed
        for (int d : dscp)
            QCOMPARE(d, 46);
    }

    // The enum travels as an int, which QtTest can store without registering a type of its own;
    // srtpNeedsTls() casts it back.
    void srtpNeedsTls_data()
    {
        QTest::addColumn<int>("use");
        QTest::newRow("mandatory") << int(SrtpUse::Mandatory);
        QTest::newRow("optional") << int(SrtpUse::Optional);
    }

    // Optional SRTP is refused over UDP just as mandatory SRTP is. The refusal comes from makeCall
    // itself, before any state is reported.
    void srtpNeedsTls()
    {
        QFETCH(int, use);
        AccountConfig acc;
        acc.idUri = "sip:1001@127.0.0.1";
        acc.registrarUri = QStringLiteral("sip:127.0.0.1:%1;transport=udp").arg(freePort()).toStdString();
        acc.credential.username = "1001";
        acc.credential.password = "unused-secret";
        acc.srtp = SrtpUse(use);
        QVERIFY(m_engine->createAccount(acc).ok());
        MakeCallParams p;
        p.uri = QStringLiteral("sip:4812@127.0.0.1:%1;transport=udp").arg(freePort()).toStdString();
        // Any value but -1 serves here: the check below shows that a failed makeCall overwrites
        // the slot with -1.
        int slot = 7;
        const Status st = m_engine->makeCall(p, &slot);
        QCOMPARE(st.code, error::InsecureSession);
        QCOMPARE(slot, -1);
        QVERIFY(m_rec.matching("state").isEmpty());
    }

    void everySlotTaken()
    {
        // Ends the engine that init() started with room for four calls. QtTest runs cleanup() once
        // more at the end, for the one-call engine started next.
        cleanup();
        startEngine(1);
        Sipp sipp("uas");
        QVERIFY(sipp.start("uas_ring_cancel.xml", QString(), {"-key", "expected", QString::number(kBase)}));
        MakeCallParams p;
        p.uri = uriOf(sipp);
        p.slotHeader = "X-PJSIP-CallId";
        p.slotBase = kBase;
        int slot = -1;
        QVERIFY(m_engine->makeCall(p, &slot).ok());
        // The ringing call holds the only slot, so the table is full for both attempts that
        // follow.
        QVERIFY(m_rec.waitFor("state 0 early 180"));
        int second = 5;
        QCOMPARE(m_engine->makeCall(p, &second).code, error::TooMany);
        QCOMPARE(second, -1);
        // A far-end INVITE meets a full table too.
        Sipp caller("refused");
        QVERIFY(caller.start("incoming_refused.xml", engineAddress(), sippKeys("g", "c", "<sip:pbx>", "127.0.0.1")));
        QVERIFY(caller.finished());
        QVERIFY(caller.messages().contains("SIP/2.0 486"));
        // The engine answers 486 on its own; the listener is not told of a call it has no slot
        // for.
        QVERIFY(m_rec.matching("incoming").isEmpty());
        // Cancels the ringing call, which lets the first SIPp finish its scenario.
        QVERIFY(m_engine->hangup(slot).ok());
        QVERIFY(sipp.finished());
    }

    // No call has been made, so slot 3 names nothing. Operations answer NotFound and queries give
    // false or an empty string; callInfo may be given a null pointer in this case.
    void operationsOnUnknownSlots()
    {
        QCOMPARE(m_engine->answer(3, 200).code, error::NotFound);
        QCOMPARE(m_engine->hangup(3).code, error::NotFound);
        QVERIFY(!m_engine->isActive(3));
        QVERIFY(!m_engine->callInfo(3, nullptr));
        QVERIFY(m_engine->incomingHeader(3, "X-GUID").empty());
    }

    // Walks one engine object from started back to not created and up to created again. What does
    // not fit the current state is answered with InvalidState, including a second create; only
    // destroy may be repeated.
    void lifeCycle()
    {
        QCOMPARE(m_engine->createTransport(TransportKind::Udp).code, error::InvalidState); // after start
        m_engine->destroy();
        QCOMPARE(m_engine->state(), LibState::NotCreated);
        m_engine->destroy(); // twice is harmless
        MakeCallParams p;
        p.uri = "sip:1@127.0.0.1";
        int slot = 0;
        QCOMPARE(m_engine->makeCall(p, &slot).code, error::InvalidState);
        QVERIFY(m_engine->create().ok());
        QCOMPARE(m_engine->state(), LibState::Created);
        QCOMPARE(m_engine->create().code, error::InvalidState);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SipEngineCalls)
#include "tst_sipengine_calls.moc"
