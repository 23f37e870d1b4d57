/*
 * Builds the outgoing XML messages, each a complete document written to the caller's stream
 * writer. Every message is framed by begin() and end(), with its fields as child elements in
 * between. Requests take the next number from one shared counter, by which their acknowledgements
 * can be matched; responses instead repeat the number of the event they answer. Nothing here
 * checks the link or keeps a message for resending.
 */
#include "sennheiserrequestwriter.h"

#include <QDebug>
#include <QXmlStreamWriter>

namespace {
QString number(quint32 value)
{
    return QString::number(value);
}
} // namespace

// Increments before returning, so m_counter holds the last number handed out.
quint64 SennheiserRequestWriter::nextRequestId()
{
    return ++m_counter;
}

void SennheiserRequestWriter::writeRequestId(QXmlStreamWriter& writer)
{
    // The log shows the full counter while the element carries its low 32 bits: 4294967297 is
    // logged as such and sent as 1. Keep that in mind when matching log lines to acknowledgements.
    const quint64 id = nextRequestId();
    qDebug() << "REQUEST ID:" << id;
    // Numbers on the wire are unsigned 32-bit.
    writer.writeTextElement(QStringLiteral("ReqID"), QString::number(quint32(id)));
}

// Written as ordinary attributes, so this must directly follow writeStartElement(); once a child
// element or text is written, the start tag is closed and attributes can no longer be added.
void SennheiserRequestWriter::writeNamespaces(QXmlStreamWriter& writer)
{
    writer.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    writer.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
}

void SennheiserRequestWriter::begin(QXmlStreamWriter& writer, const QString& root, bool request)
{
    // Keeps the writer from adding line breaks and indentation between elements.
    writer.setAutoFormatting(false);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(root);
    writeNamespaces(writer);
    // ReqID thus comes before all other children of a request. With request false the counter does
    // not advance, so responses leave no gaps in the numbering.
    if (request)
        writeRequestId(writer);
}

// Must pair with begin(): it closes the root element, and ending the document also closes any
// element still open.
void SennheiserRequestWriter::end(QXmlStreamWriter& writer)
{
    writer.writeEndElement();
    writer.writeEndDocument();
}

// Common body of the five requests that consist of just the softphone and call numbers; the root
// name alone tells them apart.
void SennheiserRequestWriter::writeCall(QXmlStreamWriter& writer, const QString& root, quint32 sfId, quint32 callId)
{
    begin(writer, root, true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    writer.writeTextElement(QStringLiteral("CallID"), number(callId));
    end(writer);
}

// The one request without an SFID. The remaining elements state what the softphone supports, so
// they should agree with the events the driver handles.
void SennheiserRequestWriter::writeReqEstablishConnection(QXmlStreamWriter& writer)
{
    begin(writer, QStringLiteral("ReqEstablishConnection"), true);
    writer.writeTextElement(QStringLiteral("SFName"), QStringLiteral("YODTalvora"));
    writer.writeTextElement(QStringLiteral("SFIconImage"), QString());
    writer.writeTextElement(QStringLiteral("RedailSupport"), QStringLiteral("no"));
    writer.writeTextElement(QStringLiteral("OffHookSupport"), QStringLiteral("yes"));
    writer.writeTextElement(QStringLiteral("MuteSupport"), QStringLiteral("yes"));
    end(writer);
}

// Needs the softphone number, so it can follow only once that is known; the caller passes it in,
// as this class does not store it.
void SennheiserRequestWriter::writeReqSfLoggedIn(QXmlStreamWriter& writer, quint32 sfId)
{
    begin(writer, QStringLiteral("ReqSFLoggedIn"), true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    end(writer);
}

void SennheiserRequestWriter::writeReqSfLoggedOut(QXmlStreamWriter& writer, quint32 sfId)
{
    begin(writer, QStringLiteral("ReqSFLoggedOut"), true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    end(writer);
}

void SennheiserRequestWriter::writeReqIncomingCall(QXmlStreamWriter& writer, quint32 sfId, quint32 callId,
                                                   const QString& callerName)
{
    begin(writer, QStringLiteral("ReqIncomingCall"), true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    writer.writeTextElement(QStringLiteral("CallID"), number(callId));
    // The text is escaped by the stream writer, so a name with an ampersand or a less-than sign
    // must be passed raw; escaping it beforehand would do so twice.
    writer.writeTextElement(QStringLiteral("CallerName"), callerName);
    end(writer);
}

// Same fields as the incoming request: CallerName is the element name here too, although the call
// goes out.
void SennheiserRequestWriter::writeReqOutgoingCall(QXmlStreamWriter& writer, quint32 sfId, quint32 callId,
                                                   const QString& callerName)
{
    begin(writer, QStringLiteral("ReqOutgoingCall"), true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    writer.writeTextElement(QStringLiteral("CallID"), number(callId));
    writer.writeTextElement(QStringLiteral("CallerName"), callerName);
    end(writer);
}

void SennheiserRequestWriter::writeReqInCallAccepted(QXmlStreamWriter& writer, quint32 sfId, quint32 callId)
{
    writeCall(writer, QStringLiteral("ReqInCallAccepted"), sfId, callId);
}

void SennheiserRequestWriter::writeReqInCallRejected(QXmlStreamWriter& writer, quint32 sfId, quint32 callId)
{
    writeCall(writer, QStringLiteral("ReqInCallRejected"), sfId, callId);
}

void SennheiserRequestWriter::writeReqOutCallAccepted(QXmlStreamWriter& writer, quint32 sfId, quint32 callId)
{
    writeCall(writer, QStringLiteral("ReqOutCallAccepted"), sfId, callId);
}

void SennheiserRequestWriter::writeReqOutCallRejected(QXmlStreamWriter& writer, quint32 sfId, quint32 callId)
{
    writeCall(writer, QStringLiteral("ReqOutCallRejected"), sfId, callId);
}

// Takes no account of the call's direction or of whether it was accepted; choosing between this
// and a rejected request is up to the caller.
void SennheiserRequestWriter::writeReqCallEnded(QXmlStreamWriter& writer, quint32 sfId, quint32 callId)
{
    writeCall(writer, QStringLiteral("ReqCallEnded"), sfId, callId);
}

// Carries no CallID, so muting is not tied to one call.
void SennheiserRequestWriter::writeReqMuteHeadset(QXmlStreamWriter& writer, quint32 sfId)
{
    begin(writer, QStringLiteral("ReqMuteHeadset"), true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    end(writer);
}

void SennheiserRequestWriter::writeReqUnmuteHeadset(QXmlStreamWriter& writer, quint32 sfId)
{
    begin(writer, QStringLiteral("ReqUnmuteHeadset"), true);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    end(writer);
}

// idForResponse must be the IDForResponse of the EvtOffHook being answered. No ReqID is written.
void SennheiserRequestWriter::writeRespOffHook(QXmlStreamWriter& writer, quint32 sfId, quint32 idForResponse,
                                               quint32 returnCode)
{
    qDebug() << "OFFHOOK:" << sfId << idForResponse << returnCode;
    begin(writer, QStringLiteral("RespOffHook"), false);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    writer.writeTextElement(QStringLiteral("IDForResponse"), number(idForResponse));
    writer.writeTextElement(QStringLiteral("ReturnCode"), number(returnCode));
    end(writer);
}

void SennheiserRequestWriter::writeRespSfMuteStatus(QXmlStreamWriter& writer, quint32 sfId, quint32 idForResponse,
                                                    bool muted, quint32 returnCode)
{
    begin(writer, QStringLiteral("RespSFMuteStatus"), false);
    writer.writeTextElement(QStringLiteral("SFID"), number(sfId));
    writer.writeTextElement(QStringLiteral("IDForResponse"), number(idForResponse));
    // Capitalised here, unlike the lower-case "yes" and "no" of the connection request, so the two
    // spellings should not be merged into one helper.
    writer.writeTextElement(QStringLiteral("Mute"), muted ? QStringLiteral("Yes") : QStringLiteral("No"));
    writer.writeTextElement(QStringLiteral("ReturnCode"), number(returnCode));
    end(writer);
}
