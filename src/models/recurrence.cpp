#include "recurrence.h"

#include "logcategories.h"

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
    // The count comes from the service as text: multiply in 64 bits and
    // refuse a period no calendar date could be stepped by.
    qint64 days = 0;
    qint64 months = 0;
    if (repeatType == QLatin1String("daily"))
        days = every;
    else if (repeatType == QLatin1String("weekly"))
        days = 7 * qint64(every);
    else if (repeatType == QLatin1String("monthly"))
        months = every;
    else if (repeatType == QLatin1String("yearly"))
        months = 12 * qint64(every);
    if (days > kMaxPeriodDays || months > kMaxPeriodMonths) {
        qCDebug(lcCore).noquote() << "Ignoring the repeat period" << every << repeatType
                                  << "- it is longer than a calendar can step";
        return period;
    }
    period.days = int(days);
    period.months = int(months);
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
    // Beyond the longest period there is no occurrence, rather than one
    // clamped onto the same far date again and again.
    if (period.months > 0) {
        const qint64 months = qint64(k) * period.months;
        if (months > kMaxPeriodMonths)
            return span;
        date = date.addMonths(int(months));
    } else {
        const qint64 days = qint64(k) * period.days;
        if (days > kMaxPeriodDays)
            return span;
        date = date.addDays(days);
    }
    if (!date.isValid())
        return span;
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
