// Loading the directory: the two replies, the rows they build, avatars,
// schedule events, the join that starts the other loads, and clean().
#include "../rest/restfixture.h"

#include "avataritem.h"
#include "contactfolderitem.h"
#include "contactitem.h"
#include "core.h"
#include "fielditem.h"
#include "functions.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "profileitem.h"
#include "scheduleitem.h"
#include "yodtypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>

namespace {

// The users reply is a bare JSON array, while the contacts reply wraps its array in an object.
// brokenRepliesStillJoin() uses this difference to feed the contacts slot a reply of the wrong
// shape.
QByteArray usersReply(const QJsonArray& users)
{
    return QJsonDocument(users).toJson();
}

QByteArray contactsReply(const QJsonArray& list)
{
    // The rows sit under the "contacts" key, so an empty list still gives a well-formed object and
    // counts as a full reply for the join.
    return QJsonDocument(QJsonObject{{QStringLiteral("contacts"), list}}).toJson();
}

// Builds the smallest user that imports with a name and an extension. The extension is "1"
// followed by the id, so user 9 gets "19", a value extensionRowFirstAndSingle() checks. There is
// no avatar id, profile id or schedule, so a plain user causes no requests of its own.
QJsonObject user(const QString& id, const QString& name, const QString& surname = QString())
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("surname"), surname},
            {QStringLiteral("extension"), QStringLiteral("1") + id},
            {QStringLiteral("status"), QStringLiteral("0")}};
}

// One entry of the "fields" array. The value travels under the key "field", not "value", and the
// label is left empty.
QJsonObject field(const QString& id, const QString& type, const QString& value)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("field"), value},
            {QStringLiteral("label"), QString()}};
}

// Keeps the order of the folder model, so comparisons against a list check order and duplicates as
// well as membership.
QStringList folderIds(const contactItem* row)
{
    QStringList ids;
    for (const listItem* item : row->foldersModel()->rows())
        ids << item->id();
    return ids;
}

// The cast is unchecked, so pass only models whose rows are fieldItem objects, such as the phone
// number models.
QStringList fieldTypes(const listModel* model)
{
    QStringList types;
    for (const listItem* item : model->rows())
        types << static_cast<const fieldItem*>(item)->type();
    return types;
}

// Time relative to now as UTC text with a trailing "Z". Qt::ISODate drops the milliseconds, so a
// parsed value can lie up to a second before the exact moment; comparisons with the clock need
// some tolerance.
QString isoIn(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODate);
}

} // namespace

// Tests the contacts module against a local test service and the core singleton. Qt Test runs the
// private slots in the order declared here and feeds each _data() table to the slot of the same
// name. Sign-in, service and core last for the whole run, while the module is new for each test
// and each data row. Rows live in core rather than in the module, so a test that changes core
// state must undo it, or cleanup() must.
class tst_directoryLoading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userStatus_data();
    void userStatus();
    void userTextsWrittenEveryImport();
    void contactKeepsAbsentValues();
    void folderListEachIdOnce();
    void fieldsByType_data();
    void fieldsByType();
    void extensionRowFirstAndSingle();
    void ownNumbersMirrorUser();
    void scheduleEntriesFiltered();
    void currentProfile();
    void missingProfileRequested();
    void cachedAvatarShownWithoutDownload();
    void avatarDownloadedAndCached();
    void unsafeAvatarIdsNotCached();
    void ownUserWithoutAvatarClearsOwnAvatar();
    void userReplyRefreshesDisplay();

    void joinOncePerPair_data();
    void joinOncePerPair();
    void filterBetweenRepliesKeepsJoin();
    void brokenRepliesStillJoin();
    void cleanEmptiesAndResets();
    void demoDirectoryLoads();
    void activeAndNextEvent();

private:
    // Requests are cleared in init(), so the number covers the current test only. Within a test it
    // adds up: after a second pair of replies the expected count is 2, not 1.
    int count(const char* path) const
    {
        return m_fixture.service->count(QStringLiteral("GET"), QString::fromLatin1(path));
    }
    // Lets queued replies arrive, so that a request that should not go out
    // would have been recorded.
    void settle() { QTest::qWait(300); }

    // The fixture is started once and shared, while the module pointer is valid only between
    // init() and cleanup().
    restFixture m_fixture;
    contacts* m_module = nullptr;
};

// Signs in once for all tests. The order matters: the fixture has to run before anything can sign
// in, and the short timings are set before the first request.
void tst_directoryLoading::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    core* c = core::instance();
    // User "1" counts as the own user from here on. The own numbers, the own avatar and the avatar
    // cache folder data/1 all follow from this id.
    c->setOwnUserId(QStringLiteral("1"));
    // Colour c1 and icon i1 are the known entries that schedule events refer to; the tests use c9
    // and i9 as unknown ones. They are inserted once and must outlive clean(), since the last test
    // still depends on them.
    c->colors().insert(QStringLiteral("c1"), {QStringLiteral("c1"), QStringLiteral("#4CAF50")});
    c->icons().insert(QStringLiteral("i1"),
                      {QStringLiteral("i1"), QStringLiteral("available.svg"), QStringLiteral("Available"),
                       QStringLiteral("svg"), QStringLiteral("/icons/i1.svg")});
}

// Each test gets an empty request record and a module with no half-finished pair of replies.
void tst_directoryLoading::init()
{
    m_fixture.service->clearRequests();
    m_module = new contacts(nullptr, nullptr);
}

// Undoes what a test left in core. The module must empty its rows while it still exists, so
// clean() comes before the delete.
void tst_directoryLoading::cleanup()
{
    m_module->clean();
    delete m_module;
    m_module = nullptr;
    // Profiles and the selection are reset by hand here. A leftover profile 3 or 4 would change
    // whether a later import asks the service for it, and a leftover selection would let a later
    // import write into the profile details.
    core::instance()->allProfilesModel()->clear(true);
    core::instance()->setSelectedUserId(QString());
}

// The status arrives as text: "2" gives 2, while the JSON number 2 is ignored and gives 0. Text
// that is no number and a missing key also end at 0.
void tst_directoryLoading::userStatus_data()
{
    QTest::addColumn<QJsonValue>("status");
    QTest::addColumn<int>("expected");
    QTest::newRow("string") << QJsonValue(QStringLiteral("2")) << 2;
    QTest::newRow("number is not read") << QJsonValue(2) << 0;
    QTest::newRow("not a number") << QJsonValue(QStringLiteral("busy")) << 0;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
}

void tst_directoryLoading::userStatus()
{
    QFETCH(QJsonValue, status);
    QFETCH(int, expected);
    // The helper already sets status "0", so the key is removed first. Otherwise the "missing" row
    // would silently test "0" instead.
    QJsonObject object = user(QStringLiteral("7"), QStringLiteral("Eva"));
    object.remove(QStringLiteral("status"));
    // An undefined value stands for a key that is not there at all, so nothing is inserted for it.
    if (!status.isUndefined())
        object.insert(QStringLiteral("status"), status);
    m_module->importUser(object);
    // Core looks rows up by service id plus kind, here "7_user", while contactId() stays the bare
    // "7". The suffix keeps a user and a contact with the same number apart.
    const contactItem* row = core::instance()->contactById(QStringLiteral("7_user"));
    QVERIFY(row);
    QCOMPARE(row->userStatus(), expected);
    QCOMPARE(row->contactId(), QStringLiteral("7"));
    QCOMPARE(row->groupType(), int(YODTypes::UsersGroup));
}

// A user reply is taken as the full state: texts that are absent or of the wrong type empty the
// stored ones. Contacts behave the other way round, see contactKeepsAbsentValues().
void tst_directoryLoading::userTextsWrittenEveryImport()
{
    QJsonObject object = user(QStringLiteral("7"), QStringLiteral("Eva"), QStringLiteral("Lind"));
    object.insert(QStringLiteral("note_text"), QStringLiteral("on leave"));
    object.insert(QStringLiteral("pbx_profile_type"), QStringLiteral("forced"));
    m_module->importUser(object);
    // The name is a number and therefore reads as empty text; surname, note, extension and profile
    // type are missing. The import must still find the existing row, so the list stays at one
    // entry.
    m_module->importUser(QJsonObject{{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("name"), 5}});
    core* c = core::instance();
    QCOMPARE(c->allContacts().size(), 1);
    const contactItem* row = c->contactById(QStringLiteral("7_user"));
    QCOMPARE(row->contactName(), QString());
    QCOMPARE(row->contactSurname(), QString());
    QCOMPARE(row->textNote(), QString());
    QCOMPARE(row->extensionNumber(), QString());
    // An empty profile type leaves the last one.
    QCOMPARE(row->activeProfileType(), int(YODTypes::ForcedProfile));
}

// A contact import changes only what the reply contains. The second import carries just the id,
// yet name, owner and origin from the first one stay.
void tst_directoryLoading::contactKeepsAbsentValues()
{
    m_module->importContact(QJsonObject{{QStringLiteral("id"), QStringLiteral("501")},
                                        {QStringLiteral("name"), QStringLiteral("Nordwind")},
                                        {QStringLiteral("pbx_user_id"), QStringLiteral("1")},
                                        {QStringLiteral("origin"), QStringLiteral("crm")}});
    contactItem* again = m_module->importContact(QJsonObject{{QStringLiteral("id"), QStringLiteral("501")}});
    QCOMPARE(core::instance()->allContacts().size(), 1);
    // The import returns the row already held by core, not a new one, so pointers to a contact
    // stay valid across further imports.
    QCOMPARE(again, core::instance()->contactById(QStringLiteral("501_contact")));
    QCOMPARE(again->contactName(), QStringLiteral("Nordwind"));
    QCOMPARE(again->ownerId(), QStringLiteral("1"));
    QCOMPARE(again->origin(), QStringLiteral("crm"));
    QCOMPARE(again->groupType(), int(YODTypes::ContactsGroup));
    // The same service id as a user is another row.
    m_module->importUser(user(QStringLiteral("501"), QStringLiteral("Namesake")));
    QCOMPARE(core::instance()->allContacts().size(), 2);
    QCOMPARE(core::instance()->contactById(QStringLiteral("501_contact"))->contactName(), QStringLiteral("Nordwind"));
}

// Folder ids come from three sources: the kind of row, the favourite mark and the list in the
// reply. The row must hold each id once even when the sources overlap.
void tst_directoryLoading::folderListEachIdOnce()
{
    const QJsonObject favourite{{QStringLiteral("id"), QStringLiteral("501")},
                                {QStringLiteral("favorite"), QStringLiteral("1")},
                                {QStringLiteral("pbx_folders_ids"), QJsonArray{7, 2, 0}}};
    contactItem* row = m_module->importContact(favourite);
    // The reply already names 0 and 2, the ids the row would get anyway, so they are not added
    // again and the order of the reply is kept: 7, 2, 0.
    QCOMPARE(folderIds(row), (QStringList{"7", "2", "0"}));
    QJsonObject plain = favourite;
    plain.remove(QStringLiteral("favorite"));
    // Unlike the missing favourite mark, the empty folder list is applied: 7 goes. The favourite
    // level stays 1, so the list is built anew as 0 and 2.
    plain.insert(QStringLiteral("pbx_folders_ids"), QJsonArray());
    m_module->importContact(plain);
    QCOMPARE(row->favouriteLevel(), 1);
    QCOMPARE(folderIds(row), (QStringList{"0", "2"}));

    QJsonObject colleague = user(QStringLiteral("8"), QStringLiteral("Ola"));
    colleague.insert(QStringLiteral("favorite"), QStringLiteral("0"));
    m_module->importUser(colleague);
    // A user without favourite mark or listed folders ends up in folder 1 alone, where a contact
    // has 0.
    QCOMPARE(folderIds(core::instance()->contactById(QStringLiteral("8_user"))), QStringList{"1"});
}

// A user differs from a contact in two ways: the extension is put in front of the phone numbers,
// and the four social types are kept. For a contact the same social fields yield no rows.
void tst_directoryLoading::fieldsByType_data()
{
    QTest::addColumn<bool>("asUser");
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<int>("emails");
    QTest::addColumn<int>("tags");
    QTest::addColumn<int>("custom");
    QTest::addColumn<int>("socials");
    QTest::newRow("contact") << false << QStringList{"mobile", "work", "home", "number"} << 1 << 1 << 1 << 0;
    QTest::newRow("user") << true << QStringList{"extension", "mobile", "work", "home", "number"} << 1 << 1 << 1 << 4;
}

void tst_directoryLoading::fieldsByType()
{
    QFETCH(bool, asUser);
    QFETCH(QStringList, phones);
    QFETCH(int, emails);
    QFETCH(int, tags);
    QFETCH(int, custom);
    QFETCH(int, socials);
    // One field of each type, plus two that must vanish: f12 has a type no model takes, and f13 is
    // a mobile number with an empty value. Thirteen fields therefore give four phone rows, one
    // email, one tag, one custom field and, for users, four socials.
    const QJsonArray fields{
        field("f1", "mobile", "0701"),   field("f2", "work", "0802"),         field("f3", "home", "0903"),
        field("f4", "number", "0104"),   field("f5", "email", "a@b.example"), field("f6", "tag", "sales"),
        field("f7", "custom", "VIP"),    field("f8", "twitter", "@a"),        field("f9", "facebook", "a"),
        field("f10", "googleplus", "a"), field("f11", "instagram", "a"),      field("f12", "fax", "0105"),
        field("f13", "mobile", "")};
    contactItem* row = nullptr;
    if (asUser) {
        QJsonObject object = user(QStringLiteral("9"), QStringLiteral("Ida"));
        object.insert(QStringLiteral("fields"), fields);
        m_module->importUser(object);
        row = core::instance()->contactById(QStringLiteral("9_user"));
    } else {
        row = m_module->importContact(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("9")}, {QStringLiteral("fields"), fields}});
    }
    QVERIFY(row);
    QCOMPARE(fieldTypes(row->phoneNumbersModel()), phones);
    QCOMPARE(row->emailsModel()->size(), emails);
    QCOMPARE(row->tagsModel()->size(), tags);
    QCOMPARE(row->customFieldsModel()->size(), custom);
    QCOMPARE(row->socialsModel()->size(), socials);
    // Counts alone would not notice swapped values, so one row is checked for its service id and
    // its text.
    const auto* email = static_cast<const fieldItem*>(row->emailsModel()->getRow(0));
    QCOMPARE(email->id(), QStringLiteral("f5"));
    QCOMPARE(email->field(), QStringLiteral("a@b.example"));
}

// The extension is no entry of "fields" but a user property, turned into a phone row at index 0. A
// repeated import has to update that row rather than add a second one.
void tst_directoryLoading::extensionRowFirstAndSingle()
{
    QJsonObject object = user(QStringLiteral("9"), QStringLiteral("Ida"));
    object.insert(QStringLiteral("fields"), QJsonArray{field("f1", "mobile", "0701")});
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("9_user"));
    QCOMPARE(fieldTypes(row->phoneNumbersModel()), (QStringList{"extension", "mobile"}));
    const auto* extension = static_cast<const fieldItem*>(row->phoneNumbersModel()->getRow(0));
    QCOMPARE(extension->field(), QStringLiteral("19"));
    // The service sends no id for this row, so only the length of the id it was given can be
    // checked.
    QCOMPARE(extension->id().size(), 16);

    // An empty list keeps the fields; the extension stays one row, refreshed.
    object.insert(QStringLiteral("fields"), QJsonArray());
    object.insert(QStringLiteral("extension"), QStringLiteral("250"));
    m_module->importUser(object);
    QCOMPARE(fieldTypes(row->phoneNumbersModel()), (QStringList{"extension", "mobile"}));
    QCOMPARE(static_cast<const fieldItem*>(row->phoneNumbersModel()->getRow(0))->field(), QStringLiteral("250"));
}

// Importing the own user also fills the own phone numbers in core, in the same order as the user's
// row. The email does not belong there, so two phone fields and the extension make three rows.
void tst_directoryLoading::ownNumbersMirrorUser()
{
    QJsonObject object = user(QStringLiteral("1"), QStringLiteral("Demo"));
    object.insert(QStringLiteral("fields"),
                  QJsonArray{field("f2", "mobile", "0701"), field("f3", "work", "0802"), field("f5", "email", "x@y")});
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("1_user"));
    const listModel* own = core::instance()->ownPhoneNumbersModel();
    QCOMPARE(fieldTypes(own), (QStringList{"extension", "mobile", "work"}));
    for (int i = 0; i < own->size(); ++i) {
        const auto* copy = static_cast<const fieldItem*>(own->getRow(i));
        const auto* original = static_cast<const fieldItem*>(row->phoneNumbersModel()->getRow(i));
        // The own model must hold objects of its own. With shared pointers, emptying one model
        // could leave the other with dangling rows.
        QVERIFY(copy != original);
        QCOMPARE(copy->id(), original->id());
        QCOMPARE(copy->field(), original->field());
    }
    // Another user leaves the own numbers alone.
    m_module->importUser(user(QStringLiteral("2"), QStringLiteral("Other")));
    QCOMPARE(own->size(), 3);
}

// An event is kept only if its colour and icon are known and it names a profile. Here s1 fails on
// colour c9, s2 on icon i9 and s3 on the empty profile id, so s4 alone remains.
void tst_directoryLoading::scheduleEntriesFiltered()
{
    // Each entry runs from an hour ago to an hour from now, so whichever one survives the filter
    // is also the active event.
    const auto entry = [](const QString& id, const QString& colorId, const QString& iconId, const QString& profile) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("pbx_calendar_id"), QStringLiteral("cal1")},
                           {QStringLiteral("pbx_profile_id"), profile},
                           {QStringLiteral("name"), QStringLiteral("Meeting ") + id},
                           {QStringLiteral("start"), isoIn(-3600)},
                           {QStringLiteral("end"), isoIn(3600)},
                           {QStringLiteral("repeat"), QStringLiteral("no-repeat")},
                           {QStringLiteral("repeat_every"), QStringLiteral("0")},
                           {QStringLiteral("pbx_profile_priority"), QStringLiteral("3")},
                           {QStringLiteral("pbx_color_id"), colorId},
                           {QStringLiteral("pbx_icon_id"), iconId}};
    };
    QJsonObject object = user(QStringLiteral("9"), QStringLiteral("Ida"));
    object.insert(QStringLiteral("schedule_pbx_profile"),
                  QJsonArray{entry("s1", "c9", "i1", "2"), entry("s2", "c1", "i9", "2"), entry("s3", "c1", "i1", ""),
                             entry("s4", "c1", "i1", "2")});
    m_module->importUser(object);
    contactItem* row = core::instance()->contactById(QStringLiteral("9_user"));
    QCOMPARE(row->eventsModel()->size(), 1);
    const auto* kept = static_cast<const scheduleItem*>(row->eventsModel()->getRow(0));
    QCOMPARE(kept->id(), QStringLiteral("s4"));
    QCOMPARE(kept->calendarId(), QStringLiteral("cal1"));
    // The entry carries only the ids c1 and i1. The row shows what they stand for in core: the
    // colour value, and the icon path put behind the base URL of the service.
    QCOMPARE(kept->color(), QStringLiteral("#4CAF50"));
    QCOMPARE(kept->profilePriority(), 3);
    // The text from isoIn() ends in "Z"; read as local time, the event would shift by the offset
    // of the machine.
    QCOMPARE(kept->startDate().timeSpec(), Qt::UTC);
    QCOMPARE(kept->icon(), m_fixture.service->baseUrl() + QStringLiteral("/icons/i1.svg"));
    QCOMPARE(row->activeEventName(), QStringLiteral("Meeting s4"));
    QCOMPARE(row->activeEventEndTime(), kept->endDate());

    // Without entries the events are recomputed to nothing.
    object.insert(QStringLiteral("schedule_pbx_profile"), QJsonArray{entry("s5", "c9", "i1", "2")});
    m_module->importUser(object);
    QCOMPARE(row->eventsModel()->size(), 0);
    QCOMPARE(row->activeEventName(), QString());
    QVERIFY(row->activeEventEndTime().isNull());
}

// The profile is already in core, so its name, icon and colour are copied to the row during the
// import itself and no request is needed.
void tst_directoryLoading::currentProfile()
{
    // The profile gets the shared model as its parent and stays in it until cleanup() clears the
    // model.
    auto* profile = new profileItem(core::instance()->allProfilesModel());
    profile->setProfileId(QStringLiteral("3"));
    profile->setProfileName(QStringLiteral("Lunch"));
    profile->setProfileIcon(QStringLiteral("file:///icon3.svg"));
    profile->setProfileColor(QStringLiteral("#FF9800"));
    core::instance()->allProfilesModel()->appendRow(profile);
    QJsonObject object = user(QStringLiteral("9"), QStringLiteral("Ida"));
    object.insert(QStringLiteral("pbx_profile_id"), QStringLiteral("3"));
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("9_user"));
    QCOMPARE(row->activeEventId(), QStringLiteral("3"));
    QCOMPARE(row->activeEventIcon(), QStringLiteral("file:///icon3.svg"));
    QCOMPARE(row->activeEventColor(), QStringLiteral("#FF9800"));
    QCOMPARE(row->activeProfileName(), QStringLiteral("Lunch"));
    settle();
    // Checks every kind of request, not just profiles; this works because the user has no avatar
    // id that could cause a download.
    QCOMPARE(m_fixture.service->requests().size(), 0);
}

// Profile 4 is not in core. The row takes the id at once and shows a transparent colour, while the
// profile itself is asked for in the background.
void tst_directoryLoading::missingProfileRequested()
{
    QJsonObject object = user(QStringLiteral("9"), QStringLiteral("Ida"));
    object.insert(QStringLiteral("pbx_profile_id"), QStringLiteral("4"));
    // The spy is set up before the import so that the reply to the request it starts cannot be
    // missed.
    QSignalSpy profileReply(accessManager::instance(), &accessManager::userProfileFinished);
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("9_user"));
    QCOMPARE(row->activeEventId(), QStringLiteral("4"));
    QCOMPARE(row->activeEventColor(), QStringLiteral("transparent"));
    QVERIFY(profileReply.wait(5000));
    // The reply carries the user id and the profile id along with the data, which is how it can be
    // matched to its row after other imports have happened.
    QCOMPARE(profileReply.at(0).at(1).toString(), QStringLiteral("9"));
    QCOMPARE(profileReply.at(0).at(2).toString(), QStringLiteral("4"));
    QCOMPARE(profileReply.at(0).at(3).toBool(), false);
    QCOMPARE(count("/profile/4"), 1);
}

// A cached avatar is found by name: the data folder, the own user id, then "avatar" directly
// followed by the avatar id, here data/1/avatarcached7. If that file exists, it is shown during
// the import and nothing is downloaded.
void tst_directoryLoading::cachedAvatarShownWithoutDownload()
{
    const QString path = core::instance()->dataPath() + QStringLiteral("/data/1/avatarcached7");
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is no real image. The import goes by the presence of the file and does not
    // decode it.
    file.write("png");
    file.close();
    QJsonObject object = user(QStringLiteral("1"), QStringLiteral("Demo"));
    object.insert(QStringLiteral("pbx_avatar_id"), QStringLiteral("cached7"));
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("1_user"));
    QCOMPARE(row->contactAvatar(), fileUrlOf(path));
    QCOMPARE(row->contactAvatarId(), QStringLiteral("cached7"));
    // For the own user the same file also becomes the own profile avatar in core.
    QCOMPARE(core::instance()->ownProfileAvatar(), fileUrlOf(path));
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 0);
    QFile::remove(path);
}

void tst_directoryLoading::avatarDownloadedAndCached()
{
    const QString path = core::instance()->dataPath() + QStringLiteral("/data/1/avatarav2");
    // A file left from an earlier run would be taken from the cache, and the download this test
    // waits for would not happen.
    QFile::remove(path);
    // Group type and user id together select user 2 for the profile details, so the finished
    // download must reach those as well as the row.
    core::instance()->setSelectedContactGroupType(YODTypes::UsersGroup);
    core::instance()->setSelectedUserId(QStringLiteral("2"));
    QJsonObject object = user(QStringLiteral("2"), QStringLiteral("Other"));
    object.insert(QStringLiteral("pbx_avatar_id"), QStringLiteral("av2"));
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("2_user"));
    // The import returns before the image has arrived. Until the download ends, the row has no
    // avatar rather than a path to a missing file.
    QCOMPARE(row->contactAvatar(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(row->contactAvatar(), fileUrlOf(path), 5000);
    QCOMPARE(row->contactAvatarId(), QStringLiteral("av2"));
    // One import must lead to one download. The file is written under the own user's folder,
    // data/1, although the picture belongs to user 2.
    QCOMPARE(count("/user/2/avatar/av2/image"), 1);
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(core::instance()->profileAvatar(), fileUrlOf(path));
    QCOMPARE(core::instance()->profileAvatarId(), QStringLiteral("av2"));
    QFile::remove(path);
}

// The avatar id becomes part of a file name, so an id with path separators must be neither
// requested nor written. Appended to data/1/avatar, "/../../escape" would resolve to data/escape.
void tst_directoryLoading::unsafeAvatarIdsNotCached()
{
    const QString data = core::instance()->dataPath() + QStringLiteral("/data");
    QJsonObject object = user(QStringLiteral("2"), QStringLiteral("Other"));
    object.insert(QStringLiteral("pbx_avatar_id"), QStringLiteral("/../../escape"));
    m_module->importUser(object);
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 0);

    // No request went out, so the slot is called directly to check the writing side by itself. The
    // second call has an empty id, which would otherwise create a file named just "avatar".
    m_module->avatarDownloadFinished("bytes", QStringLiteral("2"), QStringLiteral("/../../escape"));
    m_module->avatarDownloadFinished("bytes", QStringLiteral("2"), QString());
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/escape")));
    QVERIFY(!QFileInfo::exists(core::instance()->dataPath() + QStringLiteral("/escape")));
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/1/avatar")));
    QCOMPARE(core::instance()->contactById(QStringLiteral("2_user"))->contactAvatar(), QString());

    // An own user id that is no plain name caches nothing either.
    core::instance()->setOwnUserId(QStringLiteral("../x"));
    m_module->avatarDownloadFinished("bytes", QStringLiteral("2"), QStringLiteral("av2"));
    // The id is put back before the checks, because a failing check leaves the function at once
    // and core would keep the wrong own user for the following tests.
    core::instance()->setOwnUserId(QStringLiteral("1"));
    QVERIFY(!QFileInfo::exists(core::instance()->dataPath() + QStringLiteral("/x/avatarav2")));
    QCOMPARE(core::instance()->contactById(QStringLiteral("2_user"))->contactAvatar(), QString());
}

// The avatar is held in three places: the row, the own profile and, while the user is selected,
// the profile details. An import without an avatar id must empty all three, or an old picture
// would remain in one of them.
void tst_directoryLoading::ownUserWithoutAvatarClearsOwnAvatar()
{
    core* c = core::instance();
    c->setOwnProfileAvatar(QStringLiteral("file:///old"));
    c->setSelectedContactGroupType(YODTypes::UsersGroup);
    c->setSelectedUserId(QStringLiteral("1"));
    c->setProfileAvatar(QStringLiteral("file:///old"));
    m_module->importUser(user(QStringLiteral("1"), QStringLiteral("Demo")));
    QCOMPARE(c->ownProfileAvatar(), QString());
    QCOMPARE(c->profileAvatar(), QString());
    QCOMPARE(c->contactById(QStringLiteral("1_user"))->contactAvatar(), QString());
}

// A reply for a single user imports the row and filters again right away, so it appears in the
// shown list. It is no half of the join and must not start the calls load.
void tst_directoryLoading::userReplyRefreshesDisplay()
{
    QSignalSpy filtered(m_module, &contacts::filterContactsFinished);
    m_module->userFinished(QJsonDocument(user(QStringLiteral("9"), QStringLiteral("Ida"))).toJson());
    QCOMPARE(filtered.count(), 1);
    QVERIFY(core::instance()->contactsModel()->find(QStringLiteral("9_user")));
    settle();
    QCOMPARE(count("/user/calls"), 0);
}

void tst_directoryLoading::joinOncePerPair_data()
{
    QTest::addColumn<bool>("usersFirst");
    QTest::newRow("users first") << true;
    QTest::newRow("contacts first") << false;
}

// The other loads start once both the users and the contacts reply are in, whichever comes first.
// Each pair triggers them once, and then the module waits for two new replies.
void tst_directoryLoading::joinOncePerPair()
{
    QFETCH(bool, usersFirst);
    QSignalSpy calls(accessManager::instance(), &accessManager::browseUserCallsFinished);
    QSignalSpy filtered(m_module, &contacts::filterContactsFinished);
    QSignalSpy selected(core::instance(), &core::selectedUserIdChanged);
    const QByteArray users = usersReply({user(QStringLiteral("2"), QStringLiteral("Ada"))});
    const QByteArray list = contactsReply({QJsonObject{{QStringLiteral("id"), QStringLiteral("501")},
                                                       {QStringLiteral("name"), QStringLiteral("Nordwind")}}});
    if (usersFirst)
        m_module->browseUsersFinished(users);
    else
        m_module->browseContactsFinished(list);
    // After the first half the rows may exist, but nothing is filtered, selected or requested yet.
    QCOMPARE(filtered.count(), 0);
    QCOMPARE(selected.count(), 0);
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 0);

    if (usersFirst)
        m_module->browseContactsFinished(list);
    else
        m_module->browseUsersFinished(users);
    // Filtering happens inside the second slot call, so its result can be checked without waiting.
    // The requests it starts go through the event loop and need the waits below.
    QCOMPARE(filtered.count(), 1);
    QVERIFY(core::instance()->contactsModel()->find(QStringLiteral("2_user")));
    QVERIFY(core::instance()->contactsModel()->find(QStringLiteral("501_contact")));
    QVERIFY(calls.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/chat/rooms"), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/recordings"), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/mailbox"), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/call/history"), 1, 5000);
    // Checked after all the other loads have arrived, when a doubled start would have shown.
    QCOMPARE(count("/user/calls"), 1);

    // A further reply of the same kind alone starts nothing.
    m_module->browseContactsFinished(list);
    settle();
    QCOMPARE(calls.count(), 1);
    QCOMPARE(count("/user/calls"), 1);
    // Its partner makes the next pair.
    m_module->browseUsersFinished(users);
    QVERIFY(calls.wait(5000));
    QCOMPARE(count("/user/calls"), 2);
    // Every load of the second pair has arrived, so none spills into the next test.
    for (const char* path : {"/user/chat/rooms", "/user/recordings", "/user/mailbox", "/user/call/history"})
        QTRY_COMPARE_WITH_TIMEOUT(count(path), 2, 5000);
}

// A filter change while only one reply is in must neither complete the pair nor forget the first
// half. The second change empties the filter again, which also keeps it out of later tests.
void tst_directoryLoading::filterBetweenRepliesKeepsJoin()
{
    QSignalSpy calls(accessManager::instance(), &accessManager::browseUserCallsFinished);
    m_module->browseUsersFinished(usersReply({user(QStringLiteral("2"), QStringLiteral("Ada"))}));
    core::instance()->setContactsListFilter(QStringLiteral("ad"));
    core::instance()->setContactsListFilter(QString());
    // An empty contact list is still a reply and completes the pair.
    m_module->browseContactsFinished(contactsReply({}));
    QVERIFY(calls.wait(5000));
    settle();
    QCOMPARE(calls.count(), 1);
}

// A reply that cannot be read still counts as arrived; otherwise one bad answer would keep calls,
// chats and the other loads from ever starting.
void tst_directoryLoading::brokenRepliesStillJoin()
{
    QSignalSpy calls(accessManager::instance(), &accessManager::browseUserCallsFinished);
    m_module->browseUsersFinished("<html>not json</html>");
    // This is valid JSON, but a bare array where the contacts slot expects an object, so user 2
    // must not turn up as a contact.
    m_module->browseContactsFinished(usersReply({user(QStringLiteral("2"), QStringLiteral("Ada"))}));
    QCOMPARE(core::instance()->allContacts().size(), 0);
    QVERIFY(calls.wait(5000));
    // Elements that are no objects, or have no id, make no rows.
    m_module->browseUsersFinished(usersReply({QJsonValue(3), QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}},
                                              user(QStringLiteral("2"), QStringLiteral("Ada"))}));
    // The text "501" is no object, and the number 501 is not accepted as an id, which has to be
    // text. With two of the three user entries dropped as well, user 2 is the only row.
    m_module->browseContactsFinished(contactsReply({QStringLiteral("501"), QJsonObject{{QStringLiteral("id"), 501}}}));
    QCOMPARE(core::instance()->allContacts().size(), 1);
    QVERIFY(calls.wait(5000));
}

// Covers both things clean() must reset: the rows in core and the module's memory of which reply
// has arrived.
void tst_directoryLoading::cleanEmptiesAndResets()
{
    core* c = core::instance();
    m_module->browseUsersFinished(usersReply({user(QStringLiteral("2"), QStringLiteral("Ada"))}));
    m_module->browseContactsFinished(contactsReply({QJsonObject{{QStringLiteral("id"), QStringLiteral("501")}}}));
    // Waits until the first pair's calls request is recorded, so that the count of 1 is a fixed
    // starting point for the checks after clean().
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/calls"), 1, 5000);
    // These profile models are not filled by the two replies, so each gets a row by hand; an empty
    // model would prove nothing.
    c->profileEmailsModel()->appendRow(new fieldItem(c->profileEmailsModel()));
    c->profileAvatarsModel()->appendRow(new avatarItem(c->profileAvatarsModel()));
    // The guarded pointer turns null when the row is destroyed. It is checked with no event loop
    // in between, so clean() has to delete the rows before it returns, and row pointers must not
    // be held across it.
    QPointer<QObject> row = c->contactById(QStringLiteral("2_user"));
    QVERIFY(c->contactsModel()->size() > 0);

    // A lone reply before clean must not pair up with one after it.
    m_module->browseUsersFinished(usersReply({}));
    m_module->clean();
    QVERIFY(row.isNull());
    QCOMPARE(c->allContacts().size(), 0);
    QCOMPARE(c->contactsModel()->size(), 0);
    QCOMPARE(c->profileEmailsModel()->size(), 0);
    QCOMPARE(c->profileAvatarsModel()->size(), 0);
    QCOMPARE(m_module->folderCells().size(), 0);
    // The own folders are not emptied with the rest: three of them are there after clean(), ready
    // for the next load.
    QCOMPARE(c->ownFoldersModel()->size(), 3);

    m_module->browseContactsFinished(contactsReply({}));
    settle();
    // Still 1: the users reply from before clean() was forgotten, so the contacts reply stands
    // alone. The next users reply completes the pair and brings the count to 2.
    QCOMPARE(count("/user/calls"), 1);
    m_module->browseUsersFinished(usersReply({}));
    QTRY_COMPARE_WITH_TIMEOUT(count("/user/calls"), 2, 5000);
}

// Goes the whole way through the service instead of calling the slots, so the order of the two
// replies is left open.
void tst_directoryLoading::demoDirectoryLoads()
{
    QSignalSpy calls(accessManager::instance(), &accessManager::browseUserCallsFinished);
    QSignalSpy filtered(m_module, &contacts::filterContactsFinished);
    accessManager::instance()->browseContactsRequest();
    accessManager::instance()->browseUsersRequest();
    // The join filters, then asks for the calls: a calls reply still on its
    // way from the test before must not stand for the join's.
    QVERIFY(filtered.wait(10000));
    calls.clear();
    QVERIFY(calls.wait(10000));
    QCOMPARE(filtered.count(), 1);
    core* c = core::instance();
    const contactItem* own = c->contactById(QStringLiteral("1_user"));
    QVERIFY(own);
    QCOMPARE(own->contactName(), QStringLiteral("Demo"));
    QVERIFY(c->contactById(QStringLiteral("501_contact")));
    // The shown list holds more rows than there are contacts, so the two sizes must not be used
    // for one another.
    QVERIFY(c->contactsModel()->size() > c->allContacts().size());
    QCOMPARE(fieldTypes(c->ownPhoneNumbersModel()).value(0), QStringLiteral("extension"));
    // The join shows the own user in the profile details.
    QCOMPARE(c->selectedUserId(), QStringLiteral("1"));
    QCOMPARE(int(c->selectedContactGroupType()), int(YODTypes::UsersGroup));
    QCOMPARE(c->profileName(), QStringLiteral("Demo"));
    QCOMPARE(c->profileExtension(), own->extensionNumber());
    settle();
    // The extra wait gives a second join time to show itself; one pair of replies may ask for the
    // calls only once.
    QCOMPARE(calls.count(), 1);
    QCOMPARE(count("/user/calls"), 1);
}

void tst_directoryLoading::activeAndNextEvent()
{
    // Calendar id and repeat interval are left out here, unlike in scheduleEntriesFiltered(); an
    // event is kept without them.
    const auto entry = [](const QString& id, int priority, int fromSeconds, int toSeconds) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("pbx_profile_id"), QStringLiteral("2")},
                           {QStringLiteral("name"), QStringLiteral("E") + id},
                           {QStringLiteral("start"), isoIn(fromSeconds)},
                           {QStringLiteral("end"), isoIn(toSeconds)},
                           {QStringLiteral("repeat"), QStringLiteral("no-repeat")},
                           {QStringLiteral("pbx_profile_priority"), QString::number(priority)},
                           {QStringLiteral("pbx_color_id"), QStringLiteral("c1")},
                           {QStringLiteral("pbx_icon_id"), QStringLiteral("i1")}};
    };
    // The lower priority wins; the displaced one ends later and becomes the
    // next event, shown from the winner's end; the later future one does not.
    QJsonObject object = user(QStringLiteral("9"), QStringLiteral("Ida"));
    // Events a and b are both running. With priority 1 against 2, b is active until 3600 seconds
    // from now. Event a lasts until 7200, so it takes over at 3600, before c begins at 5000.
    object.insert(QStringLiteral("schedule_pbx_profile"),
                  QJsonArray{entry("a", 2, -600, 7200), entry("b", 1, -300, 3600), entry("c", 1, 5000, 9000)});
    m_module->importUser(object);
    const contactItem* row = core::instance()->contactById(QStringLiteral("9_user"));
    QCOMPARE(row->activeEventName(), QStringLiteral("Eb"));
    QCOMPARE(row->nextEventId(), QStringLiteral("a"));
    QCOMPARE(row->nextEventColor(), QStringLiteral("#4CAF50"));
    // The next event starts when the active one ends, not at its own start, which for a lies in
    // the past.
    QCOMPARE(row->nextEventStartTime(), row->activeEventEndTime());

    // Equal priorities: the greater id as text wins ("9" over "10").
    object.insert(QStringLiteral("schedule_pbx_profile"),
                  QJsonArray{entry("10", 1, -60, 60), entry("9", 1, -60, 60), entry("11", 1, 600, 700),
                             entry("12", 1, 600, 700)});
    // The new list replaces a, b and c. Two running and two future events of equal priority
    // remain, so the id decides in both pairs.
    m_module->importUser(object);
    QCOMPARE(row->activeEventName(), QStringLiteral("E9"));
    // The same rule among future events: 11 and 12 start together, and "12" is the greater text.
    QCOMPARE(row->nextEventId(), QStringLiteral("12"));
    // The start was built from an earlier clock reading and cut to whole seconds, so an exact
    // comparison would fail now and then.
    QVERIFY(qAbs(row->nextEventStartTime().secsTo(QDateTime::currentDateTimeUtc().addSecs(600))) <= 2);
}

// Supplies main() with the application object and event loop that the waits and network replies
// need. The class is declared in a source file, so its generated meta-object code has to be
// included below it.
QTEST_MAIN(tst_directoryLoading)
#include "tst_loading.moc"
