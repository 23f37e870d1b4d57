/*
 * Stores one schedule entry as a list row and works out its later occurrences. Each row carries
 * the start and end of the series' first occurrence and its own index in the series.
 * nextOccurrence() and occurrenceNear() choose an index, and occurrence() turns it into a new row
 * through occurrenceAt(). Dates are thus counted from the first occurrence and not from the
 * previous row, so month-end clamping does not build up.
 */
#include "scheduleitem.h"

#include "recurrence.h"
#include "rowfield.h"

#include <QDebug>

#include <algorithm>
#include <limits>

scheduleItem::scheduleItem(QObject* parent) : listItem(parent) {}

// A QObject cannot be copied, so the base is built afresh with the given parent and the fields are
// copied one by one. A new field has to be added here too, or occurrences will lose it.
scheduleItem::scheduleItem(const scheduleItem& other, QObject* parent)
    : listItem(parent), m_start(other.m_start), m_end(other.m_end), m_repeatEnd(other.m_repeatEnd), m_id(other.m_id),
      m_calendarId(other.m_calendarId), m_profileId(other.m_profileId), m_color(other.m_color), m_label(other.m_label),
      m_icon(other.m_icon), m_repeatType(other.m_repeatType), m_repeatEvery(other.m_repeatEvery),
      m_profilePriority(other.m_profilePriority), m_profileIdIndex(other.m_profileIdIndex),
      m_seriesStart(other.m_seriesStart), m_seriesEnd(other.m_seriesEnd), m_occurrence(other.m_occurrence)
{
}

QVariant scheduleItem::data(int role) const
{
    switch (role) {
    case IdRole: return m_id;
    case StartDateRole: return m_start;
    case EndDateRole: return m_end;
    case RepeatEndDateRole: return m_repeatEnd;
    case CalendarIdRole: return m_calendarId;
    case ProfileIdRole: return m_profileId;
    case LabelRole: return m_label;
    case ColorRole: return m_color;
    case IconRole: return m_icon;
    case RepeatTypeRole: return m_repeatType;
    case RepeatEveryRole: return m_repeatEvery;
    case ProfilePriorityRole: return m_profilePriority;
    case ProfileIdIndexRole: return m_profileIdIndex;
    default: return QVariant();
    }
}

QHash<int, QByteArray> scheduleItem::roleNames() const
{
    // Built once and shared by every model of these rows.
    static const QHash<int, QByteArray> names{{IdRole, "schedule_id"},
            {StartDateRole, "schedule_startDate"},
            {EndDateRole, "schedule_endDate"},
            {RepeatEndDateRole, "schedule_repeatEndDate"},
            {CalendarIdRole, "schedule_calendarId"},
            {ProfileIdRole, "schedule_profileId"},
            {LabelRole, "schedule_label"},
            {ColorRole, "schedule_color"},
            {IconRole, "schedule_icon"},
            {RepeatTypeRole, "schedule_repeatType"},
            {RepeatEveryRole, "schedule_repeatEvery"},
            {ProfilePriorityRole, "schedule_profilePriority"},
            {ProfileIdIndexRole, "schedule_profileIdIndex"}};
    return names;
}

// Makes the current start and end the origin of the series. Both date setters call it before
// changed(), so that a listener asking for the next occurrence already counts from the new dates.
void scheduleItem::restartSeries()
{
    m_seriesStart = m_start;
    m_seriesEnd = m_end;
    m_occurrence = 0;
}

// An equal value returns early and leaves the row's place in the series alone. When start and end
// are set one after the other, the second call completes the origin.
void scheduleItem::setStartDate(const QDateTime& value)
{
    if (!changeField(m_start, value))
        return;
    restartSeries();
    changed();
}

void scheduleItem::setEndDate(const QDateTime& value)
{
    if (!changeField(m_end, value))
        return;
    restartSeries();
    changed();
}

void scheduleItem::setRepeatEndDate(const QDateTime& value)
{
    if (changeField(m_repeatEnd, value))
        changed();
}

void scheduleItem::setId(const QString& value)
{
    if (changeField(m_id, value))
        changed();
}

void scheduleItem::setCalendarId(const QString& value)
{
    if (changeField(m_calendarId, value))
        changed();
}

void scheduleItem::setProfileId(const QString& value)
{
    if (changeField(m_profileId, value))
        changed();
}

void scheduleItem::setColor(const QString& value)
{
    if (changeField(m_color, value))
        changed();
}

void scheduleItem::setLabel(const QString& value)
{
    if (changeField(m_label, value))
        changed();
}

void scheduleItem::setIcon(const QString& value)
{
    if (changeField(m_icon, value))
        changed();
}

void scheduleItem::setRepeatType(const QString& value)
{
    if (changeField(m_repeatType, value))
        changed();
}

void scheduleItem::setRepeatEvery(int value)
{
    if (changeField(m_repeatEvery, value))
        changed();
}

void scheduleItem::setProfilePriority(int value)
{
    if (changeField(m_profilePriority, value))
        changed();
}

void scheduleItem::setProfileIdIndex(int value)
{
    if (changeField(m_profileIdIndex, value))
        changed();
}

// Tells only that a repeat is asked for. An unknown type with a positive count passes here and
// ends as null in occurrence(), because its period does not step.
bool scheduleItem::isRepeating() const
{
    return m_repeatType != QLatin1String("no-repeat") && m_repeatEvery > 0;
}

scheduleItem* scheduleItem::nextOccurrence() const
{
    if (!isRepeating())
        return nullptr;
    if (m_repeatType == QLatin1String("workdays")) {
        qDebug() << "doesn't work on www yet";
        return nullptr;
    }
    return occurrence(m_occurrence + 1);
}

scheduleItem* scheduleItem::occurrenceNear(const QDateTime& time) const
{
    // A type that does not step, "workdays" among them, gives an invalid period and ends here.
    const recurrencePeriod period = recurrencePeriodOf(m_repeatType, m_repeatEvery);
    if (!period.isValid() || !m_seriesEnd.isValid() || !time.isValid())
        return nullptr;
    const qint64 gap = m_seriesEnd.msecsTo(time);
    if (gap <= 0)
        return nullptr;
    // Guess from the period's usual length, then step back until the
    // occurrence before the guess ended before time: ends never go back from
    // one occurrence to the next, so every earlier one ended before it too.
    const qint64 usual = period.days > 0 ? qint64(period.days) * 24 * 3600 * 1000
                                         : qint64(period.months) * 2629746000LL; // a mean month
    // A daily entry that first ended on 1 January at 10:00, asked for 11 January at 12:00, has a
    // gap of 10 days and 2 hours, so k is 10. Occurrence 9 ended on 10 January, before time, and
    // the guess stands. The cap keeps k within int for the casts below.
    qint64 k = std::min<qint64>(gap / usual, std::numeric_limits<int>::max() / 2);
    qint64 step = 1;
    // Each miss doubles the step back (1, 2, 4), so even the capped guess takes at most 30 rounds.
    // An occurrence past the calendar bound has an invalid end and counts as a miss. Going back
    // too far does no harm, as it merely skips less.
    while (k > m_occurrence) {
        const occurrenceSpan before = occurrenceAt(m_seriesStart, m_seriesEnd, period, int(k - 1));
        if (before.end.isValid() && before.end < time)
            break;
        k -= step;
        step *= 2;
    }
    // At or before this row there is nothing to skip.
    if (k <= m_occurrence)
        return nullptr;
    return occurrence(int(k));
}

scheduleItem* scheduleItem::occurrence(int k) const
{
    const occurrenceSpan span = occurrenceAt(m_seriesStart, m_seriesEnd, m_repeatType, m_repeatEvery, k);
    if (!span.start.isValid())
        return nullptr;
    // The repeat end is exclusive: an occurrence starting exactly then is already outside.
    if (m_repeatEnd.isValid() && span.start >= m_repeatEnd)
        return nullptr;
    // The copy brings the series origin along. The fields are written directly because
    // setStartDate() and setEndDate() would restart the series and set the index back to 0.
    auto* next = new scheduleItem(*this, parent());
    next->m_start = span.start;
    next->m_end = span.end;
    next->m_occurrence = k;
    return next;
}
