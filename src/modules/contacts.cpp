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
#include "yodtypes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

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

bool isPhoneType(const QString& type)
{
    return type == QLatin1String("mobile") || type == QLatin1String("work") || type == QLatin1String("home") ||
           type == QLatin1String("number");
}

bool isSocialType(const QString& type)
{
    return type == QLatin1String("twitter") || type == QLatin1String("facebook") ||
           type == QLatin1String("googleplus") || type == QLatin1String("instagram");
}

void addFields(contactItem* row, const QJsonArray& fields, bool withSocials)
{
    for (const QJsonValue& value : fields) {
        const QJsonObject field = value.toObject();
        const QString id = jsonText(field, QStringLiteral("id"));
        const QString type = jsonText(field, QStringLiteral("type"));
        const QString content = jsonText(field, QStringLiteral("field"));
        const QString label = jsonText(field, QStringLiteral("label"));
        if (content.isEmpty())
            continue;
        if (type == QLatin1String("email"))
            row->addEmail(id, content, type, label);
        else if (isPhoneType(type))
            row->addPhoneNumber(id, content, type, label);
        else if (type == QLatin1String("tag"))
            row->addTag(id, content, type, label);
        else if (type == QLatin1String("custom"))
            row->addCustomField(id, content, type, label);
        else if (withSocials && isSocialType(type))
            row->addSocial(id, content, type, label);
    }
}

bool isSelectedUser(const QString& userId)
{
    core* c = core::instance();
    return c->selectedUserId() == userId && c->selectedContactGroupType() == YODTypes::UsersGroup;
}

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

// A strict weak ordering: case-insensitive first key, then the second key,
// then the row key, so equal names still sort the same way every time.
bool lessByKeys(const contactItem* a, const contactItem* b, bool lastNameFirst, bool twoKeys)
{
    const QString& a1 = lastNameFirst ? a->contactSurname() : a->contactName();
    const QString& b1 = lastNameFirst ? b->contactSurname() : b->contactName();
    int c = QString::compare(a1, b1, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    if (twoKeys) {
        const QString a2 = lastNameFirst ? a->contactName() : a->contactSurname();
        const QString b2 = lastNameFirst ? b->contactName() : b->contactSurname();
        c = QString::compare(a2, b2, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    return a->id() < b->id();
}

void sortRows(QList<contactItem*>& rows, int mode, bool twoKeys)
{
    if (mode != YODTypes::SortByFirstName && mode != YODTypes::SortByLastName)
        return;
    const bool lastNameFirst = mode == YODTypes::SortByLastName;
    std::sort(rows.begin(), rows.end(), [lastNameFirst, twoKeys](const contactItem* a, const contactItem* b) {
        return lessByKeys(a, b, lastNameFirst, twoKeys);
    });
}

// Connects a QML object's signal, or a method it has, only when it exists,
// so that a page without it just stays unconnected.
void connectQml(QObject* sender, const char* signal, QObject* receiver, const char* method,
                Qt::ConnectionType type = Qt::UniqueConnection)
{
    if (!sender || !receiver)
        return;
    const QByteArray signalSignature = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray methodSignature = QMetaObject::normalizedSignature(method + 1);
    if (sender->metaObject()->indexOfSignal(signalSignature.constData()) < 0 ||
        receiver->metaObject()->indexOfMethod(methodSignature.constData()) < 0)
        return;
    QObject::connect(sender, signal, receiver, method, type);
}

// One occurrence of a schedule entry, as the event computation keeps it.
struct occurrence {
    QDateTime start;
    QDateTime end;
    QString id;
    QString label;
    QString icon;
    QString color;
    int priority = 0;
};

occurrence occurrenceOf(const scheduleItem* item)
{
    return {item->startDate(), item->endDate(),        item->id(), item->label(), item->icon(),
            item->color(),     item->profilePriority()};
}

bool wins(const occurrence& challenger, const occurrence& holder)
{
    return challenger.priority < holder.priority ||
           (challenger.priority == holder.priority && challenger.id > holder.id);
}

} // namespace

contacts::contacts(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot)
{
    if (m_root) {
        m_listView = m_root->findChild<QObject*>(QStringLiteral("contactsList"));
        m_gridView = m_root->findChild<QObject*>(QStringLiteral("contactsGrid"));
        m_profileView = m_root->findChild<QObject*>(QStringLiteral("profile"));
    }
    initFolders();

    connectQml(m_listView, SIGNAL(expandFolder(QString, bool)), this, SLOT(expandFolder(QString, bool)));
    connectQml(m_gridView, SIGNAL(gridContentYChanged(int, int, int)), this, SLOT(gridContentYChanged(int, int, int)));
    connectQml(m_gridView, SIGNAL(scrollToFolderRequest(QString, int)), this,
               SLOT(scrollToFolderRequest(QString, int)));
    connectQml(this, SIGNAL(scrollContactsGridToY(QVariant)), m_gridView, SLOT(scrollToY(QVariant)));
    connectQml(this, SIGNAL(filterContactsFinished()), m_listView, SLOT(filterContactsFinished()),
               Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));

    accessManager* network = accessManager::instance();
    connect(network, &accessManager::avatarDownloadFinished, this, &contacts::avatarDownloadFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::browseContactsFinished, this, &contacts::browseContactsFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::browseUsersFinished, this, &contacts::browseUsersFinished, Qt::UniqueConnection);
    connect(network, &accessManager::userFinished, this, &contacts::userFinished, Qt::UniqueConnection);

    core* c = core::instance();
    connect(c, &core::contactsListGroupCheckedChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
    connect(c, &core::contactsListSortByChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
    connect(c, &core::contactsListFilterChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
    connect(c, &core::contactsListExpandedChanged, this, &contacts::filterContacts, Qt::UniqueConnection);
}

// Replies ---------------------------------------------------------------------

void contacts::browseContactsFinished(const QByteArray& buff)
{
    const QJsonArray list = QJsonDocument::fromJson(buff).object().value(QStringLiteral("contacts")).toArray();
    for (const QJsonValue& value : list)
        if (hasId(value))
            importContact(value.toObject());
    m_contactsLoaded = true;
    joinIfComplete();
}

void contacts::browseUsersFinished(const QByteArray& buff)
{
    const QJsonArray list = QJsonDocument::fromJson(buff).array();
    for (const QJsonValue& value : list)
        if (hasId(value))
            importUser(value.toObject());
    m_usersLoaded = true;
    joinIfComplete();
}

void contacts::userFinished(const QByteArray& buff)
{
    importUser(QJsonDocument::fromJson(buff).object());
    filterContacts();
}

// Only the two directory replies set or clear the flags, so a filter run in
// between cannot lose the join.
void contacts::joinIfComplete()
{
    if (!m_contactsLoaded || !m_usersLoaded)
        return;
    m_contactsLoaded = false;
    m_usersLoaded = false;

    filterContacts();
    accessManager* network = accessManager::instance();
    network->browseRecordingsRequest(0);
    network->browseMailboxRequest();
    network->browseHistoryRequest(core::instance()->historyLimit(), 0);
    network->browseUserCallsRequest();
    network->roomsListRequest();
}

void contacts::avatarDownloadFinished(const QByteArray& buff, const QString& userId, const QString& avatarId)
{
    core* c = core::instance();
    if (!avatarCacheable(avatarId)) {
        qDebug() << "avatar not cached, unsafe id:" << avatarId;
        return;
    }
    const QString path = avatarPath(avatarId);
    const QString url = fileUrlOf(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "couldn't write avatar to file:" << file.errorString();
        return;
    }
    file.write(buff);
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
    if (contactItem* row = c->contactById(userId + QStringLiteral("_user"))) {
        row->setContactAvatar(url);
        row->setContactAvatarId(avatarId);
    }
}

// Row builders ---------------------------------------------------------------

void contacts::rebuildFolders(contactItem* row, const QJsonObject& object, const QString& kindFolder)
{
    row->foldersModel()->clear(true);
    const auto add = [row](const QString& id) {
        if (!row->hasFolder(id))
            row->addFolder(id);
    };
    const QJsonArray ids = object.value(QStringLiteral("pbx_folders_ids")).toArray();
    for (const QJsonValue& value : ids)
        add(value.isDouble() ? QString::number(value.toVariant().toLongLong()) : QStringLiteral("0"));
    if (row->favouriteLevel() > 0)
        add(QStringLiteral("0"));
    add(kindFolder);
}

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
    if (!fields.isEmpty()) {
        row->clearFields();
        addFields(row, fields, false);
    }

    if (isNew)
        c->allContacts().append(row);
    return row;
}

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
    listModel* events = row->eventsModel();
    events->clear(true);
    const QJsonArray schedule = object.value(QStringLiteral("schedule_pbx_profile")).toArray();
    for (const QJsonValue& value : schedule) {
        const QJsonObject entry = value.toObject();
        const QString colorId = jsonText(entry, QStringLiteral("pbx_color_id"));
        const QString iconId = jsonText(entry, QStringLiteral("pbx_icon_id"));
        const QString entryProfile = jsonText(entry, QStringLiteral("pbx_profile_id"));
        if (!c->colors().contains(colorId) || !c->icons().contains(iconId) || entryProfile.isEmpty())
            continue;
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
    updateContactEvents(row);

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
        for (int i = numbers->size() - 1; i >= 0; --i)
            if (static_cast<fieldItem*>(numbers->getRow(i))->type() == QLatin1String("extension"))
                numbers->removeRow(i, true);
    }
    numbers->insertItem(0, new fieldItem(QString::fromLatin1(randomId(16)), row->extensionNumber(),
                                         QStringLiteral("extension"), QString(), numbers));
    addFields(row, fields, true);

    if (own) {
        listModel* ownNumbers = c->ownPhoneNumbersModel();
        ownNumbers->clear(true);
        for (listItem* item : numbers->rows())
            ownNumbers->appendRow(new fieldItem(*static_cast<fieldItem*>(item), ownNumbers));
    }

    if (isNew)
        c->allContacts().append(row);
}

QString contacts::iconUrlFor(const QString& iconId) const
{
    const QString cached = iconUrl(iconId);
    if (!cached.isEmpty())
        return cached;
    return deployment::instance().apiBaseUrl().toString() + core::instance()->icons().value(iconId).url;
}

// Schedule events --------------------------------------------------------------

void contacts::updateContactEvents(contactItem* row)
{
    if (!row)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    bool hasActive = false;
    bool hasNext = false;
    occurrence active;
    occurrence next;

    for (listItem* item : row->eventsModel()->rows()) {
        const auto* entry = static_cast<const scheduleItem*>(item);
        std::unique_ptr<scheduleItem> owned;
        const scheduleItem* current = entry;
        while (current && current->startDate().isValid()) {
            const occurrence o = occurrenceOf(current);
            if (o.start <= now && now <= o.end) {
                if (!hasActive) {
                    active = o;
                    hasActive = true;
                } else if (wins(o, active)) {
                    if (!hasNext && active.end > o.end) {
                        next = active;
                        hasNext = true;
                    }
                    active = o;
                }
            } else if (o.start > now) {
                if (!hasNext || o.start < next.start || (o.start == next.start && wins(o, next))) {
                    next = o;
                    hasNext = true;
                }
                break;
            }
            std::unique_ptr<scheduleItem> following(current->nextOccurrence());
            owned = std::move(following);
            current = owned.get();
        }
    }

    row->setActiveEventEndTime(hasActive ? active.end : QDateTime());
    row->setActiveEventName(hasActive ? active.label : QString());
    if (hasNext) {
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
        folder->setId(QString::number(object.value(QStringLiteral("id")).toVariant().toLongLong()));
        folder->setName(object.value(QStringLiteral("name")).toString());
        own->appendRow(folder);
    }
}

void contacts::filterContacts()
{
    core* c = core::instance();
    listModel* shown = c->contactsModel();
    shown->clear(false);
    qDeleteAll(m_headers);
    m_headers.clear();

    const bool grid = c->contactsListExpanded();
    const bool grouped = c->contactsListGroupChecked() != 0 || grid;
    const int mode = c->contactsListSortBy();
    const QStringList words = c->contactsListFilter().split(QLatin1Char(' '), Qt::KeepEmptyParts);

    QList<contactItem*> passing;
    for (contactItem* row : qAsConst(c->allContacts())) {
        if (!row)
            continue;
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
            if (!grid) {
                auto* header = new contactItem(this);
                header->setFolder(folder->id(), folder->name());
                header->setFolderExpanded(folder->expanded());
                m_headers.append(header);
                out.append(header);
                if (!folder->expanded())
                    continue;
            }
            QList<contactItem*> rows;
            for (contactItem* row : qAsConst(passing))
                if (row->hasFolder(folder->id()))
                    rows.append(row);
            folder->setEmpty(rows.isEmpty());
            sortRows(rows, mode, false);
            for (contactItem* row : qAsConst(rows)) {
                out.append(row);
                if (grid)
                    m_folderCells.append(qMakePair(folder->id(), row));
            }
        }
    } else {
        sortRows(passing, mode, true);
        for (contactItem* row : qAsConst(passing))
            out.append(row);
    }
    shown->appendRows(out);
    emit filterContactsFinished();
}

void contacts::expandFolder(const QString& folderId, bool expand)
{
    auto* folder = static_cast<contactFolderItem*>(core::instance()->ownFoldersModel()->find(folderId));
    if (!folder)
        return;
    folder->setExpanded(expand);
    filterContacts();
}

void contacts::highlightOnly(const QString& folderId)
{
    for (listItem* item : core::instance()->ownFoldersModel()->rows()) {
        auto* folder = static_cast<contactFolderItem*>(item);
        folder->setHighlighted(folder->id() == folderId);
    }
}

void contacts::gridContentYChanged(int y, int cellHeight, int listHeight)
{
    core* c = core::instance();
    if (!c->contactsListExpanded() || cellHeight <= 0)
        return;
    const int columns = std::max(1, c->contactsListColumnsCount());
    const int n = m_folderCells.size();
    const int rows = (n + columns - 1) / columns;
    const int contentHeight = rows * cellHeight;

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
            emit scrollContactsGridToY(QVariant(cellHeight * (j / columns)));
            return;
        }
    qDebug() << "scrollToFolderRequest: I should never be here";
}

// Clean ------------------------------------------------------------------------

void contacts::clean()
{
    core* c = core::instance();
    // The displayed model lets go of the rows before they are deleted.
    c->contactsModel()->clear(false);
    qDeleteAll(m_headers);
    m_headers.clear();
    m_folderCells.clear();

    const QList<contactItem*> rows = c->allContacts();
    c->allContacts().clear();
    qDeleteAll(rows);

    m_contactsLoaded = false;
    m_usersLoaded = false;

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
