#pragma once

#include "listmodel.h"

class historyItem : public listItem {
    Q_OBJECT
public:
    explicit historyItem(QObject* parent = nullptr);

    QString id() const override;
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString m_id;
};
