#include "contactitem.h"

contactItem::contactItem(QObject* parent) : listItem(parent) {}

QString contactItem::id() const
{
    return m_id;
}

QVariant contactItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> contactItem::roleNames() const
{
    return {};
}
