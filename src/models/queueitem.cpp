/*
 * Keeps the figures of one call queue, the lists of its agents and callers, and the colours that
 * show how long callers have waited. The plain figures reach a view through data(), while the two
 * lists and the threshold table have no role and are read through getters. Colours run from
 * setWaitThresholds(), which sorts the table, through waitColorFor(), which looks up one wait, to
 * updateWaitColors(), which writes the results to the callers and the queue. Setting thresholds
 * recolours nothing by itself: updateWaitColors() has to run afterwards, and it uses the waits as
 * they stand at that moment.
 */
#include "queueitem.h"

#include "calleritem.h"
#include "memberitem.h"
#include "rowfield.h"

#include <algorithm>

queueItem::queueItem(QObject* parent) : listItem(parent)
{
    // Both lists are made with the queue and never replaced, so the pointers from members() and
    // callers() hold for as long as the queue lives.
    m_members = new listModel(new memberItem, this);
    m_callers = new listModel(new callerItem, this);
}

queueItem::~queueItem()
{
    // Rows still shown by another list (the merged callers) stay alive there.
    m_members->clear(true);
    // Cleared in this body because the lists still exist here; as children of the queue they are
    // deleted later, in the QObject destructor.
    m_callers->clear(true);
}

QVariant queueItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case NameRole: return m_name;
    case WaitColorRole: return m_waitColor;
    case StrategyRole: return m_strategy;
    case WaitLongestRole: return m_waitLongest;
    case WaitAverageRole: return m_waitAverage;
    case ServiceLevelRole: return m_serviceLevel;
    case ServiceLevelTimeRole: return m_serviceLevelTime;
    case MemberAvailableRole: return m_memberAvailable;
    case MemberTotalRole: return m_memberTotal;
    case HoldTimeRole: return m_holdTime;
    case TalkTimeRole: return m_talkTime;
    case AbandonedRole: return m_abandoned;
    case CompletedRole: return m_completed;
    case TotalRole: return m_total;
    case WaitingRole: return m_waiting;
    case QueueNumberRole: return m_queueNumber;
    // maxLen, status and currentColor have no setter, so these roles answer with the initial
    // values from the class: 0, 1 and "#525252".
    case MaxLenRole: return m_maxLen;
    case StatusRole: return m_status;
    case CurrentColorRole: return m_currentColor;
    case IsLoggedInRole: return m_isLoggedIn;
    case PausedRole: return m_paused;
    default: return QVariant();
    }
}

QHash<int, QByteArray> queueItem::roleNames() const
{
    return {{IdentifierRole, "identifier"},
            {NameRole, "name"},
            {WaitColorRole, "waitColor"},
            {StrategyRole, "strategy"},
            {WaitLongestRole, "waitLongest"},
            {WaitAverageRole, "waitAverage"},
            {ServiceLevelRole, "serviceLevel"},
            {ServiceLevelTimeRole, "serviceLevelTime"},
            {MemberAvailableRole, "memberAvailable"},
            {MemberTotalRole, "memberTotal"},
            {HoldTimeRole, "holdTime"},
            {TalkTimeRole, "talkTime"},
            {AbandonedRole, "abandoned"},
            {CompletedRole, "completed"},
            {TotalRole, "total"},
            {WaitingRole, "waiting"},
            {QueueNumberRole, "queueNumber"},
            {MaxLenRole, "maxLen"},
            {StatusRole, "status"},
            {CurrentColorRole, "currentColor"},
            {IsLoggedInRole, "isLoggedIn"},
            {PausedRole, "paused"}};
}

void queueItem::setIdentifier(const QString& value)
{
    if (changeField(m_identifier, value))
        changed();
}

void queueItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

// updateWaitColors() writes this field too, so a colour set from outside lasts until its next run.
void queueItem::setWaitColor(const QString& value)
{
    if (changeField(m_waitColor, value))
        changed();
}

void queueItem::setStrategy(const QString& value)
{
    if (changeField(m_strategy, value))
        changed();
}

void queueItem::setQueueNumber(const QString& value)
{
    if (changeField(m_queueNumber, value))
        changed();
}

void queueItem::setTalkTime(int value)
{
    if (changeField(m_talkTime, value))
        changed();
}

void queueItem::setHoldTime(int value)
{
    if (changeField(m_holdTime, value))
        changed();
}

// updateWaitColors() does not read this figure; it finds the longest wait from the caller rows.
void queueItem::setWaitLongest(int value)
{
    if (changeField(m_waitLongest, value))
        changed();
}

void queueItem::setWaitAverage(int value)
{
    if (changeField(m_waitAverage, value))
        changed();
}

void queueItem::setServiceLevelTime(int value)
{
    if (changeField(m_serviceLevelTime, value))
        changed();
}

void queueItem::setWaiting(int value)
{
    if (changeField(m_waiting, value))
        changed();
}

void queueItem::setCompleted(int value)
{
    if (changeField(m_completed, value))
        changed();
}

void queueItem::setTotal(int value)
{
    if (changeField(m_total, value))
        changed();
}

void queueItem::setAbandoned(int value)
{
    if (changeField(m_abandoned, value))
        changed();
}

// Not counted from members(): the number is whatever the caller sets, whether or not the agent
// rows are loaded.
void queueItem::setMemberTotal(int value)
{
    if (changeField(m_memberTotal, value))
        changed();
}

void queueItem::setMemberAvailable(int value)
{
    if (changeField(m_memberAvailable, value))
        changed();
}

void queueItem::setServiceLevel(double value)
{
    if (changeField(m_serviceLevel, value))
        changed();
}

void queueItem::setPaused(bool value)
{
    if (changeField(m_paused, value))
        changed();
}

void queueItem::setIsLoggedIn(bool value)
{
    if (changeField(m_isLoggedIn, value))
        changed();
}

// No role carries the two loaded flags, so a view has nothing to refresh when they change.
void queueItem::setMembersLoaded(bool value)
{
    m_membersLoaded = value;
}

void queueItem::setCallersLoaded(bool value)
{
    m_callersLoaded = value;
}

void queueItem::setWaitThresholds(const QList<WaitThreshold>& thresholds)
{
    m_waitThresholds = thresholds;
    // Ascending order lets waitColorFor() stop at the first threshold above the wait. The sort is
    // stable, so of two entries with equal seconds the one given later stays later, and its colour
    // wins.
    std::stable_sort(m_waitThresholds.begin(), m_waitThresholds.end(),
                     [](const WaitThreshold& a, const WaitThreshold& b) { return a.seconds < b.seconds; });
}

// With "notice" at 30 and "warning" at 60, a wait of 45 takes "notice" and stops at 60, a wait of
// 60 gives "warning", and 29 leaves the text empty.
QString queueItem::waitColorFor(int waitTime) const
{
    QString color;
    for (const WaitThreshold& threshold : m_waitThresholds) {
        if (threshold.seconds > waitTime)
            break;
        color = threshold.color;
    }
    return color;
}

void queueItem::updateWaitColors()
{
    callerItem* longest = nullptr;
    for (listItem* item : m_callers->rows()) {
        auto* caller = static_cast<callerItem*>(item);
        if (!caller)
            continue;
        // Coloured within the loop, because the queue's colour is read back from the
        // longest-waiting caller afterwards.
        caller->setWaitColor(waitColorFor(caller->waitTime()));
        // Strictly greater, so a tie keeps the earlier row: waits of 40, 70 and 70 pick the second
        // caller.
        if (!longest || caller->waitTime() > longest->waitTime())
            longest = caller;
    }
    // The empty text clears the colour that the last caller to leave would otherwise have left on
    // the queue.
    setWaitColor(longest ? longest->waitColor() : QString());
}
