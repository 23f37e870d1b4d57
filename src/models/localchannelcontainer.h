#pragma once

#include "listmodel.h"

class deviceItem;

// The deviceItem rows of one call tab, with lookups by internal call id and
// by phone account.
class localChannelContainer : public listModel {
    Q_OBJECT
public:
    localChannelContainer(listItem* prototype, QObject* parent = nullptr);

    // Null for an id below callIdBase (so also for -1); else the first row
    // holding the id.
    deviceItem* findByPjsipCallId(int internalCallId, int callIdBase) const;
    // The same against the call-id base of this run.
    deviceItem* findByPjsipCallId(int internalCallId) const;
    // Null for an empty account id; else the first row of that account.
    deviceItem* findByAccountId(const QString& accountId) const;
    // Appends a copy of source, owned by this container.
    void appendCopy(const deviceItem* source);
    // Removes and deletes every service channel (no softphone call) that is
    // not in keep; softphone channels stay.
    void pruneExcept(const QList<deviceItem*>& keep);
};
