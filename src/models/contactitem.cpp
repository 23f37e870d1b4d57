#include "contactitem.h"

contactItem::contactItem(QObject* parent) : listItem(parent) {}

contactItem::contactItem(const QString& identifier, QObject* parent) : listItem(parent), m_id(identifier) {}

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

namespace {
bool assign(QString& member, const QString& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

void contactItem::setContactName(const QString& value)
{
    if (assign(m_contactName, value))
        emit dataChanged();
}

void contactItem::setContactSurname(const QString& value)
{
    if (assign(m_contactSurname, value))
        emit dataChanged();
}

void contactItem::setContactAvatar(const QString& value)
{
    if (assign(m_contactAvatar, value))
        emit dataChanged();
}

void contactItem::setContactAvatarId(const QString& value)
{
    if (assign(m_contactAvatarId, value))
        emit dataChanged();
}

void contactItem::setActiveEventIcon(const QString& value)
{
    if (assign(m_activeEventIcon, value))
        emit dataChanged();
}

void contactItem::setActiveEventColor(const QString& value)
{
    if (assign(m_activeEventColor, value))
        emit dataChanged();
}
