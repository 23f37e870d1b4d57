// The client's session against the local service, in one process: the
// service's HTTPS and event channel run on threads of their own, the client
// on the main thread, the log goes to yod.log as in the program.
#include "accessmanager.h"
#include "core.h"
#include "deployment.h"
#include "eventchannel.h"
#include "localservice.h"
#include "mainwindow.h"
#include "memorysecretstore.h"
#include "modules/authorisation.h"
#include "settings.h"
#include "startup.h"
#include "websocket.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

// What the controller sees as the sign-in window. It offers its state as properties found by name,
// and the test plays the user by emitting loginClicked. The names must match those the controller
// looks up, as a mismatch is not caught at compile time.
class signInWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool knownLogin MEMBER knownLogin)
    Q_PROPERTY(QString avatarLocation MEMBER avatarLocation)
    Q_PROPERTY(bool authFailed MEMBER authFailed)
    Q_PROPERTY(bool connectionFailed MEMBER connectionFailed)
    Q_PROPERTY(bool visible MEMBER visible)
public:
    bool knownLogin = false;
    QString avatarLocation;
    bool authFailed = false;
    bool connectionFailed = false;
    bool visible = false;
signals:
    void loginClicked();
    void restartRequest();
};

// The root object handed to mainWindow. It passes on the sign-in window as a plain QObject
// pointer, and its signals are emitted by the test in place of the user's actions.
class mainRoot : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* authorisationWindow MEMBER window)
    Q_PROPERTY(int unreadChatMessages MEMBER unreadChatMessages)
    Q_PROPERTY(bool visible MEMBER visible)
public:
    signInWindow signIn;
    // Points into this same object, so signIn has to be declared before it and lives exactly as
    // long.
    QObject* window = &signIn;
    int unreadChatMessages = 0;
    // Starts as true so that signOut can see it turn false.
    bool visible = true;
signals:
    void reconnect();
    void logout();
};

// The slots run in the order declared and form one continuous session: the event needs the channel
// opened by the sign-in, the renewal and the outage need a valid token, and the log check needs
// the secrets gathered on the way. Reordering them, or running a later one alone, removes what it
// builds on.
class tst_signIn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void passwordSignIn();
    void eventArrives();
    void expiredTokenRenewedOnce();
    void outageAndBackOff();
    void signOut();
    void logHoldsNoSecret();

private:
    int count(const char* method, const char* path) const
    {
        return m_service->count(QString::fromLatin1(method), QString::fromLatin1(path));
    }
    // Every token and password the session used, for the log check.
    void collectSecrets();

    QTemporaryDir m_dir;
    MemorySecretStore m_secrets;
    std::unique_ptr<ravuservice::LocalService> m_service;
    mainRoot m_root;
    std::unique_ptr<mainWindow> m_controller;
    websocket* m_channel = nullptr;
    // A set, because the same token turns up in many requests and needs to be searched for once.
    QSet<QByteArray> m_secretsSeen;
    // Launch requests as "program|arguments", recorded instead of carried out.
    QStringList m_launched;
};

void tst_signIn::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<QNetworkReply*>();
    SecretStore::setInstance(&m_secrets);
    ravuservice::Settings settings;
    settings.stateDir = m_dir.filePath(QStringLiteral("service"));
    // The & and = have a meaning of their own in form data, so signing in works only if the client
    // encodes the password. They also make its plain and encoded forms differ, and the log is
    // searched for both.
    settings.demoPassword = QStringLiteral("s3cret&pass=word");
    m_service = std::make_unique<ravuservice::LocalService>(settings);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    // Ten of these beats fit into the 2000 given to the client as its heartbeat below, so an idle
    // but healthy channel has plenty of slack.
    m_service->eventChannel()->setHeartbeatInterval(200);
    qputenv("RAVU_DEPLOYMENT", m_service->deploymentFile().toLocal8Bit());
    QCOMPARE(deployment::instance().eventsPort(), m_service->eventChannel()->port());

    core* c = core::instance();
    // Removed before logging is set up, so that the log check at the end reads the lines of this
    // run alone.
    QFile::remove(c->dataPath() + QStringLiteral("/yod.log"));
    startup::setupLogging(c->dataPath());
    accessManager* network = accessManager::instance();
    restTimings timings;
    // One value is changed and the rest of restTimings keep their defaults. A queued request is
    // retried after 100 ms, which lets the outage test see several retries in a short wait.
    timings.resendInterval = 100;
    network->setTimings(timings);
    m_channel = new websocket(this);
    websocketTimings channelTimings;
    // A small unit keeps the growing delays short enough for four failed attempts to fit into the
    // 10 s that outageAndBackOff allows.
    channelTimings.backoffUnit = 50;
    channelTimings.heartbeat = 2000;
    m_channel->setTimings(channelTimings);
    c->websocket = m_channel;
    // Signing out starts the program again. Here the command is noted and reported as successful,
    // so no second client appears during the test.
    core::setProgramLauncher([this](const QString& program, const QStringList& arguments) {
        m_launched.append(program + QLatin1Char('|') + arguments.join(QLatin1Char(' ')));
        return true;
    });
    m_controller = std::make_unique<mainWindow>(&m_root);
}

void tst_signIn::cleanupTestCase()
{
    m_controller.reset();
    m_channel->shutdownConnection();
    core::instance()->websocket = nullptr;
    m_service->stop();
}

// Called at the end of a step, before the next one clears the recorded requests or replaces the
// tokens. What isn't picked up by then would be lost to the log check.
void tst_signIn::collectSecrets()
{
    m_secretsSeen.insert(m_service->latestAccessToken());
    m_secretsSeen.insert(m_service->latestRefreshToken());
    const QList<ravuservice::RecordedRequest> requests = m_service->requests();
    for (const ravuservice::RecordedRequest& request : requests) {
        const QByteArray authorization = request.header("Authorization");
        // "Bearer " has seven characters, so a longer header has a token from position 7 on.
        if (authorization.startsWith("Bearer ") && authorization.size() > 7)
            m_secretsSeen.insert(authorization.mid(7));
        // Bodies are read as form data. A request without a refresh_token field gives an empty
        // value and is skipped.
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QString refresh = form.queryItemValue(QStringLiteral("refresh_token"));
        if (!refresh.isEmpty())
            m_secretsSeen.insert(refresh.toUtf8());
    }
    // A token that doesn't exist yet comes back empty, and an empty array is contained in every
    // line, so leaving it in would fail the log check for no reason.
    m_secretsSeen.remove(QByteArray());
}

void tst_signIn::passwordSignIn()
{
    core* c = core::instance();
    // Has to be set before the sign-in, since the stored refresh token checked below depends on
    // it.
    c->setSavePasswordChecked(true);
    c->setLogin(m_service->demoLogin());
    c->setPassword(m_service->demoPassword());
    emit m_root.signIn.loginClicked();
    QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    const QByteArray token = m_service->latestAccessToken();
    QCOMPARE(accessManager::instance()->accessToken(), token);
    // The refresh token is kept, in protected form only.
    QByteArray plain;
    // Unprotecting the stored value must give back the service's token, which shows that the
    // setting holds something the secret store produced and not the token as it is.
    QVERIFY(m_secrets.unprotect(readSetting(QLatin1String(authorisation::kRefreshTokenKey)).toByteArray(), &plain));
    QCOMPARE(plain, m_service->latestRefreshToken());

    // The access token reaches the event channel...
    QTRY_COMPARE_WITH_TIMEOUT(m_service->eventChannel()->authenticatedCount(), 1, 5000);
    // The channel is given the token in its connection path. The wait above makes sure that a
    // connection has been recorded before the last one is looked at.
    QVERIFY(m_service->eventChannel()->records().last().path.contains(QString::fromLatin1(token)));
    // ...and, 1200 ms after the sign-in, the first loads, each with the bearer.
    const char* const loads[][2] = {
        {"GET", "/icons/svg"}, {"GET", "/color"}, {"GET", "/user/accounts"}, {"GET", "/company/queues"}};
    for (const auto& load : loads) {
        QTRY_COMPARE_WITH_TIMEOUT(count(load[0], load[1]), 1, 5000);
        const ravuservice::RecordedRequest request =
            m_service->requests(QString::fromLatin1(load[0]), QString::fromLatin1(load[1])).first();
        QCOMPARE(request.header("Authorization"), "Bearer " + token);
    }
    // The own user's reply starts the directory, whose two replies ask for
    // the current calls: the end of the start-up loads.
    QTRY_COMPARE_WITH_TIMEOUT(count("GET", "/user/calls"), 1, 10000);
    // By now the start-up chain has run to its end, so a second request for the own user would
    // have been counted.
    QCOMPARE(count("GET", "/user"), 1);
    collectSecrets();
}

void tst_signIn::eventArrives()
{
    // The spy is created before the event is published, so the signal can't slip past it.
    QSignalSpy calls(m_channel, &websocket::websocketUserCallsFinished);
    const QJsonObject event{{QStringLiteral("callId"), QStringLiteral("c-1")},
                            {QStringLiteral("status"), QStringLiteral("5")}};
    m_service->publishEvent(QStringLiteral("1"), QStringLiteral("UserCalls"), event);
    QVERIFY(calls.wait(5000));
    QCOMPARE(calls.first().first().toJsonObject(), event);
}

// One request is sent with an expired token. The client has to renew the token, repeat the request
// and deliver a single result, without the caller noticing.
void tst_signIn::expiredTokenRenewedOnce()
{
    accessManager* network = accessManager::instance();
    const QByteArray before = network->accessToken();
    m_service->clearRequests();
    m_service->expireAccessTokens();
    QSignalSpy profile(network, &accessManager::profileFinished);
    network->profileRequest();
    QVERIFY(profile.wait(5000));
    // Gives a surplus renewal or a repeated reply time to arrive before the counts are taken.
    QTest::qWait(200);
    QCOMPARE(profile.count(), 1);
    QCOMPARE(count("POST", "/oauth2/refresh-token"), 1);
    const QList<ravuservice::RecordedRequest> sent =
        m_service->requests(QStringLiteral("GET"), QStringLiteral("/user"));
    // The first attempt carries the old token and is refused, the second carries the renewed one.
    // Together with the single refresh request this shows one renewal and one repeat.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).header("Authorization"), "Bearer " + before);
    QCOMPARE(sent.at(1).header("Authorization"), "Bearer " + m_service->latestAccessToken());
    QVERIFY(network->accessToken() != before);
    collectSecrets();
}

void tst_signIn::outageAndBackOff()
{
    accessManager* network = accessManager::instance();
    ravuservice::EventChannel* channel = m_service->eventChannel();
    QSignalSpy lost(network, &accessManager::connectionError);
    QSignalSpy back(network, &accessManager::connectionSuccess);
    QList<int> reported;
    connect(m_channel, &websocket::reconnectError, this, [&reported](int retries) { reported.append(retries); });

    // The service goes away: the channel drops and every attempt is refused.
    m_service->stopListening();
    // The listeners close before the open connections are dropped. The other way round, the client
    // could reconnect in between and no outage would be seen.
    channel->stopListening();
    channel->dropAll();
    QTRY_VERIFY_WITH_TIMEOUT(reported.size() >= 4, 10000);
    network->profileRequest();
    QTRY_COMPARE_WITH_TIMEOUT(network->pendingCount(), 1, 5000);
    // Three resend intervals of 100 ms pass, yet the loss must still have been reported once and
    // not once per failed attempt.
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(back.count(), 0);
    // Growing delays, one attempt at a time.
    for (int i = 0; i < reported.size(); ++i)
        QCOMPARE(reported.at(i), i + 1);
    // The reported numbers ran 1, 2, 3, 4 without a gap or a repeat, and the next attempt is
    // already scheduled.
    QVERIFY(m_channel->backoffTimer().isActive());

    // Back: the queued request goes through, the success reopens the channel.
    QSignalSpy profile(network, &accessManager::profileFinished);
    // The event channel listens first, because the first successful request makes the client
    // reconnect to it straight away.
    QVERIFY(channel->startListening());
    QVERIFY(m_service->startListening());
    QVERIFY(profile.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(channel->authenticatedCount(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!network->connectionLost(), 5000);
    // A successful connection resets the counter, so a later outage starts again with the shortest
    // delay.
    QCOMPARE(m_channel->retries(), 0);
    QVERIFY(!m_channel->backoffTimer().isActive());
    QCOMPARE(lost.count(), 1);
    // The lambda refers to a local list, so it has to be disconnected before this function
    // returns.
    disconnect(m_channel, &websocket::reconnectError, this, nullptr);
    collectSecrets();
}

void tst_signIn::signOut()
{
    core* c = core::instance();
    // The cache folder is named after the user id, so this decides that /data/1 is the folder to
    // be removed.
    c->setOwnUserId(QStringLiteral("1"));
    const QString folder = c->dataPath() + QStringLiteral("/data/1");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/recordings")));
    // With a file and a subfolder inside, a plain rmdir would fail, so the folder's absence later
    // proves that it was removed with its contents.
    QFile cached(folder + QStringLiteral("/avatar9"));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.close();
    storeSetting(QStringLiteral("profile/profileId"), QStringLiteral("1"));
    // Checked beforehand so that its absence after the sign-out means it was removed, and not that
    // it was never stored.
    QVERIFY(readSetting(QStringLiteral("authorisation/refreshToken")).isValid());
    QSignalSpy quit(c, &core::quitRequest);

    emit m_root.logout();
    // No event loop runs between the signal and these checks, so the sign-out has to complete
    // within the emit.
    QVERIFY(!QDir(folder).exists());
    QVERIFY(!readSetting(QStringLiteral("authorisation/refreshToken")).isValid());
    QVERIFY(!readSetting(QStringLiteral("authorisation/savePassword")).isValid());
    QVERIFY(!readSetting(QStringLiteral("profile/profileId")).isValid());
    // Exactly one launch, of this same executable without arguments, which is why nothing follows
    // the separator.
    QCOMPARE(m_launched, QStringList{QCoreApplication::applicationFilePath() + QLatin1Char('|')});
    QCOMPARE(quit.count(), 1);
    QVERIFY(!m_root.visible);
}

void tst_signIn::logHoldsNoSecret()
{
    QFile file(core::instance()->dataPath() + QStringLiteral("/yod.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    const QList<QByteArray> lines = log.split('\n');

    // The first loads went out in their order, and their replies were dispatched.
    int last = -1;
    // Looks for the first line of each request and requires it to come after the one before. A
    // missing line fails too: at stays -1, which is not greater than last even in the first round,
    // where last is -1 as well.
    for (const char* kind : {"98 GET /icons/svg", "97 GET /color", "25 GET /user/accounts", "45 GET /company/queues"}) {
        int at = -1;
        for (int i = 0; i < lines.size() && at < 0; ++i)
            if (lines.at(i).contains(QByteArray("Request type: ") + kind))
                at = i;
        QVERIFY2(at > last, kind);
        last = at;
        // The number in front of the method links request and reply: "98 GET /icons/svg" leads to
        // a search for "Reply type: 98 status: 200".
        const QByteArray reply = "Reply type: " + QByteArray(kind).split(' ').first() + " status: 200";
        QVERIFY2(log.contains(reply), reply.constData());
    }
    // Shows that trace output of the channel is in the log, so the search below covers the most
    // talkative level.
    QVERIFY(log.contains("[T] [websocket]"));

    // Guards against a search that passes because hardly any secrets were collected.
    QVERIFY(m_secretsSeen.size() >= 4);
    m_secretsSeen.insert(m_service->demoPassword().toUtf8());
    // The form in which the password travels in a request: s3cret%26pass%3Dword. Searching for the
    // plain text alone would miss a logged request body.
    m_secretsSeen.insert(QUrl::toPercentEncoding(m_service->demoPassword()));
    for (const QByteArray& secret : qAsConst(m_secretsSeen))
        for (const QByteArray& line : lines)
            QVERIFY2(!line.contains(secret), line.constData());
}

QTEST_MAIN(tst_signIn)
#include "tst_signin.moc"
