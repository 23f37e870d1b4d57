/*
 * Keeps one TLS WebSocket to the event host and turns the text frames it receives into Qt signals.
 * openConnection builds the URL from endpoint and token; the service's "o" frame then triggers
 * authenticate, and "a[" frames go through dispatchEvents to the signal found in eventSignals.
 * Three timers share the work: one bounds an opening attempt, one watches for silence, one delays
 * the next attempt. A dropped socket ends in websocketDisconnected, which starts the back-off, so
 * code that must close without a retry first unhooks that signal.
 */
#include "websocket.h"

#include "accessmanager.h"
#include "core.h"
#include "deployment.h"
#include "logcategories.h"
#include "logger.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>
#include <QWebSocket>

websocket::websocket(QObject* parent) : QObject(parent)
{
    if (!QSslSocket::supportsSsl())
        qCCritical(lcWebsocket) << "no ssl support, install openssl libraries";
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    const deployment& current = deployment::instance();
    // Has to follow the creation of m_socket, since it writes the TLS configuration into it.
    setEndpoint(current.eventsHost(), current.eventsPort(), current.caCertificates());
    m_heartbeatTimer = new QTimer(this);
    m_connectTimer = new QTimer(this);
    m_backoffTimer.setSingleShot(true);

    connect(m_socket, &QWebSocket::stateChanged, this, &websocket::websocketStateChanged);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &websocket::websocketRequestFinished);
    connect(m_socket, &QWebSocket::sslErrors, this, &websocket::websocketSslErrors);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &websocket::websocketError);
    connect(m_socket, &QWebSocket::bytesWritten, this, &websocket::websocketBytesWritten);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &websocket::serverHeartbeatTimedOut);
    connect(&m_backoffTimer, &QTimer::timeout, this, &websocket::websocketReConnect);
    connect(core::instance(), &core::authorisationError, this, &websocket::shutdownConnection);
    accessManager* network = accessManager::instance();
    connect(network, &accessManager::connectionSuccess, this, &websocket::websocketReConnect);
    // Queued, so the handler runs from the event loop once websocketDisconnected has finished with
    // the counter, not in the middle of it.
    connect(this, &websocket::reconnectError, network, &accessManager::emitConnectionError,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));

    setTimings(m_timings);
}

websocket::~websocket()
{
    // The socket is a child and outlives the members, m_backoffTimer among them; unhooking and
    // aborting it here keeps a late disconnect from reaching a half-destroyed object.
    shutdownConnection();
}

const QHash<QString, websocket::eventSignal>& websocket::eventSignals()
{
    // Built once, on first use. Names must match exactly, and two types may share a signal, as
    // MessageWaiting and VoicemailWaiting do; receivers get only the payload, not the type.
    static const QHash<QString, eventSignal> table{
        {QStringLiteral("ChatMessageCreate"), &websocket::websocketChatMessageFinished},
        {QStringLiteral("AccountStatus"), &websocket::websocketAccountStatusChanged},
        {QStringLiteral("UserCalls"), &websocket::websocketUserCallsFinished},
        {QStringLiteral("UserStatus"), &websocket::websocketUserStatusFinished},
        {QStringLiteral("UserUpdate"), &websocket::websocketUserUpdateFinished},
        {QStringLiteral("Cdr"), &websocket::websocketCdrFinished},
        {QStringLiteral("Queue"), &websocket::websocketQueueFinished},
        {QStringLiteral("ContactCreate"), &websocket::websocketContactCreateFinished},
        {QStringLiteral("ContactUpdate"), &websocket::websocketContactUpdateFinished},
        {QStringLiteral("ContactDelete"), &websocket::websocketContactDeleteFinished},
        {QStringLiteral("ContactFieldCreate"), &websocket::websocketContactFieldCreateFinished},
        {QStringLiteral("ContactFieldUpdate"), &websocket::websocketContactFieldUpdateFinished},
        {QStringLiteral("ContactFieldDelete"), &websocket::websocketContactFieldDeleteFinished},
        {QStringLiteral("UserFieldCreate"), &websocket::websocketUserFieldCreateFinished},
        {QStringLiteral("UserFieldUpdate"), &websocket::websocketUserFieldUpdateFinished},
        {QStringLiteral("UserFieldDelete"), &websocket::websocketUserFieldDeleteFinished},
        {QStringLiteral("UserScheduleCreate"), &websocket::websocketScheduleCreateFinished},
        {QStringLiteral("UserScheduleDelete"), &websocket::websocketScheduleRemoveFinished},
        {QStringLiteral("UserScheduleUpdate"), &websocket::websocketScheduleUpdateFinished},
        {QStringLiteral("MessageWaiting"), &websocket::websocketMessageWaitingFinished},
        {QStringLiteral("VoicemailWaiting"), &websocket::websocketMessageWaitingFinished},
        {QStringLiteral("ChatRoomUserDelete"), &websocket::websocketRoomUserDeleteFinished},
        {QStringLiteral("ChatRoomUserCreate"), &websocket::websocketRoomUserCreateFinished},
        {QStringLiteral("Recording"), &websocket::websocketRecordingFinished},
    };
    return table;
}

void websocket::setEndpoint(const QString& host, quint16 port, const QList<QSslCertificate>& caCertificates)
{
    // Host, port and certificates are read at the next opening; a connection already up is left as
    // it is.
    m_host = host;
    m_port = port;
    m_caCertificates = caCertificates;
    // Exactly these certificates: setting the list also stops Qt from
    // falling back to the system's store.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setCaCertificates(m_caCertificates);
    m_socket->setSslConfiguration(tls);
}

void websocket::setTimings(const websocketTimings& timings)
{
    m_timings = timings;
    // A zero interval would fire on every pass of the event loop, so anything below 1 becomes 1
    // ms.
    m_heartbeatTimer->setInterval(qMax(1, timings.heartbeat));
    m_connectTimer->setInterval(qMax(1, timings.connect));
}

bool websocket::isConnected() const
{
    // True from the WebSocket handshake on, which is before the "o" frame and the authentication.
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QNetworkProxy websocket::proxy() const
{
    return m_socket->proxy();
}

void websocket::setToken(const QByteArray& token)
{
    // On a live connection the token is only stored and serves the next opening; otherwise an
    // attempt starts now, replacing any pending back-off.
    m_token = token;
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        websocketReConnect();
}

void websocket::setProxy(const QNetworkProxy& proxy)
{
    m_socket->setProxy(proxy);
}

void websocket::setProxy(const QString& host, quint16 port, const QString& login, const QString& password)
{
    m_socket->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, port, login, password));
}

QByteArray websocket::authenticateMessage(const QByteArray& token)
{
    // SockJS clients send an array of strings, so the message is serialised twice: token abc gives
    // ["[\"authenticate\",{\"authorization\":\"Bearer abc\"}]"].
    const QJsonArray inner{
        QStringLiteral("authenticate"),
        QJsonObject{{QStringLiteral("authorization"), QStringLiteral("Bearer ") + QString::fromUtf8(token)}}};
    const QJsonArray outer{QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact))};
    return QJsonDocument(outer).toJson(QJsonDocument::Compact);
}

QString websocket::redacted(QString text) const
{
    // An empty search text would match at every position. Both spellings are replaced because the
    // message carries the token as it is and the URL carries it percent-encoded.
    if (!m_token.isEmpty()) {
        text.replace(QString::fromUtf8(m_token), QStringLiteral("<token>"));
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(m_token))),
                     QStringLiteral("<token>"));
    }
    return text;
}

// Opening ------------------------------------------------------------------

void websocket::websocketReConnect()
{
    openConnection();
}

void websocket::openConnection()
{
    // Whatever asked for this attempt, it is the only one.
    m_backoffTimer.stop();
    // The back-off is already stopped, so nothing retries by timer until setToken or another
    // reconnect request comes.
    if (m_token.isEmpty()) {
        qCDebug(lcWebsocket) << "No access token yet, the channel stays closed";
        return;
    }
    // Three random digits, leading zeros kept, such as "042": the server part of a SockJS URL.
    QString serverId;
    for (int i = 0; i < 3; ++i)
        serverId += QChar(QLatin1Char(char('0' + QRandomGenerator::global()->bounded(10))));

    // Closing the old connection must not start the back-off.
    disconnect(m_socket, &QWebSocket::disconnected, nullptr, nullptr);
    closeConnection();

    // The connections for connected, pong and the timeout survive from earlier openings; without
    // UniqueConnection each reopening would add another call per signal. The one for disconnected
    // was removed above and has to be made again.
    connect(m_socket, &QWebSocket::connected, this, &websocket::websocketConnected, Qt::UniqueConnection);
    connect(m_socket, &QWebSocket::disconnected, this, &websocket::websocketDisconnected, Qt::UniqueConnection);
    connect(m_socket, &QWebSocket::pong, this, &websocket::websocketPong, Qt::UniqueConnection);
    connect(m_connectTimer, &QTimer::timeout, this, &websocket::closeConnection, Qt::UniqueConnection);
    m_connectTimer->start();

    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(m_host);
    url.setPort(m_port);
    // The path is /server/token/websocket. Encoding keeps a slash in the token inside its segment
    // ("a/b" becomes "a%2Fb"), and TolerantMode keeps setPath from encoding the percent signs
    // again.
    url.setPath(QLatin1Char('/') + serverId + QLatin1Char('/') +
                    QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(m_token))) +
                    QStringLiteral("/websocket"),
                QUrl::TolerantMode);
    qCDebug(lcWebsocket).noquote() << "Opening the event channel to"
                                   << m_host + QLatin1Char(':') + QString::number(m_port) << "server" << serverId;
    m_socket->open(url);
}

void websocket::websocketConnected()
{
    qDebug() << "connected";
    qCDebug(lcWebsocket) << "local port:" << m_socket->localPort() << "peer port:" << m_socket->peerPort();
    // Counting starts before any frame arrives, so a host that connects but stays silent is also
    // given up.
    m_heartbeatTimer->start();
    // This timer repeats; left running, it would abort the working connection.
    m_connectTimer->stop();
    m_backoffTimer.stop();
}

void websocket::authenticate()
{
    m_socket->sendBinaryMessage(authenticateMessage(m_token));
}

// Receiving ----------------------------------------------------------------

void websocket::websocketRequestFinished(const QString& data)
{
    // A copy made readable for the log; the parsing below works on the untouched data.
    QString shown = data;
    shown.remove(QLatin1Char('\\'));
    shown.replace(QLatin1Char('"'), QLatin1Char('\''));
    LOG_TRACE("websocket", QStringLiteral("recv: ") + redacted(shown));

    if (data == QLatin1String("o")) {
        authenticate();
        // Reset here and not in websocketConnected, so a host that accepts connections but never
        // opens the channel does not clear the count.
        m_retries = 0;
    } else if (data.startsWith(QLatin1String("a["))) {
        dispatchEvents(data);
    } else if (data.startsWith(QLatin1Char('h'))) {
        m_heartbeatTimer->start();
    } else if (data.startsWith(QLatin1String("c["))) {
        // The service ended the channel; it is opened again after the
        // back-off, never at once, so a service that keeps closing is not
        // hammered.
        qCInfo(lcWebsocket).noquote() << "Closed by the service:" << shown;
        // Set before closing, because the abort can run websocketDisconnected at once, and that
        // reads the flag.
        m_closedByServer = true;
        closeConnection();
    }
}

void websocket::dispatchEvents(const QString& frame)
{
    // Dropping the leading "a" leaves a JSON array whose elements are strings of JSON themselves.
    // For a["[\"Cdr\",{\"id\":7}]"] the inner array is ["Cdr",{"id":7}], and websocketCdrFinished
    // is emitted with {"id":7}. A frame that does not parse yields an empty array and no signal.
    const QJsonArray events = QJsonDocument::fromJson(frame.mid(1).toUtf8()).array();
    for (const QJsonValue& element : events) {
        const QJsonArray inner = QJsonDocument::fromJson(element.toString().toUtf8()).array();
        const QString type = inner.isEmpty() ? QString() : inner.first().toString();
        // An element that does not parse gives an empty type, which is not in the table, so last()
        // below is never called on an empty array. One bad element does not stop those after it.
        const auto it = eventSignals().constFind(type);
        if (it == eventSignals().constEnd()) {
            qCCritical(lcWebsocket) << "Missing handler for" << type;
            continue;
        }
        emit(this->*it.value())(inner.last().toObject());
    }
}

// Keeping the channel ------------------------------------------------------

void websocket::websocketBytesWritten(qint64 bytes)
{
    qCDebug(lcWebsocket).nospace() << "Wrote " << bytes << " bytes";
    // A write restarts the wait just as an "h" frame does; event frames do not.
    m_heartbeatTimer->start();
}

void websocket::serverHeartbeatTimedOut()
{
    qDebug() << "Haven't recevied a heartbeat in 40 seconds, restart";
    // Reopens at once: openConnection unhooks the disconnect signal, so neither the back-off nor
    // m_retries is touched.
    websocketReConnect();
}

void websocket::websocketDisconnected()
{
    qDebug() << "Disconnected";
    // A dead connection has no heartbeat to wait for, and no attempt to time out.
    m_heartbeatTimer->stop();
    m_connectTimer->stop();
    // A first loss after a good opening has 0 steps and retries as soon as the event loop runs; a
    // close by the service waits at least 1 step. Further failures in a row wait 1, 2, 3 steps,
    // which is 1, 2, 3 seconds by default.
    const int steps = qMax(m_retries, m_closedByServer ? 1 : 0);
    m_closedByServer = false;
    m_backoffTimer.start(steps * m_timings.backoffUnit);
    // The first loss goes unreported; the second in a row emits 1, the value before the increment
    // below.
    if (m_retries != 0)
        emit reconnectError(m_retries);
    // The cap limits the wait to 60 steps, one minute by default.
    if (m_retries < 60)
        ++m_retries;
}

void websocket::closeConnection()
{
    m_heartbeatTimer->stop();
    // Drops the socket without a closing handshake. The disconnect signal stays hooked here, so
    // the back-off follows unless the caller removed it.
    m_socket->abort();
}

void websocket::shutdownConnection()
{
    // Must precede the abort, or websocketDisconnected would start the back-off again.
    disconnect(m_socket, &QWebSocket::disconnected, nullptr, nullptr);
    m_backoffTimer.stop();
    m_connectTimer->stop();
    // websocketDisconnected, which normally clears this, no longer runs; a leftover flag would
    // delay a later retry.
    m_closedByServer = false;
    closeConnection();
}

// Reports ------------------------------------------------------------------

void websocket::websocketSslErrors(const QList<QSslError>& errors)
{
    // Only logged: the errors are not ignored, so the handshake fails.
    qCCritical(lcWebsocket) << "sslerrors..." << errors;
}

void websocket::websocketStateChanged(QAbstractSocket::SocketState state)
{
    qCDebug(lcWebsocket) << "state changed:" << state;
}

void websocket::websocketError(QAbstractSocket::SocketError error)
{
    // The error text may quote the URL, which contains the token.
    qCDebug(lcWebsocket).noquote() << "error:" << error << redacted(m_socket->errorString());
}

void websocket::websocketPong(qulonglong elapsedTime, const QByteArray& payload)
{
    qCDebug(lcWebsocket) << "Received pong time:" << elapsedTime << "payload:" << payload;
}
