#include "recurrence.h"

#include <QTimeZone>

namespace {
// The local wall-clock reading of an instant, held zone-free (as UTC) so
// that arithmetic on it ignores daylight-saving changes.
QDateTime wallClock(const QDateTime& instant)
{
    const QDateTime local = instant.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

// The instant at which the local clock reads wall. A reading that a
// spring-forward gap skips is taken with the offset in force before the gap,
// so 02:30 on such a night becomes 03:30.
QDateTime fromWallClock(const QDateTime& wall)
{
    const QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    if (local.isValid() && wallClock(local) == wall)
        return local;
    const QDateTime dayBefore(wall.date().addDays(-1), wall.time(), Qt::LocalTime);
    const int offsetBefore = dayBefore.isValid() ? dayBefore.offsetFromUtc() : local.offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(wall.toMSecsSinceEpoch() - qint64(offsetBefore) * 1000, Qt::LocalTime);
}

QDateTime withSpecOf(const QDateTime& local, const QDateTime& like)
{
    switch (like.timeSpec()) {
    case Qt::UTC: return local.toUTC();
    case Qt::OffsetFromUTC: return local.toOffsetFromUtc(local.offsetFromUtc());
    case Qt::TimeZone: return local.toTimeZone(like.timeZone());
    case Qt::LocalTime: break;
    }
    return local;
}
} // namespace

recurrencePeriod recurrencePeriodOf(const QString& repeatType, int every)
{
    recurrencePeriod period;
    if (every < 1)
        return period;
    if (repeatType == QLatin1String("daily"))
        period.days = every;
    else if (repeatType == QLatin1String("weekly"))
        period.days = 7 * every;
    else if (repeatType == QLatin1String("monthly"))
        period.months = every;
    else if (repeatType == QLatin1String("yearly"))
        period.months = 12 * every;
    return period;
}

occurrenceSpan occurrenceAt(const QDateTime& firstStart, const QDateTime& firstEnd, const recurrencePeriod& period,
                            int k)
{
    occurrenceSpan span;
    if (!firstStart.isValid() || !period.isValid() || k < 0)
        return span;
    const QDateTime wallStart = wallClock(firstStart);
    QDate date = wallStart.date();
    if (period.months > 0)
        date = date.addMonths(int(qBound<qint64>(0, qint64(k) * period.months, 12 * 100000)));
    else
        date = date.addDays(qint64(k) * period.days);
    const QDateTime wallK(date, wallStart.time(), Qt::UTC);
    span.start = withSpecOf(fromWallClock(wallK), firstStart);
    if (firstEnd.isValid()) {
        const qint64 duration = wallStart.msecsTo(wallClock(firstEnd));
        span.end = withSpecOf(fromWallClock(wallK.addMSecs(duration)), firstEnd);
    }
    return span;
}

occurrenceSpan occurrenceAt(const QDateTime& firstStart, const QDateTime& firstEnd, const QString& repeatType,
                            int every, int k)
{
    return occurrenceAt(firstStart, firstEnd, recurrencePeriodOf(repeatType, every), k);
}
