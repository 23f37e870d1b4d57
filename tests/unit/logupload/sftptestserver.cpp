/*
 * Runs a small SSH server for the log-upload tests on a background thread. The constructor settles
 * the private key, start() imports it, binds to the loopback and launches the thread, and stop()
 * ends the thread before it frees the listener. The thread takes a client through key exchange,
 * password check, session channel and sftp subsystem to its file requests, and only then accepts
 * the next one. The stop flag and the attempt counters are atomic because the test's thread and
 * the server's thread both use them, while port and host key are set before the thread starts.
 */
#include "sftptestserver.h"

#include <QDir>
#include <QFileInfo>

// The message-based server calls are all this test server needs.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define WITH_SERVER 1
#include <libssh/libssh.h>
#include <libssh/server.h>
#include <libssh/sftp.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The export gives the bare base64 text, so the type is put in front here. The prefix is fixed,
// which ties this helper to Ed25519 keys, the type generated in this file. Empty when the export
// fails.
QString publicKeyText(ssh_key key)
{
    char* b64 = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &b64) != SSH_OK)
        return QString();
    const QString text = QStringLiteral("ssh-ed25519 ") + QString::fromLatin1(b64);
    ssh_string_free_char(b64);
    return text;
}

} // namespace

// Only the public half is handed out; the private key is freed here, so no server of the tests can
// present this key.
QString otherHostKey()
{
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return QString();
    const QString text = publicKeyText(key);
    ssh_key_free(key);
    return text;
}

sftpTestServer::sftpTestServer(const QString& user, const QString& password, const QString& rootFolder,
                               const QByteArray& identity)
    : m_user(user.toUtf8()), m_password(password.toUtf8()), m_root(rootFolder), m_identity(identity)
{
    // A given identity is kept as it is. If generating or exporting a new one fails, m_identity
    // stays empty and start() returns false at its import.
    if (!m_identity.isEmpty())
        return;
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return;
    char* text = nullptr;
    if (ssh_pki_export_privkey_base64(key, nullptr, nullptr, nullptr, &text) == SSH_OK) {
        m_identity = QByteArray(text);
        ssh_string_free_char(text);
    }
    ssh_key_free(key);
}

sftpTestServer::~sftpTestServer()
{
    // The thread has to be joined before the members go, because destroying a joinable std::thread
    // ends the program.
    stop();
}

bool sftpTestServer::start(quint16 listenPort)
{
    ssh_key key = nullptr;
    if (ssh_pki_import_privkey_base64(m_identity.constData(), nullptr, nullptr, nullptr, &key) != SSH_OK)
        return false;
    // Taken before the bind gets the key, which must not be touched here once ownership has
    // passed.
    m_hostKey = publicKeyText(key);
    ssh_bind bind = ssh_bind_new();
    m_bind = bind;
    // The option reads an unsigned int through a pointer, so the 16-bit port is widened into a
    // variable of that type first.
    const unsigned int port = listenPort;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDPORT, &port);
    // The bind owns the key from here on.
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    if (ssh_bind_listen(bind) != SSH_OK)
        return false;
    // For port 0 the system picks the port at bind time, so the real number is read back from the
    // socket. It comes in network byte order, hence ntohs().
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(ssh_bind_get_fd(bind), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    // Cleared before the thread starts; after an earlier stop() the loop in run() would otherwise
    // end at once.
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void sftpTestServer::stop()
{
    // The order matters: flag, join, then free, since run() polls the bind's descriptor until it
    // ends. serve() does not look at the flag, so the join waits for a client being served. A
    // second call finds nothing to join or free.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_bind) {
        ssh_bind_free(static_cast<ssh_bind>(m_bind));
        m_bind = nullptr;
    }
}

void sftpTestServer::run()
{
    auto bind = static_cast<ssh_bind>(m_bind);
    while (!m_stop) {
        // ssh_bind_accept() would block, so the socket is polled for 50 ms at a time and m_stop is
        // looked at between the rounds.
        pollfd listener{ssh_bind_get_fd(bind), POLLIN, 0};
        if (poll(&listener, 1, 50) <= 0)
            continue;
        ssh_session session = ssh_new();
        if (ssh_bind_accept(bind, session) == SSH_OK)
            serve(session);
        // The session is closed and freed here on every way out of serve(), which can therefore
        // simply return early.
        ssh_disconnect(session);
        ssh_free(session);
    }
}

void sftpTestServer::serve(void* raw)
{
    auto session = static_cast<ssh_session>(raw);
    const long timeout = 10;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
    if (ssh_handle_key_exchange(session) != SSH_OK)
        return;

    bool authenticated = false;
    // Only the right user and password together end this loop; a null message, when the client has
    // gone, ends the whole call. A request with the method "none" raises m_authAttempts but not
    // m_passwordAttempts.
    while (!authenticated) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return;
        if (ssh_message_type(message) == SSH_REQUEST_AUTH) {
            ++m_authAttempts;
            if (ssh_message_subtype(message) == SSH_AUTH_METHOD_PASSWORD) {
                ++m_passwordAttempts;
                const QByteArray user = ssh_message_auth_user(message);
                const QByteArray password = ssh_message_auth_password(message);
                if (user == m_user && password == m_password) {
                    ssh_message_auth_reply_success(message, 0);
                    authenticated = true;
                    ssh_message_free(message);
                    // Skips the default reply below, which would refuse a request that has already
                    // been granted.
                    continue;
                }
            }
            // The refusal sent below then names password as the method the client can go on with.
            ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_PASSWORD);
        }
        ssh_message_reply_default(message);
        ssh_message_free(message);
    }

    ssh_channel channel = nullptr;
    while (!channel) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return;
        if (ssh_message_type(message) == SSH_REQUEST_CHANNEL_OPEN &&
            ssh_message_subtype(message) == SSH_CHANNEL_SESSION)
            channel = ssh_message_channel_request_open_reply_accept(message);
        else
            ssh_message_reply_default(message);
        ssh_message_free(message);
    }
    bool subsystem = false;
    // A shell, a command or another subsystem gets the default refusal, and the loop waits on for
    // "sftp".
    while (!subsystem) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return;
        if (ssh_message_type(message) == SSH_REQUEST_CHANNEL &&
            ssh_message_subtype(message) == SSH_CHANNEL_REQUEST_SUBSYSTEM &&
            qstrcmp(ssh_message_channel_request_subsystem(message), "sftp") == 0) {
            ssh_message_channel_request_reply_success(message);
            subsystem = true;
        } else {
            ssh_message_reply_default(message);
        }
        ssh_message_free(message);
    }

    sftp_session sftp = sftp_server_new(session, channel);
    if (!sftp || sftp_server_init(sftp) != SSH_OK) {
        if (sftp)
            sftp_server_free(sftp);
        return;
    }
    while (sftp_client_message request = sftp_get_client_message(sftp)) {
        switch (sftp_client_message_get_type(request)) {
        case SSH_FXP_OPEN: {
            // Only files straight in /upload, which maps onto the root folder.
            const QString path = QString::fromUtf8(sftp_client_message_get_filename(request));
            // "/upload/" has 8 characters, so "/upload/42.zip" leaves "42.zip". The prefix is
            // checked before the name is used. A name of "." passes the checks, but fopen() cannot
            // open a folder for writing, so it is refused as well.
            const QString name = path.mid(8);
            FILE* file = nullptr;
            if (path.startsWith(QLatin1String("/upload/")) && !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
                name != QLatin1String("..")) {
                const QByteArray local = QFile::encodeName(m_root + QLatin1Char('/') + name);
                file = std::fopen(local.constData(), "wb");
            }
            if (!file) {
                sftp_reply_status(request, SSH_FX_PERMISSION_DENIED, "not allowed");
                break;
            }
            // The handle stands for the FILE pointer, which sftp_handle() finds again for the
            // later write and close requests.
            ssh_string handle = sftp_handle_alloc(sftp, file);
            sftp_reply_handle(request, handle);
            ssh_string_free(handle);
            break;
        }
        case SSH_FXP_WRITE: {
            // Each request carries its own offset, so a block for offset 32768 is put there
            // whatever was written before it. A short write counts as a failure.
            auto* file = static_cast<FILE*>(sftp_handle(sftp, request->handle));
            const bool ok = file && fseeko(file, off_t(request->offset), SEEK_SET) == 0 &&
                            std::fwrite(ssh_string_data(request->data), 1, ssh_string_len(request->data), file) ==
                                ssh_string_len(request->data);
            sftp_reply_status(request, ok ? SSH_FX_OK : SSH_FX_FAILURE, ok ? nullptr : "write failed");
            break;
        }
        case SSH_FXP_CLOSE: {
            auto* file = static_cast<FILE*>(sftp_handle(sftp, request->handle));
            if (file)
                sftp_handle_remove(sftp, file);
            // The handle is taken out of the table first, so that no later request can reach the
            // closed file. fclose() writes out what is still buffered, so a full disk may show
            // only here.
            const bool ok = file && std::fclose(file) == 0;
            sftp_reply_status(request, ok ? SSH_FX_OK : SSH_FX_FAILURE, nullptr);
            break;
        }
        // Anything but open, write and close, such as a folder listing, is answered too, so the
        // client does not wait for a reply.
        default:
            sftp_reply_status(request, SSH_FX_OP_UNSUPPORTED, "unsupported");
            break;
        }
        sftp_client_message_free(request);
    }
    sftp_server_free(sftp);
}
