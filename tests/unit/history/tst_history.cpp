// The call history: page replies, paging, live records, the day headers,
// filters, the recent calls, deletions and clean().
#include "../rest/restfixture.h"

#include "contactitem.h"
#include "core.h"
#include "historyitem.h"
#include "listmodel.h"
#include "modules/history.h"
#include "websocket.h"

#include <QJsonArray>
#include <QLocale>
#include <QMutex>
#include <QPointer>

#include <memory>

namespace {

// What the QML side offers the module, without a window.
class rootStub : public QObject {
    Q_OBJECT
signals:
    void historyReady();
};

// The tests play the user by emitting the signals. The visible flag has no change signal, so its
// value counts at the moment a record arrives.
class pageStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER visible)
public:
    using QObject::QObject;
    bool visible = false;
signals:
    void searchTextChanged(QString text);
    void typeModelChanged(int pos);
    void removeAll();
};

// The model and end fields take what the module writes, for the tests to read. The signals run the
// other way, carrying the user's scrolling, removing and folding to the module.
class listStub : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* model MEMBER model)
    Q_PROPERTY(bool end MEMBER end)
public:
    using QObject::QObject;
    QObject* model = nullptr;
    bool end = false;
    // Keeps each call in order, so a test can check both the position and that it was restored
    // only once.
    QVariantList restored;
public slots:
    void restoreContentY(QVariant oldContentY) { restored << oldContentY; }
signals:
    void loadNextData(int oldContentY);
    void removeEntry(QString identifier);
    void collapse(QString identifier);
};

QString iso(const QDateTime& local)
{
    // The service's times are UTC, so a local time goes through this and must come back the same
    // after import, whatever the time zone.
    return local.toUTC().toString(Qt::ISODate);
}

QDateTime daysAgo(int days, int hour, int minute = 0)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hour, minute));
}

QJsonObject cdr(const QString& id, const QDateTime& when, const QString& direction = QStringLiteral("IN"),
                const QString& disposition = QStringLiteral("ANSWER"))
{
    // The id is part of both numbers: id 7 gives src 1007 and dst 2007. The filter tests rely on
    // this to find one entry by its number. The billsec value is a string because a JSON number is
    // not accepted there.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("calldate"), iso(when)},
            {QStringLiteral("direction"), direction},
            {QStringLiteral("disposition"), disposition},
            {QStringLiteral("src"), QStringLiteral("100") + id},
            {QStringLiteral("dst"), QStringLiteral("200") + id},
            {QStringLiteral("billsec"), QStringLiteral("12")}};
}

QByteArray pageOf(const QJsonArray& calls, int count = -1)
{
    // A negative count means the number of calls given. A larger one tells the module that the
    // service holds more than this page, which keeps the list from reaching its end.
    return QJsonDocument(QJsonObject{{QStringLiteral("count"), QString::number(count < 0 ? calls.size() : count)},
                                     {QStringLiteral("calls"), calls}})
        .toJson();
}

historyItem* rowAt(const listModel* model, int row)
{
    return static_cast<historyItem*>(model->getRow(row));
}

// The view as text: "#title" for a header, the id for an entry.
QStringList viewText(const listModel* model)
{
    QStringList out;
    for (const listItem* item : model->rows()) {
        // The cast is unchecked, so this is for the module's view, whose rows are history items.
        // Header ids differ from run to run, which is why headers are shown by title.
        const auto* row = static_cast<const historyItem*>(item);
        out << (row->isHeader() ? QStringLiteral("#") + row->name() : row->identifier());
    }
    return out;
}

QStringList ids(const listModel* model)
{
    // Needs no cast, so it also serves the recent calls model. In the view it would return the
    // changing header ids as well.
    QStringList out;
    for (const listItem* item : model->rows())
        out << item->id();
    return out;
}

QString day(int days)
{
    // Must use the same locale and format as the module's headers, or the expected titles differ
    // from the shown ones.
    return QStringLiteral("#") + QLocale::system().toString(QDate::currentDate().addDays(-days), QStringLiteral("dd MMMM"));
}

} // namespace

// Each test gets a new module and new stubs from init(), while the service, the session and the
// core singleton are shared by all of them. A test usually calls bind(), loads a page with
// loadFirstPage(), emits a stub's signal and compares the view as text. Whatever it leaves in the
// core has to be reset in init() or cleanup().
class tst_history : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cdrImported_data();
    void cdrImported();
    void remotePartyFromDirectory_data();
    void remotePartyFromDirectory();
    void emptyOrBrokenReply_data();
    void emptyOrBrokenReply();
    void dayHeaders();
    void firstDayNotTodayHasDate();
    void filters_data();
    void filters();
    void pagingAndScroll();
    void endWhenAllHeld();
    void newEntriesCounted_data();
    void newEntriesCounted();
    void liveEntrySortedIn();
    void recentCallsNewestFive();
    void collapseAndExpand();
    void removeEntry();
    void refusedRemovalKeepsRows_data();
    void refusedRemovalKeepsRows();
    void removeUnknownEntry();
    void removeAll();
    void clearAnsweredAfterCleanIsDropped();
    void cleanEmptiesAndDropsOldReplies();

private:
    void serve(const QByteArray& body)
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->body = body;
    }
    // The first page, as the directory loader asks for it.
    void loadFirstPage(const QByteArray& body)
    {
        // The body is set before the request goes out, and the spy exists before it too, so the
        // reply cannot be missed. Asking with offset 0 makes it a first page.
        serve(body);
        QSignalSpy reply(accessManager::instance(), &accessManager::browseHistoryFinished);
        accessManager::instance()->browseHistoryRequest(core::instance()->historyLimit(), 0);
        QVERIFY(reply.wait(5000));
    }
    // Until this runs, the module has no page or list to talk to. Tests that skip it check that
    // importing works without them.
    void bind()
    {
        emit m_root->historyReady();
        QCOMPARE(m_list->model, m_module->view());
    }
    // For checks that something did not happen, and for work that follows a reply: the event loop
    // runs on for 300 ms, so a late request or answer would show.
    void settle() { QTest::qWait(300); }
    // Raw paths of the DELETE requests the service has seen.
    QStringList deletions() const
    {
        QStringList out;
        for (const auto& request : m_fixture.service->requests())
            if (request.method == QLatin1String("DELETE"))
                out << request.rawPath;
        return out;
    }

    // Shared between the test, which writes the body, and the service's route, which reads it;
    // both take the mutex.
    struct served {
        QMutex mutex;
        QByteArray body;
    };

    restFixture m_fixture;
    std::shared_ptr<served> m_state = std::make_shared<served>();
    websocket* m_events = nullptr;
    // The root owns the page and the page owns the list, so deleting the root frees all three.
    rootStub* m_root = nullptr;
    pageStub* m_page = nullptr;
    listStub* m_list = nullptr;
    history* m_module = nullptr;
};

void tst_history::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    // The route captures this copy of the shared pointer, not the test object, so the body lives
    // as long as the route does.
    std::shared_ptr<served> state = m_state;
    m_fixture.service->addRoute(QStringLiteral("GET"), QStringLiteral("/user/call/history"),
                                [state](const ravuservice::Request&) {
                                    QMutexLocker lock(&state->mutex);
                                    ravuservice::Reply reply;
                                    reply.body = state->body;
                                    return reply;
                                });
    // The entries the tests make up are the service's to delete.
    const auto deleted = [](const ravuservice::Request&) { return ravuservice::Reply(); };
    // The default reply counts as a successful deletion. Tests that need a refusal or a delay lay
    // a fault over these routes.
    m_fixture.service->addRoute(QStringLiteral("DELETE"), QStringLiteral("/call/history/{id}"), deleted);
    m_fixture.service->addRoute(QStringLiteral("DELETE"), QStringLiteral("/user/call/history"), deleted);
    m_events = new websocket(this);
    core::instance()->websocket = m_events;
}

void tst_history::init()
{
    // Requests seen in an earlier test would otherwise be counted by deletions().
    m_fixture.service->clearRequests();
    m_fixture.service->clearFaults();
    serve(pageOf({}));
    m_root = new rootStub;
    m_page = new pageStub(m_root);
    m_page->setObjectName(QStringLiteral("history"));
    m_list = new listStub(m_page);
    m_list->setObjectName(QStringLiteral("historyList"));
    // Built once the stubs have their object names, so the whole tree is in place before bind()
    // emits historyReady.
    m_module = new history(m_root, nullptr);
    // The counter lives in the core, not in the module, so a new module alone does not reset it.
    core::instance()->setHistoryNewEntries(0);
}

void tst_history::cleanup()
{
    m_module->clean();
    // The module goes before the root it was given, so it never outlives the stubs it works with.
    delete m_module;
    m_module = nullptr;
    delete m_root;
    m_root = nullptr;
    // The tests allocate these contacts and leave them to this line. The list must be cleared
    // straight after, or it would hold dangling pointers.
    qDeleteAll(core::instance()->allContacts());
    core::instance()->allContacts().clear();
    m_fixture.service->clearFaults();
}

void tst_history::cdrImported_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("srcNumber");
    QTest::addColumn<QString>("time");

    const QDateTime when = daysAgo(1, 9, 5);
    QJsonObject full = cdr(QStringLiteral("7"), when);
    QTest::newRow("strings") << full << "12" << "1007" << "09:05";
    QJsonObject numbers = full;
    numbers.insert(QStringLiteral("billsec"), 12);
    numbers.insert(QStringLiteral("src"), 1007);
    // JSON numbers are not converted: billsec 12 becomes duration "0" and src 1007 an empty
    // number, the same as if the keys were missing.
    QTest::newRow("numbers read as empty") << numbers << "0" << "" << "09:05";
    QJsonObject notDecimal = full;
    notDecimal.insert(QStringLiteral("billsec"), QStringLiteral("12s"));
    // The value is rejected as a whole; the leading 12 is not used.
    QTest::newRow("billsec not decimal") << notDecimal << "0" << "1007" << "09:05";
    QTest::newRow("keys missing") << QJsonObject{{QStringLiteral("id"), QStringLiteral("7")}} << "0" << "" << "";
    QJsonObject badDate = full;
    badDate.insert(QStringLiteral("calldate"), QStringLiteral("yesterday"));
    // A bad date empties the time only; the duration and number of the same record are kept.
    QTest::newRow("calldate unreadable") << badDate << "12" << "1007" << "";
}

void tst_history::cdrImported()
{
    QFETCH(QJsonObject, object);
    QFETCH(QString, duration);
    QFETCH(QString, srcNumber);
    QFETCH(QString, time);

    loadFirstPage(pageOf({object}));
    QCOMPARE(m_module->entries().size(), 1);
    const historyItem* entry = m_module->entries().first();
    QCOMPARE(entry->identifier(), QStringLiteral("7"));
    QCOMPARE(entry->duration(), duration);
    QCOMPARE(entry->srcNumber(), srcNumber);
    QCOMPARE(entry->time(), time);
    // An empty time and an invalid date go together, so a missing date is never shown as some
    // default moment.
    QCOMPARE(entry->date().isValid(), !time.isEmpty());
    if (entry->date().isValid())
        QCOMPARE(entry->date(), daysAgo(1, 9, 5));
    QVERIFY(!entry->isHeader());
    QVERIFY(!entry->collapsed());
    QVERIFY(!entry->existsInContacts());
    // Every entry sits under a header, the dateless ones too.
    QCOMPARE(m_module->view()->count(), 2);
    QVERIFY(rowAt(m_module->view(), 0)->isHeader());
}

void tst_history::remotePartyFromDirectory_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("contactId");
    QTest::addColumn<QString>("name");

    // The direction picks the other party: an outgoing call is named after dst user 6, an incoming
    // one after src user 5.
    QTest::newRow("outgoing: called user") << "OUT" << "" << "Dora Dst";
    QTest::newRow("incoming: calling user") << "IN" << "" << "Sam Src";
    QTest::newRow("contact wins") << "OUT" << "c9" << "Cleo Contact";
    // A contact id that is not in the directory leaves the name empty; it does not fall back to
    // the calling user, Sam Src.
    QTest::newRow("unknown contact") << "IN" << "c404" << "";
}

void tst_history::remotePartyFromDirectory()
{
    QFETCH(QString, direction);
    QFETCH(QString, contactId);
    QFETCH(QString, name);

    // The key's suffix keeps users and contacts apart, so a user and a contact with the same id
    // would not collide.
    const auto add = [](const QString& key, const QString& first, const QString& last) {
        auto* row = new contactItem(key);
        row->setContactName(first);
        row->setContactSurname(last);
        core::instance()->allContacts().append(row);
    };
    // The directory is filled before the page is loaded, so the names are there when the record is
    // imported.
    add(QStringLiteral("5_user"), QStringLiteral("Sam"), QStringLiteral("Src"));
    add(QStringLiteral("6_user"), QStringLiteral("Dora"), QStringLiteral("Dst"));
    add(QStringLiteral("c9_contact"), QStringLiteral("Cleo"), QStringLiteral("Contact"));

    QJsonObject object = cdr(QStringLiteral("1"), daysAgo(0, 0), direction);
    object.insert(QStringLiteral("src_pbx_user_id"), QStringLiteral("5"));
    object.insert(QStringLiteral("dst_pbx_user_id"), QStringLiteral("6"));
    // Left out rather than sent empty, so the first two rows cover a record without the key.
    if (!contactId.isEmpty())
        object.insert(QStringLiteral("remote_pbx_contact_id"), contactId);
    loadFirstPage(pageOf({object}));

    const historyItem* entry = m_module->entries().first();
    QCOMPARE(entry->name(), name);
    QCOMPARE(entry->existsInContacts(), !name.isEmpty());
    QCOMPARE(entry->srcUserId(), QStringLiteral("5"));
    QCOMPARE(entry->dstUserId(), QStringLiteral("6"));
}

void tst_history::emptyOrBrokenReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty history") << pageOf({}, 0);
    QTest::newRow("not json") << QByteArray("<html>busy</html>");
    // Both values have the wrong type and read as nothing: a count of 0 and no calls.
    QTest::newRow("count not a string")
        << QJsonDocument(QJsonObject{{QStringLiteral("count"), 3}, {QStringLiteral("calls"), 1}}).toJson();
}

void tst_history::emptyOrBrokenReply()
{
    QFETCH(QByteArray, body);
    bind();
    // A leftover value, so the 0 expected below has to come from the reply.
    core::instance()->setHistoryEntriesCount(9);
    loadFirstPage(body);
    QCOMPARE(m_module->view()->count(), 0);
    QCOMPARE(core::instance()->callsHistoryModel()->count(), 0);
    QCOMPARE(core::instance()->historyEntriesCount(), 0u);
    // With nothing held and a count of 0, the list is told to stop asking for pages.
    QVERIFY(m_list->end);
}

void tst_history::dayHeaders()
{
    bind();
    // The first two calls are 61 minutes apart, at 00:01 today and 23:00 yesterday, yet get
    // separate headers: days are split by local date, not by elapsed time. Two days ago has no
    // calls and so no header.
    loadFirstPage(pageOf({cdr(QStringLiteral("a"), daysAgo(0, 0, 1)), cdr(QStringLiteral("b"), daysAgo(1, 23)),
                          cdr(QStringLiteral("c"), daysAgo(1, 8)), cdr(QStringLiteral("d"), daysAgo(3, 12))}));
    QCOMPARE(viewText(m_module->view()),
             QStringList({QStringLiteral("#Today"), QStringLiteral("a"), day(1), QStringLiteral("b"),
                          QStringLiteral("c"), day(3), QStringLiteral("d")}));
    // Headers carry fresh ids of 16 characters.
    const QString headerId = rowAt(m_module->view(), 0)->identifier();
    QCOMPARE(headerId.size(), 16);
    QVERIFY(headerId != rowAt(m_module->view(), 2)->identifier());
}

void tst_history::firstDayNotTodayHasDate()
{
    loadFirstPage(pageOf({cdr(QStringLiteral("b"), daysAgo(1, 23, 59))}));
    QCOMPARE(viewText(m_module->view()), QStringList({day(1), QStringLiteral("b")}));
}

void tst_history::filters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("all") << 0 << "" << QStringList{"#Today", "out", "in", "missed", day(2), "internal"};
    QTest::newRow("outgoing") << 1 << "" << QStringList{"#Today", "out"};
    // Incoming goes by direction alone, so missed and internal calls are shown here too.
    QTest::newRow("incoming") << 2 << "" << QStringList{"#Today", "in", "missed", day(2), "internal"};
    QTest::newRow("missed") << 3 << "" << QStringList{"#Today", "missed"};
    // A day whose entries are all filtered out has no header; the first
    // shown day is still labelled by its date.
    QTest::newRow("internal") << 4 << "" << QStringList{day(2), "internal"};
    QTest::newRow("unknown choice") << 9 << "" << QStringList{"#Today", "out", "in", "missed", day(2), "internal"};
    QTest::newRow("search name, any case") << 0 << "aLIce" << QStringList{"#Today", "in"};
    // The missed call is incoming and 200missed is its dst number, so the search covers the user's
    // own side as well as the caller's.
    QTest::newRow("search number") << 0 << "200missed" << QStringList{"#Today", "missed"};
    // Every src number starts with 100, so the search lets all four through and the type alone
    // removes the outgoing one.
    QTest::newRow("search and type") << 2 << "100" << QStringList{"#Today", "in", "missed", day(2), "internal"};
    QTest::newRow("nothing matches") << 0 << "zzz" << QStringList{};
}

void tst_history::filters()
{
    QFETCH(int, type);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);

    auto* alice = new contactItem(QStringLiteral("8_user"));
    alice->setContactName(QStringLiteral("Alice"));
    alice->setContactSurname(QStringLiteral("Smith"));
    core::instance()->allContacts().append(alice);

    QJsonObject in = cdr(QStringLiteral("in"), daysAgo(0, 0, 30));
    in.insert(QStringLiteral("src_pbx_user_id"), QStringLiteral("8"));
    QJsonObject internal = cdr(QStringLiteral("internal"), daysAgo(2, 10));
    // Having a user id on both sides is what makes a call internal; the call named in has one only
    // on the src side.
    internal.insert(QStringLiteral("src_pbx_user_id"), QStringLiteral("3"));
    internal.insert(QStringLiteral("dst_pbx_user_id"), QStringLiteral("4"));
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("out"), daysAgo(0, 0, 40), QStringLiteral("OUT")), in,
                          cdr(QStringLiteral("missed"), daysAgo(0, 0, 20), QStringLiteral("IN"),
                              QStringLiteral("NO ANSWER")),
                          internal}));

    // The type and the search are held separately and both apply, so the second signal does not
    // undo the first.
    emit m_page->typeModelChanged(type);
    emit m_page->searchTextChanged(search);
    QCOMPARE(viewText(m_module->view()), shown);
    // Filtering never drops what is held.
    QCOMPARE(m_module->entries().size(), 4);
}

void tst_history::pagingAndScroll()
{
    bind();
    QJsonArray first;
    // Calls one second apart, from 00:50:00 down to 00:49:41, fill one page of 20 in newest-first
    // order.
    for (int i = 0; i < 20; ++i)
        first << cdr(QString::number(i), daysAgo(0, 0).addSecs(3000 - i));
    // 20 held of 30, so the end is not reached and a further page may be asked for.
    loadFirstPage(pageOf(first, 30));
    QCOMPARE(m_module->page(), 0);
    QVERIFY(!m_list->end);
    QVERIFY(m_list->restored.isEmpty());

    serve(pageOf({cdr(QStringLiteral("old"), daysAgo(5, 9))}, 30));
    // The first page's request is dropped, so the count below covers only the two scroll signals.
    m_fixture.service->clearRequests();
    QSignalSpy reply(accessManager::instance(), &accessManager::browseHistoryFinished);
    emit m_list->loadNextData(640);
    emit m_list->loadNextData(700); // ignored: a page is out
    QVERIFY(m_module->loading());
    QVERIFY(reply.wait(5000));
    // Gives a wrongly sent second request time to show up, and the scroll position time to be
    // restored.
    settle();
    const auto requests = m_fixture.service->requests(QStringLiteral("GET"), QStringLiteral("/user/call/history"));
    QCOMPARE(requests.size(), 1);
    // The offset is the page number times the page size: 1 * 20 = 20.
    QCOMPARE(requests.first().query, QStringLiteral("limit=20&limit_from=20&order=DESC"));
    QVERIFY(!m_module->loading());
    QCOMPARE(m_module->page(), 1);
    QCOMPARE(m_module->entries().size(), 21);
    QCOMPARE(core::instance()->historyEntriesCount(), 30u);
    // The queued position arrives once the view has been refilled.
    QCOMPARE(m_list->restored, QVariantList{640});
    QCOMPARE(viewText(m_module->view()).last(), QStringLiteral("old"));
}

void tst_history::endWhenAllHeld()
{
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("a"), daysAgo(0, 1)), cdr(QStringLiteral("b"), daysAgo(0, 0))}, 2));
    // Two entries held of two, so no further page is asked for.
    QVERIFY(m_list->end);
    QCOMPARE(core::instance()->historyEntriesCount(), 2u);
}

void tst_history::newEntriesCounted_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<uint>("added");

    QTest::newRow("missed while hidden") << true << false << "IN" << "NO ANSWER" << 1u;
    // BUSY also counts as missed; it adds nothing here because the page is visible.
    QTest::newRow("missed while shown") << true << true << "IN" << "BUSY" << 0u;
    QTest::newRow("answered") << true << false << "IN" << "ANSWER" << 0u;
    QTest::newRow("outgoing") << true << false << "OUT" << "NO ANSWER" << 0u;
    // Without a bound page nothing is counted as new, though the record itself is still taken in.
    QTest::newRow("page not loaded") << false << false << "IN" << "NO ANSWER" << 0u;
}

void tst_history::newEntriesCounted()
{
    QFETCH(bool, bound);
    QFETCH(bool, visible);
    QFETCH(QString, direction);
    QFETCH(QString, disposition);
    QFETCH(uint, added);

    if (bound)
        bind();
    m_page->visible = visible;
    // The service claims 7 entries, so the live one makes 8 in every row, whether or not it counts
    // as new.
    loadFirstPage(pageOf({cdr(QStringLiteral("a"), daysAgo(1, 1))}, 7));
    // The record is from today and the loaded one from yesterday, so it goes to the top of both
    // the view and the recent calls.
    emit m_events->websocketCdrFinished(cdr(QStringLiteral("live"), daysAgo(0, 0), direction, disposition));
    QCOMPARE(core::instance()->historyNewEntries(), added);
    QCOMPARE(core::instance()->historyEntriesCount(), 8u);
    QCOMPARE(viewText(m_module->view()).mid(0, 2), QStringList({QStringLiteral("#Today"), QStringLiteral("live")}));
    QCOMPARE(ids(core::instance()->callsHistoryModel()), QStringList({QStringLiteral("live"), QStringLiteral("a")}));
}

void tst_history::liveEntrySortedIn()
{
    loadFirstPage(pageOf({cdr(QStringLiteral("new"), daysAgo(0, 0, 30)), cdr(QStringLiteral("old"), daysAgo(4, 9))}));
    // Has to be set before the record is sent. It also makes the test fail if the message does not
    // appear.
    QTest::ignoreMessage(QtDebugMsg, "new history entry is older than first one in history");
    emit m_events->websocketCdrFinished(cdr(QStringLiteral("mid"), daysAgo(2, 9)));
    QCOMPARE(viewText(m_module->view()),
             QStringList({QStringLiteral("#Today"), QStringLiteral("new"), day(2), QStringLiteral("mid"), day(4),
                          QStringLiteral("old")}));
    // A live record older than the newest entry is sorted into the view but not added to the
    // recent calls.
    QCOMPARE(ids(core::instance()->callsHistoryModel()), QStringList({QStringLiteral("new"), QStringLiteral("old")}));
}

void tst_history::recentCallsNewestFive()
{
    QJsonArray calls;
    for (int i = 0; i < 7; ++i)
        calls << cdr(QStringLiteral("c%1").arg(i), daysAgo(1, 20 - i));
    // Same moment as c0: a redial list never offers one call twice.
    calls << cdr(QStringLiteral("dup"), daysAgo(1, 20));
    loadFirstPage(pageOf(calls));
    QStringList recent = ids(core::instance()->callsHistoryModel());
    // The five newest are picked first and repeats dropped after: c0, dup, c1, c2 and c3 leave
    // four, and c4 does not move up to fill the gap.
    QCOMPARE(recent.size(), 4);
    // Either of the two may stay, since their times are equal and the order between them is not
    // fixed.
    QVERIFY(recent.first() == QStringLiteral("c0") || recent.first() == QStringLiteral("dup"));
    QCOMPARE(recent.mid(1), QStringList({QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}));

    // Copies, not the entries themselves.
    const listItem* copy = core::instance()->callsHistoryModel()->getRow(1);
    // The cast is only for comparing addresses; the row is not changed.
    QVERIFY(!m_module->entries().contains(static_cast<historyItem*>(const_cast<listItem*>(copy))));

    emit m_events->websocketCdrFinished(cdr(QStringLiteral("n1"), daysAgo(0, 1)));
    emit m_events->websocketCdrFinished(cdr(QStringLiteral("n2"), daysAgo(0, 2)));
    recent = ids(core::instance()->callsHistoryModel());
    QCOMPARE(recent.size(), 5);
    QCOMPARE(recent.mid(0, 2), QStringList({QStringLiteral("n2"), QStringLiteral("n1")}));
    // The first live call brings the four up to five. The second makes six, so the oldest, c3,
    // drops off and c2 is last.
    QCOMPARE(recent.last(), QStringLiteral("c2"));
}

void tst_history::collapseAndExpand()
{
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("t"), daysAgo(0, 0, 10)), cdr(QStringLiteral("y1"), daysAgo(1, 20)),
                          cdr(QStringLiteral("y2"), daysAgo(1, 7))}));
    // Row 2 is yesterday's header, after today's header and its one entry.
    const QString yesterday = rowAt(m_module->view(), 2)->identifier();
    emit m_list->collapse(yesterday);
    QCOMPARE(viewText(m_module->view()), QStringList({QStringLiteral("#Today"), QStringLiteral("t"), day(1)}));
    QVERIFY(rowAt(m_module->view(), 2)->collapsed());
    QVERIFY(!rowAt(m_module->view(), 0)->collapsed());

    // An id that matches no header changes nothing, so the view keeps its three rows.
    emit m_list->collapse(QStringLiteral("no-such-header"));
    QCOMPARE(m_module->view()->count(), 3);

    // The id is read from the view again, so the test does not depend on a header keeping its id
    // when the view is refilled.
    emit m_list->collapse(rowAt(m_module->view(), 2)->identifier());
    QCOMPARE(viewText(m_module->view()), QStringList({QStringLiteral("#Today"), QStringLiteral("t"), day(1),
                                                      QStringLiteral("y1"), QStringLiteral("y2")}));
    QVERIFY(!rowAt(m_module->view(), 2)->collapsed());
}

void tst_history::removeEntry()
{
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("keep"), daysAgo(0, 0, 10)), cdr(QStringLiteral("a/b c"), daysAgo(2, 9))},
                         5));
    // The pointer turns null when the item is deleted, so the test can watch for that without
    // touching freed memory.
    QPointer<historyItem> removed = m_module->entries().last();
    emit m_list->removeEntry(QStringLiteral("a/b c"));
    // The row stays until the service has deleted the entry.
    QVERIFY(!removed.isNull());
    // The slash in the id must be sent as %2F; a plain one would split the id into two path
    // segments and miss the {id} route.
    QTRY_COMPARE(deletions(), QStringList{QStringLiteral("/call/history/a%2Fb%20c")});
    QTRY_VERIFY(removed.isNull());
    // The removed entry was the only one of its day, so that day's header is gone as well.
    QCOMPARE(viewText(m_module->view()), QStringList({QStringLiteral("#Today"), QStringLiteral("keep")}));
    QCOMPARE(core::instance()->historyEntriesCount(), 4u);
    // The redial list keeps its copy.
    QVERIFY(ids(core::instance()->callsHistoryModel()).contains(QStringLiteral("a/b c")));
}

void tst_history::refusedRemovalKeepsRows_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("one entry") << false;
    QTest::newRow("all entries") << true;
}

void tst_history::refusedRemovalKeepsRows()
{
    QFETCH(bool, all);
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("a"), daysAgo(0, 1))}, 3));
    ravuservice::Fault refused;
    refused.status = 500;
    // The fault is set by the route's pattern, as registered in initTestCase(), not by the path of
    // one request.
    m_fixture.service->setFault(QStringLiteral("DELETE"),
                                all ? QStringLiteral("/user/call/history") : QStringLiteral("/call/history/{id}"),
                                refused);
    if (all)
        emit m_page->removeAll();
    else
        emit m_list->removeEntry(QStringLiteral("a"));
    QTRY_COMPARE(deletions().size(), 1);
    // A refusal leaves no visible change to wait for, so this lets the answer arrive before
    // checking that nothing moved.
    settle();
    QCOMPARE(m_module->entries().size(), 1);
    QCOMPARE(viewText(m_module->view()).size(), 2);
    QCOMPARE(core::instance()->historyEntriesCount(), 3u);
    // One entry held of three, so the list may still load more after the refusal.
    QVERIFY(!m_list->end);
}

void tst_history::removeUnknownEntry()
{
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("only"), daysAgo(0, 0, 10))}));
    // Sets the count below what is held. The count is unsigned, so lowering it past 0 would wrap
    // to a huge number.
    core::instance()->setHistoryEntriesCount(0);
    const QString header = rowAt(m_module->view(), 0)->identifier();
    // A header has an id like any row, but the service does not know it, so no request may go out
    // for it.
    emit m_list->removeEntry(header);
    emit m_list->removeEntry(QStringLiteral("gone"));
    settle();
    QVERIFY(deletions().isEmpty());
    QCOMPARE(core::instance()->historyEntriesCount(), 0u);
    QCOMPARE(m_module->view()->count(), 2);

    // The last entry of a day takes its header along; the count stays at 0.
    emit m_list->removeEntry(QStringLiteral("only"));
    QTRY_COMPARE(m_module->view()->count(), 0);
    QCOMPARE(core::instance()->historyEntriesCount(), 0u);
    QCOMPARE(deletions(), QStringList{QStringLiteral("/call/history/only")});
    // Waits once more, so that a second deletion sent late would be caught.
    settle();
    QCOMPARE(deletions().size(), 1);
}

void tst_history::removeAll()
{
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("a"), daysAgo(0, 1))}, 40));
    QVERIFY(!m_list->end);
    emit m_page->removeAll();
    // Still held right after the signal: the entries go only when the service has answered.
    QCOMPARE(m_module->entries().size(), 1);
    QTRY_VERIFY(m_module->entries().isEmpty());
    QCOMPARE(m_module->view()->count(), 0);
    QCOMPARE(core::instance()->historyEntriesCount(), 0u);
    // Clearing everything empties the recent calls too, unlike removing one entry, which leaves
    // its copy there.
    QCOMPARE(core::instance()->callsHistoryModel()->count(), 0);
    QVERIFY(m_list->end);
    QCOMPARE(deletions(), QStringList{QStringLiteral("/user/call/history")});
}

void tst_history::clearAnsweredAfterCleanIsDropped()
{
    bind();
    loadFirstPage(pageOf({cdr(QStringLiteral("a"), daysAgo(0, 1))}, 40));
    ravuservice::Fault slow;
    // Long enough for the next first page to be requested and answered while the clearing is still
    // out.
    slow.delayMs = 300;
    m_fixture.service->setFault(QStringLiteral("DELETE"), QStringLiteral("/user/call/history"), slow);
    QSignalSpy cleared(accessManager::instance(), &accessManager::clearHistoryFinished);
    emit m_page->removeAll();
    m_module->clean();
    // The next session's first page arrives before the old clearing's answer.
    loadFirstPage(pageOf({cdr(QStringLiteral("b"), daysAgo(0, 1))}, 40));
    QVERIFY(cleared.wait(5000));
    // The late answer belongs to the data before clean(), so it must not wipe the newly loaded
    // entry.
    QCOMPARE(m_module->entries().size(), 1);
}

void tst_history::cleanEmptiesAndDropsOldReplies()
{
    bind();
    QJsonArray first;
    for (int i = 0; i < 20; ++i)
        first << cdr(QString::number(i), daysAgo(1, 0).addSecs(3000 - i));
    loadFirstPage(pageOf(first, 40));
    QPointer<historyItem> entry = m_module->entries().first();
    QPointer<listItem> header = m_module->view()->getRow(0);

    // A later page is out when the data is reset.
    ravuservice::Fault slow;
    // Holds the page back so that clean() runs while it is still out.
    slow.delayMs = 400;
    m_fixture.service->setFault(QStringLiteral("GET"), QStringLiteral("/user/call/history"), slow);
    serve(pageOf({cdr(QStringLiteral("stale"), daysAgo(3, 0))}, 40));
    emit m_list->loadNextData(100);
    // Set up after the request but still in time, as the reply is only handled once the event loop
    // runs.
    QSignalSpy reply(accessManager::instance(), &accessManager::browseHistoryFinished);
    m_module->clean();

    QVERIFY(entry.isNull());
    // Headers are freed through deleteLater(), which needs the event loop; this handles those
    // deletions now. The entries are already gone when clean() returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(header.isNull());
    QCOMPARE(m_module->view()->count(), 0);
    QCOMPARE(core::instance()->callsHistoryModel()->count(), 0);
    QCOMPARE(core::instance()->historyEntriesCount(), 0u);
    QCOMPARE(m_module->page(), 0);

    // The old page still arrives and is reported, but the module must not import the stale entry.
    QVERIFY(reply.wait(5000));
    QVERIFY(m_module->entries().isEmpty());
    m_list->restored.clear();

    // The reload's first page is taken as usual, with no old position.
    m_fixture.service->clearFaults();
    loadFirstPage(pageOf({cdr(QStringLiteral("fresh"), daysAgo(0, 1))}, 1));
    // The first row is the header, whose id changes from run to run, so it is skipped.
    QCOMPARE(ids(m_module->view()).mid(1), QStringList({QStringLiteral("fresh")}));
    QVERIFY(!m_module->loading());
    settle();
    // Position 100 belonged to the dropped page; restoring it now would scroll the new list to an
    // old place.
    QVERIFY(m_list->restored.isEmpty());
}

QTEST_MAIN(tst_history)
#include "tst_history.moc"
