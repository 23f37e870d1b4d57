/*
 * Holds the values of one queue agent and hands them to a view by role number. data() turns a role
 * into a field, and roleNames() gives the same role the name that view code binds to, so the two
 * tables must cover the same roles. The setters pass the new value to changeField and call
 * changed() only when it returns true.
 */
#include "memberitem.h"

#include "rowfield.h"

memberItem::memberItem(QObject* parent) : listItem(parent) {}

QVariant memberItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case NameRole: return m_name;
    case UserIdRole: return m_userId;
    case QueueIdRole: return m_queueId;
    case PenaltyRole: return m_penalty;
    case PausedRole: return m_paused;
    case PriorityRole: return m_priority;
    case CallsTakenRole: return m_callsTaken;
    case LastCallRole: return m_lastCall;
    case SkillsRole: return m_skills;
    case ContactStatusRole: return m_contactStatus;
    case RemoteNameRole: return m_remoteName;
    case RemoteNumberRole: return m_remoteNumber;
    // Qt's built-in roles, such as Qt::DisplayRole (0), end up here too, since the roles of this
    // class start at 257.
    default: return QVariant();
    }
}

// A role left out here can still be read through data() by number, but view code has no name for
// it.
QHash<int, QByteArray> memberItem::roleNames() const
{
    return {{IdentifierRole, "identifier"},
            {NameRole, "name"},
            {UserIdRole, "userId"},
            {QueueIdRole, "queueId"},
            {PenaltyRole, "penalty"},
            {PausedRole, "paused"},
            {PriorityRole, "priority"},
            {CallsTakenRole, "callsTaken"},
            {LastCallRole, "lastCall"},
            {SkillsRole, "skills"},
            {ContactStatusRole, "contactStatus"},
            {RemoteNameRole, "remoteName"},
            {RemoteNumberRole, "remoteNumber"}};
}

// id() returns this field, so a new value also changes the id the row answers with.
void memberItem::setIdentifier(const QString& value)
{
    if (changeField(m_identifier, value))
        changed();
}

void memberItem::setUserId(const QString& value)
{
    if (changeField(m_userId, value))
        changed();
}

void memberItem::setQueueId(const QString& value)
{
    if (changeField(m_queueId, value))
        changed();
}

void memberItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void memberItem::setRemoteName(const QString& value)
{
    if (changeField(m_remoteName, value))
        changed();
}

void memberItem::setRemoteNumber(const QString& value)
{
    if (changeField(m_remoteNumber, value))
        changed();
}

void memberItem::setPenalty(int value)
{
    if (changeField(m_penalty, value))
        changed();
}

// The member list sorts by this value, but the setter itself moves no row.
void memberItem::setPriority(int value)
{
    if (changeField(m_priority, value))
        changed();
}

void memberItem::setCallsTaken(int value)
{
    if (changeField(m_callsTaken, value))
        changed();
}

// The value is an age in seconds that nothing here advances, so it grows stale until the caller
// sets it again.
void memberItem::setLastCall(int value)
{
    if (changeField(m_lastCall, value))
        changed();
}

void memberItem::setSkills(int value)
{
    if (changeField(m_skills, value))
        changed();
}

void memberItem::setContactStatus(int value)
{
    if (changeField(m_contactStatus, value))
        changed();
}

void memberItem::setPaused(bool value)
{
    if (changeField(m_paused, value))
        changed();
}
