#pragma once

#include "models/automationitem.h"

#include <QString>

class callTab;

// The six values an automation fills in, in the order they are replaced.
automationVariables automationValues(const QString& callerNumber, const QString& callerName, const QString& did,
                                     const QString& diversion);

// Offers one call event (trigger code 356 to 361) of a tab: fires at most once
// per tab and code, only while the tab has a number and the event's condition
// holds.
void triggerCallEvent(int code, callTab* tab);
// Runs every automation of core's list that reacts to the code on that account.
void triggerAutomations(int code, const QString& accountId, const automationVariables& variables);
// Runs the automation at that row by hand, whatever its triggers and accounts.
void triggerAutomationAt(int row, const QString& callerNumber, const QString& callerName, const QString& did,
                         const QString& diversion);
