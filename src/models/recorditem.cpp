#include "recorditem.h"

recordItem::recordItem(QObject* parent) : listItem(parent) {}

QString recordItem::id() const
{
    return m_id;
}

QVariant recordItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> recordItem::roleNames() const
{
    return {};
}
