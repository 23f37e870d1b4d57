/*
 * Declares a list row that fills itself from stored JSON and shows its values through id(), data()
 * and roleNames().
 */
#pragma once

#include "listmodel.h"

class automationItem : public listItem {
    Q_OBJECT
public:
    explicit automationItem(QObject* parent = nullptr);

    QString id() const override;
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Fills this automation from its stored form.
    void fromJson(const QByteArray& json);

private:
    QString m_id;
};
