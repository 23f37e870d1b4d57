/*
 * Declares a writer that turns calls into XML messages on a QXmlStreamWriter supplied by the
 * caller. The XML writer is passed to each method and not stored, so the request counter is the
 * only state kept between messages. The Req methods draw on that counter, while the Resp methods
 * are given the number to answer. Numbering therefore stays continuous only as long as the same
 * instance is used for successive requests.
 */
#pragma once

#include <QString>

class QXmlStreamWriter;

// Writes the messages that go to the SDK service, one XML document each.
// Every Req message carries the next request number, whatever its kind.
class SennheiserRequestWriter {
public:
    SennheiserRequestWriter() = default;

    quint64 nextRequestId();
    void writeRequestId(QXmlStreamWriter& writer);
    void writeNamespaces(QXmlStreamWriter& writer);

    void writeReqEstablishConnection(QXmlStreamWriter& writer);
    void writeReqSfLoggedIn(QXmlStreamWriter& writer, quint32 sfId);
    void writeReqSfLoggedOut(QXmlStreamWriter& writer, quint32 sfId);
    // Only the two requests that announce a call take a name; later requests about the call
    // identify it by sfId and callId alone.
    void writeReqIncomingCall(QXmlStreamWriter& writer, quint32 sfId, quint32 callId, const QString& callerName);
    void writeReqOutgoingCall(QXmlStreamWriter& writer, quint32 sfId, quint32 callId, const QString& callerName);
    void writeReqInCallAccepted(QXmlStreamWriter& writer, quint32 sfId, quint32 callId);
    void writeReqInCallRejected(QXmlStreamWriter& writer, quint32 sfId, quint32 callId);
    void writeReqOutCallAccepted(QXmlStreamWriter& writer, quint32 sfId, quint32 callId);
    void writeReqOutCallRejected(QXmlStreamWriter& writer, quint32 sfId, quint32 callId);
    void writeReqCallEnded(QXmlStreamWriter& writer, quint32 sfId, quint32 callId);
    void writeReqMuteHeadset(QXmlStreamWriter& writer, quint32 sfId);
    void writeReqUnmuteHeadset(QXmlStreamWriter& writer, quint32 sfId);
    // idForResponse is the number of the message being answered, so it comes from the caller and
    // not from m_counter.
    void writeRespOffHook(QXmlStreamWriter& writer, quint32 sfId, quint32 idForResponse, quint32 returnCode);
    void writeRespSfMuteStatus(QXmlStreamWriter& writer, quint32 sfId, quint32 idForResponse, bool muted,
                               quint32 returnCode);

private:
    void begin(QXmlStreamWriter& writer, const QString& root, bool request);
    void end(QXmlStreamWriter& writer);
    void writeCall(QXmlStreamWriter& writer, const QString& root, quint32 sfId, quint32 callId);

    quint64 m_counter = 0; // the last number handed out
};
