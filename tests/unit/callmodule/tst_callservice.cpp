// The call module behind the real REST client and the local service: the
// start-up call list shows the main window and completes the loading; the
// accounts reply asks for the softphone's provisioning.
#include "../rest/restfixture.h"

#include "callstabview.h"
#include "core.h"
#include "listmodel.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "modules/call.h"
#include "startup.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The cases share one fixture, one QML engine and one call object, all set up in initTestCase, and
// the core and accessManager singletons keep their state between them. Qt Test runs the slots in
// declaration order, not in the order of the bodies below, so the accounts case runs while the
// window is still hidden and startupCallList still finds the content not loaded.
class tst_callService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void accountsAskForProvisioning();
    void startupCallList();
    void callerIds();

private:
    restFixture m_fixture;
    QQmlApplicationEngine m_engine;
    // Borrowed: the root objects belong to the engine.
    QQuickWindow* m_window = nullptr;
};

void tst_callService::initTestCase()
{
    QVERIFY(m_fixture.start());
    QVERIFY(m_fixture.signIn());
    // Must come before loadData, because the QML imports yod.components.
    startup::registerQmlTypes();
    // The Window sets no visible property, so it starts hidden; startupCallList relies on that to
    // see it being shown.
    m_engine.loadData(R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import yod.components 1.0
Window {
    width: 320
    height: 200
    CallsTabViewModel { objectName: "callTabsModel" }
}
)");
    QVERIFY(!m_engine.rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().first());
    QVERIFY(m_window);
    new call(m_window, this);
    QVERIFY(core::instance()->callsTabView());
}

void tst_callService::startupCallList()
{
    core* c = core::instance();
    QVERIFY(!m_window->isVisible());
    QVERIFY(!c->contentLoaded());
    // Two calls from the desk phone, which the service lists from now on.
    QSignalSpy placed(accessManager::instance(), &accessManager::callFinished);
    accessManager::instance()->callRequest(QStringLiteral("a-100-desk"), QStringLiteral("600123"));
    accessManager::instance()->callRequest(QStringLiteral("a-100-desk"), QStringLiteral("600456"));
    // Both calls must have been answered before the list is asked for, or the reply could hold
    // fewer than two.
    QTRY_COMPARE_WITH_TIMEOUT(placed.count(), 2, 5000);

    QSignalSpy reply(accessManager::instance(), &accessManager::browseUserCallsFinished);
    accessManager::instance()->browseUserCallsRequest();
    QTRY_VERIFY_WITH_TIMEOUT(c->contentLoaded(), 5000);
    QVERIFY(m_window->isVisible());
    QCOMPARE(reply.count(), 1);
    const QJsonObject calls =
        QJsonDocument::fromJson(reply.first().first().toByteArray()).object().value("calls").toObject();
    callsTabView* view = c->callsTabView();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(view->visibleModel()->size() + view->hiddenModel()->size(), calls.size());
    // Either call may be first, so only the prefix shared by 600123 and 600456 is checked.
    QVERIFY(view->getTabByIndex(0)->callNumber().startsWith("600"));
    QCOMPARE(view->getTabByIndex(0)->accountId(), QStringLiteral("a-100-desk"));
    for (auto it = calls.constBegin(); it != calls.constEnd(); ++it)
        QVERIFY2(view->getTabById(it.key()), qPrintable(it.key()));
}

void tst_callService::accountsAskForProvisioning()
{
    core* c = core::instance();
    // An id that is not among the accounts, so the later check proves the reply replaced it.
    c->setDefaultAccountId(QStringLiteral("gone"));
    // Drops what sign-in sent, so that the count of 1 comes from this reply.
    m_fixture.service->clearRequests();
    accessManager::instance()->userAccountsRequest();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count("GET", "/user/provisioning"), 1, 5000);
    QCOMPARE(c->callModesModel()->size(), 3);
    QCOMPARE(c->phoneDevicesModel()->size(), 3);
    QCOMPARE(c->defaultAccountId(), QStringLiteral("a-100-soft"));
    auto* mobile = qobject_cast<callModeItem*>(c->callModesModel()->find("a-100-mobile"));
    QVERIFY(mobile);
    QCOMPARE(mobile->status(), 4);
    QCOMPARE(mobile->label(), QStringLiteral("Mobile app"));
}

void tst_callService::callerIds()
{
    QSignalSpy reply(accessManager::instance(), &accessManager::cidListFinished);
    accessManager::instance()->cidListRequest();
    QVERIFY(reply.wait(5000));
    listModel* cids = core::instance()->cidModel();
    // The spy may be served before the model is filled, hence the retry.
    QTRY_COMPARE(cids->size(), 4);
    QCOMPARE(cids->getRow(0)->id(), QStringLiteral("0"));
    QCOMPARE(cids->find("d2")->data(258).toString(), QStringLiteral("48221234599"));
}

QTEST_MAIN(tst_callService)
#include "tst_callservice.moc"
