#pragma once

#include "sshconnection.h"

#include <QObject>

struct ssh_session_struct;
struct sftp_session_struct;

namespace QSsh {

// Owns the libssh session; lives on the connection's worker thread, and
// every libssh call is made there.
class SshWorker : public QObject {
    Q_OBJECT
public:
    explicit SshWorker(const SshConnectionParameters& parameters);
    ~SshWorker() override;

public slots:
    void connectToHost();
    void openSftp();
    void upload(quint32 job, const QString& localFilePath, const QString& remoteFilePath, int mode);
    void close();

signals:
    void connected();
    void failed(int err, const QString& text);
    void sftpReady();
    void sftpFailed(const QString& reason);
    void jobFinished(quint32 job, const QString& error);

private:
    QString checkHostKey();
    QString sessionError() const;
    QString sftpError() const;

    SshConnectionParameters m_parameters;
    ssh_session_struct* m_session = nullptr;
    sftp_session_struct* m_sftp = nullptr;
};

} // namespace QSsh
