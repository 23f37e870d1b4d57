#pragma once

#include "listmodel.h"

// One calendar of a presence profile; entries this client creates go to the
// first calendar whose origin is "api".
class calendarItem : public listItem {
    Q_OBJECT
public:
    enum Roles { IdentifierRole = 257, OriginRole };

    explicit calendarItem(QObject* parent = nullptr);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString origin() const { return m_origin; }
    void setIdentifier(const QString& value);
    void setOrigin(const QString& value);

private:
    QString m_identifier;
    QString m_origin;
};
