// The sign-in controller: token replies, the saved sign-in, password and
// refresh grants against the local service, the renewal timer and sign-out.
#include "eventsfixture.h"

#include "localnetworkclient.h"
#include "localnetworkserver.h"
#include "modules/authorisation.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <limits>

namespace {

// Flushes the settings first, so the raw text read back includes values still held in memory. A
// file that cannot be opened gives an empty array.
QByteArray settingsText()
{
    syncSettings();
    QFile file(core::instance()->dataPath() + QStringLiteral("/settings.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests share the core and accessManager singletons, which outlive each test, so init() puts
// back the state they touch. The controller is not made in init(): each test first stores the
// settings it needs and then calls make(), because the constructor already acts on a saved
// sign-in.
class tst_authorisation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tokenReply_data();
    void tokenReply();
    void savedSignIn_data();
    void savedSignIn();
    void automaticSignIn();
    void passwordSignInFails_data();
    void passwordSignInFails();
    void grantAnsweredOtherwise_data();
    void grantAnsweredOtherwise();
    void windowMadeAfterController();
    void knownLoginSendsRefreshGrant();
    void timerRenewsToken();
    void signOut_data();
    void signOut();

private:
    // The returned pointer is borrowed. m_module owns the controller until cleanup() resets it or
    // another make() replaces it.
    authorisation* make()
    {
        m_module = std::make_unique<authorisation>(&m_root, nullptr);
        return m_module.get();
    }
    // Must run before make() where a test uses both, so that no controller reacts to this
    // preparatory sign-in.
    QByteArray signInForRefreshToken();

    eventsFixture m_fixture;
    // Declared before m_module because members are destroyed in reverse order: the controller
    // holds a pointer to this root and has to go first.
    fakeRoot m_root;
    std::unique_ptr<authorisation> m_module;
    // One entry per launch, in the form "program|arguments" with the arguments joined by spaces.
    QStringList m_launched;
};

void tst_authorisation::initTestCase()
{
    QVERIFY(m_fixture.start());
    // Replaces the launcher for the whole run, so no process is started and each launch is
    // reported as successful. A launch without arguments is recorded with a trailing "|", which is
    // the form signOut() compares with.
    core::setProgramLauncher([this](const QString& program, const QStringList& arguments) {
        m_launched.append(program + QLatin1Char('|') + arguments.join(QLatin1Char(' ')));
        return true;
    });
}

void tst_authorisation::init()
{
    eventsFixture::clearSessionSettings();
    m_fixture.secrets.clear();
    m_fixture.service->clearFaults();
    // passwordSignInFails() stops the service in one of its rows, so it has to be listening again
    // before the next test.
    QVERIFY(m_fixture.service->startListening());
    // Tests compare exact request counts, so anything sent earlier must be forgotten.
    m_fixture.service->clearRequests();
    m_root.signInWindow.knownLogin = false;
    m_root.signInWindow.authFailed = false;
    m_root.signInWindow.connectionFailed = false;
    m_root.signInWindow.visible = false;
    // windowMadeAfterController() sets this to null. The other tests expect the window to be there
    // when the controller is made.
    m_root.window = &m_root.signInWindow;
    m_launched.clear();
    core* c = core::instance();
    // From here on, everything a previous sign-in may have left in the singletons is emptied.
    // Empty login and password matter to knownLoginSendsRefreshGrant(), which presses Log in
    // without filling them.
    c->setOwnUserId(QString());
    c->setOwnProfileName(QString());
    c->setLogin(QString());
    c->setPassword(QString());
    c->setAuthorised(false);
    accessManager* network = accessManager::instance();
    network->setAccessToken(QByteArray());
    network->setRefreshToken(QByteArray());
    network->setAuthWaiting(false);
}

void tst_authorisation::cleanup()
{
    // The controller goes first, so it no longer exists when the queue is emptied and the two
    // check boxes are cleared.
    m_module.reset();
    accessManager::instance()->clearPendingRequests();
    core::instance()->setSavePasswordChecked(false);
    core::instance()->setLoginAutomaticallyChecked(false);
}

// Each row gives a reply body and the state expected after it. tokenReply() starts from OLD-A and
// OLD-R, so seeing those values again means that the reply left the token alone.
void tst_authorisation::tokenReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("accessToken"); // after the reply
    QTest::addColumn<QByteArray>("refreshToken");
    QTest::addColumn<int>("interval"); // -1: the timer stays stopped
    const int cap = std::numeric_limits<int>::max();
    // The timer runs for nine tenths of the lifetime: 3600 s is 3,600,000 ms, of which 90% is
    // 3,240,000 ms.
    QTest::newRow("usable") << QByteArray(R"({"access_token":"A1","refresh_token":"rt-one","expires_in":3600})") << 0
                            << QByteArray("A1") << QByteArray("rt-one") << 3240000;
    // An error member outweighs the access token beside it: A1 is not taken over.
    QTest::newRow("error") << QByteArray(R"({"access_token":"A1","error":"invalid_grant"})") << 1 << QByteArray("OLD-A")
                           << QByteArray("OLD-R") << -1;
    QTest::newRow("not JSON") << QByteArray("<html><body>Bad gateway</body></html>") << 1 << QByteArray("OLD-A")
                              << QByteArray("OLD-R") << -1;
    // The object inside is well formed, but the top level has to be an object itself.
    QTest::newRow("array") << QByteArray(R"([{"access_token":"A1"}])") << 1 << QByteArray("OLD-A")
                           << QByteArray("OLD-R") << -1;
    QTest::newRow("empty object") << QByteArray("{}") << 1 << QByteArray("OLD-A") << QByteArray("OLD-R") << -1;
    // A refresh token alone does not make a reply usable, and it is not stored either: OLD-R
    // stays.
    QTest::newRow("no access token") << QByteArray(R"({"refresh_token":"rt-one","expires_in":60})") << 1
                                     << QByteArray("OLD-A") << QByteArray("OLD-R") << -1;
    // A service may leave out the refresh token, in which case the one in hand remains valid for
    // the next renewal. 60 s gives 54,000 ms.
    QTest::newRow("no refresh token") << QByteArray(R"({"access_token":"A2","expires_in":60})") << 0 << QByteArray("A2")
                                      << QByteArray("OLD-R") << 54000;
    // Without a lifetime there is nothing to schedule, yet the sign-in itself still succeeds.
    QTest::newRow("no expires_in") << QByteArray(R"({"access_token":"A3","refresh_token":"rt-three"})") << 0
                                   << QByteArray("A3") << QByteArray("rt-three") << -1;
    // A negative lifetime is treated like a missing one, so the timer is not started with a
    // negative interval.
    QTest::newRow("negative expires_in") << QByteArray(R"({"access_token":"A4","expires_in":-5})") << 0
                                         << QByteArray("A4") << QByteArray("OLD-R") << -1;
    // 3,000,000 s at 900 ms each is 2,700,000,000 ms, more than the 2,147,483,647 an int holds, so
    // the interval is held at the maximum instead of wrapping.
    QTest::newRow("expires_in past 32 bits") << QByteArray(R"({"access_token":"A5","expires_in":3000000})") << 0
                                             << QByteArray("A5") << QByteArray("OLD-R") << cap;
    // This number is too large even for a 64-bit integer, so the limit has to be applied before
    // any conversion to an integer type.
    QTest::newRow("huge expires_in") << QByteArray(R"({"access_token":"A6","expires_in":1e300})") << 0
                                     << QByteArray("A6") << QByteArray("OLD-R") << cap;
}

// Feeds the body straight to parseResponse(), without network traffic, and checks the return
// value, both tokens, the timer and what was written to the settings.
void tst_authorisation::tokenReply()
{
    QFETCH(QByteArray, body);
    QFETCH(int, result);
    QFETCH(QByteArray, accessToken);
    QFETCH(QByteArray, refreshToken);
    QFETCH(int, interval);
    core* c = core::instance();
    // With saving switched on, a new refresh token is expected in the settings, which the last
    // part of the test reads.
    c->setSavePasswordChecked(true);
    authorisation* module = make();
    accessManager* network = accessManager::instance();
    // Set after make(), so that the constructor's handling of a saved sign-in cannot replace them.
    network->setAccessToken("OLD-A");
    network->setRefreshToken("OLD-R");
    // Starts from the opposite of the expected outcome. With result 1 the flag begins as true and
    // has to become false, so a parseResponse() that left it alone would fail the next checks.
    c->setAuthorised(result == 1);

    QCOMPARE(module->parseResponse(body), result);
    QCOMPARE(c->authorised(), result == 0);
    QCOMPARE(network->accessToken(), accessToken);
    QCOMPARE(network->refreshToken(), refreshToken);
    QCOMPARE(module->tokenTimer().isActive(), interval >= 0);
    if (interval >= 0)
        QCOMPARE(module->tokenTimer().interval(), interval);

    // Only a new refresh token is written, and only in protected form (the
    // test tokens hold "-", which base64 never does).
    const QByteArray stored = readSetting(QLatin1String(authorisation::kRefreshTokenKey)).toByteArray();
    // OLD-R still in place means that the reply brought no refresh token, and then the setting
    // must not have been written at all.
    if (refreshToken == "OLD-R") {
        QVERIFY(stored.isEmpty());
    } else {
        // Unprotecting with the fixture's own store shows that the saved value can be used again
        // at the next start, not merely that something was written.
        QByteArray plain;
        QVERIFY(m_fixture.secrets.unprotect(stored, &plain));
        QCOMPARE(plain, refreshToken);
        QVERIFY(!settingsText().contains(refreshToken));
    }
}

// An empty refreshToken column means that the saved value must not be used, either because saving
// was off or because it cannot be unprotected.
void tst_authorisation::savedSignIn_data()
{
    QTest::addColumn<bool>("savePassword");
    QTest::addColumn<QString>("form"); // "protected", "base64" or "foreign"
    QTest::addColumn<QByteArray>("refreshToken");
    QTest::newRow("not saved") << false << "protected" << QByteArray();
    QTest::newRow("protected") << true << "protected" << QByteArray("saved-token");
    QTest::newRow("plain base64 of an older version") << true << "base64" << QByteArray("saved-token");
    QTest::newRow("protected with another key") << true << "foreign" << QByteArray();
}

// Stores a sign-in as an earlier run would have left it, makes the controller and checks what it
// took over. The checks follow without a wait, so the constructor has to do all of this before it
// returns.
void tst_authorisation::savedSignIn()
{
    QFETCH(bool, savePassword);
    QFETCH(QString, form);
    QFETCH(QByteArray, refreshToken);
    QByteArray stored;
    if (form == QLatin1String("protected")) {
        QVERIFY(m_fixture.secrets.protect("saved-token", &stored));
    } else if (form == QLatin1String("base64")) {
        stored = QByteArray("saved-token").toBase64();
    } else {
        // A second store with a key of its own stands for a settings file whose secret this
        // installation cannot open.
        MemorySecretStore other;
        QVERIFY(other.protect("saved-token", &stored));
    }
    storeSetting(QLatin1String(authorisation::kRefreshTokenKey), stored);
    storeSetting(QStringLiteral("authorisation/savePassword"), savePassword);
    storeSetting(QStringLiteral("profile/profileId"), QStringLiteral("u17"));
    storeSetting(QStringLiteral("profile/avatarId"), QStringLiteral("a5"));
    storeSetting(QStringLiteral("profile/profileName"), QStringLiteral("Ada"));
    // The path is built from both ids: the folder is the profile id u17 and the file name is
    // "avatar" followed by the avatar id a5.
    const QString avatar = core::instance()->dataPath() + QStringLiteral("/data/u17/avatara5");
    QVERIFY(QDir().mkpath(QFileInfo(avatar).absolutePath()));
    QFile file(avatar);
    // An empty file is enough, because the test compares only the location and never the picture.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    make();
    core* c = core::instance();
    QCOMPARE(accessManager::instance()->refreshToken(), refreshToken);
    // knownLogin depends on a usable refresh token, not on savePassword alone. In the row with
    // another key, the user id and name are restored, but the window must still ask for a login.
    QCOMPARE(m_root.signInWindow.knownLogin, !refreshToken.isEmpty());
    QCOMPARE(c->ownUserId(), savePassword ? QStringLiteral("u17") : QString());
    QCOMPARE(c->ownProfileName(), savePassword ? QStringLiteral("Ada") : QString());
    QCOMPARE(m_root.signInWindow.avatarLocation, savePassword ? QStringLiteral("file://") + avatar : QString());
    // Without automatic sign-in the window shows itself; nothing is sent.
    QVERIFY(m_root.signInWindow.visible);
    QCOMPARE(m_fixture.service->requests().size(), 0);
    // A clear value does not stay in the file.
    if (form == QLatin1String("base64"))
        QVERIFY(!readSetting(QLatin1String(authorisation::kRefreshTokenKey)).isValid());
    QDir(core::instance()->dataPath() + QStringLiteral("/data/u17")).removeRecursively();
}

// Runs a real password grant through accessManager and returns the refresh token the service
// issued, or an empty array if no answer comes within 5 s. The request log is cleared afterwards,
// so callers count only their own requests.
QByteArray tst_authorisation::signInForRefreshToken()
{
    accessManager* network = accessManager::instance();
    QSignalSpy finished(network, &accessManager::authorisationFinished);
    network->authorisationRequest(m_fixture.service->demoLogin(), m_fixture.service->demoPassword());
    if (!finished.wait(5000))
        return QByteArray();
    m_fixture.service->clearRequests();
    return m_fixture.service->latestRefreshToken();
}

// Saves a refresh token that the service accepts, then expects the controller to sign in with it
// unprompted, keeping the window hidden.
void tst_authorisation::automaticSignIn()
{
    const QByteArray refresh = signInForRefreshToken();
    QVERIFY(!refresh.isEmpty());
    QByteArray stored;
    QVERIFY(m_fixture.secrets.protect(refresh, &stored));
    storeSetting(QLatin1String(authorisation::kRefreshTokenKey), stored);
    storeSetting(QStringLiteral("authorisation/savePassword"), true);
    storeSetting(QStringLiteral("authorisation/loginAutomatically"), true);

    authorisation* module = make();
    // The signal has an overload with arguments, so the empty qOverload picks the one without.
    // Connecting after the constructor loses nothing, since the reply can arrive only once the
    // event loop runs.
    QSignalSpy signedIn(module, qOverload<>(&authorisation::authorisationFinished));
    QVERIFY(!m_root.signInWindow.visible);
    QVERIFY(signedIn.wait(5000));
    QCOMPARE(m_fixture.count("POST", "/oauth2/refresh-token"), 1);
    // Shows that the token sent is the one unprotected from the settings, not merely that some
    // grant was made.
    QVERIFY(m_fixture.service->requests().first().body.contains("refresh_token=" + refresh));
    QVERIFY(core::instance()->authorised());
    QCOMPARE(accessManager::instance()->accessToken(), m_fixture.service->latestAccessToken());
    QVERIFY(module->loggedInOnce());
    // The rotated refresh token replaced the saved one.
    QByteArray plain;
    // Each grant makes the service issue a new refresh token, so keeping the old one would leave
    // the next start with an outdated value.
    QVERIFY(
        m_fixture.secrets.unprotect(readSetting(QLatin1String(authorisation::kRefreshTokenKey)).toByteArray(), &plain));
    QCOMPARE(plain, m_fixture.service->latestRefreshToken());
}

void tst_authorisation::passwordSignInFails_data()
{
    QTest::addColumn<bool>("serviceUp");
    QTest::newRow("wrong password") << true;
    QTest::newRow("no answer") << false;
}

// Presses Log in with a wrong password, once with the service running and once with it stopped.
// Both must end the waiting state without a sign-in, but the window has to be told different
// things.
void tst_authorisation::passwordSignInFails()
{
    QFETCH(bool, serviceUp);
    core* c = core::instance();
    authorisation* module = make();
    // Set to true so that the two outcomes differ: a refusal clears it, while a missing connection
    // leaves it as it was.
    m_root.signInWindow.knownLogin = true;
    c->setLogin(m_fixture.service->demoLogin());
    c->setPassword(QStringLiteral("wrong"));
    if (!serviceUp)
        m_fixture.service->stopListening();
    QSignalSpy signedIn(module, qOverload<>(&authorisation::authorisationFinished));
    QSignalSpy tips(c, &core::toolTip);
    QSignalSpy waiting(accessManager::instance(), &accessManager::authWaitingChanged);
    emit m_root.signInWindow.loginClicked();
    // Checked with no event loop turn in between, so the click handler itself must set the waiting
    // state before it returns.
    QVERIFY(accessManager::instance()->authWaiting());
    QTRY_VERIFY_WITH_TIMEOUT(!accessManager::instance()->authWaiting(), 5000);
    QCOMPARE(signedIn.count(), 0);
    QVERIFY(!c->authorised());
    // A missing network is not reported as a wrong password.
    QCOMPARE(m_root.signInWindow.authFailed, serviceUp);
    QCOMPARE(m_root.signInWindow.connectionFailed, !serviceUp);
    QCOMPARE(m_root.signInWindow.knownLogin, !serviceUp);
    // Only the missing connection raises a tool tip. A refusal is shown through authFailed alone.
    QCOMPARE(tips.count(), serviceUp ? 0 : 1);
    // A failed sign-in must not be queued for resending, or it would go out later without the user
    // asking.
    QCOMPARE(accessManager::instance()->pendingCount(), 0);
}

// Three statuses for each of two grants make six rows. addRow() formats the status into the name,
// for example "password grant, 302".
void tst_authorisation::grantAnsweredOtherwise_data()
{
    QTest::addColumn<bool>("password"); // else the sign-in refresh grant of a known login
    QTest::addColumn<int>("status");
    for (const int status : {302, 403, 404}) {
        QTest::addRow("password grant, %d", status) << true << status;
        QTest::addRow("refresh grant, %d", status) << false << status;
    }
}

// Neither a token nor one of the refusals the grants name: the sign-in
// window hears of it all the same, and nothing waits or is sent again.
void tst_authorisation::grantAnsweredOtherwise()
{
    QFETCH(bool, password);
    QFETCH(int, status);
    core* c = core::instance();
    // A real token is fetched before the fault is set, because the fault would also hit this
    // sign-in if it covered the same path.
    const QByteArray refresh = password ? QByteArray() : signInForRefreshToken();
    authorisation* module = make();
    if (password) {
        c->setLogin(m_fixture.service->demoLogin());
        c->setPassword(m_fixture.service->demoPassword());
    } else {
        // Login and password stay empty in this branch, which is what makes the click send a
        // refresh grant.
        accessManager::instance()->setRefreshToken(refresh);
        m_root.signInWindow.knownLogin = true;
    }
    ravuservice::Fault fault;
    fault.status = status;
    // The fault is bound to one method and path, so it meets only the grant under test.
    m_fixture.service->setFault(
        QStringLiteral("POST"),
        password ? QStringLiteral("/oauth2/user-credentials") : QStringLiteral("/oauth2/refresh-token"), fault);
    m_fixture.service->clearRequests();
    QSignalSpy signedIn(module, qOverload<>(&authorisation::authorisationFinished));
    QSignalSpy sessionEnded(c, &core::authorisationError);
    emit m_root.signInWindow.loginClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!accessManager::instance()->authWaiting(), 5000);
    if (password) {
        QTRY_VERIFY_WITH_TIMEOUT(m_root.signInWindow.authFailed, 5000);
    } else {
        // The session ends: the window shows itself for login and password.
        QTRY_COMPARE_WITH_TIMEOUT(sessionEnded.count(), 1, 5000);
    }
    // Leaves time for a wrongly repeated request to arrive. Without the wait, the final count of
    // one could pass before a resend had been made.
    QTest::qWait(300);
    QCOMPARE(signedIn.count(), 0);
    QVERIFY(!c->authorised());
    QCOMPARE(accessManager::instance()->pendingCount(), 0);
    QCOMPARE(m_fixture.service->requests().size(), 1);
}

// The QML window is made asynchronously, after the controller: Log in must
// still reach it, and what was set before reaches the window.
void tst_authorisation::windowMadeAfterController()
{
    core* c = core::instance();
    // The controller is made while the root has no window, so there is nothing yet whose signals
    // it could connect to.
    m_root.window = nullptr;
    make();
    c->setLogin(m_fixture.service->demoLogin());
    c->setPassword(QStringLiteral("wrong"));
    // Set by name through the property system, as QML does it, so that the controller learns of
    // the window through the property's change.
    QVERIFY(m_root.setProperty("authorisationWindow", QVariant::fromValue<QObject*>(&m_root.signInWindow)));
    emit m_root.signInWindow.loginClicked();
    QTRY_VERIFY_WITH_TIMEOUT(m_root.signInWindow.authFailed, 5000);
    // Exactly one grant: a click connected twice, or not at all, would show here.
    QCOMPARE(m_fixture.count("POST", "/oauth2/user-credentials"), 1);
}

// Checks that Log in with empty fields uses the refresh token in hand, and that a later click in
// the same run sends nothing.
void tst_authorisation::knownLoginSendsRefreshGrant()
{
    const QByteArray refresh = signInForRefreshToken();
    authorisation* module = make();
    accessManager::instance()->setRefreshToken(refresh);
    QSignalSpy signedIn(module, qOverload<>(&authorisation::authorisationFinished));
    emit m_root.signInWindow.loginClicked(); // empty fields, a known login
    QVERIFY(signedIn.wait(5000));
    QCOMPARE(m_fixture.count("POST", "/oauth2/refresh-token"), 1);
    QCOMPARE(m_fixture.count("POST", "/oauth2/user-credentials"), 0);
    // Pressed again after a sign-in in this run: no grant, only the signal.
    emit m_root.signInWindow.loginClicked();
    // The second signal is counted straight after the click, so it has to be emitted directly,
    // without waiting for a reply.
    QCOMPARE(signedIn.count(), 2);
    QCOMPARE(m_fixture.service->requests().size(), 1);
}

// Uses a lifetime of one second to watch several renewals in a short time, then ends the session
// and expects the timer to stop.
void tst_authorisation::timerRenewsToken()
{
    m_fixture.service->setTokenLifetime(1);
    authorisation* module = make();
    core* c = core::instance();
    c->setLogin(m_fixture.service->demoLogin());
    c->setPassword(m_fixture.service->demoPassword());
    QSignalSpy reconnectResult(module, qOverload<bool>(&authorisation::refreshTokenRenewFinished));
    emit m_root.signInWindow.loginClicked();
    QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    // 90% of 1000 ms, the same rule as in tokenReply_data().
    QCOMPARE(module->tokenTimer().interval(), 900);
    const QByteArray first = accessManager::instance()->accessToken();
    // Renewed before the token runs out, again and again.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.count("POST", "/oauth2/refresh-token") >= 2, 5000);
    // Retried because the service knows a new token slightly before its reply has been processed
    // here, so the two may differ for a moment.
    QTRY_COMPARE_WITH_TIMEOUT(accessManager::instance()->accessToken(), m_fixture.service->latestAccessToken(), 2000);
    QVERIFY(accessManager::instance()->accessToken() != first);
    // Renewals started by the timer stay silent; this signal must not be emitted for them.
    QCOMPARE(reconnectResult.count(), 0);
    // The service object is shared by all tests, so the normal lifetime is put back.
    m_fixture.service->setTokenLifetime(3600);

    c->invalidateSession();
    QVERIFY(!module->tokenTimer().isActive());
}

// The folder is created before the sign-out, and removed tells whether it must be gone afterwards.
void tst_authorisation::signOut_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("folder"); // below the data directory
    QTest::addColumn<bool>("removed");
    QTest::newRow("plain id") << "u-42_x"
                              << "data/u-42_x" << true;
    // Joined naively, "data/../keep" is the folder "keep" outside the data folder. Such an id must
    // not lead to a deletion there.
    QTest::newRow("id that climbs out") << "../keep"
                                        << "keep" << false;
    // With an empty id the joined path would be "data/" itself, and deleting that would take every
    // other user's folder with it.
    QTest::newRow("no id") << ""
                           << "data/other" << false;
}

// Emits logout and checks everything it has to undo: cached files, settings, the user in core and
// the local server. It also expects one relaunch and one quit request.
void tst_authorisation::signOut()
{
    QFETCH(QString, userId);
    QFETCH(QString, folder);
    QFETCH(bool, removed);
    core* c = core::instance();
    const QString path = c->dataPath() + QLatin1Char('/') + folder;
    QVERIFY(QDir().mkpath(path + QStringLiteral("/audio")));
    // A file in a subfolder means that the removal has to be recursive; removing an empty
    // directory would not be enough.
    QFile cached(path + QStringLiteral("/audio/v1.wav"));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.close();
    const QStringList keys{"account/defaultAccountId",
                           "account/lastSelectedAccountId",
                           "account/lastSelectedDeviceName",
                           "profile/profileName",
                           "profile/profileSurname",
                           "profile/profileTextNote",
                           "profile/profileId",
                           "profile/avatarId",
                           "main/language",
                           "main/queuesHeight",
                           "authorisation/savePassword",
                           "authorisation/loginAutomatically",
                           "authorisation/refreshToken"};
    // Every key is given a value first, so finding it invalid later proves that the sign-out
    // removed it.
    for (const QString& key : keys)
        storeSetting(key, QStringLiteral("x"));
    // A setting outside the list, which has to survive: the sign-out may not simply clear the
    // whole file.
    storeSetting(QStringLiteral("preferences/keep"), 1);

    make();
    // Set after make(), so the user id under test is not affected by the placeholder profile
    // settings that the constructor may read.
    c->setOwnUserId(userId);
    c->setOwnProfileName(QStringLiteral("Ada"));
    // The process id keeps test runs at the same time from sharing a socket.
    const QString serverName = QStringLiteral("ravu-test-%1").arg(QCoreApplication::applicationPid());
    c->localServer = new localNetworkServer(serverName, this);
    const QString socket = localNetworkClient::socketPath(serverName);
    {
        // Proves that the server accepts connections now, so the failed probe at the end can be
        // put down to the sign-out. The scope closes this client before the logout.
        QLocalSocket live;
        live.connectToServer(socket);
        QVERIFY(live.waitForConnected(500));
    }
    QSignalSpy quit(c, &core::quitRequest);
    emit m_root.logout();

    QCOMPARE(QDir(path).exists(), !removed);
    for (const QString& key : keys)
        QVERIFY2(!readSetting(key).isValid(), qPrintable(key));
    QVERIFY(readSetting(QStringLiteral("preferences/keep")).isValid());
    QVERIFY(c->ownUserId().isEmpty());
    QVERIFY(c->ownProfileName().isEmpty());
    QVERIFY(!c->localServer);
    QLocalSocket probe;
    probe.connectToServer(socket);
    QVERIFY(!probe.waitForConnected(500));
    // The program is started again exactly once and without arguments, hence nothing after the
    // "|".
    QCOMPARE(m_launched, QStringList{QCoreApplication::applicationFilePath() + QLatin1Char('|')});
    QCOMPARE(quit.count(), 1);
    // Two of the rows leave the folder in place on purpose, so it is removed here.
    QDir(path).removeRecursively();
    removeSetting(QStringLiteral("preferences/keep"));
}

// The class with Q_OBJECT is declared in this source file, so its generated .moc has to be
// included after it.
QTEST_MAIN(tst_authorisation)
#include "tst_authorisation.moc"
