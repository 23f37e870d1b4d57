#include "sipproxy.h"

#include "logcategories.h"

sipProxy* sipProxy::instance()
{
    static sipProxy instance;
    return &instance;
}

sipProxy::sipProxy() : QObject(nullptr) {}

void sipProxy::setProvisioned(const QString& accountId, bool available)
{
    m_accountId = accountId;
    m_available = available;
}

void sipProxy::refreshAudioDevices() {}

void sipProxy::callRequest(const QString& number)
{
    qCWarning(lcSip) << "The softphone cannot place calls; not dialled:" << number;
}

bool sipProxy::answerCall(int internalCallId, uint responseCode)
{
    Q_UNUSED(responseCode)
    qCWarning(lcSip) << "The softphone cannot answer calls; call" << internalCallId << "left ringing";
    return false;
}

bool sipProxy::answerCall(int internalCallId)
{
    return answerCall(internalCallId, 200);
}

bool sipProxy::hangupCall(int internalCallId)
{
    Q_UNUSED(internalCallId)
    return false;
}

bool sipProxy::hasCall(int internalCallId) const
{
    Q_UNUSED(internalCallId)
    return false;
}

void sipProxy::changeCurrentCallId(int internalCallId)
{
    emit sigChangeCurrentCallId(internalCallId);
}

void sipProxy::statusChanged(int status) { emit sigStatusChanged(status); }
void sipProxy::callEnded(int internalCallId) { emit sigCallEnded(internalCallId); }
void sipProxy::inCallRejected(int internalCallId) { emit sigInCallRejected(internalCallId); }
void sipProxy::outCallRejected(int internalCallId) { emit sigOutCallRejected(internalCallId); }
void sipProxy::inCallAnswered(int internalCallId) { emit sigInCallAnswered(internalCallId); }
void sipProxy::outCallAnswered(int internalCallId) { emit sigOutCallAnswered(internalCallId); }

void sipProxy::restart()
{
    m_available = false;
    emit sigRestarted();
}

void sipProxy::clean()
{
    m_available = false;
    emit sigCleaned();
}
