#pragma once

#include "listmodel.h"

#include <QDateTime>

class contactItem;
class messageItem;

// One chat room and its tab: the other members (contactItem rows keyed like
// the directory) and the lines, newest first.
class roomTab : public listItem {
    Q_OBJECT
public:
    enum Roles {
        IdentifierRole = 257,
        NameRole,
        UsersRole,
        MessagesRole,
        CreatedRole,
        OwnerIdRole,
        LastMessageIdRole,
        EndRole,
        ChunksCountRole,
        BlockedRole,
        InitialisedRole,
        ExpectedMessagesCountRole
    };

    explicit roomTab(QObject* parent = nullptr);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString ownerId() const { return m_ownerId; }
    QDateTime created() const { return m_created; }
    QString name() const { return m_name; }
    QString lastMessageId() const { return m_lastMessageId; }
    // The oldest message has been loaded.
    bool end() const { return m_end; }
    // A page of messages is being loaded.
    bool blocked() const { return m_blocked; }
    // A page has arrived.
    bool initialised() const { return m_initialised; }
    int chunksCount() const { return m_chunksCount; }
    int expectedMessagesCount() const { return m_expectedMessagesCount; }
    listModel* users() const { return m_users; }
    listModel* messages() const { return m_messages; }

    // These assign without a signal.
    void setIdentifier(const QString& value);
    void setCreated(const QDateTime& value);
    void setName(const QString& value);

    void setOwnerId(const QString& value);
    void setLastMessageId(const QString& value);
    void setEnd(bool value);
    void setBlocked(bool value);
    void setInitialised(bool value);
    void setExpectedMessagesCount(int value);

    // Adds a member row copied from a directory row, or refreshes the member
    // row that has its key.
    void addUser(const contactItem* directoryRow);
    // A row older than the newest line goes to the end, any other to row 0;
    // ids compare as numbers (notice lines count as 0).
    void addMessage(messageItem* row);

private:
    QString m_identifier;
    QString m_ownerId;
    QDateTime m_created;
    QString m_name;
    QString m_lastMessageId;
    bool m_end = false;
    bool m_blocked = true;
    bool m_initialised = false;
    int m_chunksCount = 0;
    int m_expectedMessagesCount = 0;
    listModel* m_users = nullptr;
    listModel* m_messages = nullptr;
};
