/*
 * Keeps the values of one folder row, announces changes from its setters and answers a view's
 * reads by role.
 */
#include "contactfolderitem.h"

#include "rowfield.h"

contactFolderItem::contactFolderItem(QObject* parent) : listItem(parent) {}

// Sets the id directly, without changed(): a row under construction is in no model yet, so there
// is nobody to tell.
contactFolderItem::contactFolderItem(const QString& folderId, QObject* parent) : listItem(parent), m_id(folderId) {}

QVariant contactFolderItem::data(int role) const
{
    switch (role) {
    case IdRole: return m_id;
    case NameRole: return m_name;
    case HighlightedRole: return m_highlighted;
    case ExpandedRole: return m_expanded;
    case GroupTypeRole: return m_groupType;
    case EmptyRole: return m_empty;
    default: return QVariant();
    }
}

// The names carry the prefix "yod_", so a delegate binds to "yod_name" and not to "name".
QHash<int, QByteArray> contactFolderItem::roleNames() const
{
    // Built once and shared by every model of these rows.
    static const QHash<int, QByteArray> names{{IdRole, "yod_id"},
            {NameRole, "yod_name"},
            {HighlightedRole, "yod_highlighted"},
            {ExpandedRole, "yod_expanded"},
            {GroupTypeRole, "yod_groupType"},
            {EmptyRole, "yod_empty"}};
    // The returned copy shares its data with the static table, as Qt containers do, so a call
    // costs no rebuild.
    return names;
}

// Changes the key that id() returns, so a lookup by the old id no longer fits this row.
void contactFolderItem::setId(const QString& value)
{
    if (changeField(m_id, value))
        changed();
}

void contactFolderItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void contactFolderItem::setExpanded(bool value)
{
    if (changeField(m_expanded, value))
        changed();
}

void contactFolderItem::setHighlighted(bool value)
{
    if (changeField(m_highlighted, value))
        changed();
}

void contactFolderItem::setEmpty(bool value)
{
    if (changeField(m_empty, value))
        changed();
}

void contactFolderItem::setGroupType(int value)
{
    if (changeField(m_groupType, value))
        changed();
}
