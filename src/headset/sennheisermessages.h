/*
 * Holds the incoming half of the protocol as plain structs plus one table that ties each root
 * element name to its struct and to a socket signal. A struct's visit() hands every field, by name
 * and by reference, to a visitor object, so code that fills records needs no knowledge of the
 * single types. Messages with the same fields share a base record, and the empty structs derived
 * from it exist to give each message a type of its own. The table is expanded with a macro
 * argument, so a new message needs both a struct and a row.
 */
#pragma once

// The records of the messages that the headset maker's SDK service sends.
// Each field is read from the child element of the same name; visit() names
// them for the parser. Numbers are unsigned 32-bit, everything else text.

#include <QMetaType>
#include <QString>

namespace sennheiser {
// How visit() marks the one number field that keeps its value when the text
// is not a number.
struct KeepOnInvalid {};
} // namespace sennheiser

// The tag passed as a third argument selects a different overload of the visitor, so a visitor for
// these records must accept (name, number), (name, text) and (name, number, tag). Dropping the tag
// would still compile, but this number would then be treated like the others when its text is
// invalid.
struct EvtSocketConnected {
    quint32 ReturnCode = 0;
    template <class V> void visit(V& v) { v("ReturnCode", ReturnCode, sennheiser::KeepOnInvalid{}); }
};

struct EvtListenerClosed {
    QString Reason;
    template <class V> void visit(V& v) { v("Reason", Reason); }
};

// SFID, CallID, HeadsetPath
struct SennheiserCallEventRecord {
    // The zero initialisers matter: a field that a visitor leaves alone stays 0 rather than
    // indeterminate, so 0 may mean that nothing was stored.
    quint32 SFID = 0;
    quint32 CallID = 0;
    QString HeadsetPath;
    // Not const, and the fields are passed as lvalues, so the visitor can write into the record.
    // The string is the element name looked up, so renaming a member is harmless but changing the
    // string changes what is matched.
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("CallID", CallID);
        v("HeadsetPath", HeadsetPath);
    }
};
// These add no fields and inherit visit() unchanged. They are separate types because the meta-type
// declaration and the signal signatures below depend on the type, so a plain alias would not do.
struct EvtInCallAccepted : SennheiserCallEventRecord {};
struct EvtInCallRejected : SennheiserCallEventRecord {};
struct EvtHeldCallResumed : SennheiserCallEventRecord {};
struct EvtInCallAcceptedOnOffhook : SennheiserCallEventRecord {};

// Stands apart from SennheiserCallEventRecord because ConfID is visited between CallID and
// HeadsetPath; a derived record could only add it before or after the base fields.
struct EvtCallEnded {
    quint32 SFID = 0;
    quint32 CallID = 0;
    quint32 ConfID = 0;
    QString HeadsetPath;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("CallID", CallID);
        v("ConfID", ConfID);
        v("HeadsetPath", HeadsetPath);
    }
};

// Carries no HeadsetPath, unlike EvtHeldCallResumed, so a handler for both cannot rely on knowing
// the headset.
struct EvtCallOnHold {
    quint32 SFID = 0;
    quint32 CallID = 0;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("CallID", CallID);
    }
};

// SFID, IDForResponse, HeadsetPath: events that a Resp message answers.
struct SennheiserQuestionRecord {
    quint32 SFID = 0;
    // Ties an answer to its question: the request writer's Resp methods take this number as
    // idForResponse and send it back under the same element name. It is not a ReqID and does not
    // come from our own counter.
    quint32 IDForResponse = 0;
    QString HeadsetPath;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("IDForResponse", IDForResponse);
        v("HeadsetPath", HeadsetPath);
    }
};
// The connection request announces RedailSupport as "no" and OffHookSupport as "yes", which bears
// on the first two of these events.
struct EvtRedailLastUser : SennheiserQuestionRecord {};
struct EvtOffHook : SennheiserQuestionRecord {};
struct EvtGetSfMuteStatus : SennheiserQuestionRecord {};

// Has a Reason but no IDForResponse, so unlike EvtOffHook there is no number with which to answer
// it.
struct EvtOnHook {
    quint32 SFID = 0;
    QString Reason;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("Reason", Reason);
    }
};

// Names a headset but no call: muting is reported for the softphone as a whole.
struct SennheiserMuteEventRecord {
    quint32 SFID = 0;
    QString HeadsetPath;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("HeadsetPath", HeadsetPath);
    }
};
struct EvtMuteSoftphone : SennheiserMuteEventRecord {};
struct EvtUnmuteSoftphone : SennheiserMuteEventRecord {};

struct EvtHeadsetConnected {
    QString HeadsetName;
    QString HeadsetType;
    QString HeadsetPath;
    template <class V> void visit(V& v)
    {
        v("HeadsetName", HeadsetName);
        v("HeadsetType", HeadsetType);
        v("HeadsetPath", HeadsetPath);
    }
};
// Inherits from the connected event just to reuse its fields. It therefore converts implicitly to
// EvtHeadsetConnected, so overloads or handlers must take the exact type to keep the two apart.
struct EvtHeadsetDisconnected : EvtHeadsetConnected {};

// SFID, ReqID, ReturnCode
struct SennheiserAckRecord {
    quint32 SFID = 0;
    // Compare this with the number that was sent, not with the writer's 64-bit counter: request
    // 4294967297 goes out as ReqID 1, and 1 is what fits here.
    quint32 ReqID = 0;
    quint32 ReturnCode = 0;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("ReqID", ReqID);
        v("ReturnCode", ReturnCode);
    }
};
// Acknowledgements of requests that concern no particular call, so the three common fields are
// enough.
struct AckEstablishConnection : SennheiserAckRecord {};
struct AckTerminateConnection : SennheiserAckRecord {};
struct AckSfLoggedIn : SennheiserAckRecord {};
struct AckSfLoggedOut : SennheiserAckRecord {};
struct AckEnableLogging : SennheiserAckRecord {};
struct AckDisableLogging : SennheiserAckRecord {};
struct AckMuteHeadset : SennheiserAckRecord {};
struct AckUnmuteHeadset : SennheiserAckRecord {};

struct SennheiserCallAckRecord : SennheiserAckRecord {
    quint32 CallID = 0;
    // This visit() hides the one in the base and is not virtual, so it must be called on the
    // concrete type. The explicit call to the base version is what gets the common fields visited;
    // for AckIncomingCall the order is SFID, ReqID, ReturnCode, CallID.
    template <class V> void visit(V& v)
    {
        SennheiserAckRecord::visit(v);
        v("CallID", CallID);
    }
};
// Each has CallID besides ReqID, so the acknowledgement can be matched to its call as well as to
// its request.
struct AckIncomingCall : SennheiserCallAckRecord {};
struct AckInCallAccepted : SennheiserCallAckRecord {};
struct AckCallEnded : SennheiserCallAckRecord {};
struct AckInCallRejected : SennheiserCallAckRecord {};
struct AckCallHeld : SennheiserCallAckRecord {};
struct AckHeldCallResumed : SennheiserCallAckRecord {};
struct AckOutgoingCall : SennheiserCallAckRecord {};
struct AckOutCallAccepted : SennheiserCallAckRecord {};
struct AckOutCallRejected : SennheiserCallAckRecord {};

struct SennheiserConfAckRecord : SennheiserAckRecord {
    quint32 ConfID = 0;
    // Same pattern as the call acknowledgement, with ConfID in place of CallID; without the base
    // call only ConfID would be filled.
    template <class V> void visit(V& v)
    {
        SennheiserAckRecord::visit(v);
        v("ConfID", ConfID);
    }
};
struct AckStartConfCall : SennheiserConfAckRecord {};
struct AckEndConfCall : SennheiserConfAckRecord {};
struct AckConfCallOnHold : SennheiserConfAckRecord {};
struct AckHeldConfCallResumed : SennheiserConfAckRecord {};

// Repeats the common fields instead of deriving from SennheiserAckRecord, because HSSTATUS and
// HeadsetPath are visited between ReqID and ReturnCode.
struct AckActiveDeviceChanged {
    quint32 SFID = 0;
    quint32 ReqID = 0;
    quint32 HSSTATUS = 0;
    QString HeadsetPath;
    quint32 ReturnCode = 0;
    template <class V> void visit(V& v)
    {
        v("SFID", SFID);
        v("ReqID", ReqID);
        v("HSSTATUS", HSSTATUS);
        v("HeadsetPath", HeadsetPath);
        v("ReturnCode", ReturnCode);
    }
};

// Every incoming kind: X(root element, record type, signal of SennheiserSocket).
#define SENNHEISER_INCOMING_MESSAGES(X)                                                                                \
    X(EvtSocketConnected, EvtSocketConnected, evtSocketConnected)                                                      \
    X(EvtListenerClosed, EvtListenerClosed, evtListenerClosed)                                                         \
    X(EvtInCallAccepted, EvtInCallAccepted, evtInCallAccepted)                                                         \
    X(EvtCallEnded, EvtCallEnded, evtCallEnded)                                                                        \
    X(EvtInCallRejected, EvtInCallRejected, evtInCallRejected)                                                         \
    X(EvtCallOnHold, EvtCallOnHold, evtCallOnHold)                                                                     \
    X(EvtHeldCallResumed, EvtHeldCallResumed, evtHeldCallResumed)                                                      \
    X(EvtRedailLastUser, EvtRedailLastUser, evtRedailLastUser)                                                         \
    X(EvtOffHook, EvtOffHook, evtOffHook)                                                                              \
    X(EvtOnHook, EvtOnHook, evtOnHook)                                                                                 \
    X(EvtMuteSoftphone, EvtMuteSoftphone, evtMuteSoftphone)                                                            \
    X(EvtUnmuteSoftphone, EvtUnmuteSoftphone, evtUnmuteSoftphone)                                                      \
    X(EvtGetSFMuteStatus, EvtGetSfMuteStatus, evtGetSfMuteStatus)                                                     \
    X(EvtInCallAcceptedOnOffHook, EvtInCallAcceptedOnOffhook, evtInCallAcceptedOnOffhook)                              \
    X(EvtHeadsetConnected, EvtHeadsetConnected, evtHeadsetConnected)                                                   \
    X(EvtHeadsetDisconnected, EvtHeadsetDisconnected, evtHeadsetDisconnected)                                          \
    X(AckEstablishConnection, AckEstablishConnection, ackEstablishConnection)                                          \
    X(AckTerminateConnection, AckTerminateConnection, ackTerminateConnection)                                          \
    X(AckSFLoggedIn, AckSfLoggedIn, ackSfLoggedIn)                                                                     \
    X(AckSFLoggedOut, AckSfLoggedOut, ackSfLoggedOut)                                                                  \
    X(AckIncomingCall, AckIncomingCall, ackIncomingCall)                                                               \
    X(AckInCallAccepted, AckInCallAccepted, ackInCallAccepted)                                                         \
    X(AckCallEnded, AckCallEnded, ackCallEnded)                                                                        \
    X(AckInCallRejected, AckInCallRejected, ackInCallRejected)                                                         \
    X(AckCallHeld, AckCallHeld, ackCallHeld)                                                                           \
    X(AckHeldCallResumed, AckHeldCallResumed, ackHeldCallResumed)                                                      \
    X(AckOutgoingCall, AckOutgoingCall, ackOutgoingCall)                                                               \
    X(AckOutCallAccepted, AckOutCallAccepted, ackOutCallAccepted)                                                      \
    X(AckOutCallRejected, AckOutCallRejected, ackOutCallRejected)                                                      \
    X(AckStartConfCall, AckStartConfCall, ackStartConfCall)                                                            \
    X(AckEndConfCall, AckEndConfCall, ackEndConfCall)                                                                  \
    X(AckConfCallOnHold, AckConfCallOnHold, ackConfCallOnHold)                                                         \
    X(AckHeldConfCallResumed, AckHeldConfCallResumed, ackHeldConfCallResumed)                                          \
    X(AckEnableLogging, AckEnableLogging, ackEnableLogging)                                                            \
    X(AckDisableLogging, AckDisableLogging, ackDisableLogging)                                                         \
    X(AckMuteHeadset, AckMuteHeadset, ackMuteHeadset)                                                                  \
    X(AckUnmuteHeadset, AckUnmuteHeadset, ackUnmuteHeadset)                                                            \
    X(AckActiveDeviceChanged, AckActiveDeviceChanged, ackActiveDeviceChanged)

// Uses just the type column of the table. The first column is the spelling on the wire and can
// differ from the type in letter case, as with EvtGetSFMuteStatus and EvtGetSfMuteStatus, so
// neither can be derived from the other.
#define SENNHEISER_DECLARE_METATYPE(Root, Type, Signal) Q_DECLARE_METATYPE(Type)
// Has to stand at global scope, after the structs are complete, because the Qt macro specialises a
// template for each type. For the same reason a record type may appear in just one row; a second
// row would be a redefinition.
SENNHEISER_INCOMING_MESSAGES(SENNHEISER_DECLARE_METATYPE)
#undef SENNHEISER_DECLARE_METATYPE

namespace sennheiser {
// Registers the record types under their own names, for queued signals.
void registerMessageTypes();
} // namespace sennheiser
