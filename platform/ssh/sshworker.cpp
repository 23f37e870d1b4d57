/*
 * Logs in to an SSH server by password and writes local files to it over SFTP, with results
 * reported through signals. connectToHost() compares the server's key with the configured one
 * before it sends the password, openSftp() then starts the SFTP session, and upload() needs that
 * session. The two libssh handles are the shared state: a null handle means nothing is open, and
 * close() brings both back to null so that the worker can connect again. The session stays in
 * blocking mode, so a slot returns only when its step has succeeded or failed.
 */
#include "sshworker.h"

#include <QFile>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>

namespace QSsh {

namespace {

// Algorithms that let the server prove the key of the configured type.
QByteArray hostKeyAlgorithms(const QByteArray& type)
{
    // "ssh-rsa" names the key type, but as a signature algorithm it means SHA-1. The rsa-sha2
    // names use the same key with SHA-2; a type such as "ssh-ed25519" is its own algorithm name.
    if (type == "ssh-rsa")
        return "rsa-sha2-512,rsa-sha2-256";
    return type;
}

} // namespace

SshWorker::SshWorker(const SshConnectionParameters& parameters) : m_parameters(parameters) {}

SshWorker::~SshWorker()
{
    close();
}

QString SshWorker::sessionError() const
{
    return m_session ? QString::fromUtf8(ssh_get_error(m_session)) : QString();
}

// Never returns an empty text, because upload() takes an empty string for success. Code 3 with the
// text "Denied" gives "SFTP error 3: Denied"; code 0 without a text gives "SFTP failure".
QString SshWorker::sftpError() const
{
    const QString text = sessionError();
    const int code = m_sftp ? sftp_get_error(m_sftp) : 0;
    if (code == 0)
        return text.isEmpty() ? QStringLiteral("SFTP failure") : text;
    return QStringLiteral("SFTP error %1%2").arg(code).arg(text.isEmpty() ? QString() : QStringLiteral(": ") + text);
}

void SshWorker::close()
{
    // The SFTP session runs over the SSH session, so it is freed first. Nulling the handles lets
    // close() run again without freeing twice.
    if (m_sftp) {
        sftp_free(m_sftp);
        m_sftp = nullptr;
    }
    if (m_session) {
        ssh_disconnect(m_session);
        ssh_free(m_session);
        m_session = nullptr;
    }
}

QString SshWorker::checkHostKey()
{
    const QStringList parts = m_parameters.hostKey.simplified().split(QLatin1Char(' '));
    if (m_parameters.hostKey.trimmed().isEmpty() || parts.size() < 2)
        return QStringLiteral("No known host key is configured for the server");
    const QByteArray type = parts.at(0).toLatin1();
    const ssh_keytypes_e keyType = ssh_key_type_from_name(type.constData());
    ssh_key known = nullptr;
    if (keyType == SSH_KEYTYPE_UNKNOWN ||
        ssh_pki_import_pubkey_base64(parts.at(1).toLatin1().constData(), keyType, &known) != SSH_OK)
        return QStringLiteral("The configured host key cannot be read");
    // Stays null if the key cannot be fetched; ssh_key_free() accepts null, so both keys are freed
    // on one path.
    ssh_key presented = nullptr;
    QString result;
    if (ssh_get_server_publickey(m_session, &presented) != SSH_OK)
        result = QStringLiteral("The server presented no host key");
    else if (ssh_key_cmp(presented, known, SSH_KEY_CMP_PUBLIC) != 0)
        result = QStringLiteral("The server's host key does not match the known host key");
    ssh_key_free(presented);
    ssh_key_free(known);
    return result;
}

void SshWorker::connectToHost()
{
    close();
    m_session = ssh_new();
    if (!m_session) {
        emit failed(SshInternalError, QStringLiteral("Could not create an SSH session"));
        return;
    }
    const QByteArray host = m_parameters.host.toUtf8();
    const QByteArray user = m_parameters.userName.toUtf8();
    const unsigned int port = m_parameters.port;
    const long timeout = m_parameters.timeout;
    int noConfig = 0;
    ssh_options_set(m_session, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(m_session, SSH_OPTIONS_PORT, &port);
    ssh_options_set(m_session, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(m_session, SSH_OPTIONS_TIMEOUT, &timeout);
    // The user's ssh configuration and known hosts play no part: the
    // deployment alone says which server is the right one.
    ssh_options_set(m_session, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(m_session, SSH_OPTIONS_KNOWNHOSTS, "/dev/null");
    ssh_options_set(m_session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    // A server may hold keys of several types. Asking for the configured type keeps it from
    // presenting another one, which checkHostKey() would refuse. An empty setting splits into one
    // empty part and leaves the option alone.
    const QStringList keyParts = m_parameters.hostKey.simplified().split(QLatin1Char(' '));
    if (!keyParts.isEmpty() && !keyParts.first().isEmpty())
        ssh_options_set(m_session, SSH_OPTIONS_HOSTKEYS, hostKeyAlgorithms(keyParts.first().toLatin1()).constData());

    if (ssh_connect(m_session) != SSH_OK) {
        const QString text = sessionError();
        // ssh_connect() has no separate result for a timeout, so the text decides. "imeout"
        // matches both "Timeout" and "timeout".
        const bool timedOut = text.contains(QLatin1String("imeout")) || text.contains(QLatin1String("timed out"));
        emit failed(timedOut ? SshTimeoutError : SshSocketError, text);
        close();
        return;
    }
    // The key is settled before a password could leave this machine.
    const QString keyProblem = checkHostKey();
    if (!keyProblem.isEmpty()) {
        emit failed(SshHostKeyError, keyProblem);
        close();
        return;
    }
    const QByteArray password = m_parameters.password.toUtf8();
    const int auth = ssh_userauth_password(m_session, nullptr, password.constData());
    // SSH_AUTH_ERROR means the exchange itself broke; other results mean the server did not accept
    // the password as sufficient.
    if (auth != SSH_AUTH_SUCCESS) {
        emit failed(auth == SSH_AUTH_ERROR ? SshProtocolError : SshAuthenticationError,
                    QStringLiteral("Authentication failed") +
                        (auth == SSH_AUTH_ERROR ? QStringLiteral(": ") + sessionError() : QString()));
        close();
        return;
    }
    emit connected();
}

void SshWorker::openSftp()
{
    if (!m_session || !ssh_is_connected(m_session)) {
        emit sftpFailed(QStringLiteral("The connection is closed"));
        return;
    }
    if (m_sftp) {
        emit sftpReady();
        return;
    }
    m_sftp = sftp_new(m_session);
    if (!m_sftp) {
        emit sftpFailed(sessionError());
        return;
    }
    if (sftp_init(m_sftp) != SSH_OK) {
        // Read before the free, since sftpError() asks m_sftp for its code.
        const QString reason = sftpError();
        sftp_free(m_sftp);
        m_sftp = nullptr;
        emit sftpFailed(reason);
        return;
    }
    emit sftpReady();
}

void SshWorker::upload(quint32 job, const QString& localFilePath, const QString& remoteFilePath, int mode)
{
    if (!m_sftp) {
        emit sftpFailed(QStringLiteral("The SFTP channel is closed"));
        return;
    }
    QFile local(localFilePath);
    if (!local.open(QIODevice::ReadOnly)) {
        emit jobFinished(job, QStringLiteral("Cannot read %1").arg(localFilePath));
        return;
    }
    const QByteArray remote = remoteFilePath.toUtf8();
    // With O_EXCL the open fails if the remote file exists, which leaves that file untouched and
    // ends the job with an error text. O_TRUNC empties an existing file first.
    const int flags = O_WRONLY | O_CREAT | (mode == SftpSkipExisting ? O_EXCL : O_TRUNC);
    sftp_file file = sftp_open(m_sftp, remote.constData(), flags, 0644);
    if (!file) {
        emit jobFinished(job, sftpError());
        return;
    }
    QByteArray buffer(32 * 1024, Qt::Uninitialized);
    QString problem;
    for (;;) {
        const qint64 got = local.read(buffer.data(), buffer.size());
        if (got < 0) {
            problem = QStringLiteral("Cannot read %1").arg(localFilePath);
            break;
        }
        if (got == 0)
            break;
        // A write may take only part of the block: if 30000 of 32768 bytes go out, the next round
        // sends 2768 from offset 30000.
        qint64 done = 0;
        while (done < got) {
            const ssize_t written = sftp_write(file, buffer.constData() + done, size_t(got - done));
            if (written <= 0) {
                problem = sftpError();
                break;
            }
            done += written;
        }
        if (!problem.isEmpty())
            break;
    }
    // The server's answer to the close is its confirmation of the file.
    if (sftp_close(file) != SSH_OK && problem.isEmpty())
        problem = sftpError();
    if (problem.isEmpty() && !ssh_is_connected(m_session))
        problem = QStringLiteral("The connection was closed");
    emit jobFinished(job, problem);
}

} // namespace QSsh
