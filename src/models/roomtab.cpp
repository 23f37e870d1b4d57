/*
 * Keeps one chat room as a list row that holds two models of its own, one for the members and one
 * for the message lines. Views read the fields and both models through data() under the names from
 * roleNames(). Setters built on changeField() call changed() just when the value differs, while
 * the first three assign silently. addUser() and addMessage() fill the two models.
 */
#include "roomtab.h"

#include "contactitem.h"
#include "messageitem.h"
#include "rowfield.h"

roomTab::roomTab(QObject* parent) : listItem(parent)
{
    m_users = new listModel(new contactItem, this);
    m_messages = new listModel(new messageItem, this);
}

QVariant roomTab::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case NameRole: return m_name;
    // Handed out as QObject pointers, a type that QVariant and QML handle without further
    // registration.
    case UsersRole: return QVariant::fromValue(static_cast<QObject*>(m_users));
    case MessagesRole: return QVariant::fromValue(static_cast<QObject*>(m_messages));
    case CreatedRole: return m_created;
    case OwnerIdRole: return m_ownerId;
    case LastMessageIdRole: return m_lastMessageId;
    case EndRole: return m_end;
    case ChunksCountRole: return m_chunksCount;
    case BlockedRole: return m_blocked;
    case InitialisedRole: return m_initialised;
    case ExpectedMessagesCountRole: return m_expectedMessagesCount;
    default: return QVariant();
    }
}

QHash<int, QByteArray> roomTab::roleNames() const
{
    return {{IdentifierRole, "roomIdentifier"},
            {NameRole, "roomName"},
            {UsersRole, "roomUsers"},
            {MessagesRole, "roomMessages"},
            {CreatedRole, "roomCreated"},
            {OwnerIdRole, "roomOwnerId"},
            {LastMessageIdRole, "roomLastMessageId"},
            {EndRole, "roomEnd"},
            {ChunksCountRole, "roomChunksCount"},
            {BlockedRole, "roomBlocked"},
            {InitialisedRole, "roomInitialised"},
            {ExpectedMessagesCountRole, "roomExpectedMessagesCount"}};
}

// id() returns this value and no signal tells of a later change, so set it before the room goes
// into a model.
void roomTab::setIdentifier(const QString& value)
{
    m_identifier = value;
}

void roomTab::setCreated(const QDateTime& value)
{
    m_created = value;
}

void roomTab::setName(const QString& value)
{
    m_name = value;
}

void roomTab::setOwnerId(const QString& value)
{
    if (changeField(m_ownerId, value))
        changed();
}

void roomTab::setLastMessageId(const QString& value)
{
    if (changeField(m_lastMessageId, value))
        changed();
}

void roomTab::setEnd(bool value)
{
    if (changeField(m_end, value))
        changed();
}

void roomTab::setBlocked(bool value)
{
    if (changeField(m_blocked, value))
        changed();
}

void roomTab::setInitialised(bool value)
{
    if (changeField(m_initialised, value))
        changed();
}

void roomTab::setExpectedMessagesCount(int value)
{
    if (changeField(m_expectedMessagesCount, value))
        changed();
}

// The directory row is copied, not kept: a later change to it reaches the member row only through
// another call.
void roomTab::addUser(const contactItem* directoryRow)
{
    if (!directoryRow)
        return;
    auto* member = static_cast<contactItem*>(m_users->find(directoryRow->id()));
    const bool isNew = !member;
    if (isNew)
        member = new contactItem(directoryRow->id(), this);
    member->setContactName(directoryRow->contactName());
    member->setContactSurname(directoryRow->contactSurname());
    member->setExtensionNumber(directoryRow->extensionNumber());
    member->setContactId(directoryRow->contactId());
    // Added after its fields are filled, so the model does not take in a half-empty row.
    if (isNew)
        m_users->appendRow(member);
}

void roomTab::addMessage(messageItem* row)
{
    if (!row)
        return;
    // Just row 0 is compared. With 120 there, 95 goes to the end, while 121 or a second 120 goes
    // on top. Rows at the end are not sorted among themselves, so add an older page newest first:
    // 95, then 94.
    auto* newest = static_cast<messageItem*>(m_messages->getRow(0));
    if (newest && row->identifier().toLongLong() < newest->identifier().toLongLong())
        m_messages->appendRow(row);
    else
        m_messages->prependRow(row);
}
