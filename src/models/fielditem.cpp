#include "fielditem.h"

fieldItem::fieldItem(QObject* parent) : listItem(parent) {}

QString fieldItem::id() const
{
    return m_id;
}

QVariant fieldItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> fieldItem::roleNames() const
{
    return {};
}
