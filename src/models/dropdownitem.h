#pragma once

#include "listmodel.h"

// Generic row of a drop-down list: the text shown, an index and a value.
class dropdownItem : public listItem {
    Q_OBJECT
public:
    enum Roles { NameRole = 257, IndexRole };

    explicit dropdownItem(QObject* parent = nullptr);
    dropdownItem(const QString& name, QObject* parent = nullptr);

    QString id() const override { return m_name; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString name() const { return m_name; }
    QString value() const { return m_value; }
    int index() const { return m_index; }
    // Sets name and value alike and always notifies.
    void setName(const QString& text);
    void setIndex(int index);

private:
    QString m_name;
    QString m_value;
    int m_index = 0;
};
