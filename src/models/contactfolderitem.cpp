#include "contactfolderitem.h"

contactFolderItem::contactFolderItem(QObject* parent) : listItem(parent) {}

QString contactFolderItem::id() const
{
    return m_id;
}

QVariant contactFolderItem::data(int) const
{
    return QVariant();
}

QHash<int, QByteArray> contactFolderItem::roleNames() const
{
    return {};
}
