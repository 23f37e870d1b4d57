#include "memberitem.h"

memberItem::memberItem(QObject* parent) : listItem(parent) {}

QString memberItem::id() const
{
    return m_id;
}

QVariant memberItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> memberItem::roleNames() const
{
    return {};
}
