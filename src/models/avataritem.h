#pragma once

#include "listmodel.h"

// One uploaded picture of the own user.
class avatarItem : public listItem {
    Q_OBJECT
public:
    enum Roles { IdRole = 257, ActiveRole, PathRole };

    explicit avatarItem(QObject* parent = nullptr);

    QString id() const override { return m_id; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // File URL of the cached image.
    QString path() const { return m_path; }
    bool active() const { return m_active; }

    void setId(const QString& value);
    void setPath(const QString& value);
    void setActive(bool value);

private:
    QString m_id;
    QString m_path;
    bool m_active = false;
};
