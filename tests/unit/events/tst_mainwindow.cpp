// The post-sign-in controller: the delayed first loads after a sign-in, the
// reload after a reconnect, the clean request and hiding on quit.
#include "../rest/requestlog.h"
#include "eventsfixture.h"

#include "mainwindow.h"

#include <QMutex>

namespace {

QStringList& sentRequests = requestLog::sent;

} // namespace

class tst_mainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void firstLoadsAfterSignIn();
    void reconnectReloads();
    void reconnectWhenSignedOut();
    void cleanRequest();
    void quitHidesWindow();

private:
    void signIn();
    // Until the loads that replies start in the modules have all been answered.
    void waitForLoads();

    eventsFixture m_fixture;
    fakeRoot m_root;
    std::unique_ptr<mainWindow> m_controller;
};

void tst_mainWindow::initTestCase()
{
    QVERIFY(m_fixture.start());
    requestLog::install();
    eventsFixture::clearSessionSettings();
    m_controller = std::make_unique<mainWindow>(&m_root);
}

void tst_mainWindow::cleanupTestCase()
{
    m_controller.reset();
    requestLog::uninstall();
}

void tst_mainWindow::init()
{
    accessManager::instance()->clearPendingRequests();
    QVERIFY(m_fixture.service->startListening());
    sentRequests.clear();
}

void tst_mainWindow::signIn()
{
    core* c = core::instance();
    c->setLogin(m_fixture.service->demoLogin());
    c->setPassword(m_fixture.service->demoPassword());
    emit m_root.signInWindow.loginClicked();
    QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!accessManager::instance()->authWaiting(), 5000);
}

void tst_mainWindow::waitForLoads()
{
    QTRY_VERIFY_WITH_TIMEOUT(accessManager::instance()->findChildren<QNetworkReply*>().isEmpty(), 10000);
}

void tst_mainWindow::firstLoadsAfterSignIn()
{
    signIn();
    QCOMPARE(sentRequests, QStringList{"0 POST /oauth2/user-credentials"});
    // Nothing more until the controller's timer has run its 1200 ms.
    QVERIFY(m_controller->signInTimer().isActive());
    QCOMPARE(m_controller->signInTimer().interval(), 1200);
    QVERIFY(m_controller->signInTimer().isSingleShot());
    m_fixture.service->clearRequests();
    // The controller's five requests come first; the replies bring the modules' loads.
    QTRY_VERIFY_WITH_TIMEOUT(sentRequests.size() >= 5, 5000);
    QCOMPARE(sentRequests.mid(0, 5), (QStringList{"0 POST /oauth2/user-credentials", "98 GET /icons/svg",
                                                  "97 GET /color", "25 GET /user/accounts", "45 GET /company/queues"}));
    // The accounts reply asks for the softphone's provisioning.
    QTRY_VERIFY_WITH_TIMEOUT(sentRequests.contains(QStringLiteral("34 GET /user/provisioning")), 5000);
    // Both lists in, the own user is asked for once, and its reply starts the directory loads.
    QTRY_VERIFY_WITH_TIMEOUT(sentRequests.contains(QStringLiteral("69 GET /user/cid")), 5000);
    QCOMPARE(sentRequests.count(QStringLiteral("5 GET /user")), 1);
    const int user = sentRequests.indexOf(QStringLiteral("5 GET /user"));
    const int profiles = sentRequests.indexOf(QStringLiteral("38 GET /user/profiles"));
    QVERIFY(profiles > user);
    QCOMPARE(sentRequests.mid(profiles, 4), (QStringList{"38 GET /user/profiles", "3 GET /user/contacts",
                                                         "4 GET /company/users", "69 GET /user/cid"}));
    waitForLoads();
}

void tst_mainWindow::reconnectReloads()
{
    if (!core::instance()->authorised())
        signIn();
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->signInTimer().isActive(), 5000);
    QTest::qWait(200);
    sentRequests.clear();
    m_root.unreadChatMessages = 4;
    emit m_root.reconnect();
    QTRY_VERIFY_WITH_TIMEOUT(sentRequests.contains(QStringLiteral("34 GET /user/provisioning")), 5000);
    QCOMPARE(sentRequests.mid(0, 4), (QStringList{"82 POST /oauth2/refresh-token", "5 GET /user",
                                                  "25 GET /user/accounts", "45 GET /company/queues"}));
    QCOMPARE(m_root.unreadChatMessages, 0);
    QCOMPARE(accessManager::instance()->accessToken(), m_fixture.service->latestAccessToken());
    waitForLoads();
}

void tst_mainWindow::reconnectWhenSignedOut()
{
    core::instance()->setAuthorised(false);
    emit m_root.reconnect();
    QTest::qWait(300);
    QCOMPARE(sentRequests, QStringList());
}

void tst_mainWindow::cleanRequest()
{
    // A request waiting for the service is dropped by the clean, and nothing is asked.
    m_fixture.service->stopListening();
    accessManager::instance()->profileRequest();
    QTRY_COMPARE_WITH_TIMEOUT(accessManager::instance()->pendingCount(), 1, 5000);
    m_root.unreadChatMessages = 2;
    sentRequests.clear();
    core::instance()->clean();
    QCOMPARE(accessManager::instance()->pendingCount(), 0);
    QCOMPARE(m_root.unreadChatMessages, 0);
    QTest::qWait(300);
    QCOMPARE(sentRequests, QStringList());
}

void tst_mainWindow::quitHidesWindow()
{
    m_root.visible = true;
    core::instance()->quit();
    QVERIFY(!m_root.visible);
}

QTEST_MAIN(tst_mainWindow)
#include "tst_mainwindow.moc"
