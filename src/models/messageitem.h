#pragma once

#include "listmodel.h"

#include <QDateTime>

// One line of a chat room: a message (type 0) or a notice line (type 1).
class messageItem : public listItem {
    Q_OBJECT
public:
    enum Roles { IdentifierRole = 257, NameRole, SurnameRole, ContentRole, TimeRole, TypeRole };

    // A new row's identifier is the decimal text of a process-wide count of
    // the rows made so far, starting at 0.
    explicit messageItem(QObject* parent = nullptr);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    QString surname() const { return m_surname; }
    // Rich text: escaped, links wrapped.
    QString content() const { return m_content; }
    QString time() const { return m_time; }
    QDateTime date() const { return m_date; }
    int type() const { return m_type; }

    void setIdentifier(const QString& value);
    void setName(const QString& value);
    void setSurname(const QString& value);
    void setContent(const QString& value);
    void setTime(const QString& value);
    // No role shows the date: assigned without a signal.
    void setDate(const QDateTime& value);
    void setType(int value);

private:
    QString m_identifier;
    QString m_name;
    QString m_surname;
    QString m_content;
    QString m_time;
    QDateTime m_date;
    int m_type = 0;
};
