#include "callmodeitem.h"

callModeItem::callModeItem(QObject* parent) : listItem(parent) {}

QString callModeItem::id() const
{
    return m_id;
}

QVariant callModeItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> callModeItem::roleNames() const
{
    return {};
}
