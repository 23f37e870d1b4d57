#include "messageitem.h"

messageItem::messageItem(QObject* parent) : listItem(parent) {}

QString messageItem::id() const
{
    return m_id;
}

QVariant messageItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> messageItem::roleNames() const
{
    return {};
}
