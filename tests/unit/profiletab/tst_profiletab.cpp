// The own-profile tab as the program loads it: the real main window, the
// modules made by the post-sign-in controller right after it, and the local
// service as their peer.
#include "eventsfixture.h"
#include "qmlsetup.h"

#include "accessfactory.h"
#include "fakesipengine.h"
#include "functions.h"
#include "mainwindow.h"
#include "models/contactitem.h"
#include "sip/sipproxy.h"
#include "yodtypes.h"

#include <QQmlApplicationEngine>
#include <QUrlQuery>

class tst_profileTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabIsThereForTheModules();
    void avatarOpensOwnCard();
    void noteEditPatchesOwnUser();

private:
    QObject* tab() const { return findQmlObject(m_root, QStringLiteral("profile")); }

    eventsFixture m_fixture;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QObject* m_root = nullptr;
    std::unique_ptr<mainWindow> m_controller;
};

void tst_profileTab::initTestCase()
{
    QVERIFY(m_fixture.start());
    sipProxy::setEngineFactory([] { return std::unique_ptr<sipengine::Engine>(new sipengine::FakeEngine); });
    qmlsetup::prepareApplication();
    qmlsetup::registerTypes();
    eventsFixture::clearSessionSettings();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    qmlsetup::setContextProperties(m_engine.get());
    // As the program does: the pages' images come from the service with its token.
    static accessFactory factory;
    m_engine->setNetworkAccessManagerFactory(&factory);
    core::instance()->setEngine(m_engine.get());
    m_engine->load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_root = m_engine->rootObjects().first();
    // As at start-up: the controller, and with it the modules, right after the load.
    m_controller = std::make_unique<mainWindow>(m_root);

    QTRY_VERIFY_WITH_TIMEOUT(m_root->property("authorisationWindow").value<QObject*>(), 5000);
    QObject* signInWindow = m_root->property("authorisationWindow").value<QObject*>();
    core* c = core::instance();
    c->setLogin(m_fixture.service->demoLogin());
    c->setPassword(m_fixture.service->demoPassword());
    QVERIFY(QMetaObject::invokeMethod(signInWindow, "loginClicked"));
    QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    // The own user and the directory arrive through the modules' load chain.
    QTRY_VERIFY_WITH_TIMEOUT(!c->ownUserId().isEmpty() &&
                                 c->contactById(c->ownUserId() + QStringLiteral("_user")) != nullptr,
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(accessManager::instance()->findChildren<QNetworkReply*>().isEmpty(), 10000);
}

void tst_profileTab::cleanupTestCase()
{
    m_controller.reset();
    core::instance()->setEngine(nullptr);
    m_engine.reset();
}

void tst_profileTab::tabIsThereForTheModules()
{
    QObject* found = tab();
    QVERIFY(found);
    QVERIFY(found->metaObject()->indexOfSignal("requestProfileDetails()") >= 0);
    QVERIFY(found->metaObject()->indexOfSignal("patchProfile()") >= 0);
    // Only the tab answers to the name the modules look up.
    QCOMPARE(m_root->findChildren<QObject*>(QStringLiteral("profile")).size(), 1);
}

void tst_profileTab::avatarOpensOwnCard()
{
    core* c = core::instance();
    c->setRootItemState(QStringLiteral("normal"));
    c->setSelectedContactGroupType(YODTypes::ContactsGroup);
    c->setSelectedUserId(QString());
    c->setProfileName(QString());

    QVERIFY(QMetaObject::invokeMethod(tab(), "openDetails"));
    QCOMPARE(c->selectedUserId(), c->ownUserId());
    QCOMPARE(c->selectedContactGroupType(), YODTypes::UsersGroup);
    const contactItem* own = c->contactById(c->ownUserId() + QStringLiteral("_user"));
    QVERIFY(own);
    QCOMPARE(c->profileName(), own->contactName());
    QVERIFY(!c->profileName().isEmpty());
    QCOMPARE(c->rootItemState(), QStringLiteral("expanded"));
}

void tst_profileTab::noteEditPatchesOwnUser()
{
    core* c = core::instance();
    QObject* note = findQmlObject(tab(), QStringLiteral("noteLine"));
    QVERIFY(note);
    const QString path = QStringLiteral("/user/") + c->ownUserId();
    m_fixture.service->clearRequests();

    const QString text = QStringLiteral("Back at 3 & on call");
    QVERIFY(note->setProperty("text", text));
    QVERIFY(QMetaObject::invokeMethod(note, "editingFinished"));
    QCOMPARE(c->ownProfileTextNote(), text);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.count("PATCH", "/user/" + c->ownUserId().toLatin1()), 1, 5000);
    const QList<ravuservice::RecordedRequest> patches = m_fixture.service->requests(QStringLiteral("PATCH"), path);
    QCOMPARE(patches.size(), 1);
    const QUrlQuery form(QString::fromUtf8(patches.first().body));
    QCOMPARE(form.queryItemValue(QStringLiteral("note_text"), QUrl::FullyDecoded), text);
    QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), c->ownProfileName());
    // The card shows the own profile (the test before): its note follows.
    QCOMPARE(c->profileTextNote(), text);
}

QTEST_MAIN(tst_profileTab)
#include "tst_profiletab.moc"
