/*
 * Keeps the own user's profile, presence profiles, avatars and contact fields in step between the
 * QML pages, the REST replies of accessManager and the live events of the websocket. Results go
 * into the models and properties of the core singleton, which hold nearly all shared state; this
 * class itself remembers the current avatar, the profiles that wait for an icon file and which of
 * the two start lists have come. Start-up is a chain: icons and colours in either order, then the
 * own profile, then profiles, contacts, users, avatars and caller ids. Edits go out as patch
 * requests, and clean() empties the profile lists and the active profile ids.
 */
#include "profile.h"

#include "accessmanager.h"
#include "core.h"
#include "deployment.h"
#include "functions.h"
#include "listmodel.h"
#include "models/avataritem.h"
#include "models/ciditem.h"
#include "models/fielditem.h"
#include "models/profileitem.h"
#include "settings.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>

namespace {

// The part of a directory key before its first "_".
QString plainId(const QString& key)
{
    // "42_7" gives "42" and "42" stays whole; a key that begins with "_" gives an empty id.
    const int underscore = key.indexOf(QLatin1Char('_'));
    return underscore < 0 ? key : key.left(underscore);
}

} // namespace

// Wires what exists at construction: the own tab, the network replies and the live events. The
// details page is wired later by moduleReady(), once the root reports it ready.
profile::profile(QObject* qmlRoot, QObject* parent) : QObject(parent), m_qmlRoot(qmlRoot)
{
    m_profileTab = findQmlObject(qmlRoot, QStringLiteral("profile"));
    m_passwordWindow = findQmlObject(qmlRoot, QStringLiteral("changePasswordWindow"));
    m_iconsReceived = false;
    m_colorsReceived = false;

    connectQml(qmlRoot, SIGNAL(profileDetailsReady()), this, SLOT(moduleReady()));
    connectQml(m_profileTab, SIGNAL(patchProfile()), this, SLOT(profileDataChanged()));

    // Qt::UniqueConnection refuses a second identical connection, so a reply cannot run its slot
    // twice. It works with pointers to member functions only; a lambda here could not be checked
    // for duplicates.
    accessManager* network = accessManager::instance();
    connect(network, &accessManager::browseProfilesFinished, this, &profile::browseProfilesFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::profileFinished, this, &profile::profileFinished, Qt::UniqueConnection);
    connect(network, &accessManager::removeAvatarFinished, this, &profile::removeAvatarFinished, Qt::UniqueConnection);
    connect(network, &accessManager::patchAvatarFinished, this, &profile::patchAvatarFinished, Qt::UniqueConnection);
    connect(network, &accessManager::avatarUploadFinished, this, &profile::avatarUploadFinished, Qt::UniqueConnection);
    connect(network, &accessManager::userProfileFinished, this, &profile::userProfileFinished, Qt::UniqueConnection);
    connect(network, &accessManager::iconDownloadFinished, this, &profile::iconDownloadFinished, Qt::UniqueConnection);
    connect(network, &accessManager::browseColorsFinished, this, &profile::browseColorsFinished, Qt::UniqueConnection);
    connect(network, &accessManager::browseIconsFinished, this, &profile::browseIconsFinished, Qt::UniqueConnection);
    connect(network, &accessManager::browseAvatarsFinished, this, &profile::browseAvatarsFinished,
            Qt::UniqueConnection);

    // Without a websocket object the module still works from the network replies, but gets no live
    // events, as nothing connects them later.
    if (websocket* events = core::instance()->websocket) {
        connect(events, &websocket::websocketUserUpdateFinished, this, &profile::websocketUserUpdateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketContactDeleteFinished, this, &profile::websocketContactDeleteFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketContactFieldCreateFinished, this,
                &profile::websocketContactFieldCreateFinished, Qt::UniqueConnection);
        connect(events, &websocket::websocketContactFieldUpdateFinished, this,
                &profile::websocketContactFieldUpdateFinished, Qt::UniqueConnection);
        connect(events, &websocket::websocketContactFieldDeleteFinished, this,
                &profile::websocketContactFieldDeleteFinished, Qt::UniqueConnection);
        connect(events, &websocket::websocketUserFieldCreateFinished, this, &profile::websocketUserFieldCreateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketUserFieldUpdateFinished, this, &profile::websocketUserFieldUpdateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketUserFieldDeleteFinished, this, &profile::websocketUserFieldDeleteFinished,
                Qt::UniqueConnection);
    }
}

// Runs on every profileDetailsReady of the root. The page is looked up afresh each time because a
// reload may have made a new object, and the old pointer would then be of no use.
void profile::moduleReady()
{
    m_detailsView = findQmlObject(m_qmlRoot, QStringLiteral("profileDetails"));
    QObject* view = m_detailsView;
    if (!view)
        return;
    // The SIGNAL and SLOT texts are matched at run time, so a renamed signal or a changed
    // parameter list here compiles and then fails to connect.
    connectQml(this, SIGNAL(hideOnContact(QVariant)), view, SLOT(hideOnContact(QVariant)));
    connectQml(view, SIGNAL(avatarUploadRequest(QString)), this, SLOT(avatarUploadRequest(QString)));
    connectQml(view, SIGNAL(avatarDisableRequest()), this, SLOT(avatarDisableRequest()));
    connectQml(view, SIGNAL(createField(QString, QString, QString)), this, SLOT(createField(QString, QString, QString)));
    // Unique too: the page reports ready again after every load, and one save
    // must send one patch.
    connectQml(view, SIGNAL(saveRequest()), this, SLOT(profileDataChanged()));
}

// Serves two senders with one slot: patchProfile of the own tab and saveRequest of the details
// page. sender() tells them apart and is valid only while a signal is being delivered; after a
// direct call it is null and the details branch runs.
void profile::profileDataChanged()
{
    core* c = core::instance();
    accessManager* network = accessManager::instance();
    if (m_profileTab && sender() == m_profileTab) {
        // The own tab's note: always the own record, whatever the page shows.
        QVariantMap data;
        // Name and surname go along with the note, taken from the own profile values and not from
        // those of the page. The alias is left out here.
        data.insert(QStringLiteral("name"), c->ownProfileName());
        data.insert(QStringLiteral("surname"), c->ownProfileSurname());
        data.insert(QStringLiteral("note_text"), c->ownProfileTextNote());
        network->patchProfileRequest(c->ownUserId(), data);
        return;
    }
    QVariantMap data;
    data.insert(QStringLiteral("alias"), c->profileAlias());
    data.insert(QStringLiteral("name"), c->profileName());
    data.insert(QStringLiteral("surname"), c->profileSurname());
    data.insert(QStringLiteral("note_text"), c->profileTextNote());
    // The selected id may be a directory key with a suffix, while the request takes the part
    // before it: for "42_7" the patch goes to "42".
    const QString id = plainId(c->selectedUserId());
    // The id alone does not decide, since a contact can have the same id as the own user. With own
    // id "42", a selected "42" in the contacts group is patched as a contact, in the users group
    // as the profile.
    const bool own = c->selectedUserId() == c->ownUserId() && c->selectedContactGroupType() == YODTypes::UsersGroup;
    if (own)
        network->patchProfileRequest(id, data);
    else
        network->patchContactRequest(id, data);
}

// Icons and colours ----------------------------------------------------------

void profile::browseIconsFinished(const QByteArray& buff)
{
    QHash<QString, iconRecord>& icons = core::instance()->icons();
    const QJsonArray array = jsonArrayOf(buff);
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const QString id = jsonText(object, "id");
        // Icons already in the table are left as they are, so a repeated list starts no second
        // download for them.
        if (icons.contains(id))
            continue;
        iconRecord record;
        record.id = id;
        record.name = jsonText(object, "name");
        record.fileName = jsonText(object, "filename");
        record.type = jsonText(object, "type");
        const QString local = iconUrl(id);
        // With no local file the record keeps the service address for now and the download starts;
        // iconDownloadFinished() writes the file under the same id.
        if (local.isEmpty()) {
            record.url = jsonText(object, "url");
            // Only ids that make a plain file name are cached.
            if (isSafeFileId(id))
                accessManager::instance()->iconDownloadRequest(record.url, id);
        } else {
            record.url = local;
        }
        icons.insert(id, record);
    }
    // Icons and colours are asked for independently, and whichever reply comes second requests the
    // profile. Both flags then go back to false, so that a later round waits for both lists again.
    if (m_colorsReceived) {
        m_iconsReceived = false;
        m_colorsReceived = false;
        accessManager::instance()->profileRequest();
    } else {
        m_iconsReceived = true;
    }
}

void profile::browseColorsFinished(const QByteArray& buff)
{
    QHash<QString, colorRecord>& colors = core::instance()->colors();
    const QJsonArray array = jsonArrayOf(buff);
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const QString id = jsonText(object, "id");
        if (!colors.contains(id))
            colors.insert(id, colorRecord{id, jsonText(object, "hex")});
    }
    // The counterpart of the check in browseIconsFinished(): if the icons are still out, this only
    // notes that the colours are there.
    if (m_iconsReceived) {
        m_iconsReceived = false;
        m_colorsReceived = false;
        accessManager::instance()->profileRequest();
    } else {
        m_colorsReceived = true;
    }
}

// Stores a downloaded icon and hands its local address to the profiles that setProfileIcon()
// queued for it.
void profile::iconDownloadFinished(const QByteArray& buff, const QString& iconId)
{
    // The id becomes part of a path, so it is checked again here before any file is opened,
    // although the download was started only for ids that passed the same test.
    if (!isSafeFileId(iconId)) {
        qDebug() << "couldn't write schedule icon to file";
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit(). A short write or a
    // failed commit thus leaves no half-written icon that a later lookup would take for a finished
    // one.
    QSaveFile file(iconPath(iconId));
    if (!file.open(QIODevice::WriteOnly) || file.write(buff) != buff.size() || !file.commit()) {
        qDebug() << "couldn't write schedule icon to file";
        return;
    }
    // Profiles that came before their icon's file take it now.
    const QList<QPointer<profileItem>> waiting = m_waitingForIcon.take(iconId);
    const QString url = iconUrl(iconId);
    core* c = core::instance();
    // The pointers are QPointers, which turn null when a row is deleted while the download is
    // under way. Those entries are skipped.
    for (const QPointer<profileItem>& item : waiting) {
        if (!item)
            continue;
        item->setProfileIcon(url);
        // The id alone is not enough: userProfileFinished() can add another row with the same id
        // to the all-profiles list. Only the row that the own user's list finds under that id may
        // change the active icon.
        if (item->profileId() == c->activeProfileId() && c->userProfilesModel()->find(item->profileId()) == item.data())
            c->setActiveProfileIcon(url);
    }
}

// The own user -----------------------------------------------------------------

void profile::applyForcedCallerId(const QString& cid)
{
    core* c = core::instance();
    if (!cid.isEmpty())
        c->setForceCalleridPbxDidId(cid);
    // The row with id "0" stands for no forced number: an empty cid checks "0", while cid "15"
    // checks "15" and unchecks the rest.
    const QString checked = cid.isEmpty() ? QStringLiteral("0") : cid;
    for (listItem* item : c->cidModel()->rows())
        if (auto* row = qobject_cast<cidItem*>(item))
            row->setRadioChecked(row->id() == checked);
}

// Returns the window, looking it up again as long as it has not been found. The result can still
// be null, so callers test it.
QObject* profile::passwordWindow()
{
    // The sign-in pages may be made after this module.
    if (!m_passwordWindow)
        m_passwordWindow = findQmlObject(m_qmlRoot, QStringLiteral("changePasswordWindow"));
    return m_passwordWindow;
}

// Takes the own user's record, publishes it in core and in the settings, and then asks for
// everything that depends on the own id or the active profile.
void profile::profileFinished(const QByteArray& buff)
{
    core* c = core::instance();
    const QJsonObject object = jsonObjectOf(buff);
    const QString id = jsonText(object, "id");
    const QString name = jsonText(object, "name");
    const QString surname = jsonText(object, "surname");
    const QString note = jsonText(object, "note_text");
    m_currentAvatarId = jsonText(object, "pbx_avatar_id");
    const QString activeId = jsonText(object, "active_pbx_profile_id");
    const QString forceId = jsonText(object, "force_pbx_profile_id");
    const QString scheduleId = jsonText(object, "schedule_pbx_profile_id");
    const QString defaultId = jsonText(object, "default_pbx_profile_id");
    const QString calendarScheduleId = jsonText(object, "profile_pbx_calendar_schedule_id");
    const QString forcedCid = jsonText(object, "force_callerid_pbx_did_id");

    // The kind of the active profile follows from which id is filled, in the order forced,
    // scheduled, default. With force empty, schedule "7" and default "3" it is ScheduledProfile.
    // With all three empty, typeKnown stays false and the forced flag and the type in core keep
    // their earlier values.
    bool typeKnown = true;
    YODTypes::ProfileType type = YODTypes::DefaultProfile;
    if (!forceId.isEmpty())
        type = YODTypes::ForcedProfile;
    else if (!scheduleId.isEmpty())
        type = YODTypes::ScheduledProfile;
    else if (!defaultId.isEmpty())
        type = YODTypes::DefaultProfile;
    else
        typeKnown = false;

    c->setOwnProfileName(name);
    c->setOwnProfileSurname(surname);
    c->setOwnUserId(id);
    // The own user becomes the selected one, together with the users group. Both values are
    // needed, as the field events and the save compare id and group as a pair.
    c->setSelectedUserId(id);
    c->setSelectedContactGroupType(YODTypes::UsersGroup);
    // A reply without the key says nothing about the note, so the value in core is kept; a present
    // but empty note does clear it.
    if (object.contains(QLatin1String("note_text")))
        c->setOwnProfileTextNote(note);
    applyForcedCallerId(forcedCid);
    c->setActiveProfileScheduleId(calendarScheduleId);
    if (typeKnown)
        c->setActiveProfileIsForced(type == YODTypes::ForcedProfile);
    c->setActiveProfileId(activeId);
    if (typeKnown)
        c->setActiveProfileType(type);

    storeSetting(QStringLiteral("profile/profileName"), name);
    storeSetting(QStringLiteral("profile/profileSurname"), surname);
    storeSetting(QStringLiteral("profile/profileTextNote"), note);
    storeSetting(QStringLiteral("profile/profileId"), id);
    storeSetting(QStringLiteral("profile/avatarId"), m_currentAvatarId);

    // These requests come after the ids are set in core: browseProfilesFinished() picks the active
    // profile by comparing with activeProfileId, and the avatar list is asked for by the own id.
    accessManager* network = accessManager::instance();
    network->browseProfilesRequest();
    network->browseContactsRequest();
    network->browseUsersRequest();
    network->browseAvatarsRequest(id);
    network->cidListRequest();

    if (jsonText(object, "password_expired") == QLatin1String("1")) {
        if (QObject* window = passwordWindow())
            window->setProperty("visible", true);
    }
}

// Presence profiles --------------------------------------------------------------

void profile::setProfileIcon(profileItem* item, const QString& iconId)
{
    if (!core::instance()->icons().contains(iconId))
        return;
    const QString url = iconUrl(iconId);
    item->setProfileIcon(url);
    // The file is still on its way, so the item has an empty address for now and waits under the
    // icon id. iconDownloadFinished() takes the whole list at once; several profiles may share one
    // icon.
    if (url.isEmpty() && isSafeFileId(iconId))
        m_waitingForIcon[iconId].append(item);
}

// Fills only what both callers read alike. The id, the type and the icon are left to them, and so
// is the placing in a list.
profileItem* profile::newProfile(const QJsonObject& object)
{
    auto* item = new profileItem(this);
    item->setProfileName(jsonText(object, "name"));
    item->setProfilePriority(jsonText(object, "priority"));
    item->setProfileColor(jsonText(object, "color"));
    return item;
}

// Builds one row for each presence profile and puts it into both the all-profiles list and the own
// user's list. Rows are added without looking for earlier ones, so clean() has to run before the
// same list is loaded again.
void profile::browseProfilesFinished(const QByteArray& buff)
{
    core* c = core::instance();
    // The counter starts anew with each list, then rises by one per calendar entry: profiles with
    // two, none and one calendar leave it at 3.
    c->pendingScheduleRequests() = 0;
    const QJsonArray profiles = jsonObjectOf(buff).value(QLatin1String("profiles")).toArray();
    for (const QJsonValue& value : profiles) {
        const QJsonObject object = value.toObject();
        profileItem* item = newProfile(object);
        item->setProfileIsDND(jsonText(object, "system") == QLatin1String("dnd"));
        item->setProfileId(jsonText(object, "id"));
        item->setProfileType(jsonText(object, "type"));
        setProfileIcon(item, jsonText(object, "pbx_icon_id"));
        // The details of the active profile are copied to core here, after setProfileIcon(), so
        // that the icon is already set. If its file is still loading, the empty address goes in
        // and iconDownloadFinished() replaces it.
        if (item->profileId() == c->activeProfileId()) {
            c->setActiveProfileIcon(item->profileIcon());
            c->setActiveProfileColor(item->profileColor());
            c->setActiveProfileIsDND(item->profileIsDND());
            c->setActiveProfileName(item->profileName());
        }
        const QJsonArray calendars = object.value(QLatin1String("pbx_calendar")).toArray();
        for (const QJsonValue& calendar : calendars) {
            const QJsonObject entry = calendar.toObject();
            item->addCalendar(jsonText(entry, "pbx_calendar_id"), jsonText(entry, "origin"));
            ++c->pendingScheduleRequests();
        }
        c->allProfilesModel()->appendRow(item);
        c->userProfilesModel()->appendRow(item);
    }
}

// Adds a single fetched profile to the all-profiles list only. It stays out of the own user's
// list, so it does not take part in lookups of the active profile.
void profile::userProfileFinished(const QByteArray& buff, const QString& userId, const QString& profileId,
                                  bool updateSchedules)
{
    Q_UNUSED(userId)
    Q_UNUSED(profileId)
    Q_UNUSED(updateSchedules)
    const QJsonObject object = jsonObjectOf(buff);
    // The profile is built from the reply alone, and its id is the one in the JSON.
    profileItem* item = newProfile(object);
    item->setProfileType(jsonText(object, "type"));
    item->setProfileId(jsonText(object, "id"));
    setProfileIcon(item, jsonText(object, "pbx_icon_id"));
    core::instance()->allProfilesModel()->appendRow(item);
}

// Avatars ------------------------------------------------------------------------

QString profile::avatarPath(const QString& userId, const QString& avatarId) const
{
    const QString local = avatarUrl(userId, avatarId);
    if (!local.isEmpty())
        return local;
    // Both ids go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a percent sequence in the first id, such as "%20", could be taken for a
    // marker by the second.
    return deployment::instance().apiBaseUrl().toString() +
           QStringLiteral("/user/%1/avatar/%2/image").arg(pathSegment(userId), pathSegment(avatarId));
}

void profile::browseAvatarsFinished(const QByteArray& buff, const QString& userId)
{
    listModel* avatars = core::instance()->profileAvatarsModel();
    const QJsonArray array = jsonArrayOf(buff);
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        auto* item = new avatarItem(avatars);
        const QString id = jsonText(object, "id");
        item->setId(id);
        // Only a JSON null marks an avatar as inactive. The value itself is not read, so any other
        // content counts as active.
        item->setActive(!object.value(QLatin1String("active")).isNull());
        item->setPath(avatarPath(userId, id));
        avatars->appendRow(item);
    }
}

// Follows a change of the active avatar: on activation it updates the shown picture and the own
// one, on deactivation it clears the shown picture and its id. The list row of a switched-off
// avatar stays.
void profile::patchAvatarFinished(const QString& avatarId, bool active)
{
    core* c = core::instance();
    if (!active) {
        c->setProfileAvatar(QString());
        c->setProfileAvatarId(QString());
        return;
    }
    const QString path = avatarPath(c->ownUserId(), avatarId);
    c->setProfileAvatar(path);
    c->setOwnProfileAvatar(path);
    c->setProfileAvatarId(avatarId);
    listModel* avatars = c->profileAvatarsModel();
    // A freshly uploaded avatar is not in the list yet and gets its row here. One chosen from the
    // list is found, and adding it again would show it twice.
    if (!avatars->find(avatarId)) {
        auto* item = new avatarItem(avatars);
        item->setId(avatarId);
        item->setActive(true);
        item->setPath(path);
        avatars->appendRow(item);
    }
}

// Reads the chosen picture and sends it with its bare file name. The upload continues in
// avatarUploadFinished(), which activates the new avatar, and patchAvatarFinished() then shows it.
void profile::avatarUploadRequest(const QString& fileName)
{
    QString path = fileName;
    if (fileName.startsWith(QLatin1String("file:"))) {
        // File dialogs give encoded URLs: "my%20picture.png" is "my picture.png".
        path = QUrl(fileName).toLocalFile();
    } else if (core::instance()->dataPath().startsWith(QLatin1Char('/'))) {
        path.remove(QStringLiteral("file://"));
    } else {
        path.remove(QStringLiteral("file:///"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "file can't be opened:" << file.errorString();
        return;
    }
    // Tested before readAll(), so that an oversized file is never loaded into memory. A file of
    // exactly kMaxAvatarSize still passes.
    if (file.size() > kMaxAvatarSize) {
        qDebug() << "Too large image, max is 15MBytes";
        return;
    }
    const QByteArray content = file.readAll();
    accessManager::instance()->uploadAvatarRequest(content, QFileInfo(path).fileName().toUtf8());
}

void profile::avatarUploadFinished(const QByteArray& buff)
{
    // An error reply has no "avatar" object. Returning here keeps the current avatar id, which
    // avatarDisableRequest() needs, from being overwritten.
    const QJsonValue avatar = jsonObjectOf(buff).value(QLatin1String("avatar"));
    if (!avatar.isObject()) {
        qDebug() << "avatar is not jsonObject, possibly error" << buff;
        return;
    }
    m_currentAvatarId = jsonText(avatar.toObject(), "id");
    accessManager::instance()->patchAvatarRequest(m_currentAvatarId, true);
    qDebug() << "avatar upload finished:" << m_currentAvatarId;
}

// Switches off the avatar last reported by profileFinished() or by an upload. The display changes
// when the reply reaches patchAvatarFinished().
void profile::avatarDisableRequest()
{
    accessManager::instance()->patchAvatarRequest(m_currentAvatarId, false);
}

// Takes the removed avatar out of the list and activates a neighbour in its place.
void profile::removeAvatarFinished(const QString& userId, const QString& avatarId)
{
    Q_UNUSED(userId)
    listModel* avatars = core::instance()->profileAvatarsModel();
    // The position is needed and not just the row, because it decides which neighbour follows. An
    // unknown id leaves -1, and nothing is changed or requested.
    int row = -1;
    for (int i = 0; i < avatars->size(); ++i)
        if (avatars->getRow(i)->id() == avatarId) {
            row = i;
            break;
        }
    if (row < 0)
        return;
    // After the removal the same index points at the successor. With A, B, C, removing B (row 1)
    // finds C at row 1; removing C (row 2) finds nothing there and takes B at row 1. Removing a
    // lone avatar at row 0 sends no request.
    avatars->removeRow(row, true);
    // The next avatar takes its place, or the one before when it was the last.
    if (listItem* next = avatars->getRow(row))
        accessManager::instance()->patchAvatarRequest(next->id(), true);
    else if (row > 0)
        accessManager::instance()->patchAvatarRequest(avatars->getRow(row - 1)->id(), true);
}

// Live events ----------------------------------------------------------------------

void profile::websocketUserUpdateFinished(const QJsonObject& object)
{
    core* c = core::instance();
    const QString id = jsonText(object, "id");
    if (id != c->ownUserId())
        return;
    const QString forceId = jsonText(object, "force_pbx_profile_id");
    const QString scheduleId = jsonText(object, "schedule_pbx_profile_id");
    const QString calendarScheduleId = jsonText(object, "profile_pbx_calendar_schedule_id");
    const QString defaultId = jsonText(object, "default_pbx_profile_id");
    const QString forcedCid = jsonText(object, "force_callerid_pbx_did_id");

    // The first filled id wins: force "5" with default "3" gives "5" and ForcedProfile. If all are
    // empty, chosen stays empty and the active profile is not touched.
    QString chosen;
    YODTypes::ProfileType type = YODTypes::DefaultProfile;
    if (!forceId.isEmpty()) {
        chosen = forceId;
        type = YODTypes::ForcedProfile;
    } else if (!scheduleId.isEmpty()) {
        chosen = scheduleId;
        type = YODTypes::ScheduledProfile;
        accessManager::instance()->userRequest(id);
    } else if (!defaultId.isEmpty()) {
        chosen = defaultId;
        type = YODTypes::DefaultProfile;
    }

    // An avatar change carries stale profile values.
    if (!chosen.isEmpty() && !object.contains(QLatin1String("pbx_avatar_id"))) {
        c->setActiveProfileScheduleId(calendarScheduleId);
        c->setActiveProfileIsForced(type == YODTypes::ForcedProfile);
        c->setActiveProfileId(chosen);
        c->setActiveProfileType(type);
        // The profile may not be in the list yet. Its id is set all the same, and
        // browseProfilesFinished() fills in icon, colour and name when the matching row arrives.
        if (auto* item = qobject_cast<profileItem*>(c->userProfilesModel()->find(chosen))) {
            c->setActiveProfileIcon(item->profileIcon());
            c->setActiveProfileColor(item->profileColor());
            c->setActiveProfileIsDND(item->profileIsDND());
            c->setActiveProfileName(item->profileName());
        }
    }

    applyForcedCallerId(forcedCid);

    // Updates can leave the note out, and an absent key must not clear the text in core.
    if (object.contains(QLatin1String("note_text"))) {
        const QString note = jsonText(object, "note_text");
        c->setOwnProfileTextNote(note);
        // A contact may carry the same service id as the own user.
        if (c->selectedUserId() == id && c->selectedContactGroupType() == YODTypes::UsersGroup)
            c->setProfileTextNote(note);
    }
}

// The id is passed on without a check whether that contact is shown; the details page gets every
// deletion through the signal.
void profile::websocketContactDeleteFinished(const QJsonObject& object)
{
    emit hideOnContact(QVariant(jsonText(object, "id")));
}

// Handles the service's report of a new field, which may be the echo of one entered on this page.
// Rows are compared by their text because a row added locally does not have the service's id yet;
// taking that id over lets later updates and removals find it.
void profile::fieldCreated(const QJsonObject& object)
{
    const QString id = jsonText(object, "id");
    const QString type = jsonText(object, "type");
    const QString field = jsonText(object, "field");
    listModel* model = modelFromType(type);
    if (!model)
        return;
    for (listItem* item : model->rows()) {
        auto* row = qobject_cast<fieldItem*>(item);
        if (row && row->field() == field) {
            // A row the editor added, now confirmed by the service.
            row->setIdentifier(id);
            return;
        }
    }
    createField(id, field, type);
}

namespace {

// True when the page shows the user this field belongs to. The group is compared as well, since a
// contact with the same id would otherwise receive the user's fields.
bool showsUser(const QJsonObject& object)
{
    const core* c = core::instance();
    return c->selectedContactGroupType() == YODTypes::UsersGroup &&
           jsonText(object, "pbx_user_id") == c->selectedUserId();
}

// The same test for contacts, with the contact's id key and the contacts group.
bool showsContact(const QJsonObject& object)
{
    const core* c = core::instance();
    return c->selectedContactGroupType() == YODTypes::ContactsGroup &&
           jsonText(object, "pbx_contact_id") == c->selectedUserId();
}

} // namespace

// The six field slots below share one pattern: events for a record that is not on the page are
// ignored, because the field lists hold the rows of the selected record only.
void profile::websocketContactFieldCreateFinished(const QJsonObject& object)
{
    if (showsContact(object))
        fieldCreated(object);
}

void profile::websocketContactFieldUpdateFinished(const QJsonObject& object)
{
    if (showsContact(object))
        updateField(jsonText(object, "id"), jsonText(object, "field"), jsonText(object, "type"));
}

void profile::websocketContactFieldDeleteFinished(const QJsonObject& object)
{
    if (showsContact(object))
        removeField(jsonText(object, "id"));
}

void profile::websocketUserFieldCreateFinished(const QJsonObject& object)
{
    if (showsUser(object))
        fieldCreated(object);
}

void profile::websocketUserFieldUpdateFinished(const QJsonObject& object)
{
    if (showsUser(object))
        updateField(jsonText(object, "id"), jsonText(object, "field"), jsonText(object, "type"));
}

void profile::websocketUserFieldDeleteFinished(const QJsonObject& object)
{
    if (showsUser(object))
        removeField(jsonText(object, "id"));
}

// Field lists ------------------------------------------------------------------------

listModel* profile::modelFromType(const QString& type) const
{
    const core* c = core::instance();
    if (type == QLatin1String("email"))
        return c->profileEmailsModel();
    if (type == QLatin1String("work"))
        return c->profileWorkNumbersModel();
    if (type == QLatin1String("number"))
        return c->profileNumbersModel();
    if (type == QLatin1String("mobile"))
        return c->profileMobileNumbersModel();
    if (type == QLatin1String("home"))
        return c->profileHomeNumbersModel();
    if (type == QLatin1String("tag"))
        return c->profileSearchTagsModel();
    if (type == QLatin1String("custom"))
        return c->profileCustomFieldsModel();
    return nullptr;
}

namespace {

// Must name the same lists as modelFromType(). A list missing here could get new rows, but
// updateField() and removeField() would not find them.
QList<listModel*> fieldModels()
{
    const core* c = core::instance();
    return {c->profileEmailsModel(),        c->profileWorkNumbersModel(), c->profileNumbersModel(),
            c->profileMobileNumbersModel(), c->profileHomeNumbersModel(), c->profileSearchTagsModel(),
            c->profileCustomFieldsModel()};
}

} // namespace

// Called by the editor page as well as by fieldCreated(). The new row has its list as parent, and
// no check for an equal row is made here.
void profile::createField(const QString& fieldId, const QString& value, const QString& type)
{
    listModel* model = modelFromType(type);
    if (!model)
        return;
    model->appendRow(new fieldItem(fieldId, value, type, QString(), model));
}

// Looks for the row by id through all field lists and changes its text in place; the first match
// ends the search, and an unknown id changes nothing.
void profile::updateField(const QString& fieldId, const QString& value, const QString& type)
{
    Q_UNUSED(type)
    for (listModel* model : fieldModels())
        if (auto* row = qobject_cast<fieldItem*>(model->find(fieldId))) {
            row->setField(value);
            return;
        }
}

// The id alone finds the row, so the lists are tried in turn until one reports that it removed
// something.
void profile::removeField(const QString& fieldId, const QString& createId)
{
    Q_UNUSED(createId)
    for (listModel* model : fieldModels())
        if (model->removeItem(fieldId, true))
            return;
}

void profile::clean()
{
    core* c = core::instance();
    // The rows stand in both lists: the shown list lets go of them first, so
    // that the all-profiles list can delete them.
    c->userProfilesModel()->clear(false);
    c->allProfilesModel()->clear(true);
    // The rows are deleted by now, so the waiting entries are of no more use. An icon that arrives
    // later is still stored, but finds no profile to update.
    m_waitingForIcon.clear();
    c->setActiveProfileId(QString());
    c->setActiveProfileScheduleId(QString());
}
