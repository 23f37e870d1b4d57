#include "ciditem.h"

cidItem::cidItem(QObject* parent) : listItem(parent) {}

QString cidItem::id() const
{
    return m_id;
}

QVariant cidItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> cidItem::roleNames() const
{
    return {};
}
