#include "sennheisersocket.h"

#include "logcategories.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>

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
    // Kept between messages: a field that a message lacks keeps its value.
    Record m_record;
};

std::atomic<quint16> s_port{8001};


} // namespace

// Whitespace between documents means nothing; at the end it may belong to a
// document whose rest is still to come, so it stays.
QByteArray trimFront(const QByteArray& data)
{
    int start = 0;
    while (start < data.size() && QChar::isSpace(uchar(data.at(start))))
        ++start;
    return data.mid(start);
}

// The bytes of a UTF-8 sequence cut off at the end of the data: they are
// kept as they are until the rest arrives.
int incompleteTail(const QByteArray& data)
{
    for (int back = 1; back <= 3 && back <= data.size(); ++back) {
        const uchar byte = uchar(data.at(data.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

void registerMessageTypes()
{
#define SENNHEISER_REGISTER(Root, Type, Signal) qRegisterMetaType<Type>(#Type);
    SENNHEISER_INCOMING_MESSAGES(SENNHEISER_REGISTER)
#undef SENNHEISER_REGISTER
}

} // namespace sennheiser

SennheiserSocket::SennheiserSocket() : QObject(nullptr), m_socket(new QTcpSocket(this))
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
    qCDebug(lcSip) << "connected";
    // Whatever was left of an earlier connection can never be completed.
    m_buffer.clear();
    m_pendingRoot.clear();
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

void SennheiserSocket::parse(const QByteArray& data)
{
    m_buffer.append(data);
    if (m_buffer.size() > kMaxBuffer) {
        qCWarning(lcSip) << "Sennheiser service link: dropping" << m_buffer.size() << "bytes without a whole message";
        m_buffer.clear();
        m_pendingRoot.clear();
        return;
    }
    for (;;) {
        // Invalid UTF-8 is replaced; everything from a NUL byte on is dropped.
        const int nul = m_buffer.indexOf('\0');
        if (nul >= 0)
            m_buffer.truncate(nul);
        const int tail = sennheiser::incompleteTail(m_buffer);
        m_buffer = sennheiser::trimFront(QString::fromUtf8(m_buffer.left(m_buffer.size() - tail)).toUtf8()) +
                   m_buffer.right(tail);
        if (m_buffer.isEmpty()) {
            qDebug() << "End reached breaking.";
            return;
        }
        if (!parseOneDocument())
            return;
    }
}

// Reads the document at the front of the buffer. Returns true when it was
// consumed (whole or as garbage) and more may follow.
bool SennheiserSocket::parseOneDocument()
{
    const QString text = QString::fromUtf8(m_buffer);
    QXmlStreamReader reader(text);
    // An unfinished document is read again from its start once more data
    // has arrived, so the walk always begins between documents.
    m_pendingRoot.clear();
    sennheiser::RecordHandler* handler = nullptr;
    bool complete = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (m_pendingRoot.isEmpty() && reader.isStartElement()) {
            m_pendingRoot = reader.name().toString();
            handler = handlerFor(m_pendingRoot);
        }
        if (m_pendingRoot.isEmpty())
            continue;
        if (handler) {
            qDebug() << "Found:" << reader.name();
            handler->handle(reader);
            if (reader.hasError())
                break;
        } else {
            qDebug() << "Skipping:" << reader.name();
        }
        if (reader.isEndElement() && reader.name() == m_pendingRoot) {
            complete = true;
            break;
        }
    }

    qDebug() << "CHARACTER:" << reader.characterOffset() << text.size();
    if (complete) {
        // Cut the consumed bytes, not re-encoded text: the buffer may end in
        // a character whose last bytes have not arrived.
        m_buffer = sennheiser::trimFront(m_buffer.mid(text.left(int(reader.characterOffset())).toUtf8().size()));
        m_pendingRoot.clear();
        qDebug() << "BUFFER SIZE AFTER:" << m_buffer.size();
        return !m_buffer.isEmpty();
    }
    // An error right at the end of the data may only mean the rest is yet to come.
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError || !reader.hasError() ||
        reader.characterOffset() >= text.size()) {
        // The rest has not arrived yet.
        qDebug() << "End reached breaking.";
        return false;
    }
    // Malformed: drop it and go on with the next document, if one has begun.
    qDebug() << "Error occurred breaking." << reader.errorString();
    const int next = text.indexOf(QLatin1String("<?xml"), 1);
    m_buffer = next < 0 ? QByteArray() : m_buffer.mid(text.left(next).toUtf8().size());
    m_pendingRoot.clear();
    return !m_buffer.isEmpty();
}
