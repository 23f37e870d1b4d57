#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocalSocket>
#include <QObject>
#include <QString>

class QLocalServer;

// First copy's end of the single-instance channel: runs what later copies
// hand over, and the number this copy was started with once content loaded.
class localNetworkServer : public QObject {
    Q_OBJECT
public:
    localNetworkServer(const QString& name, QObject* parent);

    bool isListening() const;
    QString fullServerName() const;

    enum class Decoded { Incomplete, Complete, Invalid };
    // Takes one whole message off the front of the buffer; a message is run
    // only once all its announced bytes are there.
    static Decoded decodeMessage(QByteArray& buffer, QString* text);

    void handleCommand(const QString& command);

public slots:
    void socket_new_connection();
    void onSocketReadyRead();
    void onSocketDisconnected();
    void onSocketError(QLocalSocket::LocalSocketError error);
    void close();

signals:
    void commandReceived(const QString& command);

private:
    void readFrom(QLocalSocket* connection);

    QLocalServer* server = nullptr;
    // Bytes received so far, per connection.
    QHash<QLocalSocket*, QByteArray> pending;
};
