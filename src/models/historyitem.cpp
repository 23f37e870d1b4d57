#include "historyitem.h"

historyItem::historyItem(QObject* parent) : listItem(parent) {}

QString historyItem::id() const
{
    return m_id;
}

QVariant historyItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> historyItem::roleNames() const
{
    return {};
}
