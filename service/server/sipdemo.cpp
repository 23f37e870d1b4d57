/*
 * Runs a local Kamailio with simulated colleagues beside the HTTP service, and lets a terminal
 * command make one of them ring the softphone. start() brings up the server, then the colleagues
 * with its port and a fresh password, and last adds the provisioning and control routes that
 * depend on both; stop() takes the two down in reverse. The colleagues may fail while the server
 * stays up, so code here tests the two separately. ringCommand() shares no memory with them: it
 * reads the token and the address from the state folder and posts to the control route, which ends
 * in callUser().
 */
#include "sipdemo.h"

#include "colleagues.h"
#include "democompany.h"
#include "localservice.h"
#include "routes.h"
#include "sipserver.h"

#include <httplib.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ravuservice {

namespace {

// Who answers what: the README's Start section names them.
const QList<Colleague>& demoColleagues()
{
    // The order matters: the first extension that answers is the one the status text offers for
    // --from. The control route's default of 101 is written separately and has to be kept in step
    // with this list.
    static const QList<Colleague> colleagues{{QStringLiteral("101"), ColleagueRole::Answers},
                                             {QStringLiteral("102"), ColleagueRole::Answers},
                                             {QStringLiteral("103"), ColleagueRole::Busy},
                                             {QStringLiteral("104"), ColleagueRole::NeverAnswers}};
    return colleagues;
}

// Gives two characters per byte, so 16 bytes make 32. If the random source fails the result is
// empty, which start() treats as a reason not to run the SIP server.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1)
        return QString();
    return QString::fromLatin1(raw.toHex());
}

// Tests a loopback port by binding it and closing the socket again. With port 0 the system picks a
// free one, and bound receives its number.
bool bindable(int type, quint16 port, quint16* bound = nullptr)
{
    // Close-on-exec keeps the probe socket out of any child process started meanwhile.
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (ok && bound) {
        // After a bind to port 0 the address still holds 0; only getsockname() tells which port
        // was assigned.
        socklen_t size = sizeof address;
        ok = ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
        *bound = ntohs(address.sin_port);
    }
    ::close(fd);
    return ok;
}

// A port free for UDP and TCP whose next one is free for TLS.
quint16 freePortPair()
{
    // The chosen port's neighbour or its TCP side may be taken, so a new port is tried up to 50
    // times. The result 0 then means none was found.
    for (int attempt = 0; attempt < 50; ++attempt) {
        quint16 port = 0;
        // 65535 has no next port: adding 1 wraps to 0, which would bind to any free port and
        // wrongly pass the test.
        if (!bindable(SOCK_DGRAM, 0, &port) || port == 0 || port == 65535)
            continue;
        // UDP on the first port is already proven. For 40000 this leaves TCP 40000, then UDP and
        // TCP 40001.
        if (bindable(SOCK_STREAM, port) && bindable(SOCK_DGRAM, quint16(port + 1)) &&
            bindable(SOCK_STREAM, quint16(port + 1)))
            return port;
    }
    return 0;
}

// The path is fixed at build time and used when the settings name no media file.
QString defaultMediaFile()
{
    return QStringLiteral(RAVU_SERVICE_COLLEAGUE_MEDIA);
}

} // namespace

// The service and the company are borrowed and must outlive this object; the server and the
// colleagues are owned.
struct SipDemo::Private {
    LocalService* service = nullptr;
    DemoCompany* company = nullptr;
    // Set only once the server has started.
    std::unique_ptr<SipServer> server;
    // Can be null while the server runs, if the colleagues failed to start. Declared after the
    // server, so it is also destroyed before it.
    std::unique_ptr<SipColleagues> colleagues;
    QString status;
    QString controlToken;
    // Empty means there is no token file for stop() to remove.
    QString tokenFile;
};

SipDemo::SipDemo(LocalService& service, DemoCompany& company) : d(new Private)
{
    d->service = &service;
    d->company = &company;
}

SipDemo::~SipDemo()
{
    stop();
}

// Reports failure through status() alone, as it returns nothing. While the server runs, another
// call changes nothing.
void SipDemo::start(const Settings& settings)
{
    if (isRunning())
        return;
    const QString dir = settings.stateDir + QStringLiteral("/sip");
    // The softphone's account name: the server must accept it, and the colleagues call it.
    const QString user = d->company->locked([](DemoState& state) { return text(state.provisioning, "username"); });
    SipServerSettings server;
    server.dir = dir;
    // A configured port is taken as it is; 0 asks for a free pair.
    server.port = settings.sipPort ? settings.sipPort : freePortPair();
    server.certificateFile = settings.stateDir + QStringLiteral("/server.pem");
    server.keyFile = settings.stateDir + QStringLiteral("/server-key.pem");
    server.user = user;
    server.userPassword = d->company->sipPassword();
    for (const Colleague& colleague : demoColleagues())
        server.colleagues.append(colleague.extension);
    // Made at every start: only this run's Kamailio and colleagues know it.
    server.colleaguePassword = randomHex(16);
    auto sip = std::make_unique<SipServer>(server);
    QString error;
    // Without a port or either password the server is not started, and the routes below are not
    // added.
    if (server.port == 0 || server.userPassword.isEmpty() || server.colleaguePassword.isEmpty()) {
        d->status = QStringLiteral("off (no free port or no password for the SIP server); the softphone will not "
                                   "register");
        return;
    }
    if (!sip->start(&error)) {
        d->status = QStringLiteral("off (Kamailio could not start: %1); the softphone will not register").arg(error);
        return;
    }

    ColleagueSettings people;
    people.dir = dir + QStringLiteral("/colleagues");
    // Asked of the running server, so the colleagues register where it really listens.
    people.serverPort = sip->port();
    people.password = server.colleaguePassword;
    people.userExtension = user;
    people.mediaFile = settings.colleagueMediaFile.isEmpty() ? defaultMediaFile() : settings.colleagueMediaFile;
    people.colleagues = demoColleagues();
    people.srtp = settings.sipSrtp.toLower();
    people.answerDelayMs = settings.colleagueAnswerDelayMs;
    people.talkMs = settings.colleagueTalkMs;
    people.ringUserMs = settings.colleagueRingMs;
    auto colleagues = std::make_unique<SipColleagues>(people, *d->service, *d->company);
    QString colleagueError;
    // A failure here is not fatal. The server stays usable for the softphone, and the error text
    // goes into the status below.
    const bool colleaguesUp = colleagues->start(&colleagueError);

    d->server = std::move(sip);
    if (colleaguesUp)
        d->colleagues = std::move(colleagues);

    // The provisioning reply names the server that runs.
    const quint16 port = d->server->port();
    // The ports are copied into the handler as plain values, so it does not touch the server
    // object, which stop() destroys.
    const quint16 tlsPort = d->server->tlsPort();
    const QString transport = settings.sipTransport.toLower();
    const QString srtp = settings.sipSrtp;
    DemoCompany* company = d->company;
    d->service->addRoute(QStringLiteral("GET"), QStringLiteral("/user/provisioning"),
                         [company, port, tlsPort, transport, srtp](const Request&) {
                             const QString password = company->sipPassword();
                             return company->locked([&](DemoState& state) {
                                 // Works on a copy, so the password and the transport settings do
                                 // not end up in the stored state. The password is fetched at each
                                 // request and so is the current one.
                                 QJsonObject provisioning = state.provisioning;
                                 provisioning.insert(QStringLiteral("password"), password);
                                 provisioning.insert(QStringLiteral("transport"), transport);
                                 provisioning.insert(QStringLiteral("srtp"), srtp);
                                 // Port and transport must match: "tls" gets the TLS port, any
                                 // other transport the plain one. The transport was lowercased
                                 // above, so "TLS" in the settings works too.
                                 provisioning.insert(
                                     QStringLiteral("port"),
                                     QString::number(transport == QLatin1String("tls") ? tlsPort : port));
                                 return jsonReply(provisioning);
                             });
                         });

    // The control route: only a caller who can read the state folder knows the token.
    d->controlToken = randomHex(24);
    d->tokenFile = settings.stateDir + QStringLiteral("/control-token");
    // QSaveFile writes to a temporary file and renames it on commit, so a reader does not find
    // half a token.
    QSaveFile file(d->tokenFile);
    if (file.open(QIODevice::WriteOnly)) {
        // Set before the token is written, so that it does not lie in a file others can read. If
        // the file cannot be opened, the service runs on, but the ring command will not find a
        // token.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(d->controlToken.toLatin1() + '\n');
        file.commit();
    }
    const QString token = d->controlToken;
    SipDemo* self = this;
    d->service->addRoute(
        QStringLiteral("POST"), QStringLiteral("/control/ring"),
        [self, token](const Request& request) {
            const QByteArray given = request.header("X-Control-Token");
            // The lengths are compared first because CRYPTO_memcmp() reads the same number of
            // bytes from both. It takes the same time wherever the first difference is, so timing
            // does not reveal how much of a guess was right.
            if (given.size() != token.size() ||
                CRYPTO_memcmp(given.constData(), token.toLatin1().constData(), size_t(given.size())) != 0)
                return forbidden(QStringLiteral("a wrong or missing control token"));
            const QString from = request.form.value(QStringLiteral("from"), QStringLiteral("101"));
            const QString answerAfter = request.form.value(QStringLiteral("answerAfter"));
            QString error;
            const QString callId = self->callUser(from, answerAfter == QLatin1String("1"), &error);
            // An empty id means that no call was started. The text goes back as a conflict, and
            // ringCommand() prints it.
            if (callId.isEmpty())
                return Reply::error(409, QStringLiteral("conflict"), error);
            return jsonReply(QJsonObject{{QStringLiteral("id"), callId}, {QStringLiteral("from"), from}});
        },
        false);

    QStringList answering;
    QString busy;
    QString silent;
    // The status is built from the roles, so it follows the list above. It has room for one busy
    // and one silent extension; with more, the last one is named.
    for (const Colleague& colleague : demoColleagues()) {
        if (colleague.role == ColleagueRole::Answers)
            answering.append(colleague.extension);
        else if (colleague.role == ColleagueRole::Busy)
            busy = colleague.extension;
        else
            silent = colleague.extension;
    }
    d->status = QStringLiteral("Kamailio on 127.0.0.1:%1 (UDP, TCP), TLS %2; the softphone registers as %3 over %4")
                    .arg(port)
                    .arg(tlsPort)
                    .arg(user, transport.toUpper());
    // value(0) gives an empty string when nobody answers, where at(0) would be out of range.
    if (d->colleagues)
        d->status += QStringLiteral("\n  colleagues: %1 answer, %2 is busy, %3 never answers; ring the PC with "
                                    "\"ravu-service ring\" (--from %4, --answer-after)")
                         .arg(answering.join(QStringLiteral(" and ")), busy, silent, answering.value(0));
    else
        d->status += QStringLiteral("\n  colleagues: off (%1)").arg(colleagueError);
}

// Each part is tested and then reset, so repeated calls do nothing more, and the destructor can
// call this after an explicit stop.
void SipDemo::stop()
{
    // Colleagues first: they unregister while the registrar still runs.
    if (d->colleagues) {
        d->colleagues->stop();
        d->colleagues.reset();
    }
    if (d->server) {
        d->server->stop();
        d->server.reset();
    }
    if (!d->tokenFile.isEmpty()) {
        // Without this file ringCommand() reports that no service is running, which is then true.
        QFile::remove(d->tokenFile);
        d->tokenFile.clear();
    }
}

bool SipDemo::isRunning() const
{
    // True for the server alone; the colleagues may still be off.
    return d->server && d->server->isRunning();
}

QString SipDemo::status() const
{
    return d->status;
}

// Gives 0 when there is no server, before a successful start and after stop().
quint16 SipDemo::port() const
{
    return d->server ? d->server->port() : 0;
}

quint16 SipDemo::tlsPort() const
{
    return d->server ? d->server->tlsPort() : 0;
}

// Returns the id of the new call, or an empty string with the reason in error, which may be null.
QString SipDemo::callUser(const QString& extension, bool autoAnswer, QString* error)
{
    if (!d->colleagues) {
        if (error)
            *error = QStringLiteral("the colleagues are not running");
        return QString();
    }
    return d->colleagues->callUser(extension, autoAnswer, error);
}

// Returns the exit code for the process: 0 once the call was started, 1 with a message on stderr
// otherwise.
int ringCommand(const QString& stateDir, const QString& extension, bool autoAnswer)
{
    // The file exists only from start() to stop(), so failing to open it is taken to mean that no
    // SIP server runs.
    QFile tokenFile(stateDir + QStringLiteral("/control-token"));
    if (!tokenFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ravu-service: no running service with its SIP server in %s\n", qPrintable(stateDir));
        return 1;
    }
    // The file ends with a newline, which has to go: the control route compares the exact length,
    // and a header value cannot hold one.
    const std::string token = tokenFile.readAll().trimmed().toStdString();
    const QSettings deployment(stateDir + QStringLiteral("/deployment.ini"), QSettings::IniFormat);
    const QUrl base(deployment.value(QStringLiteral("api/baseUrl")).toString());
    if (!base.isValid() || base.port() <= 0) {
        std::fprintf(stderr, "ravu-service: no deployment file in %s\n", qPrintable(stateDir));
        return 1;
    }
    httplib::SSLClient client(base.host().toStdString(), base.port());
    // The service's certificate is checked against the authority in the state folder, not the
    // system's list, so the token goes only to a server that this authority vouches for.
    client.set_ca_cert_path(QFile::encodeName(stateDir + QStringLiteral("/ca.pem")).toStdString());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // The handler compares with the text "1", so the flag is sent as "1" or "0".
    httplib::Params form{{"from", extension.toStdString()}, {"answerAfter", autoAnswer ? "1" : "0"}};
    const httplib::Headers headers{{"X-Control-Token", token}};
    auto result = client.Post("/control/ring", headers, form);
    // False means that no HTTP answer came at all; a refusal by the service has a status and is
    // handled below.
    if (!result) {
        std::fprintf(stderr, "ravu-service: the service did not answer (%s)\n",
                     httplib::to_string(result.error()).c_str());
        return 1;
    }
    // Parsed before the status is tested because both outcomes read from it. A body that is not
    // JSON gives an empty object and so empty texts, not a failure.
    const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    if (result->status != 200) {
        std::fprintf(stderr, "ravu-service: %s\n",
                     qPrintable(reply.value(QStringLiteral("error_description")).toString()));
        return 1;
    }
    std::printf("%s calls the PC (call %s)%s\n", qPrintable(extension),
                qPrintable(reply.value(QStringLiteral("id")).toString()),
                autoAnswer ? ", to be answered by itself" : "");
    return 0;
}

} // namespace ravuservice
