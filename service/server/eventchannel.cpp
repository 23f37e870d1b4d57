/*
 * Runs a TLS WebSocket server on a thread of its own and pushes events to signed-in users in
 * SockJS-style frames: "o" opens, "h" is a heartbeat, "a" carries events and "c" closes. A client
 * proves itself twice, with a token in the request path and again in an authenticate message for
 * the same user, and receives events after the second step. Calls that act on sockets go through
 * Private::run, which moves the work to the channel's thread and waits. Records and counts are
 * instead read directly under the worker's mutex. Until start() has succeeded, these calls do
 * nothing or return zero or empty values.
 */
#include "eventchannel.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <mutex>

namespace ravuservice {

namespace {

// Beyond this number the oldest record is dropped for each new one.
constexpr int kRecordLimit = 1000;

// Lives on the channel's thread; everything it touches is its own.
class Worker : public QObject {
public:
    struct Connection {
        QWebSocket* socket = nullptr;
        int record = -1; // index into the records at the time it was made
        QString userId;
        bool authenticated = false;
    };

    EventChannelSettings settings;
    QWebSocketServer* server = nullptr;
    QTimer* heartbeat = nullptr;
    QList<Connection> connections;
    // Connections still to be turned away; accept() counts it down.
    int refuse = 0;
    // Starts as the configured port and then holds the one really bound, so that listening again
    // after a pause uses the same port.
    quint16 port = 0;

    // Shared with other threads.
    mutable std::mutex mutex;
    QList<ChannelRecord> records;
    int recordBase = 0; // records dropped from the front
    // Copies of what the connection list says, kept by updateCounts() so that other threads need
    // not touch the list itself.
    int openCount = 0;
    int authenticatedCount = 0;

    bool setUp(QString* error);
    void tearDown();
    bool listen();
    void accept();
    void message(QWebSocket* socket, const QByteArray& text, bool binary);
    void drop(QWebSocket* socket);
    void send(const QString& userId, const QString& frame, bool authenticatedOnly);
    void updateCounts();
    int addRecord(const ChannelRecord& record);
    void changeRecord(int index, const std::function<void(ChannelRecord&)>& change);
    Connection* find(QWebSocket* socket);
};

// Must run on the channel's thread, because the server and the timer become children of this
// object. On failure it may leave them behind; start() then calls stop(), which clears them away.
// error must not be null.
bool Worker::setUp(QString* error)
{
    QFile certificateFile(settings.certificateFile);
    QFile keyFile(settings.keyFile);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("event channel: no certificate or key");
        return false;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificateFile.readAll(), QSsl::Pem);
    const QByteArray keyPem = keyFile.readAll();
    // The key's algorithm has to be named when it is read, so EC is tried first and RSA when that
    // gives a null key.
    QSslKey key(keyPem, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
    if (chain.isEmpty() || key.isNull()) {
        *error = QStringLiteral("event channel: unreadable certificate or key");
        return false;
    }
    QSslConfiguration tls;
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);

    server = new QWebSocketServer(QStringLiteral("ravu-service"), QWebSocketServer::SecureMode, this);
    server->setSslConfiguration(tls);
    QObject::connect(server, &QWebSocketServer::newConnection, this, [this] { accept(); });
    heartbeat = new QTimer(this);
    // Heartbeats also go to connections that have not authenticated yet, unlike events.
    QObject::connect(heartbeat, &QTimer::timeout, this, [this] {
        for (const Connection& connection : qAsConst(connections))
            if (connection.record >= 0)
                connection.socket->sendTextMessage(QStringLiteral("h"));
    });
    if (settings.heartbeatMs > 0)
        heartbeat->start(settings.heartbeatMs);
    port = settings.port;
    if (!listen()) {
        *error = QStringLiteral("event channel: cannot listen on %1:%2").arg(settings.listenAddress).arg(settings.port);
        return false;
    }
    return true;
}

bool Worker::listen()
{
    if (server->isListening())
        return true;
    if (!server->listen(QHostAddress(settings.listenAddress), port))
        return false;
    // With port 0 the system picks a free port; storing it here is what lets a later listen()
    // return to it.
    port = server->serverPort();
    return true;
}

void Worker::tearDown()
{
    for (const Connection& connection : qAsConst(connections)) {
        // The signals are cut first: abort() can emit disconnected, and drop() would then change
        // the list this loop is walking.
        connection.socket->disconnect(this);
        connection.socket->abort();
        connection.socket->deleteLater();
    }
    connections.clear();
    updateCounts();
    delete server;
    server = nullptr;
    delete heartbeat;
    heartbeat = nullptr;
}

// Returns a running number that stays valid when older records go. The 1001st record pushes out
// the first, recordBase becomes 1, and the result is 1 + 1000 - 1 = 1000.
int Worker::addRecord(const ChannelRecord& record)
{
    std::lock_guard<std::mutex> lock(mutex);
    records.append(record);
    if (records.size() > kRecordLimit) {
        records.removeFirst();
        ++recordBase;
    }
    return recordBase + records.size() - 1;
}

void Worker::changeRecord(int index, const std::function<void(ChannelRecord&)>& change)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Turns the running number back into a position. A record already dropped or cleared lands
    // below zero and the change is silently skipped, so a long-lived connection cannot alter
    // someone else's record.
    const int at = index - recordBase;
    if (at >= 0 && at < records.size())
        change(records[at]);
}

void Worker::updateCounts()
{
    int authenticated = 0;
    for (const Connection& connection : qAsConst(connections))
        if (connection.authenticated)
            ++authenticated;
    std::lock_guard<std::mutex> lock(mutex);
    openCount = connections.size();
    authenticatedCount = authenticated;
}

// The pointer leads into the list and holds until a connection is added or removed. Null means the
// socket is not, or no longer, listed.
Worker::Connection* Worker::find(QWebSocket* socket)
{
    for (Connection& connection : connections)
        if (connection.socket == socket)
            return &connection;
    return nullptr;
}

void Worker::accept()
{
    static const QRegularExpression serverId(QStringLiteral("^[0-9]{3}$"));
    while (server->hasPendingConnections()) {
        QWebSocket* socket = server->nextPendingConnection();
        ChannelRecord record;
        // The path is split while still percent-encoded, so a token with an encoded slash stays
        // one segment: "/042/ab%2Fc/websocket" gives four segments, and the token is decoded to
        // "ab/c" afterwards.
        record.path = socket->requestUrl().path(QUrl::FullyEncoded);
        const QStringList segments = record.path.split(QLatin1Char('/'));
        if (segments.size() > 1)
            record.serverId = segments.at(1);
        // Refusals come before any check of the path, and abort() ends the connection without a
        // close handshake.
        if (refuse > 0) {
            --refuse;
            record.refused = true;
            addRecord(record);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // "/<three digits>/<token>/websocket"
        QString userId;
        if (segments.size() == 4 && segments.at(0).isEmpty() && serverId.match(segments.at(1)).hasMatch() &&
            segments.at(3) == QLatin1String("websocket") && settings.userForToken)
            userId = settings.userForToken(QByteArray::fromPercentEncoding(segments.at(2).toLatin1()));
        // An empty user covers a malformed path, an unknown token and a missing userForToken
        // alike. The WebSocket handshake is already done here, so the answer is a close code
        // rather than an HTTP status.
        if (userId.isEmpty()) {
            addRecord(record);
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Not allowed"));
            socket->deleteLater();
            continue;
        }
        // These fields are filled in before addRecord(), which stores a copy.
        record.accepted = true;
        record.userId = userId;
        Connection connection;
        connection.socket = socket;
        connection.userId = userId;
        connection.record = addRecord(record);
        connections.append(connection);
        QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                         [this, socket](const QString& text) { message(socket, text.toUtf8(), false); });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                         [this, socket](const QByteArray& data) { message(socket, data, true); });
        QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] { drop(socket); });
        updateCounts();
        socket->sendTextMessage(QStringLiteral("o"));
    }
}

void Worker::message(QWebSocket* socket, const QByteArray& text, bool binary)
{
    Connection* connection = find(socket);
    // Once authenticated, whatever a client sends is ignored and its record keeps the message that
    // signed it in.
    if (!connection || connection->authenticated)
        return;
    // The raw message is stored before it is judged, so a failed attempt shows in the records too.
    changeRecord(connection->record, [&](ChannelRecord& record) {
        record.authenticate = text;
        record.authenticateBinary = binary;
    });
    // ["[\"authenticate\",{\"authorization\":\"Bearer <token>\"}]"]
    const QJsonArray outer = QJsonDocument::fromJson(text).array();
    // The message is JSON inside JSON: the outer array holds one string, which is parsed again.
    // Bad JSON and missing elements give empty values instead of errors, so they all end in the
    // failure branch below.
    const QJsonArray inner = QJsonDocument::fromJson(outer.at(0).toString().toUtf8()).array();
    const QString authorization = inner.at(1).toObject().value(QStringLiteral("authorization")).toString();
    QString userId;
    if (outer.size() == 1 && inner.size() == 2 && inner.at(0).toString() == QLatin1String("authenticate") &&
        authorization.startsWith(QLatin1String("Bearer ")) && settings.userForToken)
        userId = settings.userForToken(authorization.mid(7).toUtf8());
    // The two tokens may differ, but they must belong to the same user as the one accepted from
    // the path.
    if (userId.isEmpty() || userId != connection->userId) {
        socket->sendTextMessage(QStringLiteral("c[2010,\"Authentication failed\"]"));
        socket->close();
        return;
    }
    connection->authenticated = true;
    changeRecord(connection->record, [](ChannelRecord& record) { record.authenticated = true; });
    updateCounts();
}

// Runs inside the socket's own disconnected signal, so the socket is deleted later, when control
// is back in the event loop.
void Worker::drop(QWebSocket* socket)
{
    for (int i = 0; i < connections.size(); ++i) {
        if (connections.at(i).socket == socket) {
            connections.removeAt(i);
            break;
        }
    }
    socket->deleteLater();
    updateCounts();
}

// An empty userId addresses all users. A user with several connections gets the frame on each of
// them that passes the authentication test.
void Worker::send(const QString& userId, const QString& frame, bool authenticatedOnly)
{
    for (const Connection& connection : qAsConst(connections)) {
        if (authenticatedOnly && !connection.authenticated)
            continue;
        if (!userId.isEmpty() && connection.userId != userId)
            continue;
        connection.socket->sendTextMessage(frame);
    }
}

} // namespace

// Where both locks are needed, life is taken before the worker's mutex. Work on the channel's
// thread takes the mutex while the caller holds life, so the reverse order could deadlock.
struct EventChannel::Private {
    EventChannelSettings settings;
    QThread thread;
    Worker* worker = nullptr;

    // Held while work runs, so that stop() never pulls the worker away
    // from under a caller on another thread.
    std::mutex life;

    // Runs work on the channel's thread and waits for it.
    void run(const std::function<void()>& work)
    {
        std::lock_guard<std::mutex> lock(life);
        runLocked(work);
    }
    // For callers that already hold life, such as start() and stop(); run() would block on it,
    // since the mutex is not recursive. Without a worker the work is skipped, so results must be
    // preset by the caller.
    void runLocked(const std::function<void()>& work)
    {
        if (!worker)
            return;
        // A blocking queued call to the current thread would wait for itself forever, so work
        // already on the channel's thread is called directly.
        if (QThread::currentThread() == &thread)
            work();
        else
            QMetaObject::invokeMethod(worker, work, Qt::BlockingQueuedConnection);
    }
};

EventChannel::EventChannel(EventChannelSettings settings) : d(new Private)
{
    d->settings = std::move(settings);
    d->thread.setObjectName(QStringLiteral("ravu-service events"));
}

EventChannel::~EventChannel()
{
    stop();
}

// Starting a running channel returns true and changes nothing. error may be null.
bool EventChannel::start(QString* error)
{
    bool ok = false;
    QString message;
    {
        std::lock_guard<std::mutex> lock(d->life);
        if (d->worker)
            return true;
        d->worker = new Worker;
        d->worker->settings = d->settings;
        // The worker moves before setUp() runs, so that the objects created there belong to the
        // channel's thread.
        d->worker->moveToThread(&d->thread);
        d->thread.start();
        d->runLocked([&] { ok = d->worker->setUp(&message); });
    }
    // The lock's scope has ended by now, which stop() relies on, as it takes the same lock.
    if (!ok) {
        if (error)
            *error = message;
        stop();
    }
    return ok;
}

void EventChannel::stop()
{
    std::lock_guard<std::mutex> lock(d->life);
    if (!d->worker)
        return;
    // The order matters: tearDown() needs the thread's event loop still running, and sockets and
    // timer must be destroyed on their own thread. The worker is deleted after wait(), when
    // nothing can run on it any more.
    d->runLocked([this] { d->worker->tearDown(); });
    d->thread.quit();
    d->thread.wait();
    delete d->worker;
    d->worker = nullptr;
}

quint16 EventChannel::port() const
{
    return d->worker ? d->worker->port : 0;
}

// Stops taking new connections; those already open stay and go on receiving events.
void EventChannel::stopListening()
{
    d->run([this] {
        if (d->worker->server)
            d->worker->server->close();
    });
}

bool EventChannel::startListening()
{
    bool ok = false;
    // ok stays false when the channel was not started, because the work is then not run.
    d->run([&] { ok = d->worker->server && d->worker->listen(); });
    return ok;
}

// Each event is encoded to a string first and the strings are put in an array, so a client decodes
// twice. Type "T" with {"x":1} becomes a["[\"T\",{\"x\":1}]"].
QString EventChannel::eventFrame(const QList<QPair<QString, QJsonObject>>& events)
{
    QJsonArray frame;
    for (const auto& event : events) {
        const QJsonArray inner{event.first, event.second};
        frame.append(QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact)));
    }
    return QStringLiteral("a") + QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

void EventChannel::publish(const QString& userId, const QString& type, const QJsonObject& event)
{
    publishMany(userId, {qMakePair(type, event)});
}

// All events travel in one frame, so a client receives them together and in list order.
void EventChannel::publishMany(const QString& userId, const QList<QPair<QString, QJsonObject>>& events)
{
    const QString frame = eventFrame(events);
    d->run([&] { d->worker->send(userId, frame, true); });
}

void EventChannel::sendFrame(const QString& frame)
{
    d->run([&] { d->worker->send(QString(), frame, true); });
}

void EventChannel::closeAll(int code, const QString& reason)
{
    // The reason is quoted and escaped by writing it as a one-element array and cutting off the
    // brackets: ["Bye"] becomes "Bye", and code 3000 then gives c[3000,"Bye"].
    const QString frame =
        QStringLiteral("c[%1,%2]")
            .arg(code)
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{reason}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
    d->run([&] {
        // The loop walks a copy, because closing a socket can lead to drop(), which removes
        // entries from the worker's list.
        const QList<Worker::Connection> open = d->worker->connections;
        for (const Worker::Connection& connection : open) {
            connection.socket->sendTextMessage(frame);
            connection.socket->close();
        }
    });
}

// Cuts the connections without a close frame or handshake, so to clients it looks like a lost
// network.
void EventChannel::dropAll()
{
    d->run([this] {
        const QList<Worker::Connection> open = d->worker->connections;
        for (const Worker::Connection& connection : open)
            connection.socket->abort();
    });
}

void EventChannel::refuseNext(int count)
{
    // Replaces the number still pending instead of adding to it; 0 cancels the refusals.
    d->run([&] { d->worker->refuse = count; });
}

void EventChannel::setHeartbeatInterval(int milliseconds)
{
    // Kept in the channel's settings as well, so the interval also holds for a worker made by a
    // later start(). Zero or less stops the heartbeat.
    d->settings.heartbeatMs = milliseconds;
    d->run([&] {
        d->worker->settings.heartbeatMs = milliseconds;
        if (milliseconds > 0)
            d->worker->heartbeat->start(milliseconds);
        else
            d->worker->heartbeat->stop();
    });
}

// Holding life keeps the worker from being deleted during the read. The count is read without
// waiting for the channel's thread.
int EventChannel::connectionCount() const
{
    std::lock_guard<std::mutex> life(d->life);
    if (!d->worker)
        return 0;
    std::lock_guard<std::mutex> lock(d->worker->mutex);
    return d->worker->openCount;
}

int EventChannel::authenticatedCount() const
{
    std::lock_guard<std::mutex> life(d->life);
    if (!d->worker)
        return 0;
    std::lock_guard<std::mutex> lock(d->worker->mutex);
    return d->worker->authenticatedCount;
}

QList<ChannelRecord> EventChannel::records() const
{
    std::lock_guard<std::mutex> life(d->life);
    if (!d->worker)
        return {};
    std::lock_guard<std::mutex> lock(d->worker->mutex);
    return d->worker->records;
}

void EventChannel::clearRecords()
{
    std::lock_guard<std::mutex> life(d->life);
    if (!d->worker)
        return;
    std::lock_guard<std::mutex> lock(d->worker->mutex);
    // The base moves on by the number removed, before the list is emptied, so numbers held by open
    // connections fall below it. After clearing five records the next one is number 5, not 0.
    d->worker->recordBase += d->worker->records.size();
    d->worker->records.clear();
}

} // namespace ravuservice
