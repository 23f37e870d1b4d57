// The error policy against the local service: token renewal, the resend
// queue, the lost-connection signals, refusal tips and the limits on replay.
#include "restfixture.h"

#include "core.h"
#include "replyfence.h"

#include <QTcpServer>
#include <QTest>

#include <algorithm>

namespace {

// Short intervals in milliseconds that let the tests sit through several resends. They depend on
// one another: the waits below are multiples of resendInterval, and callControlReplay() needs
// replayLimit to lie between its two downtimes.
restTimings scaledTimings()
{
    restTimings timings;
    timings.resendInterval = 100;
    timings.replayLimit = 1000;
    // Long enough for a loaded machine to answer a sign-in, short enough
    // for the stalled-transfer case.
    timings.transferTimeout = 2500;
    return timings;
}

const char* const kCallTip = "Couldn't reach the service in time; the call action was not repeated.";

} // namespace

// Each test breaks something, such as the token, the service or the proxy, sends ordinary requests
// and then checks both ends: the signals the client raised and the requests the service recorded.
// The client and the service are shared by all tests, so init() and cleanup() together restore a
// signed-in client, a listening service and an empty queue around every row.
class tst_restErrors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void expiredTokenRenewsOnce();
    void renewalAnswer_data();
    void renewalAnswer();
    void renewalsCoalesce();
    void replyTiedToItsRequest();
    void refusedSignIn_data();
    void refusedSignIn();
    void refusalTip_data();
    void refusalTip();
    void refusedConnection();
    void callControlReplay_data();
    void callControlReplay();
    void stalledTransfer();
    void proxyFailure();

private:
    // Requests the service has recorded since init(), which excludes the sign-in made there.
    // Attempts that never reached the service are not in it.
    int count(const char* method, const char* path) const
    {
        return m_fixture.service->count(QString::fromLatin1(method), QString::fromLatin1(path));
    }

    restFixture m_fixture;
};

void tst_restErrors::initTestCase()
{
    QVERIFY(m_fixture.start());
    // Set once for the whole run, before any test sends a request.
    accessManager::instance()->setTimings(scaledTimings());
    // Answers with whatever error status the path names, so refusalTip() needs no fault to be set
    // up.
    m_fixture.service->addRoute(
        QStringLiteral("GET"), QStringLiteral("/test/status/{status}"),
        [](const ravuservice::Request& request) {
            return ravuservice::Reply::error(request.arg.value(QStringLiteral("status")).toInt(),
                                             QStringLiteral("refused"));
        },
        false);
}

// The order matters. Faults must be gone and the service listening before the sign-in can succeed,
// and the record is emptied after it so that its POST isn't counted. Signing in each time also
// gives a fresh token to tests that follow an ended session.
void tst_restErrors::init()
{
    m_fixture.service->clearFaults();
    QVERIFY(m_fixture.service->startListening());
    QVERIFY(m_fixture.signIn());
    m_fixture.service->clearRequests();
    // Put back because refusalTip() turns it off for one of its rows.
    core::instance()->setContentLoaded(true);
}

void tst_restErrors::cleanup()
{
    accessManager* network = accessManager::instance();
    // Done before the service is brought back, so that requests left over from a failed test
    // aren't resent into the next one.
    network->clearPendingRequests();
    m_fixture.service->clearFaults();
    QVERIFY(m_fixture.service->startListening());
    // Leave the connection known good for the next test.
    if (network->connectionLost()) {
        // Any request that gets through will do. The tests expect connectionError once per outage,
        // and that count only holds if the next one starts from a working connection.
        network->profileRequest();
        QTRY_VERIFY(!network->connectionLost());
    }
}

// All five requests leave with the same expired token and are refused. They must share one renewal
// and then each be sent again once.
void tst_restErrors::expiredTokenRenewsOnce()
{
    accessManager* network = accessManager::instance();
    const QByteArray oldToken = network->accessToken();
    m_fixture.service->expireAccessTokens();
    QSignalSpy profile(network, &accessManager::profileFinished);
    QSignalSpy renewed(network, &accessManager::refreshTokenRenewFinished);

    for (int i = 0; i < 5; ++i)
        network->profileRequest();

    QTRY_COMPARE(profile.count(), 5);
    QCOMPARE(renewed.count(), 1);
    // The second argument is the reconnect flag; a renewal caused by an expired token isn't a
    // reconnect.
    QCOMPARE(renewed.first().at(1).toBool(), false);
    QCOMPARE(count("POST", "/oauth2/refresh-token"), 1);
    const QByteArray newToken = m_fixture.service->latestAccessToken();
    QVERIFY(newToken != oldToken);
    QCOMPARE(network->accessToken(), newToken);
    int withOld = 0;
    int withNew = 0;
    for (const auto& request : m_fixture.service->requests(QStringLiteral("GET"), QStringLiteral("/user"))) {
        // Each comparison adds 0 or 1. Five requests with the old token and five with the new one
        // make ten in all, so none was lost or sent a third time.
        withOld += request.header("Authorization") == "Bearer " + oldToken;
        withNew += request.header("Authorization") == "Bearer " + newToken;
    }
    QCOMPARE(withOld, 5);
    QCOMPARE(withNew, 5);
    QVERIFY(!network->refreshInFlight());
}

// The split is between a definite no and a passing trouble. Refusals and an unexpected redirect
// end the session; server errors, and 408 and 429 although they are 4xx, leave it alive and lead
// to another try.
void tst_restErrors::renewalAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("endsSession");
    QTest::newRow("400 refused") << 400 << true;
    QTest::newRow("401 refused") << 401 << true;
    QTest::newRow("403 forbidden") << 403 << true;
    QTest::newRow("404 not found") << 404 << true;
    QTest::newRow("302 redirect") << 302 << true;
    QTest::newRow("503 unavailable") << 503 << false;
    QTest::newRow("500 server error") << 500 << false;
    QTest::newRow("408 timeout") << 408 << false;
    QTest::newRow("429 too many") << 429 << false;
}

void tst_restErrors::renewalAnswer()
{
    QFETCH(int, status);
    QFETCH(bool, endsSession);
    accessManager* network = accessManager::instance();
    ravuservice::Fault fault;
    fault.status = status;
    // Only the first renewal meets the fault, so a second one succeeds. That is what lets the
    // retry rows finish, and what would expose an unwanted retry in the others.
    fault.times = 1;
    m_fixture.service->setFault(QStringLiteral("POST"), QStringLiteral("/oauth2/refresh-token"), fault);
    m_fixture.service->expireAccessTokens();
    QSignalSpy profile(network, &accessManager::profileFinished);
    QSignalSpy sessionEnded(core::instance(), &core::authorisationError);
    QSignalSpy lost(network, &accessManager::connectionError);
    QSignalSpy back(network, &accessManager::connectionSuccess);

    network->profileRequest();

    if (endsSession) {
        QTRY_COMPARE(sessionEnded.count(), 1);
        QVERIFY(!core::instance()->authorised());
        QCOMPARE(network->pendingCount(), 0);
        // Nothing is tried again: neither the renewal nor the request.
        QTest::qWait(5 * scaledTimings().resendInterval);
        QCOMPARE(count("POST", "/oauth2/refresh-token"), 1);
        QCOMPARE(count("GET", "/user"), 1);
        QCOMPARE(lost.count(), 0);
    } else {
        // The renewal is tried again like a lost connection, and the waiting
        // request follows it with the new token.
        QTRY_COMPARE(profile.count(), 1);
        QCOMPARE(sessionEnded.count(), 0);
        // The faulted renewal and the one that succeeded.
        QCOMPARE(count("POST", "/oauth2/refresh-token"), 2);
        QCOMPARE(lost.count(), 1);
        QTRY_COMPARE(back.count(), 1);
        const auto requests = m_fixture.service->requests(QStringLiteral("GET"), QStringLiteral("/user"));
        // The request refused with the expired token and its repeat; the attempt to renew in
        // between must not have sent it again.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().header("Authorization"), "Bearer " + m_fixture.service->latestAccessToken());
    }
    QVERIFY(!network->refreshInFlight());
}

void tst_restErrors::renewalsCoalesce()
{
    // A reconnect asked for while a renewal is out rides on that renewal.
    accessManager* network = accessManager::instance();
    QSignalSpy renewed(network, &accessManager::refreshTokenRenewFinished);
    // Both calls are made before the event loop runs again, so the first renewal is still out when
    // the second is asked for.
    network->refreshTokenRenewRequest(false);
    network->refreshTokenRenewRequest(true);
    QVERIFY(renewed.wait(5000));
    // Waits past several resend intervals, so a second renewal that was only delayed would still
    // be counted.
    QTest::qWait(3 * scaledTimings().resendInterval);
    QCOMPARE(renewed.count(), 1);
    // The flag of the later call wins although the first asked for false: whoever wanted the
    // reconnect still hears of it.
    QCOMPARE(renewed.first().at(1).toBool(), true);
    QCOMPARE(count("POST", "/oauth2/refresh-token"), 1);
}

// A fence raised between two requests tells their replies apart, also when
// both were refused, waited for a new token and were sent again.
void tst_restErrors::replyTiedToItsRequest()
{
    accessManager* network = accessManager::instance();
    m_fixture.service->expireAccessTokens();
    replyFence fence;
    QList<QPair<quint64, bool>> replies;
    // The handler captures local variables by reference, so the connection is kept in order to be
    // cut before they go out of scope.
    const QMetaObject::Connection watch =
        connect(network, &accessManager::profileFinished, this, [&](const QByteArray&) {
            // Read inside the handler because both values belong to the reply being delivered;
            // after it the serial is back to 0.
            replies.append({network->replySerial(), fence.isStale()});
        });
    network->profileRequest();
    fence.raise();
    network->profileRequest();
    QTRY_COMPARE(replies.size(), 2);
    disconnect(watch);
    // Two requests refused with the expired token and two repeats.
    QCOMPARE(count("GET", "/user"), 4);
    // The repeats may be answered in either order. Sorting by serial puts the request made before
    // the fence first, so it must be the stale one and the other must not.
    std::sort(replies.begin(), replies.end());
    QVERIFY(replies.at(0).second);
    QVERIFY(!replies.at(1).second);
    QVERIFY(replies.at(0).first < replies.at(1).first);
    // Outside a reply nothing is stale.
    QCOMPARE(network->replySerial(), quint64(0));
    QVERIFY(!fence.isStale());
}

void tst_restErrors::refusedSignIn_data()
{
    QTest::addColumn<bool>("serviceUp");
    QTest::newRow("wrong password") << true;
    QTest::newRow("no answer") << false;
}

void tst_restErrors::refusedSignIn()
{
    // Either way the sign-in controller hears of it, and nothing is queued.
    QFETCH(bool, serviceUp);
    accessManager* network = accessManager::instance();
    QSignalSpy failed(network, &accessManager::authorisationFailed);
    QSignalSpy lost(network, &accessManager::connectionError);
    if (!serviceUp)
        m_fixture.service->stopListening();
    // Raised beforehand so that the check below shows the failure lowered it.
    network->setAuthWaiting(true);
    network->authorisationRequest(m_fixture.service->demoLogin(), QStringLiteral("wrong"));
    QVERIFY(failed.wait(5000));
    // With the service up the reply body names the reason; with it down there is no reply to
    // quote, so the text must be missing.
    QCOMPARE(failed.first().at(0).toByteArray().contains("invalid_grant"), serviceUp);
    QVERIFY(!network->authWaiting());
    QCOMPARE(network->pendingCount(), 0);
    QCOMPARE(lost.count(), 0);
}

// The tip depends on two things at once: the status must be 403 or 405, and the content must have
// loaded. The remaining rows each break one of these.
void tst_restErrors::refusalTip_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("contentLoaded");
    QTest::addColumn<bool>("tip");
    QTest::newRow("403") << 403 << true << true;
    QTest::newRow("405") << 405 << true << true;
    QTest::newRow("403 before the content has loaded") << 403 << false << false;
    QTest::newRow("404") << 404 << true << false;
    QTest::newRow("500") << 500 << true << false;
}

void tst_restErrors::refusalTip()
{
    QFETCH(int, status);
    QFETCH(bool, contentLoaded);
    QFETCH(bool, tip);
    accessManager* network = accessManager::instance();
    core::instance()->setContentLoaded(contentLoaded);
    QSignalSpy tips(core::instance(), &core::toolTip);
    QSignalSpy finished(network, &QNetworkAccessManager::finished);
    // Carries the kind of a profile request, so it passes through the same error handling as real
    // traffic.
    network->sendRequest(QNetworkAccessManager::GetOperation,
                         network->createApiRequest(QStringLiteral("/test/status/%1").arg(status)), QByteArray(), 5);
    QVERIFY(finished.wait(5000));
    QCOMPARE(tips.count(), tip ? 1 : 0);
    if (tip) {
        QCOMPARE(tips.first().at(0).toString(), QStringLiteral("You're not allowed to do that!"));
        QCOMPARE(tips.first().at(1).toBool(), true);
    }
    // Refusals are not tried again.
    QTest::qWait(3 * scaledTimings().resendInterval);
    QCOMPARE(network->pendingCount(), 0);
}

// An outage is announced once, however many attempts fail during it, and the waiting request is
// delivered once when the service returns.
void tst_restErrors::refusedConnection()
{
    accessManager* network = accessManager::instance();
    QSignalSpy lost(network, &accessManager::connectionError);
    QSignalSpy back(network, &accessManager::connectionSuccess);
    QSignalSpy attempts(network, &QNetworkAccessManager::finished);
    QSignalSpy profile(network, &accessManager::profileFinished);
    m_fixture.service->stopListening();

    network->profileRequest();
    QTest::qWait(10 * scaledTimings().resendInterval);

    QCOMPARE(lost.count(), 1);
    QVERIFY(network->connectionLost());
    QCOMPARE(profile.count(), 0);
    // One try per second of the scaled clock, give or take a tick.
    QVERIFY2(attempts.count() >= 3 && attempts.count() <= 11, QByteArray::number(attempts.count()));

    QVERIFY(m_fixture.service->startListening());
    QTRY_COMPARE(profile.count(), 1);
    QTRY_COMPARE(back.count(), 1);
    QTRY_VERIFY(!network->connectionLost());
    QCOMPARE(lost.count(), 1);
    // The failed attempts found nobody listening and left no record, so only the delivered one is
    // counted.
    QCOMPARE(count("GET", "/user"), 1);
}

// The downtimes lie on either side of the 1000 ms replay limit: 100 ms keeps the call young enough
// to send, 1500 ms does not.
void tst_restErrors::callControlReplay_data()
{
    QTest::addColumn<int>("downtime");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("back in time") << 100 << true;
    QTest::newRow("too late") << 1500 << false;
}

void tst_restErrors::callControlReplay()
{
    QFETCH(int, downtime);
    QFETCH(bool, delivered);
    accessManager* network = accessManager::instance();
    QSignalSpy tips(core::instance(), &core::toolTip);
    QSignalSpy called(network, &accessManager::callFinished);
    QSignalSpy profile(network, &accessManager::profileFinished);
    m_fixture.service->stopListening();

    network->callRequest(QStringLiteral("a-100-desk"), QStringLiteral("+48 (12) 345#"));
    // Sent as a yardstick: once this request has been answered, the queue is known to have been
    // worked through after the outage.
    network->profileRequest();
    QTest::qWait(downtime);
    QVERIFY(m_fixture.service->startListening());

    // Other requests are always resent; the call only while it is young.
    QTRY_COMPARE(profile.count(), 1);
    // Leaves time for a late or repeated call to reach the service before it is counted.
    QTest::qWait(3 * scaledTimings().resendInterval);
    QCOMPARE(count("POST", "/account/a-100-desk/call"), delivered ? 1 : 0);
    QCOMPARE(called.count(), delivered ? 1 : 0);
    if (delivered) {
        // The number is cleaned before it is sent: the leading "+" becomes "00" and the spaces,
        // brackets and "#" are dropped, so "+48 (12) 345#" ends up as "004812345".
        QCOMPARE(called.first().at(0).toString(), QStringLiteral("004812345"));
        QCOMPARE(tips.count(), 0);
    } else {
        QTRY_COMPARE(tips.count(), 1);
        QCOMPARE(tips.first().at(0).toString(), QString::fromLatin1(kCallTip));
    }
    QCOMPARE(network->pendingCount(), 0);
}

void tst_restErrors::stalledTransfer()
{
    // A service that takes the request and never answers: given up after
    // the transfer timeout and tried again like a lost connection.
    accessManager* network = accessManager::instance();
    ravuservice::Fault fault;
    fault.action = ravuservice::Fault::Action::NeverAnswer;
    // Once only, so the second attempt is answered normally.
    fault.times = 1;
    m_fixture.service->setFault(QStringLiteral("GET"), QStringLiteral("/user"), fault);
    QSignalSpy lost(network, &accessManager::connectionError);
    QSignalSpy profile(network, &accessManager::profileFinished);

    network->profileRequest();
    QTRY_COMPARE(lost.count(), 1);
    QTRY_COMPARE(profile.count(), 1);
    // The attempt that was given up and the one that succeeded; the service records a request even
    // when it doesn't answer it.
    QCOMPARE(count("GET", "/user"), 2);
}

void tst_restErrors::proxyFailure()
{
    accessManager* network = accessManager::instance();
    // Gets a port where nothing listens: the probe takes a free one from the system and releases
    // it at the end of the block, so connecting to it afterwards is refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    QSignalSpy lost(network, &accessManager::connectionError);
    QSignalSpy profile(network, &accessManager::profileFinished);
    network->setNetworkProxy(QStringLiteral("127.0.0.1"), closedPort, QString(), QString());
    // A connection still open from the sign-in could otherwise be reused, and the request would go
    // through without touching the proxy.
    network->clearConnectionCache();

    network->profileRequest();
    QTRY_COMPARE(lost.count(), 1);
    // The request must not slip past the broken proxy and reach the service directly.
    QCOMPARE(count("GET", "/user"), 0);

    // No new request is made after this: the one still waiting in the queue has to go through by
    // itself.
    network->setDefaultNetworkProxy();
    QTRY_COMPARE(profile.count(), 1);
}

QTEST_MAIN(tst_restErrors)
#include "tst_resterrors.moc"
