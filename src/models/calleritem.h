/*
 * Declares a list row for call queues, which views read by role and C++ code reads through
 * getters. The descriptive fields are meant to be set before the row is shown, while wait time and
 * colour may change afterwards.
 */
#pragma once

#include "listmodel.h"

#include <QDateTime>

// One caller waiting in a call queue. Only the wait colour and the wait time
// notify: the rest is set while the row is filled from a reply.
class callerItem : public listItem {
    Q_OBJECT
public:
    // Numbering starts at 257, one above Qt::UserRole, to stay clear of Qt's own roles, and runs
    // on to 265 for QueueNameRole. A new role also needs an entry in data() and in roleNames().
    enum Roles {
        IdentifierRole = 257,
        PositionRole,
        AddedRole,
        NumberRole,
        NameRole,
        QueueIdRole,
        WaitTimeRole,
        WaitColorRole,
        QueueNameRole
    };

    explicit callerItem(QObject* parent = nullptr);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString added() const { return m_added; }
    QDateTime addedDate() const { return m_addedDate; }
    QString number() const { return m_number; }
    QString queueId() const { return m_queueId; }
    QString queueName() const { return m_queueName; }
    QString name() const { return m_name; }
    QString waitColor() const { return m_waitColor; }
    int waitTime() const { return m_waitTime; }
    int position() const { return m_position; }

    // The setters from here to setPosition() do not call changed(), so call them before the row is
    // added to a list.
    void setIdentifier(const QString& value);
    void setAdded(const QString& value);
    void setAddedDate(const QDateTime& value);
    void setNumber(const QString& value);
    void setQueueId(const QString& value);
    void setQueueName(const QString& value);
    void setName(const QString& value);
    void setPosition(int value);
    void setWaitColor(const QString& value);
    void setWaitTime(int value);

private:
    QString m_identifier;
    QString m_added;
    // Kept beside the text in m_added; neither setter updates the other field, so both have to be
    // set.
    QDateTime m_addedDate;
    QString m_number;
    QString m_queueId;
    QString m_queueName;
    QString m_name;
    QString m_waitColor;
    int m_waitTime = 0;
    int m_position = 0;
};
