#pragma once

#include <QDateTime>
#include <QString>

// The one recurrence rule of schedule entries, shared by the directory's
// event logic and the calendar pages.
//
// Occurrence k is the first occurrence moved by k periods, counted from the
// first one each time: a monthly entry on 31 January falls on 28 (or 29)
// February and on 31 March. Steps are taken in local wall-clock time, so an
// entry at 09:00 stays at 09:00 across daylight-saving changes whatever zone
// designation its dates carry; the results keep that designation (UTC stays
// UTC, a fixed offset takes the local time's offset from UTC).

struct recurrencePeriod {
    int days = 0;
    int months = 0;
    bool isValid() const { return days > 0 || months > 0; }
};

// Periods and offsets from the first occurrence are bounded by 100,000
// years; anything longer does not step.
constexpr qint64 kMaxPeriodMonths = 12 * 100000;
constexpr qint64 kMaxPeriodDays = 36524250;

// "daily" N days, "weekly" 7 N days, "monthly" N months, "yearly" 12 N
// months; any other type (also "workdays"), N below 1, or a period longer
// than the bound above, does not step.
recurrencePeriod recurrencePeriodOf(const QString& repeatType, int every);

struct occurrenceSpan {
    QDateTime start;
    QDateTime end;
};

// Occurrence k (0 is the first) of the entry whose first occurrence runs
// from firstStart to firstEnd; each occurrence lasts as long on the wall
// clock as the first. Invalid dates when the period does not step, k is
// negative or firstStart is invalid (end alone invalid: end stays invalid).
occurrenceSpan occurrenceAt(const QDateTime& firstStart, const QDateTime& firstEnd, const recurrencePeriod& period,
                            int k);
occurrenceSpan occurrenceAt(const QDateTime& firstStart, const QDateTime& firstEnd, const QString& repeatType,
                            int every, int k);
