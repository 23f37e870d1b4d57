#pragma once

#include "listmodel.h"

class contactItem : public listItem {
    Q_OBJECT
public:
    explicit contactItem(QObject* parent = nullptr);

    QString id() const override;
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString m_id;
};
