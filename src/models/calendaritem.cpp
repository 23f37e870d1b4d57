#include "calendaritem.h"

calendarItem::calendarItem(QObject* parent) : listItem(parent) {}

QString calendarItem::id() const
{
    return m_id;
}

QVariant calendarItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> calendarItem::roleNames() const
{
    return {};
}
