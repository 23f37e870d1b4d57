// The fake engine keeps the real engine's rules: the same callback sequences
// (shared with the end-to-end tests against SIPp), slots named before the
// INVITE leaves, what a hang-up sends, SRTP only over TLS, tone repeats.

#include "callsequences.h"
#include "enginerecorder.h"
#include "fakesipengine.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace sipengine;

// QTest::addColumn and QFETCH carry the script in a QVariant, which needs the type declared, at
// global scope and before its first use.
Q_DECLARE_METATYPE(std::function<void(FakeEngine&)>)

using Script = std::function<void(FakeEngine&)>;

// Every test starts with the new, started engine from init() and plays the far end itself through
// the remote... calls. Their callbacks have run by the time the call returns, so results are
// compared at once, with no waiting.
class tst_FakeSipEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeEngine> m_engine;
    EngineRecorder m_rec;

    static MakeCallParams call(const char* uri = "sip:4812@127.0.0.1:5060;transport=udp")
    {
        MakeCallParams p;
        p.uri = uri;
        p.slotHeader = "X-PJSIP-CallId";
        // The header value is this base plus the slot: slot 0 sends "1000", slot 1 sends "1001".
        p.slotBase = 1000;
        return p;
    }

private slots:
    void init()
    {
        m_rec.clear();
        // The handlers capture locals of the test that set them, so one left over would write to
        // variables that are gone.
        m_rec.incomingHandler = nullptr;
        m_rec.stateHandler = nullptr;
        m_engine = std::make_unique<FakeEngine>();
        m_engine->setListener(&m_rec);
        // The order matters: init() before create() and an account before start() are refused with
        // InvalidState, as lifeCycleAndRegistration() checks.
        QVERIFY(m_engine->create().ok());
        QVERIFY(m_engine->init(EngineConfig()).ok());
        QVERIFY(m_engine->createTransport(TransportKind::Udp).ok());
        QVERIFY(m_engine->start().ok());
    }

    // Each row has a script that plays both ends, the callback lines it must give, and what the
    // engine itself sends, written as slot and message. A new engine for every row makes the slot
    // 0 throughout.
    void sequences_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("incoming, 180, cancelled") << Script([](FakeEngine& e) {
            int s = e.remoteInvite({});
            e.answer(s, 180);
            e.remoteCancel(s);
        }) << callsequences::incomingRangThenCancelled()
                                                  << QStringList{"0 180"};
        QTest::newRow("incoming, 200, re-INVITE, far-end BYE") << Script([](FakeEngine& e) {
            int s = e.remoteInvite({});
            e.answer(s, 200);
            e.remoteReinvite(s);
            e.remoteBye(s);
        }) << callsequences::incomingAnsweredReinviteBye() << QStringList{"0 200"};
        // remoteInvite() returns the slot it took, which goes straight into answer().
        QTest::newRow("incoming, refused 486") << Script([](FakeEngine& e) { e.answer(e.remoteInvite({}), 486); })
                                               << callsequences::incomingRefused486() << QStringList{"0 486"};
        QTest::newRow("incoming, hung up while ringing") << Script([](FakeEngine& e) {
            int s = e.remoteInvite({});
            e.answer(s, 180);
            // Code 0 leaves the choice of message to the engine: 603 for an incoming call not yet
            // answered, CANCEL for an outgoing one still ringing, BYE once connected. The rows
            // below cover the other two.
            e.hangup(s, 0);
        }) << callsequences::incomingHungUpWhileRinging() << QStringList{"0 180", "0 603"};
        // The INVITE is kept in invites() and not in sent(), so an outgoing call that the far end
        // finishes leaves the sent list empty.
        QTest::newRow("outgoing, answered, far-end BYE") << Script([](FakeEngine& e) {
            int s = -1;
            e.makeCall(call(), &s);
            e.remoteProvisional(s, 180);
            e.remoteAnswer(s);
            e.remoteBye(s);
        }) << callsequences::outgoingAnsweredFarEndBye() << QStringList{};
        QTest::newRow("outgoing, busy") << Script([](FakeEngine& e) {
            int s = -1;
            e.makeCall(call(), &s);
            e.remoteReject(s, 486);
        }) << callsequences::outgoingBusy()
                                        << QStringList{};
        QTest::newRow("outgoing, cancelled while ringing") << Script([](FakeEngine& e) {
            int s = -1;
            e.makeCall(call(), &s);
            e.remoteProvisional(s, 180);
            e.hangup(s, 0);
        }) << callsequences::outgoingCancelled() << QStringList{"0 CANCEL"};
        QTest::newRow("outgoing, hung up when connected") << Script([](FakeEngine& e) {
            int s = -1;
            e.makeCall(call(), &s);
            e.remoteAnswer(s);
            e.hangup(s, 0);
        }) << callsequences::outgoingHungUp() << QStringList{"0 BYE"};
    }

    void sequences()
    {
        QFETCH(Script, script);
        QFETCH(QStringList, events);
        QFETCH(QStringList, sent);
        script(*m_engine);
        QCOMPARE(m_rec.events(), events);
        QStringList actual;
        for (const auto& s : m_engine->sent())
            actual << QString::fromStdString(s);
        QCOMPARE(actual, sent);
        // Every script ends its call, so the slot must no longer be active.
        QVERIFY(!m_engine->isActive(0));
        const auto infos = m_rec.infos();
        const bool connected = events.contains("state 0 confirmed");
        // Compares both ways: a confirmed call must report a duration above 0 in its last state,
        // and a call that never connected must not.
        QCOMPARE(infos.last().connectDurationMs > 0, connected);
    }

    void callingIsReportedInsideMakeCall()
    {
        QStringList seenInside;
        // Collects the slot from the callback itself. The list is compared right after makeCall()
        // returns, so it shows that Calling came once, for slot 0, before the return.
        m_rec.stateHandler = [&](const CallInfo& i) {
            if (i.state == CallState::Calling)
                seenInside << QString::number(i.slot);
        };
        int slot = -1;
        QVERIFY(m_engine->makeCall(call(), &slot).ok());
        QCOMPARE(seenInside, QStringList{"0"});
        QCOMPARE(m_engine->invites().back().header("X-PJSIP-CallId"), std::string("1000"));
        // The next call takes the next slot, and its header says so.
        QVERIFY(m_engine->makeCall(call(), &slot).ok());
        QCOMPARE(slot, 1);
        // Asked for in lower case here and in mixed case above: header names are found whatever
        // their case.
        QCOMPARE(m_engine->invites().back().header("x-pjsip-callid"), std::string("1001"));
    }

    void incomingHeadersAndSource()
    {
        std::string guid, channel, info;
        FakeEngine* e = m_engine.get();
        // The headers are read while onIncomingCall is still running, so they must be there before
        // remoteInvite() returns. A header that was not sent reads as an empty string.
        m_rec.incomingHandler = [&, e](const IncomingCall& c) {
            guid = e->incomingHeader(c.slot, "X-GUID");
            channel = e->incomingHeader(c.slot, "x-channelid");
            info = e->incomingHeader(c.slot, "Call-Info");
        };
        const int slot = m_engine->remoteInvite({{"X-GUID", "g-1"}, {"X-ChannelID", "c-2"}}, "127.0.0.2", 5070, "udp");
        QCOMPARE(slot, 0);
        QCOMPARE(guid, std::string("g-1"));
        QCOMPARE(channel, std::string("c-2"));
        QVERIFY(info.empty());
        const auto incoming = m_rec.incoming();
        QCOMPARE(incoming.first().sourceAddress, std::string("127.0.0.2"));
        QCOMPARE(incoming.first().sourcePort, 5070);
        // Given as "udp" above, reported in capitals.
        QCOMPARE(incoming.first().transport, std::string("UDP"));
    }

    void answerAndHangupRefusals()
    {
        int out = -1;
        QVERIFY(m_engine->makeCall(call(), &out).ok());
        QCOMPARE(m_engine->answer(out, 200).code, error::InvalidState); // not incoming
        const int in = m_engine->remoteInvite({});
        // A code out of range is refused without touching the call: the next line can still answer
        // it.
        QCOMPARE(m_engine->answer(in, 700).code, error::InvalidArgument);
        QVERIFY(m_engine->answer(in, 200).ok());
        QCOMPARE(m_engine->answer(in, 200).code, error::InvalidState); // answered already
        QCOMPARE(m_engine->hangup(9).code, error::NotFound);
        QCOMPARE(m_engine->answer(9, 200).code, error::NotFound);
    }

    void fullTable()
    {
        // The call limit is read by init(), so the engine made for this test has to be taken down
        // and brought up again with a table of 2.
        m_engine->destroy();
        EngineConfig cfg;
        cfg.maxCalls = 2;
        QVERIFY(m_engine->create().ok());
        QVERIFY(m_engine->init(cfg).ok());
        QVERIFY(m_engine->start().ok());
        int a = -1, b = -1, c = -1;
        QVERIFY(m_engine->makeCall(call(), &a).ok());
        QVERIFY(m_engine->makeCall(call(), &b).ok());
        QCOMPARE(m_engine->makeCall(call(), &c).code, error::TooMany);
        // A refused call leaves the caller's slot variable as it was.
        QCOMPARE(c, -1);
        QCOMPARE(m_engine->remoteInvite({}), -1);
        // No slot was taken, so a dash stands where the slot would be.
        QCOMPARE(m_engine->sent().back(), std::string("- 486"));
        // A freed slot is taken again, round robin.
        m_engine->remoteReject(a, 480);
        QVERIFY(m_engine->makeCall(call(), &c).ok());
        // b still holds its slot, so the only free one of the two is the one a had.
        QCOMPARE(c, a);
    }

    void srtpOnlyOverTls_data()
    {
        QTest::addColumn<int>("use");
        // Passed as int, which Qt Test knows how to carry, and cast back in the test.
        QTest::newRow("mandatory") << int(SrtpUse::Mandatory);
        QTest::newRow("optional") << int(SrtpUse::Optional);
    }

    void srtpOnlyOverTls()
    {
        QFETCH(int, use);
        AccountConfig acc;
        acc.idUri = "sip:1@h";
        acc.registrarUri = "sip:h:5061;transport=tls";
        acc.srtp = SrtpUse(use);
        QVERIFY(m_engine->createAccount(acc).ok());
        int slot = -1;
        // The transport named in the URI decides. Both refused calls must leave no slot behind:
        // the TLS call then takes 0, and the last invite below gets 1.
        QCOMPARE(m_engine->makeCall(call("sip:1@h:5060;transport=udp"), &slot).code, error::InsecureSession);
        QCOMPARE(m_engine->makeCall(call("sip:1@h:5060;transport=tcp"), &slot).code, error::InsecureSession);
        QVERIFY(m_engine->makeCall(call("sip:1@h:5061;transport=tls"), &slot).ok());
        // The same rule for a call coming in: it is turned away with 488 before it gets a slot.
        QCOMPARE(m_engine->remoteInvite({}, "127.0.0.1", 5060, "TCP"), -1);
        QCOMPARE(m_engine->sent().back(), std::string("- 488"));
        QCOMPARE(m_engine->remoteInvite({}, "127.0.0.1", 5061, "TLS"), 1);
    }

    void srtpOfferWithoutSrtp()
    {
        // No account is set up here, so nothing has switched SRTP on, and the invite marked by the
        // last argument is refused although it came over TLS. The listener hears nothing of it.
        QCOMPARE(m_engine->remoteInvite({}, "127.0.0.1", 5061, "TLS", "sip:a@b", true), -1);
        QCOMPARE(m_engine->sent().back(), std::string("- 488"));
        QVERIFY(m_rec.events().isEmpty());
    }

    void lifeCycleAndRegistration()
    {
        // An engine of its own, because init() has already started the shared one.
        FakeEngine e;
        e.setListener(&m_rec);
        QCOMPARE(e.state(), LibState::NotCreated);
        QCOMPARE(e.init(EngineConfig()).code, error::InvalidState);
        QVERIFY(e.create().ok());
        QCOMPARE(e.state(), LibState::Created);
        QVERIFY(e.init(EngineConfig()).ok());
        QCOMPARE(e.state(), LibState::Initialised);
        // Applies to the TLS transport only: the UDP one made in between still succeeds, and
        // start() works without the failed one.
        e.failNextTransport(TransportKind::Tls);
        QVERIFY(e.createTransport(TransportKind::Udp).ok());
        QVERIFY(!e.createTransport(TransportKind::Tls).ok());
        AccountConfig acc;
        acc.idUri = "sip:1@h";
        acc.registrarUri = "sip:h:5060;transport=udp";
        QCOMPARE(e.createAccount(acc).code, error::InvalidState); // before start
        QVERIFY(e.start().ok());
        QVERIFY(e.createAccount(acc).ok());
        e.remoteRegistrationAnswer(401);
        e.remoteRegistrationAnswer(200);
        // createAccount() gives "reg-started" by itself, and a 401 is passed on like the final
        // 200.
        QCOMPARE(m_rec.events(), (QStringList{"reg-started", "reg 401", "reg 200"}));
        e.destroy();
        QCOMPARE(e.state(), LibState::NotCreated);
        // A second destroy() must do no harm.
        e.destroy();
    }

    void levelsBelongToTheCall()
    {
        const int a = m_engine->remoteInvite({});
        m_engine->answer(a, 200);
        // The level set here has to outlast the re-INVITE, while a call made later starts at 1 and
        // does not inherit the 0.
        QVERIFY(m_engine->setTxLevel(a, 0).ok());
        m_engine->remoteReinvite(a);
        QCOMPARE(m_engine->txLevel(a), 0.f);
        int b = -1;
        QVERIFY(m_engine->makeCall(call(), &b).ok());
        QCOMPARE(m_engine->txLevel(b), 1.f);
        QCOMPARE(m_engine->rxLevel(b), 1.f);
        QCOMPARE(m_engine->setRxLevel(7, 1).code, error::NotFound);
    }

    void tones()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath("t.wav");
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file that exists is enough for the fake, even with four bytes in it; the missing one
        // below is refused.
        f.write("RIFF");
        f.close();
        // The arguments are file, number of plays and device; -1 plays repeats until stopped. The
        // unknown negative device -5 is stored as -1.
        const int once = m_engine->playTone(wav.toStdString(), 1, -5);
        const int twice = m_engine->playTone(wav.toStdString(), 2, 0);
        const int loop = m_engine->playTone(wav.toStdString(), -1, -1);
        QVERIFY(once > 0 && twice > 0 && loop > 0);
        QCOMPARE(m_engine->tones().at(once).device, -1);
        // Each call finishes one pass. After the first round the single tone is over, the double
        // one has a pass left and the loop goes on, so just one end is reported.
        QVERIFY(m_engine->toneReachedEnd(once));
        QVERIFY(m_engine->toneReachedEnd(twice));
        QVERIFY(m_engine->toneReachedEnd(loop));
        QCOMPARE(m_rec.events(), QStringList{QStringLiteral("tone-ended %1").arg(once)});
        QVERIFY(m_engine->toneReachedEnd(twice));
        m_engine->stopTone(loop);
        // A stopped tone is gone, so it has no end to reach and gives no callback.
        QVERIFY(!m_engine->toneReachedEnd(loop));
        QCOMPARE(m_rec.events(),
                 (QStringList{QStringLiteral("tone-ended %1").arg(once), QStringLiteral("tone-ended %1").arg(twice)}));
        QCOMPARE(m_engine->playTone(dir.filePath("none.wav").toStdString(), 1, -1), -1);
        QCOMPARE(m_engine->playTone(wav.toStdString(), 1, 1), -1); // an input-only device
    }

    void devices()
    {
        const auto list = m_engine->refreshDevices();
        QCOMPARE(list.size(), size_t(2));
        // The defaults are positions in the list, so they can index it directly.
        QCOMPARE(list[size_t(m_engine->defaultCaptureDevice())].inputCount, 1u);
        QCOMPARE(list[size_t(m_engine->defaultPlaybackDevice())].outputCount, 1u);
        // Negative numbers ask for the defaults and are not looked up in the list. The capture
        // device comes first, then the playback device.
        QVERIFY(m_engine->setSoundDevices(-1, -2).ok());
        QCOMPARE(m_engine->captureDevice(), -1);
        QCOMPARE(m_engine->setSoundDevices(0, 0).code, error::NotFound); // 0 has no input
        QVERIFY(m_engine->setSoundDevices(1, 0).ok());
        QCOMPARE(m_engine->setRingerDevice(1).code, error::NotFound);
        QVERIFY(m_engine->setCaptureVolume(150).ok());
        // Volumes above 100 are cut to 100.
        QCOMPARE(m_engine->captureVolume(), 100u);
    }
};

QTEST_GUILESS_MAIN(tst_FakeSipEngine)
#include "tst_fakesipengine.moc"
