// The call area end to end: main.qml loaded as the program loads it, the
// post-sign-in controller with every module, the live event channel and the
// local service in this process. Each step acts on the real QML objects and
// checks what the user sees and what the service was asked.
#include "functions.h"
#include "../../qml/qmlsetup.h"
#include "../../unit/events/eventsfixture.h"

#include "accessfactory.h"
#include "callstabview.h"
#include "democompany.h"
#include "fakesipengine.h"
#include "listmodel.h"
#include "mainwindow.h"
#include "models/calltab.h"
#include "sip/sipproxy.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

using namespace ravuservice;

#include "../quickitems.h"

namespace {
using namespace quickitems;

const QString kDesk = QStringLiteral("a-100-desk");
const QString kSoft = QStringLiteral("a-100-soft");

// The first of that name the user can see (folder header rows hide theirs).
QQuickItem* shownItemIn(QQuickItem* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    for (QQuickItem* child : parent->childItems()) {
        if (child->objectName() == name && shown(child))
            return child;
        if (QQuickItem* found = shownItemIn(child, name))
            return found;
    }
    return nullptr;
}

// The body the service received for the last request of that method and path.
QByteArray lastBody(const LocalService& service, const QString& method, const QString& path)
{
    const QList<RecordedRequest> requests = service.requests(method, path);
    return requests.isEmpty() ? QByteArray() : requests.last().body;
}

} // namespace

class tst_callFlows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void deskCallFromSearchBar();
    void incomingCallOnPopup();
    void declineOnPopup();
    void answerOnTabWhileActive();
    void holdAndUnhold();
    void blindTransferFromSearchBar();
    void blindTransferFromContactRow();
    void softphoneIncomingCall();
    void popupHangupOfSoftphoneCallWithoutGuid();
    void stripEndCallOfUnmatchedSoftphoneCall();
    void strangerInviteNeverJoinsAServiceTab();

private:
    void typeText(const QString& text);
    void nextFrame();
    // The strip's n-th call tab and the call view under it, once it shows.
    QQuickItem* stripTab(int index) const { return itemIn(m_root, QStringLiteral("callTab%1").arg(index)); }
    QQuickItem* openTab(int index);
    QString placeDeskCall(const QString& number);
    // A call that rings on the desk phone, raised the way the service raises it.
    QString ringDesk(const QString& number) { return ring(kDesk, number); }
    QString ring(const QString& accountId, const QString& number);
    void otherProgramActive();
    void waitForNoCalls();
    int callCount() const;

    eventsFixture m_fixture;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_root = nullptr;
    std::unique_ptr<mainWindow> m_controller;
    std::unique_ptr<QWindow> m_otherProgram;
};

void tst_callFlows::initTestCase()
{
    sipProxy::setEngineFactory([] { return std::unique_ptr<sipengine::Engine>(new sipengine::FakeEngine); });
    QVERIFY(m_fixture.start());
    eventsFixture::clearSessionSettings();
    // The offered update is skipped, as a user who is not updating has done:
    // its window would otherwise open at any moment and take the keyboard.
    storeSetting(QStringLiteral("preferences/skippedUpdates"), percentEncode(QStringLiteral("1.4.0;stable")));
    qmlsetup::prepareApplication();
    qmlsetup::registerTypes();
    core* c = core::instance();
    // The pop-up must not depend on whether raising the window wins the focus.
    c->setRaiseOnIncomingCall(false);
    c->setShowPopupOnIncomingCall(true);

    m_engine = new QQmlApplicationEngine;
    qmlsetup::setContextProperties(m_engine);
    // As at start-up: presses outside an open pop-up close it.
    auto* events = m_engine->rootContext()->contextProperty(QStringLiteral("eventFilter")).value<QObject*>();
    QVERIFY(events);
    qApp->installEventFilter(events);
    c->setEngine(m_engine);
    static accessFactory factory;
    m_engine->setNetworkAccessManagerFactory(&factory);
    c->websocket = new websocket(m_engine);
    m_engine->load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_root = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    QVERIFY(m_root);
    m_controller = std::make_unique<mainWindow>(m_root);

    // The sign-in window main.qml opens, used as the user would.
    QTRY_VERIFY_WITH_TIMEOUT(m_root->property("authorisationWindow").value<QObject*>(), 5000);
    QObject* signIn = m_root->property("authorisationWindow").value<QObject*>();
    c->setLogin(m_fixture.service->demoLogin());
    c->setPassword(m_fixture.service->demoPassword());
    QVERIFY(QMetaObject::invokeMethod(signIn, "loginClicked"));
    QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(c->contentLoaded(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_root->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(c->websocket->isConnected(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(c->callModesModel()->size(), 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(sipProxy::instance()->accountId(), kSoft, 5000);
    // The colleagues, so that a call from one shows the name.
    QTRY_VERIFY_WITH_TIMEOUT(c->contactById(QStringLiteral("2_user")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(accessManager::instance()->findChildren<QNetworkReply*>().isEmpty(), 10000);
    QVERIFY(itemIn(m_root, QStringLiteral("callSearch")));
    QVERIFY(c->callsTabView());
}

void tst_callFlows::init()
{
    m_root->show();
    m_root->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_root));
    core::instance()->setDefaultAccountId(kDesk);
    // A transfer leaves the number typed; each step starts from an empty field.
    itemIn(itemIn(m_root, QStringLiteral("callSearch")), QStringLiteral("input"))->setProperty("text", QString());
    m_fixture.service->clearRequests();
}

void tst_callFlows::cleanup()
{
    m_otherProgram.reset();
    // Whatever a failed step left: gone at the service, then on the strip.
    const QStringList channels = m_fixture.service->demo().locked([](DemoState& state) {
        QStringList ids;
        for (const DemoCall& call : qAsConst(state.calls))
            for (const DemoChannel& channel : call.local)
                ids.append(channel.id);
        return ids;
    });
    for (const QString& channel : channels)
        accessManager::instance()->hangupCallRequest(channel);
    if (auto* engine = static_cast<sipengine::FakeEngine*>(sipProxy::instance()->engine()))
        for (int slot = 0; slot < engine->maxCalls(); ++slot)
            if (engine->isActive(slot))
                sipProxy::instance()->hangupCall(core::instance()->callIdBase() + slot);
    waitForNoCalls();
}

void tst_callFlows::cleanupTestCase()
{
    m_controller.reset();
    core::instance()->setEngine(nullptr);
    core::instance()->websocket = nullptr;
    delete m_engine;
    m_engine = nullptr;
    sipProxy::setEngineFactory({});
}

int tst_callFlows::callCount() const
{
    return m_fixture.service->demo().locked([](DemoState& state) { return int(state.calls.size()); });
}

void tst_callFlows::waitForNoCalls()
{
    QTRY_COMPARE_WITH_TIMEOUT(callCount(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(core::instance()->callsTabView()->allTabsCount(), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
}

void tst_callFlows::typeText(const QString& text)
{
    for (const QChar ch : text)
        QTest::keyClick(m_root, ch.toLatin1());
}

void tst_callFlows::nextFrame()
{
    QSignalSpy frame(m_root, &QQuickWindow::frameSwapped);
    m_root->update();
    QVERIFY(frame.wait(2000));
}

QQuickItem* tst_callFlows::openTab(int index)
{
    QQuickItem* tab = stripTab(index);
    if (!tab)
        return nullptr;
    QQuickItem* view = itemIn(tab, QStringLiteral("callTabView"));
    if (view && !view->isVisible())
        if (!click(itemIn(tab, QStringLiteral("headerArea"))))
            return nullptr;
    return QTest::qWaitFor([view] { return shown(view); }, 3000) ? view : nullptr;
}

QString tst_callFlows::placeDeskCall(const QString& number)
{
    QQuickItem* input = itemIn(itemIn(m_root, QStringLiteral("callSearch")), QStringLiteral("input"));
    if (!input)
        return QString();
    input->forceActiveFocus();
    typeText(number);
    if (input->property("text").toString() != number)
        return QString();
    QTest::keyClick(m_root, Qt::Key_Return);
    const QString path = QStringLiteral("/account/%1/call").arg(kDesk);
    if (!QTest::qWaitFor([&] { return m_fixture.service->count(QStringLiteral("POST"), path) == 1; }, 5000))
        return QString();
    return m_fixture.service->demo().locked(
        [](DemoState& state) { return state.calls.isEmpty() ? QString() : state.calls.last().local.first().id; });
}

QString tst_callFlows::ring(const QString& accountId, const QString& number)
{
    DemoEvents events;
    const QString channelId = m_fixture.service->demo().locked([&](DemoState& state) {
        const QDateTime now = QDateTime::currentDateTime();
        DemoCall call;
        call.id = state.newId(QStringLiteral("call-"));
        call.direction = QStringLiteral("IN");
        call.added = now;
        DemoChannel channel;
        channel.id = state.newId(QStringLiteral("ch-"));
        channel.accountId = accountId;
        channel.state = 5;
        channel.stateText = QStringLiteral("Ringing");
        channel.canAnswer = true;
        call.local.append(channel);
        call.remote.append(remoteParty(state, number));
        state.calls.insert(call.id, call);
        callsChanged(state, now, events);
        return channel.id;
    });
    for (const DemoEvent& event : qAsConst(events))
        m_fixture.service->publishEvent(event.userId, event.type, event.object);
    return channelId;
}

void tst_callFlows::deskCallFromSearchBar()
{
    const QString channel = placeDeskCall(QStringLiteral("600123456"));
    QVERIFY(!channel.isEmpty());
    const QString path = QStringLiteral("/account/%1/call").arg(kDesk);
    QCOMPARE(lastBody(*m_fixture.service, "POST", path), QByteArray("exten=600123456"));
    // The field is emptied once the call is placed.
    QCOMPARE(textOf(itemIn(m_root, QStringLiteral("callSearch")), QStringLiteral("input")), QString());

    // The service's event brings the tab, titled with the number.
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("title").toString(), QStringLiteral("600123456"), 5000);
    QVERIFY(shown(itemIn(stripTab(0), QStringLiteral("header"))));
    QCOMPARE(stripTab(0)->property("channelId").toString(), channel);
    QVERIFY(!stripTab(1));
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QCOMPARE(textOf(view, QStringLiteral("number")), QStringLiteral("600123456"));

    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("DELETE"), QStringLiteral("/channel/") + channel),
                              1, 5000);
    // The request is recorded as it arrives, the call ended a moment later.
    QTRY_COMPARE_WITH_TIMEOUT(callCount(), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QCOMPARE(core::instance()->callsTabView()->allTabsCount(), 0);
}

void tst_callFlows::incomingCallOnPopup()
{
    // The user works in another program when the call comes.
    m_otherProgram = std::make_unique<QWindow>();
    m_otherProgram->resize(100, 100);
    m_otherProgram->show();
    m_otherProgram->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_otherProgram.get()));
    QVERIFY(!m_root->isActive());

    const QString channel = ringDesk(QStringLiteral("101"));
    QTRY_VERIFY_WITH_TIMEOUT(callWindow(), 5000);
    QQuickWindow* popup = callWindow();
    QCOMPARE(textOf(popup, QStringLiteral("header")), QStringLiteral("Incoming call"));
    QCOMPARE(textOf(popup, QStringLiteral("name")), QStringLiteral("ANNA KOWALSKA"));
    QVERIFY(shown(itemIn(popup, QStringLiteral("answerButton"))));
    // Ringing, so the strip's tab shows it too.
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QCOMPARE(stripTab(0)->property("title").toString(), QStringLiteral("Anna Kowalska"));
    QCOMPARE(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelRinging));

    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(click(itemIn(popup, QStringLiteral("answerButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_fixture.service->count(QStringLiteral("POST"), QStringLiteral("/channel/%1/answer").arg(channel)), 1, 5000);
    // Talking: the tab's state is up, with the controls of a call in progress.
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelUp), 5000);
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(shown(itemIn(view, QStringLiteral("holdButton"))), 3000);
    QVERIFY(!itemIn(view, QStringLiteral("answerButton"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!itemIn(popup, QStringLiteral("answerButton"))->isVisible(), 3000);

    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("DELETE"), QStringLiteral("/channel/") + channel),
                              1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!callWindow(), 5000);
}

void tst_callFlows::declineOnPopup()
{
    m_otherProgram = std::make_unique<QWindow>();
    m_otherProgram->resize(100, 100);
    m_otherProgram->show();
    m_otherProgram->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_otherProgram.get()));

    // A number nobody in the directory has.
    const QString channel = ringDesk(QStringLiteral("600987654"));
    QTRY_VERIFY_WITH_TIMEOUT(callWindow(), 5000);
    QQuickWindow* popup = callWindow();
    QCOMPARE(textOf(popup, QStringLiteral("name")), QStringLiteral("UNKNOWN"));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(click(itemIn(popup, QStringLiteral("hangupButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("DELETE"), QStringLiteral("/channel/") + channel),
                              1, 5000);
    QCOMPARE(m_fixture.service->count(QStringLiteral("POST"), QStringLiteral("/channel/%1/answer").arg(channel)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!callWindow(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
}

void tst_callFlows::answerOnTabWhileActive()
{
    QVERIFY(m_root->isActive());
    const QString channel = ringDesk(QStringLiteral("101"));
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    // The user is looking at the window: no pop-up on top of it.
    QVERIFY(!callWindow());
    QCOMPARE(core::instance()->callsTabView()->incomingCallsModel()->size(), 0);
    QCOMPARE(textOf(view, QStringLiteral("name")), QStringLiteral("Anna Kowalska"));

    QVERIFY(click(itemIn(view, QStringLiteral("answerButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_fixture.service->count(QStringLiteral("POST"), QStringLiteral("/channel/%1/answer").arg(channel)), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelUp), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!itemIn(view, QStringLiteral("answerButton"))->isVisible(), 3000);
    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
}

void tst_callFlows::holdAndUnhold()
{
    const QString channel = placeDeskCall(QStringLiteral("600222333"));
    QVERIFY(!channel.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QQuickItem* hold = itemIn(view, QStringLiteral("holdButton"));
    QTRY_VERIFY_WITH_TIMEOUT(shown(hold), 3000);
    QCOMPARE(hold->property("icon").toString(), QStringLiteral("pauseIcon"));

    const QString path = QStringLiteral("/channel/%1/hold").arg(channel);
    QVERIFY(click(hold));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("POST"), path), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0)->property("hold").toBool(), 5000);
    QCOMPARE(hold->property("icon").toString(), QStringLiteral("playIcon"));

    QVERIFY(click(hold));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("DELETE"), path), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0)->property("hold").toBool(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(hold->property("icon").toString(), QStringLiteral("pauseIcon"), 3000);
    QCOMPARE(m_fixture.service->count(QStringLiteral("POST"), path), 1);
}

void tst_callFlows::blindTransferFromSearchBar()
{
    const QString channel = placeDeskCall(QStringLiteral("600444555"));
    QVERIFY(!channel.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QVERIFY(openTab(0));
    QTRY_COMPARE_WITH_TIMEOUT(core::instance()->currentChannelId(), channel, 5000);

    // The number to hand the call on to, then the bar's transfer button.
    QQuickItem* bar = itemIn(m_root, QStringLiteral("callSearch"));
    itemIn(bar, QStringLiteral("input"))->forceActiveFocus();
    typeText(QStringLiteral("102"));
    QVERIFY(click(itemIn(bar, QStringLiteral("transferButton"))));
    QQuickItem* blind = itemIn(itemIn(bar, QStringLiteral("transferSelector")), QStringLiteral("blindTransfer"));
    QVERIFY(click(blind));
    const QString path = QStringLiteral("/channel/%1/transfer").arg(channel);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("POST"), path), 1, 5000);
    QCOMPARE(lastBody(*m_fixture.service, "POST", path), QByteArray("exten=102"));
    QCOMPARE(m_fixture.service->count(QStringLiteral("POST"), QStringLiteral("/channel/%1/atxfer").arg(channel)), 0);
    // Handed on, the call is over for the user.
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QCOMPARE(callCount(), 0);
}

void tst_callFlows::blindTransferFromContactRow()
{
    const QString channel = placeDeskCall(QStringLiteral("600666777"));
    QVERIFY(!channel.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QVERIFY(openTab(0));
    QTRY_COMPARE_WITH_TIMEOUT(core::instance()->currentChannelId(), channel, 5000);

    // The list narrowed to one colleague, whose row shows its buttons under the pointer.
    QQuickItem* bar = itemIn(m_root, QStringLiteral("callSearch"));
    itemIn(bar, QStringLiteral("input"))->forceActiveFocus();
    typeText(QStringLiteral("Lindqvist"));
    QQuickItem* list = itemIn(m_root, QStringLiteral("contactsListView"));
    QVERIFY(list);
    // The view lays the filtered rows out on its next frame.
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), core::instance()->contactsModel()->size(), 5000);
    nextFrame();
    QQuickItem* area = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((area = shownItemIn(list, QStringLiteral("contactArea"))), 5000);
    QTest::mouseMove(m_root, area->mapToScene(QPointF(area->width() / 3, area->height() / 2)).toPoint());
    QQuickItem* dropdown = itemIn(area->parentItem(), QStringLiteral("transfersDropdown"));
    QTRY_VERIFY_WITH_TIMEOUT(shown(dropdown), 3000);
    QTest::mouseMove(m_root, dropdown->mapToScene(QPointF(dropdown->width() / 2, dropdown->height() / 2)).toPoint());
    QVERIFY(click(dropdown));
    QTRY_VERIFY_WITH_TIMEOUT(dropdown->property("expanded").toBool(), 3000);

    // The first number's options, reached with the pointer as the user would.
    QQuickItem* accordion = itemIn(dropdown, QStringLiteral("accordion0"));
    QQuickItem* options = itemIn(accordion, QStringLiteral("options"));
    QVERIFY(options);
    // Unfolded: the options are no longer cut off by the folding row.
    QTRY_VERIFY_WITH_TIMEOUT(accordion->height() >= options->y() + options->height(), 3000);
    const QString number = options->property("currentNumber").toString();
    QVERIFY2(number == QLatin1String("102") || number == QLatin1String("0048610015838"), qPrintable(number));
    QQuickItem* blind = itemIn(options, QStringLiteral("blindTransfer"));
    QTRY_VERIFY_WITH_TIMEOUT(shown(blind), 3000);
    QTest::mouseMove(m_root, blind->mapToScene(QPointF(blind->width() / 2, blind->height() / 2)).toPoint());
    QVERIFY(click(blind));
    const QString path = QStringLiteral("/channel/%1/transfer").arg(channel);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("POST"), path), 1, 5000);
    QCOMPARE(lastBody(*m_fixture.service, "POST", path), "exten=" + number.toLatin1());
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
}

void tst_callFlows::softphoneIncomingCall()
{
    auto* engine = static_cast<sipengine::FakeEngine*>(sipProxy::instance()->engine());
    QVERIFY(engine);
    core::instance()->setDefaultAccountId(kSoft);
    const int slot = engine->remoteInvite({{"X-GUID", "call-sip-1"}});
    QVERIFY(slot >= 0);

    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QCOMPARE(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelRinging));
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QVERIFY(click(itemIn(view, QStringLiteral("answerButton"))));
    const std::string answered = std::to_string(slot) + " 200";
    QTRY_VERIFY_WITH_TIMEOUT(!engine->sent().empty() && engine->sent().back() == answered, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelUp), 5000);
    // The softphone's own controls.
    QTRY_VERIFY_WITH_TIMEOUT(shown(itemIn(view, QStringLiteral("micButton"))), 3000);

    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isActive(slot), 5000);
    QCOMPARE(engine->sent().back(), std::to_string(slot) + " BYE");
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    // All of it went through the softphone, nothing through the service.
    for (const QString& request : m_fixture.apiRequests())
        QVERIFY2(!request.contains(QLatin1String("/channel/")), qPrintable(request));
}

void tst_callFlows::otherProgramActive()
{
    m_otherProgram = std::make_unique<QWindow>();
    m_otherProgram->resize(100, 100);
    m_otherProgram->show();
    m_otherProgram->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_otherProgram.get()));
}

// The service announces a call for the softphone; its INVITE carries the
// channel but no "X-GUID". The pop-up's tab keeps the service's id and gains
// the softphone call, which its Hangup ends.
void tst_callFlows::popupHangupOfSoftphoneCallWithoutGuid()
{
    auto* engine = static_cast<sipengine::FakeEngine*>(sipProxy::instance()->engine());
    QVERIFY(engine);
    core::instance()->setDefaultAccountId(kSoft);
    otherProgramActive();
    const QString channel = ring(kSoft, QStringLiteral("101"));
    QTRY_VERIFY_WITH_TIMEOUT(callWindow(), 5000);
    QQuickWindow* popup = callWindow();
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    const int slot = engine->remoteInvite({{"X-ChannelID", channel.toStdString()}});
    QVERIFY(slot >= 0);
    const int id = core::instance()->callIdBase() + slot;
    callsTabView* view = core::instance()->callsTabView();
    QTRY_VERIFY_WITH_TIMEOUT(view->getTabByPjsipCallId(id), 5000);
    QVERIFY(!view->getTabByPjsipCallId(id)->id().isEmpty());
    QCOMPARE(view->allTabsCount(), 1);
    QVERIFY(callWindow() == popup);

    m_fixture.service->clearRequests();
    QVERIFY(click(itemIn(popup, QStringLiteral("hangupButton"))));
    // The softphone declines the call it shows.
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isActive(slot), 5000);
    QCOMPARE(engine->sent().back(), std::to_string(slot) + " 603");
    QTRY_VERIFY_WITH_TIMEOUT(!callWindow(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!view->getTabByPjsipCallId(id), 5000);
    QCOMPARE(m_fixture.service->count(QStringLiteral("DELETE"), QStringLiteral("/channel/") + channel), 0);
}

// A call placed on the softphone shows at once, before the service has named it.
void tst_callFlows::stripEndCallOfUnmatchedSoftphoneCall()
{
    auto* engine = static_cast<sipengine::FakeEngine*>(sipProxy::instance()->engine());
    QVERIFY(engine);
    core::instance()->setDefaultAccountId(kSoft);
    QQuickItem* input = itemIn(itemIn(m_root, QStringLiteral("callSearch")), QStringLiteral("input"));
    input->forceActiveFocus();
    typeText(QStringLiteral("600765432"));
    QTest::keyClick(m_root, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(int(engine->invites().size()) > 0, true, 5000);
    const int slot = engine->invites().back().slot;
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QCOMPARE(stripTab(0)->property("identifier").toString(), QString());
    QCOMPARE(stripTab(0)->property("direction").toInt(), int(YODTypes::CallOutgoing));

    // The strip's own button shows while another tab is open.
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0)->property("selected").toBool(), 3000);
    // The own tab, all profile icon while calls are shown: the first click
    // selects it and opens the profile list, the second closes the list.
    QQuickItem* icon = itemIn(m_root, QStringLiteral("profileIcon"));
    QVERIFY(shown(icon));
    QVERIFY(click(icon));
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0)->property("selected").toBool(), 3000);
    QQuickItem* selector = itemIn(m_root, QStringLiteral("profileSelector"));
    QTRY_VERIFY_WITH_TIMEOUT(selector->property("expanded").toBool(), 3000);
    QVERIFY(click(icon));
    QTRY_VERIFY_WITH_TIMEOUT(!selector->property("expanded").toBool(), 3000);
    QVERIFY(click(itemIn(stripTab(0), QStringLiteral("endCallButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isActive(slot), 5000);
    QCOMPARE(engine->sent().back(), std::to_string(slot) + " CANCEL");
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    for (const QString& request : m_fixture.apiRequests())
        QVERIFY2(!request.contains(QLatin1String("/channel/")), qPrintable(request));
}

// Someone other than the SIP server sends an INVITE naming the service's
// call and channel: it rings in a tab of its own, and the service's tab keeps
// its call.
void tst_callFlows::strangerInviteNeverJoinsAServiceTab()
{
    auto* engine = static_cast<sipengine::FakeEngine*>(sipProxy::instance()->engine());
    QVERIFY(engine);
    core::instance()->setDefaultAccountId(kSoft);
    const QString channel = ring(kSoft, QStringLiteral("101"));
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    const QString callId = stripTab(0)->property("identifier").toString();
    QVERIFY(!callId.isEmpty());

    const int slot =
        engine->remoteInvite({{"X-GUID", callId.toStdString()}, {"X-ChannelID", channel.toStdString()}}, "127.0.0.2");
    QVERIFY(slot >= 0);
    const int id = core::instance()->callIdBase() + slot;
    callsTabView* view = core::instance()->callsTabView();
    QTRY_VERIFY_WITH_TIMEOUT(view->getTabByPjsipCallId(id), 5000);
    QVERIFY(view->getTabByPjsipCallId(id) != view->getTabById(callId));
    QCOMPARE(view->getTabById(callId)->pjsipCallId(), QString());
    QCOMPARE(view->allTabsCount(), 2);
    // Its end takes only its own tab.
    QVERIFY(engine->remoteCancel(slot));
    QTRY_VERIFY_WITH_TIMEOUT(!view->getTabByPjsipCallId(id), 5000);
    QVERIFY(view->getTabById(callId));
    QCOMPARE(view->allTabsCount(), 1);
}

QTEST_MAIN(tst_callFlows)
#include "tst_callflows.moc"
