#include "scheduleitem.h"

scheduleItem::scheduleItem(QObject* parent) : listItem(parent) {}

QString scheduleItem::id() const
{
    return m_id;
}

QVariant scheduleItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> scheduleItem::roleNames() const
{
    return {};
}
