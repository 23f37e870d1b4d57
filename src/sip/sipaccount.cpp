#include "sipaccount.h"

#include "core.h"
#include "logcategories.h"
#include "sipproxy.h"

#include <QCoreApplication>
#include <QDebug>

using namespace sipengine;

namespace {

QString header(Engine* engine, int slot, const char* name)
{
    return QString::fromStdString(engine->incomingHeader(slot, name));
}

} // namespace

bool SipAccount::hasAnswerAfter(const QString& callInfo)
{
    // Pieces are compared as they are: "; answer-after=0" is no request.
    const QStringList parts = callInfo.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() == 2 && pieces.first().compare(QLatin1String("Answer-After"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void SipAccount::onIncomingCall(const IncomingCall& incoming)
{
    Engine* engine = m_proxy->engine();
    if (!engine)
        return;
    auto* call = new SipCall(incoming.slot);

    // Only the SIP server's own INVITE speaks for the service: its call and
    // channel ids join the call to the service's tab, and it may ask for an
    // automatic answer. Anyone who can reach our port could otherwise open
    // the microphone or slip a call of theirs into the user's tab.
    const bool fromServer = m_proxy->isProvisionedHost(QString::fromStdString(incoming.sourceAddress));
    const QString callInfo = header(engine, incoming.slot, "Call-Info");
    const bool askedToAnswer = !callInfo.isEmpty() && hasAnswerAfter(callInfo);
    const bool autoAnswer = askedToAnswer && fromServer;
    QString callGuid = header(engine, incoming.slot, "X-GUID");
    QString channelId = header(engine, incoming.slot, "X-ChannelID");
    if (!fromServer) {
        if (incoming.sourceAddress.empty())
            qCWarning(lcSip) << "INVITE from an address not known; its service headers and Answer-After are ignored";
        else
            qCWarning(lcSip) << "INVITE from" << QString::fromStdString(incoming.sourceAddress)
                             << "not from the SIP server; its service headers and Answer-After are ignored";
        callGuid.clear();
        channelId.clear();
    }

    // Stored and announced before the answer, so that a confirmation that
    // follows at once finds the call and reaches receivers after the ring.
    m_proxy->storeIncomingCall(call, callGuid, channelId);

    const Status st = engine->answer(incoming.slot, autoAnswer ? 200 : 180);
    if (!st.ok()) {
        // A call we cannot even ring is ended; its disconnection removes it.
        qCCritical(lcSip) << "Answer failed:" << QString::fromStdString(st.reason) << st.code;
        engine->hangup(incoming.slot, 500);
    }
}

void SipAccount::onRegStarted(bool renew)
{
    if (renew) {
        qCDebug(lcSip) << "register";
        m_proxy->statusChanged(200);
    } else {
        qCDebug(lcSip) << "unregister";
        m_proxy->statusChanged(100);
    }
}

void SipAccount::onRegState(const RegState& state)
{
    if (state.code == 200) {
        m_proxy->statusChanged(200);
    } else {
        qCCritical(lcSip) << "Registration did not return 200 OK";
        m_proxy->statusChanged(100);
    }
}

void SipAccount::onCallState(const CallInfo& info)
{
    if (SipCall* call = m_proxy->callForSlot(info.slot, info.state == CallState::Calling))
        call->onCallState(info);
}

void SipAccount::onCallMediaState(int slot)
{
    // The engine connects every call's audio to the chosen sound devices itself.
    qCDebug(lcSip) << "media changed on call" << slot + core::instance()->callIdBase();
}

void SipAccount::onToneEnded(int toneId)
{
    m_proxy->toneEnded(toneId);
}

SipCall::SipCall(int slot) : QObject(nullptr), m_slot(slot)
{
    // Incoming calls are made on the engine's thread; every call is deleted
    // on the GUI thread, and its removal runs there too. The queued
    // connection to itself drops the removal if the call is gone already.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    connect(
        this, &SipCall::removeCall, this, [this] { sipProxy::instance()->removeCall(this); }, Qt::QueuedConnection);
}

int SipCall::internalId() const
{
    return core::instance()->callIdBase() + m_slot;
}

void SipCall::onCallState(const CallInfo& info)
{
    sipProxy* proxy = sipProxy::instance();
    core* c = core::instance();
    const int id = c->callIdBase() + info.slot;
    const bool caller = info.role == CallRole::Caller;
    qDebug() << "CI.STATE:" << int(info.state);

    switch (info.state) {
    case CallState::Calling: proxy->storeOutgoingCall(this); break;
    case CallState::Early:
        if (caller && info.lastStatusCode == 180)
            proxy->playCallOutgoingTone(id);
        break;
    case CallState::Confirmed:
        if (caller) {
            proxy->stopCallOutgoingTone(id);
            proxy->outCallAnswered(id);
        } else {
            proxy->stopCallIncomingTone(id);
            proxy->stopCallWaitingTone(id);
            proxy->inCallAnswered(id);
        }
        break;
    case CallState::Disconnected:
        if (info.connectDurationMs != 0) {
            proxy->callEnded(id);
            if (c->playCallDisconnectTone())
                proxy->playCallDisconnectTone(id);
        } else {
            if (caller && c->playCallBusyTone() && info.lastStatusCode == 486)
                proxy->playCallBusyTone(id);
            if (caller)
                proxy->outCallRejected(id);
            else
                proxy->inCallRejected(id);
        }
        if (caller) {
            proxy->stopCallOutgoingTone(id);
        } else {
            proxy->stopCallIncomingTone(id);
            proxy->stopCallWaitingTone(id);
        }
        emit removeCall();
        break;
    default: break;
    }
}

void SipCall::setTxLevel(float level)
{
    if (Engine* engine = sipProxy::instance()->engine()) {
        const Status st = engine->setTxLevel(m_slot, level);
        if (!st.ok())
            qCCritical(lcSip) << "transmit level of call" << internalId() << ":" << QString::fromStdString(st.reason);
    }
}

void SipCall::setRxLevel(float level)
{
    if (Engine* engine = sipProxy::instance()->engine()) {
        const Status st = engine->setRxLevel(m_slot, level);
        if (!st.ok())
            qCCritical(lcSip) << "receive level of call" << internalId() << ":" << QString::fromStdString(st.reason);
    }
}
