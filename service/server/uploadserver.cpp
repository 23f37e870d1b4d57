#include "uploadserver.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// The message-based server calls are all this small server needs.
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
#include <unistd.h>
#include <vector>

namespace ravuservice {

namespace {

// The closing slash is part of the prefix, so /uploads/a.log does not match.
const QLatin1String kRemoteFolder("/upload/");

// The caller owns the returned key and must free it, or hand it to the bind as start() does. Null
// means the text is empty or not a private key.
ssh_key importIdentity(const QByteArray& identity)
{
    ssh_key key = nullptr;
    if (identity.isEmpty() ||
        ssh_pki_import_privkey_base64(identity.constData(), nullptr, nullptr, nullptr, &key) != SSH_OK)
        return nullptr;
    return key;
}

// Builds the key type, a space and the base64 text, as in an OpenSSH public key line. The key
// stays the caller's.
QString publicKeyText(ssh_key key)
{
    char* b64 = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &b64) != SSH_OK)
        return QString();
    const QString text = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key))) + QLatin1Char(' ') +
                         QString::fromLatin1(b64);
    ssh_string_free_char(b64);
    return text;
}

} // namespace

QByteArray UploadServer::generateIdentity()
{
    ssh_key key = nullptr;
    // The size is 0 because Ed25519 keys have a fixed length.
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return QByteArray();
    QByteArray identity;
    char* text = nullptr;
    if (ssh_pki_export_privkey_base64(key, nullptr, nullptr, nullptr, &text) == SSH_OK) {
        identity = QByteArray(text);
        ssh_string_free_char(text);
    }
    ssh_key_free(key);
    return identity;
}

// An empty result also serves as the test for an unusable identity, in keptIdentity().
QString UploadServer::publicKeyOf(const QByteArray& identity)
{
    ssh_key key = importIdentity(identity);
    if (!key)
        return QString();
    const QString text = publicKeyText(key);
    ssh_key_free(key);
    return text;
}

// Keeps the host key the same across restarts, so clients that remember it still recognise the
// server. A missing or unusable file is replaced by a new key. The result is empty when the new
// key cannot be stored.
QByteArray UploadServer::keptIdentity(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray kept = file.readAll();
        if (!publicKeyOf(kept).isEmpty())
            return kept;
    }
    const QByteArray made = generateIdentity();
    QSaveFile out(path);
    if (made.isEmpty() || !out.open(QIODevice::WriteOnly))
        return QByteArray();
    // Set before the key is written, so its text is at no moment open to other users.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(made);
    return out.commit() ? made : QByteArray();
}

// Maps a client's path to a file directly in the folder, or to an empty string when it is refused.
// With folder /data, /upload/a.log gives /data/a.log, while /upload/.. and /upload/x/a.log give
// nothing. Control characters are refused too, among them the null character, which would cut the
// path short in the system call.
QString UploadServer::localPathFor(const QString& folder, const QString& remotePath)
{
    if (!remotePath.startsWith(kRemoteFolder))
        return QString();
    const QString name = remotePath.mid(kRemoteFolder.size());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return QString();
    return folder + QLatin1Char('/') + name;
}

UploadServer::UploadServer(const QString& user, const QString& password, const QString& folder,
                           const QByteArray& identity)
    : m_user(user.toUtf8()), m_password(password.toUtf8()), m_folder(folder),
      m_identity(identity.isEmpty() ? generateIdentity() : identity)
{
    // Stays empty when the given identity cannot be read; start() then fails at the import.
    m_hostKey = publicKeyOf(m_identity);
}

UploadServer::~UploadServer()
{
    // The thread uses this object, and destroying a std::thread that was not joined would end the
    // program.
    stop();
}

bool UploadServer::start(quint16 listenPort, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // A bind that is set marks the server as running; stop() clears it, after which start() may be
    // called again.
    if (m_bind)
        return fail(QStringLiteral("the upload server is running already"));
    ssh_key key = importIdentity(m_identity);
    if (!key)
        return fail(QStringLiteral("the upload server has no usable host key"));
    // Uploaded logs are the users' business: the folder is the owner's only.
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        ssh_key_free(key);
        return fail(QStringLiteral("cannot make the upload folder %1").arg(m_folder));
    }
    ssh_bind bind = ssh_bind_new();
    // libssh reads this option through a pointer to unsigned int, so the 16-bit value needs a
    // wider copy.
    const unsigned int port = listenPort;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDPORT, &port);
    // The bind owns the key from here on.
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    if (ssh_bind_listen(bind) != SSH_OK) {
        // The error text belongs to the bind, so the reason is put together before the bind is
        // freed.
        const QString reason = QStringLiteral("the upload server cannot listen on 127.0.0.1:%1: %2")
                                   .arg(listenPort)
                                   .arg(QString::fromUtf8(ssh_get_error(bind)));
        ssh_bind_free(bind);
        return fail(reason);
    }
    // With port 0 the system picks a free one, so the real number is read back from the socket.
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(ssh_bind_get_fd(bind), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ssh_bind_free(bind);
        return fail(QStringLiteral("the upload server's socket has no address"));
    }
    // All of this must be set before the thread starts, since run() reads m_bind and m_stop at
    // once.
    m_bind = bind;
    m_port = ntohs(address.sin_port);
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Freeing the bind before the join would take it away from run(). A second call finds nothing to
// join or free.
void UploadServer::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_bind) {
        ssh_bind_free(static_cast<ssh_bind>(m_bind));
        m_bind = nullptr;
    }
}

void UploadServer::run()
{
    auto bind = static_cast<ssh_bind>(m_bind);
    while (!m_stop) {
        // Accepting directly could block for good. With the poll, m_stop is looked at about every
        // 50 ms while no client comes.
        pollfd listener{ssh_bind_get_fd(bind), POLLIN, 0};
        if (poll(&listener, 1, 50) <= 0)
            continue;
        // The session is made, disconnected and freed here, whatever happens, so serve() can
        // simply return at any step.
        ssh_session session = ssh_new();
        if (ssh_bind_accept(bind, session) == SSH_OK)
            serve(session);
        ssh_disconnect(session);
        ssh_free(session);
    }
}

void UploadServer::serve(void* raw)
{
    auto session = static_cast<ssh_session>(raw);
    const long timeout = 10;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
    if (ssh_handle_key_exchange(session) != SSH_OK)
        return;

    bool authenticated = false;
    // Each wait in this function ends with a null message when the client goes or the session
    // fails, and serve() gives up.
    while (!authenticated) {
        ssh_message message = ssh_message_get(session);
        if (!message)
            return;
        if (ssh_message_type(message) == SSH_REQUEST_AUTH) {
            // Counts other methods as well: a client that first asks with "none" and then sends a
            // password makes two attempts, one of them a password attempt.
            ++m_authAttempts;
            if (ssh_message_subtype(message) == SSH_AUTH_METHOD_PASSWORD) {
                ++m_passwordAttempts;
                const QByteArray user = ssh_message_auth_user(message);
                const QByteArray password = ssh_message_auth_password(message);
                // An empty configured password lets nobody in, not even a client that sends an
                // empty one.
                if (!m_password.isEmpty() && user == m_user && password == m_password) {
                    ssh_message_auth_reply_success(message, 0);
                    authenticated = true;
                    ssh_message_free(message);
                    // Goes straight to the loop's test, which now ends it; falling through would
                    // reply again and use the freed message.
                    continue;
                }
            }
            // The refusal that follows lists the methods to try next, here the password alone.
            ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_PASSWORD);
        }
        ssh_message_reply_default(message);
        ssh_message_free(message);
    }

    // Other requests get the default refusal. If accepting fails, channel stays null and the loop
    // waits for another try.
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
    // Shell and command requests are refused here, so the channel can be used for sftp alone.
    // qstrcmp also copes with a null name.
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
    // Files a client leaves open when it goes are closed with the session.
    std::vector<FILE*> open;
    // Tells whether the file was still open and takes it off the list, so the clean-up at the end
    // does not close it a second time.
    auto forget = [&open](FILE* file) {
        for (auto it = open.begin(); it != open.end(); ++it)
            if (*it == file) {
                open.erase(it);
                return true;
            }
        return false;
    };
    // Each case sends one reply and leaves the switch with break, so the request is freed in one
    // place below.
    while (sftp_client_message request = sftp_get_client_message(sftp)) {
        switch (sftp_client_message_get_type(request)) {
        case SSH_FXP_OPEN: {
            const QString local = localPathFor(m_folder, QString::fromUtf8(sftp_client_message_get_filename(request)));
            const uint32_t flags = sftp_client_message_get_flags(request);
            FILE* file = nullptr;
            // Write only, and never through a link someone left in the folder.
            if (!local.isEmpty() && (flags & SSH_FXF_WRITE) && !(flags & SSH_FXF_READ)) {
                int mode = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
                // Without the exclusive flag, an upload under an existing name empties the old
                // file first; with it, the open fails. The file is created even if the client did
                // not ask for that.
                mode |= (flags & SSH_FXF_EXCL) ? O_EXCL : O_TRUNC;
                const int fd = ::open(QFile::encodeName(local).constData(), mode, 0600);
                if (fd >= 0) {
                    // From here fclose also closes the descriptor; only a failed fdopen leaves it
                    // to be closed by hand.
                    file = fdopen(fd, "wb");
                    if (!file)
                        ::close(fd);
                }
            }
            if (!file) {
                // A refused path, wrong flags and a system error all get the same answer.
                sftp_reply_status(request, SSH_FX_PERMISSION_DENIED, "not allowed");
                break;
            }
            open.push_back(file);
            // The handle stands for the FILE pointer, and sftp_handle() gives that pointer back in
            // later requests.
            ssh_string handle = sftp_handle_alloc(sftp, file);
            sftp_reply_handle(request, handle);
            ssh_string_free(handle);
            break;
        }
        case SSH_FXP_WRITE: {
            auto* file = static_cast<FILE*>(sftp_handle(sftp, request->handle));
            const size_t size = ssh_string_len(request->data);
            // The offset comes with each request, so blocks may arrive in any order. A write
            // without data succeeds, as 0 bytes written equals the size 0.
            const bool ok = file && fseeko(file, off_t(request->offset), SEEK_SET) == 0 &&
                            std::fwrite(ssh_string_data(request->data), 1, size, file) == size;
            sftp_reply_status(request, ok ? SSH_FX_OK : SSH_FX_FAILURE, ok ? nullptr : "write failed");
            break;
        }
        case SSH_FXP_CLOSE: {
            auto* file = static_cast<FILE*>(sftp_handle(sftp, request->handle));
            bool ok = false;
            if (file && forget(file)) {
                sftp_handle_remove(sftp, file);
                // Writes are buffered, so a full disk may show only here: the close can fail after
                // each write was reported as good.
                ok = std::fclose(file) == 0;
            }
            sftp_reply_status(request, ok ? SSH_FX_OK : SSH_FX_FAILURE, nullptr);
            break;
        }
        // Reading, listing, renaming and removing end up here, so a client can add files but not
        // look at them.
        default:
            sftp_reply_status(request, SSH_FX_OP_UNSUPPORTED, "unsupported");
            break;
        }
        sftp_client_message_free(request);
    }
    // A broken upload keeps the part that had arrived.
    for (FILE* file : open)
        std::fclose(file);
    sftp_server_free(sftp);
}

} // namespace ravuservice
