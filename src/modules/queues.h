#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "replyfence.h"

class queueItem;

// The call-centre monitor: the company's queues with their agents and waiting
// callers, kept current from replies and live events, and the agent actions.
class queues : public QObject {
    Q_OBJECT
public:
    queues(QObject* qmlRoot, QObject* parent);

    void clean();
    void publishCurrentQueue(queueItem* queue);

private slots:
    void browseQueuesFinished(QByteArray buff);
    void browseQueueFinished(QJsonObject queue);
    void browseMembersFinished(QString id, QByteArray buff);
    void browseCallersFinished(QString id, QByteArray buff);
    void websocketQueueFinished(QJsonObject object);
    void websocketUserStatusFinished(QJsonObject object);
    void timerTimeout();
    void moduleReady();
    void queueClicked(QString id);
    void addMeClicked(QString queueId);
    void removeMeClicked(QString queueId);
    void pauseMeClicked(QString queueId, bool pause);
    void memberRemoveClicked(QString queueId, QString memberId);
    void memberPauseClicked(QString queueId, QString memberId);

private:
    // Empties the lists; clean() also drops the replies still out.
    void reset();
    // The per-second tick runs only while a waiting caller or an agent's
    // time since the last call has a second to count.
    bool hasTimeToCount() const;
    void wakeTimer();
    queueItem* findQueue(const QString& id) const;
    void applyMembers(queueItem* queue, const QByteArray& buff);
    void applyCallers(queueItem* queue, const QByteArray& buff);
    void mergeCallers();
    // Replies count only for requests sent since the last clean().
    static bool takeOutstanding(QHash<QString, int>& outstanding, const QString& id);

    QObject* m_root;
    QPointer<QObject> m_page;
    QPointer<QObject> m_membersList;
    QPointer<QObject> m_callersList;
    QTimer m_timer;
    QHash<QString, int> m_membersOutstanding;
    QHash<QString, int> m_callersOutstanding;
    // A queues reply to a request sent before the last clean() belongs to a
    // session that is gone, whoever asked for it.
    replyFence m_replies;
};
