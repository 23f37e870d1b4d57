// The own-profile module: the sign-in load chain, the own user's record,
// icons and colours, presence profiles, avatars, field lists and live events,
// with the real REST client against the local service.
#include "../rest/requestlog.h"
#include "restfixture.h"

#include "core.h"
#include "democompany.h"
#include "functions.h"
#include "listmodel.h"
#include "models/avataritem.h"
#include "models/ciditem.h"
#include "models/fielditem.h"
#include "models/profileitem.h"
#include "modules/profile.h"
#include "settings.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPointer>

#include <tuple>

namespace {

// Refers to the log's own list, so clearing it here clears it for the log too. Each entry is a
// number, the method and the path, as in "5 GET /user", and the tests mostly compare whole lists,
// so order and repeats count as well as content.
QStringList& sentRequests = requestLog::sent;

// Everything but an array is written as an object, so a plain string, number or null would come
// out as an empty object. The callers pass a QJsonObject or QJsonArray, which converts to
// QJsonValue by itself.
QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
}

// Builds the expected address apart from the module, so a change of the path on one side shows up
// as a failed comparison. For "u77" and "a2" the part after the base is /user/u77/avatar/a2/image.
QString serviceAvatarUrl(const QString& userId, const QString& avatarId)
{
    // Both ids go into one arg() call on purpose, as it fills the placeholders in a single pass.
    // With two chained calls, a "%2F" in an encoded user id would be taken for the second
    // placeholder.
    return deployment::instance().apiBaseUrl().toString() +
           QStringLiteral("/user/%1/avatar/%2/image").arg(pathSegment(userId), pathSegment(avatarId));
}

// Keeps row order, duplicates and empty ids, so one comparison with the result checks the number
// of rows, their order and their identity. A field row that the service has not confirmed yet
// shows up as an empty string.
QStringList idsOf(const listModel* model)
{
    QStringList ids;
    for (listItem* item : model->rows())
        ids.append(item->id());
    return ids;
}

} // namespace

// The module is handed only the root object, so it has to reach this one through the root's
// children. The signal is the tab's only contact with the module.
class fakeProfileTab : public QObject {
    Q_OBJECT
signals:
    void patchProfile();
};

// The property is bound to the plain member without a change signal. A write by property name
// therefore lands in the field that the tests read and cleanup() resets.
class fakePasswordWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER visible)
public:
    bool visible = false;
};

// Plays both sides of the details page: its signals are what the user asks for, and its slot is
// what the module calls back. Neither direction works until the root has announced that the page
// is ready.
class fakeDetailsView : public QObject {
    Q_OBJECT
public:
    QVariantList hidden;
public slots:
    // Takes a QVariant, as the untyped parameters of a QML function do. It records each call
    // instead of acting on it, so a doubled connection would show as a second entry and not only
    // as a right last value.
    void hideOnContact(QVariant contactId) { hidden.append(contactId); }
signals:
    void avatarUploadRequest(QString fileName);
    void avatarDisableRequest();
    void createField(QString fieldId, QString value, QString type);
    void saveRequest();
};

// Its signal tells the module that the details page exists and can be connected. It may be emitted
// more than once for the same page, as detailsViewSignals() does.
class fakeRoot : public QObject {
    Q_OBJECT
signals:
    void profileDetailsReady();
};

// Qt Test runs the private slots in order of declaration and wraps init() and cleanup() around
// each data row. Every row thus gets a new module, but the core object, the service and the fake
// pages are shared, so a test sets the core values it depends on before it acts.
class tst_profile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInChain();
    void ownUserRequestedOnceAfterBothLists_data();
    void ownUserRequestedOnceAfterBothLists();
    void iconsAndColours();
    void iconFileWrittenOnlyForSafeIds();
    void ownUserReply_data();
    void ownUserReply();
    void ownUserNonTextValues();
    void callerIdRadio_data();
    void callerIdRadio();
    void passwordExpired_data();
    void passwordExpired();
    void presenceProfiles();
    void profileIconArrivingLater();
    void singleProfile();
    void cleanDeletesProfiles();
    void avatarList();
    void avatarSelectedAndDisabled();
    void avatarUploadEndToEnd();
    void avatarUploadLimits_data();
    void avatarUploadLimits();
    void avatarUploadReplyWithoutAvatar();
    void avatarRemoved_data();
    void avatarRemoved();
    void userUpdateEvent_data();
    void userUpdateEvent();
    void userUpdateNote_data();
    void userUpdateNote();
    void fieldEvents_data();
    void fieldEvents();
    void detailsViewSignals();
    void ownTabPatch();

private:
    QString demoOwnUserId();
    void failEveryRequest();
    profileItem* addUserProfile(const QString& id, const QString& name, const QString& icon, const QString& color,
                                bool dnd);

    // As the first member it is destroyed last, after the module, the fake pages and the channel,
    // which all work against the service it runs.
    restFixture m_fixture;
    // Made after the service, whose deployment it reads.
    std::unique_ptr<websocket> m_channel;
    // Owns the three fakes below as direct or deeper children, which is why they are plain
    // pointers that nobody deletes by hand.
    fakeRoot m_root;
    fakeProfileTab* m_tab = nullptr;
    fakePasswordWindow* m_passwordWindow = nullptr;
    fakeDetailsView* m_details = nullptr;
    // Made anew by init() for every data row, so state inside the module, such as the count of
    // lists received or the current avatar id, cannot pass from one row to the next.
    std::unique_ptr<profile> m_profile;
};

void tst_profile::initTestCase()
{
    // A failed check returns from this method at once, and Qt Test then runs no test function. The
    // service has to run before the sign-in, and both come before the log is installed.
    QVERIFY(m_fixture.start());
    QVERIFY(m_fixture.signIn());
    requestLog::install();
    // Made by the post-sign-in controller in the program.
    QVERIFY(QDir().mkpath(core::instance()->dataPath() + QStringLiteral("/data")));
    m_channel = std::make_unique<websocket>();
    // The core gets a bare pointer while the ownership stays with m_channel. It is set before
    // init() makes the first module, so the module can find the channel whose signals the event
    // tests emit.
    core::instance()->websocket = m_channel.get();
    m_tab = new fakeProfileTab;
    m_tab->setObjectName(QStringLiteral("profile"));
    m_tab->setParent(&m_root);
    m_passwordWindow = new fakePasswordWindow;
    m_passwordWindow->setObjectName(QStringLiteral("changePasswordWindow"));
    m_passwordWindow->setParent(&m_root);
    // The details page sits deeper, behind its loader.
    auto* loader = new QObject(&m_root);
    m_details = new fakeDetailsView;
    m_details->setObjectName(QStringLiteral("profileDetails"));
    // The unnamed object in between makes the page a grandchild of the root. A lookup that
    // searched only the root's direct children would find the tab and the window but not this
    // page.
    m_details->setParent(loader);
}

void tst_profile::cleanupTestCase()
{
    // The module goes before the channel it listens to, and the core's pointer is cleared before
    // the channel is deleted, so nothing is left holding a dead address. After a normal run
    // cleanup() has already emptied m_profile and this line does nothing.
    m_profile.reset();
    core::instance()->websocket = nullptr;
    m_channel.reset();
    requestLog::uninstall();
}

void tst_profile::init()
{
    // Both the faults and the recorded requests belong to the service and outlive a test, so each
    // test starts by emptying them. Counts on the service are thus counts within one data row,
    // unless a test clears them again itself.
    m_fixture.service->clearFaults();
    m_fixture.service->clearRequests();
    m_profile = std::make_unique<profile>(&m_root, nullptr);
    // Comes after the module is made, so that anything logged during construction stays out of the
    // lists the tests compare.
    sentRequests.clear();
}

// A request counts as open while its QNetworkReply is still a child of the access manager, so the
// wait ends when the replies are deleted, not just finished. Without it a late reply could fill
// the shared lists during the next test.
void tst_profile::cleanup()
{
    // Every request of the test is answered before the next one starts.
    QTRY_VERIFY_WITH_TIMEOUT(accessManager::instance()->findChildren<QNetworkReply*>().isEmpty(), 10000);
    // Has to come before the module is destroyed. The profile rows are children of the module, so
    // deleting it first would free them while the core's two profile lists had not yet been
    // emptied.
    m_profile->clean();
    m_profile.reset();
    core* c = core::instance();
    // These lists live in the core and outlast the module. A row left behind would appear in the
    // next test's exact id lists, or would make an avatar seem to be known already.
    c->cidModel()->clear(true);
    c->profileAvatarsModel()->clear(true);
    for (listModel* model : {c->profileEmailsModel(), c->profileWorkNumbersModel(), c->profileNumbersModel(),
                             c->profileMobileNumbersModel(), c->profileHomeNumbersModel(), c->profileSearchTagsModel(),
                             c->profileCustomFieldsModel()})
        model->clear(true);
    // The passwordExpired rows need this: the first one shows the window, and the following ones
    // expect it hidden although nothing in the module is asked to hide it.
    m_passwordWindow->visible = false;
    m_fixture.service->clearFaults();
}

// Tests that talk to the service for real need the id it gave the signed-in user; those that feed
// replies by hand use a made-up "u77". The id is copied out while the state is locked.
QString tst_profile::demoOwnUserId()
{
    return m_fixture.service->demo().locked([](ravuservice::DemoState& state) { return state.ownUserId; });
}

// Requests are still sent and logged, but no reply reaches a module.
void tst_profile::failEveryRequest()
{
    // Lets a test call the reply handlers itself with data of its own, without a real answer to a
    // follow-up request changing what it checks. The service still counts the requests it refuses,
    // so counts can be used along with the fault. init() and cleanup() both lift it.
    ravuservice::Fault fault;
    fault.status = 404;
    m_fixture.service->setGlobalFault(fault);
}

// Puts a profile in place without a reply. The same object goes into both lists and has the module
// as its parent, just as browseProfilesFinished() leaves it, so that clean() and the event
// handlers meet the usual ownership.
profileItem* tst_profile::addUserProfile(const QString& id, const QString& name, const QString& icon,
                                         const QString& color, bool dnd)
{
    auto* item = new profileItem(m_profile.get());
    item->setProfileId(id);
    item->setProfileName(name);
    item->setProfileIcon(icon);
    item->setProfileColor(color);
    item->setProfileIsDND(dnd);
    core::instance()->allProfilesModel()->appendRow(item);
    core::instance()->userProfilesModel()->appendRow(item);
    return item;
}

// Runs without faults: the test sends only the two list requests, and the module's own handlers
// carry the chain on. Icons and colours together trigger the own user, whose reply triggers the
// profiles, avatars, contacts, users and caller ids.
void tst_profile::signInChain()
{
    core* c = core::instance();
    accessManager* network = accessManager::instance();
    // As the post-sign-in controller sends them.
    network->browseIconsRequest();
    network->browseColorsRequest();
    // The caller ids are the last request of the burst, so once this entry is there the whole
    // sequence can be compared without further waiting.
    QTRY_VERIFY_WITH_TIMEOUT(sentRequests.contains(QStringLiteral("69 GET /user/cid")), 10000);

    const QString ownId = demoOwnUserId();
    // The list requests that precede the own user are not compared, since only the order from this
    // entry on is fixed.
    const int user = sentRequests.indexOf(QStringLiteral("5 GET /user"));
    QVERIFY(user >= 0);
    // The avatar list goes out between the users and the caller ids; image
    // requests leave no log line, the service counts it below.
    QCOMPARE(sentRequests.mid(user + 1, 4), (QStringList{"38 GET /user/profiles", "3 GET /user/contacts",
                                                         "4 GET /company/users", "69 GET /user/cid"}));
    QCOMPARE(sentRequests.count(QStringLiteral("5 GET /user")), 1);
    QCOMPARE(c->ownUserId(), ownId);
    QCOMPARE(c->selectedUserId(), ownId);
    QCOMPARE(c->selectedContactGroupType(), YODTypes::UsersGroup);

    // The replies fill the profile lists and the avatars.
    const auto demo = m_fixture.service->demo().locked([](ravuservice::DemoState& state) {
        // Copies are taken out of the lock, because the waits below need the service to go on
        // answering while the test compares against them.
        return std::make_tuple(state.profiles.size(), state.icons, state.colors);
    });
    // Only the first comparison has to wait. One reply fills both lists in the same handler, so
    // the second list is complete as soon as this one is.
    QTRY_COMPARE_WITH_TIMEOUT(c->userProfilesModel()->size(), std::get<0>(demo), 10000);
    QCOMPARE(c->allProfilesModel()->size(), std::get<0>(demo));
    QVERIFY(!c->activeProfileName().isEmpty());
    // The active id came with the user record and the rows with the later profile reply, so this
    // ties the two together: the id must name a row that really exists.
    QVERIFY(c->userProfilesModel()->find(c->activeProfileId()));
    QTRY_VERIFY_WITH_TIMEOUT(c->profileAvatarsModel()->size() > 0, 10000);

    // Every icon was downloaded into the cache; the colours keep their text.
    for (const QJsonValue& value : std::get<1>(demo)) {
        const QString id = value.toObject().value(QStringLiteral("id")).toString();
        // The record is registered when the icon list arrives, well before the profiles, so it
        // needs no wait. The file comes from a separate download for each icon, hence the timed
        // check after it.
        QVERIFY2(c->icons().contains(id), qPrintable(id));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(iconPath(id)), 5000);
    }
    for (const QJsonValue& value : std::get<2>(demo)) {
        const QJsonObject colour = value.toObject();
        const QString id = colour.value(QStringLiteral("id")).toString();
        QVERIFY2(c->colors().contains(id), qPrintable(id));
        // The service calls the value "hex" while the record keeps it in its color member,
        // unchanged, including the leading sign and letter case.
        QCOMPARE(c->colors().value(id).color, colour.value(QStringLiteral("hex")).toString());
    }
    // The log tells what was sent, these counts what arrived. For the avatar list the count is the
    // only proof that it was asked for exactly once, as it has no line in the log.
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/user")), 1);
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), "/user/" + ownId + "/avatar"), 1);
}

void tst_profile::ownUserRequestedOnceAfterBothLists_data()
{
    // The two replies are independent and may arrive either way round, so both orders are run
    // through the same steps.
    QTest::addColumn<bool>("iconsFirst");
    QTest::newRow("icons first") << true;
    QTest::newRow("colours first") << false;
}

void tst_profile::ownUserRequestedOnceAfterBothLists()
{
    QFETCH(bool, iconsFirst);
    failEveryRequest();
    const auto first = [this, iconsFirst] {
        iconsFirst ? m_profile->browseIconsFinished("[]") : m_profile->browseColorsFinished("[]");
    };
    const auto second = [this, iconsFirst] {
        iconsFirst ? m_profile->browseColorsFinished("[]") : m_profile->browseIconsFinished("[]");
    };
    // An empty list counts as received just like a full one. If the module waited for content
    // instead, a service without icons would stop the sign-in here.
    first();
    QCOMPARE(sentRequests, QStringList());
    second();
    QCOMPARE(sentRequests, QStringList{"5 GET /user"});
    // The latch starts again: one more list alone asks nothing.
    first();
    QCOMPARE(sentRequests, QStringList{"5 GET /user"});
}

// Feeds one icon for each way the handler can go: "tcached" has a file on disk, "tfresh" has none,
// "../t" is no plain file name, and "tknown" is already registered. The colours then repeat the
// registered and the new case.
void tst_profile::iconsAndColours()
{
    failEveryRequest();
    core* c = core::instance();
    // The file must exist before the list is handed over, because the handler decides at that
    // moment whether to use the cached copy or to ask for a download.
    QFile cached(iconPath(QStringLiteral("tcached")));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.write("<svg/>");
    cached.close();
    c->icons().insert(QStringLiteral("tknown"),
                      iconRecord{QStringLiteral("tknown"), QStringLiteral("old.svg"), QStringLiteral("Old"),
                                 QStringLiteral("svg"), QStringLiteral("/old")});
    const QJsonArray icons{
        QJsonObject{{"id", "tcached"}, {"name", "Cached"}, {"filename", "c.svg"}, {"type", "svg"}, {"url", "/c"}},
        QJsonObject{{"id", "tfresh"}, {"name", "Fresh"}, {"filename", "f.svg"}, {"type", "svg"}, {"url", "/f"}},
        QJsonObject{{"id", "../t"}, {"name", "Odd"}, {"url", "/odd"}},
        QJsonObject{{"id", "tknown"}, {"name", "New"}, {"url", "/new"}}};
    m_profile->browseIconsFinished(json(icons));

    const iconRecord fromCache = c->icons().value(QStringLiteral("tcached"));
    // A cached icon gets the address of the local file in place of the "/c" from the service,
    // while its name, file name and type are still taken from the reply. The icons without a file
    // keep the service's path.
    QCOMPARE(fromCache.url, fileUrlOf(iconPath(QStringLiteral("tcached"))));
    QCOMPARE(fromCache.name, QStringLiteral("Cached"));
    QCOMPARE(fromCache.fileName, QStringLiteral("c.svg"));
    QCOMPARE(fromCache.type, QStringLiteral("svg"));
    QCOMPARE(c->icons().value(QStringLiteral("tfresh")).url, QStringLiteral("/f"));
    QCOMPARE(c->icons().value(QStringLiteral("../t")).url, QStringLiteral("/odd"));
    // A registered record wins over the list: the name stays "Old" although the reply says "New".
    QCOMPARE(c->icons().value(QStringLiteral("tknown")).name, QStringLiteral("Old"));
    // Only the missing file with a plain id is fetched.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/f")), 1, 5000);
    // The zeros are checked only after the request for /f has been seen. Straight after the
    // handler nothing would have arrived yet, and a zero would prove little.
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/c")), 0);
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/odd")), 0);
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/new")), 0);
    // Empty for two reasons: icon downloads leave no line in the log, and the colours are not in
    // yet, so the own user has not been asked for.
    QCOMPARE(sentRequests, QStringList());

    c->colors().insert(QStringLiteral("tc1"), colorRecord{QStringLiteral("tc1"), QStringLiteral("#000000")});
    m_profile->browseColorsFinished(json(
        QJsonArray{QJsonObject{{"id", "tc1"}, {"hex", "#111111"}}, QJsonObject{{"id", "tc2"}, {"hex", "#222222"}}}));
    // The same rule as for icons: "tc1" keeps the #000000 it had, and only the new "tc2" takes its
    // value from the reply.
    QCOMPARE(c->colors().value(QStringLiteral("tc1")).color, QStringLiteral("#000000"));
    QCOMPARE(c->colors().value(QStringLiteral("tc2")).color, QStringLiteral("#222222"));
    // Both lists are in: the own user follows.
    QCOMPARE(sentRequests.last(), QStringLiteral("5 GET /user"));
}

void tst_profile::iconFileWrittenOnlyForSafeIds()
{
    const QString path = iconPath(QStringLiteral("twrite"));
    // Starts without a file, so the first call has to create it and the second has to replace it.
    // The differing contents tell the outcomes apart: appending would leave both texts, and
    // refusing to overwrite would leave the one with "1".
    QFile::remove(path);
    m_profile->iconDownloadFinished("<svg>1</svg>", QStringLiteral("twrite"));
    m_profile->iconDownloadFinished("<svg>22</svg>", QStringLiteral("twrite"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<svg>22</svg>"));

    const QString dataDir = core::instance()->dataPath() + QStringLiteral("/data");
    // Taken before the refused writes and compared afterwards, so a file written under any altered
    // name would be noticed too, not only one with the expected name.
    const QStringList before = QDir(dataDir).entryList(QDir::Files);
    // Besides silencing the text this demands it: the test fails if the message does not come. It
    // is announced once for each of the two refused ids, one with a space and one that climbs out
    // of the folder.
    QTest::ignoreMessage(QtDebugMsg, "couldn't write schedule icon to file");
    m_profile->iconDownloadFinished("<svg/>", QStringLiteral("x y"));
    QTest::ignoreMessage(QtDebugMsg, "couldn't write schedule icon to file");
    m_profile->iconDownloadFinished("<svg/>", QStringLiteral("/../../evil"));
    QCOMPARE(QDir(dataDir).entryList(QDir::Files), before);
    // The list comparison covers only the data folder itself. The steps upwards in the id could
    // lead to its parent, so that place is checked separately.
    QVERIFY(!QFile::exists(core::instance()->dataPath() + QStringLiteral("/evil.svg")));
}

void tst_profile::ownUserReply_data()
{
    // The first three columns are the profile ids in the reply, in order of precedence: a forced
    // one beats a scheduled one, which beats the default. An empty string means that the kind is
    // not set.
    QTest::addColumn<QString>("force");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("forced");

    // The type before the reply is ScheduledProfile, forced.
    QTest::newRow("default only") << ""
                                  << ""
                                  << "7" << int(YODTypes::DefaultProfile) << false;
    // All three ids are filled, so this row proves the precedence: "3" decides although "4" and
    // "7" are there as well. It is also the only row in which the reply turns the forced mark on.
    QTest::newRow("forced wins") << "3"
                                 << "4"
                                 << "7" << int(YODTypes::ForcedProfile) << true;
    QTest::newRow("scheduled") << ""
                               << "4"
                               << "7" << int(YODTypes::ScheduledProfile) << false;
    // Scheduled together with forced is a pair that no other row produces, so finding it
    // afterwards shows that neither value was written.
    QTest::newRow("none leaves the type") << ""
                                          << ""
                                          << "" << int(YODTypes::ScheduledProfile) << true;
}

void tst_profile::ownUserReply()
{
    QFETCH(QString, force);
    QFETCH(QString, schedule);
    QFETCH(QString, fallback);
    QFETCH(int, type);
    QFETCH(bool, forced);
    failEveryRequest();
    core* c = core::instance();
    c->setActiveProfileType(YODTypes::ScheduledProfile);
    c->setActiveProfileIsForced(true);
    // Set to the other group on purpose, so that the switch to UsersGroup checked below can only
    // come from the reply.
    c->setSelectedContactGroupType(YODTypes::ContactsGroup);

    const QJsonObject reply{{"id", "u77"},
                            {"name", "Ada"},
                            {"surname", "Lovelace"},
                            {"note_text", "At the engine"},
                            {"pbx_avatar_id", "av5"},
                            {"active_pbx_profile_id", "9"},
                            {"force_pbx_profile_id", force},
                            {"schedule_pbx_profile_id", schedule},
                            {"default_pbx_profile_id", fallback},
                            {"profile_pbx_calendar_schedule_id", "s12"},
                            {"password_expired", "0"}};
    m_profile->profileFinished(json(reply));

    QCOMPARE(int(c->activeProfileType()), type);
    QCOMPARE(c->activeProfileIsForced(), forced);
    // The active id has a field of its own in the reply. Here it is "9" while the deciding ids are
    // "3", "4" and "7", so it cannot have been derived from whichever of them set the type.
    QCOMPARE(c->activeProfileId(), QStringLiteral("9"));
    QCOMPARE(c->activeProfileScheduleId(), QStringLiteral("s12"));
    QCOMPARE(c->ownProfileName(), QStringLiteral("Ada"));
    QCOMPARE(c->ownProfileSurname(), QStringLiteral("Lovelace"));
    QCOMPARE(c->ownProfileTextNote(), QStringLiteral("At the engine"));
    QCOMPARE(c->ownUserId(), QStringLiteral("u77"));
    // The reply also creates a folder named after the user id under the data path, which is where
    // cached avatar files are looked up.
    QVERIFY(QDir(c->dataPath() + QStringLiteral("/data/u77")).exists());
    QCOMPARE(c->selectedUserId(), QStringLiteral("u77"));
    QCOMPARE(c->selectedContactGroupType(), YODTypes::UsersGroup);
    // Kept in the module rather than in the core. A later request to disable the avatar names this
    // id, as the page sends none with its signal.
    QCOMPARE(m_profile->currentAvatarId(), QStringLiteral("av5"));

    // The name, surname, note, user id and avatar id are also written to the settings, so they are
    // stored beyond the life of the core object.
    QCOMPARE(readSetting(QStringLiteral("profile/profileName")).toString(), QStringLiteral("Ada"));
    QCOMPARE(readSetting(QStringLiteral("profile/profileSurname")).toString(), QStringLiteral("Lovelace"));
    QCOMPARE(readSetting(QStringLiteral("profile/profileTextNote")).toString(), QStringLiteral("At the engine"));
    QCOMPARE(readSetting(QStringLiteral("profile/profileId")).toString(), QStringLiteral("u77"));
    QCOMPARE(readSetting(QStringLiteral("profile/avatarId")).toString(), QStringLiteral("av5"));

    // Compared in full and in order, right after the handler returns, because the requests are
    // logged as they are sent. The avatar list has no entry here and is waited for at the service
    // instead.
    QCOMPARE(sentRequests, (QStringList{"38 GET /user/profiles", "3 GET /user/contacts", "4 GET /company/users",
                                        "69 GET /user/cid"}));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/user/u77/avatar")), 1,
                              5000);
}

// A JSON number read as text gives an empty string, not its digits. The id 5 and the name 7
// therefore end up empty, and the forced id 3 counts as not set, which leaves the type as it was.
void tst_profile::ownUserNonTextValues()
{
    failEveryRequest();
    core* c = core::instance();
    c->setOwnProfileTextNote(QStringLiteral("old note"));
    c->setOwnProfileName(QStringLiteral("old"));
    c->setActiveProfileType(YODTypes::DefaultProfile);
    // Numbers and nulls are no text; a reply without a note leaves the note.
    m_profile->profileFinished(json(
        QJsonObject{{"id", 5}, {"name", 7}, {"force_pbx_profile_id", 3}, {"active_pbx_profile_id", QJsonValue()}}));
    QCOMPARE(c->ownUserId(), QString());
    QCOMPARE(c->ownProfileName(), QString());
    QCOMPARE(c->ownProfileTextNote(), QStringLiteral("old note"));
    QCOMPARE(c->activeProfileType(), YODTypes::DefaultProfile);
    QCOMPARE(c->activeProfileId(), QString());
    // The core and the settings differ here: without a note in the reply the core keeps "old
    // note", but the stored note becomes empty.
    QCOMPARE(readSetting(QStringLiteral("profile/profileTextNote")).toString(), QString());

    // Not JSON at all: every value is empty, the loads still follow.
    sentRequests.clear();
    m_profile->profileFinished("<html>");
    QCOMPARE(c->ownProfileName(), QString());
    // Four is the full set of logged follow-up requests, so even an unreadable reply does not stop
    // the sign-in chain.
    QCOMPARE(sentRequests.size(), 4);
}

void tst_profile::callerIdRadio_data()
{
    // The columns are the id in the reply, the id of the one row that must be checked afterwards,
    // and the value the core must then hold. The caller id rows of the test are "0", "11" and
    // "12".
    QTest::addColumn<QString>("cid");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("stored");
    QTest::newRow("forced caller id") << "12"
                                      << "12"
                                      << "12";
    // An empty id checks the row "0" but is not stored, so the core still holds "prev" and no
    // change is signalled.
    QTest::newRow("none forced: the own number") << ""
                                                 << "0"
                                                 << "prev";
    // The id is stored even though no row carries it. The empty string in the second column
    // matches none of the three rows, so all of them must be unchecked.
    QTest::newRow("unknown id checks nothing") << "99"
                                               << ""
                                               << "99";
}

void tst_profile::callerIdRadio()
{
    QFETCH(QString, cid);
    QFETCH(QString, checked);
    QFETCH(QString, stored);
    failEveryRequest();
    core* c = core::instance();
    c->setForceCalleridPbxDidId(QStringLiteral("prev"));
    for (const char* id : {"0", "11", "12"}) {
        auto* row = new cidItem(c->cidModel());
        row->setIdentifier(QLatin1String(id));
        // All rows start out checked, so the handler has to clear the others as well as check the
        // right one. With unchecked rows a missing clear would go unnoticed.
        row->setRadioChecked(true);
        c->cidModel()->appendRow(row);
    }
    // Made after "prev" was set, so that assignment is not counted and exactly one change, or
    // none, can be expected.
    QSignalSpy changed(c, &core::forceCalleridPbxDidIdChanged);
    m_profile->profileFinished(json(QJsonObject{{"id", "u77"}, {"force_callerid_pbx_did_id", cid}}));
    QCOMPARE(c->forceCalleridPbxDidId(), stored);
    QCOMPARE(changed.count(), stored == QLatin1String("prev") ? 0 : 1);
    for (listItem* item : c->cidModel()->rows())
        QCOMPARE(static_cast<cidItem*>(item)->radioChecked(), item->id() == checked);

    // The live update of the own user follows the same rule.
    m_profile->websocketUserUpdateFinished(QJsonObject{{"id", "u77"}, {"force_callerid_pbx_did_id", "11"}});
    // The event counts as the own user's because the reply above made "u77" the own id. Whatever
    // row the reply left checked, only "11" may be checked now.
    QCOMPARE(c->forceCalleridPbxDidId(), QStringLiteral("11"));
    for (listItem* item : c->cidModel()->rows())
        QCOMPARE(static_cast<cidItem*>(item)->radioChecked(), item->id() == QLatin1String("11"));
}

void tst_profile::passwordExpired_data()
{
    // Only the text "1" opens the window. The undefined value in the last row stands for a reply
    // that lacks the key altogether.
    QTest::addColumn<QJsonValue>("expired");
    QTest::addColumn<bool>("shown");
    QTest::newRow("expired") << QJsonValue("1") << true;
    QTest::newRow("valid") << QJsonValue("0") << false;
    // The number 1 looks right but reads as an empty text, so the window stays hidden.
    QTest::newRow("number is no text") << QJsonValue(1) << false;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
}

void tst_profile::passwordExpired()
{
    QFETCH(QJsonValue, expired);
    QFETCH(bool, shown);
    failEveryRequest();
    QJsonObject reply{{"id", "u77"}};
    if (!expired.isUndefined())
        reply.insert(QStringLiteral("password_expired"), expired);
    m_profile->profileFinished(json(reply));
    QCOMPARE(m_passwordWindow->visible, shown);
}

void tst_profile::presenceProfiles()
{
    failEveryRequest();
    core* c = core::instance();
    // An icon needs both a registered record and a file on disk before a profile shows it. Both
    // are provided for "tpi1"; profileIconArrivingLater() covers the record without the file.
    QFile iconFile(iconPath(QStringLiteral("tpi1")));
    QVERIFY(iconFile.open(QIODevice::WriteOnly));
    iconFile.write("<svg/>");
    iconFile.close();
    c->icons().insert(QStringLiteral("tpi1"), iconRecord{QStringLiteral("tpi1"), {}, {}, {}, {}});
    // The active id must be known before the list arrives, since the handler copies the look of
    // the matching row into the core while it builds the rows.
    c->setActiveProfileId(QStringLiteral("p2"));
    // A leftover count from an earlier load. The handler has to start from zero: adding to it
    // would give 43 at the end instead of 3.
    c->pendingScheduleRequests() = 40;

    const QJsonObject reply{
        {"profiles", QJsonArray{QJsonObject{{"id", "p1"},
                                            {"name", "Lunch"},
                                            {"priority", "3"},
                                            {"color", "#ff0000"},
                                            {"type", "custom"},
                                            {"system", ""},
                                            {"pbx_icon_id", "tpi1"},
                                            {"pbx_calendar",
                                             QJsonArray{QJsonObject{{"pbx_calendar_id", "k1"}, {"origin", "API"}},
                                                        QJsonObject{{"pbx_calendar_id", "k2"}, {"origin", "api"}},
                                                        QJsonObject{{"pbx_calendar_id", "k3"}, {"origin", "api"}}}}},
                                QJsonObject{{"id", "p2"},
                                            {"name", "Do not disturb"},
                                            {"priority", "1"},
                                            {"color", "#00ff00"},
                                            {"type", "system"},
                                            {"system", "dnd"},
                                            {"pbx_icon_id", "not-an-icon"}}}}};
    m_profile->browseProfilesFinished(json(reply));

    QCOMPARE(idsOf(c->allProfilesModel()), (QStringList{"p1", "p2"}));
    QCOMPARE(idsOf(c->userProfilesModel()), (QStringList{"p1", "p2"}));
    auto* lunch = static_cast<profileItem*>(c->userProfilesModel()->getRow(0));
    // Both lists hold the same object, not two copies, so a later change of icon or colour shows
    // in both. The owner is the module, which means neither list may be left holding a row once
    // the module is gone.
    QCOMPARE(c->allProfilesModel()->getRow(0), static_cast<listItem*>(lunch));
    QCOMPARE(lunch->parent(), static_cast<QObject*>(m_profile.get()));
    QCOMPARE(lunch->profileName(), QStringLiteral("Lunch"));
    QCOMPARE(lunch->profilePriority(), QStringLiteral("3"));
    QCOMPARE(lunch->profileColor(), QStringLiteral("#ff0000"));
    QCOMPARE(lunch->profileType(), QStringLiteral("custom"));
    QVERIFY(!lunch->profileIsDND());
    QCOMPARE(lunch->profileIcon(), fileUrlOf(iconPath(QStringLiteral("tpi1"))));
    // The origin is compared with its case: "k1" has "API" and is passed over, and "k2" is the
    // first of the two with "api". All three calendars are still kept in the row.
    QCOMPARE(lunch->firstApiCalendarId(), QStringLiteral("k2"));
    QCOMPARE(lunch->calendars()->size(), 3);

    auto* dnd = static_cast<profileItem*>(c->userProfilesModel()->getRow(1));
    // The second profile carries "dnd" under "system" where the first has an empty text. It names
    // an icon that was never registered and has no calendars, so both of those values stay empty
    // rather than falling back to something.
    QVERIFY(dnd->profileIsDND());
    QCOMPARE(dnd->profileIcon(), QString());
    QCOMPARE(dnd->firstApiCalendarId(), QString());
    // The active profile takes the row's look.
    QCOMPARE(c->activeProfileName(), QStringLiteral("Do not disturb"));
    QCOMPARE(c->activeProfileColor(), QStringLiteral("#00ff00"));
    QVERIFY(c->activeProfileIsDND());
    QCOMPARE(c->activeProfileIcon(), QString());
    // Counted afresh: one per calendar.
    QCOMPARE(c->pendingScheduleRequests(), 3);
}

void tst_profile::profileIconArrivingLater()
{
    failEveryRequest();
    core* c = core::instance();
    // A file left from an earlier run would give the profile its icon at once, and the step from
    // no icon to an icon could not be seen.
    QFile::remove(iconPath(QStringLiteral("tlate")));
    c->icons().insert(QStringLiteral("tlate"), iconRecord{QStringLiteral("tlate"), {}, {}, {}, {}});
    c->setActiveProfileId(QStringLiteral("pl"));
    m_profile->browseProfilesFinished(json(
        QJsonObject{{"profiles", QJsonArray{QJsonObject{{"id", "pl"}, {"name", "Late"}, {"pbx_icon_id", "tlate"}}}}}));
    auto* late = static_cast<profileItem*>(c->userProfilesModel()->find(QStringLiteral("pl")));
    QVERIFY(late);
    QCOMPARE(late->profileIcon(), QString());
    m_profile->iconDownloadFinished("<svg/>", QStringLiteral("tlate"));
    // The finished download finds the rows that wait for this icon id and gives them the file's
    // address. The active profile holds its own copy of the look, so it has to be updated in the
    // same step.
    QCOMPARE(late->profileIcon(), fileUrlOf(iconPath(QStringLiteral("tlate"))));
    QCOMPARE(c->activeProfileIcon(), late->profileIcon());
}

void tst_profile::singleProfile()
{
    core* c = core::instance();
    addUserProfile(QStringLiteral("p1"), QStringLiteral("Own"), QString(), QString(), false);
    const QJsonObject reply{
        {"id", "p8"}, {"name", "Colleague's"}, {"priority", "2"}, {"color", "#123456"}, {"type", "custom"}};
    // The profile belongs to another user, "u2", so it joins the list of all profiles but not the
    // own user's list. The row already there keeps index 0 and the new one is found at index 1.
    m_profile->userProfileFinished(json(reply), QStringLiteral("u2"), QStringLiteral("p8"), true);
    QCOMPARE(idsOf(c->allProfilesModel()), (QStringList{"p1", "p8"}));
    QCOMPARE(idsOf(c->userProfilesModel()), QStringList{"p1"});
    auto* item = static_cast<profileItem*>(c->allProfilesModel()->getRow(1));
    QCOMPARE(item->profileName(), QStringLiteral("Colleague's"));
    QCOMPARE(item->profileColor(), QStringLiteral("#123456"));
    QCOMPARE(item->profilePriority(), QStringLiteral("2"));
    QCOMPARE(item->parent(), static_cast<QObject*>(m_profile.get()));
}

void tst_profile::cleanDeletesProfiles()
{
    core* c = core::instance();
    // A QPointer turns null when its object is deleted, so the test can ask about the rows after
    // clean() without touching freed memory.
    QPointer<profileItem> own = addUserProfile(QStringLiteral("p1"), QStringLiteral("Own"), {}, {}, false);
    m_profile->userProfileFinished(json(QJsonObject{{"id", "p8"}}), QStringLiteral("u2"), QStringLiteral("p8"), false);
    QPointer<listItem> other = c->allProfilesModel()->getRow(1);
    c->setActiveProfileId(QStringLiteral("p1"));
    c->setActiveProfileScheduleId(QStringLiteral("s1"));
    c->setActiveProfileName(QStringLiteral("Own"));

    // Two cases at once: "p1" sits in both lists and must be deleted only once, "p8" in just one.
    // cleanup() calls clean() again later, so it also has to cope with lists that are already
    // empty.
    m_profile->clean();
    QCOMPARE(c->allProfilesModel()->size(), 0);
    QCOMPARE(c->userProfilesModel()->size(), 0);
    QCOMPARE(c->activeProfileId(), QString());
    QCOMPARE(c->activeProfileScheduleId(), QString());
    // Only the two ids are reset. The name, as part of the visible look, is left as it was.
    QCOMPARE(c->activeProfileName(), QStringLiteral("Own"));
    // Rows in both lists are freed as well, not left to the module's end.
    QVERIFY(own.isNull());
    QVERIFY(other.isNull());
}

void tst_profile::avatarList()
{
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("u77"));
    // The cache name is the word "avatar" followed directly by the id, so "a1" becomes "avatara1"
    // in the user's folder. Opening a file creates no folders, so that folder has to exist
    // already.
    QFile cached(c->dataPath() + QStringLiteral("/data/u77/avatara1"));
    QVERIFY(cached.open(QIODevice::WriteOnly));
    cached.write("png");
    cached.close();
    const QJsonArray reply{QJsonObject{{"id", "a1"}, {"active", "1"}},
                           QJsonObject{{"id", "a2"}, {"active", QJsonValue()}}, QJsonObject{{"id", "a3"}},
                           QJsonObject{{"id", "../a4"}, {"active", QJsonValue()}}};
    m_profile->browseAvatarsFinished(json(reply), QStringLiteral("u77"));
    listModel* avatars = c->profileAvatarsModel();
    QCOMPARE(idsOf(avatars), (QStringList{"a1", "a2", "a3", "../a4"}));
    const auto row = [avatars](int i) { return static_cast<avatarItem*>(avatars->getRow(i)); };
    QCOMPARE(row(0)->path(), fileUrlOf(cached.fileName()));
    QVERIFY(row(0)->active());
    // There is no cached file for "a2", so the row points to the service's image address instead
    // of a local one.
    QCOMPARE(row(1)->path(), serviceAvatarUrl("u77", "a2"));
    // An explicit null means not active, but a missing key does not: "a2" is inactive while "a3",
    // which has no such key at all, counts as active.
    QVERIFY(!row(1)->active());
    QVERIFY(row(2)->active());
    // An id that is no file name is never looked up on disk and is encoded in the address.
    QCOMPARE(row(3)->path(),
             deployment::instance().apiBaseUrl().toString() + QStringLiteral("/user/u77/avatar/..%2Fa4/image"));
    // Avatar rows are owned by their list, unlike profile rows, which belong to the module.
    QCOMPARE(row(0)->parent(), static_cast<QObject*>(avatars));

    // A second list adds to the first.
    m_profile->browseAvatarsFinished(json(QJsonArray{QJsonObject{{"id", "a5"}}}), QStringLiteral("u77"));
    // Four rows from the first reply plus one from the second: the handler never empties the list,
    // so a caller that wants a fresh list has to clear it beforehand.
    QCOMPARE(avatars->size(), 5);
}

void tst_profile::avatarSelectedAndDisabled()
{
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("u77"));
    c->setOwnProfileAvatar(QStringLiteral("old"));
    // Created after the old value was set, so that only the change made by the handler is counted.
    QSignalSpy ownAvatar(c, &core::ownProfileAvatarChanged);
    m_profile->patchAvatarFinished(QStringLiteral("a7"), true);
    QCOMPARE(c->profileAvatar(), serviceAvatarUrl("u77", "a7"));
    QCOMPARE(c->ownProfileAvatar(), serviceAvatarUrl("u77", "a7"));
    QCOMPARE(c->profileAvatarId(), QStringLiteral("a7"));
    QCOMPARE(ownAvatar.count(), 1);
    // The list was empty, so the row was made by the handler itself. This is how a freshly
    // uploaded avatar gets into the list without loading it again.
    QCOMPARE(idsOf(c->profileAvatarsModel()), QStringList{"a7"});
    QVERIFY(static_cast<avatarItem*>(c->profileAvatarsModel()->getRow(0))->active());
    // Selecting it again adds no second row.
    m_profile->patchAvatarFinished(QStringLiteral("a7"), true);
    QCOMPARE(c->profileAvatarsModel()->size(), 1);

    // Switching off clears the shown avatar and its id.
    m_profile->patchAvatarFinished(QStringLiteral("a7"), false);
    QCOMPARE(c->profileAvatar(), QString());
    QCOMPARE(c->profileAvatarId(), QString());
    // The own avatar follows the service's update event instead.
    QCOMPARE(c->ownProfileAvatar(), serviceAvatarUrl("u77", "a7"));
}

void tst_profile::avatarUploadEndToEnd()
{
    core* c = core::instance();
    const QString ownId = demoOwnUserId();
    c->setOwnUserId(ownId);
    // Emptied so that the wait below cannot be satisfied by an id from an earlier test.
    c->setProfileAvatarId(QString());
    QTemporaryDir dir;
    // The space makes the address from the file dialog differ from the path on disk,
    // "me%20too.png" against "me too.png", so the module has to decode it before opening the file.
    QFile picture(dir.filePath(QStringLiteral("me too.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    // The first byte lies outside ASCII and is no valid UTF-8 start, so any detour of the picture
    // through text would change it. The hex escape ends at the "P", which is no hex digit.
    picture.write("\x89PNG picture");
    picture.close();
    m_fixture.service->clearRequests();

    // From the page, as its file dialog names it: upload, then the
    // service's id is made the active avatar.
    m_profile->avatarUploadRequest(QUrl::fromLocalFile(picture.fileName()).toString(QUrl::FullyEncoded));
    // The id is set only when the second request, which activates the avatar, has been answered,
    // so both steps are over once the wait ends.
    QTRY_VERIFY_WITH_TIMEOUT(!c->profileAvatarId().isEmpty(), 10000);
    const QString newId = m_profile->currentAvatarId();
    QVERIFY(!newId.isEmpty());
    QCOMPARE(c->profileAvatarId(), newId);
    QCOMPARE(c->ownProfileAvatar(), serviceAvatarUrl(ownId, newId));
    QVERIFY(c->profileAvatarsModel()->find(newId));

    const QList<ravuservice::RecordedRequest> uploads =
        m_fixture.service->requests(QStringLiteral("POST"), QStringLiteral("/user/avatar"));
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().parts.size(), 1);
    QCOMPARE(uploads.first().parts.first().name, QStringLiteral("avatar"));
    // The REST client encodes the name inside its header.
    QCOMPARE(uploads.first().parts.first().fileName, QString::fromLatin1(percentEncode(QStringLiteral("me too.png"))));
    QCOMPARE(uploads.first().parts.first().content, QByteArray("\x89PNG picture"));
    const QList<ravuservice::RecordedRequest> patches =
        m_fixture.service->requests(QStringLiteral("PATCH"), QStringLiteral("/user/avatar/") + newId);
    QCOMPARE(patches.size(), 1);
    // The new avatar is switched on by a form body, with its id only in the path.
    QCOMPARE(patches.first().body, QByteArray("active=1"));

    // Disabling names the same avatar.
    sentRequests.clear();
    // Takes no id: the module uses the one it remembered from the upload, which is why the request
    // below names newId.
    m_profile->avatarDisableRequest();
    QCOMPARE(sentRequests, QStringList{"7 PATCH /user/avatar/" + newId});
    QTRY_VERIFY_WITH_TIMEOUT(c->profileAvatarId().isEmpty(), 10000);
}

void tst_profile::avatarUploadLimits_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("sent");
    // The limit itself is still allowed, and one byte more is refused before anything is sent. The
    // pair pins down the comparison exactly.
    QTest::newRow("exactly the limit") << profile::kMaxAvatarSize << true;
    QTest::newRow("one byte over") << profile::kMaxAvatarSize + 1 << false;
}

void tst_profile::avatarUploadLimits()
{
    QFETCH(qint64, size);
    QFETCH(bool, sent);
    QTemporaryDir dir;
    QFile picture(dir.filePath(QStringLiteral("big.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    // Gives the file its size without writing the content from memory.
    QVERIFY(picture.resize(size));
    picture.close();
    // Announced only for the refused size, because an expected message that never comes fails the
    // test.
    if (!sent)
        QTest::ignoreMessage(QtDebugMsg, "Too large image, max is 15MBytes");
    m_profile->avatarUploadRequest(fileUrlOf(picture.fileName()));
    QCOMPARE(sentRequests, sent ? QStringList{"6 POST /user/avatar"} : QStringList());
    // The whole file is in the body; the slow transfer itself is not waited for.
    const QList<QNetworkReply*> replies = accessManager::instance()->findChildren<QNetworkReply*>();
    QCOMPARE(replies.size(), sent ? 1 : 0);
    for (QNetworkReply* reply : replies) {
        // Larger than the file, not equal, because the multipart body adds its boundaries and
        // headers around the content.
        QVERIFY(reply->property("data").toByteArray().size() > size);
        // Set before abort(), which makes the reply finish on its own, so that whoever handles the
        // end of the reply can already see the mark.
        reply->setProperty("cancelled", true);
        reply->abort();
    }
}

void tst_profile::avatarUploadReplyWithoutAvatar()
{
    failEveryRequest();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^file can't be opened:"));
    // A file that cannot be opened ends the upload with a message and without a request.
    m_profile->avatarUploadRequest(QStringLiteral("file:///no/such/picture.png"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^avatar is not jsonObject, possibly error"));
    // Here "avatar" holds a text where an object is expected, so there is no id to activate and no
    // second request may follow.
    m_profile->avatarUploadFinished(R"({"avatar":"a1"})");
    QCOMPARE(sentRequests, QStringList());
}

void tst_profile::avatarRemoved_data()
{
    // After a removal the row that moved into the freed place is activated, or the new last row if
    // the removed one was last. Of a1, a2, a3, removing a2 at index 1 activates a3, and removing
    // a3 at index 2 activates a2.
    QTest::addColumn<QStringList>("avatars");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("requests");
    const QStringList three{"a1", "a2", "a3"};
    QTest::newRow("last of three") << three << "a3" << QStringList{"a1", "a2"}
                                   << QStringList{"7 PATCH /user/avatar/a2"};
    QTest::newRow("first of three") << three << "a1" << QStringList{"a2", "a3"}
                                    << QStringList{"7 PATCH /user/avatar/a2"};
    QTest::newRow("middle") << three << "a2" << QStringList{"a1", "a3"} << QStringList{"7 PATCH /user/avatar/a3"};
    // With no avatar left there is nothing to activate, so no request is sent. An id that is not
    // in the list changes nothing and sends nothing either.
    QTest::newRow("the only one") << QStringList{"a1"} << "a1" << QStringList() << QStringList();
    QTest::newRow("unknown") << three << "a9" << three << QStringList();
}

void tst_profile::avatarRemoved()
{
    QFETCH(QStringList, avatars);
    QFETCH(QString, removed);
    QFETCH(QStringList, left);
    QFETCH(QStringList, requests);
    failEveryRequest();
    listModel* model = core::instance()->profileAvatarsModel();
    // Watches the removed row, which must be freed and not only taken out of the list. In the
    // "unknown" row it is never set and so is null from the start.
    QPointer<listItem> gone;
    for (const QString& id : avatars) {
        auto* row = new avatarItem(model);
        row->setId(id);
        model->appendRow(row);
        if (id == removed)
            gone = row;
    }
    m_profile->removeAvatarFinished(QStringLiteral("u77"), removed);
    QCOMPARE(idsOf(model), left);
    QVERIFY(gone.isNull());
    QCOMPARE(sentRequests, requests);
}

void tst_profile::userUpdateEvent_data()
{
    QTest::addColumn<QJsonObject>("event");
    QTest::addColumn<QString>("activeId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("requests");

    // The other events are built from this one by adding fields, so each differs from its
    // neighbour in just the point it tests. Events carry no active id of their own: the id that
    // decides the type also becomes the active one.
    const QJsonObject base{{"id", "u77"}, {"profile_pbx_calendar_schedule_id", "s5"}, {"default_pbx_profile_id", "p1"}};
    QJsonObject forced = base;
    forced.insert("force_pbx_profile_id", "p2");
    forced.insert("schedule_pbx_profile_id", "p3");
    QJsonObject scheduled = base;
    scheduled.insert("schedule_pbx_profile_id", "p3");
    // Still holds the forced and scheduled ids of its base, yet the profile must not change. The
    // mere presence of an avatar id makes the event one about the avatar.
    QJsonObject avatar = forced;
    avatar.insert("pbx_avatar_id", "a1");
    QJsonObject other = forced;
    other.insert("id", "u78");
    QJsonObject unknown = base;
    unknown.insert("force_pbx_profile_id", "p9");

    // Before each event the active profile is p0 "Before", default.
    QTest::newRow("forced") << forced << "p2" << int(YODTypes::ForcedProfile) << "Busy" << QStringList();
    QTest::newRow("scheduled asks the record again")
        << scheduled << "p3" << int(YODTypes::ScheduledProfile) << "Meeting" << QStringList{"60 GET /user/u77"};
    QTest::newRow("default") << base << "p1" << int(YODTypes::DefaultProfile) << "Available" << QStringList();
    QTest::newRow("avatar change keeps the profile")
        << avatar << "p0" << int(YODTypes::DefaultProfile) << "Before" << QStringList();
    QTest::newRow("another user") << other << "p0" << int(YODTypes::DefaultProfile) << "Before" << QStringList();
    // The id and the type are taken over although no row matches "p9". Only the look, having no
    // source, stays as it was.
    QTest::newRow("profile not in the list keeps its look")
        << unknown << "p9" << int(YODTypes::ForcedProfile) << "Before" << QStringList();
}

void tst_profile::userUpdateEvent()
{
    QFETCH(QJsonObject, event);
    QFETCH(QString, activeId);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QStringList, requests);
    failEveryRequest();
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("u77"));
    // There is no row for "p0", so an event that is wrongly applied or wrongly ignored can be told
    // apart by the id alone.
    c->setActiveProfileId(QStringLiteral("p0"));
    c->setActiveProfileName(QStringLiteral("Before"));
    c->setActiveProfileType(YODTypes::DefaultProfile);
    c->setActiveProfileIsForced(false);
    c->setActiveProfileScheduleId(QString());
    addUserProfile(QStringLiteral("p1"), QStringLiteral("Available"), QStringLiteral("file:///i1"),
                   QStringLiteral("#0f0"), false);
    addUserProfile(QStringLiteral("p2"), QStringLiteral("Busy"), QStringLiteral("file:///i2"), QStringLiteral("#f00"),
                   true);
    addUserProfile(QStringLiteral("p3"), QStringLiteral("Meeting"), QStringLiteral("file:///i3"),
                   QStringLiteral("#00f"), false);

    // Through the live channel's own signal.
    emit m_channel->websocketUserUpdateFinished(event);
    QCOMPARE(c->activeProfileId(), activeId);
    QCOMPARE(int(c->activeProfileType()), type);
    QCOMPARE(c->activeProfileName(), name);
    QCOMPARE(c->activeProfileIsForced(), type == YODTypes::ForcedProfile);
    // The rows that expect "p0" are those in which the event must be ignored. For them the
    // schedule id has to stay empty as well, not only the active id.
    const bool applied = activeId != QLatin1String("p0");
    QCOMPARE(c->activeProfileScheduleId(), applied ? QStringLiteral("s5") : QString());
    // Entered only for p1 to p3, which have a row. For "p0" and "p9" there is no look to compare
    // with.
    if (auto* row = qobject_cast<profileItem*>(c->userProfilesModel()->find(activeId))) {
        QCOMPARE(c->activeProfileIcon(), row->profileIcon());
        QCOMPARE(c->activeProfileColor(), row->profileColor());
        QCOMPARE(c->activeProfileIsDND(), row->profileIsDND());
    }
    QCOMPARE(sentRequests, requests);
}

void tst_profile::userUpdateNote_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QJsonObject>("event");
    QTest::addColumn<QString>("ownNote");
    QTest::addColumn<QString>("shownNote");
    QTest::newRow("own profile shown") << int(YODTypes::UsersGroup) << QJsonObject{{"id", "u77"}, {"note_text", "new"}}
                                       << "new"
                                       << "new";
    // Users and contacts may share an id, so the id alone is not enough: the shown note changes
    // only if the page shows a user. The own note is updated either way.
    QTest::newRow("contact with the same id shown")
        << int(YODTypes::ContactsGroup) << QJsonObject{{"id", "u77"}, {"note_text", "new"}} << "new"
        << "shown";
    QTest::newRow("no note in the event") << int(YODTypes::UsersGroup) << QJsonObject{{"id", "u77"}} << "own"
                                          << "shown";
    QTest::newRow("another user's note") << int(YODTypes::UsersGroup)
                                         << QJsonObject{{"id", "u78"}, {"note_text", "new"}} << "own"
                                         << "shown";
}

void tst_profile::userUpdateNote()
{
    QFETCH(int, group);
    QFETCH(QJsonObject, event);
    QFETCH(QString, ownNote);
    QFETCH(QString, shownNote);
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("u77"));
    c->setSelectedUserId(QStringLiteral("u77"));
    c->setSelectedContactGroupType(YODTypes::ContactGroupType(group));
    // Two different starting texts, so that it is plain which of the two notes an event has
    // written.
    c->setOwnProfileTextNote(QStringLiteral("own"));
    c->setProfileTextNote(QStringLiteral("shown"));
    m_profile->websocketUserUpdateFinished(event);
    QCOMPARE(c->ownProfileTextNote(), ownNote);
    QCOMPARE(c->profileTextNote(), shownNote);
}

void tst_profile::fieldEvents_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QJsonObject>("payload");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("values");

    // Before each event the number list holds f1 "100" and an unconfirmed "200".
    const QStringList before{"f1", ""};
    const QStringList beforeValues{"100", "200"};
    const int users = YODTypes::UsersGroup;
    const int contacts = YODTypes::ContactsGroup;
    QTest::newRow("user field created") << users << "UserFieldCreate"
                                        << QJsonObject{{"pbx_user_id", "u5"},
                                                       {"id", "f3"},
                                                       {"type", "number"},
                                                       {"field", "300"}}
                                        << QStringList{"f1", "", "f3"} << QStringList{"100", "200", "300"};
    // The row typed in the editor has the value "200" but no id yet. The event with the same value
    // gives that row its id "f2" instead of adding a third one.
    QTest::newRow("creation confirms the editor's row")
        << users << "UserFieldCreate"
        << QJsonObject{{"pbx_user_id", "u5"}, {"id", "f2"}, {"type", "number"}, {"field", "200"}}
        << QStringList{"f1", "f2"} << beforeValues;
    QTest::newRow("unknown type") << users << "UserFieldCreate"
                                  << QJsonObject{{"pbx_user_id", "u5"}, {"id", "f3"}, {"type", "fax"}, {"field", "3"}}
                                  << before << beforeValues;
    // The row is found by its id alone. The type says "email", yet the entry in the number list is
    // changed and does not move to another list.
    QTest::newRow("user field updated") << users << "UserFieldUpdate"
                                        << QJsonObject{{"pbx_user_id", "u5"},
                                                       {"id", "f1"},
                                                       {"type", "email"},
                                                       {"field", "101"}}
                                        << before << QStringList{"101", "200"};
    QTest::newRow("user field deleted") << users << "UserFieldDelete"
                                        << QJsonObject{{"pbx_user_id", "u5"}, {"id", "f1"}} << QStringList{""}
                                        << QStringList{"200"};
    QTest::newRow("another user") << users << "UserFieldDelete" << QJsonObject{{"pbx_user_id", "u6"}, {"id", "f1"}}
                                  << before << beforeValues;
    // The id matches the selected record, but the event is about a user while a contact is shown,
    // so it is left alone. The contact events have the same check the other way round.
    QTest::newRow("user event while a contact is shown")
        << contacts << "UserFieldDelete" << QJsonObject{{"pbx_user_id", "u5"}, {"id", "f1"}} << before << beforeValues;
    QTest::newRow("contact field created")
        << contacts << "ContactFieldCreate"
        << QJsonObject{{"pbx_contact_id", "u5"}, {"id", "f3"}, {"type", "number"}, {"field", "300"}}
        << QStringList{"f1", "", "f3"} << QStringList{"100", "200", "300"};
    QTest::newRow("contact field updated")
        << contacts << "ContactFieldUpdate" << QJsonObject{{"pbx_contact_id", "u5"}, {"id", "f1"}, {"field", "7"}}
        << before << QStringList{"7", "200"};
    QTest::newRow("contact field deleted")
        << contacts << "ContactFieldDelete" << QJsonObject{{"pbx_contact_id", "u5"}, {"id", "f1"}} << QStringList{""}
        << QStringList{"200"};
    QTest::newRow("contact event while a user is shown")
        << users << "ContactFieldDelete" << QJsonObject{{"pbx_contact_id", "u5"}, {"id", "f1"}} << before
        << beforeValues;
}

void tst_profile::fieldEvents()
{
    QFETCH(int, group);
    QFETCH(QString, event);
    QFETCH(QJsonObject, payload);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, values);
    core* c = core::instance();
    c->setSelectedUserId(QStringLiteral("u5"));
    c->setSelectedContactGroupType(YODTypes::ContactGroupType(group));
    m_profile->createField(QStringLiteral("f1"), QStringLiteral("100"), QStringLiteral("number"));
    // The empty id is how a row looks between the moment the user adds it and the service's
    // confirmation.
    m_profile->createField(QString(), QStringLiteral("200"), QStringLiteral("number"));
    // A row of another list with the same id stays as it is.
    m_profile->createField(QStringLiteral("f1b"), QStringLiteral("x@y"), QStringLiteral("email"));

    // Signals are ordinary public member functions, so a table of pointers to them lets the data
    // rows pick one by name. All six take the same parameter and fit one type.
    const QHash<QString, void (websocket::*)(QJsonObject)> signalOf{
        {"UserFieldCreate", &websocket::websocketUserFieldCreateFinished},
        {"UserFieldUpdate", &websocket::websocketUserFieldUpdateFinished},
        {"UserFieldDelete", &websocket::websocketUserFieldDeleteFinished},
        {"ContactFieldCreate", &websocket::websocketContactFieldCreateFinished},
        {"ContactFieldUpdate", &websocket::websocketContactFieldUpdateFinished},
        {"ContactFieldDelete", &websocket::websocketContactFieldDeleteFinished}};
    // A missing name would yield a null member pointer, and calling through that is undefined
    // behaviour.
    QVERIFY(signalOf.contains(event));
    (m_channel.get()->*signalOf.value(event))(payload);

    listModel* model = c->profileNumbersModel();
    QCOMPARE(idsOf(model), numbers);
    QStringList texts;
    for (listItem* item : model->rows())
        texts.append(static_cast<fieldItem*>(item)->field());
    QCOMPARE(texts, values);
    QCOMPARE(idsOf(c->profileEmailsModel()), QStringList{"f1b"});
}

void tst_profile::detailsViewSignals()
{
    core* c = core::instance();
    // Nothing is connected before the page reports ready.
    emit m_details->createField(QStringLiteral("f1"), QStringLiteral("a@b"), QStringLiteral("email"));
    QCOMPARE(c->profileEmailsModel()->size(), 0);
    // Emitted twice, as if the page had been loaded again. A second set of connections would add
    // the e-mail row twice, record the hidden contact twice and send two requests on saving, and
    // each of these is checked below.
    emit m_root.profileDetailsReady();
    emit m_root.profileDetailsReady();

    emit m_details->createField(QStringLiteral("f1"), QStringLiteral("a@b"), QStringLiteral("email"));
    QCOMPARE(idsOf(c->profileEmailsModel()), QStringList{"f1"});
    QCOMPARE(c->profileEmailsModel()->getRow(0)->parent(), static_cast<QObject*>(c->profileEmailsModel()));
    emit m_details->createField(QStringLiteral("f2"), QStringLiteral("x"), QStringLiteral("none"));
    // The type "none" belongs to no list, so the e-mail list still has just the one row.
    QCOMPARE(c->profileEmailsModel()->size(), 1);

    m_details->hidden.clear();
    emit m_channel->websocketContactDeleteFinished(QJsonObject{{"id", "c42"}});
    QCOMPARE(m_details->hidden, QVariantList{QStringLiteral("c42")});

    // The page's save patches the shown record, once however often it loaded.
    c->setOwnUserId(QStringLiteral("u77"));
    c->setSelectedUserId(QStringLiteral("u77"));
    c->setSelectedContactGroupType(YODTypes::UsersGroup);
    c->setProfileName(QStringLiteral("Ada"));
    emit m_details->saveRequest();
    // The group decides the kind of record: the same signal goes to /user for a user and to
    // /contact for a contact.
    QCOMPARE(sentRequests, QStringList{"8 PATCH /user/u77"});
    // Ids of contacts can carry the suffix "_contact", which must be cut before the request:
    // "k3_contact" is patched as /contact/k3.
    c->setSelectedUserId(QStringLiteral("k3_contact"));
    c->setSelectedContactGroupType(YODTypes::ContactsGroup);
    emit m_details->saveRequest();
    QCOMPARE(sentRequests.last(), QStringLiteral("73 PATCH /contact/k3"));

    sentRequests.clear();
    m_profile->profileFinished(json(QJsonObject{{"id", "u77"}, {"pbx_avatar_id", "a4"}}));
    // Drops the requests that the own user's reply has just set off. The reply was needed only to
    // make "a4" the current avatar.
    sentRequests.clear();
    emit m_details->avatarDisableRequest();
    QCOMPARE(sentRequests, QStringList{"7 PATCH /user/avatar/a4"});
}

void tst_profile::ownTabPatch()
{
    core* c = core::instance();
    // The request is to reach the service as that of a user it knows, so the real id is used here.
    c->setOwnUserId(demoOwnUserId());
    c->setOwnProfileName(QStringLiteral("Grace"));
    c->setOwnProfileSurname(QStringLiteral("Hopper"));
    c->setOwnProfileTextNote(QStringLiteral("Debugging"));
    // Whatever the details page shows, the tab patches the own record.
    c->setSelectedUserId(QStringLiteral("k3"));
    c->setSelectedContactGroupType(YODTypes::ContactsGroup);
    m_fixture.service->clearRequests();
    emit m_tab->patchProfile();
    QCOMPARE(sentRequests, QStringList{"8 PATCH /user/" + c->ownUserId()});
    // The log shows the request when it is sent. This wait makes sure it has arrived, since taking
    // the first element of an empty list below would not be allowed.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_fixture.service->count(QStringLiteral("PATCH"), QStringLiteral("/user/") + c->ownUserId()), 1, 5000);
    const QByteArray body =
        m_fixture.service->requests(QStringLiteral("PATCH"), QStringLiteral("/user/") + c->ownUserId()).first().body;
    // The field order is part of the comparison. None of the three values needs encoding, so the
    // body can be written out as plain text.
    QCOMPARE(body, QByteArray("name=Grace&surname=Hopper&note_text=Debugging"));
}

// Creates the application object and its event loop, on which the network replies and timed waits
// depend. The generated file is included after it because the classes with Q_OBJECT are defined in
// this source and not in a header.
QTEST_MAIN(tst_profile)
#include "tst_profile.moc"
