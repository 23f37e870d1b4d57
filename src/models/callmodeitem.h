#pragma once

#include "listmodel.h"

// One phone account of the user (a call mode): the softphone's account or a
// desk phone's.
class callModeItem : public listItem {
    Q_OBJECT
public:
    enum Roles { IdentifierRole = 257, NameRole, AccountNameRole, StatusRole, LabelRole, DeviceTypeRole };

    explicit callModeItem(QObject* parent = nullptr);
    callModeItem(const QString& identifier, const QString& name, const QString& label, QObject* parent = nullptr);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString name() const { return m_name; }
    // Text of the menus and name of the account's devices.
    QString label() const { return m_label; }
    int status() const { return m_status; }
    QString deviceType() const { return m_deviceType; }

    void setId(const QString& value);
    void setName(const QString& value);
    void setLabel(const QString& value);
    void setStatus(int value);
    void setDeviceType(const QString& value);

private:
    QString m_identifier;
    QString m_name;
    int m_status = 0;
    QString m_label;
    QString m_deviceType;
};
