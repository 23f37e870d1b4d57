#pragma once

#include "listmodel.h"

class automationItem : public listItem {
    Q_OBJECT
public:
    explicit automationItem(QObject* parent = nullptr);

    QString id() const override;
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString m_id;
};
