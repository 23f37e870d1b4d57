/*
 * Holds an account or device entry that can be offered as a choice, with its values readable by
 * role. automationItem uses such rows for its selected accounts and stores their id and label.
 */
#include "callmodeitem.h"

#include "rowfield.h"

callModeItem::callModeItem(QObject* parent) : listItem(parent) {}

// Fills the fields directly, so no change is reported; status and device type are not taken here
// and need their setters.
callModeItem::callModeItem(const QString& identifier, const QString& name, const QString& label, QObject* parent)
    : listItem(parent), m_identifier(identifier), m_name(name), m_label(label)
{
}

QVariant callModeItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    // Both roles give the same text, so a view can bind to either "name" or "accountName", and one
    // setName() call updates both.
    case NameRole:
    case AccountNameRole: return m_name;
    case StatusRole: return m_status;
    case LabelRole: return m_label;
    case DeviceTypeRole: return m_deviceType;
    default: return QVariant();
    }
}

QHash<int, QByteArray> callModeItem::roleNames() const
{
    return {{IdentifierRole, "identifier"}, {NameRole, "name"},   {AccountNameRole, "accountName"},
            {StatusRole, "status"},         {LabelRole, "label"}, {DeviceTypeRole, "deviceType"}};
}

void callModeItem::setId(const QString& value)
{
    if (changeField(m_identifier, value))
        changed();
}

void callModeItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void callModeItem::setLabel(const QString& value)
{
    if (changeField(m_label, value))
        changed();
}

void callModeItem::setStatus(int value)
{
    if (changeField(m_status, value))
        changed();
}

void callModeItem::setDeviceType(const QString& value)
{
    if (changeField(m_deviceType, value))
        changed();
}
