#include "sennheisersocket.h"

#include "logcategories.h"
#include "socketowner.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace sennheiser {

class RecordHandler {
public:
    virtual ~RecordHandler() = default;
    // Called with the reader on one token of a document of this kind.
    virtual void handle(QXmlStreamReader& reader) = 0;
};

namespace {

// Stores the text of the element the reader is on into the field of the
// same name, if the record has one.
class FieldReader {
public:
    FieldReader(QXmlStreamReader& reader) : m_reader(reader), m_name(reader.name().toString()) {}

    void operator()(const char* name, QString& field)
    {
        if (m_name == QLatin1String(name))
            field = text();
    }
    void operator()(const char* name, quint32& field)
    {
        if (m_name == QLatin1String(name))
            field = text().toUInt(nullptr, 10); // 0 for text that is not a number
    }
    void operator()(const char* name, quint32& field, KeepOnInvalid)
    {
        if (m_name != QLatin1String(name))
            return;
        bool ok = false;
        const quint32 value = text().toUInt(&ok, 10);
        if (ok)
            field = value;
    }

private:
    QString text()
    {
        // A nested element inside a field makes the document invalid.
        return m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    }

    QXmlStreamReader& m_reader;
    const QString m_name;
};

template <class Record>
class TypedHandler : public RecordHandler {
public:
    using Signal = void (SennheiserSocket::*)(Record);

    TypedHandler(const QString& root, SennheiserSocket* socket, Signal signal)
        : m_root(root), m_socket(socket), m_signal(signal)
    {
    }

    void handle(QXmlStreamReader& reader) override
    {
        if (reader.isStartElement()) {
            qDebug() << "Start element" << reader.name();
            // Every document fills a record of its own: a field that a
            // message lacks stays empty, whatever the one before carried.
            if (reader.name() == m_root) {
                m_record = Record();
                return;
            }
            FieldReader fields(reader);
            m_record.visit(fields);
        } else if (reader.isEndElement() && reader.name() == m_root) {
            qDebug() << "End element" << reader.name();
            (m_socket->*m_signal)(m_record);
        }
    }

private:
    const QString m_root;
    SennheiserSocket* m_socket;
    Signal m_signal;
    Record m_record;
};

std::atomic<quint16> s_port{8001};


} // namespace

void registerMessageTypes()
{
#define SENNHEISER_REGISTER(Root, Type, Signal) qRegisterMetaType<Type>(#Type);
    SENNHEISER_INCOMING_MESSAGES(SENNHEISER_REGISTER)
#undef SENNHEISER_REGISTER
}

} // namespace sennheiser

SennheiserSocket::SennheiserSocket()
    : QObject(nullptr), m_socket(new QTcpSocket(this)), m_reader(std::make_unique<QXmlStreamReader>())
{
#define SENNHEISER_HANDLER(Root, Type, Signal)                                                                         \
    m_handlers.insert(QStringLiteral(#Root), std::make_shared<sennheiser::TypedHandler<Type>>(                          \
                                                 QStringLiteral(#Root), this, &SennheiserSocket::Signal));
    SENNHEISER_INCOMING_MESSAGES(SENNHEISER_HANDLER)
#undef SENNHEISER_HANDLER

    connect(m_socket, &QTcpSocket::connected, this, &SennheiserSocket::connected, Qt::UniqueConnection);
    connect(m_socket, &QTcpSocket::disconnected, this, &SennheiserSocket::disconnected, Qt::UniqueConnection);
    connect(m_socket, &QTcpSocket::stateChanged, this, &SennheiserSocket::stateChanged, Qt::UniqueConnection);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SennheiserSocket::error, Qt::UniqueConnection);
}

SennheiserSocket::~SennheiserSocket() = default;

quint16 SennheiserSocket::sdkPort()
{
    return sennheiser::s_port.load();
}

void SennheiserSocket::setSdkPortForTesting(quint16 port)
{
    sennheiser::s_port.store(port);
}

void SennheiserSocket::connectToSdk()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    m_socket->connectToHost(sdkHost(), sdkPort(), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void SennheiserSocket::setWriterDevice(QXmlStreamWriter& writer)
{
    writer.setDevice(m_socket);
}

bool SennheiserSocket::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void SennheiserSocket::close()
{
    m_socket->abort();
}

void SennheiserSocket::write(const QByteArray& data)
{
    if (isConnected())
        m_socket->write(data);
}

sennheiser::RecordHandler* SennheiserSocket::handlerFor(const QString& root) const
{
    const auto it = m_handlers.constFind(root);
    return it == m_handlers.constEnd() ? nullptr : it.value().get();
}

void SennheiserSocket::connected()
{
    if (!m_socket->peerAddress().isLoopback()) {
        qCWarning(lcSip) << "Sennheiser service link: peer is not on this machine, closing";
        m_socket->abort();
        return;
    }
    // Any local user can listen on the port first: only our own user's
    // listener is the service we started.
    const std::optional<uint> owner = socketowner::loopbackListenerOwner(sdkPort());
    if (!owner || *owner != socketowner::ownUid()) {
        if (owner)
            qCWarning(lcSip) << "Sennheiser service link: port" << sdkPort() << "is held by user" << *owner
                             << "and not by this program's user; not used";
        else
            qCWarning(lcSip) << "Sennheiser service link: no listener of this program's user found on port"
                             << sdkPort() << "; not used";
        m_socket->abort();
        return;
    }
    qCDebug(lcSip) << "connected";
    // Whatever was left of an earlier connection can never be completed.
    resetParser();
    connect(m_socket, &QTcpSocket::readyRead, this, &SennheiserSocket::readyRead, Qt::UniqueConnection);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SennheiserSocket::bytesWritten, Qt::UniqueConnection);
    emit linkUp();
}

void SennheiserSocket::disconnected()
{
    qCDebug(lcSip) << "disconnected";
}

void SennheiserSocket::stateChanged(QAbstractSocket::SocketState state)
{
    qCDebug(lcSip) << state;
    const QAbstractSocket::SocketState previous = m_lastState;
    m_lastState = state;
    if (state == QAbstractSocket::UnconnectedState && previous != QAbstractSocket::UnconnectedState)
        emit linkDown();
}

void SennheiserSocket::error(QAbstractSocket::SocketError error)
{
    qCDebug(lcSip) << error << m_socket->errorString();
}

void SennheiserSocket::bytesWritten(qint64 bytes)
{
    qDebug() << "WROTE" << bytes << "BYTES";
}

void SennheiserSocket::readyRead()
{
    qDebug() << "readyRead";
    parse(m_socket->readAll());
}

namespace {

bool isNameStart(char c)
{
    const uchar u = uchar(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// The stream is cut into documents by a scan that looks at every byte once
// and keeps its place between reads; only a whole document is handed to the
// XML reader. Markup bytes are ASCII and never part of a UTF-8 sequence, so
// the scan works on the raw bytes, invalid ones included.
void SennheiserSocket::parse(const QByteArray& data)
{
    // Everything from a NUL byte on is dropped.
    const int nul = data.indexOf('\0');
    m_buffer.append(nul < 0 ? data : data.left(nul));

    const char* bytes = m_buffer.constData();
    const int size = m_buffer.size();
    int consumed = 0; // bytes before this are done with
    int i = m_scan;
    for (; i < size; ++i) {
        const char c = bytes[i];
        switch (m_markup) {
        case Markup::None:
            if (c == '<') {
                m_tagStart = i;
                m_markup = Markup::Open;
            }
            break;
        case Markup::Open:
            if (c == '?') {
                m_markup = Markup::Pi;
            } else if (c == '!') {
                m_markup = Markup::Bang;
            } else if (c == '/') {
                m_markup = Markup::EndTag;
            } else if (isNameStart(c)) {
                m_markup = Markup::StartTag;
                m_quote = 0;
            } else {
                // Not markup; the XML reader judges the document later.
                m_markup = Markup::None;
                if (c == '<') {
                    m_tagStart = i;
                    m_markup = Markup::Open;
                }
            }
            break;
        case Markup::Pi:
            if (c == '>' && bytes[i - 1] == '?' && i - 1 >= m_tagStart + 2) {
                m_markup = Markup::None;
                const bool declaration = i - m_tagStart >= 6 && std::memcmp(bytes + m_tagStart, "<?xml", 5) == 0 &&
                                         (isSpace(bytes[m_tagStart + 5]) || bytes[m_tagStart + 5] == '?');
                if (declaration) {
                    // A declaration begins a document. Inside an unfinished
                    // one, that one can no longer be completed.
                    if (m_docStart >= 0 && m_depth > 0)
                        abandonDocument();
                    m_docStart = m_tagStart;
                    consumed = m_tagStart;
                }
            }
            break;
        case Markup::Bang: {
            static const QByteArray comment("<!--");
            static const QByteArray cdata("<![CDATA[");
            const QByteArray head = QByteArray::fromRawData(bytes + m_tagStart, std::min(9, size - m_tagStart));
            if (head.startsWith(comment)) {
                m_markup = Markup::Comment;
                i = m_tagStart + comment.size() - 1;
            } else if (head.startsWith(cdata)) {
                m_markup = Markup::CData;
                i = m_tagStart + cdata.size() - 1;
            } else if (comment.startsWith(head) || cdata.startsWith(head)) {
                // Too little has arrived to tell which.
                m_scan = i;
                finishRead(consumed);
                return;
            } else {
                m_markup = Markup::Declaration;
            }
            break;
        }
        case Markup::Comment:
            if (c == '>' && bytes[i - 1] == '-' && bytes[i - 2] == '-' && i - 2 >= m_tagStart + 4)
                m_markup = Markup::None;
            break;
        case Markup::CData:
            if (c == '>' && bytes[i - 1] == ']' && bytes[i - 2] == ']' && i - 2 >= m_tagStart + 9)
                m_markup = Markup::None;
            break;
        case Markup::Declaration:
            if (c == '>')
                m_markup = Markup::None;
            break;
        case Markup::StartTag:
            if (m_quote) {
                if (c == m_quote)
                    m_quote = 0;
            } else if (c == '"' || c == '\'') {
                m_quote = c;
            } else if (c == '>') {
                m_markup = Markup::None;
                int nameEnd = m_tagStart + 1;
                while (nameEnd < i && !isSpace(bytes[nameEnd]) && bytes[nameEnd] != '/' && bytes[nameEnd] != '>')
                    ++nameEnd;
                const QString name = QString::fromUtf8(bytes + m_tagStart + 1, nameEnd - m_tagStart - 1);
                const bool empty = bytes[i - 1] == '/';
                if (m_depth > 0 && handlerFor(name)) {
                    // A message never holds another message: the unfinished
                    // one can no longer be completed, and this one begins.
                    abandonDocument();
                    consumed = m_tagStart;
                }
                if (m_depth == 0) {
                    if (m_docStart < 0) {
                        m_docStart = m_tagStart;
                        consumed = m_tagStart;
                    }
                    m_pendingRoot = name;
                    if (empty) {
                        completeDocument(i + 1);
                        consumed = i + 1;
                    } else {
                        m_depth = 1;
                    }
                } else if (!empty) {
                    ++m_depth;
                }
            }
            break;
        case Markup::EndTag:
            if (c == '>') {
                m_markup = Markup::None;
                if (m_depth == 0) {
                    // An end tag outside any message means nothing.
                    if (m_docStart < 0)
                        consumed = i + 1;
                } else if (--m_depth == 0) {
                    completeDocument(i + 1);
                    consumed = i + 1;
                }
            }
            break;
        }
        // Bytes between documents that begin no markup are dropped.
        if (m_docStart < 0 && m_markup == Markup::None)
            consumed = i + 1;
    }
    m_scan = i;
    finishRead(consumed);
}

void SennheiserSocket::finishRead(int consumed)
{
    // Once per read, so a read of many documents is not copied per document.
    if (m_docStart >= 0)
        consumed = std::min(consumed, m_docStart);
    if (m_markup != Markup::None)
        consumed = std::min(consumed, m_tagStart);
    if (consumed > 0) {
        m_buffer.remove(0, consumed);
        m_scan -= consumed;
        if (m_docStart >= 0)
            m_docStart -= consumed;
        if (m_markup != Markup::None)
            m_tagStart -= consumed;
    }
    if (m_buffer.size() > kMaxBuffer) {
        qCWarning(lcSip) << "Sennheiser service link: dropping" << m_buffer.size() << "bytes without a whole message";
        resetParser();
    }
    qDebug() << "BUFFER SIZE AFTER:" << m_buffer.size();
}

void SennheiserSocket::resetParser()
{
    m_buffer.clear();
    m_scan = 0;
    m_docStart = -1;
    m_tagStart = -1;
    m_depth = 0;
    m_markup = Markup::None;
    m_quote = 0;
    m_pendingRoot.clear();
}

void SennheiserSocket::abandonDocument()
{
    qDebug() << "Dropping the unfinished" << m_pendingRoot << "message";
    m_docStart = -1;
    m_depth = 0;
    m_pendingRoot.clear();
}

void SennheiserSocket::completeDocument(int end)
{
    const QByteArray document = QByteArray::fromRawData(m_buffer.constData() + m_docStart, end - m_docStart);
    m_docStart = -1;
    m_depth = 0;
    m_pendingRoot.clear();
    parseDocument(document);
}

// One whole document: a malformed one is dropped alone.
void SennheiserSocket::parseDocument(const QByteArray& document)
{
    // One reader for all documents: making one is most of the cost of a
    // small message. Invalid UTF-8 sequences are replaced here.
    QXmlStreamReader& reader = *m_reader;
    reader.clear();
    reader.addData(QString::fromUtf8(document));
    QString root;
    sennheiser::RecordHandler* handler = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (root.isEmpty() && reader.isStartElement()) {
            root = reader.name().toString();
            handler = handlerFor(root);
        }
        if (root.isEmpty())
            continue;
        if (handler) {
            qDebug() << "Found:" << reader.name();
            handler->handle(reader);
            if (reader.hasError())
                break;
        } else {
            qDebug() << "Skipping:" << reader.name();
        }
        if (reader.isEndElement() && reader.name() == root)
            return;
    }
    if (reader.hasError())
        qDebug() << "Error occurred breaking." << reader.errorString();
}
