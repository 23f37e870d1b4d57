/*
 * Connects the voicemail list to the portal and to the event channel, on top of the list handling
 * in recordsModule. The mailbox reply comes first: it supplies the id that the page, audio, remove
 * and clear requests carry, and then asks for the next page. Replies are checked against the
 * pending request or the current mailbox where needed and passed on to the base class, while
 * importObject turns a JSON entry into a row. Voicemails announced over the websocket are added
 * directly, without fetching a page.
 */
#include "voicemails.h"

#include "accessmanager.h"
#include "contactitem.h"
#include "core.h"
#include "functions.h"
#include "recorditem.h"
#include "websocket.h"

#include <QJsonDocument>
#include <QQuickWindow>

voicemails::voicemails(QObject* qmlRoot, QObject* parent)
    : recordsModule(qmlRoot, parent, QStringLiteral("voicemails"), QStringLiteral("voicemailsList"),
                    QStringLiteral("voicemail"), true)
{
    // The event channel is optional here: if core has no websocket at construction time, this
    // object stays unconnected to it, and one created later is not picked up.
    if (::websocket* events = core::instance()->websocket)
        connect(events, &websocket::websocketMessageWaitingFinished, this,
                &voicemails::websocketMessageWaitingFinished, Qt::UniqueConnection);
    accessManager* network = accessManager::instance();
    connect(network, &accessManager::browseMailboxFinished, this, &voicemails::browseMailboxFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::browseVoicemailsFinished, this, &voicemails::browseVoicemailsFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::downloadVoicemailFinished, this, &voicemails::downloadVoicemailFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::removeVoicemailFinished, this, &voicemails::removeVoicemailFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::clearVoicemailsFinished, this, &voicemails::clearVoicemailsFinished,
            Qt::UniqueConnection);
    connectQml(qmlRoot, SIGNAL(voicemailsReady()), this, SLOT(moduleReady()));
}

void voicemails::removeAll()
{
    // Without a mailbox there is nothing to clear (the path would name none).
    if (m_mailboxId.isEmpty())
        return;
    // Marks the clear as pending before it is sent; clearVoicemailsFinished asks takeClearReply
    // for that mark and ignores a reply without it.
    clearRequested();
    accessManager::instance()->clearVoicemailsRequest(m_mailboxId);
}

void voicemails::clearVoicemailsFinished(const QString& mailboxId)
{
    // The mailbox is compared first, so a reply for another mailbox does not reach takeClearReply
    // and cannot use up the pending mark.
    if (mailboxId != m_mailboxId || !takeClearReply())
        return;
    setEntriesCount(0);
    m_pageNo = 0;
    clean();
    // An emptied mailbox has no further pages to fetch.
    setListEnd(true);
}

// Message ids are sent together with a mailbox id, so a reply for a mailbox no longer shown must
// not remove a row here.
void voicemails::removeVoicemailFinished(const QString& mailboxId, const QString& id)
{
    if (mailboxId == m_mailboxId)
        removeConfirmed(id);
}

void voicemails::browseMailboxFinished(const QByteArray& buff)
{
    // The id is stored before the page is asked for, because requestPage reads it. A reply without
    // uniqueid leaves it empty, and removeAll then does nothing.
    m_mailboxId = jsonText(QJsonDocument::fromJson(buff).object(), QStringLiteral("uniqueid"));
    sendNextPage();
}

void voicemails::browseVoicemailsFinished(const QByteArray& buff)
{
    if (!takePageReply())
        return;
    pageReplied(QJsonDocument::fromJson(buff).object(), QStringLiteral("voicemails"));
}

// The row is added and the total raised by one before the view is rebuilt, so the rebuild sees
// both. The count of new entries grows only while the page is hidden, since a visible page already
// shows the arrival.
void voicemails::websocketMessageWaitingFinished(const QJsonObject& reply)
{
    importObject(reply);
    core* c = core::instance();
    c->setVoicemailEntriesCount(c->voicemailEntriesCount() + 1);
    rebuildView();
    if (pageHidden())
        c->setVoicemailNewEntries(c->voicemailNewEntries() + 1);
    if (c->tipWhenNewVoicemail())
        c->showTrayMessage(tr("Information"), tr("new voicemail arrived"));
    // The cast gives null if the root object is not a window.
    if (c->raiseOnVoicemail())
        c->raiseWindow(qobject_cast<QQuickWindow*>(m_root));
}

void voicemails::downloadVoicemailFinished(const QByteArray& buff, const QString& id, const QString& path,
                                           bool autoplay)
{
    audioReplied(buff, id, path, autoplay);
}

void voicemails::requestPage(int pageNo)
{
    accessManager::instance()->browseVoicemailsRequest(m_mailboxId, uint(pageNo));
}

void voicemails::requestAudio(const QString& path, const QString& id, bool mp3, bool autoplay)
{
    accessManager::instance()->downloadVoicemailRequest(m_mailboxId, path, id, mp3, autoplay);
}

void voicemails::requestRemove(const QString& id)
{
    accessManager::instance()->removeVoicemailRequest(m_mailboxId, id);
}

QString voicemails::todayText() const
{
    return tr("Today");
}

uint voicemails::entriesCount() const
{
    return core::instance()->voicemailEntriesCount();
}

void voicemails::setEntriesCount(uint value)
{
    core::instance()->setVoicemailEntriesCount(value);
}

// Appends one row to m_entries and leaves the view alone; websocketMessageWaitingFinished
// therefore rebuilds it afterwards.
void voicemails::importObject(const QJsonObject& object)
{
    QString name;
    QString number;
    splitCallerId(jsonText(object, QStringLiteral("callerid")), &name, &number);
    const QString contactId = jsonText(object, QStringLiteral("remote_pbx_contact_id"));
    // Contacts are looked up under the id with a suffix, so id 42 is searched as 42_contact. A
    // match replaces the name from the caller id, while the number stays as received.
    if (!contactId.isEmpty())
        if (const contactItem* contact = core::instance()->contactById(contactId + QStringLiteral("_contact")))
            name = contact->contactName() + QLatin1Char(' ') + contact->contactSurname();

    auto* row = new recordItem(this);
    row->setIdentifier(jsonText(object, QStringLiteral("id")));
    row->setDirection(QStringLiteral("IN"));
    row->setName(name);
    row->setCallerId(number);
    // A missing or unreadable duration becomes 0.
    row->setDuration(jsonText(object, QStringLiteral("duration")).toUInt());
    // Converted to local time before the hour is taken: a stamp of 23:30 UTC reads 00:30 on the
    // next day at UTC+1. An unreadable stamp gives an invalid date and an empty time text.
    const QDateTime date =
        QDateTime::fromString(jsonText(object, QStringLiteral("datetime")), Qt::ISODate).toLocalTime();
    row->setDate(date);
    row->setTime(date.toString(QStringLiteral("hh:mm")));
    row->setCollapsed(false);
    m_entries.append(row);
}
