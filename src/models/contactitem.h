#pragma once

#include "listmodel.h"

class contactItem : public listItem {
    Q_OBJECT
public:
    explicit contactItem(QObject* parent = nullptr);
    explicit contactItem(const QString& identifier, QObject* parent = nullptr);

    QString id() const override;
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString contactName() const { return m_contactName; }
    void setContactName(const QString& value);
    QString contactSurname() const { return m_contactSurname; }
    void setContactSurname(const QString& value);
    QString contactAvatar() const { return m_contactAvatar; }
    void setContactAvatar(const QString& value);
    QString contactAvatarId() const { return m_contactAvatarId; }
    void setContactAvatarId(const QString& value);
    QString activeEventIcon() const { return m_activeEventIcon; }
    void setActiveEventIcon(const QString& value);
    QString activeEventColor() const { return m_activeEventColor; }
    void setActiveEventColor(const QString& value);

private:
    QString m_id;
    QString m_contactName;
    QString m_contactSurname;
    QString m_contactAvatar;
    QString m_contactAvatarId;
    QString m_activeEventIcon;
    QString m_activeEventColor = QStringLiteral("transparent");
};
