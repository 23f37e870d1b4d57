// The queues module: the replies and events it imports, the merged callers,
// wait colours, the once-a-second step, agent actions and clean().
#include "../rest/restfixture.h"

#include "calleritem.h"
#include "core.h"
#include "listmodel.h"
#include "memberitem.h"
#include "modules/queues.h"
#include "queueitem.h"
#include "websocket.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <algorithm>

// Stands in for the QML pages: the signals the module connects to.
class queuePageStub : public QObject {
    Q_OBJECT
signals:
    void queueDetailsReady();
    void queueClicked(QString identifier);
    void removeMe(QString queueId);
    void addMe(QString queueId);
    void pauseMe(QString queueId, bool paused);
    void memberRemoveClicked(QString queueId, QString userId);
    // The second argument carries the id of the agent's row, such as m3, not a user id like 1:
    // actionsReachService() sends m3 and finds the same text at the end of the request path.
    void memberPauseClicked(QString queueId, QString userId);
};

namespace {

// Numbers go in as text, the form the queue importer reads. The queue id is fixed to qa, so these
// callers fit only events for that queue.
QJsonObject caller(const QString& id, int position, int wait)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("pbx_queue_id"), QStringLiteral("qa")},
            {QStringLiteral("position"), QString::number(position)},
            {QStringLiteral("wait_time"), QString::number(wait)},
            {QStringLiteral("number"), QStringLiteral("0700") + id},
            {QStringLiteral("added"), QStringLiteral("2026-12-27T10:15:00")}};
}

// last_call is always the text 5, the starting point for the tests that count it up: one counted
// step makes it 6. Paused is text as well, "0" unless a test asks otherwise.
QJsonObject member(const QString& id, const QString& userId, int priority, const QString& paused = "0")
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("pbx_user_id"), userId},
            {QStringLiteral("membername"), QStringLiteral("Agent ") + id},
            {QStringLiteral("priority"), QString::number(priority)},
            {QStringLiteral("paused"), paused},
            {QStringLiteral("last_call"), QStringLiteral("5")}};
}

// An empty array leaves its key out altogether, which means "nothing said about them" and keeps
// the rows there are. To report that the last caller has left, a test must build the object by
// hand with an empty callers array, as timerRunsOnlyWithTimeToCount() does.
QJsonObject queueEvent(const QJsonObject& queue, const QJsonArray& members, const QJsonArray& callers)
{
    QJsonObject event{{QStringLiteral("queue"), queue}};
    if (!members.isEmpty())
        event.insert(QStringLiteral("members"), members);
    if (!callers.isEmpty())
        event.insert(QStringLiteral("callers"), callers);
    return event;
}

// Keeps the model's own row order, so comparing the result checks the sorting as well as the
// contents.
QStringList ids(const listModel* model)
{
    QStringList list;
    for (const listItem* item : model->rows())
        list << item->id();
    return list;
}

// Gives null when no row has this id, so tests that cannot be sure of the row check it before use.
queueItem* queueRow(const QString& id)
{
    return qobject_cast<queueItem*>(core::instance()->queuesModel()->find(id));
}

} // namespace

// Most tests feed the module through event(), then read the item models that core shares. Those
// models and core's settings outlive a single test, while the module and the page stubs are built
// anew by init() and taken down by cleanup(), so no test may rely on rows left by an earlier one.
class tst_queues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every test function and again around every data
    // row, so each row of waitColors() starts with empty models.
    void init();
    void cleanup();
    void loadsFromService();
    void importsScalarsOfAnyType();
    void waitColors_data();
    void waitColors();
    void waitColorTableReplacedOnlyWhenSent();
    void mergesCallersAndFollowsLeaving();
    void leavingRowsDestroyed_data();
    void leavingRowsDestroyed();
    void ownMembership();
    void timerAdvancesWaits();
    void timerRunsOnlyWithTimeToCount();
    void userStatusAndClicks();
    void actionsReachService();
    void cleanDropsRowsAndLateReplies();
    void badEventsDropped();

private:
    // Called by name through the meta-object, which needs no access to the module's slot. The
    // direct connection means the step is finished when tick() returns, so the checks can follow
    // at once.
    void tick() { QMetaObject::invokeMethod(m_module, "timerTimeout", Qt::DirectConnection); }
    // The tests read the models right after this call without turning the event loop, so the
    // module has to handle the signal before the emit returns.
    void event(const QJsonObject& object) { emit m_events->websocketQueueFinished(object); }

    restFixture m_fixture;
    websocket* m_events = nullptr;
    // One stub class plays three pages, told apart by object name. Only this one belongs to m_root
    // from the start; the other two have no parent until a test attaches them.
    queuePageStub* m_page = nullptr;
    queuePageStub* m_members = nullptr;
    queuePageStub* m_callers = nullptr;
    QObject* m_root = nullptr;
    queues* m_module = nullptr;
};

// Runs once: the service must be up before the sign-in can reach it. The websocket is put into
// core here, ahead of the first init(), because every module built later is driven by events
// emitted from this one object.
void tst_queues::initTestCase()
{
    QVERIFY(m_fixture.start());
    QVERIFY(m_fixture.signIn());
    m_events = new websocket(this);
    core::instance()->websocket = m_events;
}

void tst_queues::init()
{
    m_root = new QObject(this);
    m_page = new queuePageStub;
    m_page->setObjectName(QStringLiteral("queues"));
    // The page has to be in the tree before the module is built, since the module is handed only
    // m_root. The members and callers lists stay outside, which stands for a detail page that has
    // not been created yet.
    m_page->setParent(m_root);
    m_members = new queuePageStub;
    m_members->setObjectName(QStringLiteral("membersList"));
    m_callers = new queuePageStub;
    m_callers->setObjectName(QStringLiteral("callersList"));
    core* c = core::instance();
    // User 1 is "me" in all tests: a member row with pbx_user_id 1 is the own membership, and
    // addMe posts this id.
    c->setOwnUserId(QStringLiteral("1"));
    // clean() keeps the current queue id, so without this reset the queue opened by one test would
    // still be open in the next.
    c->setCurrentQueueId(QString());
    c->setTipWhenNewCallerInQueue(false);
    m_module = new queues(m_root, this);
    // The tests step the clock themselves: the timer may start, never fire.
    m_module->findChild<QTimer*>()->stop();
    // A day in milliseconds is 86,400,000, which fits an int. Changing only the interval lets the
    // module still start and stop its timer, so isActive() stays meaningful while tick() alone
    // moves the waits.
    m_module->findChild<QTimer*>()->setInterval(24 * 3600 * 1000);
}

void tst_queues::cleanup()
{
    // clean() comes first, while the module still exists, because the rows sit in core's models
    // and would otherwise carry over into the next test.
    m_module->clean();
    delete m_module;
    delete m_root;
    // These two are deleted on their own, after m_root. A test that attached them to m_root must
    // detach them before it ends, or deleting m_root would already have destroyed them.
    delete m_members;
    delete m_callers;
}

void tst_queues::loadsFromService()
{
    accessManager::instance()->browseQueuesRequest();
    listModel* list = core::instance()->queuesModel();
    // The wait for a first row must come before the next one: all_of is true for an empty list, so
    // the second wait alone would pass before any reply had arrived.
    QTRY_VERIFY_WITH_TIMEOUT(list->size() > 0, 5000);
    // Members and callers have their own loaded flags, so both must be set on every queue before
    // the contents of Sales can be compared.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(list->rows().begin(), list->rows().end(),
                                         [](listItem* item) {
                                             auto* q = static_cast<queueItem*>(item);
                                             return q->membersLoaded() && q->callersLoaded();
                                         }),
                             5000);
    queueItem* sales = queueRow(QStringLiteral("q1"));
    QVERIFY(sales);
    QCOMPARE(sales->name(), QStringLiteral("Sales"));
    QCOMPARE(sales->queueNumber(), QStringLiteral("800"));
    QCOMPARE(sales->total(), 48);
    // a fraction: the detail page shows it times 100
    QCOMPARE(sales->serviceLevel(), 0.875);
    const QList<queueItem::WaitThreshold> thresholds = sales->waitThresholds();
    QCOMPARE(thresholds.size(), 3);
    QCOMPARE(thresholds.at(1).seconds, 60);
    QCOMPARE(thresholds.at(2).color, QStringLiteral("critical"));
    // Lowest priority first; the demo user (id 1) is an agent of Sales.
    QCOMPARE(ids(sales->members()).first(), QStringLiteral("m1"));
    QCOMPARE(ids(sales->members()).last(), QStringLiteral("m3"));
    QVERIFY(sales->isLoggedIn());
    QCOMPARE(sales->callers()->size(), 2);
    QVERIFY(core::instance()->allCallersModel()->find(QStringLiteral("qc1")));

    emit m_page->queueClicked(QStringLiteral("q1"));
    core* c = core::instance();
    QCOMPARE(c->currentQueueId(), QStringLiteral("q1"));
    QCOMPARE(c->queueName(), QStringLiteral("Sales"));
    QCOMPARE(ids(c->membersModel()), ids(sales->members()));
    // This compares pointers, not ids: the open queue's list shows the very same caller objects as
    // the queue row, so a change to one is seen in both.
    QCOMPARE(c->callersModel()->rows().first(), sales->callers()->rows().first());
}

void tst_queues::importsScalarsOfAnyType()
{
    const QJsonObject queue{{QStringLiteral("id"), QStringLiteral("qa")},
                            {QStringLiteral("name"), QStringLiteral("A")},
                            {QStringLiteral("total"), 12},
                            {QStringLiteral("waiting"), QStringLiteral("x")},
                            {QStringLiteral("service_level"), QStringLiteral("0.25")}};
    QJsonObject typed = member(QStringLiteral("m1"), QStringLiteral("7"), 1);
    // These two replace the text values with a JSON number and a JSON boolean, to show what the
    // importer does with types other than text.
    typed.insert(QStringLiteral("calls_taken"), 4);
    typed.insert(QStringLiteral("paused"), false);
    QJsonObject bare{{QStringLiteral("id"), QStringLiteral("m2")}};
    event(queueEvent(queue, {typed, bare, member(QStringLiteral("m3"), QStringLiteral("8"), 2)}, {}));

    queueItem* row = queueRow(QStringLiteral("qa"));
    QVERIFY(row);
    // total was sent as the JSON number 12 and waiting as the text "x"; both end as 0. Only text
    // that reads as a number gives a value, as "0.25" does for the service level.
    QCOMPARE(row->total(), 0);
    QCOMPARE(row->waiting(), 0);
    QCOMPARE(row->serviceLevel(), 0.25);
    auto* first = qobject_cast<memberItem*>(row->members()->find(QStringLiteral("m1")));
    auto* second = qobject_cast<memberItem*>(row->members()->find(QStringLiteral("m2")));
    auto* third = qobject_cast<memberItem*>(row->members()->find(QStringLiteral("m3")));
    QVERIFY(first && second && third);
    QCOMPARE(first->callsTaken(), 0);
    // Only the text "0" means not paused.
    QVERIFY(first->paused());
    // m2 came with nothing but an id. A missing paused is not the text "0" either, so it counts as
    // paused.
    QVERIFY(second->paused());
    QVERIFY(!third->paused());
    QCOMPARE(second->userId(), QString());
    QCOMPARE(third->lastCall(), 5);

    // A later queue object without a key leaves that field as it was.
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}, {QStringLiteral("total"), QStringLiteral("3")}},
                     {}, {}));
    // Only total was sent this time, so it goes from 0 to 3 while the name stays. The three
    // members stay too, because the event had no members key.
    QCOMPARE(row->name(), QStringLiteral("A"));
    QCOMPARE(row->total(), 3);
    QCOMPARE(row->members()->size(), 3);
}

// The thresholds are 30, 60 and 120 seconds. A wait takes the colour of the highest threshold it
// has reached, the limit included: 45 gives notice, 60 already gives warning, and 10 reaches none
// and gives an empty colour.
void tst_queues::waitColors_data()
{
    QTest::addColumn<int>("wait");
    QTest::addColumn<QString>("color");
    QTest::newRow("below the lowest") << 10 << QString();
    QTest::newRow("notice") << 45 << QStringLiteral("notice");
    QTest::newRow("exactly warning") << 60 << QStringLiteral("warning");
    QTest::newRow("critical") << 130 << QStringLiteral("critical");
}

void tst_queues::waitColors()
{
    QFETCH(int, wait);
    QFETCH(QString, color);
    // QJsonObject orders its keys as text, which puts 120 before 30 and 60. The thresholds must
    // therefore be compared as numbers, or a wait of 130 could end on the wrong colour.
    const QJsonObject colors{{QStringLiteral("120"), QStringLiteral("critical")},
                             {QStringLiteral("30"), QStringLiteral("notice")},
                             {QStringLiteral("60"), QStringLiteral("warning")}};
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}, {QStringLiteral("wait_colors"), colors}}, {},
                     {caller(QStringLiteral("c1"), 1, wait), caller(QStringLiteral("c2"), 2, 0)}));
    queueItem* row = queueRow(QStringLiteral("qa"));
    // No tick runs in this test, so the colours are worked out by this direct call.
    row->updateWaitColors();
    auto* first = qobject_cast<callerItem*>(row->callers()->find(QStringLiteral("c1")));
    QCOMPARE(first->waitColor(), color);
    // The second caller has waited 0 seconds and has no colour, so the queue's colour can only
    // come from the first one.
    QCOMPARE(row->waitColor(), color);
}

void tst_queues::waitColorTableReplacedOnlyWhenSent()
{
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")},
                      {QStringLiteral("wait_colors"), QJsonObject{{QStringLiteral("30"), QStringLiteral("notice")}}}},
                     {}, {}));
    queueItem* row = queueRow(QStringLiteral("qa"));
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}}, {}, {}));
    // The second event had no wait_colors, so the table of the first one still stands.
    QCOMPARE(row->waitThresholds().size(), 1);
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")},
                      {QStringLiteral("wait_colors"), QJsonObject{{QStringLiteral("x"), QStringLiteral("warning")}}}},
                     {}, {}));
    // The new table replaces the old one and is not merged with it: merging would give two entries
    // here. The key "x" is no number and reads as 0, so even a wait of 5 seconds gets its colour.
    QCOMPARE(row->waitThresholds().size(), 1);
    QCOMPARE(row->waitThresholds().first().seconds, 0);
    QCOMPARE(row->waitColorFor(5), QStringLiteral("warning"));
}

void tst_queues::mergesCallersAndFollowsLeaving()
{
    core* c = core::instance();
    // Setting the id before the queue exists makes it the open queue as soon as its event arrives,
    // so callersModel() fills without a click.
    c->setCurrentQueueId(QStringLiteral("qa"));
    const QJsonObject queue{{QStringLiteral("id"), QStringLiteral("qa")}, {QStringLiteral("name"), QStringLiteral("A")}};
    event(queueEvent(queue, {},
                     {caller(QStringLiteral("c1"), 1, 5), caller(QStringLiteral("c2"), 2, 5),
                      caller(QStringLiteral("c3"), 3, 5)}));
    // The merged list does not use the queue's order: the same three callers stand there from last
    // to first.
    QCOMPARE(ids(c->allCallersModel()), (QStringList{"c3", "c2", "c1"}));
    QCOMPARE(ids(c->callersModel()), (QStringList{"c1", "c2", "c3"}));
    auto* kept = qobject_cast<callerItem*>(c->allCallersModel()->find(QStringLiteral("c1")));
    QCOMPARE(kept->added(), QDateTime::fromString("2026-12-27T10:15:00", Qt::ISODate).toString("hh:mm"));
    // The caller object holds only the queue's id, so the name shown in the merged list has to be
    // taken from the queue.
    QCOMPARE(kept->queueName(), QStringLiteral("A"));

    // c2 leaves, c1 moves up: c1 keeps its row and its place.
    QPointer<callerItem> guard(kept);
    event(queueEvent(queue, {}, {caller(QStringLiteral("c1"), 4, 9), caller(QStringLiteral("c3"), 3, 5)}));
    QCOMPARE(ids(c->allCallersModel()), (QStringList{"c3", "c1"}));
    // c1 now has position 4 and c3 position 3, yet c1 stays first: a new position is stored in the
    // row but does not move it. Agents differ, as a new priority does reorder them.
    QCOMPARE(ids(c->callersModel()), (QStringList{"c1", "c3"}));
    // A QPointer turns null when its object is destroyed, so this proves that the row was updated
    // in place and not replaced by a new one with the same id.
    QVERIFY(guard);
    QCOMPARE(guard->position(), 4);
    QCOMPARE(guard->waitTime(), 9);
}

void tst_queues::leavingRowsDestroyed_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("the open queue") << true;
    QTest::newRow("a queue not open") << false;
}

// Callers and agents come and go; each one that left is destroyed, whether
// or not the detail page showed it.
void tst_queues::leavingRowsDestroyed()
{
    QFETCH(bool, open);
    core* c = core::instance();
    // No queue named other exists, so in the second case neither detail list ever shows these
    // rows.
    c->setCurrentQueueId(open ? QStringLiteral("qa") : QStringLiteral("other"));
    const QJsonObject queue{{QStringLiteral("id"), QStringLiteral("qa")}, {QStringLiteral("name"), QStringLiteral("A")}};
    // Guarded pointers, so that an entry turns null once its row is destroyed and live() can count
    // the rest.
    QList<QPointer<listItem>> seen;
    const int rounds = 10;
    for (int i = 0; i < rounds; ++i) {
        const QString n = QString::number(i);
        // One stays throughout, one comes for this round only.
        event(queueEvent(queue, {member(QStringLiteral("m0"), QStringLiteral("5"), 1), member("m-" + n, "6" + n, 2)},
                         {caller(QStringLiteral("c0"), 1, 5), caller("c-" + n, 2, 5)}));
        queueItem* row = queueRow(QStringLiteral("qa"));
        QVERIFY(row);
        // A destroyed entry is null and matches no living row. A new row that happens to get the
        // address of an old one is thus still added, where plain pointers would take it for one
        // already seen.
        for (listModel* model : {row->members(), row->callers()})
            for (listItem* item : model->rows())
                if (!seen.contains(item))
                    seen.append(item);
    }
    const auto live = [&seen] {
        return std::count_if(seen.begin(), seen.end(), [](const QPointer<listItem>& item) { return !item.isNull(); });
    };
    // Each of the two lists saw one row that stayed and ten that came for a round, 2 * (10 + 1) =
    // 22. A larger number would mean that m0 or c0 had been created again.
    QCOMPARE(seen.size(), 2 * (rounds + 1));
    // Left alive are m0, m-9, c0 and c-9. There is no waiting here: rows that left must be gone by
    // the time event() returns.
    QCOMPARE(int(live()), 4);
    QCOMPARE(ids(c->allCallersModel()), (QStringList{"c0", "c-" + QString::number(rounds - 1)}));
    QCOMPARE(c->callersModel()->count(), open ? 2 : 0);
    QCOMPARE(c->membersModel()->count(), open ? 2 : 0);

    // The last ones leave too; the rows that stay are still the same objects.
    event(queueEvent(queue, {member(QStringLiteral("m0"), QStringLiteral("5"), 1)}, {caller(QStringLiteral("c0"), 1, 5)}));
    QCOMPARE(int(live()), 2);
    QCOMPARE(ids(c->callersModel()), open ? QStringList{"c0"} : QStringList());
    QCOMPARE(ids(c->membersModel()), open ? QStringList{"m0"} : QStringList());

    // The queue goes with clean(), and its rows with it.
    m_module->clean();
    QCOMPARE(int(live()), 0);
}

void tst_queues::ownMembership()
{
    const QJsonObject queue{{QStringLiteral("id"), QStringLiteral("qa")}};
    event(queueEvent(queue,
                     {member(QStringLiteral("m9"), QStringLiteral("2"), 1),
                      member(QStringLiteral("m1"), QStringLiteral("1"), 3, QStringLiteral("1"))},
                     {}));
    queueItem* row = queueRow(QStringLiteral("qa"));
    // m1 belongs to user 1, the own id set in init(). That one row makes the queue logged in and
    // also passes its paused state, "1", on to the queue.
    QVERIFY(row->isLoggedIn());
    QVERIFY(row->paused());
    QCOMPARE(ids(row->members()), (QStringList{"m9", "m1"}));

    // Priorities change: the list is put back in order.
    event(queueEvent(queue,
                     {member(QStringLiteral("m9"), QStringLiteral("2"), 5),
                      member(QStringLiteral("m1"), QStringLiteral("1"), 3, QStringLiteral("1"))},
                     {}));
    // m9 went from priority 1 to 5 while m1 kept 3, so m1 now comes first.
    QCOMPARE(ids(row->members()), (QStringList{"m1", "m9"}));

    // Without the user: no longer logged in, the own pause state stays.
    QPointer<listItem> gone(row->members()->find(QStringLiteral("m1")));
    event(queueEvent(queue, {member(QStringLiteral("m9"), QStringLiteral("2"), 1)}, {}));
    QVERIFY(!row->isLoggedIn());
    QVERIFY(row->paused());
    QCOMPARE(ids(row->members()), QStringList{"m9"});
    QTRY_VERIFY(!gone);
}

void tst_queues::timerAdvancesWaits()
{
    core* c = core::instance();
    c->setCurrentQueueId(QStringLiteral("qa"));
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}, {QStringLiteral("wait_longest"), QStringLiteral("3")}},
                     {member(QStringLiteral("m1"), QStringLiteral("2"), 1)},
                     {caller(QStringLiteral("c1"), 1, 40), caller(QStringLiteral("c2"), 2, 10)}));
    queueItem* row = queueRow(QStringLiteral("qa"));
    auto* agent = qobject_cast<memberItem*>(row->members()->find(QStringLiteral("m1")));
    auto* first = qobject_cast<callerItem*>(row->callers()->find(QStringLiteral("c1")));

    // Before the detail page exists only the waits move.
    tick();
    QCOMPARE(first->waitTime(), 41);
    QCOMPARE(agent->lastCall(), 5);
    QCOMPARE(c->queueWaitLongest(), 3);

    m_members->setParent(m_root);
    m_callers->setParent(m_root);
    // The window root carries queueDetailsReady; this root is a plain object.
    QMetaObject::invokeMethod(m_module, "moduleReady", Qt::DirectConnection);
    // The second step takes the wait from 41 to 42. The agent's time goes from 5 only to 6,
    // because the first step, made before moduleReady, did not count it.
    tick();
    QCOMPARE(first->waitTime(), 42);
    QCOMPARE(agent->lastCall(), 6);
    QCOMPARE(c->queueWaitLongest(), 43);
    QCOMPARE(row->waitLongest(), 43);
    m_members->setParent(nullptr);
    m_callers->setParent(nullptr);
}

// Nothing to count, no tick: an idle program is not woken every second.
void tst_queues::timerRunsOnlyWithTimeToCount()
{
    core* c = core::instance();
    const QTimer* timer = m_module->findChild<QTimer*>();
    // A threshold of 0 seconds gives any waiting caller a colour at once, so the queue's colour
    // shows directly whether it has callers.
    const QJsonObject queue{{QStringLiteral("id"), QStringLiteral("qa")},
                            {QStringLiteral("wait_colors"), QJsonObject{{QStringLiteral("0"), QStringLiteral("notice")}}}};
    event(queueEvent(queue, {member(QStringLiteral("m1"), QStringLiteral("2"), 1)}, {}));
    // One agent but no caller, and no detail page: there is no time to count, so the timer stays
    // off.
    QVERIFY(!timer->isActive());

    // The event leaves the members out, so m1 stays in the queue for the last part of this test.
    event(queueEvent(queue, {}, {caller(QStringLiteral("c1"), 1, 5)}));
    QVERIFY(timer->isActive());
    tick();
    queueItem* row = queueRow(QStringLiteral("qa"));
    QCOMPARE(row->waitColor(), QStringLiteral("notice"));

    // The last caller leaves: one more step clears the queue's colour, then it rests.
    event({{QStringLiteral("queue"), queue}, {QStringLiteral("callers"), QJsonArray()}});
    // The callers key was sent with an empty array. Without the key the event would have left c1
    // in place.
    QCOMPARE(c->allCallersModel()->size(), 0);
    QVERIFY(timer->isActive());
    tick();
    QCOMPARE(row->waitColor(), QString());
    QVERIFY(!timer->isActive());

    // An agent's time since the last call counts while the open queue's
    // details exist.
    m_members->setParent(m_root);
    m_callers->setParent(m_root);
    QMetaObject::invokeMethod(m_module, "moduleReady", Qt::DirectConnection);
    // The detail lists exist now, but no queue is open: init() emptied the current id. Both are
    // needed before an agent's time counts, and the click supplies the second.
    QVERIFY(!timer->isActive());
    emit m_page->queueClicked(QStringLiteral("qa"));
    QCOMPARE(c->currentQueueId(), QStringLiteral("qa"));
    QVERIFY(timer->isActive());
    auto* agent = qobject_cast<memberItem*>(row->members()->find(QStringLiteral("m1")));
    tick();
    // Two ticks ran earlier in this test, yet the value is 5 + 1: time before the details were
    // open is not made up for.
    QCOMPARE(agent->lastCall(), 6);
    QVERIFY(timer->isActive());

    m_module->clean();
    QVERIFY(!timer->isActive());
    m_members->setParent(nullptr);
    m_callers->setParent(nullptr);
}

void tst_queues::userStatusAndClicks()
{
    core* c = core::instance();
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}, {QStringLiteral("name"), QStringLiteral("A")}},
                     {member(QStringLiteral("m1"), QStringLiteral("2"), 1)}, {}));
    emit m_page->queueClicked(QStringLiteral("qa"));
    QCOMPARE(c->currentQueueId(), QStringLiteral("qa"));
    emit m_page->queueClicked(QStringLiteral("nope"));
    // A click on an unknown id is ignored, and the queue that was open stays open with its name.
    QCOMPARE(c->currentQueueId(), QStringLiteral("qa"));
    QCOMPARE(c->queueName(), QStringLiteral("A"));

    // The status is for a user, not for a member row: it finds m1 through its pbx_user_id of 2,
    // and the text "3" is stored as a number.
    emit m_events->websocketUserStatusFinished(
        {{QStringLiteral("pbx_user_id"), QStringLiteral("2")}, {QStringLiteral("status"), QStringLiteral("3")}});
    QCOMPARE(qobject_cast<memberItem*>(c->membersModel()->find(QStringLiteral("m1")))->contactStatus(), 3);
}

void tst_queues::actionsReachService()
{
    accessManager::instance()->browseQueuesRequest();
    // The row is tested for null before its flag is read, as it does not exist until the first
    // reply. The actions need the members: pauseMe must find the own agent, and the toggle must
    // know the current pause state.
    QTRY_VERIFY_WITH_TIMEOUT(queueRow(QStringLiteral("q1")) && queueRow(QStringLiteral("q1"))->membersLoaded(), 5000);
    m_members->setParent(m_root);
    QMetaObject::invokeMethod(m_module, "moduleReady", Qt::DirectConnection);

    const auto sent = [this](const QString& method, const QString& path) {
        for (const ravuservice::RecordedRequest& request : m_fixture.service->requests())
            if (request.method == method && request.path == path)
                return request.body;
        return QByteArray("<none>");
    };
    emit m_page->pauseMe(QStringLiteral("q1"), true);
    // pauseMe names only the queue. The member id m1 in the path comes from the row of Sales that
    // belongs to the own user.
    QTRY_COMPARE_WITH_TIMEOUT(sent("PATCH", "/queue/q1/member/m1"), QByteArray("paused=1"), 5000);
    // m3 is paused: the toggle resumes it.
    emit m_members->memberPauseClicked(QStringLiteral("q1"), QStringLiteral("m3"));
    QTRY_COMPARE_WITH_TIMEOUT(sent("PATCH", "/queue/q1/member/m3"), QByteArray("paused=0"), 5000);
    // Unknown queue or agent: nothing goes out.
    emit m_members->memberRemoveClicked(QStringLiteral("q1"), QStringLiteral("m404"));
    emit m_page->removeMe(QStringLiteral("q404"));
    // This valid request is made last on purpose of order: waiting for its POST gives the two
    // before it time to show up, so finding no DELETE afterwards means something.
    emit m_page->addMe(QStringLiteral("q2"));
    QTRY_COMPARE_WITH_TIMEOUT(sent("POST", "/queue/q2/member"), QByteArray("pbx_user_id=1"), 5000);
    QCOMPARE(sent("DELETE", "/queue/q1/member/m404"), QByteArray("<none>"));
    QCOMPARE(sent("DELETE", "/queue/q404/member/m1"), QByteArray("<none>"));
    m_members->setParent(nullptr);
}

void tst_queues::cleanDropsRowsAndLateReplies()
{
    core* c = core::instance();
    c->setCurrentQueueId(QStringLiteral("qa"));
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}}, {member(QStringLiteral("m1"), "2", 1)},
                     {caller(QStringLiteral("c1"), 1, 5)}));
    QPointer<listItem> queue(queueRow(QStringLiteral("qa")));
    QPointer<listItem> caller1(c->allCallersModel()->find(QStringLiteral("c1")));
    m_module->clean();
    QCOMPARE(c->queuesModel()->size(), 0);
    QCOMPARE(c->allCallersModel()->size(), 0);
    QCOMPARE(c->membersModel()->size(), 0);
    QCOMPARE(c->callersModel()->size(), 0);
    // Rows go but the choice of queue stays, so the same queue is open again when its row returns.
    QCOMPARE(c->currentQueueId(), QStringLiteral("qa"));
    QTRY_VERIFY(!queue && !caller1);

    // The queue comes back from an event; a members reply nobody asked for
    // since the clean is stale and changes nothing.
    event(queueEvent({{QStringLiteral("id"), QStringLiteral("qa")}}, {}, {}));
    emit accessManager::instance()->browseMembersFinished(
        QStringLiteral("qa"), QJsonDocument(QJsonArray{member(QStringLiteral("m7"), "2", 1)}).toJson());
    // The queue row was brought back first, so the reply names a known queue. It is dropped for
    // being stale, not for lack of a place to put it.
    QCOMPARE(queueRow(QStringLiteral("qa"))->members()->size(), 0);

    // A queues reply that does not parse empties the list.
    emit accessManager::instance()->browseQueuesFinished("not json");
    QCOMPARE(c->queuesModel()->size(), 0);
}

void tst_queues::badEventsDropped()
{
    event({{QStringLiteral("members"), QJsonArray{member(QStringLiteral("m1"), "2", 1)}}});
    QCOMPARE(core::instance()->queuesModel()->size(), 0);
    // A queue object without an id still makes its row, but no agents.
    event(queueEvent({{QStringLiteral("name"), QStringLiteral("nameless")}}, {member(QStringLiteral("m1"), "2", 1)},
                     {}));
    QCOMPARE(core::instance()->queuesModel()->size(), 1);
    // The row is kept under an empty id, which is why an empty string finds it.
    QCOMPARE(queueRow(QString())->members()->size(), 0);
}

// QTEST_MAIN supplies the application object whose event loop the waiting checks need. The moc
// file is included because classes with Q_OBJECT are defined in this source file itself.
QTEST_MAIN(tst_queues)
#include "tst_queues.moc"
