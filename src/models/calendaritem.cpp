/*
 * Exposes a calendar's identifier and origin as list roles, with setters that stay silent when the
 * value is unchanged.
 */
#include "calendaritem.h"

#include "rowfield.h"

calendarItem::calendarItem(QObject* parent) : listItem(parent) {}

QVariant calendarItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case OriginRole: return m_origin;
    default: return QVariant();
    }
}

QHash<int, QByteArray> calendarItem::roleNames() const
{
    return {{IdentifierRole, "identifier"}, {OriginRole, "origin"}};
}

void calendarItem::setIdentifier(const QString& value)
{
    // id() returns this same field, so a new identifier also changes the row's id.
    if (changeField(m_identifier, value))
        changed();
}

void calendarItem::setOrigin(const QString& value)
{
    if (changeField(m_origin, value))
        changed();
}
