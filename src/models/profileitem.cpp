#include "profileitem.h"

profileItem::profileItem(QObject* parent) : listItem(parent) {}

QString profileItem::id() const
{
    return m_id;
}

QVariant profileItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> profileItem::roleNames() const
{
    return {};
}
