// Replies that come back after the session they were asked for has ended
// (sign-out, or the reload after a reconnect): the whole client against the
// local service in one process, with the service holding back the replies of
// the first session. Every answer says which session's token asked for it,
// so that a row of the first session is seen if it comes back.
#include "../../unit/events/eventsfixture.h"
#include "accessmanager.h"
#include "contactitem.h"
#include "core.h"
#include "deployment.h"
#include "historyitem.h"
#include "listmodel.h"
#include "localservice.h"
#include "mainwindow.h"
#include "memorysecretstore.h"
#include "modules/history.h"
#include "modules/recordings.h"
#include "modules/voicemails.h"
#include "recorditem.h"
#include "websocket.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The models fill in the order replies arrive, which differs from run to run, so the ids are
// sorted before they are compared. Duplicates are kept: a row added twice gives two equal ids and
// fails the comparison.
QStringList sortedIds(const QList<listItem*>& rows)
{
    QStringList ids;
    for (const listItem* row : rows)
        ids << row->id();
    ids.sort();
    return ids;
}

// Milliseconds a held reply is delayed. The test also waits this long after the new session has
// loaded, so that a held reply has had time to come due before the models are checked.
const int kDelay = 1000;

} // namespace

// One data-driven test that runs the same client and service through a series of session changes.
// Nothing is rebuilt between rows: a row normally starts signed in, with the session its
// predecessor ended on, and turns that into its own first session. Route handlers stamp their
// answers with the asking session, and the final checks accept the second session's stamp alone.
class tst_lateReplies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyTheNewSessionsRows_data();
    void onlyTheNewSessionsRows();

private:
    // "s1" for the token of the first session, "s2" for any later one.
    QString tagOf(const ravuservice::Request& request) const;
    void addSessionRoutes();
    // Takes the concrete path that was requested, such as /queue/s2-q1/member, whereas setFault is
    // given the route pattern with its placeholders.
    int count(const char* path) const { return m_service->count(QStringLiteral("GET"), QString::fromLatin1(path)); }
    void waitForQuiet();

    QTemporaryDir m_dir;
    MemorySecretStore m_secrets;
    std::unique_ptr<ravuservice::LocalService> m_service;
    fakeRoot m_root;
    // Declared after m_root, m_service and m_secrets, so that even without cleanupTestCase it is
    // destroyed before the objects it works with.
    std::unique_ptr<mainWindow> m_controller;
    websocket* m_channel = nullptr;
    // Guards m_firstToken, which the test writes on the main thread while route handlers read it
    // on the service's threads. It is mutable because tagOf is const.
    mutable QMutex m_mutex;
    QByteArray m_firstToken;
};

QString tst_lateReplies::tagOf(const ravuservice::Request& request) const
{
    // The whole header is compared under the lock. A request with another token, or with no
    // Authorization header, gets "s2", so the test has to store m_firstToken before it lets the
    // first session load anything that it checks.
    QMutexLocker lock(&m_mutex);
    return request.header("Authorization") == "Bearer " + m_firstToken ? QStringLiteral("s1") : QStringLiteral("s2");
}

// Builds ids from the session tag, so that the same row has different ids in the two sessions, for
// example s1-q1 and s2-q1, and a leftover shows up as an extra id. The own user's id stays "1" in
// both, because both sessions belong to one user and share one cache folder. Handlers that don't
// look at the token repeat an id from the path, which carries the tag of the reply it was taken
// from.
void tst_lateReplies::addSessionRoutes()
{
    using ravuservice::Reply;
    using ravuservice::Request;
    ravuservice::LocalService& s = *m_service;
    // The name is the bare tag, so ownProfileName() tells directly which session's answer was
    // applied last. The active profile id refers to the profile served by /user/profiles below.
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user"), [this](const Request& r) {
        const QString t = tagOf(r);
        return Reply::json(QJsonDocument(QJsonObject{{"id", "1"},
                                                     {"name", t},
                                                     {"surname", "Demo"},
                                                     {"active_pbx_profile_id", t + "-p1"},
                                                     {"default_pbx_profile_id", t + "-p1"}}));
    });
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/profiles"), [this](const Request& r) {
        const QString t = tagOf(r);
        const QJsonObject profile{{"id", t + "-p1"},    {"name", t + " available"}, {"priority", "1"},
                                  {"color", "#4CAF50"}, {"type", "default"},        {"pbx_calendar", QJsonArray()}};
        return Reply::json(QJsonDocument(QJsonObject{{"profiles", QJsonArray{profile}}}));
    });
    // The tag comes from the requested id here: asking for s2-p9 gives the name "Away s2-p9". A
    // request made for a first-session id therefore stays recognisable even if it carries the new
    // token.
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/profile/{profileId}"), [](const Request& r) {
        const QString id = r.arg.value(QStringLiteral("profileId"));
        return Reply::json(QJsonDocument(QJsonObject{
            {"id", id}, {"name", "Away " + id}, {"priority", "2"}, {"color", "#FF9800"}, {"type", "calendar"}}));
    });
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/contacts"), [this](const Request& r) {
        const QString t = tagOf(r);
        return Reply::json(
            QJsonDocument(QJsonObject{{"contacts", QJsonArray{QJsonObject{{"id", t + "-k1"}, {"name", t + " Ltd"}}}}}));
    });
    // The second user's profile p9 is not among those of /user/profiles, so its name has to be
    // fetched through /profile/{profileId}. Its avatar id likewise leads to an image request. This
    // makes the directory reply the start of two follow-up requests that can be in flight when the
    // session ends.
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/company/users"), [this](const Request& r) {
        const QString t = tagOf(r);
        return Reply::json(QJsonDocument(QJsonArray{
            QJsonObject{{"id", "1"}, {"name", t}, {"surname", "Demo"}, {"extension", "100"}, {"status", "1"}},
            QJsonObject{{"id", t + "-u2"},
                        {"name", t + " colleague"},
                        {"extension", "102"},
                        {"status", "1"},
                        {"pbx_profile_id", t + "-p9"},
                        {"pbx_avatar_id", t + "-a2"}}}));
    });
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/{userId}/avatar"), [this](const Request& r) {
        return Reply::json(QJsonDocument(QJsonArray{QJsonObject{{"id", tagOf(r) + "-a1"}, {"active", "1"}}}));
    });
    // The body is text and not a real PNG. That is enough, since the test checks which cache files
    // exist and doesn't decode them.
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/{userId}/avatar/{avatarId}/image"), [](const Request& r) {
        Reply reply;
        reply.contentType = "image/png";
        reply.body = "image of " + r.arg.value(QStringLiteral("avatarId")).toUtf8();
        return reply;
    });
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/company/queues"), [this](const Request& r) {
        const QString t = tagOf(r);
        return Reply::json(QJsonDocument(QJsonArray{QJsonObject{{"id", t + "-q1"}, {"name", t + " support"}}}));
    });
    // Empty lists will do: the test counts the member request but expects no rows from it.
    for (const char* list : {"/queue/{queueId}/member", "/queue/{queueId}/caller"})
        s.addRoute(QStringLiteral("GET"), QString::fromLatin1(list),
                   [](const Request&) { return Reply::json(QJsonDocument(QJsonArray())); });
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/recordings"), [this](const Request& r) {
        const QString t = tagOf(r);
        const QJsonArray list{QJsonObject{{"id", t + "-r1"}}, QJsonObject{{"id", t + "-r2"}}};
        return Reply::json(QJsonDocument(QJsonObject{{"count", "2"}, {"recordings", list}}));
    });
    // The mailbox id feeds the next request. For the second session it is s2-mbx, the client then
    // asks for /mailbox/s2-mbx/voicemail, and the answer there holds the voicemail s2-mbx-v1.
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/mailbox"), [this](const Request& r) {
        return Reply::json(QJsonDocument(QJsonObject{{"uniqueid", tagOf(r) + "-mbx"}}));
    });
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/mailbox/{mailboxId}/voicemail"), [](const Request& r) {
        const QJsonArray list{QJsonObject{{"id", r.arg.value(QStringLiteral("mailboxId")) + "-v1"}}};
        return Reply::json(QJsonDocument(QJsonObject{{"count", "1"}, {"voicemails", list}}));
    });
    // Three answered calls, 10, 20 and 30 minutes old, with the ids c1 to c3 behind the tag. The
    // total in "count" matches the list.
    s.addRoute(QStringLiteral("GET"), QStringLiteral("/user/call/history"), [this](const Request& r) {
        const QString t = tagOf(r);
        QJsonArray calls;
        for (int i = 1; i <= 3; ++i)
            calls << QJsonObject{{"id", t + "-c" + QString::number(i)},
                                 {"calldate", QDateTime::currentDateTimeUtc().addSecs(-600 * i).toString(Qt::ISODate)},
                                 {"direction", "IN"},
                                 {"disposition", "ANSWER"},
                                 {"src", "555"},
                                 {"dst", "100"},
                                 {"billsec", "7"}};
        return Reply::json(QJsonDocument(QJsonObject{{"count", "3"}, {"calls", calls}}));
    });
}

// Order matters here: the secret store and the deployment file are in place before the client's
// singletons are used, and the routes are added before anyone signs in.
void tst_lateReplies::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<QNetworkReply*>();
    SecretStore::setInstance(&m_secrets);
    ravuservice::Settings settings;
    settings.stateDir = m_dir.filePath(QStringLiteral("service"));
    settings.demoPassword = QStringLiteral("late-replies");
    m_service = std::make_unique<ravuservice::LocalService>(settings);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    qputenv("RAVU_DEPLOYMENT", m_service->deploymentFile().toLocal8Bit());
    // The environment variable is set before deployment is asked for here. This check stops the
    // whole run if the client would talk to anything other than the local service.
    QCOMPARE(deployment::instance().apiBaseUrl(), QUrl(m_service->baseUrl()));
    addSessionRoutes();

    accessManager::instance()->setTimings({100, 1000, 10000});
    m_channel = new websocket(this);
    core::instance()->websocket = m_channel;
    // Reports success without starting a process, so a program launch requested by the client has
    // no effect on the test machine.
    core::setProgramLauncher([](const QString&, const QStringList&) { return true; });
    m_controller = std::make_unique<mainWindow>(&m_root);
    // The loads that follow a sign-in wait for this timer. At 10 ms they begin almost at once,
    // which keeps the many session changes short.
    m_controller->signInTimer().setInterval(10);
    core* c = core::instance();
    // Set once for the run. Later sign-ins just emit loginClicked and rely on the login and
    // password still being there.
    c->setLogin(m_service->demoLogin());
    c->setPassword(m_service->demoPassword());
}

void tst_lateReplies::cleanupTestCase()
{
    // The controller goes first, while the channel and the root object it uses still exist. The
    // channel is closed before the shared pointer to it is cleared, and the service stops last,
    // when no client is left to react to its loss.
    m_controller.reset();
    m_channel->shutdownConnection();
    core::instance()->websocket = nullptr;
    m_service->stop();
}

// No reply of the REST client is out any more, also after a pause in which
// a reply could have asked for more.
void tst_lateReplies::waitForQuiet()
{
    accessManager* network = accessManager::instance();
    // Running requests are found as QNetworkReply children of the access manager, so a reply
    // counts until its object is deleted and not just until its data has arrived.
    const auto quiet = [network] { return network->findChildren<QNetworkReply*>().isEmpty(); };
    // A handled reply may start another request, so silence has to hold across a pause, twice. A
    // failed check in this helper marks the test as failed but returns from the helper only, not
    // from the test function.
    for (int round = 0; round < 2; ++round) {
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), 15000);
        QTest::qWait(300);
    }
    QVERIFY(quiet());
}

// Three ways to end the session times three groups of held routes, plus the icons row, gives ten
// rows. In each, inFlight is one of the held routes: seeing it requested proves that at least one
// reply is outstanding when the session ends.
void tst_lateReplies::onlyTheNewSessionsRows_data()
{
    QTest::addColumn<bool>("reload");      // else sign-out and a new sign-in
    QTest::addColumn<int>("times");        // answers held back on each route
    QTest::addColumn<QStringList>("held"); // routes whose first answer is held back
    QTest::addColumn<QString>("inFlight"); // the session ends once this path has been asked for

    // The groups follow the stages of the start-up loads, because a late reply does different harm
    // at each stage: it can start a second chain of requests, add directory rows, or fill the
    // modules that load afterwards.
    const QStringList ownUser{QStringLiteral("/user"), QStringLiteral("/company/queues")};
    const QStringList directory{QStringLiteral("/user/profiles"), QStringLiteral("/user/contacts"),
                                QStringLiteral("/company/users"), QStringLiteral("/user/{userId}/avatar")};
    const QStringList afterJoin{QStringLiteral("/user/call/history"), QStringLiteral("/profile/{profileId}"),
                                QStringLiteral("/user/{userId}/avatar/{avatarId}/image"),
                                QStringLiteral("/user/recordings"), QStringLiteral("/user/mailbox")};
    // Held once, the old answers come after the new ones; held twice, before.
    const struct {
        bool reload;
        // With 1, the fault is used up by the first session and the second is answered straight
        // away. With 2, the second session's first answer on the route is delayed as well, so the
        // old reply arrives while the new one is still awaited.
        int times;
        const char* name;
    } ways[] = {{false, 1, "sign-out"}, {true, 1, "reload"}, {false, 2, "sign-out, new answers held too"}};
    for (const auto& way : ways) {
        QTest::addRow("%s: own user and queues in flight", way.name)
            << way.reload << way.times << ownUser << QStringLiteral("/user");
        QTest::addRow("%s: directory in flight", way.name)
            << way.reload << way.times << directory << QStringLiteral("/company/users");
        QTest::addRow("%s: history, records and profile in flight", way.name)
            << way.reload << way.times << afterJoin << QStringLiteral("/user/call/history");
    }
    // The colours have come, the icons not yet: the next session's pair
    // asks for the own user once.
    QTest::addRow("sign-out: icons in flight")
        << false << 1 << QStringList{QStringLiteral("/icons/svg")} << QStringLiteral("/icons/svg");
}

// Brings up a first session with some replies held, ends it once one of them is known to be
// outstanding, lets the second session load, waits until the old replies are due and then compares
// models, cache files and request counts with what the second session alone would produce.
void tst_lateReplies::onlyTheNewSessionsRows()
{
    QFETCH(bool, reload);
    QFETCH(int, times);
    QFETCH(QStringList, held);
    QFETCH(QString, inFlight);
    core* c = core::instance();
    accessManager* network = accessManager::instance();

    // The first session, with the answers of some routes held back.
    m_service->clearFaults();
    // Without this, requests left from the previous row would satisfy the inFlight wait below
    // before this row's session had asked for anything.
    m_service->clearRequests();
    for (const QString& route : qAsConst(held)) {
        ravuservice::Fault slow;
        slow.delayMs = kDelay;
        slow.times = times;
        m_service->setFault(QStringLiteral("GET"), route, slow);
    }
    // The icons are asked for at sign-in only.
    if (inFlight == QLatin1String("/icons/svg") && c->authorised())
        c->invalidateSession();
    // Taken by the first row to run and by the icons row, which has just been signed out above.
    // Other rows find the previous row's session and go through the reload.
    if (!c->authorised()) {
        emit m_root.signInWindow.loginClicked();
        QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    } else {
        // Already signed in: the reload makes the first session of this row.
        const QByteArray before = network->accessToken();
        emit m_root.reconnect();
        // authorised() was already true on entering this branch, so it can't show that the reload
        // has finished. A changed access token can.
        QTRY_VERIFY_WITH_TIMEOUT(network->accessToken() != before, 5000);
    }
    {
        // The inner scope releases the mutex before the wait below. Held any longer, it would
        // block the handlers in tagOf, and the awaited requests could not be answered.
        QMutexLocker lock(&m_mutex);
        m_firstToken = network->accessToken();
    }
    // The service has the request but sits on the answer for kDelay, so the session can now be
    // ended with the reply still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(m_service->count(QStringLiteral("GET"), inFlight) >= 1, 10000);

    // It ends while those answers are out; the next one starts at once.
    m_service->clearRequests();
    // Request counts start from zero here and so belong to the second session. The faults are left
    // in place, which is what lets times = 2 reach that session's answers too.
    if (reload) {
        emit m_root.reconnect();
    } else {
        c->invalidateSession();
        // Makes sure the wait after loginClicked can't be satisfied by the session that was just
        // ended.
        QVERIFY(!c->authorised());
        emit m_root.signInWindow.loginClicked();
        QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    }
    // The request for current calls comes at the end of the directory loads, so it marks the new
    // session as far enough along. In the reload case it is also the first wait after the session
    // change.
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/calls"), 1, 15000);
    // Old replies were requested before the session change, so after another kDelay they are due.
    // waitForQuiet then covers whatever they or the new session still have running.
    QTest::qWait(kDelay);
    waitForQuiet();

    // The own user, the profiles, the avatars, the directory and the history
    // are the new session's, each once.
    QCOMPARE(c->ownProfileName(), QStringLiteral("s2"));
    QCOMPARE(c->activeProfileId(), QStringLiteral("s2-p1"));
    QCOMPARE(c->activeProfileName(), QStringLiteral("s2 available"));
    QCOMPARE(sortedIds(c->userProfilesModel()->rows()), QStringList{"s2-p1"});
    // s2-p1 comes from the profile list and s2-p9 from the colleague's own profile request. An s1
    // entry here would mean that a late reply had added to the model.
    QCOMPARE(sortedIds(c->allProfilesModel()->rows()), (QStringList{"s2-p1", "s2-p9"}));
    QCOMPARE(sortedIds(c->profileAvatarsModel()->rows()), QStringList{"s2-a1"});
    QCOMPARE(sortedIds(c->queuesModel()->rows()), QStringList{"s2-q1"});
    QStringList keys;
    for (const contactItem* row : c->allContacts())
        keys << row->id();
    keys.sort();
    // Ids carry the kind of contact as a suffix, so users and company contacts can share one list.
    // The own user has the same id in both sessions, and a directory merged twice would list
    // 1_user twice.
    QCOMPARE(keys, (QStringList{"1_user", "s2-k1_contact", "s2-u2_user"}));
    // The key check above has already ended the test if this contact is absent, so the pointer can
    // be used below.
    const contactItem* colleague = c->contactById(QStringLiteral("s2-u2_user"));
    QCOMPARE(colleague->contactAvatarId(), QStringLiteral("s2-a2"));
    // The first session's avatar never reached the cache either.
    QVERIFY(QFile::exists(c->dataPath() + QStringLiteral("/data/1/avatars2-a2")));
    // The file name is "avatar" followed by the avatar id, so s1-a2 would be stored as
    // avatars1-a2. Both sessions write to the folder of user 1, where a late image would land
    // beside the new one.
    QVERIFY(!QFile::exists(c->dataPath() + QStringLiteral("/data/1/avatars1-a2")));
    // Shows that the follow-up profile request was made with the second session's id and that its
    // reply reached the contact.
    QCOMPARE(colleague->activeProfileName(), QStringLiteral("Away s2-p9"));
    QCOMPARE(c->contactById(QStringLiteral("1_user"))->contactName(), QStringLiteral("s2"));
    const history* calls = m_controller->findChild<history*>();
    QVERIFY(calls);
    QStringList cdrs;
    for (const historyItem* entry : calls->entries())
        cdrs << entry->identifier();
    cdrs.sort();
    QCOMPARE(cdrs, (QStringList{"s2-c1", "s2-c2", "s2-c3"}));
    // The counter is kept apart from the entries, so it is checked as well: an old reply could
    // change the number without adding a row.
    QCOMPARE(c->historyEntriesCount(), 3u);
    const auto recordIds = [](const recordsModule* module) {
        QStringList out;
        for (const recordItem* entry : module->entries())
            out << entry->identifier();
        out.sort();
        return out;
    };
    QCOMPARE(recordIds(m_controller->findChild<recordings*>()), (QStringList{"s2-r1", "s2-r2"}));
    QCOMPARE(recordIds(m_controller->findChild<voicemails*>()), QStringList{"s2-mbx-v1"});

    // One own-user chain and one join for the new session, nothing more.
    QCOMPARE(count("/user"), 1);
    // The queue id in the path shows that the queues reply of the second session started this
    // request.
    QCOMPARE(count("/queue/s2-q1/member"), 1);
    // Right rows alone don't prove that a late reply was ignored, since it could have repeated a
    // load with the same result. A count of exactly one rules that out, and the path is printed
    // when it fails.
    for (const char* path : {"/user/profiles", "/user/contacts", "/company/users", "/user/calls", "/user/call/history",
                             "/user/recordings", "/user/mailbox", "/mailbox/s2-mbx/voicemail", "/user/chat/rooms"})
        QVERIFY2(count(path) == 1, path);
}

QTEST_MAIN(tst_lateReplies)
#include "tst_latereplies.moc"
