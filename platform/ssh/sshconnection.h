#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QThread;

// SSH connections and SFTP uploads. The protocol work runs on a worker
// thread of each connection; every signal arrives queued on the thread that
// made the connection.
namespace QSsh {

enum SshError {
    SshNoError,
    SshSocketError,
    SshTimeoutError,
    SshProtocolError,
    SshHostKeyError,
    SshAuthenticationError,
    SshClosedByServerError,
    SshInternalError
};

using SftpJobId = quint32;
constexpr SftpJobId SftpInvalidJob = 0;

enum SftpOverwriteMode { SftpOverwriteExisting, SftpSkipExisting };

struct SshConnectionParameters {
    enum AuthenticationType { AuthenticationTypePassword };

    QString host;
    quint16 port = 22;
    QString userName;
    QString password;
    AuthenticationType authenticationType = AuthenticationTypePassword;
    int timeout = 30; // seconds
    // The server's public key as "<type> <base64>" (the known_hosts form
    // without the host). It is compared before any authentication; an empty
    // or unreadable key refuses every server.
    QString hostKey;
};

class SftpChannel;
class SshWorker;

class SshConnection : public QObject {
    Q_OBJECT
public:
    explicit SshConnection(const SshConnectionParameters& parameters, QObject* parent = nullptr);
    ~SshConnection() override;

    // Connects, checks the host key, authenticates; ends in connected() or
    // error().
    void connectToHost();
    SshError errorState() const { return m_error; }
    QString errorString() const { return m_errorString; }
    bool isConnected() const { return m_connected; }

    // An SFTP channel on this connection; null while not connected.
    QSharedPointer<SftpChannel> createSftpChannel();

signals:
    void connected();
    void error(QSsh::SshError err);

private:
    void workerConnected();
    void workerFailed(int err, const QString& text);

    QThread* m_thread = nullptr;
    SshWorker* m_worker = nullptr;
    SshError m_error = SshNoError;
    QString m_errorString;
    bool m_connected = false;
    SftpJobId m_lastJob = SftpInvalidJob;

    friend class SftpChannel;
};

class SftpChannel : public QObject {
    Q_OBJECT
public:
    ~SftpChannel() override;

    // Opens the SFTP subsystem; ends in initialized() or channelError().
    void initialize();
    // Starts sending localFilePath to remoteFilePath. The invalid job when
    // the channel is not initialised or the local file cannot be read.
    // finished() with an empty error text means the server confirmed the
    // whole file.
    SftpJobId uploadFile(const QString& localFilePath, const QString& remoteFilePath, SftpOverwriteMode mode);

signals:
    void initialized();
    void channelError(const QString& reason);
    void finished(QSsh::SftpJobId job, const QString& error);

private:
    explicit SftpChannel(SshConnection* connection);
    void workerInitialized();
    void workerChannelError(const QString& reason);

    QPointer<SshConnection> m_connection;
    bool m_initialized = false;

    friend class SshConnection;
};

} // namespace QSsh

Q_DECLARE_METATYPE(QSsh::SshError)
