/*
 * Keeps the directory of users and contacts as one list of rows in core, keyed by service id plus
 * "_user" or "_contact", and derives the displayed list from it. Network replies and websocket
 * events change rows through the import and field methods; filterContacts then sorts, filters and
 * groups them into the model that the views show. The two directory replies may come in either
 * order, and joinIfComplete starts the follow-up requests once both are in. Rows are held by raw
 * pointer in several places, so a row has to leave the displayed model, the pending calls and the
 * grid cells before it is deleted. clean() does this for all rows and marks replies to earlier
 * requests as stale.
 */
#include "contacts.h"

#include "accessmanager.h"
#include "contactfolderitem.h"
#include "contactitem.h"
#include "core.h"
#include "deployment.h"
#include "fielditem.h"
#include "functions.h"
#include "listmodel.h"
#include "profileitem.h"
#include "scheduleitem.h"
#include "sip/sipproxy.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// An empty or unreadable text gives an invalid QDateTime. For a start date this matters later:
// updateContactEvents does not walk an entry whose start is invalid.
QDateTime dateTime(const QJsonObject& object, const QString& key)
{
    const QString value = jsonText(object, key);
    if (value.isEmpty())
        return QDateTime();
    return QDateTime::fromString(value, Qt::ISODateWithMs);
}

// An element without an id would make a row with a bare "_user" or
// "_contact" key, which no service id can name.
bool hasId(const QJsonValue& value)
{
    return !jsonText(value.toObject(), QStringLiteral("id")).isEmpty();
}

// The kind decides which list of the row a field goes into. Four type names share Phone and four
// share Social, and the type name is stored along with the field to tell them apart.
enum class fieldKind { Email, Phone, Tag, Custom, Social };

struct fieldType {
    QString name;
    fieldKind kind;
};

// The field types a row keeps. Their names are shared by every row instead
// of a copy per field read from the reply.
const fieldType* knownFieldType(const QString& type)
{
    // Built at the first call and kept until the program ends, so callers may hold the returned
    // pointer. A type not listed gives null and the field is skipped; "extension" is absent
    // because importUser makes that row itself.
    static const fieldType known[] = {
        {QStringLiteral("email"), fieldKind::Email},     {QStringLiteral("mobile"), fieldKind::Phone},
        {QStringLiteral("work"), fieldKind::Phone},      {QStringLiteral("home"), fieldKind::Phone},
        {QStringLiteral("number"), fieldKind::Phone},    {QStringLiteral("tag"), fieldKind::Tag},
        {QStringLiteral("custom"), fieldKind::Custom},   {QStringLiteral("twitter"), fieldKind::Social},
        {QStringLiteral("facebook"), fieldKind::Social}, {QStringLiteral("googleplus"), fieldKind::Social},
        {QStringLiteral("instagram"), fieldKind::Social}};
    for (const fieldType& k : known)
        if (k.name == type)
            return &k;
    return nullptr;
}

// True for "mobile", "work", "home" and "number". "extension" is not among them, although
// importUser keeps the extension in the same list of numbers.
bool isPhoneType(const QString& type)
{
    const fieldType* known = knownFieldType(type);
    return known && known->kind == fieldKind::Phone;
}

// Adds to what the row already holds, so a caller that wants to replace the fields clears them
// first. Fields of an unknown type or with empty content are dropped.
void addFields(contactItem* row, const QJsonArray& fields, bool withSocials)
{
    for (const QJsonValue& value : fields) {
        const QJsonObject field = value.toObject();
        const fieldType* known = knownFieldType(jsonText(field, QStringLiteral("type")));
        const QString content = jsonText(field, QStringLiteral("field"));
        if (!known || content.isEmpty())
            continue;
        const QString id = jsonText(field, QStringLiteral("id"));
        const QString label = jsonText(field, QStringLiteral("label"));
        const QString& type = known->name;
        switch (known->kind) {
        case fieldKind::Email: row->addEmail(id, content, type, label); break;
        case fieldKind::Phone: row->addPhoneNumber(id, content, type, label); break;
        case fieldKind::Tag: row->addTag(id, content, type, label); break;
        case fieldKind::Custom: row->addCustomField(id, content, type, label); break;
        case fieldKind::Social:
            // importUser asks for socials and importContact does not, so a contact's social fields
            // are read over without being kept.
            if (withSocials)
                row->addSocial(id, content, type, label);
            break;
        }
    }
}

// Both parts are compared because a user and a contact can carry the same service id; the id alone
// could put a user's avatar on a contact's profile.
bool isSelectedUser(const QString& userId)
{
    core* c = core::instance();
    return c->selectedUserId() == userId && c->selectedContactGroupType() == YODTypes::UsersGroup;
}

// Builds the cache path from the own user id and the avatar id: own user 7 and avatar 15 give
// "<data path>/data/7/avatar15". Callers test avatarCacheable first, since both ids go into the
// path as they are.
QString avatarPath(const QString& avatarId)
{
    return core::instance()->dataPath() + QStringLiteral("/data/") + core::instance()->ownUserId() +
           QStringLiteral("/avatar") + avatarId;
}

// Both parts of the cache file name must be plain ids.
bool avatarCacheable(const QString& avatarId)
{
    return isSafeFileId(core::instance()->ownUserId()) && isSafeFileId(avatarId);
}

// QString::compare(a, b, Qt::CaseInsensitive) up to the sign: both fold each
// UTF-16 unit and compare the units, then the lengths. Done here for the
// units outside the surrogate range without the library's per-call set-up,
// as a sort of a large directory compares names some 100,000 times.
int compareFolded(const QString& a, const QString& b)
{
    // Folds ASCII by arithmetic, so 'K' (75) becomes 'k' (107), and leaves other units to Qt. A
    // surrogate returns -1, a value no real unit has, which sends the whole comparison to the
    // library.
    const auto fold = [](QChar ch) -> int {
        const ushort u = ch.unicode();
        if (u < 128)
            return u >= 'A' && u <= 'Z' ? u + 32 : u;
        return ch.isSurrogate() ? -1 : ch.toCaseFolded().unicode();
    };
    const int n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (int i = 0; i < n; ++i) {
        const int fa = fold(pa[i]);
        const int fb = fold(pb[i]);
        if (fa < 0 || fb < 0)
            return QString::compare(a, b, Qt::CaseInsensitive); // a pair folds as one code point
        if (fa != fb)
            return fa - fb;
    }
    // The common part is equal, so the shorter text sorts first: "Ann" against "Anna" gives 3 - 4
    // = -1.
    return a.size() - b.size();
}

// A strict weak ordering: case-insensitive first key, then the second key,
// then the row key, so equal names still sort the same way every time.
bool lessByKeys(const contactItem* a, const contactItem* b, bool lastNameFirst, bool twoKeys)
{
    const QString& a1 = lastNameFirst ? a->contactSurname() : a->contactName();
    const QString& b1 = lastNameFirst ? b->contactSurname() : b->contactName();
    int c = compareFolded(a1, b1);
    if (c != 0)
        return c < 0;
    // The second name is compared only on request. Without it, rows with equal first keys fall
    // through to the row key.
    if (twoKeys) {
        const QString& a2 = lastNameFirst ? a->contactName() : a->contactSurname();
        const QString& b2 = lastNameFirst ? b->contactName() : b->contactSurname();
        c = compareFolded(a2, b2);
        if (c != 0)
            return c < 0;
    }
    return a->id() < b->id();
}

// A mode other than the two name orders leaves the rows in the order of the directory. std::sort
// does not keep equal elements in place, so a repeatable result depends on the row key that
// lessByKeys compares last.
void sortRows(QList<contactItem*>& rows, int mode, bool twoKeys)
{
    if (mode != YODTypes::SortByFirstName && mode != YODTypes::SortByLastName)
        return;
    const bool lastNameFirst = mode == YODTypes::SortByLastName;
    std::sort(rows.begin(), rows.end(), [lastNameFirst, twoKeys](const contactItem* a, const contactItem* b) {
        return lessByKeys(a, b, lastNameFirst, twoKeys);
    });
}

// One occurrence of a schedule entry, as the event computation keeps it.
struct occurrence {
    // The values are copied because the scheduleItem they come from may be a temporary occurrence,
    // which is deleted as soon as the walk moves on.
    QDateTime start;
    QDateTime end;
    QString id;
    QString label;
    QString icon;
    QString color;
    // A lower number takes precedence; see wins().
    int priority = 0;
};

// The braces fill the struct by position, so their order must follow the order of its members. Two
// neighbouring strings swapped here would still compile.
occurrence occurrenceOf(const scheduleItem* item)
{
    return {item->startDate(), item->endDate(),        item->id(), item->label(), item->icon(),
            item->color(),     item->profilePriority()};
}

// Decides between two overlapping occurrences, or two with the same start. Priority 1 beats
// priority 2; on a tie the greater id wins, compared as text, so "9" beats "10". The tie rule
// keeps the choice independent of the order of the entries.
bool wins(const occurrence& challenger, const occurrence& holder)
{
    return challenger.priority < holder.priority ||
           (challenger.priority == holder.priority && challenger.id > holder.id);
}

} // namespace

// Finds the views, sets up the folders and wires the module to QML, the network, the settings and
// the live events. The connections made here by member pointer are unique, so a repeated connect
// would not run a handler twice.
contacts::contacts(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot)
{
    if (m_root) {
        m_listView = m_root->findChild<QObject*>(QStringLiteral("contactsList"));
        m_gridView = m_root->findChild<QObject*>(QStringLiteral("contactsGrid"));
        m_profileView = m_root->findChild<QObject*>(QStringLiteral("profile"));
    }
    // filterContacts and the grid methods walk the folder model, so it is filled before a signal
    // can reach them.
    initFolders();

    connectQml(m_listView, SIGNAL(expandFolder(QString, bool)), this, SLOT(expandFolder(QString, bool)));
    connectQml(m_gridView, SIGNAL(gridContentYChanged(int, int, int)), this, SLOT(gridContentYChanged(int, int, int)));
    connectQml(m_gridView, SIGNAL(scrollToFolderRequest(QString, int)), this,
               SLOT(scrollToFolderRequest(QString, int)));
    // Functions written in QML appear to C++ with QVariant parameters, so signals aimed at them
    // have to be declared with QVariant as well.
    connectQml(this, SIGNAL(scrollContactsGridToY(QVariant)), m_gridView, SLOT(scrollToY(QVariant)));
    // Queued, so the view reacts from the event loop, after filterContacts and whatever called it
    // have finished.
    connectQml(this, SIGNAL(filterContactsFinished()), m_listView, SLOT(filterContactsFinished()),
               Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));

    connectQml(m_root, SIGNAL(userSchedulesReady()), this, SLOT(userSchedulesReady()));
    connectQml(m_root, SIGNAL(profileDetailsReady()), this, SLOT(profileDetailsReady()));
    connectQml(m_root, SIGNAL(initUserSchedules(QString)), this, SLOT(initUserSchedules(QString)));
    connectQml(m_profileView, SIGNAL(requestProfileDetails()), this, SLOT(requestOwnUserDetails()));
    // The list and the grid offer the same actions under the same signal names. callNumberRequest
    // carries a bare number and goes to the one-argument callRequest, which has to find the row
    // itself.
    for (QObject* view : {m_listView, m_gridView}) {
        connectQml(view, SIGNAL(callRequest(QString, QString)), this, SLOT(callRequest(QString, QString)));
        connectQml(view, SIGNAL(callNumberRequest(QString)), this, SLOT(callRequest(QString)));
        connectQml(view, SIGNAL(addToFavouritesClicked(QString)), this, SLOT(addToFavouritesClicked(QString)));
        connectQml(view, SIGNAL(removeFromFavouritesClicked(QString)), this,
                   SLOT(removeFromFavouritesClicked(QString)));
        connectQml(view, SIGNAL(removeFromListClicked(QString)), this, SLOT(removeFromListClicked(QString)));
        connectQml(view, SIGNAL(waitForIdleClicked(QString, bool)), this, SLOT(waitForIdleClicked(QString, bool)));
        connectQml(view, SIGNAL(addToQueueRequest(QString)), this, SLOT(addToQueueRequest(QString)));
        connectQml(view, SIGNAL(updateScheduleEvents(QString)), this, SLOT(updateScheduleEvents(QString)));
        connectQml(view, SIGNAL(requestProfileDetails(QString)), this, SLOT(setProfileDetails(QString)));
    }

    accessManager* network = accessManager::instance();
    connect(network, &accessManager::avatarDownloadFinished, this, &contacts::avatarDownloadFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::browseContactsFinished, this, &contacts::browseContactsFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::browseUsersFinished, this, &contacts::browseUsersFinished, Qt::UniqueConnection);
    connect(network, &accessManager::userFinished, this, &contacts::userFinished, Qt::UniqueConnection);
    connect(network, &accessManager::callFinished, this, &contacts::callFinished, Qt::UniqueConnection);
    connect(network, &accessManager::addContactToFavouritesFinished, this, &contacts::addContactToFavouritesFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::addUserToFavouritesFinished, this, &contacts::addUserToFavouritesFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::removeContactFromFavouritesFinished, this,
            &contacts::removeContactFromFavouritesFinished, Qt::UniqueConnection);
    connect(network, &accessManager::removeUserFromFavouritesFinished, this,
            &contacts::removeUserFromFavouritesFinished, Qt::UniqueConnection);
    connect(network, &accessManager::userProfileFinished, this, &contacts::userProfileFinished, Qt::UniqueConnection);
    connect(network, &accessManager::profileUserIconFinished, this, &contacts::profileUserIconFinished,
            Qt::UniqueConnection);

    core* c = core::instance();
    // Each of these settings changes what the list shows or its order, so each leads to the same
    // full rebuild.
    connect(c, &core::contactsListGroupCheckedChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
    connect(c, &core::contactsListSortByChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
    connect(c, &core::contactsListFilterChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
    connect(c, &core::contactsListExpandedChanged, this, &contacts::filterContacts, Qt::UniqueConnection);

    // Live events are wired only if the websocket already exists when this module is made.
    if (websocket* events = c->websocket) {
        connect(events, &websocket::websocketUserStatusFinished, this, &contacts::websocketUserStatusFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketUserUpdateFinished, this, &contacts::websocketUserUpdateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketContactCreateFinished, this, &contacts::websocketContactCreateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketContactUpdateFinished, this, &contacts::websocketContactUpdateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketContactDeleteFinished, this, &contacts::websocketContactDeleteFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketContactFieldCreateFinished, this,
                &contacts::websocketContactFieldCreateFinished, Qt::UniqueConnection);
        connect(events, &websocket::websocketContactFieldUpdateFinished, this,
                &contacts::websocketContactFieldUpdateFinished, Qt::UniqueConnection);
        connect(events, &websocket::websocketContactFieldDeleteFinished, this,
                &contacts::websocketContactFieldDeleteFinished, Qt::UniqueConnection);
        connect(events, &websocket::websocketUserFieldCreateFinished, this, &contacts::websocketUserFieldCreateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketUserFieldUpdateFinished, this, &contacts::websocketUserFieldUpdateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketUserFieldDeleteFinished, this, &contacts::websocketUserFieldDeleteFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketScheduleCreateFinished, this, &contacts::websocketScheduleCreateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketScheduleUpdateFinished, this, &contacts::websocketScheduleUpdateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketScheduleRemoveFinished, this, &contacts::websocketScheduleRemoveFinished,
                Qt::UniqueConnection);
    }
}

// Replies ---------------------------------------------------------------------

bool contacts::staleReply() const
{
    // The fence is raised by clean(), so true means that the reply answers a request sent before
    // the directory was last emptied. Applying it would put rows of the earlier session into the
    // new one.
    if (!m_replies.isStale())
        return false;
    qDebug() << "directory reply from before the last clean dropped";
    return true;
}

// The contacts come wrapped in an object, under "contacts", while the users come as a bare array.
// A reply that cannot be parsed adds no rows but still sets the flag, so the join does not wait
// for it.
void contacts::browseContactsFinished(const QByteArray& buff)
{
    if (staleReply())
        return;
    const QJsonArray list = QJsonDocument::fromJson(buff).object().value(QStringLiteral("contacts")).toArray();
    for (const QJsonValue& value : list)
        if (hasId(value))
            importContact(value.toObject());
    m_contactsLoaded = true;
    joinIfComplete();
}

void contacts::browseUsersFinished(const QByteArray& buff)
{
    if (staleReply())
        return;
    const QJsonArray list = QJsonDocument::fromJson(buff).array();
    for (const QJsonValue& value : list)
        if (hasId(value))
            importUser(value.toObject());
    // Set after the rows are in, because joinIfComplete may at once start work that looks users up
    // in the directory.
    m_usersLoaded = true;
    joinIfComplete();
}

// Takes one user again in full, for instance after scheduleChanged asked for it. importUser
// updates the existing row or adds a new one, and the filter then shows the result.
void contacts::userFinished(const QByteArray& buff)
{
    if (staleReply())
        return;
    const QJsonObject object = QJsonDocument::fromJson(buff).object();
    if (hasId(object))
        importUser(object);
    filterContacts();
}

// Only the two directory replies set or clear the flags, so a filter run in
// between cannot lose the join.
void contacts::joinIfComplete()
{
    // Runs after each directory reply and goes on only at the second, whichever that is.
    if (!m_contactsLoaded || !m_usersLoaded)
        return;
    // Cleared so that the next pair of replies, after a fresh load, joins again.
    m_contactsLoaded = false;
    m_usersLoaded = false;

    filterContacts();
    accessManager* network = accessManager::instance();
    network->browseRecordingsRequest(0);
    network->browseMailboxRequest();
    network->browseHistoryRequest(core::instance()->historyLimit(), 0);
    network->browseUserCallsRequest();
    // The own user's row exists only once the users are in, so the own profile cannot be filled
    // any earlier.
    requestOwnUserDetails();
    // Rooms are asked for last because importing one looks its members up in the directory;
    // without the rows the room would have no members and no name made from theirs.
    network->roomsListRequest();
}

// Stores a downloaded avatar in the cache and shows it. The interface gets the file's URL rather
// than the bytes, so nothing is shown unless the write succeeded.
void contacts::avatarDownloadFinished(const QByteArray& buff, const QString& userId, const QString& avatarId)
{
    if (staleReply())
        return;
    core* c = core::instance();
    if (!avatarCacheable(avatarId)) {
        qDebug() << "avatar not cached, unsafe id:" << avatarId;
        return;
    }
    const QString path = avatarPath(avatarId);
    const QString url = fileUrlOf(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit, so the existence test in
    // importUser cannot take a half-written avatar for a cached one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "couldn't write avatar to file:" << file.errorString();
        return;
    }
    file.write(buff);
    // A failed write also makes commit() return false, so this one test covers the write above as
    // well.
    if (!file.commit()) {
        qDebug() << "couldn't write avatar to file:" << file.errorString();
        return;
    }

    if (userId == c->ownUserId()) {
        c->setOwnProfileAvatar(url);
    } else if (isSelectedUser(userId)) {
        c->setProfileAvatar(url);
        c->setProfileAvatarId(avatarId);
    }
    // Looked up only now, because the row may have been removed while the download ran.
    if (contactItem* row = c->contactById(userId + QStringLiteral("_user"))) {
        row->setContactAvatar(url);
        row->setContactAvatarId(avatarId);
    }
}

// Row builders ---------------------------------------------------------------

void contacts::rebuildFolders(contactItem* row, const QJsonObject& object, const QString& kindFolder)
{
    // Rebuilds the folder list from nothing, so the favourite level has to be set before this is
    // called; both importers do so. A user with folder id 5 and favourite level 1 ends up in "5",
    // "0" and "1".
    row->clearFolders();
    const auto add = [row](const QString& id) {
        // The same folder can come from the service's list, from the favourite level and from the
        // kind of row. Listing it once keeps the row's folders unique.
        if (!row->hasFolder(id))
            row->addFolder(id);
    };
    const QJsonArray ids = object.value(QStringLiteral("pbx_folders_ids")).toArray();
    // An id that is not a JSON number is filed under "0", the favourites folder that initFolders
    // sets up.
    for (const QJsonValue& value : ids)
        add(value.isDouble() ? QString::number(value.toVariant().toLongLong()) : QStringLiteral("0"));
    if (row->favouriteLevel() > 0)
        add(QStringLiteral("0"));
    add(kindFolder);
}

// Creates or updates the row of one contact. A key missing from the object leaves the old value,
// so a partial live update does not blank the rest. Folders are the exception: they are rebuilt
// from the object each time.
contactItem* contacts::importContact(const QJsonObject& object)
{
    core* c = core::instance();
    const QString id = jsonText(object, QStringLiteral("id"));
    const QString key = id + QStringLiteral("_contact");
    contactItem* row = c->contactById(key);
    const bool isNew = !row;
    if (isNew)
        row = new contactItem(key, this);

    if (object.contains(QStringLiteral("name")))
        row->setContactName(jsonText(object, QStringLiteral("name")));
    if (object.contains(QStringLiteral("pbx_user_id")))
        row->setOwnerId(jsonText(object, QStringLiteral("pbx_user_id")));
    if (object.contains(QStringLiteral("creator_pbx_user_id")))
        row->setCreatorId(jsonText(object, QStringLiteral("creator_pbx_user_id")));
    if (object.contains(QStringLiteral("origin")))
        row->setOriginRole(jsonText(object, QStringLiteral("origin")));
    row->setContactId(id);
    if (object.contains(QStringLiteral("favorite")))
        row->setFavouriteLevel(jsonTextToInt(object, QStringLiteral("favorite")));
    row->setGroupType(YODTypes::ContactsGroup);
    rebuildFolders(row, object, QStringLiteral("2"));

    const QJsonArray fields = object.value(QStringLiteral("fields")).toArray();
    // A missing or empty list keeps the fields the row has; a list with entries replaces them all.
    if (!fields.isEmpty()) {
        row->clearFields();
        addFields(row, fields, false);
    }

    // A new row joins the directory only when it is complete, so nothing that walks the directory
    // meets a half-filled one.
    if (isNew)
        c->appendContact(row);
    return row;
}

// Creates or updates the row of one user and expects a full object: unlike in importContact, a
// missing name, surname, note, extension or status overwrites the old value. For the own user it
// also refreshes the own avatar and the own number list.
void contacts::importUser(const QJsonObject& object)
{
    core* c = core::instance();
    accessManager* network = accessManager::instance();
    const QString id = jsonText(object, QStringLiteral("id"));
    const QString key = id + QStringLiteral("_user");
    contactItem* row = c->contactById(key);
    const bool isNew = !row;
    if (isNew)
        row = new contactItem(key, this);
    row->setContactId(id);
    const bool own = !id.isEmpty() && id == c->ownUserId();

    row->setContactName(jsonText(object, QStringLiteral("name")));
    row->setContactSurname(jsonText(object, QStringLiteral("surname")));
    row->setTextNote(jsonText(object, QStringLiteral("note_text")));
    row->setExtensionNumber(jsonText(object, QStringLiteral("extension")));
    row->setUserStatus(jsonTextToInt(object, QStringLiteral("status")));

    const QString profileType = jsonText(object, QStringLiteral("pbx_profile_type"));
    if (!profileType.isEmpty())
        row->setActiveProfileTypeName(profileType);

    const QString profileId = jsonText(object, QStringLiteral("pbx_profile_id"));
    if (!profileId.isEmpty()) {
        row->setActiveEventId(profileId);
        // A known profile supplies name, icon and colour at once. An unknown one is requested, and
        // userProfileFinished later finds this row by the active event id set just above.
        if (auto* found = static_cast<profileItem*>(c->allProfilesModel()->find(profileId))) {
            row->setActiveEventIcon(found->profileIcon());
            row->setActiveEventColor(found->profileColor());
            row->setActiveEventName(found->profileName());
            row->setActiveProfileName(found->profileName());
        } else {
            network->userProfileRequest(id, profileId, false);
        }
    }

    // Schedule events: only entries whose colour and icon are known and that
    // name a profile.
    row->clearEvents();
    const QJsonArray schedule = object.value(QStringLiteral("schedule_pbx_profile")).toArray();
    for (const QJsonValue& value : schedule) {
        const QJsonObject entry = value.toObject();
        const QString colorId = jsonText(entry, QStringLiteral("pbx_color_id"));
        const QString iconId = jsonText(entry, QStringLiteral("pbx_icon_id"));
        const QString entryProfile = jsonText(entry, QStringLiteral("pbx_profile_id"));
        // The colour and icon tables are looked up by these ids further down, so an entry that
        // would find nothing there is left out.
        if (!c->colors().contains(colorId) || !c->icons().contains(iconId) || entryProfile.isEmpty())
            continue;
        listModel* events = row->eventsModel();
        // Parented to the events model, so the item cannot outlive the list it is in.
        auto* item = new scheduleItem(events);
        item->setId(jsonText(entry, QStringLiteral("id")));
        item->setCalendarId(jsonText(entry, QStringLiteral("pbx_calendar_id")));
        item->setProfileId(entryProfile);
        item->setLabel(jsonText(entry, QStringLiteral("name")));
        item->setStartDate(dateTime(entry, QStringLiteral("start")));
        item->setEndDate(dateTime(entry, QStringLiteral("end")));
        item->setRepeatEndDate(dateTime(entry, QStringLiteral("repeat_every_end")));
        item->setRepeatType(jsonText(entry, QStringLiteral("repeat")));
        item->setRepeatEvery(jsonTextToInt(entry, QStringLiteral("repeat_every")));
        item->setProfilePriority(jsonTextToInt(entry, QStringLiteral("pbx_profile_priority")));
        item->setColor(c->colors().value(colorId).color);
        item->setIcon(iconUrlFor(iconId));
        events->appendRow(item);
    }
    // Needs the new entries in place: the active and next event are worked out from them, not read
    // from the reply.
    updateContactEvents(row);

    // Comes before rebuildFolders, which reads the level to decide about the favourites folder.
    if (object.contains(QStringLiteral("favorite")))
        row->setFavouriteLevel(jsonTextToInt(object, QStringLiteral("favorite")));
    rebuildFolders(row, object, QStringLiteral("1"));
    row->setGroupType(YODTypes::UsersGroup);

    const QString avatarId = jsonText(object, QStringLiteral("pbx_avatar_id"));
    if (!avatarId.isEmpty()) {
        if (!avatarCacheable(avatarId)) {
            qDebug() << "avatar not cached, unsafe id:" << avatarId;
        } else if (QFileInfo::exists(avatarPath(avatarId))) {
            const QString url = fileUrlOf(avatarPath(avatarId));
            row->setContactAvatar(url);
            row->setContactAvatarId(avatarId);
            if (own)
                c->setOwnProfileAvatar(url);
        } else {
            network->avatarDownloadRequest(id, avatarId);
        }
    } else {
        // An empty avatar id means the user has none, so the picture is also cleared wherever a
        // copy of its URL is shown: the own profile, the open profile and the row.
        if (own)
            c->setOwnProfileAvatar(QString());
        if (isSelectedUser(id)) {
            c->setProfileAvatar(QString());
            c->setProfileAvatarId(QString());
        }
        row->setContactAvatar(QString());
        row->setContactAvatarId(QString());
    }

    // Fields. An import whose list is empty keeps the old fields, so the old
    // extension row goes first: a user has one.
    const QJsonArray fields = object.value(QStringLiteral("fields")).toArray();
    listModel* numbers = row->phoneNumbersModel();
    if (!fields.isEmpty()) {
        row->clearFields();
    } else {
        // Runs backwards because a removal shifts the rows after it, and a forward loop would step
        // over one.
        for (int i = numbers->size() - 1; i >= 0; --i)
            if (static_cast<fieldItem*>(numbers->getRow(i))->type() == QLatin1String("extension"))
                numbers->removeRow(i, true);
    }
    // The extension is a property of the user rather than one of the service's fields, so it gets
    // a random id. Index 0 puts it ahead of the other numbers.
    numbers->insertItem(0, new fieldItem(QString::fromLatin1(randomId(16)), row->extensionNumber(),
                                         QStringLiteral("extension"), QString(), numbers));
    // The extension went straight into the model and not through one of the row's add methods, so
    // the row is told separately to drop its search text.
    row->forgetSearchText();
    addFields(row, fields, true);

    if (own) {
        listModel* ownNumbers = c->ownPhoneNumbersModel();
        // The own number list holds copies with that list as their parent, so clearing it leaves
        // the row's own fields untouched.
        ownNumbers->clear(true);
        for (listItem* item : numbers->rows())
            ownNumbers->appendRow(new fieldItem(*static_cast<fieldItem*>(item), ownNumbers));
    }

    if (isNew)
        c->appendContact(row);
}

// Uses the local icon if there is one, otherwise the service's address followed by the path from
// the icon table. importUser has already checked that the id is in that table; an unknown id would
// give the bare base address.
QString contacts::iconUrlFor(const QString& iconId) const
{
    const QString cached = iconUrl(iconId);
    if (!cached.isEmpty())
        return cached;
    return deployment::instance().apiBaseUrl().toString() + core::instance()->icons().value(iconId).url;
}

// Live events ------------------------------------------------------------------

void contacts::websocketUserStatusFinished(const QJsonObject& object)
{
    core* c = core::instance();
    const QString key = jsonText(object, QStringLiteral("pbx_user_id")) + QStringLiteral("_user");
    contactItem* row = c->contactById(key);
    if (!row)
        return;
    // Read before the new status is set, since both notices below depend on the change and not on
    // the new value alone.
    const int old = row->userStatus();
    const int status = jsonTextToInt(object, QStringLiteral("status"));
    row->setUserStatus(status);
    const QString title = row->contactName() + QLatin1Char(' ') + row->contactSurname();

    if (status == YODTypes::UserStatusIdle) {
        // Fires once, on the change to idle. The request is then cleared, so the next time the
        // user becomes idle nothing is said unless it was asked for again.
        if (old != YODTypes::UserStatusIdle && row->waitForIdle()) {
            c->showTrayMessage(title, tr("is available now"));
            row->setWaitForIdle(false);
        }
        return;
    }
    // Covers a user whose status was negative or unavailable and who now has another one. The own
    // user is left out, and idle was dealt with above.
    const bool comesOnline = (old < 0 || old == YODTypes::UserStatusUnavailable) && old != status &&
                             key != c->ownUserId() + QStringLiteral("_user");
    if (!comesOnline)
        return;
    if (c->tipWhenContactComesOnline())
        c->showTrayMessage(title, tr("is online"));
    if (c->raiseOnContactIsAvailable())
        c->raiseWindow(qobject_cast<QQuickWindow*>(m_root));
}

// Applies a live change of a user. Keys missing from the event keep their values, unlike in
// importUser, which expects the full object.
void contacts::websocketUserUpdateFinished(const QJsonObject& object)
{
    core* c = core::instance();
    const QString id = jsonText(object, QStringLiteral("id"));

    // The order is the precedence: forced, then scheduled, then default. With an empty forced id,
    // schedule "4" and default "1", the loop stops at "4" and the type becomes ScheduledProfile.
    static const struct {
        const char* key;
        int type;
    } sources[] = {{"force_pbx_profile_id", YODTypes::ForcedProfile},
                   {"schedule_pbx_profile_id", YODTypes::ScheduledProfile},
                   {"default_pbx_profile_id", YODTypes::DefaultProfile}};
    QString profileId;
    int profileType = YODTypes::DefaultProfile;
    for (const auto& source : sources) {
        profileId = jsonText(object, QLatin1String(source.key));
        if (!profileId.isEmpty()) {
            profileType = source.type;
            break;
        }
    }
    if (profileId.isEmpty())
        qWarning() << "Invalid profile.";

    profileItem* profile =
        profileId.isEmpty() ? nullptr : static_cast<profileItem*>(c->allProfilesModel()->find(profileId));
    // Only the id is known so far; userProfileFinished fills in the look when the reply comes.
    if (!profile && !profileId.isEmpty())
        accessManager::instance()->userProfileRequest(id, profileId, false);

    contactItem* row = c->contactById(id + QStringLiteral("_user"));
    if (!row)
        return;
    if (object.contains(QStringLiteral("name")))
        row->setContactName(jsonText(object, QStringLiteral("name")));
    if (object.contains(QStringLiteral("surname")))
        row->setContactSurname(jsonText(object, QStringLiteral("surname")));
    if (object.contains(QStringLiteral("note_text")))
        row->setTextNote(jsonText(object, QStringLiteral("note_text")));
    // Set even when the profile itself is not known yet, because userProfileFinished picks the
    // rows to update by comparing this id.
    if (!profileId.isEmpty())
        row->setActiveEventId(profileId);

    // A missing key or an empty text leaves the avatar; null removes it.
    const QJsonValue avatar = object.value(QStringLiteral("pbx_avatar_id"));
    // QJsonObject gives an undefined value for a missing key, and isNull() is false for it. That
    // is how a missing avatar key differs from an explicit null, which removes the picture.
    if (avatar.isString() && !avatar.toString().isEmpty()) {
        const QString avatarId = avatar.toString();
        if (!avatarCacheable(avatarId)) {
            qDebug() << "avatar not cached, unsafe id:" << avatarId;
        } else if (QFileInfo::exists(avatarPath(avatarId))) {
            const QString url = fileUrlOf(avatarPath(avatarId));
            row->setContactAvatar(url);
            row->setContactAvatarId(avatarId);
            if (isSelectedUser(id)) {
                c->setProfileAvatar(url);
                c->setProfileAvatarId(avatarId);
            }
        } else {
            accessManager::instance()->avatarDownloadRequest(id, avatarId);
        }
    } else if (avatar.isNull()) {
        row->setContactAvatar(QString());
        row->setContactAvatarId(QString());
        if (!id.isEmpty() && id == c->ownUserId())
            c->setOwnProfileAvatar(QString());
        if (isSelectedUser(id)) {
            c->setProfileAvatar(QString());
            c->setProfileAvatarId(QString());
        }
    }

    // Without the profile at hand the row keeps its earlier icon, colour and names for now.
    if (profile) {
        row->setActiveEventIcon(profile->profileIcon());
        row->setActiveEventColor(profile->profileColor());
        row->setActiveEventName(profile->profileName());
        row->setActiveProfileType(profileType);
        row->setActiveProfileName(profile->profileName());
    }
}

void contacts::userProfileFinished(const QByteArray& buff, const QString& userId, const QString& profileId,
                                   bool updateSchedules)
{
    // An empty id would match each row that has no active event, and the reply's colour and icon
    // would land on all of them.
    if (profileId.isEmpty() || staleReply())
        return;
    core* c = core::instance();
    const QJsonObject object = QJsonDocument::fromJson(buff).object();
    const QString name = jsonText(object, QStringLiteral("name"));
    const QString colour = jsonText(object, QStringLiteral("color"));
    const QString iconId = jsonText(object, QStringLiteral("pbx_icon_id"));
    // An icon id missing from the table gives an empty URL, so the rows lose an earlier icon
    // instead of keeping a wrong one.
    const QString icon = c->icons().contains(iconId) ? iconUrl(iconId) : QString();

    // Several users can have the same profile active, so the whole directory is searched. The
    // schedule entries further down are changed only for the user the request was made for.
    for (contactItem* row : qAsConst(c->allContacts())) {
        if (!row || row->activeEventId() != profileId)
            continue;
        row->setActiveEventColor(colour);
        row->setActiveEventIcon(icon);
        row->setActiveProfileName(name);
    }
    if (contactItem* row = c->contactById(userId + QStringLiteral("_user"))) {
        for (listItem* item : row->eventRows()) {
            auto* event = static_cast<scheduleItem*>(item);
            if (event->profileId() != profileId)
                continue;
            event->setColor(colour);
            event->setIcon(icon);
        }
        // The row's next event holds copies of an entry's icon and colour, so changed entries
        // reach it only by a new calculation.
        updateContactEvents(row);
    }
    if (updateSchedules)
        emit updateScheduleProfile(userId, profileId, icon, colour);
}

// The reply holds a path, which is joined to the service's address. The profile in the model is
// changed too, so rows that take their icon from it later get the new one.
void contacts::profileUserIconFinished(const QByteArray& buff, const QString& profileId)
{
    core* c = core::instance();
    const QString url = deployment::instance().apiBaseUrl().toString() +
                        jsonText(QJsonDocument::fromJson(buff).object(), QStringLiteral("url"));
    if (auto* profile = static_cast<profileItem*>(c->allProfilesModel()->find(profileId)))
        profile->setProfileIcon(url);
    for (contactItem* row : qAsConst(c->allContacts()))
        if (row && row->activeEventId() == profileId) {
            row->setActiveEventIcon(url);
            break;
        }
}

// Serves creation and update alike, because importContact looks the row up by its key and adds one
// only if it is new. The filter runs afterwards since a name or folder may have changed.
void contacts::websocketContactCreateFinished(const QJsonObject& object)
{
    if (hasId(object))
        importContact(object);
    filterContacts();
}

void contacts::websocketContactUpdateFinished(const QJsonObject& object)
{
    websocketContactCreateFinished(object);
}

// Removes a contact in a fixed order: out of the displayed model, out of the pending calls and
// grid cells, out of the directory, and only then deleted. Deleting it earlier would leave
// dangling pointers in those lists.
void contacts::websocketContactDeleteFinished(const QJsonObject& object)
{
    core* c = core::instance();
    const QString key = jsonText(object, QStringLiteral("id")) + QStringLiteral("_contact");
    // A row is listed once per folder it is in.
    listModel* shown = c->contactsModel();
    // Backwards, so that a removal does not shift rows still to be visited. The false argument
    // keeps the row alive, as it may be listed again further up and is deleted at the end.
    for (int i = shown->size() - 1; i >= 0; --i)
        if (shown->getRow(i)->id() == key)
            shown->removeRow(i, false);
    contactItem* row = c->contactById(key);
    if (!row)
        return;
    forgetRow(row);
    c->allContacts().removeOne(row);
    delete row;
}

// Drops the raw pointers this module holds to a row about to be deleted. Without it, a late call
// reply or the timeout would enable a deleted row, and a scroll of the grid could meet it among
// the cells.
void contacts::forgetRow(contactItem* row)
{
    for (auto it = m_pendingCalls.begin(); it != m_pendingCalls.end();) {
        if (it.value() == row) {
            // The serial goes before the erase, while it.key() can still be read.
            m_pendingCallSerials.remove(it.key());
            it = m_pendingCalls.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = m_folderCells.size() - 1; i >= 0; --i)
        if (m_folderCells.at(i).second == row)
            m_folderCells.remove(i);
}

// The six field handlers differ only in which id names the row and in the flag for users. The key
// suffix has to match the one used by the importers, or the row is not found and the event is
// dropped.
void contacts::websocketContactFieldCreateFinished(const QJsonObject& object)
{
    fieldCreated(jsonText(object, QStringLiteral("pbx_contact_id")) + QStringLiteral("_contact"), object, false);
}

void contacts::websocketContactFieldUpdateFinished(const QJsonObject& object)
{
    fieldUpdated(jsonText(object, QStringLiteral("pbx_contact_id")) + QStringLiteral("_contact"), object, false);
}

void contacts::websocketContactFieldDeleteFinished(const QJsonObject& object)
{
    fieldDeleted(jsonText(object, QStringLiteral("pbx_contact_id")) + QStringLiteral("_contact"), object, false);
}

void contacts::websocketUserFieldCreateFinished(const QJsonObject& object)
{
    fieldCreated(jsonText(object, QStringLiteral("pbx_user_id")) + QStringLiteral("_user"), object, true);
}

void contacts::websocketUserFieldUpdateFinished(const QJsonObject& object)
{
    fieldUpdated(jsonText(object, QStringLiteral("pbx_user_id")) + QStringLiteral("_user"), object, true);
}

void contacts::websocketUserFieldDeleteFinished(const QJsonObject& object)
{
    fieldDeleted(jsonText(object, QStringLiteral("pbx_user_id")) + QStringLiteral("_user"), object, true);
}

namespace {
// The group is tested as well as the id, because a contact may have the same number as the own
// user's id. An empty id never matches, even before the own user is known.
bool isOwnUser(const contactItem* row)
{
    return row->groupType() == YODTypes::UsersGroup && !row->contactId().isEmpty() &&
           row->contactId() == core::instance()->ownUserId();
}
} // namespace

// Adds a field to the row and, if it is a number of the own user, to the own number list, which
// holds separate copies. Without a row for the key nothing happens and no signal is sent.
void contacts::fieldCreated(const QString& key, const QJsonObject& object, bool user)
{
    contactItem* row = core::instance()->contactById(key);
    if (!row)
        return;
    const QString id = jsonText(object, QStringLiteral("id"));
    const QString type = jsonText(object, QStringLiteral("type"));
    const QString value = jsonText(object, QStringLiteral("field"));
    const QString label = jsonText(object, QStringLiteral("label"));
    if (type == QLatin1String("email"))
        row->addEmail(id, value, type, label);
    else if (isPhoneType(type))
        row->addPhoneNumber(id, value, type, label);
    else if (type == QLatin1String("tag"))
        row->addTag(id, value, type, label);
    else if (type == QLatin1String("custom"))
        row->addCustomField(id, value, type, label);

    if (user && isPhoneType(type) && isOwnUser(row)) {
        listModel* own = core::instance()->ownPhoneNumbersModel();
        // The same event twice must not list the number twice.
        if (auto* known = static_cast<fieldItem*>(id.isEmpty() ? nullptr : own->find(id))) {
            known->setField(value);
            known->setType(type);
            known->setLabel(label);
        } else {
            own->appendRow(new fieldItem(id, value, type, label, own));
        }
    }
    // Sent for a change to any listed row, whether or not its profile is the one on show; the
    // profile view receives it if profileDetailsReady has connected one.
    emit addField(id, value, type, true);
}

// Changes the value of an existing field. The event's type picks the list to search by id, so a
// type that none of the branches names leaves the row as it is.
void contacts::fieldUpdated(const QString& key, const QJsonObject& object, bool user)
{
    contactItem* row = core::instance()->contactById(key);
    if (!row)
        return;
    const QString id = jsonText(object, QStringLiteral("id"));
    const QString type = jsonText(object, QStringLiteral("type"));
    const QString value = jsonText(object, QStringLiteral("field"));
    if (type == QLatin1String("email"))
        row->updateEmail(id, value);
    else if (isPhoneType(type))
        row->updatePhoneNumber(id, value);
    else if (type == QLatin1String("tag"))
        row->updateTag(id, value);
    else if (type == QLatin1String("custom"))
        row->updateCustomField(id, value);

    if (user && isPhoneType(type) && isOwnUser(row)) {
        // The own number list has its own copy under the same id, which has to follow the change
        // or it would go on offering the old number.
        if (auto* known = static_cast<fieldItem*>(core::instance()->ownPhoneNumbersModel()->find(id))) {
            known->setType(type);
            known->setField(value);
        }
    }
    emit updateField(id, value, type);
}

// Only the id is used, not the type, so the lists are tried in turn until one reports that it
// removed the field.
void contacts::fieldDeleted(const QString& key, const QJsonObject& object, bool user)
{
    contactItem* row = core::instance()->contactById(key);
    if (!row)
        return;
    const QString id = jsonText(object, QStringLiteral("id"));
    emit removeField(id);
    // Contacts are finished here, since only a user's number can also be in the own number list.
    if (!user) {
        if (!row->removeEmail(id) && !row->removePhoneNumber(id) && !row->removeTag(id))
            row->removeCustomField(id);
        return;
    }
    // The || stops at the first list that held the field, so the later ones are not searched.
    if (row->removeEmail(id) || row->removeTag(id) || row->removeCustomField(id))
        return;
    // The own list is touched only if the row really held a number under this id.
    if (row->removePhoneNumber(id) && isOwnUser(row))
        core::instance()->ownPhoneNumbersModel()->removeItem(id, true);
}

// An entry is not patched in place. The whole user is fetched again, and userFinished rebuilds the
// events from the reply, so create, update and remove can share this one path.
void contacts::scheduleChanged(const QJsonObject& entryObject)
{
    const QString userId = jsonText(entryObject, QStringLiteral("pbx_user_id"));
    // An event without a user would ask for the bare "/user/" path.
    if (userId.isEmpty())
        return;
    accessManager::instance()->userRequest(userId);
}

void contacts::websocketScheduleCreateFinished(const QJsonObject& entryObject)
{
    scheduleChanged(entryObject);
}

void contacts::websocketScheduleUpdateFinished(const QJsonObject& entryObject)
{
    qDebug().noquote() << "websocketScheduleUpdateFinished: "
                       << QString::fromUtf8(QJsonDocument(entryObject).toJson(QJsonDocument::Compact));
    scheduleChanged(entryObject);
}

void contacts::websocketScheduleRemoveFinished(const QJsonObject& entryObject)
{
    scheduleChanged(entryObject);
}

// Schedule events --------------------------------------------------------------

void contacts::updateContactEvents(contactItem* row)
{
    // The clock (and the time zone file behind it) is read only when there
    // is an event to place.
    updateContactEvents(row, row && row->hasEvents() ? QDateTime::currentDateTime() : QDateTime());
}

// Works out which schedule entry is active at the given time and which comes next, and writes both
// to the row. Entries may repeat, so each is walked occurrence by occurrence until one starts in
// the future. Without a match the fields are cleared, so a row never keeps an event that has
// passed.
void contacts::updateContactEvents(contactItem* row, const QDateTime& now)
{
    if (!row)
        return;
    bool hasActive = false;
    bool hasNext = false;
    occurrence active;
    occurrence next;

    for (listItem* item : row->eventRows()) {
        const auto* entry = static_cast<const scheduleItem*>(item);
        // Occurrences that ended long before now are skipped, not walked.
        std::unique_ptr<scheduleItem> owned(entry->occurrenceNear(now));
        // A null from occurrenceNear means that the walk starts at the entry itself. The entry
        // belongs to the row, while occurrences made on the way belong to the unique_ptr.
        const scheduleItem* current = owned ? owned.get() : entry;
        while (current && current->startDate().isValid()) {
            const occurrence o = occurrenceOf(current);
            // Both ends count as inside, so an event ending at 10:00 is still active at exactly
            // 10:00.
            if (o.start <= now && now <= o.end) {
                if (!hasActive) {
                    active = o;
                    hasActive = true;
                } else if (wins(o, active)) {
                    // A displaced event that outlasts the winner comes back afterwards. At 12:30,
                    // an event from 9 to 17 with priority 2 gives way to one from 12 to 13 with
                    // priority 1 and becomes the next event, as 17 is later than 13.
                    if (!hasNext && active.end > o.end) {
                        next = active;
                        hasNext = true;
                    }
                    active = o;
                }
            } else if (o.start > now) {
                // The earliest future start is kept; for equal starts wins() decides.
                if (!hasNext || o.start < next.start || (o.start == next.start && wins(o, next))) {
                    next = o;
                    hasNext = true;
                }
                // Later occurrences of the same entry start later still, so they cannot be the
                // next event.
                break;
            }
            // Made before owned is replaced, because current may point at the very occurrence that
            // owned would delete. When the repetition is over the pointer is null and the loop
            // ends.
            std::unique_ptr<scheduleItem> following(current->nextOccurrence());
            owned = std::move(following);
            current = owned.get();
        }
    }

    row->setActiveEventEndTime(hasActive ? active.end : QDateTime());
    row->setActiveEventName(hasActive ? active.label : QString());
    if (hasNext) {
        // The next event cannot begin while the active one runs. With the active event ending at
        // 13:00 and the next one having started at 9:00, the row shows 13:00; a next start of
        // 15:00 stays as it is.
        row->setNextEventStartTime(hasActive && active.end > next.start ? active.end : next.start);
        row->setNextEventId(next.id);
        row->setNextEventName(next.label);
        row->setNextEventIcon(next.icon);
        row->setNextEventColor(next.color);
    } else {
        row->setNextEventStartTime(QDateTime());
        row->setNextEventId(QString());
        row->setNextEventName(QString());
        row->setNextEventIcon(QString());
        row->setNextEventColor(QString());
    }
}

// The argument goes to contactById unchanged, so it has to be a full row key such as "42_user" and
// not a bare user id.
void contacts::updateScheduleEvents(const QString& userId)
{
    updateContactEvents(core::instance()->contactById(userId));
}

// Directory actions ------------------------------------------------------------

namespace {
// The number as the call reply reports it back.
QString callKey(const QString& number)
{
    return QString::fromUtf8(cleanNumber(QString::fromUtf8(percentDecode(number)), true, false));
}

// The copies get the target list as their parent, so either list can be cleared without affecting
// the other.
void copyFields(const listModel* from, listModel* to)
{
    for (listItem* item : from->rows())
        to->appendRow(new fieldItem(*static_cast<const fieldItem*>(item), to));
}
} // namespace

// Dials one particular number of a row. A row or field that has gone since the view was drawn is
// only logged.
void contacts::callRequest(const QString& userId, const QString& fieldId)
{
    contactItem* row = core::instance()->contactById(userId);
    if (!row) {
        qDebug() << "contact not found (callRequest):" << userId;
        return;
    }
    const auto* number = static_cast<const fieldItem*>(row->phoneNumbersModel()->find(fieldId));
    if (!number) {
        qDebug() << "number not found in contact";
        return;
    }
    placeCall(row, number->field());
}

// A dial by extension marks the called user's row, whose button it was.
void contacts::callRequest(const QString& number)
{
    contactItem* called = nullptr;
    // An empty number would match the first user without an extension, so the search is skipped
    // and the call carries on without a row.
    if (!number.isEmpty())
        for (contactItem* row : qAsConst(core::instance()->allContacts()))
            if (row && row->groupType() == YODTypes::UsersGroup && row->extensionNumber() == number) {
                called = row;
                break;
            }
    placeCall(called, number);
}

// Places a call in one of two ways. If the softphone is registered for the default account it
// dials directly; otherwise the service is asked to set up the call, and the row's call button
// stays disabled until callFinished or the timeout.
void contacts::placeCall(contactItem* row, const QString& number)
{
    core* c = core::instance();
    sipProxy* softphone = sipProxy::instance();
    if (softphone->accountId() == c->defaultAccountId()) {
        softphone->callRequest(number);
        return;
    }
    if (row) {
        const QString key = callKey(number);
        // The map holds one row per number. If another row was waiting on the same number, its
        // entry is about to be overwritten and no reply would enable it again, so it is enabled
        // now.
        contactItem* earlier = m_pendingCalls.value(key);
        if (earlier && earlier != row)
            earlier->setCallingEnable(true);
        row->setCallingEnable(false);
        m_pendingCalls.insert(key, row);
        // The serial ties the timer to this one call. If a number is called with serial 5,
        // answered, and called again with serial 6, the first timer finds 6 and leaves the second
        // call alone.
        const quint64 serial = ++m_nextCallSerial;
        m_pendingCallSerials.insert(key, serial);
        // A request that fails has no reply: the row must not stay disabled.
        QTimer::singleShot(m_pendingCallTimeout, this, [this, key, serial] {
            // A call answered meanwhile has no serial left and reads as 0, which does not match
            // the incremented number captured here.
            if (m_pendingCallSerials.value(key) == serial)
                callFinished(key);
        });
    }
    accessManager::instance()->callRequest(c->defaultAccountId(), number);
}

// Reached from the service's reply and from the timeout. The number has to have the form callKey
// produces, since it is looked up as it is; a number with no pending call is ignored.
void contacts::callFinished(const QString& number)
{
    const auto it = m_pendingCalls.find(number);
    if (it == m_pendingCalls.end())
        return;
    contactItem* row = it.value();
    // The entry goes before the row is enabled, so a second reply for the same number finds
    // nothing.
    m_pendingCalls.erase(it);
    m_pendingCallSerials.remove(number);
    if (row)
        row->setCallingEnable(true);
}

// Only sends the request. The row changes when the service confirms it, through setFavourite, so a
// request that fails leaves the list as it was.
void contacts::addToFavouritesClicked(const QString& id)
{
    const contactItem* row = core::instance()->contactById(id);
    if (!row) {
        qDebug() << "contact not found (addToFavouritesClicked):" << id;
        return;
    }
    if (row->groupType() == YODTypes::UsersGroup)
        accessManager::instance()->addUserToFavouritesRequest(row->contactId());
    else if (row->groupType() == YODTypes::ContactsGroup)
        accessManager::instance()->addContactToFavouritesRequest(row->contactId());
}

void contacts::removeFromFavouritesClicked(const QString& id)
{
    const contactItem* row = core::instance()->contactById(id);
    if (!row) {
        qDebug() << "contact not found (removeFromFavouritesClicked):" << id;
        return;
    }
    if (row->groupType() == YODTypes::UsersGroup)
        accessManager::instance()->removeUserFromFavouritesRequest(row->contactId());
    else if (row->groupType() == YODTypes::ContactsGroup)
        accessManager::instance()->removeContactFromFavouritesRequest(row->contactId());
}

// Keeps the folder and the level in step. rebuildFolders derives the favourites folder from the
// level, so changing the folder alone would be undone by the next import that does not bring its
// own level.
void contacts::setFavourite(const QString& key, bool favourite)
{
    contactItem* row = core::instance()->contactById(key);
    if (!row)
        return;
    const QString folder = QStringLiteral("0");
    if (favourite) {
        if (!row->hasFolder(folder))
            row->addFolder(folder);
        row->setFavouriteLevel(1);
    } else {
        row->removeFolder(folder);
        row->setFavouriteLevel(0);
    }
    filterContacts();
}

void contacts::addUserToFavouritesFinished(const QString& userId)
{
    setFavourite(userId + QStringLiteral("_user"), true);
}

void contacts::addContactToFavouritesFinished(const QString& contactId)
{
    setFavourite(contactId + QStringLiteral("_contact"), true);
}

void contacts::removeUserFromFavouritesFinished(const QString& userId)
{
    setFavourite(userId + QStringLiteral("_user"), false);
}

void contacts::removeContactFromFavouritesFinished(const QString& contactId)
{
    setFavourite(contactId + QStringLiteral("_contact"), false);
}

void contacts::waitForIdleClicked(const QString& id, bool toggled)
{
    contactItem* row = core::instance()->contactById(id);
    if (!row) {
        qDebug() << "contact not found (waitForIdleClicked):" << id;
        return;
    }
    // Only remembered in the row. websocketUserStatusFinished reads it when the user becomes idle
    // and resets it after the notice.
    row->setWaitForIdle(toggled);
}

void contacts::addToQueueRequest(const QString& id)
{
    const QString queueId = core::instance()->currentQueueId();
    // A member can only be added to the queue on show, so without one there is nothing to request.
    if (queueId.isEmpty()) {
        qDebug() << "addToQueueRequest: no queue shown for" << id;
        return;
    }
    accessManager::instance()->addQueueMemberRequest(queueId, id);
}

void contacts::removeFromListClicked(const QString& id)
{
    const contactItem* row = core::instance()->contactById(id);
    // Only contacts can be removed; a user's id would name another contact.
    if (!row || row->groupType() != YODTypes::ContactsGroup)
        return;
    // The row stays until the service reports the deletion; websocketContactDeleteFinished then
    // takes it out of the lists.
    accessManager::instance()->removeContactRequest(row->contactId());
}

// Copies one row into the profile values and models in core. The view's buffer is emptied first
// and then filled by one addField signal per announced field. An unknown id leaves the buffer
// empty and the previous profile values in place.
void contacts::setProfileDetails(const QString& id)
{
    emit cleanFieldsBuffer();
    core* c = core::instance();
    const contactItem* row = c->contactById(id);
    if (!row) {
        qDebug() << "contact not found (setProfileDetails):" << id;
        return;
    }
    const bool isUser = row->groupType() == YODTypes::UsersGroup;
    // The group and the id together say which row is on show; isSelectedUser compares both when an
    // avatar changes.
    c->setSelectedContactGroupType(isUser ? YODTypes::UsersGroup : YODTypes::ContactsGroup);
    c->setSelectedUserId(row->contactId());
    c->setProfileName(row->contactName());
    c->setProfileExtension(row->extensionNumber());
    c->setProfileSurname(row->contactSurname());
    c->setProfileAvatar(row->contactAvatar());
    c->setProfileAvatarId(row->contactAvatarId());
    c->setProfileTextNote(row->textNote());
    c->setProfileIsUser(isUser);
    c->setProfileOwnerId(row->ownerId());
    c->setProfileCreatorId(row->creatorId());
    c->setProfileIcon(row->nextEventIcon());
    c->setProfileColor(row->nextEventColor());
    c->setProfileOrigin(row->origin());

    const auto announce = [this](const fieldItem* field) {
        emit addField(field->id(), field->field(), field->type(), true);
    };
    // The profile models own copies left from the previous profile, so these are deleted before
    // new ones are added.
    for (listModel* model : {c->profileEmailsModel(), c->profileSearchTagsModel(), c->profileHomeNumbersModel(),
                             c->profileWorkNumbersModel(), c->profileMobileNumbersModel(), c->profileNumbersModel(),
                             c->profileCustomFieldsModel()})
        model->clear(true);

    for (listItem* item : row->emailsModel()->rows()) {
        auto* field = static_cast<const fieldItem*>(item);
        c->profileEmailsModel()->appendRow(new fieldItem(*field, c->profileEmailsModel()));
        announce(field);
    }
    for (listItem* item : row->tagsModel()->rows()) {
        auto* field = static_cast<const fieldItem*>(item);
        c->profileSearchTagsModel()->appendRow(new fieldItem(*field, c->profileSearchTagsModel()));
        announce(field);
    }
    for (listItem* item : row->phoneNumbersModel()->rows()) {
        auto* field = static_cast<const fieldItem*>(item);
        announce(field);
        listModel* target = nullptr;
        if (field->type() == QLatin1String("work"))
            target = c->profileWorkNumbersModel();
        else if (field->type() == QLatin1String("home"))
            target = c->profileHomeNumbersModel();
        else if (field->type() == QLatin1String("mobile"))
            target = c->profileMobileNumbersModel();
        else if (field->type() == QLatin1String("number"))
            target = c->profileNumbersModel();
        // The extension is announced but matches none of the four types, so it goes into no number
        // list here; it was set above as a profile value of its own.
        if (target)
            target->appendRow(new fieldItem(*field, target));
    }
    copyFields(row->customFieldsModel(), c->profileCustomFieldsModel());

    // Only networks the row has are set in the loop, so the links of the previous profile are
    // blanked first. If a row has two entries for one network, the later one stays.
    c->setProfileGoogle(QString());
    c->setProfileFacebook(QString());
    c->setProfileInstagram(QString());
    c->setProfileTwitter(QString());
    for (listItem* item : row->socialsModel()->rows()) {
        auto* field = static_cast<const fieldItem*>(item);
        if (field->type() == QLatin1String("googleplus"))
            c->setProfileGoogle(field->field());
        else if (field->type() == QLatin1String("facebook"))
            c->setProfileFacebook(field->field());
        else if (field->type() == QLatin1String("instagram"))
            c->setProfileInstagram(field->field());
        else if (field->type() == QLatin1String("twitter"))
            c->setProfileTwitter(field->field());
    }
}

void contacts::requestOwnUserDetails()
{
    // Before the users are loaded there is no such row, and the call only empties the buffer and
    // logs.
    setProfileDetails(core::instance()->ownUserId() + QStringLiteral("_user"));
}

// Looks the details view up again each time QML reports it ready, as it does not have to exist
// when this module is constructed.
void contacts::profileDetailsReady()
{
    m_profileDetailsView = m_root ? m_root->findChild<QObject*>(QStringLiteral("profileDetails")) : nullptr;
    if (!m_profileDetailsView)
        return;
    // Direct, so the view has emptied its buffer before setProfileDetails sends the first field.
    // Unique, so that a repeated ready signal does not deliver each field twice.
    const auto direct = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);
    connectQml(this, SIGNAL(addField(QVariant, QVariant, QVariant, QVariant)), m_profileDetailsView,
               SLOT(addField(QVariant, QVariant, QVariant, QVariant)), direct);
    connectQml(this, SIGNAL(removeField(QVariant)), m_profileDetailsView, SLOT(removeFromBuffer(QVariant)), direct);
    connectQml(this, SIGNAL(updateField(QVariant, QVariant, QVariant)), m_profileDetailsView,
               SLOT(updateField(QVariant, QVariant, QVariant)), direct);
    connectQml(this, SIGNAL(cleanFieldsBuffer()), m_profileDetailsView, SLOT(cleanFieldsBuffer()), direct);
    connectQml(m_profileDetailsView, SIGNAL(requestProfileDetails(QString)), this, SLOT(setProfileDetails(QString)));
}

void contacts::userSchedulesReady()
{
    // Null if the root or the view is missing; the pointer is then replaced rather than left at an
    // earlier view.
    m_userSchedulesView = m_root ? m_root->findChild<QObject*>(QStringLiteral("userSchedules")) : nullptr;
    connectQml(this, SIGNAL(updateScheduleProfile(QVariant, QVariant, QVariant, QVariant)), m_userSchedulesView,
               SLOT(updateScheduleProfile(QVariant, QVariant, QVariant, QVariant)));
}

// Fills just the heading of the schedules page from the row. The selected user and the field lists
// are left alone, so the details profile keeps its own selection.
void contacts::initUserSchedules(const QString& userId)
{
    const contactItem* row = core::instance()->contactById(userId);
    if (!row)
        return;
    core* c = core::instance();
    c->setProfileName(row->contactName());
    c->setProfileSurname(row->contactSurname());
    c->setProfileAvatar(row->contactAvatar());
    c->setProfileAvatarId(row->contactAvatarId());
    c->setProfileColor(row->nextEventColor());
    c->setProfileIcon(row->nextEventIcon());
}

// Folders, filter and grid -----------------------------------------------------

void contacts::initFolders(QByteArray* json)
{
    // Built once per process; QJsonDocument escapes whatever the translations hold.
    static QByteArray builtIn;
    if (!json && builtIn.isEmpty()) {
        QJsonArray folders;
        const QString names[] = {QCoreApplication::translate("contacts", "FAVOURITES"),
                                 QCoreApplication::translate("contacts", "USERS"),
                                 QCoreApplication::translate("contacts", "CONTACTS")};
        // The index becomes the folder id: 0 for favourites, 1 for users, 2 for contacts.
        // setFavourite and the importers use these as the texts "0", "1" and "2", so changing the
        // order of the names breaks the grouping.
        for (int i = 0; i < 3; ++i)
            folders.append(QJsonObject{{QStringLiteral("id"), i}, {QStringLiteral("name"), names[i]}});
        builtIn = QJsonDocument(QJsonObject{{QStringLiteral("count"), 3}, {QStringLiteral("folders"), folders}})
                      .toJson(QJsonDocument::Compact);
    }
    const QJsonArray folders =
        QJsonDocument::fromJson(json ? *json : builtIn).object().value(QStringLiteral("folders")).toArray();

    listModel* own = core::instance()->ownFoldersModel();
    // A second module in the same process must not list every folder twice.
    own->clear(true);
    for (const QJsonValue& value : folders) {
        const QJsonObject object = value.toObject();
        auto* folder = new contactFolderItem(own);
        // Numeric ids are turned into plain decimal text, the same form that rebuildFolders gives
        // a row's folders; hasFolder could not match them otherwise.
        folder->setId(QString::number(object.value(QStringLiteral("id")).toVariant().toLongLong()));
        folder->setName(object.value(QStringLiteral("name")).toString());
        own->appendRow(folder);
    }
}

// Rebuilds the displayed list from the directory. The rows are taken in sorted order, reduced to
// those matching each word of the filter, and then either listed flat or repeated under each
// folder they belong to. Whoever changes a name, a folder or the directory itself calls this to
// make it visible.
void contacts::filterContacts()
{
    core* c = core::instance();
    listModel* shown = c->contactsModel();
    // The old folder headers go once the model has let go of them.
    const QList<contactItem*> oldHeaders = std::exchange(m_headers, {});

    const bool grid = c->contactsListExpanded();
    // The grid is grouped by folder whatever the setting says, because scrolling and highlighting
    // depend on it.
    const bool grouped = c->contactsListGroupChecked() != 0 || grid;
    const int mode = c->contactsListSortBy();
    const QStringList words = c->contactsListFilter().split(QLatin1Char(' '), Qt::KeepEmptyParts);

    QList<contactItem*> passing;
    // In a grouped list only the first name key counts; the flat list compares the second one too.
    for (contactItem* row : qAsConst(sortedContacts(mode, !grouped))) {
        if (!row)
            continue;
        // A row has to match each word, not necessarily in the same place: "ann 12" is tested as
        // "ann" and as "12".
        const bool all =
            std::all_of(words.cbegin(), words.cend(), [row](const QString& word) { return row->matches(word); });
        if (all)
            passing.append(row);
    }

    QList<listItem*> out;
    if (grouped) {
        m_folderCells.clear();
        for (listItem* item : c->ownFoldersModel()->rows()) {
            auto* folder = static_cast<contactFolderItem*>(item);
            // Headers are rows of the list view only. The grid shows none and keeps track of its
            // folders through m_folderCells instead.
            if (!grid) {
                auto* header = new contactItem(this);
                header->setFolder(folder->id(), folder->name());
                header->setFolderExpanded(folder->expanded());
                m_headers.append(header);
                out.append(header);
                // A collapsed folder shows its header and nothing else, so its rows are not even
                // collected.
                if (!folder->expanded())
                    continue;
            }
            QList<contactItem*> rows;
            for (contactItem* row : qAsConst(passing))
                if (row->hasFolder(folder->id()))
                    rows.append(row);
            // Read by gridContentYChanged to find the last folder that has something to show.
            folder->setEmpty(rows.isEmpty());
            for (contactItem* row : qAsConst(rows)) {
                out.append(row);
                // One entry per grid cell in display order, so an index here is also the cell's
                // position. A row in two folders has two cells.
                if (grid)
                    m_folderCells.append(qMakePair(folder->id(), row));
            }
        }
    } else {
        for (contactItem* row : qAsConst(passing))
            out.append(row);
    }
    shown->replaceRows(out);
    qDeleteAll(oldHeaders);
    emit filterContactsFinished();
}

// Filtering keeps the order, so a keystroke sorts nothing unless the rows,
// a row's names or the order asked for changed since the last sort: a sort
// of a company's directory is thousands of comparisons per keystroke.
const QList<contactItem*>& contacts::sortedContacts(int mode, bool twoKeys)
{
    // The result is reused as long as mode, key count, name changes and the directory's list of
    // pointers are all the same. The list is compared as a whole, so a row added or removed leads
    // to a new sort. The returned reference stays valid until the next sort or clean().
    const QList<contactItem*>& all = core::instance()->allContacts();
    sortedDirectory& cache = m_sorted;
    if (cache.mode == mode && cache.twoKeys == twoKeys && cache.nameChanges == contactItem::nameChanges() &&
        cache.from == all)
        return cache.rows;
    cache.mode = mode;
    cache.twoKeys = twoKeys;
    cache.nameChanges = contactItem::nameChanges();
    cache.from = all;
    cache.rows.clear();
    // Null entries are dropped here, as the comparison reads both rows without a test.
    for (contactItem* row : all)
        if (row)
            cache.rows.append(row);
    sortRows(cache.rows, mode, twoKeys);
    return cache.rows;
}

void contacts::expandFolder(const QString& folderId, bool expand)
{
    auto* folder = static_cast<contactFolderItem*>(core::instance()->ownFoldersModel()->find(folderId));
    if (!folder)
        return;
    folder->setExpanded(expand);
    filterContacts();
}

// Sets or clears the mark on each folder, so one pass moves it from the old folder to the new. An
// id that no folder has clears them all.
void contacts::highlightOnly(const QString& folderId)
{
    for (listItem* item : core::instance()->ownFoldersModel()->rows()) {
        auto* folder = static_cast<contactFolderItem*>(item);
        folder->setHighlighted(folder->id() == folderId);
    }
}

// Highlights the folder at the top of the visible grid. For 10 cells in 3 columns of height 100
// there are (10 + 2) / 3 = 4 rows, 400 high; at y = 100 the top row is 1 and the cell is 1 * 3 =
// 3.
void contacts::gridContentYChanged(int y, int cellHeight, int listHeight)
{
    core* c = core::instance();
    // A cell height of 0 can arrive before the view is laid out, and it would be divided by below.
    if (!c->contactsListExpanded() || cellHeight <= 0)
        return;
    const int columns = std::max(1, c->contactsListColumnsCount());
    const int n = m_folderCells.size();
    const int rows = (n + columns - 1) / columns;
    const int contentHeight = rows * cellHeight;

    // Near the end the last folders may never reach the top, so the last filled one is marked.
    // With content 400 and a view of 250, 150 is less than y + 50 as soon as y passes 100.
    if (n == 0 || contentHeight - listHeight < y + cellHeight / 2) {
        // At the end: the last folder that lists anything.
        QString last;
        const QList<listItem*>& folders = c->ownFoldersModel()->rows();
        for (int i = folders.size() - 1; i >= 0; --i) {
            auto* folder = static_cast<contactFolderItem*>(folders.at(i));
            if (!folder->empty()) {
                last = folder->id();
                break;
            }
        }
        highlightOnly(last);
        return;
    }
    // A view can report a negative y while it overshoots, and the last grid row may be partly
    // filled; the two limits keep the index within the cells.
    const int topRow = std::min(std::max(0, y / cellHeight), rows);
    const int index = std::min(topRow * columns, n - 1);
    highlightOnly(m_folderCells.at(index).first);
}

void contacts::scrollToFolderRequest(const QString& folderId, int cellHeight)
{
    core* c = core::instance();
    if (!c->contactsListExpanded())
        return;
    highlightOnly(folderId);
    const int columns = std::max(1, c->contactsListColumnsCount());
    for (int j = 0; j < m_folderCells.size(); ++j)
        if (m_folderCells.at(j).first == folderId) {
            // The folder's first cell decides. At index 7 with 3 columns it is in row 2, so a cell
            // height of 100 scrolls to 200.
            emit scrollContactsGridToY(QVariant(cellHeight * (j / columns)));
            return;
        }
    qDebug() << "scrollToFolderRequest: I should never be here";
}

// Clean ------------------------------------------------------------------------

void contacts::clean()
{
    // Empties the directory at the end of a session. The order matters: what points to rows is
    // emptied first, the rows are deleted next, and the load flags are reset so that the next
    // session waits for both replies again.
    core* c = core::instance();
    // The displayed model lets go of the rows before they are deleted.
    c->contactsModel()->clear(false);
    qDeleteAll(m_headers);
    m_headers.clear();
    // The cache holds pointers to the same rows and must not survive them.
    m_sorted = sortedDirectory();
    m_folderCells.clear();
    // Their rows go now; a late reply must find nothing to enable.
    m_pendingCalls.clear();
    m_pendingCallSerials.clear();
    // From here on, replies to requests already sent count as stale, so they cannot bring back
    // rows of the old session.
    m_replies.raise();

    // The rows are deleted from a copy after the directory is empty, so anything that runs during
    // a destructor finds no half-deleted directory.
    const QList<contactItem*> rows = c->allContacts();
    c->allContacts().clear();
    qDeleteAll(rows);

    m_contactsLoaded = false;
    m_usersLoaded = false;

    // These models hold their own items rather than directory rows, so they are told to delete
    // them, unlike the displayed model above.
    c->cidModel()->clear(true);
    c->callModesModel()->clear(true);
    c->profileHomeNumbersModel()->clear(true);
    c->profileWorkNumbersModel()->clear(true);
    c->profileMobileNumbersModel()->clear(true);
    c->profileNumbersModel()->clear(true);
    c->profileCustomFieldsModel()->clear(true);
    c->profileEmailsModel()->clear(true);
    c->profileSearchTagsModel()->clear(true);
    c->profileAvatarsModel()->clear(true);
}
