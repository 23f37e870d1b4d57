/*
 * Sends single-instance commands over a local socket and probes whether a server listens. Sending
 * is asynchronous: send_MessageToServer() stores the text and the quit flag and starts connecting,
 * and socket_connected() later encodes and writes what is stored then. The other slots only log.
 * The server's decodeMessage() reads the format that encodeMessage() writes, so the two must
 * change together.
 */
#include "localnetworkclient.h"

#include "core.h"
#include "logcategories.h"

#include <QDataStream>
#include <QDebug>
#include <QStandardPaths>

namespace {

QString clientLine(const QString& text)
{
    return QStringLiteral("Client %1").arg(text);
}

} // namespace

localNetworkClient::localNetworkClient(const QString& name, QObject* parent)
    : QObject(parent), socket(new QLocalSocket(this)), serverName(name)
{
    connect(socket, &QLocalSocket::connected, this, &localNetworkClient::socket_connected, Qt::UniqueConnection);
    connect(socket, &QLocalSocket::disconnected, this, &localNetworkClient::socket_disconnected,
            Qt::UniqueConnection);
    connect(socket, &QLocalSocket::readyRead, this, &localNetworkClient::socket_readReady, Qt::UniqueConnection);
    connect(socket, &QLocalSocket::errorOccurred, this, &localNetworkClient::socket_error, Qt::UniqueConnection);
}

localNetworkClient::~localNetworkClient()
{
    qDebug() << "local network client destroy";
    // The slots are cut off first, as abort() can emit disconnected() and would call into an
    // object being destroyed.
    socket->disconnect(this);
    socket->abort();
    delete socket;
    socket = nullptr;
    qDebug() << "destroying done";
}

QString localNetworkClient::socketPath(const QString& name)
{
    // Qt checks that the folder belongs to the user and is theirs alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + name;
}

QByteArray localNetworkClient::encodeMessage(const QString& text)
{
    // length (2) + text size (4) + 2 bytes per code unit must fit 16 bits
    if (4 + qint64(text.size()) * 2 > 0xffff)
        return QByteArray();
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    // The length is not known yet, so a zero holds its place and is overwritten below. It leaves
    // out its own two bytes: "popup" takes 4 + 10 bytes, so the length is 14 and the block 16
    // bytes.
    out << quint16(0) << text;
    out.device()->seek(0);
    out << quint16(block.size() - 2);
    return block;
}

bool localNetworkClient::isServerRunning()
{
    const QString path = socketPath(serverName);
    if (path.isEmpty())
        return false;
    // A socket of its own, so that asking does not disturb a message under way on the member
    // socket.
    QLocalSocket probe;
    probe.connectToServer(path, QIODevice::ReadWrite);
    if (probe.waitForConnected(500))
        return true;
    probe.abort();
    return false;
}

void localNetworkClient::send_MessageToServer(const QString& text, bool quitAfter)
{
    // The one socket serves one message at a time: a call made before the previous connection came
    // up drops that connection and replaces its text.
    socket->abort();
    message = text;
    die = quitAfter;
    const QString path = socketPath(serverName);
    if (path.isEmpty()) {
        qCWarning(lcLocalNetwork).noquote() << clientLine(QStringLiteral("No runtime folder for the socket"));
        return;
    }
    socket->connectToServer(path, QIODevice::ReadWrite);
}

void localNetworkClient::socket_connected()
{
    qCDebug(lcLocalNetwork).noquote() << clientLine(QStringLiteral("Client connected"));
    const QByteArray block = encodeMessage(message);
    if (block.isEmpty()) {
        qCWarning(lcLocalNetwork).noquote() << clientLine(QStringLiteral("Message too long, not sent"));
    } else {
        socket->write(block);
        // Pushes the bytes out now, waiting up to two seconds, because quitting below may leave no
        // event loop to write them.
        socket->waitForBytesWritten(2000);
        qCDebug(lcLocalNetwork).noquote() << QStringLiteral("Client %1 %2").arg(QStringLiteral("Message sent"), message);
    }
    if (die) {
        // No socket signal should reach the slots while the program winds down.
        socket->disconnect(this);
        // Ends the program's event loops; start-up then returns with 0.
        core::instance()->quit();
    }
}

void localNetworkClient::socket_disconnected()
{
    qCDebug(lcLocalNetwork).noquote() << clientLine(QStringLiteral("Socket disconnected"));
}

void localNetworkClient::socket_readReady()
{
    qCDebug(lcLocalNetwork).noquote() << clientLine(QStringLiteral("Socket readReady"));
}

void localNetworkClient::socket_error(QLocalSocket::LocalSocketError)
{
    qCDebug(lcLocalNetwork).noquote() << QStringLiteral("Client %1 %2").arg(QStringLiteral("Socket error"),
                                                                          socket->errorString());
}
