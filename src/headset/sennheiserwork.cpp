/*
 * Carries out the driver's queued steps, either by writing a message to the service or by posting
 * an operation to the softphone. A request passes a small lambda to sendRequest(), which has the
 * driver supply the XML writer and then either reports the request as sent or marks the item as
 * acknowledged. Local steps mark themselves acknowledged right after handing over their work. The
 * off-hook response differs from both: its send step only logs, and the message is written in its
 * ack step.
 */
#include "sennheiserwork.h"

#include "logcategories.h"
#include "sennheiserimplementation.h"
#include "sennheiserrequestwriter.h"
#include "sip/sipproxy.h"

#include <QXmlStreamWriter>

SennheiserRequestWork::SennheiserRequestWork(SennheiserImplementation* implementation)
    : HeadsetWorkToHeadset(implementation)
{
}

// The cast is unchecked. It holds because the constructor accepts nothing but a
// SennheiserImplementation, which the base class hands back as its own more general type.
SennheiserImplementation* SennheiserRequestWork::driver() const
{
    return static_cast<SennheiserImplementation*>(implementation());
}

void SennheiserRequestWork::ackImplementation()
{
    qCDebug(lcSennheiser) << "Ack";
}

// Shared path of all requests. The subclass chooses the message through write, and this method
// decides how the item goes on: after a successful write it stays unacknowledged, and without a
// link it is marked acknowledged at once. The function argument only labels the log lines.
void SennheiserRequestWork::sendRequest(const char* function, const Write& write)
{
    qCDebug(lcSennheiser) << function << "Send";
    SennheiserImplementation* d = driver();
    // The lambda holds write by reference, and the callers' lambdas hold this, so writeMessage()
    // has to run it before returning and must not keep it for later.
    const bool written =
        d->writeMessage([d, &write](QXmlStreamWriter& writer) { write(d->getRequestWriter(), writer); });
    if (written) {
        // Reached only when the message was written, so the driver never counts a request that was
        // dropped.
        d->requestSent();
    } else {
        // No link: nobody could acknowledge it, so it must not hold the queue.
        qCDebug(lcSennheiser) << function << "dropped: no link to the service";
        // The dropped request is not tried again from here; the queue treats it like one that has
        // been answered.
        setShouldAck(true);
    }
}

void SennheiserWorkReqEstablishConnection::sendImplementation()
{
    // Needs no capture: this is the one request here that carries no sfId, only what the request
    // writer adds itself.
    sendRequest(Q_FUNC_INFO,
                [](SennheiserRequestWriter& r, QXmlStreamWriter& w) { r.writeReqEstablishConnection(w); });
}

SennheiserWorkReqSfLoggedIn::SennheiserWorkReqSfLoggedIn(SennheiserImplementation* implementation, quint32 sfId)
    : SennheiserRequestWork(implementation), m_sfId(sfId)
{
}

void SennheiserWorkReqSfLoggedIn::sendImplementation()
{
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) { r.writeReqSfLoggedIn(w, m_sfId); });
}

// The call id arrives signed and is sent unsigned. Ids from 0 up keep their value, but a negative
// one wraps: -1 would go out as 4294967295.
SennheiserCallRequestWork::SennheiserCallRequestWork(SennheiserImplementation* implementation, quint32 sfId,
                                                     int callId)
    : SennheiserRequestWork(implementation), m_sfId(sfId), m_callId(quint32(callId))
{
}

void SennheiserWorkReqIncomingCall::sendImplementation()
{
    // m_callerName is the fixed text set in the base class, so the service gets "Unknown" for
    // every incoming call, not the real caller.
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) {
        r.writeReqIncomingCall(w, m_sfId, m_callId, m_callerName);
    });
}

void SennheiserWorkReqOutgoingCall::sendImplementation()
{
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) {
        r.writeReqOutgoingCall(w, m_sfId, m_callId, m_callerName);
    });
}

void SennheiserWorkReqInCallAccepted::sendImplementation()
{
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) {
        r.writeReqInCallAccepted(w, m_sfId, m_callId);
    });
}

void SennheiserWorkReqInCallRejected::sendImplementation()
{
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) {
        r.writeReqInCallRejected(w, m_sfId, m_callId);
    });
}

void SennheiserWorkReqOutCallAccepted::sendImplementation()
{
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) {
        r.writeReqOutCallAccepted(w, m_sfId, m_callId);
    });
}

void SennheiserWorkReqOutCallRejected::sendImplementation()
{
    sendRequest(Q_FUNC_INFO, [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) {
        r.writeReqOutCallRejected(w, m_sfId, m_callId);
    });
}

// There is one such request for a call in either direction, unlike accepting and rejecting, which
// have separate In and Out forms.
void SennheiserWorkReqCallEnded::sendImplementation()
{
    sendRequest(Q_FUNC_INFO,
                [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) { r.writeReqCallEnded(w, m_sfId, m_callId); });
}

SennheiserWorkReqMuteHeadset::SennheiserWorkReqMuteHeadset(SennheiserImplementation* implementation, quint32 sfId)
    : SennheiserRequestWork(implementation), m_sfId(sfId)
{
}

// Carries no call id, so the request concerns the softphone as a whole and not one call.
void SennheiserWorkReqMuteHeadset::sendImplementation()
{
    sendRequest(Q_FUNC_INFO,
                [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) { r.writeReqMuteHeadset(w, m_sfId); });
}

SennheiserWorkReqUnmuteHeadset::SennheiserWorkReqUnmuteHeadset(SennheiserImplementation* implementation,
                                                               quint32 sfId)
    : SennheiserRequestWork(implementation), m_sfId(sfId)
{
}

void SennheiserWorkReqUnmuteHeadset::sendImplementation()
{
    sendRequest(Q_FUNC_INFO,
                [this](SennheiserRequestWriter& r, QXmlStreamWriter& w) { r.writeReqUnmuteHeadset(w, m_sfId); });
}

// The softphone pointer is read once, when the item is made. A softphone set on the driver after
// that is not seen by items already queued.
SennheiserLocalWork::SennheiserLocalWork(SennheiserImplementation* implementation)
    : HeadsetWorkToHeadset(implementation), m_softphone(implementation->softphone())
{
}

// Repeated from SennheiserRequestWork because the two classes share only the general base, which
// knows nothing of this driver.
SennheiserImplementation* SennheiserLocalWork::driver() const
{
    return static_cast<SennheiserImplementation*>(implementation());
}

void SennheiserLocalWork::ackImplementation()
{
    qCDebug(lcSennheiser) << "Ack";
}

void SennheiserWorkConnectSignals::sendImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "Send";
    // Called directly and not posted, so the call has returned before the item is marked
    // acknowledged and the queue can go on.
    driver()->connectSlots();
    setShouldAck(true);
}

SennheiserWorkAnswerCall::SennheiserWorkAnswerCall(SennheiserImplementation* implementation, int callId)
    : SennheiserLocalWork(implementation), m_callId(callId)
{
}

// The softphone lives on the GUI thread: each operation is posted there and
// its result is not waited for.
void SennheiserWorkAnswerCall::sendImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "Send";
    // Copied to locals so that the posted lambda does not capture this. It runs later on another
    // thread, when this item may already be gone.
    sipProxy* softphone = m_softphone;
    const int callId = m_callId;
    // The softphone is also the context object: Qt runs the lambda on its thread, and discards it
    // if the softphone is destroyed first.
    QMetaObject::invokeMethod(
        softphone, [softphone, callId] { softphone->answerCall(callId, 200u); }, Qt::QueuedConnection);
    // Means only that the operation was posted. Whether the call was really answered is not known
    // here.
    setShouldAck(true);
}

SennheiserWorkHangupCall::SennheiserWorkHangupCall(SennheiserImplementation* implementation, int callId)
    : SennheiserLocalWork(implementation), m_callId(callId)
{
}

void SennheiserWorkHangupCall::sendImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "Send";
    sipProxy* softphone = m_softphone;
    const int callId = m_callId;
    // Qt delivers events posted from one thread to one object in order, so a hangup queued after
    // an answer for the same call also runs after it.
    QMetaObject::invokeMethod(
        softphone, [softphone, callId] { softphone->hangupCall(callId); }, Qt::QueuedConnection);
    setShouldAck(true);
}

void SennheiserWorkMuteSoftphone::sendImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "Send";
    // With no arguments to carry, the member function can be posted directly and nothing of this
    // item is captured.
    QMetaObject::invokeMethod(m_softphone, &sipProxy::micMute, Qt::QueuedConnection);
    setShouldAck(true);
}

void SennheiserWorkUnmuteSoftphone::sendImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "Send";
    QMetaObject::invokeMethod(m_softphone, &sipProxy::micUnmute, Qt::QueuedConnection);
    setShouldAck(true);
}

SennheiserWorkRespOffHook::SennheiserWorkRespOffHook(SennheiserImplementation* implementation, quint32 sfId,
                                                     quint32 idForResponse)
    : HeadsetWorkFromHeadset(implementation), m_sfId(sfId), m_idForResponse(idForResponse)
{
}

// Deliberately writes nothing: the response goes out from ackImplementation(), so moving the write
// here would change when the service gets its answer.
void SennheiserWorkRespOffHook::sendImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "Send";
}

// Writes the response with the stored request number and a return code of 1. Unlike sendRequest(),
// it calls neither requestSent() nor setShouldAck(); without a link the response is logged as
// dropped and not kept for later.
void SennheiserWorkRespOffHook::ackImplementation()
{
    auto* d = static_cast<SennheiserImplementation*>(implementation());
    const bool written = d->writeMessage([this, d](QXmlStreamWriter& writer) {
        d->getRequestWriter().writeRespOffHook(writer, m_sfId, m_idForResponse, 1);
    });
    if (!written)
        qCDebug(lcSennheiser) << Q_FUNC_INFO << "dropped: no link to the service";
}
