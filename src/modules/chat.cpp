/*
 * Keeps one tab per chat room in the page's tab model and fills it from three sources: the room
 * list, paged message replies and live websocket events. Both paged and live messages end in the
 * two-argument websocketChatMessageFinished, whose flag tells them apart. A tab's blocked state
 * ties the steps together: it marks a page as outstanding, lets older messages past the duplicate
 * check and holds back alerts. The tab model comes from the QML page, so moduleReady has to find
 * it before rooms can be shown.
 */
#include "chat.h"

#include "accessmanager.h"
#include "core.h"
#include "functions.h"
#include "listmodel.h"
#include "models/contactitem.h"
#include "models/messageitem.h"
#include "models/roomtab.h"
#include "roomstabview.h"
#include "websocket.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSoundEffect>

namespace {
// Every scalar the service sends is text; anything else reads as empty.
QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Text that is empty or not a whole number counts as 0, so a room without a last message id
// compares as older than a message with a positive id.
qlonglong number(const QString& value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok ? n : 0;
}

// Finds a user by a linear scan for the row key, so user id "42" matches "42_user" and not
// "42_contact". Returns null for an empty or unknown id.
contactItem* directoryRow(const QString& userId)
{
    if (userId.isEmpty())
        return nullptr;
    const QString key = userId + QStringLiteral("_user");
    for (contactItem* row : core::instance()->allContacts())
        if (row && row->id() == key)
            return row;
    return nullptr;
}

const QString timeFormat = QStringLiteral("yyyy.MM.dd hh:mm:ss");
} // namespace

chat::chat(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot)
{
    connectQml(m_root, SIGNAL(chatReady()), this, SLOT(moduleReady()));
    auto* am = accessManager::instance();
    connect(am, &accessManager::roomsListFinished, this, &chat::roomsListFinished, Qt::UniqueConnection);
    connect(am, &accessManager::createRoomFinished, this, &chat::createRoomFinished, Qt::UniqueConnection);
    connect(am, &accessManager::roomReadFinished, this, &chat::roomReadFinished, Qt::UniqueConnection);
    connect(am, &accessManager::roomMessagesListFinished, this, &chat::roomMessagesListFinished,
            Qt::UniqueConnection);
    if (websocket* ws = core::instance()->websocket) {
        // The slot name is overloaded, so qOverload is needed to pick the one-argument form, which
        // treats its message as live.
        connect(ws, &websocket::websocketChatMessageFinished, this,
                qOverload<QJsonObject>(&chat::websocketChatMessageFinished), Qt::UniqueConnection);
        connect(ws, &websocket::websocketRoomUserDeleteFinished, this, &chat::websocketRoomUserDeleteFinished,
                Qt::UniqueConnection);
        connect(ws, &websocket::websocketRoomUserCreateFinished, this, &chat::websocketRoomUserCreateFinished,
                Qt::UniqueConnection);
    }
    // The page may exist before this object does, in which case chatReady has already fired; the
    // direct call covers that case.
    moduleReady();
}

void chat::moduleReady()
{
    if (!m_root)
        return;
    // The root may itself be the chat page, and findChild looks only below the object it is called
    // on.
    m_page = m_root->objectName() == QLatin1String("chat") ? m_root
                                                            : m_root->findChild<QObject*>(QStringLiteral("chat"));
    if (!m_page)
        return;
    m_tabs = m_page->findChild<roomsTabView*>(QStringLiteral("roomsTabsModel"));
    connectQml(m_page, SIGNAL(loadNextData(QString)), this, SLOT(loadNextData(QString)));
}

void chat::clean()
{
    if (m_tabs)
        m_tabs->clear();
    core::instance()->setUnreadChatMessages(0);
}

// Creates or refreshes the tab of one room, so importing a room twice keeps its tab. Does nothing
// without a tab model or a room id.
void chat::importRoom(const QJsonObject& room, bool show)
{
    if (!m_tabs)
        return;
    const QString id = text(room, "id");
    if (id.isEmpty())
        return;
    roomTab* tab = m_tabs->findTab(id);
    const bool isNew = !tab;
    if (isNew) {
        tab = new roomTab;
        tab->setIdentifier(id);
    }
    tab->setLastMessageId(text(room, "last_pbx_message_id"));
    tab->setOwnerId(text(room, "pbx_user_id"));

    const QString ownId = core::instance()->ownUserId();
    QStringList firstNames;
    for (const QJsonValue& user : room.value(QLatin1String("users")).toArray()) {
        const QString userId = text(user.toObject(), "pbx_user_id");
        if (userId.isEmpty() || userId == ownId)
            continue;
        const QString key = userId + QStringLiteral("_user");
        for (contactItem* row : core::instance()->allContacts()) {
            if (row && row->id() == key) {
                tab->addUser(row);
                firstNames << row->contactName();
            }
        }
    }
    QString name = text(room, "name");
    // An unnamed room is named after its other members: if they are Ann and Bob, the tab reads
    // "Ann, Bob". The own user was left out above.
    if (name.isEmpty())
        name = firstNames.isEmpty() ? tr("Empty") : firstNames.join(QStringLiteral(", "));
    tab->setName(name);

    if (isNew)
        m_tabs->appendTab(tab);
    m_tabs->activateTab(id, show);
}

// Rebuilds the tabs from scratch, then asks for the first messages of each room. A reply that is
// not a JSON array leaves the list empty.
void chat::roomsListFinished(QByteArray buff)
{
    clean();
    if (!m_tabs)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(buff);
    for (const QJsonValue& room : doc.array())
        importRoom(room.toObject(), false);
    // the page shows its first tab, so that room is the current one
    if (m_tabs->allTabsCount() > 0)
        m_tabs->activateTab(m_tabs->tabId(0), false);
    for (int i = 0; i < m_tabs->allTabsCount(); ++i) {
        if (roomTab* tab = m_tabs->tabAt(i))
            accessManager::instance()->roomLatestMessagesRequest(tab->identifier(), 0);
        else
            qDebug() << "Could not find the roomTabView with id: " << i;
    }
}

void chat::roomReadFinished(QByteArray buff)
{
    const QJsonDocument doc = QJsonDocument::fromJson(buff);
    if (doc.isObject())
        importRoom(doc.object(), true);
}

// Only the new room's id is taken from this reply; the room is read back and roomReadFinished
// builds and shows its tab.
void chat::createRoomFinished(QByteArray buff)
{
    const QString id = text(QJsonDocument::fromJson(buff).object(), "id");
    if (!id.isEmpty())
        accessManager::instance()->roomReadRequest(id);
}

void chat::loadNextData(QString id)
{
    if (!m_tabs)
        return;
    roomTab* tab = m_tabs->findTab(id);
    if (!tab || tab->blocked())
        return;
    // Blocking before the request stops further scroll signals from asking for the same page
    // again; roomMessagesListFinished lifts it.
    tab->setBlocked(true);
    accessManager::instance()->roomLatestMessagesRequest(id, uint(tab->messages()->count()));
}

// Applies one page while the tab is still blocked, because the message handler accepts ids at or
// below the last known one only in that state.
void chat::roomMessagesListFinished(QByteArray buff, QString roomId)
{
    if (!m_tabs)
        return;
    roomTab* tab = m_tabs->findTab(roomId);
    // Without a page outstanding this is a late answer to a request made
    // before the tabs were rebuilt; its lines would come in twice.
    if (!tab || !tab->blocked())
        return;
    const QJsonObject page = QJsonDocument::fromJson(buff).object();
    const qlonglong count = number(text(page, "count"));
    const QJsonArray messages = page.value(QLatin1String("messages")).toArray();
    // The whole page is counted here, so the handler is called with group set and does not count
    // each message again.
    tab->setExpectedMessagesCount(tab->expectedMessagesCount() + messages.size());
    for (const QJsonValue& message : messages)
        websocketChatMessageFinished(message.toObject(), true);
    // The tab may have gone while the page was applied (an own member left).
    tab = m_tabs->findTab(roomId);
    if (!tab)
        return;
    // An empty page, or as many rows as the service's total, means that nothing older is left to
    // load.
    if (messages.isEmpty() || tab->messages()->count() == count)
        tab->setEnd(true);
    tab->setBlocked(false);
    tab->setInitialised(true);
}

void chat::websocketChatMessageFinished(QJsonObject object)
{
    websocketChatMessageFinished(object, false);
}

void chat::websocketChatMessageFinished(QJsonObject object, bool group)
{
    if (!m_tabs)
        return;
    const QString roomId = text(object, "pbx_chat_room_id");
    const QString message = text(object, "message");
    const QString messageId = text(object, "id");
    const QString senderId = text(object, "pbx_user_id");
    const QDateTime created = QDateTime::fromString(text(object, "created"), Qt::ISODate).toLocalTime();
    if (roomId.isEmpty())
        return;

    contactItem* sender = directoryRow(senderId);
    const QString ownId = core::instance()->ownUserId();

    roomTab* tab = m_tabs->findTab(roomId);
    if (!tab) {
        tab = new roomTab;
        tab->setIdentifier(roomId);
        tab->setCreated(created);
        // No page request is outstanding for a tab opened by a message, so it must not wait for
        // one.
        tab->setBlocked(false);
        m_tabs->appendTab(tab);
        m_tabs->activateTab(roomId, true);
    }
    if (!group)
        tab->setExpectedMessagesCount(tab->expectedMessagesCount() + 1);

    if (sender && senderId != ownId && !tab->users()->find(sender->id())) {
        tab->addUser(sender);
        tab->setName(sender->contactName());
    }

    // With last id 120, a live message 120 is dropped as a repeat, while message 95 from a page
    // passes because the tab is blocked.
    if (number(messageId) <= number(tab->lastMessageId()) && !tab->blocked()) {
        qDebug() << "this message already exists";
        return;
    }
    tab->setLastMessageId(messageId);
    // A sender missing from the directory gets no row, though the last id has already moved on.
    if (!sender)
        return;

    auto* row = new messageItem(tab);
    row->setIdentifier(messageId);
    row->setName(sender->contactName());
    row->setSurname(sender->contactSurname());
    // Escaping comes first: done after linkify, it would turn the link markup into visible text.
    row->setContent(linkify(escapeHtml(message)));
    row->setDate(created);
    row->setTime(created.toString(timeFormat));
    tab->addMessage(row);

    // Alerts are for messages by others, in a room that is not the current one, outside a page
    // load.
    if (m_page && roomId != m_tabs->currentTabId() && !tab->blocked() && senderId != ownId)
        alert(sender->contactName() + QLatin1Char(' ') + sender->contactSurname(), message);
}

// The four reactions are separate settings and may all happen for one message.
void chat::alert(const QString& title, const QString& text)
{
    core* c = core::instance();
    if (c->tipWhenChatMessageReceived())
        c->showTrayMessage(title, text);
    if (c->playSoundOnChatMessage()) {
        // The sound is loaded at the first alert that needs it and kept for later ones.
        if (!m_sound) {
            m_sound = new QSoundEffect(this);
            m_sound->setSource(QUrl(QStringLiteral("qrc:/other/ui/chat.wav")));
        }
        m_sound->play();
    }
    if (c->blinkWindowOnChatMessage())
        emit blink();
    if (c->raiseOnChatMessage())
        c->raiseWindow(qobject_cast<QQuickWindow*>(m_root));
}

// Adds a local line to the room. It has no service id, so it gets a random one and leaves the
// tab's last message id alone, which keeps it out of the duplicate check.
void chat::addNotice(roomTab* tab, const QString& text)
{
    auto* row = new messageItem(tab);
    row->setType(1);
    row->setIdentifier(QString::fromLatin1(randomId(16)));
    row->setName(tr("Notification"));
    row->setSurname(QString());
    row->setContent(linkify(escapeHtml(text)));
    const QDateTime now = QDateTime::currentDateTime();
    row->setDate(now);
    row->setTime(now.toString(timeFormat));
    tab->addMessage(row);
}

void chat::websocketRoomUserCreateFinished(QJsonObject object)
{
    const QString roomId = text(object, "pbx_chat_room_id");
    const QString userId = text(object, "pbx_user_id");
    qDebug() << "websocketRoomUserCreateFinished: " << object;
    if (!m_tabs)
        return;
    roomTab* tab = m_tabs->findTab(roomId);
    if (!tab)
        return;
    if (contactItem* row = directoryRow(userId)) {
        tab->addUser(row);
        addNotice(tab, tr("%1 %2 arrived").arg(row->contactName(), row->contactSurname()));
    }
}

void chat::websocketRoomUserDeleteFinished(QJsonObject object)
{
    const QString roomId = text(object, "pbx_chat_room_id");
    const QString userId = text(object, "pbx_user_id");
    if (!m_tabs || userId.isEmpty())
        return;
    // When the own user leaves, the whole tab goes and there is nowhere to put a notice.
    if (userId == core::instance()->ownUserId()) {
        m_tabs->removeTab(roomId);
        return;
    }
    const QString key = userId + QStringLiteral("_user");
    m_tabs->removeMember(roomId, key);
    // Looked up after the member is removed, so that the notice goes to a tab that still exists.
    roomTab* tab = m_tabs->findTab(roomId);
    contactItem* row = directoryRow(userId);
    if (tab && row)
        addNotice(tab, row->contactName() + QLatin1Char(' ') + row->contactSurname() + tr(" left the room"));
}
