/*
 * Plays the service end of the headset link for one client at a time. A new connection replaces
 * the previous client and is greeted; incoming bytes are cut into lines, each parsed as one XML
 * document, recorded and, if it is a request, acknowledged through send(). The tests script it by
 * switching the greeting and the automatic answers off and sending events themselves.
 */
#include "fakesdkservice.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

FakeSdkService::FakeSdkService()
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeSdkService::newConnection);
}

bool FakeSdkService::listen(quint16 port)
{
    // Port 0 lets the system choose a free port, which port() then reports.
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeSdkService::dropClient()
{
    if (m_client)
        m_client->abort();
    // Half a line from the old link must not be joined to the first line of the next one.
    m_buffer.clear();
}

void FakeSdkService::newConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_client)
            m_client->deleteLater();
        m_client = socket;
        m_buffer.clear();
        ++m_connections;
        // Connected before the greeting goes out, so that the client's reply finds the slot in
        // place.
        connect(socket, &QTcpSocket::readyRead, this, &FakeSdkService::readyRead);
        if (m_greet)
            greet();
    }
}

void FakeSdkService::send(const QString& root, const QList<QPair<QString, QString>>& fields)
{
    if (!m_client)
        return;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(root);
    for (const auto& f : fields)
        w.writeTextElement(f.first, f.second);
    w.writeEndElement();
    w.writeEndDocument();
    m_client->write(out);
}

void FakeSdkService::ack(const SdkMessage& request, const QString& root)
{
    QString name = root;
    if (name.isEmpty())
        name = QStringLiteral("Ack") + request.root.mid(3);
    // The connection request carries no SFID yet, as its answer hands one out. Later requests get
    // back the id they sent.
    const QString sfId = request.root == QLatin1String("ReqEstablishConnection") ? QString::number(m_sfId)
                                                                                   : request.value("SFID");
    QList<QPair<QString, QString>> fields{
        {"SFID", sfId}, {"ReqID", request.value("ReqID")}, {"ReturnCode", "0"}};
    if (request.field.contains("CallID"))
        fields.append({"CallID", request.value("CallID")});
    send(name, fields);
}

void FakeSdkService::readyRead()
{
    m_buffer.append(m_client->readAll());
    int end;
    // One read may hold several lines or only part of one; an unfinished line stays in the buffer
    // until its end arrives.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        raw += QString::fromUtf8(line) + QLatin1Char('\n');
        QXmlStreamReader reader(line);
        SdkMessage message;
        int depth = 0;
        while (!reader.atEnd() && !reader.hasError()) {
            reader.readNext();
            if (reader.isStartElement()) {
                if (++depth == 1) {
                    message.root = reader.name().toString();
                } else {
                    const QString name = reader.name().toString();
                    message.order << name;
                    // readElementText() also consumes the closing tag, so no end element follows
                    // for this child and its depth step is taken back here.
                    message.field.insert(name, reader.readElementText());
                    --depth;
                }
            } else if (reader.isEndElement()) {
                --depth;
            }
        }
        if (reader.hasError() || message.root.isEmpty())
            continue;
        received.append(message);
        // Only requests are acknowledged. RespOffHook, itself an answer, is recorded and left at
        // that.
        if (m_autoAck && message.root.startsWith(QLatin1String("Req")))
            ack(message);
    }
}

QStringList FakeSdkService::roots() const
{
    QStringList out;
    for (const SdkMessage& m : received)
        out << m.root;
    return out;
}

QStringList FakeSdkService::rootsAfterHandshake() const
{
    QStringList all = roots();
    const int last = all.lastIndexOf(QStringLiteral("ReqSFLoggedIn"));
    // The last login counts, so after a reconnect the earlier link's traffic is left out. Without
    // a login the whole list is returned.
    return last < 0 ? all : all.mid(last + 1);
}
