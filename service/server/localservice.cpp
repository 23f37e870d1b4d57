/*
 * Answers HTTPS requests from a table of routes, records them, and can fail them in scripted ways.
 * listen() binds an httplib server whose workers pass requests to serve(), which records the
 * request, finds its route, applies a fault if one is due and otherwise lets answer() check the
 * token and run the handler. The grants issue the tokens that authenticate() checks, for the event
 * channel too. One mutex guards the shared tables, and a condition variable wakes waiting workers.
 * start() binds the ports before it writes the deployment file that names them; stop() ends the
 * listeners before the SIP part goes.
 */
#include "localservice.h"

#include "democompany.h"
#include "eventchannel.h"
#include "routes.h"
#include "sipdemo.h"
#include "tlsmaterial.h"
#include "uploadserver.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace ravuservice {

namespace {

const char* const kClientId = "ravu.desktop";

// Names compare without regard to case, as HTTP requires, and the first of several equal headers
// wins. A missing header and an empty one both give an empty value; hasHeader() tells them apart.
QByteArray firstHeader(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return QByteArray();
}

QString decodeFormText(const QByteArray& text)
{
    QByteArray bytes = text;
    // Plus signs become spaces before the percent codes are decoded. "a%2Bb+c" thus gives "a+b c";
    // in the other order the encoded plus would turn into a space as well.
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// Repeated keys are all kept. "a=1&b&&c=x=y" gives a with "1", b with no text and c with "x=y":
// empty items are skipped, and only the first equals sign separates.
QMultiMap<QString, QString> parsePairs(const QByteArray& text)
{
    QMultiMap<QString, QString> pairs;
    if (text.isEmpty())
        return pairs;
    const QList<QByteArray> items = text.split('&');
    for (const QByteArray& item : items) {
        if (item.isEmpty())
            continue;
        const int eq = item.indexOf('=');
        if (eq < 0)
            pairs.insert(decodeFormText(item), QString());
        else
            pairs.insert(decodeFormText(item.left(eq)), decodeFormText(item.mid(eq + 1)));
    }
    return pairs;
}

// Takes its bytes from OpenSSL's random generator and returns nothing if that fails. Hex gives two
// characters per byte, the other form one, so 16 bytes make 32 or 16 characters.
QByteArray randomText(int bytes, bool hex)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1)
        return QByteArray();
    if (hex)
        return raw.toHex();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QByteArray out;
    for (char c : raw)
        out.append(alphabet[static_cast<unsigned char>(c) % (sizeof alphabet - 1)]);
    return out;
}

// QSaveFile writes to a temporary file that replaces the old one on commit, so a reader finds
// either the old content or the new, not half of it. A failed write makes commit() return false,
// so write() needs no check of its own.
bool writePrivateFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The rights are narrowed before the content goes in, so the secret does not lie in a file
    // open to other users.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(content);
    return file.commit();
}

// A secret kept in the state folder, made on first use.
QString keptSecret(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // trimmed() drops the line end the file is written with. A file with nothing but white
        // space counts as missing and gets a new secret.
        const QByteArray text = file.readAll().trimmed();
        if (!text.isEmpty())
            return QString::fromLatin1(text);
    }
    const QByteArray made = randomText(16, false);
    writePrivateFile(path, made + '\n');
    return QString::fromLatin1(made);
}

// An entry of the route table. findRoute() compares the method and the segments; the pattern as
// written is the key for faults and for replacing a route.
struct Route {
    QString method;
    QString pattern;
    QStringList segments; // "{name}" matches any one segment
    Handler handler;
    // When true, answer() wants a valid bearer token before the handler runs. The two grant routes
    // turn it off, as a client has no token yet when it calls them.
    bool authenticated = true;
};

struct AccessToken {
    QString userId;
    // The default of 0 counts as long expired; expireAccessTokens() makes use of that.
    qint64 expiresAt = 0; // ms since the epoch
};

// Tokens are kept by their digest, so that the state folder holds nothing a
// client could present.
QByteArray tokenKey(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

struct DemoUser {
    QString id;
    QString password;
};

// A bound server and the thread that runs its loop. The thread uses the server by reference, so it
// must be joined before the Listener is destroyed.
struct Listener {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int generation = 0;
};

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    return firstHeader(headers, name);
}

// True for a header that is present but empty, which header() cannot show.
bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray Request::header(const QByteArray& name) const
{
    return firstHeader(headers, name);
}

Reply Reply::json(const QJsonDocument& document, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = document.toJson(QJsonDocument::Compact);
    return reply;
}

// The body has the shape of an OAuth 2 error: a code, and a description that is left out when
// empty.
Reply Reply::error(int status, const QString& code, const QString& description)
{
    QJsonObject object{{QStringLiteral("error"), code}};
    if (!description.isEmpty())
        object.insert(QStringLiteral("error_description"), description);
    return json(QJsonDocument(object), status);
}

struct LocalService::Private {
    Settings settings;
    TlsMaterial tls;
    QString deploymentFile;
    QString demoPassword;
    QString uploadPassword;

    // Guards routes, faults, users, tokens, the event sink and the records. It is not recursive:
    // takeFault() expects it held, while findRoute(), authenticate(), tokenReply() and
    // saveTokens() lock it themselves and must be called without it.
    mutable std::mutex mutex;
    // Notified when the service stops, a listener closes or the faults change, so that workers
    // waiting in serve() look again at their reason to wait.
    std::condition_variable changed;

    std::unique_ptr<Listener> listener;
    // One thread for each closed listener, waiting for that listener's last workers. stop() joins
    // them.
    std::vector<std::thread> reapers;
    // Raised by listen() and by stopListening(). The first listener gets 1, closing it makes 2 and
    // the next one gets 3, so a request still arriving through the first no longer matches.
    std::atomic<int> generation{0};
    std::atomic<bool> listening{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> badCertificate{false};
    // 0 until the first bind, then kept, so that a later listener comes back on the port the
    // client already knows.
    quint16 port = 0;

    std::vector<Route> routes;
    QHash<QString, Fault> faults;
    Fault globalFault;
    bool hasGlobalFault = false;
    // Raised with every change to the faults. A worker held by NeverAnswer compares it with the
    // value it started from and lets go when they differ.
    int faultEpoch = 0;

    QHash<QString, DemoUser> users; // by login
    // The key is the digest from tokenKey(), not the token, and the same holds for the refresh
    // tokens below.
    QHash<QByteArray, AccessToken> accessTokens;
    QHash<QByteArray, QString> refreshTokens; // token -> user id
    // The latest pair is kept as plain text for the accessors. saveTokens() does not write it, so
    // it is empty after a restart until a grant succeeds.
    QByteArray latestAccess;
    QByteArray latestRefresh;
    int tokenLifetime = 3600;
    EventSink eventSink;
    // The event sink holds a bare pointer to this channel, so the sink has to be cleared before
    // the channel is destroyed.
    std::unique_ptr<EventChannel> events;
    std::unique_ptr<UploadServer> upload;
    void startUploadServer();
    std::unique_ptr<SipDemo> sip;

    QList<RecordedRequest> records;
    std::unique_ptr<DemoCompany> demo;

    static int certificateCallback(SSL* ssl, void* arg);
    bool listen(QString* error);
    void logRequest(const char* what, const QString& method, const QString& path, int status);
    // Apart from the main mutex, so that writing a line to stdout does not hold up requests, and
    // lines from several workers do not mix.
    std::mutex logMutex;
    void serve(const httplib::Request& in, httplib::Response& out, int serverGeneration);
    Reply answer(const Request& request, const Route* route);
    const Route* findRoute(const QString& method, const QString& rawPath, Request* request) const;
    bool takeFault(const Route* route, Fault* fault);
    bool authenticate(const QByteArray& authorization, QString* userId);
    Reply tokenReply(const QString& userId);
    Reply passwordGrant(const Request& request);
    Reply refreshGrant(const Request& request);
    bool writeDeployment(QString* error);
    // Issued tokens survive a restart of the service, as a hosted service's do.
    void loadTokens();
    void saveTokens();
    QString tokensFile;
    // Keeps two saves from writing the file at once without holding the main mutex during disk
    // work.
    std::mutex tokensFileMutex;
    void addDemoRoutes(LocalService* service);
    static void closeConnection(const httplib::Request& in);
};

// OpenSSL calls this in each handshake before it picks a certificate, so the switch works on new
// connections without a new listener. The certificate is set on this one connection and the
// context keeps the good one; returning 1 lets the handshake go on.
int LocalService::Private::certificateCallback(SSL* ssl, void* arg)
{
    auto* d = static_cast<Private*>(arg);
    if (d->badCertificate.load()) {
        SSL_use_certificate(ssl, d->tls.untrusted().cert);
        SSL_use_PrivateKey(ssl, d->tls.untrusted().key);
    }
    return 1;
}

// Shuts the socket down beneath TLS but does not close the descriptor, which httplib still owns.
// The client sees the connection end without an HTTP answer.
void LocalService::Private::closeConnection(const httplib::Request& in)
{
    if (in.ssl) {
        const int fd = SSL_get_fd(in.ssl);
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
    }
}

// Builds a new server, binds it and starts its loop. The members listener and port change only
// after a successful bind, so a failure leaves them as they were and reports a reason if error is
// given.
bool LocalService::Private::listen(QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    auto next = std::make_unique<Listener>();
    // Returning false here leaves the server without a context, which is_valid() reports below.
    next->server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& ctx) {
        SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
        if (SSL_CTX_use_certificate(&ctx, tls.server().cert) != 1 ||
            SSL_CTX_use_PrivateKey(&ctx, tls.server().key) != 1)
            return false;
        SSL_CTX_set_cert_cb(&ctx, &Private::certificateCallback, this);
        return true;
    });
    httplib::SSLServer& server = *next->server;
    if (!server.is_valid())
        return fail(QStringLiteral("cannot set up TLS"));
    // httplib keeps a worker on a connection for as long as it lives, keep-alive pauses included,
    // so 16 connections are served at a time. A request held by NeverAnswer takes up one of them.
    // httplib deletes the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(settings.keepAliveSeconds);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_payload_max_length(64 * 1024 * 1024);
    next->generation = ++generation;
    // The handler takes the number by value, so its requests carry the number of their own
    // listener even after a newer one has started.
    const int serverGeneration = next->generation;
    const auto handler = [this, serverGeneration](const httplib::Request& in, httplib::Response& out) {
        serve(in, out, serverGeneration);
    };
    // httplib only passes everything on; the real choice of route is made by findRoute(), so
    // routes can be added or replaced while the server runs.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    const std::string host = settings.listenAddress.toStdString();
    // A free port is picked only the first time and only when the settings name none. If that
    // gives 40123, port holds it and the next listen() takes the other branch and asks for 40123
    // again.
    if (port == 0 && settings.port == 0) {
        const int bound = server.bind_to_any_port(host);
        if (bound <= 0)
            return fail(QStringLiteral("cannot listen on %1").arg(settings.listenAddress));
        port = quint16(bound);
    } else {
        const quint16 wanted = port ? port : settings.port;
        if (!server.bind_to_port(host, wanted))
            return fail(QStringLiteral("cannot listen on %1:%2").arg(settings.listenAddress).arg(wanted));
        port = wanted;
    }
    // The reference stays good after the move below, because moving the unique_ptr does not move
    // the server it points to.
    next->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only works once the loop runs.
    for (int i = 0; i < 2000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    listener = std::move(next);
    listening = true;
    return true;
}

// Writes one line such as "reply 1700000000000 GET /x 200"; a status of 0 is left out, as a
// request has none yet. The flush lets a reader on a pipe see the line at once.
void LocalService::Private::logRequest(const char* what, const QString& method, const QString& path, int status)
{
    const QByteArray line = QByteArray(what) + ' ' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' +
                            method.toLatin1() + ' ' + path.toUtf8() +
                            (status ? ' ' + QByteArray::number(status) : QByteArray()) + '\n';
    std::lock_guard<std::mutex> lock(logMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// Runs on an httplib worker, several at a time. Leaving without filling the reply is done only
// after closeConnection(), so the client gets no default answer.
void LocalService::Private::serve(const httplib::Request& in, httplib::Response& out, int serverGeneration)
{
    RecordedRequest record;
    record.method = QString::fromStdString(in.method);
    record.path = QString::fromStdString(in.path);
    // The target is what the client sent, while httplib has decoded the path. For "/a%2Fb?x=1"
    // rawPath is "/a%2Fb" and path is "/a/b"; findRoute() needs the raw form to split at real
    // slashes.
    const QString target = QString::fromStdString(in.target);
    const int question = target.indexOf(QLatin1Char('?'));
    record.rawPath = question < 0 ? target : target.left(question);
    record.query = question < 0 ? QString() : target.mid(question + 1);
    for (const auto& header : in.headers)
        record.headers.append({QByteArray::fromStdString(header.first), QByteArray::fromStdString(header.second)});
    record.body = QByteArray::fromStdString(in.body);
    for (const auto& file : in.files)
        record.parts.append({QString::fromStdString(file.second.name), QString::fromStdString(file.second.filename),
                             QString::fromStdString(file.second.content_type),
                             QByteArray::fromStdString(file.second.content)});
    record.time = QDateTime::currentDateTimeUtc();

    // A connection that outlived its listener, or one made with the good
    // certificate while the bad one is scripted, ends here unseen.
    if (!listening.load() || serverGeneration != generation.load() ||
        (badCertificate.load() && in.ssl && SSL_get_certificate(in.ssl) != tls.untrusted().cert)) {
        closeConnection(in);
        return;
    }
    {
        // Recorded before any fault is applied, so requests() also shows requests that were failed
        // on purpose or matched no route.
        std::lock_guard<std::mutex> lock(mutex);
        records.append(record);
    }
    if (settings.logRequests)
        logRequest("request", record.method, record.path, 0);

    Request request;
    request.method = record.method;
    request.path = record.path;
    request.headers = record.headers;
    request.body = record.body;
    request.query = parsePairs(record.query.toUtf8());
    const QByteArray contentType = record.header("Content-Type");
    // Only the start is compared, since a charset may follow the type.
    if (contentType.startsWith("application/x-www-form-urlencoded"))
        request.form = parsePairs(record.body);
    request.parts = record.parts;
    const Route* route = findRoute(request.method, record.rawPath, &request);

    Fault fault;
    int epoch = 0;
    bool faulty = false;
    {
        // The fault and the epoch are read under one lock. A change to the faults after this point
        // therefore shows as a different epoch and frees the request.
        std::lock_guard<std::mutex> lock(mutex);
        faulty = takeFault(route, &fault);
        epoch = faultEpoch;
    }
    if (faulty) {
        std::unique_lock<std::mutex> lock(mutex);
        // The wait gives up the mutex, so other requests go on. It can precede any action, and a
        // fault with nothing but a delay goes on to the normal answer.
        if (fault.delayMs > 0)
            changed.wait_for(lock, std::chrono::milliseconds(fault.delayMs), [&] { return stopping.load(); });
        if (fault.action == Fault::Action::NeverAnswer) {
            // Ten minutes is the upper limit; stopping, a change of the faults or a closed
            // listener ends the wait sooner. The connection is closed without an answer in each
            // case.
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
            changed.wait_until(lock, until, [&] {
                return stopping.load() || faultEpoch != epoch || generation.load() != serverGeneration;
            });
            lock.unlock();
            closeConnection(in);
            return;
        }
        lock.unlock();
        if (fault.action == Fault::Action::CloseConnection) {
            closeConnection(in);
            return;
        }
    }

    Reply reply;
    // A scripted status goes before the HTML body, so a fault with both set gives the JSON error.
    if (faulty && fault.status > 0)
        reply = Reply::error(fault.status, QStringLiteral("scripted_fault"));
    else if (faulty && fault.action == Fault::Action::NonJsonBody) {
        reply.contentType = "text/html";
        reply.body = "<html><body><h1>Service temporarily unavailable</h1></body></html>";
    } else
        reply = answer(request, route);
    if (settings.logRequests)
        logRequest("reply", record.method, record.path, reply.status);

    out.status = reply.status;
    if (reply.status == 401)
        out.set_header("WWW-Authenticate", "Bearer realm=\"ravu\"");
    for (const auto& header : reply.headers)
        out.set_header(header.first.toStdString(), header.second.toStdString());
    // HTTP allows no body with 204 and 304, so these end before any content is set.
    if (reply.status == 204 || reply.status == 304)
        return;
    if (reply.chunked) {
        // The body is copied into the provider, which httplib calls after serve() has returned and
        // reply is gone.
        const std::string body = reply.body.toStdString();
        // At least one byte per piece, since a size of 0 would never get past the start of the
        // body.
        const size_t size = size_t(std::max(1, reply.chunkSize));
        const int delayMs = reply.chunkDelayMs;
        out.set_chunked_content_provider(
            reply.contentType.toStdString(), [this, body, size, delayMs](size_t offset, httplib::DataSink& sink) {
                // The first piece goes out at once and the delay falls between pieces. The wait
                // yields true only when the service stops, and returning false then breaks off the
                // transfer.
                if (delayMs > 0 && offset > 0) {
                    std::unique_lock<std::mutex> lock(mutex);
                    if (changed.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping.load(); }))
                        return false;
                }
                if (offset < body.size()) {
                    const size_t piece = std::min(size, body.size() - offset);
                    if (!sink.write(body.data() + offset, piece))
                        return false;
                }
                // With 10 bytes and a size of 4 the offsets are 0, 4 and 8, and 8 + 4 reaches the
                // end. An empty body is done on the first call.
                if (offset + size >= body.size())
                    sink.done();
                return true;
            });
    } else {
        out.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
}

// The first match in table order wins, and the number of segments must be equal: "/users/{id}"
// matches "/users/a%2Fb" with id "a/b", but not "/users/7/", which has one segment more. Fixed
// segments compare exactly and undecoded.
const Route* LocalService::Private::findRoute(const QString& method, const QString& rawPath, Request* request) const
{
    const QStringList segments = rawPath.split(QLatin1Char('/'));
    std::lock_guard<std::mutex> lock(mutex);
    for (const Route& route : routes) {
        if (route.method.compare(method, Qt::CaseInsensitive) != 0 || route.segments.size() != segments.size())
            continue;
        // Collected apart from the request, so a route that fails at a later segment leaves no
        // arguments behind.
        QStringList args;
        QMap<QString, QString> named;
        bool match = true;
        for (int i = 0; i < segments.size() && match; ++i) {
            const QString& want = route.segments.at(i);
            if (want.startsWith(QLatin1Char('{')) && want.endsWith(QLatin1Char('}'))) {
                const QString value = QUrl::fromPercentEncoding(segments.at(i).toUtf8());
                args.append(value);
                named.insert(want.mid(1, want.size() - 2), value);
            } else {
                match = want == segments.at(i);
            }
        }
        if (match) {
            request->args = args;
            request->arg = named;
            return &route;
        }
    }
    return nullptr;
}

// The caller must hold the mutex. A negative count lasts until the fault is changed or cleared, a
// positive one is used up by one per request, and 0 is spent: with 2, two requests fail and the
// third does not. A route's own fault goes first, and once it is spent the global one applies. A
// request without a route can meet the global fault only.
bool LocalService::Private::takeFault(const Route* route, Fault* fault)
{
    if (route) {
        auto it = faults.find(route->method.toUpper() + QLatin1Char(' ') + route->pattern);
        if (it != faults.end() && it->times != 0) {
            *fault = *it;
            if (it->times > 0)
                --it->times;
            return true;
        }
    }
    if (hasGlobalFault && globalFault.times != 0) {
        *fault = globalFault;
        if (globalFault.times > 0)
            --globalFault.times;
        return true;
    }
    return false;
}

bool LocalService::Private::authenticate(const QByteArray& authorization, QString* userId)
{
    if (!authorization.startsWith("Bearer "))
        return false;
    // Skips the seven characters of "Bearer ", blank included.
    const QByteArray token = authorization.mid(7).trimmed();
    std::lock_guard<std::mutex> lock(mutex);
    auto it = accessTokens.constFind(tokenKey(token));
    // A token is expired from the very millisecond in expiresAt. userId is written only on
    // success.
    if (token.isEmpty() || it == accessTokens.constEnd() || it->expiresAt <= QDateTime::currentMSecsSinceEpoch())
        return false;
    *userId = it->userId;
    return true;
}

Reply LocalService::Private::answer(const Request& request, const Route* route)
{
    // An unknown path gives 404 before any token is looked at.
    if (!route)
        return Reply::error(404, QStringLiteral("not_found"));
    // A copy, because the user found for the token has to be added for the handler.
    Request seen = request;
    if (route->authenticated && !authenticate(request.header("Authorization"), &seen.userId))
        return Reply::error(401, QStringLiteral("invalid_token"),
                            QStringLiteral("The access token is missing, unknown or expired."));
    // An exception from a handler becomes a 500 with its text in the description and does not
    // reach httplib.
    try {
        return route->handler(seen);
    } catch (const std::exception& e) {
        return Reply::error(500, QStringLiteral("server_error"), QString::fromLocal8Bit(e.what()));
    }
}

Reply LocalService::Private::tokenReply(const QString& userId)
{
    const QByteArray access = randomText(32, true);
    const QByteArray refresh = randomText(32, true);
    int lifetime = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Read once under the lock, so that expires_in in the reply agrees with the expiry stored
        // here. Widening before the multiplication keeps long lifetimes from overflowing an int:
        // 3600 s become 3600000 ms.
        lifetime = tokenLifetime;
        accessTokens.insert(tokenKey(access), {userId, QDateTime::currentMSecsSinceEpoch() + qint64(lifetime) * 1000});
        refreshTokens.insert(tokenKey(refresh), userId);
        latestAccess = access;
        latestRefresh = refresh;
    }
    // Outside the block above, because saveTokens() takes the same mutex.
    saveTokens();
    QJsonObject object{{QStringLiteral("access_token"), QString::fromLatin1(access)},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                       {QStringLiteral("expires_in"), lifetime},
                       {QStringLiteral("refresh_token"), QString::fromLatin1(refresh)}};
    Reply reply = Reply::json(QJsonDocument(object));
    // Keeps the tokens out of HTTP caches.
    reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    return reply;
}

Reply LocalService::Private::passwordGrant(const Request& request)
{
    if (request.form.value(QStringLiteral("client_id")) != QLatin1String(kClientId))
        return Reply::error(401, QStringLiteral("invalid_client"));
    if (request.form.value(QStringLiteral("grant_type")) != QLatin1String("password"))
        return Reply::error(400, QStringLiteral("unsupported_grant_type"));
    QString userId;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = users.constFind(request.form.value(QStringLiteral("username")));
        // An unknown login and a wrong password get the same answer, so the reply does not tell
        // which logins exist.
        if (it == users.constEnd() || it->password != request.form.value(QStringLiteral("password")))
            return Reply::error(400, QStringLiteral("invalid_grant"), QStringLiteral("Wrong login or password."));
        userId = it->id;
    }
    // The lock has been released by now; tokenReply() takes it again.
    return tokenReply(userId);
}

Reply LocalService::Private::refreshGrant(const Request& request)
{
    if (request.form.value(QStringLiteral("client_id")) != QLatin1String(kClientId))
        return Reply::error(401, QStringLiteral("invalid_client"));
    if (request.form.value(QStringLiteral("grant_type")) != QLatin1String("refresh_token"))
        return Reply::error(400, QStringLiteral("unsupported_grant_type"));
    const QByteArray token = request.form.value(QStringLiteral("refresh_token")).toLatin1();
    QString userId;
    {
        // take() finds and removes the token under one lock. Of two requests with the same token,
        // one gets the user and the other gets invalid_grant.
        std::lock_guard<std::mutex> lock(mutex);
        // Refresh tokens are used once: the grant hands out a new one.
        userId = refreshTokens.take(tokenKey(token));
    }
    if (!userId.isEmpty())
        saveTokens();
    if (token.isEmpty() || userId.isEmpty())
        return Reply::error(400, QStringLiteral("invalid_grant"), QStringLiteral("The refresh token is not valid."));
    return tokenReply(userId);
}

bool LocalService::Private::writeDeployment(QString* error)
{
    const QString base = QStringLiteral("https://localhost:%1").arg(port);
    QByteArray text;
    text += "; Written by ravu-service for the client; start it with RAVU_DEPLOYMENT naming this file.\n";
    text += "[api]\nbaseUrl=" + base.toUtf8() + "\n";
    // The running channel's port goes first, since the settings may hold 0 for any free port. The
    // upload port below is chosen the same way.
    const quint16 eventsPort = events ? events->port() : settings.eventsPort;
    text += "[events]\nhost=localhost\nport=" + QByteArray::number(eventsPort) + "\n";
    text += "[portal]\nbaseUrl=" + base.toUtf8() + "\n";
    text += "[tls]\ncaFiles=ca.pem\n";
    // The upload server listens on 127.0.0.1 only, so the address rather than
    // a name that may resolve to ::1 first. Without a running server the key
    // stays empty and the client refuses to upload.
    const quint16 uploadPort = upload ? upload->port() : settings.uploadPort;
    const QString hostKey = upload ? upload->hostKey() : QString();
    text += "[logUpload]\nhost=127.0.0.1\nport=" + QByteArray::number(uploadPort) +
            "\nuser=upload\npassword=" + uploadPassword.toUtf8() + "\nhostKey=" + hostKey.toUtf8() + "\n";
    if (!writePrivateFile(deploymentFile, text)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(deploymentFile);
        return false;
    }
    return true;
}

// A failure here is only a warning and the service runs on without uploads. A second call does
// nothing while a server exists.
void LocalService::Private::startUploadServer()
{
    if (!settings.uploadServer || upload)
        return;
    const QString dir = settings.stateDir;
    const QByteArray identity = UploadServer::keptIdentity(dir + QStringLiteral("/upload-hostkey"));
    if (identity.isEmpty()) {
        qWarning("ravu-service: no host key for the upload server in %s; uploads are off", qPrintable(dir));
        return;
    }
    auto server = std::make_unique<UploadServer>(QStringLiteral("upload"), uploadPassword,
                                                 dir + QStringLiteral("/uploads"), identity);
    QString reason;
    if (!server->start(settings.uploadPort, &reason)) {
        qWarning("ravu-service: %s; uploads are off", qPrintable(reason));
        return;
    }
    // Set only after a successful start, so a non-null upload means a started server, which
    // writeDeployment() relies on.
    upload = std::move(server);
}

// A missing file, or one that is not JSON, loads nothing, and clients have to log in again. Access
// tokens that ran out in the meantime are left behind.
void LocalService::Private::loadTokens()
{
    QFile file(tokensFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard<std::mutex> lock(mutex);
    const QJsonObject access = saved.value(QStringLiteral("access")).toObject();
    for (auto it = access.begin(); it != access.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // JSON numbers are doubles here; milliseconds since the epoch lie far below 2^53 and come
        // through exactly.
        const qint64 expiresAt = qint64(entry.value(QStringLiteral("expiresAt")).toDouble());
        if (expiresAt > now)
            accessTokens.insert(it.key().toLatin1(), {entry.value(QStringLiteral("user")).toString(), expiresAt});
    }
    const QJsonObject refresh = saved.value(QStringLiteral("refresh")).toObject();
    for (auto it = refresh.begin(); it != refresh.end(); ++it)
        refreshTokens.insert(it.key().toLatin1(), it.value().toString());
}

void LocalService::Private::saveTokens()
{
    // Empty until start() has set it, so nothing is written before there is a state folder.
    if (tokensFile.isEmpty())
        return;
    QJsonObject access;
    QJsonObject refresh;
    {
        // The tables are copied under the mutex and written after it is released, so requests do
        // not wait for the disk.
        std::lock_guard<std::mutex> lock(mutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (auto it = accessTokens.constBegin(); it != accessTokens.constEnd(); ++it)
            if (it->expiresAt > now)
                access.insert(QString::fromLatin1(it.key()),
                              QJsonObject{{QStringLiteral("user"), it->userId},
                                          {QStringLiteral("expiresAt"), double(it->expiresAt)}});
        for (auto it = refreshTokens.constBegin(); it != refreshTokens.constEnd(); ++it)
            refresh.insert(QString::fromLatin1(it.key()), it.value());
    }
    const QJsonObject saved{{QStringLiteral("access"), access}, {QStringLiteral("refresh"), refresh}};
    std::lock_guard<std::mutex> lock(tokensFileMutex);
    writePrivateFile(tokensFile, QJsonDocument(saved).toJson(QJsonDocument::Compact));
}

void LocalService::Private::addDemoRoutes(LocalService* service)
{
    // The handlers capture this Private, which lives as long as the routes it holds.
    service->addRoute(
        QStringLiteral("POST"), QStringLiteral("/oauth2/user-credentials"),
        [this](const Request& request) { return passwordGrant(request); }, false);
    service->addRoute(
        QStringLiteral("POST"), QStringLiteral("/oauth2/refresh-token"),
        [this](const Request& request) { return refreshGrant(request); }, false);

    registerDemoRoutes(*service, *demo);
}

// Sets up the routes and the demo data but touches no file or port; that is left to start().
LocalService::LocalService(Settings settings) : d(new Private)
{
    d->settings = std::move(settings);
    d->tokenLifetime = d->settings.tokenLifetime;
    d->demo = std::make_unique<DemoCompany>();
    if (d->settings.generatedUsers > 0)
        d->demo->setGeneratedUsers(d->settings.generatedUsers);
    d->addDemoRoutes(this);
}

LocalService::~LocalService()
{
    stop();
}

bool LocalService::start(QString* error)
{
    // A peer that drops a connection must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    const QString dir = d->settings.stateDir;
    if (dir.isEmpty()) {
        if (error)
            *error = QStringLiteral("no state folder");
        return false;
    }
    // Comes before the listener and the event channel, which both need its certificates.
    if (!d->tls.prepare(dir, error))
        return false;
    d->demoPassword = d->settings.demoPassword.isEmpty() ? keptSecret(dir + QStringLiteral("/demo-password"))
                                                         : d->settings.demoPassword;
    d->uploadPassword = keptSecret(dir + QStringLiteral("/upload-password"));
    d->demo->setSipPassword(keptSecret(dir + QStringLiteral("/sip-password")));
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // insert() replaces the entry for the same login, so starting again leaves one user with
        // the current password.
        d->users.insert(d->settings.demoLogin, {d->demo->ownUserId(), d->demoPassword});
    }
    d->deploymentFile = dir + QStringLiteral("/deployment.ini");
    d->tokensFile = dir + QStringLiteral("/tokens.json");
    d->loadTokens();
    // Still true after an earlier stop(); left so, the delays in serve() would end at once.
    d->stopping = false;
    if (!d->listen(error))
        return false;
    if (!d->events) {
        EventChannelSettings channel;
        channel.listenAddress = d->settings.listenAddress;
        channel.port = d->settings.eventsPort;
        channel.certificateFile = dir + QStringLiteral("/server.pem");
        channel.keyFile = dir + QStringLiteral("/server-key.pem");
        // Called by the channel when it has a token to check. It uses this service, so the channel
        // must be gone before the service is.
        channel.userForToken = [this](const QByteArray& token) { return userForAccessToken(token); };
        auto events = std::make_unique<EventChannel>(channel);
        if (!events->start(error))
            return false;
        d->events = std::move(events);
        EventChannel* sink = d->events.get();
        setEventSink([sink](const QString& userId, const QString& type, const QJsonObject& event) {
            sink->publish(userId, type, event);
        });
    }
    d->startUploadServer();
    if (d->settings.sipServer && !d->sip) {
        d->sip = std::make_unique<SipDemo>(*this, *d->demo);
        d->sip->start(d->settings);
    }
    // Last, because the file names the ports and the host key that the steps above settled.
    return d->writeDeployment(error);
}

// Can be called again without harm: each step copes with what is already gone, and the destructor
// relies on that.
void LocalService::stop()
{
    d->upload.reset();
    if (d->events) {
        // Cleared first, so that later publishEvent() calls find no sink in place of a destroyed
        // channel.
        setEventSink(EventSink());
        d->events->stop();
        d->events.reset();
    }
    stopListening();
    {
        // Set under the mutex, so a worker that has just tested stopping and is about to sleep
        // cannot miss the notification.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    // These joins wait for the workers to finish, so the waits in serve() must have been woken
    // before.
    for (std::thread& reaper : d->reapers)
        if (reaper.joinable())
            reaper.join();
    d->reapers.clear();
    // After the last request: the control route calls into it.
    d->sip.reset();
}

void LocalService::stopListening()
{
    if (!d->listener)
        return;
    // From here on, requests on connections that are still open are dropped by serve().
    d->listening = false;
    std::unique_ptr<Listener> old = std::move(d->listener);
    // Closing the listening socket is immediate; its worker threads may
    // wait out a keep-alive, so they are joined apart.
    old->server->stop();
    ++d->generation;
    d->changed.notify_all();
    // The reaper owns the old listener, so the server lives until its loop thread has been joined.
    // The caller does not wait, and startListening() can follow at once.
    d->reapers.emplace_back([old = std::move(old)]() mutable {
        if (old->thread.joinable())
            old->thread.join();
    });
}

// Returns true without doing anything if a listener exists; otherwise the earlier port is bound
// again.
bool LocalService::startListening(QString* error)
{
    if (d->listener)
        return true;
    return d->listen(error);
}

bool LocalService::isListening() const
{
    return d->listening.load();
}

// Keeps its value while listening is stopped; 0 before the first successful start.
quint16 LocalService::port() const
{
    return d->port;
}

QString LocalService::baseUrl() const
{
    return QStringLiteral("https://localhost:%1").arg(d->port);
}

QString LocalService::caFile() const
{
    return d->tls.caFile();
}

QString LocalService::deploymentFile() const
{
    return d->deploymentFile;
}

QString LocalService::demoLogin() const
{
    return d->settings.demoLogin;
}

QString LocalService::demoPassword() const
{
    return d->demoPassword;
}

QString LocalService::uploadPassword() const
{
    return d->uploadPassword;
}

QString LocalService::uploadFolder() const
{
    return d->settings.stateDir + QStringLiteral("/uploads");
}

// Null when uploads are turned off or their server did not start, and after stop(). The service
// owns the object, so the pointer must not be kept beyond that.
UploadServer* LocalService::uploadServer() const
{
    return d->upload.get();
}

SipDemo* LocalService::sip() const
{
    return d->sip.get();
}

void LocalService::addRoute(const QString& method, const QString& pattern, Handler handler, bool authenticated)
{
    Route route;
    route.method = method.toUpper();
    route.pattern = pattern;
    // The leading slash gives an empty first segment, as it does for the request path in
    // findRoute(), so the two line up.
    route.segments = pattern.split(QLatin1Char('/'));
    route.handler = std::move(handler);
    route.authenticated = authenticated;
    std::lock_guard<std::mutex> lock(d->mutex);
    // A route added again replaces the earlier one.
    for (Route& existing : d->routes) {
        if (existing.method == route.method && existing.pattern == pattern) {
            // The route keeps its place in the table, and with it its rank among patterns that
            // match the same path.
            existing = std::move(route);
            return;
        }
    }
    d->routes.push_back(std::move(route));
}

// The pattern is the text given to addRoute(), such as "/users/{id}", not a concrete path. An
// earlier fault for the same route is replaced, count included, and requests held by NeverAnswer
// are let go.
void LocalService::setFault(const QString& method, const QString& pattern, const Fault& fault)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->faults.insert(method.toUpper() + QLatin1Char(' ') + pattern, fault);
        ++d->faultEpoch;
    }
    d->changed.notify_all();
}

// Applies to every route without an active fault of its own, and to paths that match no route.
void LocalService::setGlobalFault(const Fault& fault)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->globalFault = fault;
        d->hasGlobalFault = true;
        ++d->faultEpoch;
    }
    d->changed.notify_all();
}

void LocalService::clearFaults()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->faults.clear();
        d->hasGlobalFault = false;
        ++d->faultEpoch;
    }
    d->changed.notify_all();
}

// New handshakes get the untrusted certificate. A connection made earlier with the good one is
// closed by serve() at its next request, so the client has to connect anew and meet the bad one.
void LocalService::setBadCertificate(bool bad)
{
    d->badCertificate = bad;
}

// Counts for tokens issued from now on; those already handed out keep their expiry.
void LocalService::setTokenLifetime(int seconds)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->tokenLifetime = seconds;
}

// An expiry of 0 makes authenticate() refuse the tokens, and saveTokens() leaves them out of the
// file. Refresh tokens still work, so a client can get a new pair.
void LocalService::expireAccessTokens()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        for (AccessToken& token : d->accessTokens)
            token.expiresAt = 0;
    }
    d->saveTokens();
}

// Access tokens stay valid until they expire; after that the client has to log in with its
// password.
void LocalService::revokeRefreshTokens()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->refreshTokens.clear();
    }
    d->saveTokens();
}

QByteArray LocalService::latestAccessToken() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->latestAccess;
}

void LocalService::setEventSink(EventSink sink)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->eventSink = std::move(sink);
}

// The sink is copied and called outside the lock, so it may call back into the service without a
// deadlock. Without a sink the event is dropped.
void LocalService::publishEvent(const QString& userId, const QString& type, const QJsonObject& event)
{
    EventSink sink;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        sink = d->eventSink;
    }
    if (sink)
        sink(userId, type, event);
}

DemoCompany& LocalService::demo()
{
    return *d->demo;
}

void LocalService::resetDemo()
{
    d->demo->reset();
}

EventChannel* LocalService::eventChannel() const
{
    return d->events.get();
}

// Takes the bare token and puts the prefix back, so the same check serves HTTP requests and the
// event channel. An empty result means the token is missing, unknown or expired.
QString LocalService::userForAccessToken(const QByteArray& token) const
{
    QString userId;
    if (token.isEmpty() || !d->authenticate("Bearer " + token, &userId))
        return QString();
    return userId;
}

QByteArray LocalService::latestRefreshToken() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->latestRefresh;
}

QList<RecordedRequest> LocalService::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->records;
}

// The path is the decoded one without its query, and it must match exactly; the method may be in
// either case. The result is a copy, so it does not change as more requests arrive.
QList<RecordedRequest> LocalService::requests(const QString& method, const QString& path) const
{
    QList<RecordedRequest> matching;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const RecordedRequest& record : d->records)
        if (record.method.compare(method, Qt::CaseInsensitive) == 0 && record.path == path)
            matching.append(record);
    return matching;
}

int LocalService::count(const QString& method, const QString& path) const
{
    return requests(method, path).size();
}

void LocalService::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->records.clear();
}

} // namespace ravuservice
