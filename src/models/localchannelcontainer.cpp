/*
 * Looks up, copies in and prunes the rows of a list that holds deviceItem objects. The lookups
 * scan rows() from the front and return the first match, so an earlier row hides a later one with
 * the same key. Rows come back as listItem and are cast statically, so nothing but deviceItem rows
 * may be put in.
 */
#include "localchannelcontainer.h"

#include "core.h"
#include "deviceitem.h"

#include <QDebug>

localChannelContainer::localChannelContainer(listItem* prototype, QObject* parent) : listModel(prototype, parent) {}

deviceItem* localChannelContainer::findByPjsipCallId(int internalCallId, int callIdBase) const
{
    // With a base of 0, an id of -1 returns here instead of matching the first row that holds -1.
    if (internalCallId < callIdBase)
        return nullptr;
    for (listItem* item : rows()) {
        auto* device = static_cast<deviceItem*>(item);
        if (device && device->pjsipCallId() == internalCallId)
            return device;
    }
    return nullptr;
}

deviceItem* localChannelContainer::findByPjsipCallId(int internalCallId) const
{
    return findByPjsipCallId(internalCallId, core::instance()->callIdBase());
}

deviceItem* localChannelContainer::findByAccountId(const QString& accountId) const
{
    if (accountId.isEmpty())
        return nullptr;
    for (listItem* item : rows()) {
        auto* device = static_cast<deviceItem*>(item);
        if (device && device->accountId() == accountId)
            return device;
    }
    return nullptr;
}

void localChannelContainer::appendCopy(const deviceItem* source)
{
    if (source)
        appendRow(source->clone(this));
}

void localChannelContainer::pruneExcept(const QList<deviceItem*>& keep)
{
    qDebug() << "SIZE: " << size();
    // Runs from the last row down because a removal shifts the rows after it: taking out row 2 of
    // 4 leaves rows 1 and 0 in place.
    for (int row = size() - 1; row >= 0; --row) {
        auto* device = static_cast<deviceItem*>(getRow(row));
        if (device && device->pjsipCallId() >= 0)
            continue;
        if (!keep.contains(device))
            removeRow(row, true);
    }
}
