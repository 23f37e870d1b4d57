#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "replyfence.h"

// The native side of the calendar pages: turns schedule replies and live
// schedule events into schedule maps for the pages, and the schedule
// editor's form into requests. It keeps no schedule data itself.
class schedules : public QObject {
    Q_OBJECT
public:
    schedules(QObject* qmlRoot, QObject* parent);

    // Drops the replies of requests made before it.
    void clean();

    // The editor's date text ("yyyy-MM-ddThh:mm:ss", local time) as ISO 8601
    // with the local offset that holds at that time; empty when it does not parse.
    static QString isoWithLocalOffset(const QString& localText);

public slots:
    void userSchedulesReady();
    void scheduleCreatorReady();
    void browseSchedulesFinished(const QByteArray& buff, const QString& userId, const QDateTime& startDate,
                                 const QDateTime& endDate);
    void websocketScheduleCreateFinished(const QJsonObject& entryObject);
    void websocketScheduleUpdateFinished(const QJsonObject& entryObject);
    void websocketScheduleRemoveFinished(const QJsonObject& entryObject);
    void addScheduleClicked(const QVariant& vmap);
    void createCalendarFinished(const QByteArray& buff, const QVariant& scheduleData);

signals:
    void addScheduleRequest(QVariant userId, QVariant vmap, QVariant update);
    void removeScheduleRequest(QVariant userId, QVariant id);
    void editScheduleRequest(QVariant userId, QVariant vmap);
    void clearSchedulesRequest(QVariant userId);
    void updateSchedulesRequest(QVariant userId);

private:
    void connectPage(QObject* page);
    QVariantMap liveEntryMap(const QJsonObject& entry) const;

    QObject* m_root = nullptr;
    QPointer<QObject> m_scheduler;
    QPointer<QObject> m_userSchedules;
    QPointer<QObject> m_scheduleCreator;
    // Replies to requests sent before the last clean() (a calendar
    // creation, a page of entries) change nothing.
    replyFence m_replies;
};
