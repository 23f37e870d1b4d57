/*
 * Listens on the single-instance socket and carries out the commands that other copies send. Each
 * accepted connection gets a byte buffer in pending; readFrom() appends what arrives,
 * decodeMessage() cuts whole messages off its front, and handleCommand() acts on each text. The
 * entry in pending marks a connection as live: readFrom() ignores one without it, and
 * onSocketDisconnected() removes it last. Commands may run events, so these methods can be entered
 * again while a command is still being handled.
 */
#include "localnetworkserver.h"

#include "accessmanager.h"
#include "core.h"
#include "functions.h"
#include "localnetworkclient.h"
#include "logcategories.h"

#include <QDataStream>
#include <QLocalServer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtEndian>

namespace {

QString serverLine(const QString& text)
{
    return QStringLiteral("Server %1").arg(text);
}

// The first root object of the QML engine, or null when there is no engine, nothing is loaded yet
// or that object is not a window.
QQuickWindow* mainWindowOf(core* c)
{
    QQmlApplicationEngine* engine = c->engine();
    if (!engine || engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine->rootObjects().first());
}

} // namespace

localNetworkServer::localNetworkServer(const QString& name, QObject* parent)
    : QObject(parent), server(new QLocalServer(this))
{
    // Must be set before listen(), which applies the access rights when it creates the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = localNetworkClient::socketPath(name);
    bool listening = false;
    if (!path.isEmpty()) {
        // A name is taken over only when nobody listens on it any more: a
        // refused connection means a copy ended without removing it.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.abort();
            qCWarning(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Another copy listens on ")) + path;
        } else {
            if (probe.error() == QLocalSocket::ConnectionRefusedError)
                QLocalServer::removeServer(path);
            listening = server->listen(path);
        }
    }
    // Also reached when there is no runtime folder or another copy answered. The object stays
    // usable but idle, and isListening() tells the caller.
    if (!listening) {
        qCCritical(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Not able to start server"))
                                             << server->errorString();
        return;
    }
    connect(server, &QLocalServer::newConnection, this, &localNetworkServer::socket_new_connection,
            Qt::UniqueConnection);
}

bool localNetworkServer::isListening() const
{
    return server->isListening();
}

QString localNetworkServer::fullServerName() const
{
    return server->fullServerName();
}

// Takes one message off the front of the buffer. Incomplete leaves the buffer as it is, to be
// tried again with more bytes; the other results have removed the message, and text is set only on
// Complete. For "popup" the length bytes 00 0E announce 14 bytes, so nothing is taken until 16 are
// there. An announced length of 0 is Invalid, as not even the text's size can be read.
localNetworkServer::Decoded localNetworkServer::decodeMessage(QByteArray& buffer, QString* text)
{
    if (buffer.size() < 2)
        return Decoded::Incomplete;
    const quint16 blockSize = qFromBigEndian<quint16>(buffer.constData());
    if (buffer.size() < 2 + int(blockSize))
        return Decoded::Incomplete;
    const QByteArray block = buffer.mid(2, blockSize);
    buffer.remove(0, 2 + blockSize);
    QDataStream in(block);
    in.setVersion(QDataStream::Qt_5_4);
    QString result;
    in >> result;
    // The text must fill the announced block exactly.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return Decoded::Invalid;
    *text = result;
    return Decoded::Complete;
}

void localNetworkServer::socket_new_connection()
{
    qCDebug(lcLocalNetwork).noquote() << serverLine(QStringLiteral("New connection"));
    QLocalSocket* connection = server->nextPendingConnection();
    if (!connection)
        return;
    // The entry must exist before the first read, since readFrom() returns at once without one.
    pending.insert(connection, QByteArray());
    connect(connection, &QLocalSocket::disconnected, this, &localNetworkServer::onSocketDisconnected,
            Qt::UniqueConnection);
    connect(connection, &QLocalSocket::readyRead, this, &localNetworkServer::onSocketReadyRead,
            Qt::UniqueConnection);
    connect(connection, &QLocalSocket::errorOccurred, this, &localNetworkServer::onSocketError,
            Qt::UniqueConnection);
    qCDebug(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Socket connected"));
    // Bytes that came with the connection itself.
    if (connection->bytesAvailable() > 0)
        readFrom(connection);
}

void localNetworkServer::onSocketReadyRead()
{
    auto* connection = qobject_cast<QLocalSocket*>(sender());
    if (connection)
        readFrom(connection);
}

void localNetworkServer::readFrom(QLocalSocket* connection)
{
    auto it = pending.find(connection);
    if (it == pending.end())
        return;
    qCDebug(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Socket readReady"));
    qCDebug(lcLocalNetwork).noquote() << QStringLiteral("bytesAvailable %1").arg(connection->bytesAvailable());
    it->append(connection->readAll());
    // One read may bring several messages or part of one, so decoding goes on until the rest is
    // incomplete; that rest stays in the buffer for the next read.
    for (;;) {
        QString text;
        // The message leaves the buffer before its command runs, so a nested read of the same
        // connection cannot handle it twice.
        const Decoded result = decodeMessage(*it, &text);
        if (result == Decoded::Incomplete)
            return;
        if (result == Decoded::Invalid) {
            qCWarning(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Malformed message dropped"));
            // Cleared before abort(), which can run onSocketDisconnected() at once and remove the
            // entry; the iterator must not be used after that.
            it->clear();
            connection->abort();
            return;
        }
        qCDebug(lcLocalNetwork).noquote() << QStringLiteral("Server %1 %2").arg(QStringLiteral("Recieved:"), text);
        // An empty text is a well-formed message but no command, so it is skipped without ending
        // the connection.
        if (!text.isEmpty())
            handleCommand(text);
        // A command may have let events run: look the connection up again.
        it = pending.find(connection);
        if (it == pending.end())
            return;
    }
}

void localNetworkServer::onSocketDisconnected()
{
    qCDebug(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Socket disconnected"));
    auto* connection = qobject_cast<QLocalSocket*>(sender());
    if (!connection)
        return;
    // What arrived just before the end still counts.
    if (connection->bytesAvailable() > 0)
        readFrom(connection);
    // Only now, as the read above needs the entry. An unfinished message goes with it.
    pending.remove(connection);
    // Deleted later because this slot runs inside the socket's own signal.
    connection->deleteLater();
}

void localNetworkServer::onSocketError(QLocalSocket::LocalSocketError)
{
    qCCritical(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Socket error"));
}

void localNetworkServer::close()
{
    // Ends listening only; connections already accepted stay open and can still deliver commands.
    server->close();
}

void localNetworkServer::handleCommand(const QString& command)
{
    // Sent for every command, before any check, so listeners also hear those that are then ignored
    // or unknown.
    emit commandReceived(command);
    core* c = core::instance();
    if (command == QLatin1String("popup")) {
        if (!c->authorised())
            return;
        if (QQuickWindow* window = mainWindowOf(c)) {
            c->raiseWindow(window);
            qCDebug(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Popped window to front"));
        } else {
            qCDebug(lcLocalNetwork).noquote() << serverLine(QStringLiteral("Missing window pointer"));
        }
        return;
    }
    if (command.startsWith(QLatin1String("call"))) {
        // Skips "call" and one separator: "call 100" gives "100", and a bare "call" gives an empty
        // number.
        const QString number = command.mid(5);
        qCDebug(lcLocalNetwork).noquote() << "call" << number;
        if (!c->authorised() || !c->contentLoaded()) {
            // Not signed in yet: dialled once the content has loaded. The
            // number comes percent-encoded or as plain digits; both decode
            // to what the call request would have seen.
            if (!number.isEmpty())
                c->pendingCallNumber = QString::fromUtf8(percentDecode(number));
            qCDebug(lcLocalNetwork) << "Not signed in: the number waits";
            return;
        }
        QQuickWindow* window = mainWindowOf(c);
        if (!window) {
            qCCritical(lcLocalNetwork) << "Can't find wnd";
            return;
        }
        // Raised before the number is looked at, so "call" without a number just brings the window
        // to the front.
        c->raiseWindow(window);
        if (number.isEmpty())
            return;
        // Softphone or REST call, by the default phone account.
        accessManager::instance()->callRequest(number);
        return;
    }
    // Matched by prefix like "call", whereas "popup" must match whole. The text is only written to
    // the log.
    if (command.startsWith(QLatin1String("log"))) {
        qCInfo(lcLocalNetwork).noquote() << "log" << command.mid(3);
        return;
    }
    qCWarning(lcLocalNetwork).noquote() << QStringLiteral("Server %1 %2").arg(QStringLiteral("Missing handler for"),
                                                                            command);
}
