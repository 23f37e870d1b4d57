// The directory kept current by live events: presence and its tray notices,
// user updates with their profiles and avatars, contacts, fields and
// schedules, against the local service in this process.
#include "../rest/restfixture.h"
#include "directorywindow.h"

#include "contactitem.h"
#include "core.h"
#include "fielditem.h"
#include "functions.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "profileitem.h"
#include "scheduleitem.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Creates missing folders and replaces an existing file. A failed open is not reported here; the
// test that needs the file fails instead.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace

// Events are raised by emitting the signals of m_events, which is never given an endpoint, so no
// connection is involved. The handlers run within the emit, and a test can check their effect on
// the next line; only results that need a service reply are waited for.
class tst_directoryEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void presenceNotices_data();
    void presenceNotices();
    void statusOfUnknownUserIgnored();
    void userUpdateProfile_data();
    void userUpdateProfile();
    void userUpdateFetchesUnknownProfile();
    void userUpdateTexts();
    void userUpdateAvatar();
    void profileReply();
    void profileIconReply();
    void contactCreatedAndChanged();
    void contactDeletedFromEveryFolder();
    void fieldEvents_data();
    void fieldEvents();
    void userFieldRemovedFromFirstModelOnly();
    void scheduleEventsRereadUser_data();
    void scheduleEventsRereadUser();
    void rereadAfterCleanDropped();

private:
    int count(const QString& method, const QString& path) const { return m_fixture.service->count(method, path); }
    // Runs the event loop for 300 ms, to let late requests or replies come in before a test checks
    // that there were none.
    void settle() { QTest::qWait(300); }
    contactItem* row(const QString& key) const { return core::instance()->contactById(key); }

    restFixture m_fixture;
    directoryWindow m_window;
    // Owned by this object as its parent; core only borrows it.
    websocket* m_events = nullptr;
    contacts* m_module = nullptr;
};

void tst_directoryEvents::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    QVERIFY(m_window.load());
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("1"));
    // Registers icon "i2" and, below, writes its file, so that iconUrl() has something to return
    // for it. Icons that are not set up here, such as "i9", come out empty.
    c->icons().insert(QStringLiteral("i2"), {QStringLiteral("i2"), QStringLiteral("busy.svg"), QStringLiteral("Busy"),
                                             QStringLiteral("svg"), QStringLiteral("/icons/i2.svg")});
    writeFile(iconPath(QStringLiteral("i2")), "<svg/>");
    m_events = new websocket(this);
    // Set before init() builds the first module, which receives its events through this object.
    c->websocket = m_events;
}

void tst_directoryEvents::cleanupTestCase()
{
    // Core outlives this object and with it the channel, so the pointer must not stay behind.
    core::instance()->websocket = nullptr;
    core::instance()->setEngine(nullptr);
}

void tst_directoryEvents::init()
{
    m_fixture.service->clearRequests();
    m_window.clearLogs();
    // Comes before the two ready signals, because the module has to be listening when they are
    // raised.
    m_module = new contacts(m_window.window, nullptr);
    QMetaObject::invokeMethod(m_window.window, "profileDetailsReady");
    QMetaObject::invokeMethod(m_window.window, "userSchedulesReady");
    // User 1 is the own user; both users start with status "0".
    m_module->importUser(directoryUser(QStringLiteral("1"), QStringLiteral("Demo"), QStringLiteral("User")));
    m_module->importUser(directoryUser(QStringLiteral("2"), QStringLiteral("Eva"), QStringLiteral("Lind")));
    m_module->filterContacts();
}

void tst_directoryEvents::cleanup()
{
    m_module->clean();
    delete m_module;
    m_module = nullptr;
    core* c = core::instance();
    // Tests append profiles to this model, and a leftover one would count as known and prevent the
    // fetch another test waits for.
    c->allProfilesModel()->clear(true);
    c->ownPhoneNumbersModel()->clear(true);
    c->setSelectedUserId(QString());
    c->setContactsListGroupChecked(0);
    // Puts back the values that presenceNotices() changes for each of its rows.
    c->setTipWhenContactComesOnline(true);
    c->setRaiseOnContactIsAvailable(false);
    // The "raise only" case shows the window; hidden again, it lets the next case start from an
    // invisible one.
    m_window.window->hide();
    // Replies still on their way must not reach the next test.
    settle();
}

void tst_directoryEvents::presenceNotices_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<bool>("tip");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("raised");

    const QString online = QStringLiteral("Eva Lind: is online\n");
    // Leaving one of the states -1, -2 or 4 for in use, busy or ringing is announced as coming
    // online.
    QTest::newRow("hint removed to in use") << "2" << -1 << 1 << false << true << false << online << false;
    QTest::newRow("extension removed to busy") << "2" << -2 << 2 << false << true << false << online << false;
    QTest::newRow("unavailable to ringing") << "2" << 4 << 8 << false << true << false << online << false;
    // Going to idle from 4 gives no online notice, unlike the change from 4 to 8 just above.
    QTest::newRow("unavailable to idle") << "2" << 4 << 0 << false << true << false << QString() << false;
    QTest::newRow("idle to in use") << "2" << 0 << 1 << false << true << false << QString() << false;
    // Both preferences are on, but without a change of status there is nothing to announce.
    QTest::newRow("unavailable stays") << "2" << 4 << 4 << false << true << true << QString() << false;
    QTest::newRow("tips off") << "2" << -1 << 1 << false << false << false << QString() << false;
    // The two preferences are independent: this one shows the window and leaves the tray silent.
    QTest::newRow("raise only") << "2" << -1 << 1 << false << false << true << QString() << true;
    // The own user is never announced, even with both preferences on.
    QTest::newRow("own user") << "1" << -1 << 1 << false << true << true << QString() << false;
    // A notice that was asked for does not depend on the preferences.
    QTest::newRow("waited for, busy to idle, preferences off")
        << "2" << 2 << 0 << true << false << false << "Eva Lind: is available now\n"
        << false;
    // The status stays 0, so nobody became idle and the wish remains open.
    QTest::newRow("waited for, idle again") << "2" << 0 << 0 << true << true << true << QString() << false;
}

void tst_directoryEvents::presenceNotices()
{
    QFETCH(QString, user);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, waiting);
    QFETCH(bool, tip);
    QFETCH(bool, raise);
    QFETCH(QString, notice);
    QFETCH(bool, raised);
    core* c = core::instance();
    c->setTipWhenContactComesOnline(tip);
    c->setRaiseOnContactIsAvailable(raise);
    contactItem* target = row(user + QStringLiteral("_user"));
    // Sets the starting status on the row itself, which gives no notice, so the log holds only
    // what the event causes.
    target->setUserStatus(from);
    target->setWaitForIdle(waiting);

    emit m_events->websocketUserStatusFinished(
        {{QStringLiteral("pbx_user_id"), user}, {QStringLiteral("status"), QString::number(to)}});
    // The status is taken over in every case, whether or not a notice follows.
    QCOMPARE(target->userStatus(), to);
    QCOMPARE(m_window.log("trayIcon"), notice);
    QCOMPARE(m_window.window->isVisible(), raised);
    // The wish is used up once it was announced.
    QCOMPARE(target->waitForIdle(), waiting && notice.isEmpty());
}

void tst_directoryEvents::statusOfUnknownUserIgnored()
{
    emit m_events->websocketUserStatusFinished(
        {{QStringLiteral("pbx_user_id"), QStringLiteral("99")}, {QStringLiteral("status"), QStringLiteral("1")}});
    // A number is not a status text.
    emit m_events->websocketUserStatusFinished(
        {{QStringLiteral("pbx_user_id"), QStringLiteral("2")}, {QStringLiteral("status"), 2}});
    // If the number had been accepted, the status would now be 2; it still has the imported value
    // 0.
    QCOMPARE(row(QStringLiteral("2_user"))->userStatus(), 0);
    QCOMPARE(m_window.log("trayIcon"), QString());
}

// The update may carry three profile ids, and the default one counts only when the others are
// empty. With forced "5" and default "6" the profile is 5; with scheduled "6" and default "5" it
// is 6.
void tst_directoryEvents::userUpdateProfile_data()
{
    QTest::addColumn<QString>("forced");
    QTest::addColumn<QString>("scheduled");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("type");
    QTest::newRow("forced over default") << "5" << QString() << "6"
                                         << "5" << int(YODTypes::ForcedProfile);
    QTest::newRow("scheduled over default") << QString() << "6"
                                            << "5"
                                            << "6" << int(YODTypes::ScheduledProfile);
    QTest::newRow("default") << QString() << QString() << "6"
                             << "6" << int(YODTypes::DefaultProfile);
}

void tst_directoryEvents::userUpdateProfile()
{
    QFETCH(QString, forced);
    QFETCH(QString, scheduled);
    QFETCH(QString, fallback);
    QFETCH(QString, profile);
    QFETCH(int, type);
    listModel* profiles = core::instance()->allProfilesModel();
    // Both profiles are known locally with values made from their ids, so "5" gives the name "P5"
    // and the colour "#000005" and a mix-up would show.
    for (const QString& id : {QStringLiteral("5"), QStringLiteral("6")}) {
        auto* item = new profileItem(profiles);
        item->setProfileId(id);
        item->setProfileName(QStringLiteral("P") + id);
        item->setProfileIcon(QStringLiteral("file:///icon") + id);
        item->setProfileColor(QStringLiteral("#00000") + id);
        profiles->appendRow(item);
    }
    contactItem* target = row(QStringLiteral("2_user"));
    // A value none of the cases expects, so the type checked below must have been written by the
    // handler.
    target->setActiveProfileType(-1);
    emit m_events->websocketUserUpdateFinished({{QStringLiteral("id"), QStringLiteral("2")},
                                                {QStringLiteral("force_pbx_profile_id"), forced},
                                                {QStringLiteral("schedule_pbx_profile_id"), scheduled},
                                                {QStringLiteral("default_pbx_profile_id"), fallback}});
    QCOMPARE(target->activeEventId(), profile);
    QCOMPARE(target->activeProfileType(), type);
    QCOMPARE(target->activeEventName(), QStringLiteral("P") + profile);
    QCOMPARE(target->activeProfileName(), QStringLiteral("P") + profile);
    QCOMPARE(target->activeEventIcon(), QStringLiteral("file:///icon") + profile);
    QCOMPARE(target->activeEventColor(), QStringLiteral("#00000") + profile);
    settle();
    // The profile was found in the model, so the service must not be asked for it.
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/profile/") + profile), 0);
}

void tst_directoryEvents::userUpdateFetchesUnknownProfile()
{
    contactItem* target = row(QStringLiteral("2_user"));
    // Set beforehand, so the check further down can tell that the type was kept although the
    // update names a forced profile.
    target->setActiveProfileType(int(YODTypes::ScheduledProfile));
    auto* event = new scheduleItem(target->eventsModel());
    event->setId(QStringLiteral("s1"));
    // The event uses the profile that will be fetched, so the reply has to fill in its colour and
    // icon as well.
    event->setProfileId(QStringLiteral("2"));
    target->eventsModel()->appendRow(event);

    emit m_events->websocketUserUpdateFinished(
        {{QStringLiteral("id"), QStringLiteral("2")}, {QStringLiteral("force_pbx_profile_id"), QStringLiteral("2")}});
    // The id is set at once; the colour, name and icon follow only with the service's reply.
    QCOMPARE(target->activeEventId(), QStringLiteral("2"));
    QTRY_COMPARE_WITH_TIMEOUT(target->activeEventColor(), QStringLiteral("#F44336"), 5000);
    QCOMPARE(target->activeProfileName(), QStringLiteral("Busy"));
    QCOMPARE(target->activeEventIcon(), iconUrl(QStringLiteral("i2")));
    // The comparison above would also hold for two empty texts, so this makes sure that there is
    // an icon.
    QVERIFY(!target->activeEventIcon().isEmpty());
    // The profile reply leaves the profile type alone.
    QCOMPARE(target->activeProfileType(), int(YODTypes::ScheduledProfile));
    QCOMPARE(event->color(), QStringLiteral("#F44336"));
    QCOMPARE(event->icon(), iconUrl(QStringLiteral("i2")));
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/profile/2")), 1);

    // Also asked for when no row has the user yet.
    emit m_events->websocketUserUpdateFinished({{QStringLiteral("id"), QStringLiteral("77")},
                                                {QStringLiteral("default_pbx_profile_id"), QStringLiteral("3")}});
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("GET"), QStringLiteral("/profile/3")), 1, 5000);
    // The profile is fetched for the unknown user, but the update does not create a row.
    QVERIFY(!row(QStringLiteral("77_user")));
}

void tst_directoryEvents::userUpdateTexts()
{
    contactItem* target = row(QStringLiteral("2_user"));
    target->setTextNote(QStringLiteral("old note"));
    // The update names no profile, which is answered with this warning. The test fails if the
    // warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "Invalid profile.");
    // Three cases in one update: the given name is taken over, the null surname empties the text,
    // and the missing note leaves the old one in place.
    emit m_events->websocketUserUpdateFinished({{QStringLiteral("id"), QStringLiteral("2")},
                                                {QStringLiteral("name"), QStringLiteral("Evelina")},
                                                {QStringLiteral("surname"), QJsonValue::Null}});
    QCOMPARE(target->contactName(), QStringLiteral("Evelina"));
    QCOMPARE(target->contactSurname(), QString());
    QCOMPARE(target->textNote(), QStringLiteral("old note"));
    QCOMPARE(target->activeEventId(), QString());
}

void tst_directoryEvents::userUpdateAvatar()
{
    core* c = core::instance();
    // The cached file is named "avatar" directly followed by the avatar id, hence "avatarav7".
    const QString cached = c->dataPath() + QStringLiteral("/data/1/avatarav7");
    writeFile(cached, "png");
    const auto update = [this](const QString& user, const QJsonValue& avatar) {
        QJsonObject object{{QStringLiteral("id"), user},
                           {QStringLiteral("default_pbx_profile_id"), QStringLiteral("1")}};
        // An undefined value stands for an update without the key, which is treated differently
        // from null.
        if (!avatar.isUndefined())
            object.insert(QStringLiteral("pbx_avatar_id"), avatar);
        emit m_events->websocketUserUpdateFinished(object);
    };
    // Profile 1 is the default in each update; being known, it causes no request, so the total at
    // the end counts avatar downloads only.
    auto* known = new profileItem(c->allProfilesModel());
    known->setProfileId(QStringLiteral("1"));
    c->allProfilesModel()->appendRow(known);
    contactItem* eva = row(QStringLiteral("2_user"));
    // Both kind and id must match for the details to follow the row, so user 2 is selected as a
    // user.
    c->setSelectedContactGroupType(YODTypes::UsersGroup);
    c->setSelectedUserId(QStringLiteral("2"));

    update(QStringLiteral("2"), QStringLiteral("av7"));
    QCOMPARE(eva->contactAvatar(), fileUrlOf(cached));
    QCOMPARE(eva->contactAvatarId(), QStringLiteral("av7"));
    // The avatar is in the cache and user 2 is shown in the details, so row and details get it
    // without a download.
    QCOMPARE(c->profileAvatar(), fileUrlOf(cached));
    QCOMPARE(c->profileAvatarId(), QStringLiteral("av7"));

    // Missing or empty changes nothing.
    update(QStringLiteral("2"), QJsonValue(QJsonValue::Undefined));
    // A null QString becomes an empty JSON string, not JSON null, so this is the empty case and
    // not the removal.
    update(QStringLiteral("2"), QString());
    QCOMPARE(eva->contactAvatarId(), QStringLiteral("av7"));

    // Null removes it, also when another row is shown in the details.
    c->setSelectedUserId(QStringLiteral("1"));
    c->setProfileAvatar(QStringLiteral("file:///own"));
    update(QStringLiteral("2"), QJsonValue::Null);
    QCOMPARE(eva->contactAvatar(), QString());
    QCOMPARE(eva->contactAvatarId(), QString());
    // User 1 is selected now, so the removal for user 2 must not touch the avatar in the details.
    QCOMPARE(c->profileAvatar(), QStringLiteral("file:///own"));

    c->setOwnProfileAvatar(QStringLiteral("file:///own"));
    // User 1 is both the own user and the selected one, so two places besides the row have to be
    // emptied.
    update(QStringLiteral("1"), QJsonValue::Null);
    QCOMPARE(c->ownProfileAvatar(), QString());
    QCOMPARE(c->profileAvatar(), QString());

    // Not cached: downloaded, and the reply completes the row.
    QFile::remove(c->dataPath() + QStringLiteral("/data/1/avatarav2"));
    update(QStringLiteral("2"), QStringLiteral("av2"));
    // Until the download is done the row shows no avatar; the id is set when the reply comes in.
    QCOMPARE(eva->contactAvatar(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(eva->contactAvatarId(), QStringLiteral("av2"), 5000);
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/user/2/avatar/av2/image")), 1);

    // An id that is no plain name is neither looked for nor fetched.
    update(QStringLiteral("2"), QStringLiteral("../../x"));
    settle();
    QCOMPARE(eva->contactAvatarId(), QStringLiteral("av2"));
    // The one request is the download of "av2", so the path-like id caused none.
    QCOMPARE(m_fixture.service->requests().size(), 1);
    // Only the file written by this test; the downloaded one is removed before its download.
    QFile::remove(cached);
}

void tst_directoryEvents::profileReply()
{
    contactItem* eva = row(QStringLiteral("2_user"));
    contactItem* own = row(QStringLiteral("1_user"));
    // Two users have profile 5 active, so a reply that concerns user 2 must reach the own row as
    // well. The contact has profile 6 and must stay as it is.
    eva->setActiveEventId(QStringLiteral("5"));
    own->setActiveEventId(QStringLiteral("5"));
    auto* contact = m_module->importContact({{QStringLiteral("id"), QStringLiteral("501")}});
    contact->setActiveEventId(QStringLiteral("6"));
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& profile : {QStringLiteral("5"), QStringLiteral("6")}) {
        auto* event = new scheduleItem(eva->eventsModel());
        // Profile 5 starts in 3000 seconds and profile 6 in 3600, each for 300 seconds. Neither
        // has begun, they do not overlap, and the event with profile 5 is the next one.
        const int offset = profile.toInt() * 600;
        event->setId(QStringLiteral("s") + profile);
        event->setLabel(QStringLiteral("E") + profile);
        event->setProfileId(profile);
        event->setStartDate(now.addSecs(offset));
        event->setEndDate(now.addSecs(offset + 300));
        eva->eventsModel()->appendRow(event);
    }

    const QByteArray body = R"({"name":"Lunch","color":"#FF9800","pbx_icon_id":"i2"})";
    m_module->userProfileFinished(body, QStringLiteral("2"), QStringLiteral("5"), true);
    // The casts give both list entries the same const pointer type, which the loop needs.
    for (const contactItem* updated : {static_cast<const contactItem*>(eva), static_cast<const contactItem*>(own)}) {
        QCOMPARE(updated->activeEventColor(), QStringLiteral("#FF9800"));
        QCOMPARE(updated->activeEventIcon(), iconUrl(QStringLiteral("i2")));
        QCOMPARE(updated->activeProfileName(), QStringLiteral("Lunch"));
    }
    QCOMPARE(contact->activeProfileName(), QString());
    const auto* first = static_cast<const scheduleItem*>(eva->eventsModel()->getRow(0));
    const auto* second = static_cast<const scheduleItem*>(eva->eventsModel()->getRow(1));
    QCOMPARE(first->color(), QStringLiteral("#FF9800"));
    // This event belongs to profile 6, so its colour stays empty.
    QCOMPARE(second->color(), QString());
    // The next event is computed again with the new colour.
    QCOMPARE(eva->nextEventColor(), QStringLiteral("#FF9800"));
    // One line only, for the user the reply was asked for, although the own row was updated too.
    QCOMPARE(m_window.log("userSchedules"), QStringLiteral("2 5 %1 #FF9800\n").arg(iconUrl(QStringLiteral("i2"))));

    // An icon that is not cached gives no icon; no schedules update asked for.
    m_module->userProfileFinished(R"({"name":"Lunch","color":"#FF9800","pbx_icon_id":"i9"})", QStringLiteral("2"),
                                  QStringLiteral("5"), false);
    // The old icon has to be emptied; keeping it would show the icon of the previous reply.
    QCOMPARE(eva->activeEventIcon(), QString());
    QCOMPARE(first->icon(), QString());
    // The last argument was false this time, so the log still has the one line from the first
    // reply.
    QCOMPARE(m_window.log("userSchedules").count(QLatin1Char('\n')), 1);
}

void tst_directoryEvents::profileIconReply()
{
    auto* profile = new profileItem(core::instance()->allProfilesModel());
    profile->setProfileId(QStringLiteral("5"));
    core::instance()->allProfilesModel()->appendRow(profile);
    row(QStringLiteral("1_user"))->setActiveEventId(QStringLiteral("5"));
    // Both users have the profile active, but this reply sets the icon only for the own row and
    // the profile itself.
    row(QStringLiteral("2_user"))->setActiveEventId(QStringLiteral("5"));
    m_module->profileUserIconFinished(R"({"url":"/icons/p5.svg"})", QStringLiteral("5"));
    // The reply holds a path only, so the base address of the service is put in front of it.
    const QString url = m_fixture.service->baseUrl() + QStringLiteral("/icons/p5.svg");
    QCOMPARE(profile->profileIcon(), url);
    QCOMPARE(row(QStringLiteral("1_user"))->activeEventIcon(), url);
    QCOMPARE(row(QStringLiteral("2_user"))->activeEventIcon(), QString());
}

void tst_directoryEvents::contactCreatedAndChanged()
{
    core* c = core::instance();
    QSignalSpy filtered(m_module, &contacts::filterContactsFinished);
    emit m_events->websocketContactCreateFinished(
        {{QStringLiteral("id"), QStringLiteral("501")}, {QStringLiteral("name"), QStringLiteral("Nordwind")}});
    // Creating a contact filters the list once, which is how the new row gets into contactsModel.
    QCOMPARE(filtered.count(), 1);
    QVERIFY(c->contactsModel()->find(QStringLiteral("501_contact")));

    // Needed for the favourite to be listed a second time.
    c->setContactsListGroupChecked(1);
    emit m_events->websocketContactUpdateFinished(
        {{QStringLiteral("id"), QStringLiteral("501")}, {QStringLiteral("favorite"), QStringLiteral("1")}});
    contactItem* contact = row(QStringLiteral("501_contact"));
    // The update carried no name, so the one from the creation is kept.
    QCOMPARE(contact->contactName(), QStringLiteral("Nordwind"));
    QCOMPARE(contact->favouriteLevel(), 1);
    int shown = 0;
    // Compares pointers, so both listings have to be the same row object.
    for (const listItem* item : c->contactsModel()->rows())
        shown += item == contact;
    QCOMPARE(shown, 2);

    // No id names no row.
    emit m_events->websocketContactCreateFinished({{QStringLiteral("name"), QStringLiteral("Nobody")}});
    // Without the id, the key would be just "_contact"; no row may be stored under it.
    QVERIFY(!row(QStringLiteral("_contact")));
}

void tst_directoryEvents::contactDeletedFromEveryFolder()
{
    core* c = core::instance();
    c->setContactsListGroupChecked(1);
    emit m_events->websocketContactCreateFinished(
        {{QStringLiteral("id"), QStringLiteral("501")}, {QStringLiteral("favorite"), QStringLiteral("1")}});
    // Turns null when the row is destroyed, so the check below does not touch freed memory.
    QPointer<QObject> contact = row(QStringLiteral("501_contact"));
    // The contact is a favourite and is counted twice here, hence the difference of 2 after the
    // deletion.
    const int before = c->contactsModel()->size();
    QSignalSpy filtered(m_module, &contacts::filterContactsFinished);

    emit m_events->websocketContactDeleteFinished({{QStringLiteral("id"), QStringLiteral("501")}});
    QVERIFY(contact.isNull());
    QCOMPARE(c->contactsModel()->size(), before - 2);
    QVERIFY(!c->contactById(QStringLiteral("501_contact")));
    // The row is taken out of the list directly, without a filter run.
    QCOMPARE(filtered.count(), 0);
    // A user with the same id stays.
    emit m_events->websocketContactDeleteFinished({{QStringLiteral("id"), QStringLiteral("2")}});
    // The event means "2_contact", and the kind in the key keeps "2_user" out of it.
    QVERIFY(row(QStringLiteral("2_user")));
}

// The model column names the one model that should hold the field, and empty means none. Mirrored
// is true only for a phone number of the own user, which is also kept in core's
// ownPhoneNumbersModel; the own e-mail is not.
void tst_directoryEvents::fieldEvents_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("contact mobile") << "501_contact"
                                    << "mobile"
                                    << "phones" << false;
    QTest::newRow("contact e-mail") << "501_contact"
                                    << "email"
                                    << "emails" << false;
    QTest::newRow("contact tag") << "501_contact"
                                 << "tag"
                                 << "tags" << false;
    QTest::newRow("user custom") << "2_user"
                                 << "custom"
                                 << "custom" << false;
    QTest::newRow("user work number") << "2_user"
                                      << "work"
                                      << "phones" << false;
    QTest::newRow("own mobile") << "1_user"
                                << "mobile"
                                << "phones" << true;
    QTest::newRow("own e-mail") << "1_user"
                                << "email"
                                << "emails" << false;
    QTest::newRow("user social is not kept") << "2_user"
                                             << "twitter" << QString() << false;
}

void tst_directoryEvents::fieldEvents()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, model);
    QFETCH(bool, mirrored);
    // Imported in every case, though only the contact cases use it.
    m_module->importContact({{QStringLiteral("id"), QStringLiteral("501")}});
    contactItem* target = row(key);
    const bool user = key.endsWith(QLatin1String("_user"));
    // "501_contact" gives the id "501", sent under pbx_contact_id; "2_user" gives "2" under
    // pbx_user_id.
    const QString id = key.section(QLatin1Char('_'), 0, 0);
    const QString owner = user ? QStringLiteral("pbx_user_id") : QStringLiteral("pbx_contact_id");
    // The order must match the names below, since contents() pairs the two by index.
    listModel* models[] = {target->phoneNumbersModel(), target->emailsModel(), target->tagsModel(),
                           target->customFieldsModel(), target->socialsModel()};
    const QStringList names{"phones", "emails", "tags", "custom", "socials"};
    // Every field but the extension row, as "model:id=value".
    const auto contents = [&] {
        QStringList out;
        for (int i = 0; i < 5; ++i)
            for (const listItem* item : models[i]->rows()) {
                const auto* entry = static_cast<const fieldItem*>(item);
                // The extension row comes with the imported user and not from these events, so it
                // is left out.
                if (entry->type() != QLatin1String("extension"))
                    out << names.at(i) + QLatin1Char(':') + entry->id() + QLatin1Char('=') + entry->field();
            }
        return out;
    };
    listModel* own = core::instance()->ownPhoneNumbersModel();
    // Only the difference is checked, so numbers already in the model do not matter.
    const int ownBefore = own->size();

    QJsonObject object = directoryField(QStringLiteral("f9"), type, QStringLiteral("0701"));
    object.insert(owner, id);
    // emit expands to nothing, so the conditional simply chooses which of the two signals is
    // called.
    emit(user ? m_events->websocketUserFieldCreateFinished(object)
              : m_events->websocketContactFieldCreateFinished(object));
    QCOMPARE(contents(), model.isEmpty() ? QStringList() : QStringList{model + QStringLiteral(":f9=0701")});
    QCOMPARE(own->size(), ownBefore + (mirrored ? 1 : 0));

    // Keeps the id f9 and changes the value, so the entry has to be replaced: two entries, or
    // still "0701", would be wrong.
    object.insert(QStringLiteral("field"), QStringLiteral("0702"));
    emit(user ? m_events->websocketUserFieldUpdateFinished(object)
              : m_events->websocketContactFieldUpdateFinished(object));
    QCOMPARE(contents(), model.isEmpty() ? QStringList() : QStringList{model + QStringLiteral(":f9=0702")});
    if (mirrored)
        QCOMPARE(static_cast<const fieldItem*>(own->find(QStringLiteral("f9")))->field(), QStringLiteral("0702"));

    emit(user ? m_events->websocketUserFieldDeleteFinished(object)
              : m_events->websocketContactFieldDeleteFinished(object));
    QCOMPARE(contents(), QStringList());
    QCOMPARE(own->size(), ownBefore);
    // The details view hears of all three events even when no model keeps the field, as with
    // twitter. Only "add" carries the extra flag.
    QCOMPARE(m_window.log("profileDetails"),
             QStringLiteral("add f9 0701 %1 true\nupdate f9 0702 %1\nremove f9\n").arg(type));

    // A field of a row that is not there announces nothing.
    m_window.clearLogs();
    // Neither "404_user" nor "404_contact" exists.
    object.insert(owner, QStringLiteral("404"));
    emit(user ? m_events->websocketUserFieldCreateFinished(object)
              : m_events->websocketContactFieldCreateFinished(object));
    QCOMPARE(m_window.log("profileDetails"), QString());
}

void tst_directoryEvents::userFieldRemovedFromFirstModelOnly()
{
    contactItem* eva = row(QStringLiteral("2_user"));
    // The number and the e-mail share the id "f1", and the delete event names no type, so the id
    // alone does not tell which is meant.
    eva->addPhoneNumber(QStringLiteral("f1"), QStringLiteral("0701"), QStringLiteral("mobile"), QString());
    eva->addEmail(QStringLiteral("f1"), QStringLiteral("a@b"), QStringLiteral("email"), QString());
    const QJsonObject object{{QStringLiteral("pbx_user_id"), QStringLiteral("2")},
                             {QStringLiteral("id"), QStringLiteral("f1")}};
    emit m_events->websocketUserFieldDeleteFinished(object);
    // E-mails are searched before phone numbers, and the search ends at the first hit; the same
    // event sent again then removes the number.
    QVERIFY(!eva->emailsModel()->find(QStringLiteral("f1")));
    QVERIFY(eva->phoneNumbersModel()->find(QStringLiteral("f1")));
    emit m_events->websocketUserFieldDeleteFinished(object);
    QVERIFY(!eva->phoneNumbersModel()->find(QStringLiteral("f1")));
}

void tst_directoryEvents::scheduleEventsRereadUser_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("create") << 0;
    QTest::newRow("update") << 1;
    QTest::newRow("delete") << 2;
}

void tst_directoryEvents::scheduleEventsRereadUser()
{
    QFETCH(int, kind);
    const auto send = [this, kind](const QJsonObject& object) {
        // The three signals are expected to have the same effect, so one test body serves all of
        // them.
        if (kind == 0)
            emit m_events->websocketScheduleCreateFinished(object);
        else if (kind == 1)
            emit m_events->websocketScheduleUpdateFinished(object);
        else
            emit m_events->websocketScheduleRemoveFinished(object);
    };
    // Created after init(), so the filter run there is not counted.
    QSignalSpy filtered(m_module, &contacts::filterContactsFinished);
    // User 3 is not among the imported rows, so finding "3_user" later proves that the service's
    // reply was imported.
    send({{QStringLiteral("id"), QStringLiteral("s1")}, {QStringLiteral("pbx_user_id"), QStringLiteral("3")}});
    // The re-read user is a new row here, shown once its reply is in.
    QTRY_VERIFY_WITH_TIMEOUT(core::instance()->contactsModel()->find(QStringLiteral("3_user")), 5000);
    QCOMPARE(row(QStringLiteral("3_user"))->contactName(), QStringLiteral("Erik"));
    QCOMPARE(filtered.count(), 1);
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/user/3")), 1);

    // Without a user nothing is asked for.
    send({{QStringLiteral("id"), QStringLiteral("s1")}});
    settle();
    // An empty id would have led to this path.
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/user/")), 0);
    // Still the one request of the first event, so the event without a user did not repeat it.
    QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/user/3")), 1);
}

void tst_directoryEvents::rereadAfterCleanDropped()
{
    // Created before the event, so the reply cannot be missed.
    QSignalSpy replied(accessManager::instance(), &accessManager::userFinished);
    emit m_events->websocketScheduleCreateFinished({{QStringLiteral("pbx_user_id"), QStringLiteral("3")}});
    // Called while the request is still under way, so its reply meets a directory that has been
    // emptied.
    m_module->clean();
    QVERIFY(replied.wait(5000));
    // The reply did arrive, as the spy showed, but it must not put user 3 into the emptied
    // directory.
    QCOMPARE(core::instance()->allContacts().size(), 0);

    // The next directory's own re-read is taken again.
    emit m_events->websocketScheduleCreateFinished({{QStringLiteral("pbx_user_id"), QStringLiteral("3")}});
    // The same module still accepts replies to requests made after clean(), so only the older one
    // is dropped.
    QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("3_user")), 5000);
}

QTEST_MAIN(tst_directoryEvents)
#include "tst_events.moc"
