/*
 * Answers role queries for a device row and turns field writes into change notices. The setters
 * pass the member and the new value to changeField and call changed() only when it returns true.
 * copyFrom and clone go through those same setters, so a copy is filled by the path that ordinary
 * updates take.
 */
#include "deviceitem.h"

#include "rowfield.h"

deviceItem::deviceItem(QObject* parent) : listItem(parent) {}

QVariant deviceItem::data(int role) const
{
    switch (role) {
    case ChannelIdRole: return m_channelId;
    // Two roles read one member, so "name" and "deviceName" cannot show different texts.
    case NameRole:
    case DeviceNameRole: return m_name;
    case AccountIdRole: return m_accountId;
    case StateTextRole: return m_stateText;
    case StateRole: return m_state;
    case EnabledRole: return m_enabled;
    case PjsipCallIdRole: return m_pjsipCallId;
    case DeviceTypeRole: return m_deviceType;
    default: return QVariant();
    }
}

QHash<int, QByteArray> deviceItem::roleNames() const
{
    return {{ChannelIdRole, "deviceChannelId"}, {NameRole, "name"},
            {DeviceNameRole, "deviceName"},     {AccountIdRole, "deviceAccountId"},
            {StateTextRole, "deviceStateText"}, {StateRole, "deviceState"},
            {EnabledRole, "deviceEnabled"},     {PjsipCallIdRole, "devicePjsipCallId"},
            {DeviceTypeRole, "deviceType"}};
}

void deviceItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void deviceItem::setDeviceName(const QString& value)
{
    setName(value);
}

void deviceItem::setChannelId(const QString& value)
{
    // id() returns this member, so a new channel id also changes the row's id.
    if (changeField(m_channelId, value))
        changed();
}

void deviceItem::setAccountId(const QString& value)
{
    if (changeField(m_accountId, value))
        changed();
}

void deviceItem::setStateText(const QString& value)
{
    if (changeField(m_stateText, value))
        changed();
}

void deviceItem::setState(int value)
{
    if (changeField(m_state, value))
        changed();
}

void deviceItem::setEnabled(bool value)
{
    if (changeField(m_enabled, value))
        changed();
}

void deviceItem::setPjsipCallId(int value)
{
    if (changeField(m_pjsipCallId, value))
        changed();
}

void deviceItem::setDeviceType(const QString& value)
{
    if (changeField(m_deviceType, value))
        changed();
}

void deviceItem::copyFrom(const deviceItem* other)
{
    // A null source or the row itself leaves all fields as they are.
    if (!other || other == this)
        return;
    // This call and the next write the same member from the same text, so the second has nothing
    // left to change.
    setDeviceName(other->deviceName());
    setName(other->name());
    setChannelId(other->channelId());
    setAccountId(other->accountId());
    setStateText(other->stateText());
    setState(other->state());
    setEnabled(other->enabled());
    setPjsipCallId(other->pjsipCallId());
    setDeviceType(other->deviceType());
}

deviceItem* deviceItem::clone(QObject* parent) const
{
    // The copy belongs to the given parent, not to this row's; with a null parent the caller must
    // delete it.
    auto* copy = new deviceItem(parent);
    copy->copyFrom(this);
    return copy;
}
