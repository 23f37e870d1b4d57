/*
 * Matches call events with the list of automations and runs those that fit. triggerCallEvent()
 * checks the tab, its fired mark and the event's condition, then passes the code on to
 * triggerAutomations(), which selects by code and account; triggerAutomationAt() skips these
 * checks and runs a single row. An action may let other events run, so tabs and automations are
 * held through QPointer and tested again before use.
 */
#include "automations.h"

#include "core.h"
#include "listmodel.h"
#include "models/calltab.h"
#include "yodtypes.h"

#include <QPointer>

namespace {

// The codes do not exclude each other: an outgoing call that is not up satisfies 357, 360 and 361,
// an incoming one that is up 356, 358 and 360. The tab must not be null.
bool conditionHolds(int code, const callTab* tab)
{
    const bool incoming = tab->callDirection() == YODTypes::CallIncoming;
    const bool outgoing = tab->callDirection() == YODTypes::CallOutgoing;
    const bool up = tab->channelStatus() == YODTypes::ChannelUp;
    switch (code) {
    case 356: return incoming;
    case 357: return outgoing;
    case 358: return incoming && up;
    case 359: return outgoing && up;
    case 360: return true;
    case 361: return outgoing && !up;
    default: return false;
    }
}

} // namespace

automationVariables automationValues(const QString& callerNumber, const QString& callerName, const QString& did,
                                     const QString& diversion)
{
    return {{QStringLiteral("$(INCOMING_PSTN_NUMBER)"), did},
            {QStringLiteral("$(INCOMING_DIVERSION_NUMBER)"), diversion},
            {QStringLiteral("$(REMOTE_NUMBER)"), callerNumber},
            {QStringLiteral("$(REMOTE_NAME)"), callerName},
            {QStringLiteral("$(CALLERNUMBER)"), callerNumber},
            {QStringLiteral("$(CALLERNAME)"), callerName}};
}

void triggerCallEvent(int code, callTab* tab)
{
    if (!tab || tab->lastCallNumber().isEmpty())
        return;
    if (tab->fired(code) || !conditionHolds(code, tab))
        return;
    const automationVariables variables =
        automationValues(tab->lastCallNumber(), tab->name(), tab->did(), tab->diversion());
    // A local copy, because the tab may be deleted while triggerAutomations() still compares the
    // account.
    const QString accountId = tab->accountId();
    QPointer<callTab> guard(tab);
    triggerAutomations(code, accountId, variables);
    // Marked whether or not anything ran, so the code never fires again here.
    if (guard)
        guard->setFired(code, true);
}

void triggerAutomations(int code, const QString& accountId, const automationVariables& variables)
{
    // The code also serves as the role given to data() below, so other numbers must not get
    // through.
    if (code < 356 || code > 361)
        return;
    listModel* automations = core::instance()->automationListModel();
    // A copy: an action never edits the list, but it may let events run.
    QList<QPointer<automationItem>> rows;
    for (listItem* row : automations->rows())
        if (auto* automation = qobject_cast<automationItem*>(row))
            rows.append(automation);
    for (const QPointer<automationItem>& automation : qAsConst(rows))
        if (automation && automation->data(code).toBool() && isAccountSelected(accountId, automation))
            automation->trigger(variables);
}

void triggerAutomationAt(int row, const QString& callerNumber, const QString& callerName, const QString& did,
                         const QString& diversion)
{
    auto* automation = qobject_cast<automationItem*>(core::instance()->automationListModel()->getRow(row));
    if (automation)
        automation->trigger(automationValues(callerNumber, callerName, did, diversion));
}
