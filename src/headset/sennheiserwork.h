/*
 * Declares the queue items in three families that differ in what completes them: a reply from the
 * service, their own send step, or, for the off-hook response, a write made in the ack step. The
 * ids an item needs are stored when it is constructed, so it can wait in the queue without looking
 * them up again. A concrete request or local step supplies only sendImplementation(), and its
 * family's base class provides the acknowledgement and access to the driver.
 */
#pragma once

// The steps of the Sennheiser driver, one work item each. Requests to the
// service hold the queue until they are acknowledged; softphone operations
// complete themselves as soon as they are handed to the softphone.

#include "headsetapi.h"

#include <QString>

#include <functional>

class QXmlStreamWriter;
class SennheiserImplementation;
class SennheiserRequestWriter;
class sipProxy;

// A request to the service.
class SennheiserRequestWork : public HeadsetWorkToHeadset {
public:
    explicit SennheiserRequestWork(SennheiserImplementation* implementation);
    // Only logs; a subclass that must react to the acknowledgement has to override it.
    void ackImplementation() override;

protected:
    SennheiserImplementation* driver() const;
    using Write = std::function<void(SennheiserRequestWriter&, QXmlStreamWriter&)>;
    // Subclasses call this from sendImplementation() and should not write to the link themselves,
    // or the handling of a missing link is lost. The callback gets both writers: the first builds
    // the message, the second receives its XML.
    void sendRequest(const char* function, const Write& write);
};

class SennheiserWorkReqEstablishConnection : public SennheiserRequestWork {
public:
    using SennheiserRequestWork::SennheiserRequestWork;
    void sendImplementation() override;
};

class SennheiserWorkReqSfLoggedIn : public SennheiserRequestWork {
public:
    SennheiserWorkReqSfLoggedIn(SennheiserImplementation* implementation, quint32 sfId);
    void sendImplementation() override;

private:
    quint32 m_sfId;
};

// A call request: SFID, CallID and, for new calls, the caller's name.
class SennheiserCallRequestWork : public SennheiserRequestWork {
public:
    SennheiserCallRequestWork(SennheiserImplementation* implementation, quint32 sfId, int callId);

protected:
    quint32 m_sfId;
    // Unsigned as the request writer expects, converted from the int given to the constructor.
    quint32 m_callId;
    // Read only by the incoming and outgoing call requests; the other call requests inherit it
    // unused.
    const QString m_callerName = QStringLiteral("Unknown");
};

// Declares a call request that inherits the constructor and differs only in its send step. A new
// kind needs a line in the list below and a matching sendImplementation() in the source file,
// without which the program does not link.
#define RAVU_SENNHEISER_CALL_REQUEST(Name)                                                                             \
    class Name : public SennheiserCallRequestWork {                                                                    \
    public:                                                                                                            \
        using SennheiserCallRequestWork::SennheiserCallRequestWork;                                                    \
        void sendImplementation() override;                                                                            \
    };
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqIncomingCall)
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqOutgoingCall)
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqInCallAccepted)
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqInCallRejected)
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqOutCallAccepted)
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqOutCallRejected)
RAVU_SENNHEISER_CALL_REQUEST(SennheiserWorkReqCallEnded)
#undef RAVU_SENNHEISER_CALL_REQUEST

class SennheiserWorkReqMuteHeadset : public SennheiserRequestWork {
public:
    SennheiserWorkReqMuteHeadset(SennheiserImplementation* implementation, quint32 sfId);
    void sendImplementation() override;

private:
    quint32 m_sfId;
};

// A separate class from the mute request, not a flag on it, because each maps to its own message.
class SennheiserWorkReqUnmuteHeadset : public SennheiserRequestWork {
public:
    SennheiserWorkReqUnmuteHeadset(SennheiserImplementation* implementation, quint32 sfId);
    void sendImplementation() override;

private:
    quint32 m_sfId;
};

// Work done on this side, complete as soon as it is done.
class SennheiserLocalWork : public HeadsetWorkToHeadset {
public:
    // Takes the softphone from the driver at once, so the driver must already have it when the
    // item is created.
    explicit SennheiserLocalWork(SennheiserImplementation* implementation);
    void ackImplementation() override;

protected:
    SennheiserImplementation* driver() const;
    // Not owned. It belongs to another thread, so subclasses post calls to it and do not call it
    // directly.
    sipProxy* m_softphone;
};

class SennheiserWorkConnectSignals : public SennheiserLocalWork {
public:
    using SennheiserLocalWork::SennheiserLocalWork;
    void sendImplementation() override;
};

class SennheiserWorkAnswerCall : public SennheiserLocalWork {
public:
    SennheiserWorkAnswerCall(SennheiserImplementation* implementation, int callId);
    void sendImplementation() override;

private:
    // Kept signed, as received, because it goes to the softphone; the call requests convert theirs
    // for the service.
    int m_callId;
};

class SennheiserWorkHangupCall : public SennheiserLocalWork {
public:
    SennheiserWorkHangupCall(SennheiserImplementation* implementation, int callId);
    void sendImplementation() override;

private:
    int m_callId;
};

class SennheiserWorkMuteSoftphone : public SennheiserLocalWork {
public:
    using SennheiserLocalWork::SennheiserLocalWork;
    // Acts on the softphone's microphone, the opposite direction from
    // SennheiserWorkReqMuteHeadset, which asks the service to mute the headset.
    void sendImplementation() override;
};

class SennheiserWorkUnmuteSoftphone : public SennheiserLocalWork {
public:
    using SennheiserLocalWork::SennheiserLocalWork;
    void sendImplementation() override;
};

// The answer to the headset going off hook: written when it reaches the
// head of the queue.
class SennheiserWorkRespOffHook : public HeadsetWorkFromHeadset {
public:
    SennheiserWorkRespOffHook(SennheiserImplementation* implementation, quint32 sfId, quint32 idForResponse);
    // Only logs, so that nothing is sent before the item's turn to be acknowledged.
    void sendImplementation() override;
    void ackImplementation() override;

private:
    quint32 m_sfId;
    // Number of the service's message, handed back in the response so that the two can be matched.
    quint32 m_idForResponse;
};
