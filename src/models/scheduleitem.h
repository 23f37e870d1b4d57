#pragma once

#include "listmodel.h"

#include <QDateTime>

// One schedule entry: a presence profile switched on for a span of time,
// possibly repeating. A row made by nextOccurrence() is a later occurrence of
// the same entry and remembers the entry's first occurrence, from which every
// further occurrence is counted.
class scheduleItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        IdRole = 257,
        StartDateRole,
        EndDateRole,
        RepeatEndDateRole,
        CalendarIdRole,
        ProfileIdRole,
        LabelRole,
        ColorRole,
        IconRole,
        RepeatTypeRole,
        RepeatEveryRole,
        ProfilePriorityRole,
        ProfileIdIndexRole
    };

    explicit scheduleItem(QObject* parent = nullptr);
    scheduleItem(const scheduleItem& other, QObject* parent);

    QString id() const override { return m_id; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QDateTime startDate() const { return m_start; }
    QDateTime endDate() const { return m_end; }
    // No occurrence starts at or after it; invalid means no bound.
    QDateTime repeatEndDate() const { return m_repeatEnd; }
    QString calendarId() const { return m_calendarId; }
    QString profileId() const { return m_profileId; }
    QString color() const { return m_color; }
    QString label() const { return m_label; }
    QString icon() const { return m_icon; }
    QString repeatType() const { return m_repeatType; }
    int repeatEvery() const { return m_repeatEvery; }
    // A lower number wins.
    int profilePriority() const { return m_profilePriority; }
    int profileIdIndex() const { return m_profileIdIndex; }

    // Setting the start or the end makes this row the first occurrence.
    void setStartDate(const QDateTime& value);
    void setEndDate(const QDateTime& value);
    void setRepeatEndDate(const QDateTime& value);
    void setId(const QString& value);
    void setCalendarId(const QString& value);
    void setProfileId(const QString& value);
    void setColor(const QString& value);
    void setLabel(const QString& value);
    void setIcon(const QString& value);
    void setRepeatType(const QString& value);
    void setRepeatEvery(int value);
    void setProfilePriority(int value);
    void setProfileIdIndex(int value);

    bool isRepeating() const;
    // The occurrence after this one, a new row with this row's parent that
    // the caller owns; null when the entry does not step that way or the
    // next occurrence would start at or after the repeat end.
    scheduleItem* nextOccurrence() const;
    // A later occurrence of this row's series from which a walk towards time
    // may start: every occurrence before it ended before time, so skipping
    // them changes nothing. A new row the caller owns, or null when there is
    // nothing to skip (a walk over years of a daily entry is slow).
    scheduleItem* occurrenceNear(const QDateTime& time) const;

private:
    void restartSeries();
    scheduleItem* occurrence(int k) const;

    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_repeatEnd;
    QString m_id;
    QString m_calendarId;
    QString m_profileId;
    QString m_color;
    QString m_label;
    QString m_icon;
    QString m_repeatType;
    int m_repeatEvery = 0;
    int m_profilePriority = 0;
    int m_profileIdIndex = 0;

    // The entry's first occurrence and this row's place in the series.
    QDateTime m_seriesStart;
    QDateTime m_seriesEnd;
    int m_occurrence = 0;
};
