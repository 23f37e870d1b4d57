/*
 * Declares the row for one agent of a queue. Values enter through the setters and leave through
 * the typed getters in C++ or through data() by role. A fresh row has empty texts and zero numbers
 * and is not paused, so the code that makes one has to fill it before its id or figures mean
 * anything.
 */
#pragma once

#include "listmodel.h"

// One agent (member) of a call queue.
class memberItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        // 257 is Qt::UserRole + 1, which keeps clear of Qt's own roles. The others count up from
        // it to RemoteNumberRole at 269, so an entry put in the middle renumbers those after it.
        IdentifierRole = 257,
        NameRole,
        UserIdRole,
        QueueIdRole,
        PenaltyRole,
        PausedRole,
        PriorityRole,
        CallsTakenRole,
        LastCallRole,
        SkillsRole,
        ContactStatusRole,
        RemoteNameRole,
        RemoteNumberRole
    };

    explicit memberItem(QObject* parent = nullptr);

    // Empty until setIdentifier() has run.
    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString userId() const { return m_userId; }
    QString queueId() const { return m_queueId; }
    QString name() const { return m_name; }
    QString remoteName() const { return m_remoteName; }
    QString remoteNumber() const { return m_remoteNumber; }
    int penalty() const { return m_penalty; }
    // Sort key of the member list, lowest first.
    int priority() const { return m_priority; }
    int callsTaken() const { return m_callsTaken; }
    // Seconds since the last call; 0 for none.
    int lastCall() const { return m_lastCall; }
    int skills() const { return m_skills; }
    // A YODTypes::UserStatusType value.
    int contactStatus() const { return m_contactStatus; }
    bool paused() const { return m_paused; }

    void setIdentifier(const QString& value);
    void setUserId(const QString& value);
    void setQueueId(const QString& value);
    void setName(const QString& value);
    void setRemoteName(const QString& value);
    void setRemoteNumber(const QString& value);
    void setPenalty(int value);
    void setPriority(int value);
    void setCallsTaken(int value);
    void setLastCall(int value);
    void setSkills(int value);
    // A plain int, so the compiler does not check that it is a YODTypes::UserStatusType value.
    void setContactStatus(int value);
    void setPaused(bool value);

private:
    QString m_identifier;
    QString m_userId;
    QString m_queueId;
    QString m_name;
    QString m_remoteName;
    QString m_remoteNumber;
    int m_penalty = 0;
    int m_priority = 0;
    int m_callsTaken = 0;
    int m_lastCall = 0;
    int m_skills = 0;
    int m_contactStatus = 0;
    bool m_paused = false;
};
