/*
 * Serves one avatar's id, active flag and path to views by role, and reports a change only when a
 * setter alters the value.
 */
#include "avataritem.h"

#include "rowfield.h"

avatarItem::avatarItem(QObject* parent) : listItem(parent) {}

QVariant avatarItem::data(int role) const
{
    switch (role) {
    case IdRole: return m_id;
    case ActiveRole: return m_active;
    case PathRole: return m_path;
    default: return QVariant();
    }
}

QHash<int, QByteArray> avatarItem::roleNames() const
{
    // Views have to use the prefixed names, for example yod_path for the value behind PathRole.
    return {{IdRole, "yod_id"}, {ActiveRole, "yod_active"}, {PathRole, "yod_path"}};
}

void avatarItem::setId(const QString& value)
{
    if (changeField(m_id, value))
        changed();
}

void avatarItem::setPath(const QString& value)
{
    if (changeField(m_path, value))
        changed();
}

void avatarItem::setActive(bool value)
{
    if (changeField(m_active, value))
        changed();
}
