// The Sennheiser message protocol: what the request writer puts on the wire,
// and what the socket's parser makes of the byte stream (split documents,
// unknown and malformed ones, bad text, kept fields), without a connection.
#include "headset/sennheiserrequestwriter.h"
#include "headset/sennheisersocket.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <QtTest>

namespace {

// The writer tests send messages through write() into a buffer and compare the whole text with
// what doc() builds. The parser tests feed chunks of bytes to a socket through parsed(), which
// turns each signal into one line of text, so a single list comparison covers order, number and
// field values. Request numbers live in the writer and unfinished input lives in the socket. Table
// rows therefore create a new object each, while tests about carried-over state keep one object
// across several messages.
const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// Starts with a space because doc() puts it directly after the root name. The writer's output is
// compared character by character, so the order xsi, then xsd matters.
const QString kNs = QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");

// The body goes in as it is, without escaping, which lets the parser rows pass broken markup. The
// line feed after the end tag is part of the expected output.
QString doc(const QString& root, const QString& body)
{
    return kHead + QLatin1Char('<') + root + kNs + QLatin1Char('>') + body + QStringLiteral("</") + root +
           QStringLiteral(">\n");
}

QByteArray in(const QString& root, const QString& body)
{
    return doc(root, body).toUtf8();
}

// "name=value" for every field of a record, in the record's order.
struct Describe {
    // Collects the fields in the order visit() reports them. The overload with KeepOnInvalid
    // ignores the tag and prints the number like any other, so expected lines look the same for
    // both kinds of field.
    QStringList parts;
    void operator()(const char* name, const QString& value) { parts << QStringLiteral("%1=%2").arg(name, value); }
    void operator()(const char* name, quint32 value) { parts << QStringLiteral("%1=%2").arg(name).arg(value); }
    void operator()(const char* name, quint32 value, sennheiser::KeepOnInvalid) { (*this)(name, value); }
};

// The visitor has to reach visit() by reference, since the parts are read from d afterwards. An
// empty text field still shows up, as "HeadsetPath=".
template <class Record>
QString describe(const char* signal, Record record)
{
    Describe d;
    record.visit(d);
    return QStringLiteral("%1 %2").arg(signal, d.parts.join(QLatin1Char(' ')));
}

// Feeds one chunk per parse() call and returns the signals seen. Pass a socket to check its state
// afterwards or to continue with the same one; without it a temporary socket is used.
QStringList parsed(const QList<QByteArray>& chunks, SennheiserSocket* socket = nullptr)
{
    SennheiserSocket own;
    SennheiserSocket* s = socket ? socket : &own;
    QStringList out;
    // Limits the connections to this call. Without it, a second call on the same socket would also
    // run the first call's lambdas, whose reference to out is then dangling.
    QObject context;
// Expanded once per entry of the message list, so a message added there is recorded without a
// change here. #Signal supplies the first word of each expected line.
#define RECORD(Root, Type, Signal)                                                                                     \
    QObject::connect(s, &SennheiserSocket::Signal, &context, [&out](Type r) { out << describe(#Signal, r); });
    SENNHEISER_INCOMING_MESSAGES(RECORD)
#undef RECORD
    for (const QByteArray& chunk : chunks)
        s->parse(chunk);
    return out;
}

// Selects a case in write(). The values mean nothing on the wire and are stored as int in the test
// table.
enum Kind { Establish, LoggedIn, Incoming, InAccepted, CallEnded, Mute, OffHook, MuteStatus };

// The arguments are fixed, and the expected texts in writer_data() repeat them: SFID 7, call 5,
// response ID 12, return code 1. Change both places together.
void write(SennheiserRequestWriter& writer, QIODevice* device, int kind)
{
    // A new XML writer for each message, because each message is a complete document with its own
    // declaration. The request number survives in the SennheiserRequestWriter passed in.
    QXmlStreamWriter w(device);
    switch (kind) {
    case Establish: writer.writeReqEstablishConnection(w); break;
    case LoggedIn: writer.writeReqSfLoggedIn(w, 7); break;
    case Incoming: writer.writeReqIncomingCall(w, 7, 5, QStringLiteral("Unknown")); break;
    case InAccepted: writer.writeReqInCallAccepted(w, 7, 5); break;
    case CallEnded: writer.writeReqCallEnded(w, 7, 5); break;
    case Mute: writer.writeReqMuteHeadset(w, 7); break;
    case OffHook: writer.writeRespOffHook(w, 7, 12, 1); break;
    case MuteStatus: writer.writeRespSfMuteStatus(w, 7, 12, true, 1); break;
    }
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot ending in _data first,
// to fill the table for the slot of the same name.
class tst_sennheiser_protocol : public QObject {
    Q_OBJECT

private slots:
    void writer_data();
    void writer();
    void requestNumbersSharedByKinds();
    void parser_data();
    void parser();
    void splitDocumentCompletesOnNextRead();
    void missingFieldsStayEmpty();
    void everyCutOfAStreamWithoutDeclarations();
    void oversizedInputIsDropped();
};

// Each row gets a new writer, so a request here always carries ReqID 1. Counting across messages
// is checked in requestNumbersSharedByKinds().
void tst_sennheiser_protocol::writer_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");

    // The empty icon is expected as a start tag and an end tag, not as a self-closing element.
    QTest::newRow("ReqEstablishConnection")
        << int(Establish)
        << doc("ReqEstablishConnection", "<ReqID>1</ReqID><SFName>YODTalvora</SFName><SFIconImage></SFIconImage>"
                                         "<RedailSupport>no</RedailSupport><OffHookSupport>yes</OffHookSupport>"
                                         "<MuteSupport>yes</MuteSupport>");
    QTest::newRow("ReqSFLoggedIn") << int(LoggedIn) << doc("ReqSFLoggedIn", "<ReqID>1</ReqID><SFID>7</SFID>");
    QTest::newRow("ReqIncomingCall")
        << int(Incoming)
        << doc("ReqIncomingCall", "<ReqID>1</ReqID><SFID>7</SFID><CallID>5</CallID><CallerName>Unknown</CallerName>");
    QTest::newRow("ReqInCallAccepted")
        << int(InAccepted) << doc("ReqInCallAccepted", "<ReqID>1</ReqID><SFID>7</SFID><CallID>5</CallID>");
    QTest::newRow("ReqCallEnded") << int(CallEnded)
                                  << doc("ReqCallEnded", "<ReqID>1</ReqID><SFID>7</SFID><CallID>5</CallID>");
    QTest::newRow("ReqMuteHeadset") << int(Mute) << doc("ReqMuteHeadset", "<ReqID>1</ReqID><SFID>7</SFID>");
    QTest::newRow("RespOffHook carries no ReqID")
        << int(OffHook) << doc("RespOffHook", "<SFID>7</SFID><IDForResponse>12</IDForResponse><ReturnCode>1</ReturnCode>");
    // The bool argument true becomes "Yes" with a capital letter, unlike the lower-case "yes" in
    // ReqEstablishConnection.
    QTest::newRow("RespSFMuteStatus")
        << int(MuteStatus)
        << doc("RespSFMuteStatus",
               "<SFID>7</SFID><IDForResponse>12</IDForResponse><Mute>Yes</Mute><ReturnCode>1</ReturnCode>");
}

void tst_sennheiser_protocol::writer()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    SennheiserRequestWriter writer;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(writer, &buffer, kind);
    QCOMPARE(QString::fromUtf8(buffer.data()), expected);
}

// One counter serves all request kinds, and responses neither carry nor use up a number.
// Establish, OffHook, Incoming, OffHook, Mute therefore give 1, -, 2, -, 3.
void tst_sennheiser_protocol::requestNumbersSharedByKinds()
{
    SennheiserRequestWriter writer;
    QStringList ids;
    for (int kind : {int(Establish), int(OffHook), int(Incoming), int(OffHook), int(Mute)}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        write(writer, &buffer, kind);
        const QString text = QString::fromUtf8(buffer.data());
        const int start = text.indexOf("<ReqID>");
        // 7 is the length of "<ReqID>". With the tag at position 100 and a one-digit number, the
        // end tag is at 108, so the length is 108 - 100 - 7 = 1.
        ids << (start < 0 ? QStringLiteral("-") : text.mid(start + 7, text.indexOf("</ReqID>") - start - 7));
    }
    QCOMPARE(ids, (QStringList{"1", "-", "2", "-", "3"}));
}

// Each list entry stands for one read from the connection. Every row must also leave the socket
// with an empty buffer and no pending root, because parser() checks that after each one.
void tst_sennheiser_protocol::parser_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("expected");

    const QByteArray offHook = in("EvtOffHook", "<SFID>7</SFID><IDForResponse>12</IDForResponse>"
                                                "<HeadsetPath>usb1</HeadsetPath>");
    const QString offHookOut = "evtOffHook SFID=7 IDForResponse=12 HeadsetPath=usb1";
    const QByteArray mute = in("EvtMuteSoftphone", "<SFID>7</SFID><HeadsetPath>usb1</HeadsetPath>");
    const QString muteOut = "evtMuteSoftphone SFID=7 HeadsetPath=usb1";

    QTest::newRow("two documents in one read, in order")
        << QList<QByteArray>{offHook + mute} << QStringList{offHookOut, muteOut};
    QTest::newRow("whitespace and line feeds around")
        << QList<QByteArray>{"\r\n  \n" + offHook + "\n\n  \t"} << QStringList{offHookOut};
    QTest::newRow("unknown root skipped, next one parsed")
        << QList<QByteArray>{in("EvtSomethingNew", "<SFID>1</SFID><Inner><SFID>2</SFID></Inner>") + mute}
        << QStringList{muteOut};
    // Root names are matched with case. The signal is spelled evtGetSfMuteStatus although the
    // accepted root has "SF", so SFID=2 in the result shows which document was taken.
    QTest::newRow("EvtGetSFMuteStatus known, other spelling skipped")
        << QList<QByteArray>{in("EvtGetSfMuteStatus", "<SFID>1</SFID>") +
                             in("EvtGetSFMuteStatus", "<SFID>2</SFID><IDForResponse>3</IDForResponse>")}
        << QStringList{"evtGetSfMuteStatus SFID=2 IDForResponse=3 HeadsetPath="};
    QTest::newRow("AckSFLoggedIn known, AckSfLoggedIn skipped")
        << QList<QByteArray>{in("AckSfLoggedIn", "<SFID>1</SFID>") +
                             in("AckSFLoggedIn", "<SFID>4</SFID><ReqID>2</ReqID><ReturnCode>0</ReturnCode>")}
        << QStringList{"ackSfLoggedIn SFID=4 ReqID=2 ReturnCode=0"};
    QTest::newRow("EvtInCallAcceptedOnOffHook")
        << QList<QByteArray>{in("EvtInCallAcceptedOnOffHook", "<SFID>1</SFID><CallID>9</CallID>")}
        << QStringList{"evtInCallAcceptedOnOffhook SFID=1 CallID=9 HeadsetPath="};
    // Characters of two and four bytes make byte and character counts differ. A parser mixing the
    // two up would look for the second document in the wrong place.
    QTest::newRow("non-ASCII headset name, then a second document")
        << QList<QByteArray>{in("EvtHeadsetConnected", "<HeadsetName>Kopfhörer Ünï 😀</HeadsetName>"
                                                       "<HeadsetType>DECT</HeadsetType><HeadsetPath>p</HeadsetPath>") +
                             mute}
        << QStringList{"evtHeadsetConnected HeadsetName=Kopfhörer Ünï 😀 HeadsetType=DECT HeadsetPath=p", muteOut};
    // A number that can't be read doesn't reject the document: the signal still comes, with 0. The
    // -4 also gives 0 and does not wrap around to a large unsigned value.
    QTest::newRow("letters in a number field give 0")
        << QList<QByteArray>{in("EvtOffHook", "<SFID>abc</SFID><IDForResponse>-4</IDForResponse>")}
        << QStringList{"evtOffHook SFID=0 IDForResponse=0 HeadsetPath="};
    QTest::newRow("invalid UTF-8 replaced, document still parsed")
        << QList<QByteArray>{in("EvtListenerClosed", "<Reason>bad \xff\xfe byte</Reason>")}
        << QStringList{QStringLiteral("evtListenerClosed Reason=bad \uFFFD\uFFFD byte")};
    QTest::newRow("malformed document dropped, next one parsed")
        << QList<QByteArray>{in("EvtOffHook", "<SFID>1</SFID><<>>") + mute} << QStringList{muteOut};
    // Nested elements are fine inside an unknown root, which is skipped whole, but inside a field
    // of a known message they cost the entire document.
    QTest::newRow("element inside a field is an error")
        << QList<QByteArray>{in("EvtOffHook", "<SFID>1<b>2</b></SFID>") + mute} << QStringList{muteOut};
    QTest::newRow("mismatched end tag dropped")
        << QList<QByteArray>{QByteArray("<?xml version=\"1.0\"?><EvtOffHook><SFID>1</SFID></EvtOnHook>\n") + mute}
        << QStringList{muteOut};
    // The explicit length 1 is needed, since QByteArray would otherwise take "\0" as an empty
    // string. The document before the NUL still gets its signal.
    QTest::newRow("everything from a NUL byte on is dropped")
        << QList<QByteArray>{mute + QByteArray("\0", 1) + offHook} << QStringList{muteOut};
    // The second read opens with a declaration, which can't occur inside a document, so the
    // unfinished one is given up.
    QTest::newRow("an unfinished document never blocks the next one")
        << QList<QByteArray>{QByteArray("<?xml version=\"1.0\"?><EvtOffHook><SFID>3</SFID>"), mute}
        << QStringList{muteOut};
    // With no declaration to mark the boundary, the start tag of another known message has to end
    // the unfinished one.
    QTest::newRow("an unfinished document without declaration gives way to the next message")
        << QList<QByteArray>{QByteArray("<EvtOffHook><SFID>3</SFID>"),
                             QByteArray("<EvtMuteSoftphone><SFID>7</SFID><HeadsetPath>usb1</HeadsetPath>"
                                        "</EvtMuteSoftphone>")}
        << QStringList{muteOut};
    QTest::newRow("an unfinished document without declaration, next message in the same read")
        << QList<QByteArray>{"<EvtOffHook><SFID>3</SFID><HeadsetPath>x" + mute + offHook}
        << QStringList{muteOut, offHookOut};
    // Exactly one signal with SFID=7 is expected. SFID=3 from the abandoned document must neither
    // produce its own signal nor leak into the next.
    QTest::newRow("an unfinished document never takes a later one of its own kind")
        << QList<QByteArray>{"<EvtOffHook><SFID>3</SFID>" + offHook} << QStringList{offHookOut};
    QTest::newRow("malformed document without declaration dropped, next one parsed")
        << QList<QByteArray>{QByteArray("<EvtOffHook><SFID>1</SFID><<>></EvtOffHook>") + mute}
        << QStringList{muteOut};
    QTest::newRow("malformed document in its own read, next one parsed")
        << QList<QByteArray>{QByteArray("<EvtOffHook><SFID>1</SF></EvtOffHook>"), mute, offHook}
        << QStringList{muteOut, offHookOut};
    QTest::newRow("stray end tags between documents")
        << QList<QByteArray>{QByteArray("</SFID></EvtOffHook>") + mute} << QStringList{muteOut};
    // The text must also leave the buffer, or the size check in parser() fails.
    QTest::newRow("text outside any message") << QList<QByteArray>{"hello\n", mute} << QStringList{muteOut};
    QTest::newRow("empty read") << QList<QByteArray>{QByteArray()} << QStringList{};
}

// The socket is created here and not inside parsed(), so that its leftover state can be checked
// after the signals.
void tst_sennheiser_protocol::parser()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, expected);
    SennheiserSocket socket;
    QCOMPARE(parsed(chunks, &socket), expected);
    QCOMPARE(socket.bufferSize(), 0);
    QVERIFY(socket.pendingRoot().isEmpty());
}

// Both documents must come out the same wherever the stream is divided. Decoding each read
// separately would damage a character whose two bytes arrive in different reads.
void tst_sennheiser_protocol::splitDocumentCompletesOnNextRead()
{
    const QByteArray whole = in("EvtHeadsetConnected", "<HeadsetName>Kopfhörer</HeadsetName>") +
                             in("EvtCallEnded", "<SFID>7</SFID><CallID>5</CallID><ConfID>0</ConfID><HeadsetPath>Büro</HeadsetPath>");
    const QStringList expected{"evtHeadsetConnected HeadsetName=Kopfhörer HeadsetType= HeadsetPath=",
                               "evtCallEnded SFID=7 CallID=5 ConfID=0 HeadsetPath=Büro"};
    // Every cut, including those inside the two bytes of "ö" and "ü".
    for (int cut = 1; cut < whole.size(); ++cut) {
        // A new socket for each cut, so a failure can't spill into the following cuts. The message
        // names the cut position.
        SennheiserSocket socket;
        QStringList out = parsed({whole.left(cut), whole.mid(cut)}, &socket);
        QVERIFY2(out == expected, qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(out.join(" | "))));
        QCOMPARE(socket.bufferSize(), 0);
    }
}

// All documents go through one socket, so a value left from an earlier message would show. The
// second EvtInCallAccepted lacks CallID and must give 0, not the 5 before it; the unreadable
// ReturnCode must give 0, not the earlier 3.
void tst_sennheiser_protocol::missingFieldsStayEmpty()
{
    SennheiserSocket socket;
    const QStringList out = parsed(
        {in("EvtInCallAccepted", "<SFID>7</SFID><CallID>5</CallID><HeadsetPath>p</HeadsetPath>"),
         QByteArray("<EvtInCallAccepted><SFID>7</SFID></EvtInCallAccepted>"),
         in("AckIncomingCall", "<SFID>7</SFID><ReqID>3</ReqID><ReturnCode>0</ReturnCode><CallID>5</CallID>"),
         in("AckIncomingCall", "<SFID>7</SFID><ReqID>4</ReqID><ReturnCode>1</ReturnCode>"),
         in("EvtSocketConnected", "<ReturnCode>3</ReturnCode>"), in("EvtSocketConnected", "<ReturnCode>x</ReturnCode>"),
         in("EvtListenerClosed", "<Reason>gone</Reason>"), in("EvtListenerClosed", "")},
        &socket);
    QCOMPARE(out, (QStringList{"evtInCallAccepted SFID=7 CallID=5 HeadsetPath=p",
                               "evtInCallAccepted SFID=7 CallID=0 HeadsetPath=",
                               "ackIncomingCall SFID=7 ReqID=3 ReturnCode=0 CallID=5",
                               "ackIncomingCall SFID=7 ReqID=4 ReturnCode=1 CallID=0",
                               "evtSocketConnected ReturnCode=3", "evtSocketConnected ReturnCode=0",
                               "evtListenerClosed Reason=gone", "evtListenerClosed Reason="}));
}

void tst_sennheiser_protocol::everyCutOfAStreamWithoutDeclarations()
{
    // Documents without declarations, an empty element, a comment, CDATA and
    // a quoted ">" in an attribute: cut anywhere into two or three reads.
    const QByteArray whole = "<EvtOnHook/>\n<!-- a <note> -->"
                             "<EvtListenerClosed a=\"x>y\"><Reason><![CDATA[<b>]]></Reason></EvtListenerClosed>"
                             "<EvtMuteSoftphone><SFID>7</SFID><HeadsetPath>Büro</HeadsetPath></EvtMuteSoftphone>";
    // The self-closing root still gives a signal with default fields. The CDATA content counts as
    // plain text, so "<b>" is the reason and not a nested element.
    const QStringList expected{"evtOnHook SFID=0 Reason=", "evtListenerClosed Reason=<b>",
                               "evtMuteSoftphone SFID=7 HeadsetPath=Büro"};
    // The undivided stream goes first, so a failure here points to the content and not to the
    // cuts.
    QCOMPARE(parsed({whole}), expected);
    for (int cut = 1; cut < whole.size(); ++cut) {
        // The middle read has one or seven bytes. Close to the end, second can exceed the size;
        // mid() then returns what is left, or nothing, and the last read is empty.
        for (int second : {cut + 1, cut + 7}) {
            SennheiserSocket socket;
            const QStringList out = parsed({whole.left(cut), whole.mid(cut, second - cut), whole.mid(second)}, &socket);
            QVERIFY2(out == expected, qPrintable(QStringLiteral("cuts at %1, %2: %3").arg(cut).arg(second).arg(out.join(" | "))));
            QCOMPARE(socket.bufferSize(), 0);
        }
    }
}

// A message that never ends must not make the buffer grow without limit, and the socket must still
// parse later messages after dropping input.
void tst_sennheiser_protocol::oversizedInputIsDropped()
{
    SennheiserSocket socket;
    const QByteArray open = "<?xml version=\"1.0\"?><EvtListenerClosed><Reason>";
    // A quarter of the limit, so the five fillers sent below add up to about one and a quarter
    // times kMaxBuffer and must cross it.
    const QByteArray filler(SennheiserSocket::kMaxBuffer / 4, 'a');
    QStringList out = parsed({open, filler, filler, filler, filler, filler}, &socket);
    QVERIFY(out.isEmpty());
    QVERIFY(socket.bufferSize() <= SennheiserSocket::kMaxBuffer);
    // The end of the oversized message arrives late, followed by a good document in the same read.
    // Only the last signal is compared, which leaves open whether the late end tags cause one of
    // their own.
    out = parsed({"</Reason></EvtListenerClosed>\n" + in("EvtOnHook", "<SFID>2</SFID><Reason>r</Reason>")}, &socket);
    QCOMPARE(out.last(), QStringLiteral("evtOnHook SFID=2 Reason=r"));
    QCOMPARE(socket.bufferSize(), 0);
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_sennheiser_protocol)
#include "tst_sennheiser_protocol.moc"
