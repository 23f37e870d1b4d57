// The liblinphone engine registering with Kamailio on loopback: digest
// challenge and answer, a wrong password, TLS with a trusted and with an
// untrusted server certificate; the password never reaches a file or a log.

#include "enginerecorder.h"
#include "peers.h"
#include "sipengine.h"

#include <QDirIterator>
#include <QtTest>

using namespace sipengine;

namespace {

// Both registrars are started with this password and the phones sign in with it. The later
// searches compare it literally, so it has to be a string that wouldn't turn up in a file or
// message by chance.
const QString kPassword = QStringLiteral("Zq7-s3cret-Pw42");

// Guards gLog: Qt runs the message handler on whichever thread logs, while the test clears and
// reads the list on its own thread.
QMutex gLogMutex;
QStringList gLog;
// The handler that was in place before initTestCase. It is null until then, and captureLog checks
// for that before forwarding.
QtMessageHandler gPrevious = nullptr;

// Keeps each message for the password search at the end of registration(), then passes on warnings
// and worse so they still show in the test output. Debug and info messages are only stored. The
// lock covers just the append, so the previous handler runs without it and can't hold up other
// threads that log.
void captureLog(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    {
        QMutexLocker lock(&gLogMutex);
        // The category may be null, which gives an empty prefix: "[] text".
        gLog << QStringLiteral("[%1] %2").arg(QLatin1String(ctx.category ? ctx.category : ""), msg);
    }
    if (type != QtDebugMsg && type != QtInfoMsg && gPrevious)
        gPrevious(type, ctx, msg);
}

// Files below dir whose bytes contain the needle.
QStringList filesContaining(const QString& dir, const QByteArray& needle)
{
    QStringList hits;
    // Without the Hidden and System flags the walk would skip dot files, and a password written to
    // one would go unnoticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // The comparison is on raw bytes, so callers pass the needle as UTF-8. A file that can't
        // be opened counts as no hit.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            hits << f.fileName();
    }
    return hits;
}

} // namespace

// Both test functions run a real engine against Kamailio processes started once in initTestCase.
// The engine reports through an EngineRecorder, which turns callbacks into strings such as "reg
// 200" that the tests wait for. Each row gets fresh engines and work directories, but the
// registrars and their output carry over from row to row.
class tst_SipEngineRegistrar : public QObject {
    Q_OBJECT

    TestPki m_pki;       // the registrar's certificate, signed by its CA
    TestPki m_otherPki;  // a CA the registrar's certificate does not chain to
    TestPki m_wrongName; // a certificate from a trusted CA for another name
    Kamailio m_kamailio;
    // Has the same password as m_kamailio, so a row that switches to it changes only the
    // certificate the phone is shown.
    Kamailio m_kamailioWrongName;

    // Brings up a phone that trusts m_pki's CA and starts registering it over TLS; the result
    // arrives later, so the caller must wait for "reg 200". Returns null if a step fails. The
    // engine is handed a plain pointer to rec and the path of work, so both must outlive it.
    std::unique_ptr<Engine> tlsPhone(EngineRecorder& rec, const QTemporaryDir& work, const QString& user, SrtpUse srtp)
    {
        auto engine = createLinphoneEngine();
        engine->setListener(&rec);
        EngineConfig cfg;
        cfg.bindAddress = "127.0.0.1";
        cfg.workDir = work.path().toStdString();
        cfg.tlsCaFile = m_pki.path("ca.pem").toStdString();
        AccountConfig acc;
        acc.idUri = QStringLiteral("sip:%1@127.0.0.1").arg(user).toStdString();
        acc.registrarUri = QStringLiteral("sip:127.0.0.1:%1;transport=tls").arg(m_kamailio.tlsPort()).toStdString();
        acc.credential.username = user.toStdString();
        acc.credential.password = kPassword.toStdString();
        acc.srtp = srtp;
        // The steps run left to right and stop at the first failure. The order matters: the engine
        // is created and configured before it gets transports, and started before the account is
        // added.
        if (!engine->create().ok() || !engine->init(cfg).ok() || !engine->createTransport(TransportKind::Udp).ok() ||
            !engine->createTransport(TransportKind::Tls).ok() || !engine->start().ok() ||
            !engine->createAccount(acc).ok())
            return nullptr;
        return engine;
    }

private slots:
    void initTestCase()
    {
        // Installed before any engine exists, so that messages from engine start-up are captured
        // too.
        gPrevious = qInstallMessageHandler(captureLog);
        QVERIFY(m_pki.make());
        QVERIFY(m_otherPki.make());
        // Signed by the trusted CA, but for a name that is not the server's.
        QVERIFY(QFile::copy(m_pki.path("ca.pem"), m_wrongName.path("ca.pem")));
        // With a copy of the CA's key, openssl can sign the second certificate with the same CA.
        // The chain then verifies, and the name is the one thing left to reject.
        QVERIFY(QFile::copy(m_pki.path("ca.key"), m_wrongName.path("ca.key")));
        QFile ext(m_wrongName.path("ext.cnf"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=DNS:sip.other.invalid\nbasicConstraints=CA:FALSE\n");
        ext.close();
        const QString d = m_wrongName.dir.path();
        // First the key and the signing request, then the certificate. The tool runs in
        // m_wrongName's directory, so the bare file names refer to files there.
        QVERIFY(runTool("openssl",
                        {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                         "server.key", "-out", "server.csr", "-subj", "/CN=sip.other.invalid"},
                        d));
        QVERIFY(runTool("openssl",
                        {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"},
                        d));
        QVERIFY(m_kamailio.start(kPassword, m_pki.path("server.pem"), m_pki.path("server.key")));
        QVERIFY(m_kamailioWrongName.start(kPassword, m_wrongName.path("server.pem"), m_wrongName.path("server.key")));
    }

    void cleanupTestCase()
    {
        m_kamailio.stop();
        m_kamailioWrongName.stop();
        // Put back last, so messages logged while the registrars stop are still captured.
        qInstallMessageHandler(gPrevious);
    }

    // Two phones registered over TLS call each other through the proxy.
    void srtpOverTls_data()
    {
        // The enum travels as int and is cast back in srtpOverTls(), which saves registering
        // SrtpUse as a meta type.
        QTest::addColumn<int>("callerSrtp");
        QTest::addColumn<int>("calleeSrtp");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("mandatory, mandatory") << int(SrtpUse::Mandatory) << int(SrtpUse::Mandatory) << true << true;
        // A mandatory side takes only an SRTP offer.
        QTest::newRow("optional, mandatory") << int(SrtpUse::Optional) << int(SrtpUse::Mandatory) << false << false;
        // Encryption is expected although neither side insists on it: two optional sides must
        // agree on SRTP and not settle for plain media.
        QTest::newRow("optional, optional") << int(SrtpUse::Optional) << int(SrtpUse::Optional) << true << true;
        QTest::newRow("mandatory, optional") << int(SrtpUse::Mandatory) << int(SrtpUse::Optional) << true << true;
        // An optional caller falls back to plain media when the callee has SRTP switched off, so
        // the call connects with srtpActive false on both ends.
        QTest::newRow("optional, disabled") << int(SrtpUse::Optional) << int(SrtpUse::Disabled) << true << false;
        // Here the caller leaves no room for the fallback, so the call has to fail and not go
        // ahead unencrypted.
        QTest::newRow("mandatory, disabled") << int(SrtpUse::Mandatory) << int(SrtpUse::Disabled) << false << false;
        QTest::newRow("disabled, disabled") << int(SrtpUse::Disabled) << int(SrtpUse::Disabled) << true << false;
    }

    void srtpOverTls()
    {
        QFETCH(int, callerSrtp);
        QFETCH(int, calleeSrtp);
        QFETCH(bool, connects);
        QFETCH(bool, encrypted);
        QTemporaryDir workA, workB;
        // Declared before the engines, so they are destroyed after them. This also holds when a
        // failed check returns early and the destroy() calls at the end are skipped.
        EngineRecorder recA, recB;
        // Mind the letters: recA and workA belong to the callee 2001, recB and workB to the caller
        // 2002.
        auto callee = tlsPhone(recA, workA, "2001", SrtpUse(calleeSrtp));
        auto caller = tlsPhone(recB, workB, "2002", SrtpUse(callerSrtp));
        QVERIFY(callee && caller);
        Engine* a = callee.get();
        // Has to be in place before makeCall, or the INVITE could arrive with nobody to answer it.
        // The raw pointer stays valid because callee lives until the end of the function.
        recA.incomingHandler = [a](const IncomingCall& c) { a->answer(c.slot, 200); };
        QVERIFY(recA.waitFor("reg 200"));
        QVERIFY(recB.waitFor("reg 200"));

        MakeCallParams p;
        // The URI names the registrar's port, not the callee's. The proxy finds the phone through
        // its registration, which is why both "reg 200" events are awaited first.
        p.uri = QStringLiteral("sip:2001@127.0.0.1:%1;transport=tls").arg(m_kamailio.tlsPort()).toStdString();
        int slot = -1;
        QVERIFY(caller->makeCall(p, &slot).ok());
        if (connects) {
            // Each engine has one call, so its slot is 0 on both sides. On failure both event
            // lists are printed, since the cause may lie at the other end.
            QVERIFY2(recB.waitFor("media 0"), qPrintable(recB.events().join(", ") + " / " + recA.events().join(", ")));
            QVERIFY(recA.waitFor("media 0"));
            CallInfo infoA, infoB;
            QVERIFY(callee->callInfo(0, &infoA));
            QVERIFY(caller->callInfo(0, &infoB));
            // Checked at both ends, so a call that one side takes for encrypted and the other for
            // plain fails the row.
            QCOMPARE(infoA.srtpActive, encrypted);
            QCOMPARE(infoB.srtpActive, encrypted);
            QCOMPARE(recA.incoming().first().transport, std::string("TLS"));
            // Capability negotiation confirms its choice with a re-INVITE: let it settle.
            QTest::qWait(700);
            QVERIFY(caller->hangup(0).ok());
            QVERIFY2(recA.waitFor("state 0 disconnected 200"),
                     qPrintable(recA.events().join(", ") + " / " + recB.events().join(", ") + "\n" +
                                m_kamailio.output().right(3000)));
        } else {
            QVERIFY2(recB.waitUntil([&] { return !recB.matching("state 0 disconnected").isEmpty(); }),
                     qPrintable(recB.events().join(", ")));
            // The whole list is compared, so a second disconnect or a code other than 488 fails as
            // well.
            QCOMPARE(recB.matching("state 0 disconnected"), QStringList{"state 0 disconnected 488"});
            QVERIFY(recA.matching("state 0 confirmed").isEmpty());
        }
        caller->destroy();
        callee->destroy();
    }

    void registration_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<bool>("wrongName");
        QTest::addColumn<bool>("registered");
        // 0 goes with a successful row, a positive value is the exact SIP code expected, and -1
        // means the connection fails before any SIP answer, so no particular code is required.
        QTest::addColumn<int>("failureCode");
        QTest::addColumn<QString>("user");
        QTest::newRow("udp, challenge answered") << "udp" << kPassword << "" << false << true << 0 << "1001";
        QTest::newRow("udp, wrong password")
            << "udp" << QStringLiteral("not-the-password") << "" << false << false << 401 << "1002";
        QTest::newRow("tls, trusted server") << "tls" << kPassword << "ca" << false << true << 0 << "1003";
        QTest::newRow("tls, untrusted server") << "tls" << kPassword << "other" << false << false << -1 << "1004";
        QTest::newRow("tls, certificate for another name")
            << "tls" << kPassword << "ca" << true << false << -1 << "1005";
    }

    void registration()
    {
        QFETCH(QString, transport);
        QFETCH(QString, password);
        QFETCH(QString, caFile);
        QFETCH(bool, wrongName);
        QFETCH(bool, registered);
        QFETCH(int, failureCode);
        QFETCH(QString, user);

        QTemporaryDir work;
        EngineRecorder rec;
        {
            QMutexLocker lock(&gLogMutex);
            // Earlier rows used other passwords and left their own messages; from here on the list
            // holds what this row logs.
            gLog.clear();
        }
        auto engine = createLinphoneEngine();
        engine->setListener(&rec);
        QVERIFY(engine->create().ok());
        EngineConfig cfg;
        cfg.userAgent = "Ravu-Test 1.0/Debian";
        cfg.bindAddress = "127.0.0.1";
        cfg.workDir = work.path().toStdString();
        // An empty caFile matches neither branch and leaves tlsCaFile unset, which is enough for
        // the UDP rows.
        if (caFile == "ca")
            cfg.tlsCaFile = m_pki.path("ca.pem").toStdString();
        else if (caFile == "other")
            cfg.tlsCaFile = m_otherPki.path("ca.pem").toStdString();
        QVERIFY(engine->init(cfg).ok());
        QVERIFY(engine->createTransport(TransportKind::Udp).ok());
        QVERIFY(engine->createTransport(TransportKind::Tcp).ok());
        QVERIFY(engine->createTransport(TransportKind::Tls).ok());
        QVERIFY(engine->start().ok());

        Kamailio& registrar = wrongName ? m_kamailioWrongName : m_kamailio;
        // The registrar's output keeps growing over the rows. Remembering its length lets the
        // checks below look only at what this row added.
        const int seenBefore = registrar.output().size();
        const int port = transport == "tls" ? registrar.tlsPort() : registrar.udpPort();
        AccountConfig acc;
        acc.idUri = QStringLiteral("sip:%1@127.0.0.1").arg(user).toStdString();
        acc.registrarUri = QStringLiteral("sip:127.0.0.1:%1;transport=%2").arg(port).arg(transport).toStdString();
        acc.credential.username = user.toStdString();
        acc.credential.password = password.toStdString();
        acc.srtp = transport == "tls" ? SrtpUse::Mandatory : SrtpUse::Disabled;
        QVERIFY(engine->createAccount(acc).ok());
        QCOMPARE(engine->createAccount(acc).code, error::InvalidState); // one account

        // The trailing space matters: "reg " matches a result such as "reg 401" but not
        // "reg-started", which comes first and would end the wait too early.
        QVERIFY2(rec.waitUntil([&] { return !rec.matching("reg ").isEmpty(); }, 15000),
                 qPrintable(rec.events().join(", ") + "\n" + registrar.output()));
        QCOMPARE(rec.events().first(), QStringLiteral("reg-started"));
        const QString answer = rec.matching("reg ").first();
        if (registered) {
            QCOMPARE(answer, QStringLiteral("reg 200"));
            // The first REGISTER was challenged and answered with the digest.
            QTest::qWait(100);
            // One REGISTER would mean the registrar accepted it without a challenge. The short
            // wait before this gives the separate process time to write its output.
            QVERIFY(registrar.output().mid(seenBefore).count("request REGISTER for " + user) >= 2);
        } else if (failureCode > 0) {
            QCOMPARE(answer, QStringLiteral("reg %1").arg(failureCode));
        } else {
            // The reported code depends on how the TLS handshake failed, so anything but success
            // is accepted.
            QVERIFY2(answer != QLatin1String("reg 200"), qPrintable(answer));
            // Absence can only be checked after a pause: a REGISTER that did get through needs
            // time to show up in the output.
            QTest::qWait(300);
            const QString seen = registrar.output().mid(seenBefore);
            QVERIFY2(!seen.contains("request REGISTER for " + user), qPrintable(seen)); // nothing got through
        }
        // Searched while the engine is still running, to catch a file that destroy() would remove
        // again.
        QVERIFY(filesContaining(work.path(), password.toUtf8()).isEmpty());
        engine->destroy();
        // No configuration, call history or other file at all.
        QStringList left;
        QDirIterator files(work.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            left << files.next();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
        // Nor anywhere in the private home of a headless run.
        if (qEnvironmentVariableIsSet("RAVU_HEADLESS_ROOT"))
            QVERIFY(filesContaining(qEnvironmentVariable("RAVU_HEADLESS_ROOT"), password.toUtf8()).isEmpty());

        // The password is in no file the engine left, nor in its logs.
        QVERIFY2(filesContaining(work.path(), password.toUtf8()).isEmpty(),
                 qPrintable(filesContaining(work.path(), password.toUtf8()).join(", ")));
        // Declared last, so it is released before engine is destroyed. Otherwise a message logged
        // by that destructor would wait for this lock forever.
        QMutexLocker lock(&gLogMutex);
        // Without any captured message the loop below would pass without having checked anything.
        QVERIFY(!gLog.isEmpty());
        for (const QString& line : qAsConst(gLog))
            QVERIFY2(!line.contains(password), qPrintable(line));
    }
};

// No GUI is needed, but the macro still provides an application object for the event loop behind
// the waits.
QTEST_GUILESS_MAIN(tst_SipEngineRegistrar)
#include "tst_sipengine_registrar.moc"
