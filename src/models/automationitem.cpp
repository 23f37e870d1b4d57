#include "automationitem.h"

automationItem::automationItem(QObject* parent) : listItem(parent) {}

QString automationItem::id() const
{
    return m_id;
}

QVariant automationItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> automationItem::roleNames() const
{
    return {};
}

void automationItem::fromJson(const QByteArray& json)
{
    Q_UNUSED(json)
}
