#pragma once

#include "listmodel.h"

class deviceItem : public listItem {
    Q_OBJECT
public:
    explicit deviceItem(QObject* parent = nullptr);

    QString id() const override;
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString m_id;
};
