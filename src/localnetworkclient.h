#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QString>

// Every copy's end of the single-instance channel: asks whether a first copy
// listens and hands it one command per connection.
class localNetworkClient : public QObject {
    Q_OBJECT
public:
    localNetworkClient(const QString& name, QObject* parent);
    ~localNetworkClient() override;

    // Whether a server of that name accepts a connection within 500 ms.
    bool isServerRunning();

    // The socket of that name: in the user's runtime folder, so that every
    // user has a channel of their own. Empty when there is no such folder.
    static QString socketPath(const QString& name);
    // One message: a 16-bit length, then the text as the data stream writes
    // it (version Qt_5_4). Empty when the text does not fit the length.
    static QByteArray encodeMessage(const QString& text);

public slots:
    // Sends one message on a new connection; with die set, the program ends
    // once it is written.
    void send_MessageToServer(const QString& message, bool die);

    void socket_connected();
    void socket_disconnected();
    void socket_readReady();
    void socket_error(QLocalSocket::LocalSocketError error);

private:
    QLocalSocket* socket = nullptr;
    QString message;
    QString serverName;
    bool die = false;
};
