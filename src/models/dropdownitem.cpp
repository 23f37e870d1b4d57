/*
 * Serves a drop-down row's text and index to views, with name and value set together and an index
 * change announced only when the number differs.
 */
#include "dropdownitem.h"

dropdownItem::dropdownItem(QObject* parent) : listItem(parent) {}

dropdownItem::dropdownItem(const QString& name, QObject* parent) : listItem(parent), m_name(name), m_value(name) {}

QVariant dropdownItem::data(int role) const
{
    switch (role) {
    case NameRole: return m_name;
    case IndexRole: return m_index;
    default: return QVariant();
    }
}

QHash<int, QByteArray> dropdownItem::roleNames() const
{
    return {{NameRole, "name"}, {IndexRole, "yod_index"}};
}

void dropdownItem::setName(const QString& text)
{
    m_name = text;
    m_value = text;
    changed();
}

void dropdownItem::setIndex(int index)
{
    // A new row starts at 0, so setIndex(0) on it signals nothing.
    if (m_index == index)
        return;
    m_index = index;
    changed();
}
