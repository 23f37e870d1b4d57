/*
 * Stores one chat line and numbers new rows from a counter. The id is drawn while the row is being
 * built, so it is there before any setter has run, and setIdentifier() can replace it later.
 * Setters of fields with a role call changed() when changeField returns true.
 */
#include "messageitem.h"

#include "rowfield.h"

namespace {
qint64 nextRowNumber()
{
    // The static keeps its count between calls, and the post-increment hands out 0, then 1. It has
    // no lock, so rows are to be made on one thread.
    static qint64 made = 0;
    return made++;
}
} // namespace

messageItem::messageItem(QObject* parent) : listItem(parent), m_identifier(QString::number(nextRowNumber())) {}

QVariant messageItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case NameRole: return m_name;
    case SurnameRole: return m_surname;
    case ContentRole: return m_content;
    case TimeRole: return m_time;
    case TypeRole: return m_type;
    default: return QVariant();
    }
}

QHash<int, QByteArray> messageItem::roleNames() const
{
    return {{IdentifierRole, "identifier"}, {NameRole, "name"}, {SurnameRole, "surname"},
            {ContentRole, "content"},       {TimeRole, "time"}, {TypeRole, "type"}};
}

// Uniqueness is up to the caller here: the counter does not know of ids set by hand.
void messageItem::setIdentifier(const QString& value)
{
    if (changeField(m_identifier, value))
        changed();
}

void messageItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void messageItem::setSurname(const QString& value)
{
    if (changeField(m_surname, value))
        changed();
}

void messageItem::setContent(const QString& value)
{
    if (changeField(m_content, value))
        changed();
}

void messageItem::setTime(const QString& value)
{
    if (changeField(m_time, value))
        changed();
}

void messageItem::setDate(const QDateTime& value)
{
    m_date = value;
}

void messageItem::setType(int value)
{
    if (changeField(m_type, value))
        changed();
}
