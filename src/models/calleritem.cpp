/*
 * Supplies the values of a waiting caller to list views. Most setters just store their value,
 * while those for wait time and wait colour call changed() when the value differs, so these two
 * can be updated on a row already on show.
 */
#include "calleritem.h"

#include "rowfield.h"

callerItem::callerItem(QObject* parent) : listItem(parent) {}

QVariant callerItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case PositionRole: return m_position;
    case AddedRole: return m_added;
    case NumberRole: return m_number;
    case NameRole: return m_name;
    case QueueIdRole: return m_queueId;
    case WaitTimeRole: return m_waitTime;
    case WaitColorRole: return m_waitColor;
    case QueueNameRole: return m_queueName;
    default: return QVariant();
    }
}

QHash<int, QByteArray> callerItem::roleNames() const
{
    return {{IdentifierRole, "identifier"}, {PositionRole, "position"},   {AddedRole, "added"},
            {NumberRole, "number"},         {NameRole, "name"},           {QueueIdRole, "queueId"},
            {WaitTimeRole, "waitTime"},     {WaitColorRole, "waitColor"}, {QueueNameRole, "queueName"}};
}

// Stores without a notice, as do the setters down to setPosition(); a view already showing the row
// is not told of the new value.
void callerItem::setIdentifier(const QString& value)
{
    m_identifier = value;
}

void callerItem::setAdded(const QString& value)
{
    m_added = value;
}

// The date has no role in data(), so views cannot read it; C++ code gets it through addedDate().
void callerItem::setAddedDate(const QDateTime& value)
{
    m_addedDate = value;
}

void callerItem::setNumber(const QString& value)
{
    m_number = value;
}

void callerItem::setQueueId(const QString& value)
{
    m_queueId = value;
}

void callerItem::setQueueName(const QString& value)
{
    m_queueName = value;
}

void callerItem::setName(const QString& value)
{
    m_name = value;
}

void callerItem::setPosition(int value)
{
    m_position = value;
}

void callerItem::setWaitColor(const QString& value)
{
    if (changeField(m_waitColor, value))
        changed();
}

// Setting the same time again causes no notice, so frequent updates are cheap.
void callerItem::setWaitTime(int value)
{
    if (changeField(m_waitTime, value))
        changed();
}
