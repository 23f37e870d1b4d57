#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// The log-upload server of the tests: SSH with password authentication and
// an SFTP subsystem that takes uploads into a folder, on 127.0.0.1 with a
// generated host key. One client at a time, on its own thread.
class sftpTestServer {
public:
    // identity: a private key from privateKey() of another server, so that
    // both present the same host key; empty for a new one.
    sftpTestServer(const QString& user, const QString& password, const QString& rootFolder,
                   const QByteArray& identity = QByteArray());
    ~sftpTestServer();

    // Listens on port, or on a free one for 0; false when it cannot.
    bool start(quint16 port = 0);
    void stop();

    quint16 port() const { return m_port; }
    // The host key as "<type> <base64>".
    QString hostKey() const { return m_hostKey; }
    QByteArray privateKey() const { return m_identity; }
    // Authentication requests of any kind the server has seen.
    int authenticationAttempts() const { return m_authAttempts.load(); }
    // Password requests and whether one carried the right password.
    int passwordAttempts() const { return m_passwordAttempts.load(); }

private:
    void run();
    void serve(void* session);

    QByteArray m_user;
    QByteArray m_password;
    QString m_root;
    QByteArray m_identity;
    void* m_bind = nullptr;
    quint16 m_port = 0;
    QString m_hostKey;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_authAttempts{0};
    std::atomic<int> m_passwordAttempts{0};
};

// A freshly generated host key as "<type> <base64>", for a server that is
// not the one configured.
QString otherHostKey();
