// The schedules module: reply import, the pending counter, live events, the
// editor's requests against the local service, page wiring and clean().
#include "../rest/restfixture.h"

#include "core.h"
#include "functions.h"
#include "listmodel.h"
#include "modules/schedules.h"
#include "profileitem.h"
#include "websocket.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>
#include <QUrlQuery>

// Stands in for a calendar page: records the calls its functions receive.
class fakePage : public QObject {
    Q_OBJECT
public:
    // One call with its arguments in the order they were passed; the user id comes first in all
    // five functions.
    struct call {
        QString function;
        QVariantList args;
    };
    QList<call> calls;

    // The parameters are QVariant because functions of a QML page look like that from C++. A call
    // by name has to match them, so a change of type here would keep the calls from arriving.
    Q_INVOKABLE void addSchedule(QVariant userId, QVariant map, QVariant update)
    {
        calls.append({QStringLiteral("add"), {userId, map, update}});
    }
    Q_INVOKABLE void removeSchedule(QVariant userId, QVariant id)
    {
        calls.append({QStringLiteral("remove"), {userId, id}});
    }
    Q_INVOKABLE void editSchedule(QVariant userId, QVariant map)
    {
        calls.append({QStringLiteral("edit"), {userId, map}});
    }
    Q_INVOKABLE void clearSchedules(QVariant userId) { calls.append({QStringLiteral("clear"), {userId}}); }
    Q_INVOKABLE void updateSchedules(QVariant userId) { calls.append({QStringLiteral("update"), {userId}}); }

    // The function names in order of arrival, for comparing a whole sequence at once.
    QStringList functions() const
    {
        QStringList names;
        for (const call& c : calls)
            names << c.function;
        return names;
    }
    // The entry of an add or edit call. A remove call has an id in this place and gives an empty
    // map; clear and update calls have no second argument, so they must not be asked for.
    QVariantMap mapAt(int i) const { return calls.at(i).args.at(1).toMap(); }
};

// Stands in for the editor, which tells of a finished form with this signal. The module finds it
// by object name once the root reports it ready.
class fakeCreator : public QObject {
    Q_OBJECT
signals:
    void addScheduleClicked(QVariant vmap);
};

// Stands in for the root of the user interface. Its two signals report that a page loaded later
// has come into being.
class fakeRoot : public QObject {
    Q_OBJECT
signals:
    void userSchedulesReady();
    void scheduleCreatorReady();
};

namespace {

QByteArray reply(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("schedules"), entries}}).toJson();
}

// An entry as the service sends it, with numbers as text and times in UTC or with an offset. The
// calendar id follows from the profile: profile 3 gives "cal-3". Tests replace single keys of it.
QJsonObject entry(const QString& id, const QString& profileId)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("Entry ") + id},
            {QStringLiteral("start"), QStringLiteral("2026-03-02T08:00:00Z")},
            {QStringLiteral("end"), QStringLiteral("2026-03-02T09:00:00+02:00")},
            {QStringLiteral("repeat"), QStringLiteral("weekly")},
            {QStringLiteral("repeat_every"), QStringLiteral("2")},
            {QStringLiteral("pbx_profile_id"), profileId},
            {QStringLiteral("pbx_calendar_id"), QStringLiteral("cal-") + profileId},
            {QStringLiteral("pbx_calendar_type"), QStringLiteral("profile")},
            {QStringLiteral("pbx_user_id"), QStringLiteral("1")}};
}

profileItem* profile(const QString& id, const QString& name, const QString& apiCalendar)
{
    auto* row = new profileItem;
    row->setProfileId(id);
    row->setProfileName(name);
    row->setProfileIcon(QStringLiteral("file:///icons/") + id);
    row->setProfileColor(QStringLiteral("#10203") + id);
    if (!apiCalendar.isEmpty())
        row->addCalendar(apiCalendar, QStringLiteral("api"));
    return row;
}

// What the editor hands over. profileIndex is a position in userProfilesModel(), not a profile id.
// The times carry no zone, and the & in the description tests the encoding of the request.
QVariantMap form(int profileIndex, bool edit = false)
{
    return {{QStringLiteral("edit"), edit},
            {QStringLiteral("scheduleId"), QStringLiteral("s1")},
            {QStringLiteral("calendarId"), QStringLiteral("cal-1-4")},
            {QStringLiteral("profileIndex"), profileIndex},
            {QStringLiteral("description"), QStringLiteral("Stand-up & review")},
            {QStringLiteral("fromDateTime"), QStringLiteral("2026-07-01T10:00:00")},
            {QStringLiteral("toDateTime"), QStringLiteral("2026-07-01T10:30:00")},
            {QStringLiteral("endDateTime"), QStringLiteral("2026-12-01T00:00:00")},
            {QStringLiteral("repeatType"), QStringLiteral("weekly")},
            {QStringLiteral("repeatEvery"), QStringLiteral("1")},
            {QStringLiteral("repeatEndEnable"), true}};
}

} // namespace

// The service, the sign-in and the singletons live through all the tests. The module and its pages
// are made anew for each one, and init() and cleanup() bring the shared state back to the start.
class tst_schedules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replyOrder_data();
    void replyOrder();
    void replyValues_data();
    void replyValues();
    void unknownProfileFromEntryIds();
    void unsafeIconIdNotUsed();
    void pendingCounter();
    void demoReplyReachesPage();

    void liveCreate_data();
    void liveCreate();
    void liveUpdateAsNumbers();
    void liveRemoveWhateverType();

    void localOffset_data();
    void localOffset();
    void editorRequests_data();
    void editorRequests();
    void editorNewCalendar();
    void editorUnknownProfileIndex();
    void calendarReplyAfterCleanDropped();
    void entriesAfterCleanDropped();

    void laterPagesConnected();

private:
    // Waits a fixed time, for checks that no further request follows; there is no signal to wait
    // for in that case.
    void settle() { QTest::qWait(300); }
    // How many requests of this method and path the service has recorded since init() cleared the
    // list.
    int count(const QString& method, const QString& path) const
    {
        return m_fixture.service->count(method, path);
    }
    // Lets the queued page calls run.
    void deliver() { QCoreApplication::processEvents(); }

    restFixture m_fixture;
    // The tests emit this object's signals themselves in place of a live connection. It belongs to
    // the test object.
    websocket* m_events = nullptr;
    fakeRoot* m_root = nullptr;
    // Owned by m_root through the holder object, so cleanup() does not delete it itself.
    fakePage* m_scheduler = nullptr;
    schedules* m_module = nullptr;
};

void tst_schedules::initTestCase()
{
    // The order matters: the service has to run before the client can sign in to it.
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("1"));
    // The one colour in the table; unknownProfileFromEntryIds() looks it up under c5.
    c->colors().insert(QStringLiteral("c5"), {QStringLiteral("c5"), QStringLiteral("#00BCD4")});
    m_events = new websocket(this);
    // Set before init() makes the first module, so that the module listens to the same object the
    // tests emit on.
    c->websocket = m_events;
}

void tst_schedules::init()
{
    m_fixture.service->clearRequests();
    // Takes back the calendars and entries that an earlier test made on the service.
    m_fixture.service->resetDemo();
    core* c = core::instance();
    // The core is a singleton and its accessor gives a reference, so a count left by an earlier
    // test would hold back the page updates of this one.
    c->pendingScheduleRequests() = 0;
    // Profile 3 is the known profile of the tests. It goes into the list of all profiles; the
    // editor's own list, userProfilesModel(), starts empty and is filled by the tests that need
    // it.
    c->allProfilesModel()->appendRow(profile(QStringLiteral("3"), QStringLiteral("In a meeting"), QString()));
    m_root = new fakeRoot;
    m_scheduler = new fakePage;
    m_scheduler->setObjectName(QStringLiteral("scheduler"));
    // Deeper than a direct child: the page is looked up recursively.
    auto* holder = new QObject(m_root);
    m_scheduler->setParent(holder);
    // No ready signal is sent for the scheduler page, so it is named and in the tree before the
    // module is made.
    m_module = new schedules(m_root, nullptr);
}

void tst_schedules::cleanup()
{
    // The module is cleaned and deleted before the root it was given, so it cannot reach for pages
    // that are gone.
    m_module->clean();
    delete m_module;
    m_module = nullptr;
    delete m_root;
    m_root = nullptr;
    core* c = core::instance();
    // Both lists belong to the core and outlive the test. Without this, init() would add profile 3
    // a second time.
    c->allProfilesModel()->clear(true);
    c->userProfilesModel()->clear(true);
}

void tst_schedules::replyOrder_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("functions");
    const QString add = QStringLiteral("add");
    QTest::newRow("three") << 3 << QStringList{QStringLiteral("clear"), add, add, add, QStringLiteral("update")};
    // A reply without entries still clears the page and updates it, so that old entries vanish.
    QTest::newRow("empty") << 0 << QStringList{QStringLiteral("clear"), QStringLiteral("update")};
}

void tst_schedules::replyOrder()
{
    QFETCH(int, entries);
    QFETCH(QStringList, functions);
    QJsonArray list;
    for (int i = 0; i < entries; ++i)
        list.append(entry(QString::number(i), QStringLiteral("3")));
    // Called directly with a made-up reply, which leaves the network out of the test. The reply's
    // period is left null.
    m_module->browseSchedulesFinished(reply(list), QStringLiteral("1"), QDateTime(), QDateTime());
    // Queued: nothing reaches the page before the event loop runs.
    QVERIFY(m_scheduler->calls.isEmpty());
    deliver();
    QCOMPARE(m_scheduler->functions(), functions);
    for (int i = 0; i < entries; ++i) {
        // Call 0 is the clear, so entry i is found at 1 + i.
        const fakePage::call& add = m_scheduler->calls.at(1 + i);
        QCOMPARE(add.args.at(0).toString(), QStringLiteral("1"));
        // The last entry alone carries the update flag: for three entries it is false, false,
        // true.
        QCOMPARE(add.args.at(2).toBool(), i == entries - 1);
    }
}

void tst_schedules::replyValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("mapKey");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("calendar id as text") << "pbx_calendar_id" << QJsonValue(QStringLiteral("cal-9"))
                                         << "pbx_calendar_id" << QVariant(QStringLiteral("cal-9"));
    // The number has to become plain digits; a general conversion of a double could give
    // 1.23457e+07.
    QTest::newRow("calendar id as number keeps its digits")
        << "pbx_calendar_id" << QJsonValue(12345678) << "pbx_calendar_id" << QVariant(QStringLiteral("12345678"));
    // Undefined makes the test leave the key out of the entry altogether.
    QTest::newRow("calendar id missing") << "pbx_calendar_id" << QJsonValue(QJsonValue::Undefined)
                                         << "pbx_calendar_id" << QVariant(QString());
    QTest::newRow("repeat every as text") << "repeat_every" << QJsonValue(QStringLiteral("3")) << "repeat_every"
                                          << QVariant(3);
    // In a reply a repeat count sent as a number gives 0, and text is needed for 3. Live events
    // differ: liveUpdateAsNumbers() expects the number 4 to arrive as 4.
    QTest::newRow("repeat every as number counts 0")
        << "repeat_every" << QJsonValue(3) << "repeat_every" << QVariant(0);
    QTest::newRow("repeat every not a number") << "repeat_every" << QJsonValue(QStringLiteral("often"))
                                               << "repeat_every" << QVariant(0);
    QTest::newRow("name not text") << "name" << QJsonValue(7) << "name" << QVariant(QString());
    // The page knows the id under another key, scheduleId.
    QTest::newRow("id") << "id" << QJsonValue(QStringLiteral("s9")) << "scheduleId" << QVariant(QStringLiteral("s9"));
    QTest::newRow("no repeat end") << "repeat_every_end" << QJsonValue(QJsonValue::Undefined) << "repeat_every_end"
                                   << QVariant(QDateTime());
    // A date that cannot be read arrives as an invalid date, and the entry is still passed on.
    QTest::newRow("broken date") << "start" << QJsonValue(QStringLiteral("tomorrow")) << "start"
                                 << QVariant(QDateTime());
    // 10:00 at +02:00 is 08:00 UTC, and in early March local time is one hour ahead of that, so
    // 09:00.
    QTest::newRow("date with offset")
        << "start" << QJsonValue(QStringLiteral("2026-03-02T10:00:00+02:00")) << "start"
        << QVariant(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime));
    // In July local time is two hours ahead, so 10:00 UTC becomes 12:00. Together with the March
    // row this shows that the offset depends on the date.
    QTest::newRow("date in UTC") << "end" << QJsonValue(QStringLiteral("2026-07-02T10:00:00Z")) << "end"
                                 << QVariant(QDateTime(QDate(2026, 7, 2), QTime(12, 0), Qt::LocalTime));
}

void tst_schedules::replyValues()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, mapKey);
    QFETCH(QVariant, expected);
    QJsonObject object = entry(QStringLiteral("s1"), QStringLiteral("3"));
    // Removed first and put back only when there is a value, so the rows with Undefined test a
    // missing key.
    object.remove(key);
    if (!value.isUndefined())
        object.insert(key, value);
    m_module->browseSchedulesFinished(reply({object}), QStringLiteral("1"), QDateTime(), QDateTime());
    deliver();
    // Call 0 is the clear, call 1 the single entry.
    const QVariantMap map = m_scheduler->mapAt(1);
    QCOMPARE(map.value(mapKey), expected);
    // Two dates compare equal when they name the same moment, whatever their zone, so the local
    // form needs a check of its own.
    if (expected.type() == QVariant::DateTime && expected.toDateTime().isValid())
        QCOMPARE(map.value(mapKey).toDateTime().timeSpec(), Qt::LocalTime);
    // A known profile colours the entry.
    QCOMPARE(map.value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#102033"));
    QCOMPARE(map.value(QStringLiteral("scheduleIcon")).toString(), QStringLiteral("file:///icons/3"));
}

void tst_schedules::unknownProfileFromEntryIds()
{
    // The file is written where the program itself looks for icon i5, so the first entry below
    // finds its picture on disk.
    const QString iconFile = iconPath(QStringLiteral("i5"));
    QVERIFY(QDir().mkpath(QFileInfo(iconFile).absolutePath()));
    QSaveFile file(iconFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg/>");
    QVERIFY(file.commit());

    // Three cases in one reply: a profile not in the list whose icon and colour are both known,
    // one where neither is, and an entry with no profile at all.
    QJsonObject known = entry(QStringLiteral("a"), QStringLiteral("5"));
    known.insert(QStringLiteral("pbx_icon_id"), QStringLiteral("i5"));
    known.insert(QStringLiteral("pbx_color_id"), QStringLiteral("c5"));
    QJsonObject unknownColour = entry(QStringLiteral("b"), QStringLiteral("6"));
    unknownColour.insert(QStringLiteral("pbx_icon_id"), QStringLiteral("missing"));
    unknownColour.insert(QStringLiteral("pbx_color_id"), QStringLiteral("nope"));
    QJsonObject noProfile = entry(QStringLiteral("c"), QString());
    m_module->browseSchedulesFinished(reply({known, unknownColour, noProfile}), QStringLiteral("1"), QDateTime(),
                                      QDateTime());
    deliver();
    // One clear, three adds and one update.
    QCOMPARE(m_scheduler->calls.size(), 5);
    QVariantMap map = m_scheduler->mapAt(1);
    QCOMPARE(map.value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#00BCD4"));
    QCOMPARE(map.value(QStringLiteral("scheduleIcon")).toString(), fileUrlOf(iconFile));
    map = m_scheduler->mapAt(2);
    // An unknown colour leaves the key out instead of setting a default; live entries get a grey
    // in the same case, as liveCreate() shows.
    QVERIFY(!map.contains(QStringLiteral("backgroundColor")));
    QCOMPARE(map.value(QStringLiteral("scheduleIcon")).toString(), QString());

    // Each unknown profile is asked for; an entry without one asks nothing.
    settle();
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/profile/5")), 1);
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/profile/6")), 1);
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/profile/3")), 0);
    // Two requests in all, so nothing was asked for the entry without a profile.
    QCOMPARE(m_fixture.service->requests().size(), 2);
    // The data directory is shared with the other tests, so the icon is taken away again.
    QFile::remove(iconFile);
}

void tst_schedules::unsafeIconIdNotUsed()
{
    // A file that an id with separators would name must not be shown.
    const QString dataDir = core::instance()->dataPath() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(dataDir + QStringLiteral("/icon..")));
    QSaveFile file(dataDir + QStringLiteral("/secret.svg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    QVERIFY(file.commit());
    QJsonObject object = entry(QStringLiteral("a"), QStringLiteral("5"));
    // Read as a path from a folder inside data, this id leads to data/secret.svg, the file just
    // written. An empty icon below therefore means that the id was refused, not that the file was
    // absent.
    object.insert(QStringLiteral("pbx_icon_id"), QStringLiteral("../secret"));
    m_module->browseSchedulesFinished(reply({object}), QStringLiteral("1"), QDateTime(), QDateTime());
    deliver();
    QCOMPARE(m_scheduler->mapAt(1).value(QStringLiteral("scheduleIcon")).toString(), QString());
    QFile::remove(dataDir + QStringLiteral("/secret.svg"));
}

void tst_schedules::pendingCounter()
{
    core* c = core::instance();
    // As if two replies were still to come. The page is to be updated once, after the second.
    c->pendingScheduleRequests() = 2;
    const QByteArray body = reply({entry(QStringLiteral("a"), QStringLiteral("3"))});
    const auto updates = [this] { return m_scheduler->functions().count(QStringLiteral("update")); };

    // The first reply takes the counter from 2 to 1, and its entries are passed on without the
    // closing update.
    m_module->browseSchedulesFinished(body, QStringLiteral("1"), QDateTime(), QDateTime());
    deliver();
    QCOMPARE(c->pendingScheduleRequests(), 1);
    QCOMPARE(updates(), 0);
    m_module->browseSchedulesFinished(body, QStringLiteral("1"), QDateTime(), QDateTime());
    deliver();
    QCOMPARE(c->pendingScheduleRequests(), 0);
    QCOMPARE(updates(), 1);
    // Later replies update too, and the counter stays at 0.
    m_module->browseSchedulesFinished("not json", QStringLiteral("1"), QDateTime(), QDateTime());
    deliver();
    QCOMPARE(c->pendingScheduleRequests(), 0);
    QCOMPARE(updates(), 2);
    QCOMPARE(m_scheduler->calls.last().args.at(0).toString(), QStringLiteral("1"));
}

void tst_schedules::demoReplyReachesPage()
{
    // The demo user's own entries, through the real REST client.
    const QDateTime now = QDateTime::currentDateTime();
    // The wide period, sixty days either way, makes sure that some of the demo's entries fall into
    // it.
    accessManager::instance()->browseSchedulesRequest(QStringLiteral("1"), now.addDays(-60), now.addDays(60));
    // The update is the last call for a reply, so once it is there, the clear and the adds are
    // too.
    QTRY_VERIFY_WITH_TIMEOUT(m_scheduler->functions().contains(QStringLiteral("update")), 5000);
    const QStringList functions = m_scheduler->functions();
    QCOMPARE(functions.first(), QStringLiteral("clear"));
    QVERIFY(functions.count(QStringLiteral("add")) >= 1);
    // The call before the closing update is the last add, which has to carry the update flag.
    const QVariantMap last = m_scheduler->calls.at(functions.size() - 2).args.at(1).toMap();
    QVERIFY(m_scheduler->calls.at(functions.size() - 2).args.at(2).toBool());
    QVERIFY(!last.value(QStringLiteral("scheduleId")).toString().isEmpty());
    QVERIFY(last.value(QStringLiteral("start")).toDateTime().isValid());
    QVERIFY(last.value(QStringLiteral("start")).toDateTime() < last.value(QStringLiteral("end")).toDateTime());
}

void tst_schedules::liveCreate_data()
{
    QTest::addColumn<QString>("calendarType");
    QTest::addColumn<QString>("profileId");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("icon");
    QTest::newRow("known profile") << "profile" << "3" << true << "#102033" << "file:///icons/3";
    // Without a known profile, a live entry gets a neutral grey and no icon.
    QTest::newRow("unknown profile") << "profile" << "42" << true << "#777777" << "";
    // Entries of calendars other than profile calendars do not reach the page, even when their
    // profile is known.
    QTest::newRow("other calendar") << "user" << "3" << false << "" << "";
    QTest::newRow("no type") << "" << "3" << false << "" << "";
}

void tst_schedules::liveCreate()
{
    QFETCH(QString, calendarType);
    QFETCH(QString, profileId);
    QFETCH(bool, passed);
    QFETCH(QString, colour);
    QFETCH(QString, icon);
    QJsonObject object = entry(QStringLiteral("s7"), profileId);
    object.insert(QStringLiteral("pbx_calendar_type"), calendarType);
    // Not the signed-in user, who is 1: the page has to be given the user from the event.
    object.insert(QStringLiteral("pbx_user_id"), QStringLiteral("12"));
    emit m_events->websocketScheduleCreateFinished(object);
    deliver();
    // Time for a request that should not come. Unlike the import of a reply, a live entry does not
    // ask for its unknown profile.
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 0); // never a profile request
    if (!passed) {
        QVERIFY(m_scheduler->calls.isEmpty());
        return;
    }
    QCOMPARE(m_scheduler->functions(), QStringList{QStringLiteral("add")});
    const fakePage::call& add = m_scheduler->calls.first();
    QCOMPARE(add.args.at(0).toString(), QStringLiteral("12"));
    // A live entry comes alone, so the page is to update at once.
    QVERIFY(add.args.at(2).toBool());
    const QVariantMap map = add.args.at(1).toMap();
    QCOMPARE(map.value(QStringLiteral("backgroundColor")).toString(), colour);
    QCOMPARE(map.value(QStringLiteral("scheduleIcon")).toString(), icon);
    QCOMPARE(map.value(QStringLiteral("pbx_calendar_id")).toString(), QStringLiteral("cal-") + profileId);
    QCOMPARE(map.value(QStringLiteral("repeat_every")).toInt(), 2);
    // The entry starts at 08:00 UTC, which is 09:00 local time in March.
    QCOMPARE(map.value(QStringLiteral("start")).toDateTime(),
             QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime));
}

void tst_schedules::liveUpdateAsNumbers()
{
    QJsonObject object = entry(QStringLiteral("s7"), QStringLiteral("3"));
    // First as numbers, then as text. Both forms have to arrive as numbers, and a repeat count
    // that cannot be read becomes 0.
    object.insert(QStringLiteral("pbx_calendar_id"), 17);
    object.insert(QStringLiteral("repeat_every"), 4);
    emit m_events->websocketScheduleUpdateFinished(object);
    object.insert(QStringLiteral("pbx_calendar_id"), QStringLiteral("18"));
    object.insert(QStringLiteral("repeat_every"), QStringLiteral("x"));
    emit m_events->websocketScheduleUpdateFinished(object);
    // The third event is of another calendar type and is dropped, so two edits remain.
    object.insert(QStringLiteral("pbx_calendar_type"), QStringLiteral("user"));
    emit m_events->websocketScheduleUpdateFinished(object);
    deliver();
    QCOMPARE(m_scheduler->functions(), (QStringList{QStringLiteral("edit"), QStringLiteral("edit")}));
    // A live event brings no clear before it, so the first edit is call 0, not 1.
    QVariantMap map = m_scheduler->mapAt(0);
    // An edit turns the calendar id into a number, while an import and a live create keep it as
    // text; the comparison with QVariant(17) asks for that type.
    QCOMPARE(map.value(QStringLiteral("pbx_calendar_id")), QVariant(17));
    QCOMPARE(map.value(QStringLiteral("repeat_every")), QVariant(4));
    QCOMPARE(map.value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#102033"));
    map = m_scheduler->mapAt(1);
    QCOMPARE(map.value(QStringLiteral("pbx_calendar_id")), QVariant(18));
    QCOMPARE(map.value(QStringLiteral("repeat_every")), QVariant(0));
}

void tst_schedules::liveRemoveWhateverType()
{
    QJsonObject object{{QStringLiteral("id"), QStringLiteral("s3")},
                       {QStringLiteral("pbx_user_id"), QStringLiteral("12")},
                       {QStringLiteral("pbx_calendar_type"), QStringLiteral("user")}};
    // A removal is passed on even for a calendar type that create and update would drop. It needs
    // no more than the id and the user.
    emit m_events->websocketScheduleRemoveFinished(object);
    deliver();
    QCOMPARE(m_scheduler->functions(), QStringList{QStringLiteral("remove")});
    QCOMPARE(m_scheduler->calls.first().args,
             (QVariantList{QVariant(QStringLiteral("12")), QVariant(QStringLiteral("s3"))}));
}

void tst_schedules::localOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The offset is that of the date in the text, not that of today, so summer gives +02:00 and
    // the next row, in winter, +01:00.
    QTest::newRow("summer") << "2018-07-01T10:00:00" << "2018-07-01T10:00:00+02:00";
    QTest::newRow("winter") << "2018-01-15T23:30:00" << "2018-01-15T23:30:00+01:00";
    // Summer time begins on Sunday, 29 March 2026, so the midnight after it already has +02:00.
    QTest::newRow("day after the change") << "2026-03-30T00:00:00" << "2026-03-30T00:00:00+02:00";
    // Text that is no date gives an empty string, not a made-up time.
    QTest::newRow("not a date") << "next week" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_schedules::localOffset()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(schedules::isoWithLocalOffset(text), expected);
}

void tst_schedules::editorRequests_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("repeatEnd");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    // A new entry is a POST to the calendar; an edit is a PATCH that names the entry as well.
    QTest::newRow("new entry") << false << true << "POST" << "/calendar/cal-1-4/schedule";
    QTest::newRow("new entry without end") << false << false << "POST" << "/calendar/cal-1-4/schedule";
    QTest::newRow("edit") << true << true << "PATCH" << "/calendar/cal-1-4/schedule/s1";
}

void tst_schedules::editorRequests()
{
    QFETCH(bool, edit);
    QFETCH(bool, repeatEnd);
    QFETCH(QString, method);
    QFETCH(QString, path);
    core* c = core::instance();
    // Two profiles, so that index 1 has to pick the second one, with calendar cal-1-4. Taking the
    // first would send the request to cal-1-3.
    c->userProfilesModel()->appendRow(profile(QStringLiteral("3"), QStringLiteral("In a meeting"),
                                              QStringLiteral("cal-1-3")));
    c->userProfilesModel()->appendRow(profile(QStringLiteral("4"), QStringLiteral("Lunch"), QStringLiteral("cal-1-4")));
    QVariantMap vmap = form(1, edit);
    vmap.insert(QStringLiteral("repeatEndEnable"), repeatEnd);
    m_module->addScheduleClicked(vmap);
    QTRY_COMPARE_WITH_TIMEOUT(count(method, path), 1, 5000);
    const ravuservice::RecordedRequest request = m_fixture.service->requests(method, path).first();
    const QUrlQuery body(QString::fromUtf8(request.body));
    // Full decoding turns %2B back into a plus, so the offset is compared as the service would
    // read it.
    QCOMPARE(body.queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded),
             QStringLiteral("2026-07-01T10:00:00+02:00"));
    QCOMPARE(body.queryItemValue(QStringLiteral("end"), QUrl::FullyDecoded),
             QStringLiteral("2026-07-01T10:30:00+02:00"));
    // The end lies in December and so has +01:00, although the start in July has +02:00: each time
    // gets the offset of its own date. With the end switched off the value is empty or left out,
    // and both read as empty here.
    QCOMPARE(body.queryItemValue(QStringLiteral("repeat_every_end"), QUrl::FullyDecoded),
             repeatEnd ? QStringLiteral("2026-12-01T00:00:00+01:00") : QString());
    QCOMPARE(body.queryItemValue(QStringLiteral("repeat"), QUrl::FullyDecoded), QStringLiteral("weekly"));
    QCOMPARE(body.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("Stand-up & review"));
    // An edit names the calendar in the body as well as in the path.
    if (edit)
        QCOMPARE(body.queryItemValue(QStringLiteral("pbx_calendar_id")), QStringLiteral("cal-1-4"));
    // Leaves time for a stray second request, then asks for exactly one.
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 1);
}

void tst_schedules::editorNewCalendar()
{
    // A profile without a calendar: the module has to have one made before it can send the entry.
    core::instance()->userProfilesModel()->appendRow(
        profile(QStringLiteral("2"), QStringLiteral("Busy"), QString()));
    // The spy is set up before the click, so the reply cannot be missed.
    QSignalSpy created(accessManager::instance(), &accessManager::createCalendarFinished);
    m_module->addScheduleClicked(form(0));
    QVERIFY(created.wait(5000));
    const ravuservice::RecordedRequest calendar =
        m_fixture.service->requests(QStringLiteral("POST"), QStringLiteral("/profile/2/calendar")).first();
    QCOMPARE(QUrlQuery(QString::fromUtf8(calendar.body)).queryItemValue(QStringLiteral("name")),
             QStringLiteral("Busy"));
    // The signal carries the service's raw reply, which holds the id of the new calendar. The
    // entry has to go there and not to cal-1-4, which the form names.
    const QString newId =
        QJsonDocument::fromJson(created.first().at(0).toByteArray()).object().value(QStringLiteral("id")).toString();
    QVERIFY(!newId.isEmpty());
    // The entry goes to the new calendar only once the service made it.
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("POST"), QStringLiteral("/calendar/") + newId +
                                                                QStringLiteral("/schedule")),
                              1, 5000);
    const ravuservice::RecordedRequest added = m_fixture.service
                                      ->requests(QStringLiteral("POST"), QStringLiteral("/calendar/") + newId +
                                                                             QStringLiteral("/schedule"))
                                      .first();
    // Checks the order by the times at which the service recorded the two requests.
    QVERIFY(calendar.time <= added.time);
    QCOMPARE(QUrlQuery(QString::fromUtf8(added.body)).queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded),
             QStringLiteral("2026-07-01T10:00:00+02:00"));
}

void tst_schedules::editorUnknownProfileIndex()
{
    core::instance()->userProfilesModel()->appendRow(
        profile(QStringLiteral("3"), QStringLiteral("In a meeting"), QStringLiteral("cal-1-3")));
    // With one profile in the list, 0 is the one valid index. 1 is just past the end, and -1 is
    // what a list with no selection often gives.
    m_module->addScheduleClicked(form(1));
    m_module->addScheduleClicked(form(-1));
    QVariantMap noIndex = form(0);
    // Text that is no number would convert to 0, the valid index, so a plain conversion without a
    // check would send an entry for the wrong choice.
    noIndex.insert(QStringLiteral("profileIndex"), QStringLiteral("first"));
    m_module->addScheduleClicked(noIndex);
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 0);
}

void tst_schedules::calendarReplyAfterCleanDropped()
{
    core::instance()->userProfilesModel()->appendRow(
        profile(QStringLiteral("2"), QStringLiteral("Busy"), QString()));
    QSignalSpy created(accessManager::instance(), &accessManager::createCalendarFinished);
    m_module->addScheduleClicked(form(0));
    // Cleaned while the request for the calendar is still on its way.
    m_module->clean();
    // The reply does arrive at the client; what is tested is that the module no longer acts on it.
    QVERIFY(created.wait(5000));
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 1);

    // After the clean the module works as before.
    m_module->addScheduleClicked(form(0));
    // Three in all: the calendar request from before the clean, then a second calendar request and
    // its entry. The profile still has no calendar, since the first reply was dropped.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->requests().size(), 3, 5000);
}

// The entries asked for before a clean() (sign-out, reload) reach no page;
// those asked for after it do.
void tst_schedules::entriesAfterCleanDropped()
{
    accessManager* network = accessManager::instance();
    // Watches the client's own signal, so the test knows that the reply came in even though the
    // page hears nothing.
    QSignalSpy replied(network, &accessManager::browseSchedulesFinished);
    const QDateTime from = QDateTime::currentDateTime();
    network->browseSchedulesRequest(QStringLiteral("1"), from, from.addDays(7));
    m_module->clean();
    QVERIFY(replied.wait(5000));
    deliver();
    QCOMPARE(m_scheduler->functions(), QStringList());

    // The same request again, now after the clean, to show that the module still takes replies.
    network->browseSchedulesRequest(QStringLiteral("1"), from, from.addDays(7));
    QVERIFY(replied.wait(5000));
    deliver();
    QCOMPARE(m_scheduler->functions().value(0), QStringLiteral("clear"));
    // The profiles the entries name are asked for; their answers stay in this test.
    QTRY_VERIFY_WITH_TIMEOUT(network->findChildren<QNetworkReply*>().isEmpty(), 5000);
}

void tst_schedules::laterPagesConnected()
{
    // The module looks for these pages by the object names given here. Both are children of the
    // root and go with it in cleanup().
    auto* userPage = new fakePage;
    userPage->setObjectName(QStringLiteral("userSchedules"));
    userPage->setParent(m_root);
    auto* creator = new fakeCreator;
    creator->setObjectName(QStringLiteral("scheduleCreator"));
    creator->setParent(m_root);

    // Not connected before the pages report that they are loaded.
    emit m_events->websocketScheduleRemoveFinished({{QStringLiteral("id"), QStringLiteral("s1")}});
    core::instance()->userProfilesModel()->appendRow(
        profile(QStringLiteral("3"), QStringLiteral("In a meeting"), QStringLiteral("cal-1-3")));
    emit creator->addScheduleClicked(form(0));
    deliver();
    settle();
    QVERIFY(userPage->calls.isEmpty());
    QCOMPARE(m_fixture.service->requests().size(), 0);

    emit m_root->userSchedulesReady();
    emit m_root->userSchedulesReady(); // unique: one call per signal
    // Sent twice as well: a second connection would send each entry twice, which the request count
    // at the end would show.
    emit m_root->scheduleCreatorReady();
    emit m_root->scheduleCreatorReady();
    emit m_events->websocketScheduleRemoveFinished({{QStringLiteral("id"), QStringLiteral("s2")}});
    deliver();
    // Just the removal of s2, and just once: the earlier one was not kept for the page, and the
    // repeated ready signal did not connect it twice.
    QCOMPARE(userPage->functions(), QStringList{QStringLiteral("remove")});
    QCOMPARE(m_scheduler->functions(), (QStringList{QStringLiteral("remove"), QStringLiteral("remove")}));
    emit creator->addScheduleClicked(form(0));
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("POST"), QStringLiteral("/calendar/cal-1-3/schedule")), 1, 5000);
    // Waits before the total is checked, since a request from a doubled connection could come a
    // little after the first.
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 1);
}

QTEST_MAIN(tst_schedules)
#include "tst_schedules.moc"
