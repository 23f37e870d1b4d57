#pragma once

// A stand-in for the headset maker's SDK service: listens on loopback,
// greets each connection with EvtSocketConnected, records every message the
// driver writes and, unless told otherwise, answers each request with the
// acknowledgement named after it.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

struct SdkMessage {
    QString root;
    QStringList order;            // child element names, in order
    QMap<QString, QString> field; // child element texts
    QString value(const QString& name) const { return field.value(name); }
};

class FakeSdkService : public QObject {
    Q_OBJECT
public:
    FakeSdkService();

    bool listen(quint16 port = 0);
    void stopListening() { m_server.close(); }
    quint16 port() const { return m_server.serverPort(); }

    // The SFID handed out by the next AckEstablishConnection.
    void setSfId(quint32 sfId) { m_sfId = sfId; }
    void setAutoAck(bool on) { m_autoAck = on; }
    void setGreet(bool on) { m_greet = on; }

    bool hasClient() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
    int connections() const { return m_connections; }
    void dropClient();

    // Sends one document; fields are written in the given order.
    void send(const QString& root, const QList<QPair<QString, QString>>& fields);
    void greet() { send(QStringLiteral("EvtSocketConnected"), {{QStringLiteral("ReturnCode"), QStringLiteral("0")}}); }
    // Acknowledges a request the way the real service names its answer.
    void ack(const SdkMessage& request, const QString& root = QString());

    QList<SdkMessage> received;
    QStringList roots() const;
    // What arrived after the handshake.
    QStringList rootsAfterHandshake() const;
    QString raw; // everything received, as text

private slots:
    void newConnection();
    void readyRead();

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_buffer;
    quint32 m_sfId = 7;
    bool m_autoAck = true;
    bool m_greet = true;
    int m_connections = 0;
};
