#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace ravuservice {

// The log-upload server: SSH with password authentication and an SFTP
// subsystem that only creates files straight in "/upload/", which maps onto
// one folder on disk. Listens on 127.0.0.1; one client at a time, on a
// thread of its own.
class UploadServer {
public:
    // identity: an OpenSSH private key (identity() of another server, or a
    // kept one), so that the host key stays the same; empty for a new one.
    UploadServer(const QString& user, const QString& password, const QString& folder,
                 const QByteArray& identity = QByteArray());
    ~UploadServer();
    UploadServer(const UploadServer&) = delete;
    UploadServer& operator=(const UploadServer&) = delete;

    // Listens on port, or on a free one for 0; false with a reason when it cannot.
    bool start(quint16 port = 0, QString* error = nullptr);
    void stop();
    bool isListening() const { return m_bind != nullptr; }

    quint16 port() const { return m_port; }
    // The host key as "<type> <base64>"; empty when the identity is unusable.
    QString hostKey() const { return m_hostKey; }
    QByteArray identity() const { return m_identity; }
    QString folder() const { return m_folder; }

    // Authentication requests of any kind seen so far, and the password ones.
    int authenticationAttempts() const { return m_authAttempts.load(); }
    int passwordAttempts() const { return m_passwordAttempts.load(); }

    // A new private key, and the public key of one as "<type> <base64>".
    static QByteArray generateIdentity();
    static QString publicKeyOf(const QByteArray& identity);
    // The identity kept in path: read when it holds a usable key, otherwise
    // made and written there readable by the owner only. Empty when it can
    // be neither read nor written.
    static QByteArray keptIdentity(const QString& path);

    // The file on disk an SFTP path names, or empty when the path is not a
    // plain file name straight in "/upload/".
    static QString localPathFor(const QString& folder, const QString& remotePath);

private:
    void run();
    void serve(void* session);

    QByteArray m_user;
    QByteArray m_password;
    QString m_folder;
    QByteArray m_identity;
    QString m_hostKey;
    void* m_bind = nullptr;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_authAttempts{0};
    std::atomic<int> m_passwordAttempts{0};
};

} // namespace ravuservice
