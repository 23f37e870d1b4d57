#include "deviceitem.h"

deviceItem::deviceItem(QObject* parent) : listItem(parent) {}

QString deviceItem::id() const
{
    return m_id;
}

QVariant deviceItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> deviceItem::roleNames() const
{
    return {};
}
