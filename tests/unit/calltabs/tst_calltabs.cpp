// The call-tab model: who holds a tab and when it goes, visible and hidden
// rows, the current tab, the hold pass and hang-up as the service receives
// them, the automations of a removal, and the empty answers of the lookups.
#include "restfixture.h"

#include "callstabview.h"
#include "core.h"
#include "listmodel.h"
#include "models/automationitem.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "models/deviceitem.h"
#include "models/localchannelcontainer.h"
#include "sip/sipproxy.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QUrlQuery>

#include <memory>

namespace {

// Guards s_coreLog, since Qt calls a message handler in whichever thread logs.
QMutex s_logMutex;
QStringList s_coreLog;
// The handler found at start: capture passes messages on to it, and cleanupTestCase puts it back.
QtMessageHandler s_previous = nullptr;

// Keeps debug lines of the "core" category for logged() and forwards every message, so the test
// output stays complete.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "core") == 0) {
        QMutexLocker lock(&s_logMutex);
        s_coreLog.append(text);
    }
    // The lock ended with the block above, so a slow handler, or one that logs, does not hold up
    // s_logMutex.
    if (s_previous)
        s_previous(type, context, text);
}

// Searches for a part of a line, so the checks need only the fixed words and not the values logged
// around them.
bool logged(const QString& text)
{
    QMutexLocker lock(&s_logMutex);
    for (const QString& line : qAsConst(s_coreLog))
        if (line.contains(text))
            return true;
    return false;
}

// Row ids in model order, so one comparison checks both membership and order.
QStringList ids(const listModel* model)
{
    QStringList out;
    for (listItem* row : model->rows())
        out.append(row->id());
    return out;
}

// Appends a device row to one of a tab's device lists. The defaults describe a device of no type
// without a softphone call, for which the id is -1.
deviceItem* addDevice(localChannelContainer* devices, const QString& channelId, const QString& accountId,
                      const QString& type = QString(), int pjsipCallId = -1)
{
    auto* device = new deviceItem(devices);
    device->setChannelId(channelId);
    device->setAccountId(accountId);
    device->setDeviceType(type);
    device->setPjsipCallId(pjsipCallId);
    devices->appendRow(device);
    return device;
}

} // namespace

// Each case gets a new callsTabView, fills it with tabs from makeTab as the service side
// (appendTabByApi) or the softphone side (appendTabByPjsip) would, and then checks the models, the
// current tab, core's copies of it and the requests that reached the service. The view deletes
// tabs it lets go, so cases watch them through the QPointers in m_made. Requests are asynchronous:
// call settle before reading requestsSeen, or a missing request and a late one look alike.
class tst_callTabs : public QObject {
    Q_OBJECT

public slots:
    // The desktop's URL handler for the automations' test scheme.
    void openUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void holders_data();
    void holders();
    void firstTabBecomesCurrent();
    void fourthTabIsHidden();
    void activatingHiddenTabSwaps();
    void removingVisibleTabPromotesHidden_data();
    void removingVisibleTabPromotesHidden();
    void removingHiddenTab();
    void arrivalMakesCurrent_data();
    void arrivalMakesCurrent();
    void clearExcept();
    void removeSipTabs();
    void unknownPjsipIdChangesNothing();
    void removalDropsPopup();
    void removalFiresNoAnswerThenHangup_data();
    void removalFiresNoAnswerThenHangup();
    void emptyAnswers();
    void defaultRingingChannel_data();
    void defaultRingingChannel();
    void softphoneChannel();
    void transferLookups();
    void moveToDevice();
    void contactName();

    void holdPassDeviceTypes_data();
    void holdPassDeviceTypes();
    void holdPassChoosesCalls();
    void holdPassReleasesCurrent_data();
    void holdPassReleasesCurrent();
    void holdPassWithoutCurrentSendsNothing();
    void forceHold_data();
    void forceHold();
    void hangup();

private:
    // Incoming and answered unless told otherwise, so that it does not take
    // the current tab by arriving.
    callTab* makeTab(const QString& id, const QString& accountId = QStringLiteral("acc-1"), int direction = 0,
                     int status = 6);
    // Holds by the service side, in order.
    void addByApi(const QStringList& tabIds);
    // What reached the service since init, as "METHOD path".
    QStringList requestsSeen(const QString& pathPrefix = QStringLiteral("/channel/"));
    // Lets the replies of n requests come back, then a little more for strays.
    void settle(int n);

    // Started and signed in once for the whole run; init only clears its recorded requests.
    restFixture m_fixture;
    // Rebuilt for every case and data row, so no tab or current tab carries over.
    std::unique_ptr<callsTabView> m_tabs;
    // By tab id. An entry turns null when its tab is deleted, which makes a null value the test
    // for deletion.
    QHash<QString, QPointer<callTab>> m_made;
    QList<QUrl> m_opened;
    // Replies received by the access manager since init, whatever their request; settle compares
    // against it.
    int m_finished = 0;
};

// The log handler goes in first, so that nothing logged during sign-in is missed. The counter is
// connected before sign-in too, but init resets it before each case.
void tst_callTabs::initTestCase()
{
    s_previous = qInstallMessageHandler(capture);
    // Without this rule the category's debug lines may be switched off and never reach capture.
    QLoggingCategory::setFilterRules(QStringLiteral("core.debug=true"));
    QDesktopServices::setUrlHandler(QStringLiteral("ravutest"), this, "openUrl");
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    connect(accessManager::instance(), &QNetworkAccessManager::finished, this, [this] { ++m_finished; });
    QVERIFY(m_fixture.signIn());
}

void tst_callTabs::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("ravutest"));
    qInstallMessageHandler(s_previous);
}

// Puts back what cases change in the singletons: core's view pointer, the automation list and the
// softphone's provisioning. The default account and the last selected account are not reset, so a
// case that depends on them sets them itself.
void tst_callTabs::init()
{
    m_tabs = std::make_unique<callsTabView>();
    core::instance()->setCallsTabView(m_tabs.get());
    core::instance()->automationListModel()->clear(true);
    // No account and not provisioned; softphoneChannel relies on starting from this.
    sipProxy::instance()->setProvisioned(QString(), false);
    m_made.clear();
    m_opened.clear();
    m_fixture.service->clearRequests();
    m_finished = 0;
    QMutexLocker lock(&s_logMutex);
    s_coreLog.clear();
}

// The order matters: core lets go of the view first, then late replies are served while the view
// still exists, and only then is it destroyed.
void tst_callTabs::cleanup()
{
    core::instance()->setCallsTabView(nullptr);
    core::instance()->automationListModel()->clear(true);
    // Replies of this case must not count in the next one.
    QTest::qWait(20);
    m_tabs.reset();
}

// Every value is derived from the id: tab "A" gets number 10A and channel ch-A. The tab is a child
// of the view, so one that is never appended goes with it. Making an id a second time replaces its
// entry in m_made.
callTab* tst_callTabs::makeTab(const QString& id, const QString& accountId, int direction, int status)
{
    auto* tab = new callTab(m_tabs.get());
    tab->setId(id);
    tab->setAccountId(accountId);
    tab->setCallDirection(direction);
    tab->setChannelStatus(status);
    tab->setCallNumber(QStringLiteral("10") + id);
    tab->setChannelId(QStringLiteral("ch-") + id);
    m_made.insert(id, tab);
    return tab;
}

// Uses the tab a case has prepared under the id, or makes one with the defaults. After a deletion
// the entry is null, so the same id gives a new tab.
void tst_callTabs::addByApi(const QStringList& tabIds)
{
    for (const QString& id : tabIds)
        m_tabs->appendTabByApi(m_made.value(id) ? m_made.value(id).data() : makeTab(id));
}

// The default prefix leaves out requests that have nothing to do with calls.
QStringList tst_callTabs::requestsSeen(const QString& pathPrefix)
{
    QStringList out;
    for (const ravuservice::RecordedRequest& request : m_fixture.service->requests())
        if (request.path.startsWith(pathPrefix))
            out.append(request.method + QLatin1Char(' ') + request.path);
    return out;
}

// Waiting for n replies proves the expected requests went out; the extra 100 ms lets an unwanted
// one arrive and be seen. With n = 0 only that pause remains, which is how cases check that
// nothing is sent.
void tst_callTabs::settle(int n)
{
    QTRY_VERIFY_WITH_TIMEOUT(m_finished >= n, 5000);
    QTest::qWait(100);
}

// Holder events, one letter pair each: "a+" / "a-" the service side appends
// or releases, "p+" / "p-" the softphone side, "c" clearExcept with nothing
// kept, "s" removeSipTabs.
void tst_callTabs::holders_data()
{
    // The two sides do not weigh the same. A release by the service removes the tab only if the
    // softphone does not hold it, while a release by the softphone removes it even if the service
    // still does.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("count");

    QTest::newRow("service holds") << QStringList{"a+"} << true << 1;
    QTest::newRow("softphone holds") << QStringList{"p+"} << true << 1;
    QTest::newRow("service releases") << QStringList{"a+", "a-"} << false << 0;
    QTest::newRow("softphone releases") << QStringList{"p+", "p-"} << false << 0;
    QTest::newRow("both, appended once") << QStringList{"a+", "p+"} << true << 1;
    // Holding is a state and not a counter: a second append from the same side adds no row.
    QTest::newRow("service twice, appended once") << QStringList{"a+", "a+"} << true << 1;
    QTest::newRow("both, service releases") << QStringList{"p+", "a+", "a-"} << true << 1;
    // The service has not let go here, yet the tab ends with the softphone's call.
    QTest::newRow("both, softphone releases") << QStringList{"a+", "p+", "p-"} << false << 0;
    QTest::newRow("service releases through clearExcept") << QStringList{"a+", "c"} << false << 0;
    QTest::newRow("both survive clearExcept") << QStringList{"a+", "p+", "c"} << true << 1;
    QTest::newRow("softphone only survives clearExcept") << QStringList{"p+", "c"} << true << 1;
    QTest::newRow("softphone restart ends it") << QStringList{"a+", "p+", "s"} << false << 0;
    // The first release leaves the tab to the softphone, the second ends it.
    QTest::newRow("released service side, then softphone") << QStringList{"a+", "p+", "a-", "p-"} << false << 0;
}

// Plays the events on one tab and then compares three views of the result: whether the object
// still exists, how many rows both models hold, and which tab is current. With a single tab, the
// current one is either that tab or none.
void tst_callTabs::holders()
{
    QFETCH(QStringList, events);
    QFETCH(bool, shown);
    QFETCH(int, count);

    QPointer<callTab> tab = makeTab(QStringLiteral("A"));
    tab->setPjsipCallId(QStringLiteral("7"));
    for (const QString& event : qAsConst(events)) {
        // A row that releases the tab too early must fail here and not use a deleted object.
        QVERIFY2(tab, "a released tab was used again");
        if (event == "a+")
            m_tabs->appendTabByApi(tab);
        else if (event == "a-")
            m_tabs->removeTabByApi(tab);
        else if (event == "p+")
            m_tabs->appendTabByPjsip(tab);
        else if (event == "p-")
            m_tabs->removeTabByPjsip(tab);
        else if (event == "c")
            m_tabs->clearExcept({});
        else if (event == "s")
            m_tabs->removeSipTabs();
    }
    // A tab is deleted as soon as it is no longer shown.
    QCOMPARE(!tab.isNull(), shown);
    QCOMPARE(m_tabs->allTabsCount(), count);
    QCOMPARE(m_tabs->visibleModel()->size() + m_tabs->hiddenModel()->size(), count);
    QCOMPARE(m_tabs->currentTab(), shown ? tab.data() : nullptr);
}

// Follows one softphone call from arrival to removal. The first tab becomes current without being
// asked, and the change reaches three places: the activation signal with the row, sipProxy with
// the call id as a number, and core's number and channel.
void tst_callTabs::firstTabBecomesCurrent()
{
    QSignalSpy activated(m_tabs.get(), &callsTabView::activationFinished);
    QSignalSpy counted(m_tabs.get(), &callsTabView::allTabsCountChanged);
    QSignalSpy softphone(sipProxy::instance(), &sipProxy::sigChangeCurrentCallId);
    callTab* tab = makeTab(QStringLiteral("A"));
    tab->setPjsipCallId(QStringLiteral("12"));
    m_tabs->appendTabByPjsip(tab);

    QCOMPARE(m_tabs->currentTab(), tab);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().at(0).toInt(), 0);
    QCOMPARE(counted.count(), 1);
    QCOMPARE(softphone.count(), 1);
    QCOMPARE(softphone.first().at(0).toInt(), 12);
    QCOMPARE(core::instance()->currentPhoneNumber(), QStringLiteral("10A"));
    QCOMPARE(core::instance()->currentChannelId(), QStringLiteral("ch-A"));
    QVERIFY(logged(QStringLiteral("CREATED BY pjsip/api 1/0")));
    QVERIFY(logged(QStringLiteral("APPEND: ")));
    QVERIFY(logged(QStringLiteral("TAB: ")));

    // The last tab gone: no current call anywhere.
    softphone.clear();
    // Found by the call id, here a number, though the tab stores it as the text "12".
    m_tabs->removeTabByPjsip(12);
    QCOMPARE(m_tabs->currentTab(), nullptr);
    QCOMPARE(softphone.count(), 1);
    // The value that tells the softphone no call is current.
    QCOMPARE(softphone.first().at(0).toInt(), -1);
    QCOMPARE(core::instance()->currentPhoneNumber(), QString());
    QCOMPARE(core::instance()->currentChannelId(), QString());
    QVERIFY(logged(QStringLiteral("REMOVE: ")));
    QVERIFY(logged(QStringLiteral("REMOVE: removeTabByPjsip callId: 12")));
}

// Three rows are visible at most; further tabs go to the hidden model in order of arrival.
void tst_callTabs::fourthTabIsHidden()
{
    addByApi({"A", "B", "C", "D"});
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"A", "B", "C"}));
    QCOMPARE(ids(m_tabs->hiddenModel()), QStringList({"D"}));
    QCOMPARE(m_tabs->allTabsCount(), 4);
    QCOMPARE(m_tabs->property("allTabsCount").toInt(), 4);
    // The tab index runs over the visible rows, then the hidden ones.
    QCOMPARE(m_tabs->getTabByIndex(3), m_made.value("D").data());
    QCOMPARE(m_tabs->tabId(3), QStringLiteral("D"));
    // With four tabs the indexes run from 0 to 3, so 4 gives null.
    QCOMPARE(m_tabs->getTabByIndex(4), nullptr);
}

// Visible A B C and hidden D E become visible B C D and hidden E A: the first visible tab moves to
// the end of the hidden ones, and the activated tab takes the last visible place.
void tst_callTabs::activatingHiddenTabSwaps()
{
    // Incoming calls: none of them takes the current tab by itself.
    for (const char* id : {"A", "B", "C", "D", "E"})
        makeTab(id, QStringLiteral("acc-1"), 0);
    addByApi({"A", "B", "C", "D", "E"});
    QCOMPARE(m_tabs->currentTab(), m_made.value("A").data());
    QSignalSpy activated(m_tabs.get(), &callsTabView::activationFinished);

    m_tabs->activateTab(3);
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"B", "C", "D"}));
    QCOMPARE(ids(m_tabs->hiddenModel()), QStringList({"E", "A"}));
    QCOMPARE(activated.count(), 1);
    // The row reported is the one after the move, 2, not the index 3 that was passed in.
    QCOMPARE(activated.first().at(0).toInt(), 2);
    QCOMPARE(m_tabs->currentTab(), m_made.value("D").data());
    QCOMPARE(core::instance()->currentChannelId(), QStringLiteral("ch-D"));
    QCOMPARE(m_tabs->allTabsCount(), 5);

    // A visible tab stays where it is.
    activated.clear();
    // Lookup by id; C sits in row 1 since the swap, and no row moves.
    m_tabs->activateTab(QStringLiteral("C"));
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"B", "C", "D"}));
    QCOMPARE(activated.first().at(0).toInt(), 1);
    QCOMPARE(m_tabs->currentTab(), m_made.value("C").data());

    // Nothing at all for an index or id that names no tab.
    activated.clear();
    // One past the last of five tabs.
    m_tabs->activateTab(5);
    m_tabs->activateTab(-1);
    m_tabs->activateTab(QStringLiteral("nope"));
    QCOMPARE(activated.count(), 0);
    QCOMPARE(m_tabs->currentTab(), m_made.value("C").data());
}

void tst_callTabs::removingVisibleTabPromotesHidden_data()
{
    QTest::addColumn<bool>("bySoftphone");
    QTest::addColumn<QString>("current");
    QTest::newRow("service lets go: no new current tab") << false << QString();
    QTest::newRow("softphone lets go: first visible tab is current") << true << QStringLiteral("B");
}

// A sits in the first visible row and D is hidden. Whichever way A goes, D must fill the free
// place behind B and C, and the count must be announced once. What differs is the current tab
// afterwards: none, or the first visible one, B.
void tst_callTabs::removingVisibleTabPromotesHidden()
{
    QFETCH(bool, bySoftphone);
    QFETCH(QString, current);
    callTab* a = makeTab(QStringLiteral("A"));
    a->setPjsipCallId(QStringLiteral("3"));
    m_tabs->appendTabByPjsip(a);
    addByApi({"B", "C", "D"});
    QCOMPARE(m_tabs->currentTab(), a);
    QSignalSpy counted(m_tabs.get(), &callsTabView::allTabsCountChanged);

    if (bySoftphone) {
        m_tabs->removeTabByPjsip(3);
    } else {
        // The softphone still holds the tab: first the service must let go.
        m_tabs->removeTabByApi(a);
        QVERIFY(m_made.value("A"));
        // Removes the tab whatever still holds it, unlike the release by the service just before,
        // which left it in place.
        m_tabs->removeTab(a);
    }
    QVERIFY(!m_made.value("A"));
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"B", "C", "D"}));
    QCOMPARE(ids(m_tabs->hiddenModel()), QStringList());
    QCOMPARE(m_tabs->allTabsCount(), 3);
    QCOMPARE(counted.count(), 1);
    // For the empty id m_made has no entry and gives null, which stands for no current tab.
    QCOMPARE(m_tabs->currentTab(), m_made.value(current).data());
}

// Removing from the hidden rows must not move a visible one or touch the current tab, even though
// B is not in the first row.
void tst_callTabs::removingHiddenTab()
{
    addByApi({"A", "B", "C", "D", "E"});
    m_tabs->activateTab(QStringLiteral("B"));
    m_tabs->removeTabByApi(m_made.value("D"));
    QVERIFY(!m_made.value("D"));
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"A", "B", "C"}));
    QCOMPARE(ids(m_tabs->hiddenModel()), QStringList({"E"}));
    QCOMPARE(m_tabs->allTabsCount(), 4);
    QCOMPARE(m_tabs->currentTab(), m_made.value("B").data());
}

// A new call takes over only if it is outgoing and on the current tab's account; the two false
// rows each break one of these conditions.
void tst_callTabs::arrivalMakesCurrent_data()
{
    QTest::addColumn<QString>("accountId");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("becomesCurrent");
    QTest::newRow("outgoing, same account") << QStringLiteral("acc-1") << 1 << true;
    QTest::newRow("incoming, same account") << QStringLiteral("acc-1") << 0 << false;
    QTest::newRow("outgoing, other account") << QStringLiteral("acc-2") << 1 << false;
}

// A, B and C fill the visible rows, so N arrives as the fourth. In the first data row it ends up
// visible and current; otherwise it stays hidden and A remains current.
void tst_callTabs::arrivalMakesCurrent()
{
    QFETCH(QString, accountId);
    QFETCH(int, direction);
    QFETCH(bool, becomesCurrent);
    // The new call arrives hidden: becoming current also brings it forward.
    addByApi({"A", "B", "C"});
    m_tabs->activateTab(QStringLiteral("A"));
    callTab* fresh = makeTab(QStringLiteral("N"), accountId, direction);
    m_tabs->appendTabByApi(fresh);
    QCOMPARE(m_tabs->currentTab(), becomesCurrent ? fresh : m_made.value("A").data());
    QCOMPARE(m_tabs->visibleModel()->rows().contains(fresh), becomesCurrent);
    QCOMPARE(m_tabs->allTabsCount(), 4);
}

// clearExcept stands for a service update: tabs held by the service and not named in it are
// released, while a softphone tab is left alone. Starting from S A B visible and C D hidden,
// keeping B and D drops A and C, and D moves up behind B.
void tst_callTabs::clearExcept()
{
    callTab* softphoneOnly = makeTab(QStringLiteral("S"));
    softphoneOnly->setPjsipCallId(QStringLiteral("4"));
    m_tabs->appendTabByPjsip(softphoneOnly);
    addByApi({"A", "B", "C", "D"});
    m_tabs->activateTab(QStringLiteral("B"));

    // The update still names B and D; the current tab stays and is re-sent.
    m_made.value("B")->setCallNumber(QStringLiteral("555"));
    m_tabs->clearExcept({m_made.value("B"), m_made.value("D")});
    QVERIFY(!m_made.value("A"));
    QVERIFY(!m_made.value("C"));
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"S", "B", "D"}));
    QCOMPARE(m_tabs->allTabsCount(), 3);
    QCOMPARE(m_tabs->currentTab(), m_made.value("B").data());
    // The number was changed after activation, so core can only know 555 because the current tab
    // was sent again.
    QCOMPARE(core::instance()->currentPhoneNumber(), QStringLiteral("555"));
    QVERIFY(logged(QStringLiteral("clearExcept")));

    // The current tab released: the first visible one is chosen.
    m_tabs->clearExcept({m_made.value("D")});
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"S", "D"}));
    QCOMPARE(m_tabs->currentTab(), softphoneOnly);

    // Nothing the service holds is left; the softphone's tab stays.
    m_tabs->clearExcept({});
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"S"}));
    QCOMPARE(m_tabs->currentTab(), softphoneOnly);
}

// A softphone restart ends each tab the softphone holds, even though the service holds B, D and E
// as well. Visible A B C and hidden D E shrink to A and C, with nothing left to move up.
void tst_callTabs::removeSipTabs()
{
    addByApi({"A", "B", "C", "D", "E"});
    for (const QString id : {"B", "D", "E"}) {
        // The letter's character code gives each tab its own call id, for example 66 for B.
        m_made.value(id)->setPjsipCallId(QString::number(id.at(0).unicode()));
        m_tabs->appendTabByPjsip(m_made.value(id));
    }
    m_tabs->removeSipTabs();
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"A", "C"}));
    QCOMPARE(ids(m_tabs->hiddenModel()), QStringList());
    QCOMPARE(m_tabs->allTabsCount(), 2);
    QCOMPARE(m_tabs->currentTab(), m_made.value("A").data());
}

// A release that matches no tab, or that comes with a null tab, is logged and must leave the rows,
// the count and the current tab as they were, without a new activation.
void tst_callTabs::unknownPjsipIdChangesNothing()
{
    addByApi({"A", "B"});
    QSignalSpy activated(m_tabs.get(), &callsTabView::activationFinished);
    m_tabs->removeTabByPjsip(99);
    m_tabs->removeTabByApi(nullptr);
    QVERIFY(logged(QStringLiteral("Couldn't remove tab by pjsipId")));
    QVERIFY(logged(QStringLiteral("Couldn't remove tab by api")));
    QCOMPARE(ids(m_tabs->visibleModel()), QStringList({"A", "B"}));
    QCOMPARE(m_tabs->allTabsCount(), 2);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(m_tabs->currentTab(), m_made.value("A").data());
}

// A tab can also be listed in the incoming calls model. That row has to go together with the tab,
// or the model would keep a pointer to a deleted object.
void tst_callTabs::removalDropsPopup()
{
    addByApi({"A", "B"});
    // Put there by hand, because appending a tab does not do so by itself in this case.
    m_tabs->incomingCallsModel()->appendRow(m_made.value("B"));
    m_tabs->removeTabByApi(m_made.value("B"));
    QCOMPARE(m_tabs->incomingCallsModel()->size(), 0);
    QVERIFY(!m_made.value("B"));
    // The QML reads the three models through its properties.
    QCOMPARE(m_tabs->property("incommingCalls").value<QObject*>(), m_tabs->incomingCallsModel());
    QCOMPARE(m_tabs->property("visibleTabs").value<QObject*>(), m_tabs->visibleModel());
    QCOMPARE(m_tabs->property("hiddenTabs").value<QObject*>(), m_tabs->hiddenModel());
}

// Code 361 joins in only for an outgoing call that was not answered, and then runs before 360.
void tst_callTabs::removalFiresNoAnswerThenHangup_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("outgoing, still ringing") << 1 << 5 << QList<int>{361, 360};
    QTest::newRow("outgoing, answered") << 1 << 6 << QList<int>{360};
    QTest::newRow("incoming, ringing") << 0 << 5 << QList<int>{360};
}

// Each removal path is tried with a new tab. For an outgoing call with status 5 the paths opened
// must be /361/10A and then /360/10A, although the automation for 360 comes first in the list.
void tst_callTabs::removalFiresNoAnswerThenHangup()
{
    QFETCH(int, direction);
    QFETCH(int, status);
    QFETCH(QList<int>, codes);
    // Listed hang-up first: the order of the runs comes from the codes.
    for (int code : {360, 361}) {
        auto* automation = new automationItem(core::instance()->automationListModel());
        automation->setActionType(automationItem::OpenWebPage);
        automation->setWebUrl(QStringLiteral("ravutest://hit/%1/$(REMOTE_NUMBER)").arg(code));
        code == 360 ? automation->setTriggerOnCallHangup(true) : automation->setTriggerOnOutgoingCallNoAnswer(true);
        automation->selectedAccounts()->appendRow(new callModeItem(QStringLiteral("acc-1"), QString(), QString()));
        core::instance()->automationListModel()->appendRow(automation);
    }
    for (const bool bySoftphone : {false, true}) {
        m_opened.clear();
        callTab* tab = makeTab(QStringLiteral("A"), QStringLiteral("acc-1"), direction, status);
        // Stays -1 if the tab is never deleted, which fails the last check.
        int runsBeforeDeletion = -1;
        // Counts the runs at the moment of deletion. They must be complete by then, since the
        // automations take their values from the tab.
        connect(tab, &QObject::destroyed, this, [&] { runsBeforeDeletion = m_opened.size(); });
        if (bySoftphone) {
            m_tabs->appendTabByPjsip(tab);
            m_tabs->removeTabByPjsip(tab);
        } else {
            m_tabs->appendTabByApi(tab);
            m_tabs->removeTabByApi(tab);
        }
        QStringList expected;
        for (int code : qAsConst(codes))
            expected.append(QStringLiteral("/%1/10A").arg(code));
        QStringList paths;
        for (const QUrl& url : qAsConst(m_opened))
            paths.append(url.path());
        QCOMPARE(paths, expected);
        QCOMPARE(runsBeforeDeletion, codes.size());
    }
}

// Callers may hold an id or index whose call has just ended, so lookups answer with an empty
// value, false or null, and commands do nothing. Both sides of the range are tried: with three
// tabs, -1, 3 and 5 are outside.
void tst_callTabs::emptyAnswers()
{
    addByApi({"A", "B", "C"});
    QCOMPARE(m_tabs->tabId(-1), QString());
    QCOMPARE(m_tabs->channelId(5), QString());
    QCOMPARE(m_tabs->isAnswered(3), false);
    QCOMPARE(m_tabs->isAnswered(0), true);
    QCOMPARE(m_tabs->tabId(2), QStringLiteral("C"));
    QCOMPARE(m_tabs->channelId(1), QStringLiteral("ch-B"));
    // An invalid QVariant, not one that holds a null object.
    QVERIFY(!m_tabs->getMoveToDevice(3).isValid());
    QCOMPARE(m_tabs->getDefaultRingingChannelId(QStringLiteral("nope")), QString());
    QCOMPARE(m_tabs->isSoftPhoneChannel(QStringLiteral("nope")), false);
    QCOMPARE(m_tabs->isCallTransfered(QStringLiteral("nope")), false);
    // These return nothing; the case shows that they neither fail nor send anything.
    m_tabs->setTransferBlocked(QStringLiteral("nope"), true);
    m_tabs->hangupAllCalls(QStringLiteral("nope"));
    m_tabs->forceHoldCall(QStringLiteral("nope"), true);
    m_tabs->setTabContactName(QStringLiteral("nope"), QStringLiteral("x"));
    // Tabs without a softphone call have an empty pjsip call id: an empty key
    // must not find them.
    QCOMPARE(m_tabs->getTabByPjsipCallId(QString()), nullptr);
    QCOMPARE(m_tabs->getTabByIdOrPjsipCallId(QString()), nullptr);
    QCOMPARE(m_tabs->getTabByChannelId(QString()), nullptr);
    QCOMPARE(m_tabs->getTabByPjsipCallId(-1), nullptr);
    // With an empty id, a careless lookup would match the first tab without a softphone call and
    // hang it up.
    m_tabs->hangupAllCalls(QString());
    settle(0);
    QCOMPARE(requestsSeen(), QStringList());
}

void tst_callTabs::defaultRingingChannel_data()
{
    QTest::addColumn<QStringList>("ringingAccounts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the default account's device") << QStringList{"acc-2", "acc-def", "acc-3"} << "r1";
    QTest::newRow("other accounts: the first") << QStringList{"acc-2", "acc-3"} << "r0";
    QTest::newRow("nothing rings") << QStringList{} << "";
}

// The channel is chosen by the ringing device's account: the default account's device if it rings,
// else the first in the list. With acc-2, acc-def and acc-3 the channels are r0, r1 and r2, so r1
// is expected.
void tst_callTabs::defaultRingingChannel()
{
    QFETCH(QStringList, ringingAccounts);
    QFETCH(QString, expected);
    // Stays set in core after the case.
    core::instance()->setDefaultAccountId(QStringLiteral("acc-def"));
    callTab* tab = makeTab(QStringLiteral("A"));
    tab->setPjsipCallId(QStringLiteral("8"));
    for (int i = 0; i < ringingAccounts.size(); ++i)
        addDevice(tab->ringingDevices(), QStringLiteral("r%1").arg(i), ringingAccounts.at(i));
    m_tabs->appendTabByApi(tab);
    QCOMPARE(m_tabs->getDefaultRingingChannelId(QStringLiteral("A")), expected);
    // Found by the softphone's call id as well.
    QCOMPARE(m_tabs->getDefaultRingingChannelId(QStringLiteral("8")), expected);
}

// A channel is the softphone's when its device has the provisioned account. ch-none is the trap:
// its account is empty, and so is the softphone's before provisioning, so comparing the two alone
// would wrongly match.
void tst_callTabs::softphoneChannel()
{
    callTab* tab = makeTab(QStringLiteral("A"));
    addDevice(tab->localDevices(), QStringLiteral("ch-soft"), QStringLiteral("acc-soft"));
    addDevice(tab->localDevices(), QStringLiteral("ch-desk"), QStringLiteral("acc-desk"));
    addDevice(tab->localDevices(), QStringLiteral("ch-none"), QString());
    m_tabs->appendTabByApi(tab);
    // Not provisioned: no channel is the softphone's.
    QCOMPARE(m_tabs->isSoftPhoneChannel(QStringLiteral("ch-none")), false);
    sipProxy::instance()->setProvisioned(QStringLiteral("acc-soft"), true);
    QCOMPARE(m_tabs->isSoftPhoneChannel(QStringLiteral("ch-soft")), true);
    QCOMPARE(m_tabs->isSoftPhoneChannel(QStringLiteral("ch-desk")), false);
    QCOMPARE(m_tabs->isSoftPhoneChannel(QStringLiteral("ch-none")), false);
}

// Transfers name a call by the channel of one of its devices. D is hidden and ch-d1 differs from
// its own channel ch-D, so the search has to cover the hidden rows and the device rows.
void tst_callTabs::transferLookups()
{
    addByApi({"A", "B", "C", "D"});
    callTab* hidden = m_made.value("D");
    addDevice(hidden->localDevices(), QStringLiteral("ch-d1"), QStringLiteral("acc-1"));
    QCOMPARE(m_tabs->getTabByChannelId(QStringLiteral("ch-d1")), hidden);
    QCOMPARE(m_tabs->isCallTransfered(QStringLiteral("ch-d1")), false);
    // A transfer id that is not empty is what makes the call count as transferred.
    hidden->setAtxferId(QStringLiteral("x-1"));
    QCOMPARE(m_tabs->isCallTransfered(QStringLiteral("ch-d1")), true);
    m_tabs->setTransferBlocked(QStringLiteral("ch-d1"), true);
    QCOMPARE(hidden->transferBlocked(), true);
    m_tabs->setTransferBlocked(QStringLiteral("ch-d1"), false);
    QCOMPARE(hidden->transferBlocked(), false);
}

// Picks the device on the account last selected, m2, although m1 comes first in the list.
void tst_callTabs::moveToDevice()
{
    core::instance()->setLastSelectedAccountId(QStringLiteral("acc-2"));
    callTab* tab = makeTab(QStringLiteral("A"));
    addDevice(tab->moveDevices(), QStringLiteral("m1"), QStringLiteral("acc-1"));
    deviceItem* second = addDevice(tab->moveDevices(), QStringLiteral("m2"), QStringLiteral("acc-2"));
    m_tabs->appendTabByApi(tab);
    QCOMPARE(m_tabs->getMoveToDevice(0).value<QObject*>(), second);
}

// The tab is found by the softphone's call id, 21, not by its own id. Setting a contact name also
// marks the caller as being on the list.
void tst_callTabs::contactName()
{
    callTab* tab = makeTab(QStringLiteral("A"));
    tab->setPjsipCallId(QStringLiteral("21"));
    m_tabs->appendTabByPjsip(tab);
    m_tabs->setTabContactName(QStringLiteral("21"), QStringLiteral("Front Desk"));
    QCOMPARE(tab->name(), QStringLiteral("Front Desk"));
    QCOMPARE(tab->existsOnList(), true);
}

// The first local device decides whether the pass may hold a call. No device row, no type and SCCP
// are held; any other type only with a softphone call of its own, so SIP with id 5 is held and SIP
// with -1 is not.
void tst_callTabs::holdPassDeviceTypes_data()
{
    QTest::addColumn<bool>("withDevice");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("pjsipCallId");
    QTest::addColumn<bool>("held");
    QTest::newRow("no device row") << false << QString() << -1 << true;
    QTest::newRow("device of no type") << true << QString() << -1 << true;
    QTest::newRow("SCCP phone") << true << QStringLiteral("SCCP") << -1 << true;
    QTest::newRow("softphone") << true << QStringLiteral("SIP") << 5 << true;
    QTest::newRow("SIP phone, no softphone call") << true << QStringLiteral("SIP") << -1 << false;
    QTest::newRow("other type") << true << QStringLiteral("IAX") << -1 << false;
}

// A is current and B is the only candidate. B is incoming, so it does not take the current tab
// when it arrives, and the type of its device is all that varies.
void tst_callTabs::holdPassDeviceTypes()
{
    QFETCH(bool, withDevice);
    QFETCH(QString, type);
    QFETCH(int, pjsipCallId);
    QFETCH(bool, held);
    addByApi({"A"});
    callTab* other = makeTab(QStringLiteral("B"), QStringLiteral("acc-1"), 0);
    if (withDevice)
        addDevice(other->localDevices(), QStringLiteral("ch-B"), QStringLiteral("acc-1"), type, pjsipCallId);
    m_tabs->appendTabByApi(other);
    QCOMPARE(m_tabs->currentTab(), m_made.value("A").data());

    m_tabs->holdInactiveCalls();
    settle(held ? 1 : 0);
    QCOMPARE(requestsSeen(), held ? QStringList{"POST /channel/ch-B/hold"} : QStringList());
}

// B and H are the only calls to be held; each of the others differs from them in one property that
// rules it out. H also shows that the pass covers the hidden rows.
void tst_callTabs::holdPassChoosesCalls()
{
    addByApi({"A"});
    makeTab(QStringLiteral("B"), QStringLiteral("acc-1"), 0);                   // held
    makeTab(QStringLiteral("C"), QStringLiteral("acc-2"), 0);                   // other account
    makeTab(QStringLiteral("D"), QStringLiteral("acc-1"), 0)->setHold(true);    // already held
    makeTab(QStringLiteral("E"), QStringLiteral("acc-1"), 0)->setForcedHold(true); // hold pending
    makeTab(QStringLiteral("F"), QStringLiteral("acc-1"), 0, 5);               // still ringing
    makeTab(QStringLiteral("G"), QStringLiteral("acc-1"), 0)->setChannelId(QString()); // no channel
    makeTab(QStringLiteral("H"), QStringLiteral("acc-1"), 0);                   // held, hidden
    addByApi({"B", "C", "D", "E", "F", "G", "H"});
    // The current call is on hold, yet no DELETE may appear, because the pass was not asked to
    // release it.
    m_made.value("A")->setHold(true);
    QSignalSpy activated(m_tabs.get(), &callsTabView::activationFinished);

    m_tabs->holdInactiveCalls();
    // Pending until the service answers (here with an unknown channel).
    QVERIFY(m_made.value("B")->forcedHold());
    settle(2);
    QStringList seen = requestsSeen();
    // The two requests are under way together and may arrive in either order.
    seen.sort();
    QCOMPARE(seen, QStringList({"POST /channel/ch-B/hold", "POST /channel/ch-H/hold"}));
    // The pass ends by activating the current tab again.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().at(0).toInt(), 0);
    QCOMPARE(m_tabs->currentTab(), m_made.value("A").data());

    // A second pass finds the holds pending and sends nothing more.
    m_fixture.service->clearRequests();
    m_finished = 0;
    // The answers may have ended the pending state, so it is set again by hand.
    m_made.value("B")->setForcedHold(true);
    m_made.value("H")->setForcedHold(true);
    m_tabs->holdInactiveCalls();
    settle(0);
    QCOMPARE(requestsSeen(), QStringList());
}

void tst_callTabs::holdPassReleasesCurrent_data()
{
    QTest::addColumn<bool>("unholdCurrent");
    QTest::addColumn<bool>("currentHeld");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("release asked, current held") << true << true << QStringList{"DELETE /channel/ch-A/hold"};
    QTest::newRow("release asked, current not held") << true << false << QStringList{};
    QTest::newRow("no release asked") << false << true << QStringList{};
}

// Releasing the current call takes both the request to do so and a call that is on hold. A is the
// only tab, so no hold for another call can mix in.
void tst_callTabs::holdPassReleasesCurrent()
{
    QFETCH(bool, unholdCurrent);
    QFETCH(bool, currentHeld);
    QFETCH(QStringList, expected);
    addByApi({"A"});
    m_made.value("A")->setHold(currentHeld);
    m_tabs->holdInactiveCalls(unholdCurrent);
    settle(expected.size());
    QCOMPARE(requestsSeen(), expected);
}

// The pass judges other calls against the current one. Without it nothing may be held, and there
// is no tab to activate again at the end.
void tst_callTabs::holdPassWithoutCurrentSendsNothing()
{
    addByApi({"A", "B", "C"});
    // Released by the service: no tab is current afterwards.
    m_tabs->removeTabByApi(m_made.value("A"));
    QCOMPARE(m_tabs->currentTab(), nullptr);
    QSignalSpy activated(m_tabs.get(), &callsTabView::activationFinished);
    m_tabs->holdInactiveCalls(true);
    settle(0);
    QCOMPARE(requestsSeen(), QStringList());
    QCOMPARE(activated.count(), 0);

    // Turning to a call with unhold holds the others.
    m_tabs->activateTab(QStringLiteral("C"), true);
    settle(1);
    // C is not on hold, so no release is sent for it; B is the only other call left.
    QCOMPARE(requestsSeen(), QStringList({"POST /channel/ch-B/hold"}));
}

// A request goes out only if the wanted state differs from the present one. The pending mark is
// set only by a hold that was sent, which is why holding a call already on hold leaves it false.
void tst_callTabs::forceHold_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("forcedAfter");
    QTest::newRow("hold a free call") << false << true << QStringList{"POST /channel/ch-A/hold"} << true;
    QTest::newRow("release a held call") << true << false << QStringList{"DELETE /channel/ch-A/hold"} << false;
    QTest::newRow("hold a held call") << true << true << QStringList{} << false;
    QTest::newRow("release a free call") << false << false << QStringList{} << false;
}

void tst_callTabs::forceHold()
{
    QFETCH(bool, held);
    QFETCH(bool, yes);
    QFETCH(QStringList, expected);
    QFETCH(bool, forcedAfter);
    addByApi({"A"});
    m_made.value("A")->setHold(held);
    m_tabs->forceHoldCall(QStringLiteral("A"), yes);
    // Read before settle, because the mark is set at once and the service's answer may end it.
    QCOMPARE(m_made.value("A")->forcedHold(), forcedAfter);
    settle(expected.size());
    QCOMPARE(requestsSeen(), expected);
}

// Hang-up takes one of two ways: through the softphone for its own call, or one DELETE per local
// device. D has two devices on different accounts and gives two requests, ch-d1 and ch-d2, and
// none for its own channel ch-D.
void tst_callTabs::hangup()
{
    callTab* softphone = makeTab(QStringLiteral("S"));
    softphone->setPjsipCallId(QStringLiteral("9"));
    // The device row would give a DELETE for ch-s if the call were wrongly hung up through the
    // service.
    addDevice(softphone->localDevices(), QStringLiteral("ch-s"), QStringLiteral("acc-1"));
    callTab* desk = makeTab(QStringLiteral("D"));
    addDevice(desk->localDevices(), QStringLiteral("ch-d1"), QStringLiteral("acc-1"));
    addDevice(desk->localDevices(), QStringLiteral("ch-d2"), QStringLiteral("acc-2"));
    callTab* bare = makeTab(QStringLiteral("B"));
    m_tabs->appendTabByPjsip(softphone);
    addByApi({"D", "B"});

    // The softphone's own call is hung up by the softphone: no REST request.
    m_tabs->hangupAllCalls(QStringLiteral("9"));
    // B has a channel but no local device, so there is nothing to send.
    m_tabs->hangupAllCalls(QStringLiteral("B"));
    settle(0);
    QCOMPARE(requestsSeen(), QStringList());

    m_tabs->hangupAllCalls(QStringLiteral("D"));
    settle(2);
    QStringList seen = requestsSeen();
    // The arrival order of the two requests is not fixed.
    seen.sort();
    QCOMPARE(seen, QStringList({"DELETE /channel/ch-d1", "DELETE /channel/ch-d2"}));
    Q_UNUSED(bare)
}

QTEST_MAIN(tst_callTabs)
#include "tst_calltabs.moc"
