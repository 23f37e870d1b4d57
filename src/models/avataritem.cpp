#include "avataritem.h"

avatarItem::avatarItem(QObject* parent) : listItem(parent) {}

QString avatarItem::id() const
{
    return m_id;
}

QVariant avatarItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> avatarItem::roleNames() const
{
    return {};
}
