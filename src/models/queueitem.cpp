#include "queueitem.h"

queueItem::queueItem(QObject* parent) : listItem(parent) {}

QString queueItem::id() const
{
    return m_id;
}

QVariant queueItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> queueItem::roleNames() const
{
    return {};
}
