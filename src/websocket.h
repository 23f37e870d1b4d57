#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QTimer>

class QWebSocket;

// How long the event channel waits; tests scale these down.
struct websocketTimings {
    int heartbeat = 40000;  // ms without a heartbeat or a write before the channel is reopened
    int connect = 10000;    // ms an opening attempt may take
    int backoffUnit = 1000; // ms per failed attempt in a row before the next one
};

// The live event channel: one WebSocket over TLS to the event host with
// SockJS framing, authenticated with the access token. Each event comes out
// as the signal of its type. GUI thread only.
class websocket : public QObject {
    Q_OBJECT
public:
    explicit websocket(QObject* parent = nullptr);
    ~websocket() override;

    void setToken(const QByteArray& token);
    void setProxy(const QNetworkProxy& proxy);
    void setProxy(const QString& host, quint16 port, const QString& login, const QString& password);

    // The event host, its port and the certificates the channel trusts
    // (nothing else); the deployment's unless a test sets others.
    void setEndpoint(const QString& host, quint16 port, const QList<QSslCertificate>& caCertificates);
    void setTimings(const websocketTimings& timings);

    int retries() const { return m_retries; }
    bool isConnected() const;
    const QTimer& backoffTimer() const { return m_backoffTimer; }
    QNetworkProxy proxy() const;

    // "Bearer <token>" wrapped as the channel's authenticate message.
    static QByteArray authenticateMessage(const QByteArray& token);

signals:
    void websocketChatMessageFinished(QJsonObject reply);
    void websocketAccountStatusChanged(QJsonObject reply);
    void websocketUserCallsFinished(QJsonObject reply);
    void websocketUserStatusFinished(QJsonObject reply);
    void websocketUserUpdateFinished(QJsonObject reply);
    void websocketCdrFinished(QJsonObject reply);
    void websocketQueueFinished(QJsonObject reply);
    void websocketContactCreateFinished(QJsonObject reply);
    void websocketContactUpdateFinished(QJsonObject reply);
    void websocketContactDeleteFinished(QJsonObject reply);
    void websocketContactFieldCreateFinished(QJsonObject reply);
    void websocketContactFieldUpdateFinished(QJsonObject reply);
    void websocketContactFieldDeleteFinished(QJsonObject reply);
    void websocketUserFieldCreateFinished(QJsonObject reply);
    void websocketUserFieldUpdateFinished(QJsonObject reply);
    void websocketUserFieldDeleteFinished(QJsonObject reply);
    void websocketScheduleCreateFinished(QJsonObject reply);
    void websocketScheduleRemoveFinished(QJsonObject reply);
    void websocketScheduleUpdateFinished(QJsonObject reply);
    void websocketMessageWaitingFinished(QJsonObject reply);
    void websocketRoomUserDeleteFinished(QJsonObject reply);
    void websocketRoomUserCreateFinished(QJsonObject reply);
    void websocketRecordingFinished(QJsonObject reply);

    void reconnectError(int retries);

public slots:
    void websocketRequestFinished(const QString& data);
    void websocketStateChanged(QAbstractSocket::SocketState state);
    void websocketSslErrors(const QList<QSslError>& errors);
    void websocketError(QAbstractSocket::SocketError error);
    void websocketConnected();
    void websocketDisconnected();
    void websocketReConnect();
    void serverHeartbeatTimedOut();
    void websocketPong(qulonglong elapsedTime, const QByteArray& payload);
    void websocketBytesWritten(qint64 bytes);
    void closeConnection();
    void shutdownConnection();

private:
    using eventSignal = void (websocket::*)(QJsonObject);
    static const QHash<QString, eventSignal>& eventSignals();

    void openConnection();
    void authenticate();
    void dispatchEvents(const QString& frame);
    QString redacted(QString text) const;

    int m_retries = 0;
    QByteArray m_token;
    QWebSocket* m_socket = nullptr;
    QTimer* m_heartbeatTimer = nullptr;
    QTimer* m_connectTimer = nullptr;
    // The one pending reconnect of the back-off.
    QTimer m_backoffTimer;
    bool m_closedByServer = false;
    QString m_host;
    quint16 m_port = 443;
    QList<QSslCertificate> m_caCertificates;
    websocketTimings m_timings;
};
