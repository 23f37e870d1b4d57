#pragma once

#include <QtGlobal>

// Raised by a module's clean(): a reply to a request sent before it belongs
// to data that is gone, whoever sent the request.
class replyFence {
public:
    void raise();
    // The reply being dispatched answers a request sent before the last raise().
    bool isStale() const;

private:
    quint64 m_raisedAt = 0;
};
