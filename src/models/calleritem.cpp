#include "calleritem.h"

callerItem::callerItem(QObject* parent) : listItem(parent) {}

QString callerItem::id() const
{
    return m_id;
}

QVariant callerItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> callerItem::roleNames() const
{
    return {};
}
