// The recordings and voicemail modules: pages, imports, live events,
// counters, the audio cache and clean().
#include "../rest/restfixture.h"

#include "contactitem.h"
#include "core.h"
#include "listmodel.h"
#include "modules/recordings.h"
#include "modules/voicemails.h"
#include "recorditem.h"
#include "websocket.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QJsonArray>

namespace {

// Only the id and the time are filled in. What a test leaves out, such as direction or
// remote_name, has to come from the module's own defaults. The default time is the one
// recordingImport() expects back as "10:15" on 4 March 2026.
QJsonObject recording(const QString& id, const QString& added = QStringLiteral("2026-03-04 10:15:00"))
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("added"), added}};
}

// The text carries no zone, like the "added" strings above. The module reads those as local time,
// so the value passed in has to be local too.
QString local(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Turns the view into plain strings, so that one comparison covers order, headers and hidden rows.
// A header gets a leading '#': a "Today" header over a row T gives "#Today", "T". The cast relies
// on the view holding nothing but recordItem rows.
QStringList viewNames(const listModel* view)
{
    QStringList names;
    for (const listItem* row : view->rows()) {
        const auto* item = static_cast<const recordItem*>(row);
        names << (item->isHeader() ? QStringLiteral("#") : QString()) + item->name();
    }
    return names;
}

// Stand-ins for the page and the list, found by name under the root.
struct qmlStandIns {
    QObject root;
    QObject* page;
    QObject* list;
    qmlStandIns(const QString& pageName, const QString& listName)
    {
        page = new QObject(&root);
        page->setObjectName(pageName);
        // A plain QObject takes this as a dynamic property. The page starts hidden because an
        // event counts as new only while its page is not visible, see recordingEventsCount().
        page->setProperty("visible", false);
        list = new QObject(&root);
        list->setObjectName(listName);
        // Starts as false, so a true read later must have been written by the module.
        list->setProperty("end", false);
    }
};

} // namespace

// Drives the two modules against one local service, with one signed-in REST client shared by the
// whole run. Data reaches a module in two ways: as replies that accessManager announces, and as
// live events emitted on m_events or passed straight to the module's slot. init() resets the
// service, the counters in core and the cache folder, then builds both modules without QML. A test
// that needs the page and list deletes the member first and builds its own module, since two live
// receivers would both handle a reply and count it twice.
class tst_records : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recordingPagesLoad();
    void recordingImport_data();
    void recordingImport();
    void recordingEventsCount();
    void dayHeaders();
    void voicemailsLoadOnMailbox();
    void voicemailImport();
    void voicemailEventsAreNewRows();
    void removeEntryNeverBelowZero();
    void removeAllOnService();
    void refusedRemovalKeepsRow();
    void playFillsCacheOnce();
    void playingRowFollowsPlayer();
    void unknownLengthGivesNoFill();
    void unsafeIdsNotCached_data();
    void unsafeIdsNotCached();
    void replyForOtherRowDropped();
    void saveChoosesFormat_data();
    void saveChoosesFormat();
    void searchStopsPlayingRow();
    void cleanResetsAndDropsLateReplies();

private:
    // Counts from the last clearRequests(), which init() calls before each test and each data row,
    // so the figures belong to the running test alone.
    int count(const QString& method, const QString& path) const
    {
        return m_fixture.service->count(method, path);
    }
    // Spells the path out instead of asking the module, so that cachePath() can be checked against
    // it. With prefix "recording" and id "r1" it ends in /data/u1/recordingr1.mp3; u1 is the user
    // id set in initTestCase().
    QString cacheFile(const QString& prefix, const QString& id) const
    {
        return core::instance()->dataPath() + QStringLiteral("/data/u1/") + prefix + id + QStringLiteral(".mp3");
    }
    // Takes the number of rows held in total, not the size of one page: 20 after the first page of
    // recordings, 25 after the second. Both conditions are needed, because loading() may still be
    // false just after a request was sent.
    bool waitForPage(recordsModule* module, int entries)
    {
        return QTest::qWaitFor([&] { return !module->loading() && module->entries().size() == entries; }, 5000);
    }

    restFixture m_fixture;
    // Owned by the test object and also set in core, where the modules find it. Emitting its
    // signals plays the part of the server's live events.
    websocket* m_events = nullptr;
    // Null while a test runs a module of its own, which makes the delete in cleanup() harmless.
    // The same holds for m_voicemails.
    recordings* m_recordings = nullptr;
    voicemails* m_voicemails = nullptr;
};

void tst_records::initTestCase()
{
    // Has to come before anything else reads the deployment: the fixture sets the environment
    // variable here and fails if another base URL was read earlier.
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    core* c = core::instance();
    // Names the cache folder, data/u1, that init() and cacheFile() use.
    c->setOwnUserId(QStringLiteral("u1"));
    c->setTipWhenNewVoicemail(false);
    c->setRaiseOnVoicemail(false);
    m_events = new websocket(this);
    // Set before init() builds the first module, so that each module finds the event source when
    // it is constructed.
    c->websocket = m_events;
    // The suffix tells users from contacts, while the service sends the bare number:
    // remote_pbx_user_id "7" finds Eva Lind and remote_pbx_contact_id "501" finds Jan Nord.
    auto* user = new contactItem(QStringLiteral("7_user"));
    user->setContactName(QStringLiteral("Eva"));
    user->setContactSurname(QStringLiteral("Lind"));
    auto* contact = new contactItem(QStringLiteral("501_contact"));
    contact->setContactName(QStringLiteral("Jan"));
    contact->setContactSurname(QStringLiteral("Nord"));
    c->allContacts() << user << contact;
}

void tst_records::init()
{
    // Brings back rows that an earlier test deleted; the totals of 25 recordings and 22 voicemails
    // depend on it.
    m_fixture.service->resetDemo();
    m_fixture.service->clearRequests();
    m_fixture.service->clearFaults();
    core* c = core::instance();
    // The counters live in the core singleton and outlast the modules, so they have to be zeroed
    // by hand.
    c->setRecordingEntriesCount(0);
    c->setRecordingNewEntries(0);
    c->setVoicemailEntriesCount(0);
    c->setVoicemailNewEntries(0);
    // A file left by an earlier test would satisfy playRequest() without a download and spoil the
    // request counts. The empty folder is made again straight away.
    QDir(c->dataPath() + QStringLiteral("/data/u1")).removeRecursively();
    QDir().mkpath(c->dataPath() + QStringLiteral("/data/u1"));
    // With no QML root there is no page or list to bind. Tests that look at "visible", "end" or
    // the list's model build their own module.
    m_recordings = new recordings(nullptr, nullptr);
    m_voicemails = new voicemails(nullptr, nullptr);
}

void tst_records::cleanup()
{
    delete m_recordings;
    delete m_voicemails;
    // Let replies still under way find no receiver.
    QTest::qWait(100);
}

void tst_records::recordingPagesLoad()
{
    qmlStandIns qml(QStringLiteral("recordings"), QStringLiteral("recordingsList"));
    delete m_recordings; // one receiver of the replies and events
    m_recordings = nullptr;
    recordings module(&qml.root, nullptr);
    // Binds the module to the objects found by name; from here on the list's model is the module's
    // view.
    module.moduleReady();
    QCOMPARE(qml.list->property("model").value<QObject*>(), module.view());
    // Set up before the first load, to show that the first page asks for no scroll restore.
    QSignalSpy restore(&module, &recordsModule::restoreContentY);

    accessManager::instance()->browseRecordingsRequest(0);
    QVERIFY(waitForPage(&module, 20));
    // The counter holds the service's total of 25, not the 20 rows loaded so far. As 20 is less
    // than 25, "end" stays false.
    QCOMPARE(core::instance()->recordingEntriesCount(), 25u);
    QCOMPARE(qml.list->property("end").toBool(), false);
    QCOMPARE(restore.count(), 0);

    // The argument is the scroll position to come back to, not an offset. The second call arrives
    // while a page is loading and is dropped whole: no third request goes out, and the position
    // restored below is 340, not 500.
    module.loadNextData(340);
    module.loadNextData(500); // one page at a time
    QVERIFY(module.loading());
    QVERIFY(waitForPage(&module, 25));
    const QList<ravuservice::RecordedRequest> pages = m_fixture.service->requests(QStringLiteral("GET"),
                                                                                  QStringLiteral("/user/recordings"));
    QCOMPARE(pages.size(), 2);
    // The offset is the number of rows already held, so the second page starts at 20.
    QVERIFY(pages.at(1).query.contains(QStringLiteral("limit_from=20")));
    QVERIFY(pages.at(1).query.contains(QStringLiteral("order=DESC")));
    QCOMPARE(qml.list->property("end").toBool(), true);
    // The signal may already have come during waitForPage(). Then wait() runs out its second and
    // returns false, and the count decides.
    QVERIFY(restore.wait(1000) || restore.count() == 1);
    QCOMPARE(restore.first().first().toInt(), 340);

    // Newest first, a header before each day.
    const QList<listItem*>& rows = module.view()->rows();
    QVERIFY(static_cast<recordItem*>(rows.first())->isHeader());
    // Invalid until the first recording has been seen, so that row is not compared with anything.
    // Headers are skipped because only the recordings' own dates are checked.
    QDateTime previous;
    for (listItem* row : rows) {
        const auto* item = static_cast<recordItem*>(row);
        if (item->isHeader())
            continue;
        // Equal times are allowed, since two recordings may share one.
        if (previous.isValid())
            QVERIFY(item->date() <= previous);
        previous = item->date();
    }
}

// The rows cover the order in which a name is looked up: user id first, then contact id, then
// remote_name. The last column says whether one of the two ids was found among core's contacts.
void tst_records::recordingImport_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<bool>("inContacts");

    // Carries all three sources at once. User 7 wins over contact 501 and over "Someone", so the
    // name is Eva Lind.
    QJsonObject user = recording(QStringLiteral("a"));
    user.insert(QStringLiteral("remote_pbx_user_id"), QStringLiteral("7"));
    user.insert(QStringLiteral("remote_pbx_contact_id"), QStringLiteral("501"));
    user.insert(QStringLiteral("remote_name"), QStringLiteral("Someone"));
    user.insert(QStringLiteral("direction"), QStringLiteral("IN"));
    QTest::newRow("user before contact") << user << QStringLiteral("Eva Lind") << QStringLiteral("IN") << true;

    QJsonObject contact = recording(QStringLiteral("b"));
    contact.insert(QStringLiteral("remote_pbx_contact_id"), QStringLiteral("501"));
    QTest::newRow("contact") << contact << QStringLiteral("Jan Nord") << QStringLiteral("OUT") << true;

    // User 99 is not among the contacts, so the name falls back to remote_name and the row counts
    // as not in contacts.
    QJsonObject unknown = recording(QStringLiteral("c"));
    unknown.insert(QStringLiteral("remote_pbx_user_id"), QStringLiteral("99"));
    unknown.insert(QStringLiteral("remote_name"), QStringLiteral("Caller"));
    QTest::newRow("remote name") << unknown << QStringLiteral("Caller") << QStringLiteral("OUT") << false;

    // The literal text "Missing" in remote_name is treated as no name and gives an empty one.
    QJsonObject missing = recording(QStringLiteral("d"));
    missing.insert(QStringLiteral("remote_name"), QStringLiteral("Missing"));
    QTest::newRow("Missing is no name") << missing << QString() << QStringLiteral("OUT") << false;

    // Numbers where strings are expected read as empty: 7 does not find Eva, 5 gives no name, and
    // 1 leaves the direction at its default, OUT.
    QJsonObject numbers = recording(QStringLiteral("e"));
    numbers.insert(QStringLiteral("remote_pbx_user_id"), 7);
    numbers.insert(QStringLiteral("remote_name"), 5);
    numbers.insert(QStringLiteral("direction"), 1);
    QTest::newRow("other types read empty") << numbers << QString() << QStringLiteral("OUT") << false;
}

void tst_records::recordingImport()
{
    QFETCH(QJsonObject, object);
    QFETCH(QString, name);
    QFETCH(QString, direction);
    QFETCH(bool, inContacts);
    // Goes through the signal rather than the slot, so the connection made by the module is tested
    // as well.
    emit m_events->websocketRecordingFinished(object);
    QCOMPARE(m_recordings->entries().size(), 1);
    const recordItem* row = m_recordings->entries().first();
    QCOMPARE(row->identifier(), object.value(QStringLiteral("id")).toString());
    QCOMPARE(row->name(), name);
    QCOMPARE(row->direction(), direction);
    QCOMPARE(row->existsInContacts(), inContacts);
    QCOMPARE(row->time(), QStringLiteral("10:15"));
    QCOMPARE(row->date(), QDateTime(QDate(2026, 3, 4), QTime(10, 15)));
    // The objects carry no length, and a recording that has not been played reports 1.
    QCOMPARE(row->duration(), qint64(1));
}

void tst_records::recordingEventsCount()
{
    qmlStandIns qml(QStringLiteral("recordings"), QStringLiteral("recordingsList"));
    delete m_recordings; // one receiver of the replies and events
    m_recordings = nullptr;
    recordings module(&qml.root, nullptr);
    core* c = core::instance();
    // Before the page is bound nothing counts as new.
    module.recordingFinished(recording(QStringLiteral("x")));
    // The total did rise for this event, which is why it reads 2 after the next one.
    QCOMPARE(c->recordingNewEntries(), 0u);
    module.moduleReady();
    // Same id as before: one row is held afterwards while the total stands at 2, so the total
    // follows the events and not the rows.
    module.recordingFinished(recording(QStringLiteral("x")));
    QCOMPARE(module.entries().size(), 1);
    QCOMPARE(c->recordingEntriesCount(), 2u);
    QCOMPARE(c->recordingNewEntries(), 1u);
    // With the page in view, the next event adds its row but leaves the number of new entries at
    // 1.
    qml.page->setProperty("visible", true);
    module.recordingFinished(recording(QStringLiteral("y")));
    QCOMPARE(c->recordingNewEntries(), 1u);
    QCOMPARE(module.entries().size(), 2);
}

void tst_records::dayHeaders()
{
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject today = recording(QStringLiteral("t"), local(now.addSecs(-60)));
    today.insert(QStringLiteral("remote_name"), QStringLiteral("T"));
    QJsonObject old1 = recording(QStringLiteral("o1"), QStringLiteral("2026-01-05 09:00:00"));
    old1.insert(QStringLiteral("remote_name"), QStringLiteral("O1"));
    QJsonObject old2 = recording(QStringLiteral("o2"), QStringLiteral("2026-01-05 08:00:00"));
    old2.insert(QStringLiteral("remote_name"), QStringLiteral("O2"));
    // Fed out of order on purpose, with the oldest first and today's in the middle, so the order
    // in the view must come from sorting by time.
    for (const QJsonObject& o : {old2, today, old1})
        m_recordings->recordingFinished(o);
    // Built with the header's format instead of written out, because the month name can depend on
    // the locale.
    const QString day = QDate(2026, 1, 5).toString(QStringLiteral("dd MMMM"));
    QCOMPARE(viewNames(m_recordings->view()),
             (QStringList{QStringLiteral("#Today"), QStringLiteral("T"), QLatin1Char('#') + day,
                          QStringLiteral("O1"), QStringLiteral("O2")}));

    // Row 2 is the older day's header, after "#Today" and "T". Collapsing hides O1 and O2 and
    // keeps the header, which is needed to open the day again.
    m_recordings->collapse(m_recordings->view()->getRow(2)->id());
    QCOMPARE(viewNames(m_recordings->view()),
             (QStringList{QStringLiteral("#Today"), QStringLiteral("T"), QLatin1Char('#') + day}));
    QVERIFY(static_cast<recordItem*>(m_recordings->view()->getRow(2))->collapsed());

    // The match ignores case: "o" finds O1 and O2 but not T, so today's header goes too. The older
    // day stays collapsed through the search, which leaves its header alone in the view.
    m_recordings->searchTextChanged(QStringLiteral("o"));
    QCOMPARE(viewNames(m_recordings->view()), QStringList{QLatin1Char('#') + day});
}

void tst_records::voicemailsLoadOnMailbox()
{
    // Only the mailbox is asked for. Its reply gives the module the id mbx-100, and the module
    // then requests the first page itself, hence the single GET below.
    accessManager::instance()->browseMailboxRequest();
    QVERIFY(waitForPage(m_voicemails, 20));
    QCOMPARE(m_voicemails->mailboxId(), QStringLiteral("mbx-100"));
    QCOMPARE(core::instance()->voicemailEntriesCount(), 22u);
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/mailbox/mbx-100/voicemail")), 1);
    // 10 is a scroll position again; the request still continues at row 20 and brings in the last
    // two voicemails.
    m_voicemails->loadNextData(10);
    QVERIFY(waitForPage(m_voicemails, 22));
    const auto pages =
        m_fixture.service->requests(QStringLiteral("GET"), QStringLiteral("/mailbox/mbx-100/voicemail"));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(1).query.contains(QStringLiteral("limit_from=20")));
}

void tst_records::voicemailImport()
{
    // The caller id has the form "name" <number> and is split into both parts. The time ends in Z,
    // so it is UTC and the row must show it in local time.
    m_voicemails->websocketMessageWaitingFinished(
        {{QStringLiteral("id"), QStringLiteral("v9")},
         {QStringLiteral("callerid"), QStringLiteral("\"Ola Berg\" <0046123>")},
         {QStringLiteral("datetime"), QStringLiteral("2026-03-04T10:15:00Z")},
         {QStringLiteral("duration"), QStringLiteral("42")}});
    // The contact found by id 501 wins over the name X in the caller id. A length of -3 becomes 0,
    // and with no datetime the date stays invalid.
    m_voicemails->websocketMessageWaitingFinished({{QStringLiteral("id"), QStringLiteral("v10")},
                                                   {QStringLiteral("callerid"), QStringLiteral("\"X\" <1>")},
                                                   {QStringLiteral("remote_pbx_contact_id"), QStringLiteral("501")},
                                                   {QStringLiteral("duration"), QStringLiteral("-3")}});
    QCOMPARE(m_voicemails->entries().size(), 2);
    const recordItem* first = nullptr;
    const recordItem* second = nullptr;
    // Rows are told apart by id, so the test does not depend on the order of entries(). The
    // conditional picks which pointer to set.
    for (const recordItem* row : m_voicemails->entries())
        (row->identifier() == QStringLiteral("v9") ? first : second) = row;
    QCOMPARE(first->name(), QStringLiteral("Ola Berg"));
    QCOMPARE(first->callerId(), QStringLiteral("0046123"));
    QCOMPARE(first->direction(), QStringLiteral("IN"));
    QCOMPARE(first->duration(), qint64(42));
    QCOMPARE(first->date(), QDateTime(QDate(2026, 3, 4), QTime(10, 15), Qt::UTC).toLocalTime());
    QCOMPARE(first->existsInContacts(), false);
    QCOMPARE(second->name(), QStringLiteral("Jan Nord"));
    QCOMPARE(second->duration(), qint64(0));
    QVERIFY(!second->date().isValid());
}

void tst_records::voicemailEventsAreNewRows()
{
    qmlStandIns qml(QStringLiteral("voicemails"), QStringLiteral("voicemailsList"));
    delete m_voicemails;
    m_voicemails = nullptr;
    voicemails module(&qml.root, nullptr);
    module.moduleReady();
    const QJsonObject event{{QStringLiteral("id"), QStringLiteral("v1")},
                            {QStringLiteral("datetime"), QStringLiteral("2026-03-04T10:15:00Z")}};
    // The same event twice gives two rows and two new entries. Voicemails are not matched by id as
    // the recordings' rows are in recordingEventsCount().
    emit m_events->websocketMessageWaitingFinished(event);
    emit m_events->websocketMessageWaitingFinished(event);
    QCOMPARE(module.entries().size(), 2);
    QCOMPARE(core::instance()->voicemailEntriesCount(), 2u);
    QCOMPARE(core::instance()->voicemailNewEntries(), 2u);
}

void tst_records::removeEntryNeverBelowZero()
{
    m_recordings->recordingFinished(recording(QStringLiteral("r1")));
    m_recordings->recordingFinished(recording(QStringLiteral("r2"), QStringLiteral("2026-03-03 10:00:00")));
    // Puts the counter out of step with the two rows held. It is unsigned, so taking one from 0
    // would wrap to a huge number; it has to stay at 0.
    core::instance()->setRecordingEntriesCount(0);
    m_recordings->removeEntry(QStringLiteral("r1"));
    // The row goes once the service has deleted it.
    QCOMPARE(m_recordings->entries().size(), 2);
    QTRY_COMPARE(m_recordings->entries().size(), 1);
    QCOMPARE(core::instance()->recordingEntriesCount(), 0u);
    QVERIFY(!m_recordings->view()->find(QStringLiteral("r1")));
    QVERIFY(m_recordings->view()->find(QStringLiteral("r2")));
    QCOMPARE(count(QStringLiteral("DELETE"), QStringLiteral("/recording/stored/r1")), 1);
    // An id that is not held sends nothing.
    m_recordings->removeEntry(QStringLiteral("r1"));
    // Nothing signals that a request was not sent, so the test leaves time for one to show up
    // before counting.
    QTest::qWait(200);
    QCOMPARE(count(QStringLiteral("DELETE"), QStringLiteral("/recording/stored/r1")), 1);
}

void tst_records::removeAllOnService()
{
    qmlStandIns qml(QStringLiteral("voicemails"), QStringLiteral("voicemailsList"));
    delete m_voicemails;
    m_voicemails = nullptr;
    voicemails module(&qml.root, nullptr);
    module.moduleReady();
    accessManager::instance()->browseMailboxRequest();
    QVERIFY(waitForPage(&module, 20));
    module.removeAll();
    // Rows stay until the service has confirmed the removal, so they are still there right after
    // the call.
    QVERIFY(!module.entries().isEmpty());
    QTRY_COMPARE(module.entries().size(), 0);
    QCOMPARE(module.view()->count(), 0);
    QCOMPARE(core::instance()->voicemailEntriesCount(), 0u);
    // With nothing left to load, the list is told it has reached its end.
    QCOMPARE(qml.list->property("end").toBool(), true);
    // The whole mailbox is cleared by one request on its voicemail path. That covers the two
    // voicemails that were never loaded as well: 22 are stored, 20 were held.
    QVERIFY(QTest::qWaitFor(
        [&] { return count(QStringLiteral("DELETE"), QStringLiteral("/mailbox/mbx-100/voicemail")) == 1; }, 5000));
}

void tst_records::playFillsCacheOnce()
{
    accessManager::instance()->browseRecordingsRequest(0);
    QVERIFY(waitForPage(m_recordings, 20));
    const QString id = m_recordings->entries().first()->identifier();
    const QString file = cacheFile(QStringLiteral("recording"), id);
    QCOMPARE(m_recordings->cachePath(id), file);
    m_recordings->playRequest(id);
    const QString audio = QStringLiteral("/recording/stored/") + id + QStringLiteral("/mp3");
    // Waits for content and not just for the file, which may exist before its bytes are written.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(file).size() > 0; }, 5000));
    QCOMPARE(count(QStringLiteral("GET"), audio), 1);
    // The file is filled now, so playing again must be served from it and the count of downloads
    // stays at 1.
    m_recordings->playRequest(id);
    QTest::qWait(200);
    QCOMPARE(count(QStringLiteral("GET"), audio), 1);
    QCOMPARE(m_recordings->currentId(), id);

    // An empty cache file is fetched again.
    m_recordings->stopRequest(id);
    // Opening with Truncate leaves a file of zero bytes, as a broken download might.
    QFile empty(file);
    QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    m_recordings->playRequest(id);
    QVERIFY(QTest::qWaitFor([&] { return count(QStringLiteral("GET"), audio) == 2; }, 5000));

    // Deleting the row leaves its file.
    m_recordings->removeEntry(id);
    QTRY_VERIFY(!m_recordings->view()->find(id));
    QVERIFY(QFileInfo(file).exists());
}

void tst_records::playingRowFollowsPlayer()
{
    accessManager::instance()->browseRecordingsRequest(0);
    QVERIFY(waitForPage(m_recordings, 20));
    // These pointers stay usable because the rows are held until the removal at the end, which
    // takes only b.
    recordItem* a = m_recordings->entries().at(0);
    recordItem* b = m_recordings->entries().at(1);
    m_recordings->playRequest(a->identifier());
    QVERIFY(QTest::qWaitFor([&] { return a->playingState(); }, 10000));
    // the player's length as it knows it: 0 while unknown, never a made-up 1
    QCOMPARE(a->duration(), qMax<qint64>(0, m_recordings->player()->duration()));
    QCOMPARE(m_recordings->player()->state(), QMediaPlayer::PlayingState);
    // Asking for more than 1 rules out the length a row has before it is played, so the value must
    // come from the player.
    QVERIFY(QTest::qWaitFor([&] { return a->position() > 0 && a->duration() > 1; }, 10000));
    QCOMPARE(a->duration(), m_recordings->player()->duration());

    // The checks on a follow without any waiting: playRequest() resets the old row's state and
    // position itself, before the new one starts.
    m_recordings->playRequest(b->identifier());
    QCOMPARE(a->playingState(), false);
    QCOMPARE(a->position(), qint64(0));
    QVERIFY(QTest::qWaitFor([&] { return b->playingState(); }, 10000));

    // The player stops only when the service has confirmed the delete, hence the retrying
    // comparison.
    m_recordings->removeEntry(b->identifier());
    QTRY_COMPARE(m_recordings->player()->state(), QMediaPlayer::StoppedState);
}

// Before the player knows the length, the row says 0, which the bar shows
// as no fill; a made-up length of 1 showed it full.
void tst_records::unknownLengthGivesNoFill()
{
    accessManager::instance()->browseRecordingsRequest(0);
    QVERIFY(waitForPage(m_recordings, 20));
    recordItem* a = m_recordings->entries().at(0);
    m_recordings->playRequest(a->identifier());
    QCOMPARE(m_recordings->currentId(), a->identifier());
    // Empty media takes the length away from the player while the row stays the current one.
    m_recordings->player()->setMedia(QMediaContent());
    QCOMPARE(m_recordings->player()->duration(), qint64(0));
    // Calls the player's handler by hand with 300 ms. The position reaches the row even though the
    // length is unknown and reads 0.
    m_recordings->positionChanged(300);
    QCOMPARE(a->position(), qint64(300));
    QCOMPARE(a->duration(), qint64(0));
    m_recordings->stopRequest(a->identifier());
}

void tst_records::refusedRemovalKeepsRow()
{
    m_recordings->recordingFinished(recording(QStringLiteral("r1")));
    ravuservice::Fault refused;
    refused.status = 500;
    // The fault is set on the route's pattern with {id}, while the request is counted by its real
    // path, ending in r1.
    m_fixture.service->setFault(QStringLiteral("DELETE"), QStringLiteral("/recording/stored/{id}"), refused);
    QSignalSpy refusedReply(accessManager::instance(), &accessManager::removeRecordingFinished);
    m_recordings->removeEntry(QStringLiteral("r1"));
    QTRY_COMPARE(count(QStringLiteral("DELETE"), QStringLiteral("/recording/stored/r1")), 1);
    // Gives a wrongly reported success time to arrive. The finished signal is what removes a row,
    // so without it the row and the total of 1 stay.
    QTest::qWait(300);
    QCOMPARE(refusedReply.count(), 0);
    QCOMPARE(m_recordings->entries().size(), 1);
    QCOMPARE(core::instance()->recordingEntriesCount(), 1u);
}

// The id becomes part of a file name, so one with a slash or a dot, or with nothing in it, gets no
// cache path.
void tst_records::unsafeIdsNotCached_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("parent") << QStringLiteral("../../x");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("dot") << QStringLiteral("a.b");
    QTest::newRow("empty") << QString();
}

void tst_records::unsafeIdsNotCached()
{
    QFETCH(QString, id);
    m_voicemails->websocketMessageWaitingFinished({{QStringLiteral("id"), id}});
    QVERIFY(m_voicemails->cachePath(id).isEmpty());
    m_voicemails->playRequest(id);
    QTest::qWait(200);
    // Looks at every request of the test, because an odd id could end up in a path the test would
    // not think to count.
    for (const auto& request : m_fixture.service->requests())
        QVERIFY2(!request.path.contains(QStringLiteral("/voicemail/")), qPrintable(request.path));
    QCOMPARE(QDir(core::instance()->dataPath() + QStringLiteral("/data/u1")).entryList(QDir::Files).size(), 0);
}

void tst_records::replyForOtherRowDropped()
{
    accessManager::instance()->browseRecordingsRequest(0);
    QVERIFY(waitForPage(m_recordings, 20));
    const QString a = m_recordings->entries().at(0)->identifier();
    const QString b = m_recordings->entries().at(1)->identifier();
    // Two calls in a row, so the reply for a arrives when b is already the current row.
    m_recordings->playRequest(a);
    m_recordings->playRequest(b);
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(cacheFile(QStringLiteral("recording"), b)).size() > 0; }, 5000));
    // Makes sure a really was requested; otherwise the missing file below would prove nothing.
    QVERIFY(QTest::qWaitFor(
        [&] { return count(QStringLiteral("GET"), QStringLiteral("/recording/stored/") + a + "/mp3") == 1; }, 5000));
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(cacheFile(QStringLiteral("recording"), a)));
}

void tst_records::saveChoosesFormat_data()
{
    QTest::addColumn<bool>("voicemail");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("recording mp3") << false << QStringLiteral("a.mp3") << QStringLiteral("/mp3");
    QTest::newRow("recording MP3") << false << QStringLiteral("a.MP3") << QString();
    QTest::newRow("voicemail mp3") << true << QStringLiteral("a.mp3") << QStringLiteral("/mp3");
    QTest::newRow("voicemail other") << true << QStringLiteral("a.wav") << QStringLiteral("/wav");
}

void tst_records::saveChoosesFormat()
{
    QFETCH(bool, voicemail);
    QFETCH(QString, fileName);
    QFETCH(QString, suffix);
    const QString path = m_fixture.dir.filePath(fileName);
    // Two data rows save to a.mp3 in the same folder. A file left by the first would satisfy the
    // size check at once.
    QFile::remove(path);
    QString expected;
    if (voicemail) {
        // The download path contains the mailbox id, which the module knows only after this reply.
        accessManager::instance()->browseMailboxRequest();
        QVERIFY(waitForPage(m_voicemails, 20));
        m_voicemails->downloadRequest(QUrl::fromLocalFile(path).toString(), QStringLiteral("v1"));
        expected = QStringLiteral("/mailbox/mbx-100/voicemail/v1") + suffix;
    } else {
        // No row r1 was loaded, so saving works from the id alone.
        m_recordings->downloadRequest(QUrl::fromLocalFile(path).toString(), QStringLiteral("r1"));
        expected = QStringLiteral("/recording/stored/r1") + suffix;
    }
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, 5000));
    QCOMPARE(count(QStringLiteral("GET"), expected), 1);
    // Saving must not make the recording the current one, as playing does.
    QVERIFY(m_recordings->currentId().isEmpty());
}

void tst_records::searchStopsPlayingRow()
{
    m_recordings->recordingFinished(recording(QStringLiteral("r1")));
    m_recordings->playRequest(QStringLiteral("r1"));
    recordItem* row = m_recordings->entries().first();
    // Set by hand, so the test need not wait for the player to start.
    row->setPlayingState(true);
    row->setPosition(900);
    // Nothing matches "zz", so the row leaves the view. It is still held in entries(), which is
    // why the pointer can be read afterwards.
    m_recordings->searchTextChanged(QStringLiteral("zz"));
    QCOMPARE(row->playingState(), false);
    QCOMPARE(row->position(), qint64(0));
    QCOMPARE(m_recordings->view()->count(), 0);
}

void tst_records::cleanResetsAndDropsLateReplies()
{
    accessManager::instance()->browseRecordingsRequest(0);
    QVERIFY(waitForPage(m_recordings, 20));
    // Puts a second page under way, so that its reply arrives after clean().
    m_recordings->loadNextData(77);
    m_recordings->clean();
    QCOMPARE(m_recordings->entries().size(), 0);
    QCOMPARE(m_recordings->view()->count(), 0);
    QCOMPARE(m_recordings->page(), 0);
    // INT_MIN stands for no saved scroll position.
    QCOMPARE(m_recordings->savedContentY(), INT_MIN);
    // Time for the late page to arrive; its rows must not fill the cleaned list again.
    QTest::qWait(500);
    QCOMPARE(m_recordings->entries().size(), 0);
    // The counter is the service's figure; clean() leaves it.
    QCOMPARE(core::instance()->recordingEntriesCount(), 25u);

    accessManager::instance()->browseMailboxRequest();
    QVERIFY(waitForPage(m_voicemails, 20));
    m_voicemails->loadNextData(55);
    m_voicemails->clean();
    QCOMPARE(m_voicemails->page(), 0);
    // Unlike the recordings, the voicemails keep their scroll position through clean().
    QCOMPARE(m_voicemails->savedContentY(), 55);
    QTest::qWait(500);
    QCOMPARE(m_voicemails->entries().size(), 0);
    // The next load starts again at the first page.
    accessManager::instance()->browseMailboxRequest();
    QVERIFY(waitForPage(m_voicemails, 20));
    const auto pages =
        m_fixture.service->requests(QStringLiteral("GET"), QStringLiteral("/mailbox/mbx-100/voicemail"));
    QVERIFY(pages.last().query.contains(QStringLiteral("limit_from=0")));
}

// Supplies main() with an application object, whose event loop the network, signals and waits rely
// on. The slots run in the order they are declared.
QTEST_MAIN(tst_records)
#include "tst_records.moc"
