#include "calltab.h"

callTab::callTab(QObject* parent) : listItem(parent) {}

QString callTab::id() const
{
    return m_id;
}

QVariant callTab::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> callTab::roleNames() const
{
    return {};
}
