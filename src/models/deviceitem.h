#pragma once

#include "listmodel.h"

// One device or channel of a call; also a row of the user's phone devices.
class deviceItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        ChannelIdRole = 257,
        NameRole,
        DeviceNameRole,
        AccountIdRole,
        StateTextRole,
        StateRole,
        EnabledRole,
        PjsipCallIdRole,
        DeviceTypeRole
    };

    explicit deviceItem(QObject* parent = nullptr);

    QString id() const override { return m_channelId; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // name and deviceName are one field.
    Q_INVOKABLE QString deviceName() const { return m_name; }
    Q_INVOKABLE QString name() const { return m_name; }
    Q_INVOKABLE QString channelId() const { return m_channelId; }
    Q_INVOKABLE QString accountId() const { return m_accountId; }
    Q_INVOKABLE QString stateText() const { return m_stateText; }
    // A YODTypes::ChannelStatusType value.
    Q_INVOKABLE int state() const { return m_state; }
    // Internal call id of the device's softphone call; -1 for none.
    Q_INVOKABLE int pjsipCallId() const { return m_pjsipCallId; }
    Q_INVOKABLE bool enabled() const { return m_enabled; }
    Q_INVOKABLE QString deviceType() const { return m_deviceType; }

    void setName(const QString& value);
    void setDeviceName(const QString& value);
    void setChannelId(const QString& value);
    void setAccountId(const QString& value);
    void setStateText(const QString& value);
    void setState(int value);
    void setEnabled(bool value);
    void setPjsipCallId(int value);
    void setDeviceType(const QString& value);

    // Copies every field through the setters, so each change signals.
    void copyFrom(const deviceItem* other);
    deviceItem* clone(QObject* parent) const;

private:
    QString m_name;
    QString m_channelId;
    QString m_accountId;
    QString m_stateText;
    int m_state = 0;
    bool m_enabled = true;
    int m_pjsipCallId = -1;
    QString m_deviceType;
};
