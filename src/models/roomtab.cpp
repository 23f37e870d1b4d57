#include "roomtab.h"

roomTab::roomTab(QObject* parent) : listItem(parent) {}

QString roomTab::id() const
{
    return m_id;
}

QVariant roomTab::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> roomTab::roleNames() const
{
    return {};
}
