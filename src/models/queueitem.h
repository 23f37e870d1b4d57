#pragma once

#include "listmodel.h"

#include <QList>

// One call queue with its agents and waiting callers.
class queueItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        IdentifierRole = 257,
        NameRole,
        WaitColorRole,
        StrategyRole,
        WaitLongestRole,
        WaitAverageRole,
        ServiceLevelRole,
        ServiceLevelTimeRole,
        MemberAvailableRole,
        MemberTotalRole,
        HoldTimeRole,
        TalkTimeRole,
        AbandonedRole,
        CompletedRole,
        TotalRole,
        WaitingRole,
        QueueNumberRole,
        MaxLenRole,
        StatusRole,
        CurrentColorRole,
        IsLoggedInRole,
        PausedRole
    };

    // A caller who has waited at least seconds gets color (a colour name
    // such as "notice", "warning" or "critical").
    struct WaitThreshold {
        int seconds = 0;
        QString color;
    };

    explicit queueItem(QObject* parent = nullptr);
    // Destroys the agents and callers with the queue.
    ~queueItem() override;

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    QString waitColor() const { return m_waitColor; }
    QString strategy() const { return m_strategy; }
    QString queueNumber() const { return m_queueNumber; }
    QString currentColor() const { return m_currentColor; }
    int status() const { return m_status; }
    int talkTime() const { return m_talkTime; }
    int holdTime() const { return m_holdTime; }
    int waitLongest() const { return m_waitLongest; }
    int waitAverage() const { return m_waitAverage; }
    int serviceLevelTime() const { return m_serviceLevelTime; }
    int maxLen() const { return m_maxLen; }
    int waiting() const { return m_waiting; }
    int completed() const { return m_completed; }
    int total() const { return m_total; }
    int abandoned() const { return m_abandoned; }
    int memberTotal() const { return m_memberTotal; }
    int memberAvailable() const { return m_memberAvailable; }
    // Fraction of calls answered within serviceLevelTime (0.25 is 25 %).
    double serviceLevel() const { return m_serviceLevel; }
    // memberItem rows.
    listModel* members() const { return m_members; }
    // callerItem rows.
    listModel* callers() const { return m_callers; }
    bool membersLoaded() const { return m_membersLoaded; }
    bool callersLoaded() const { return m_callersLoaded; }
    // The user's own membership is paused.
    bool paused() const { return m_paused; }
    // The user is an agent of this queue.
    bool isLoggedIn() const { return m_isLoggedIn; }
    // In ascending order of seconds.
    QList<WaitThreshold> waitThresholds() const { return m_waitThresholds; }

    void setIdentifier(const QString& value);
    void setName(const QString& value);
    void setWaitColor(const QString& value);
    void setStrategy(const QString& value);
    void setQueueNumber(const QString& value);
    void setTalkTime(int value);
    void setHoldTime(int value);
    void setWaitLongest(int value);
    void setWaitAverage(int value);
    void setServiceLevelTime(int value);
    void setWaiting(int value);
    void setCompleted(int value);
    void setTotal(int value);
    void setAbandoned(int value);
    void setMemberTotal(int value);
    void setMemberAvailable(int value);
    void setServiceLevel(double value);
    void setPaused(bool value);
    void setIsLoggedIn(bool value);
    // These two assign without a signal.
    void setMembersLoaded(bool value);
    void setCallersLoaded(bool value);
    // Replaces the whole table; it is kept sorted by seconds.
    void setWaitThresholds(const QList<WaitThreshold>& thresholds);

    // The colour of a wait: that of the threshold with the largest seconds
    // not above waitTime; empty below the lowest or without a table.
    QString waitColorFor(int waitTime) const;
    // Gives every caller its wait colour and the queue the colour of its
    // longest-waiting caller (the first of equals), empty without callers.
    void updateWaitColors();

private:
    QString m_identifier;
    QString m_name;
    QString m_waitColor;
    QString m_strategy;
    QString m_queueNumber;
    QString m_currentColor = QStringLiteral("#525252");
    int m_status = 1;
    int m_talkTime = 0;
    int m_holdTime = 0;
    int m_waitLongest = 0;
    int m_waitAverage = 0;
    int m_serviceLevelTime = 0;
    int m_maxLen = 0;
    int m_waiting = 0;
    int m_completed = 0;
    int m_total = 0;
    int m_abandoned = 0;
    int m_memberTotal = 0;
    int m_memberAvailable = 0;
    double m_serviceLevel = 0.0;
    listModel* m_members = nullptr;
    listModel* m_callers = nullptr;
    bool m_membersLoaded = false;
    bool m_callersLoaded = false;
    bool m_paused = false;
    bool m_isLoggedIn = false;
    QList<WaitThreshold> m_waitThresholds;
};
