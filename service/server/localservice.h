#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ravuservice {

class DemoCompany;
class EventChannel;
class SipDemo;
class UploadServer;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray content;
};

// What the service was asked, as it arrived.
struct RecordedRequest {
    QString method;
    QString path;    // percent-decoded
    QString rawPath; // as sent
    QString query;   // raw, without "?"
    HeaderList headers;
    QByteArray body;       // empty for multipart/form-data, which is read into parts
    QList<FormPart> parts; // a multipart/form-data body, as the service read it
    QDateTime time;        // UTC

    // The first header of that name (case-insensitive), null when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// A request as a route handler sees it.
struct Request {
    QString method;
    QString path;
    QStringList args;           // the route's {name} segments, decoded, in order
    QMap<QString, QString> arg; // the same by name
    QMultiMap<QString, QString> query;
    QMultiMap<QString, QString> form; // an application/x-www-form-urlencoded body
    QList<FormPart> parts;            // a multipart/form-data body
    HeaderList headers;
    QByteArray body;
    QString userId; // the signed-in user of the bearer token; empty on open routes

    QByteArray header(const QByteArray& name) const;
};

struct Reply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    HeaderList headers;
    bool chunked = false; // sent with Transfer-Encoding: chunked instead of Content-Length
    int chunkSize = 1024; // bytes per chunk of a chunked body
    int chunkDelayMs = 0; // pause before every chunk but the first

    static Reply json(const QJsonDocument& document, int status = 200);
    static Reply error(int status, const QString& code, const QString& description = QString());
};

using Handler = std::function<Reply(const Request&)>;

// Receives every live event the service raises: the user it is for (empty for
// every signed-in user), the event type and its JSON object.
using EventSink = std::function<void(const QString& userId, const QString& type, const QJsonObject& event)>;

// A scripted misbehaviour.
struct Fault {
    enum class Action {
        None,
        CloseConnection, // read the request, then close the connection without an answer
        NeverAnswer,     // hold the request until the fault is cleared or the service stops
        NonJsonBody,     // answer 200 with an HTML page
    };
    int status = 0;  // answer with this status instead of the route's (0: no change)
    int delayMs = 0; // wait this long before acting
    Action action = Action::None;
    int times = -1; // requests it applies to; -1 until cleared
};

struct Settings {
    QString stateDir; // CA, certificate, keys, demo password and the client's deployment file
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 port = 0; // 0: any free port
    quint16 eventsPort = 0; // 0: any free port; the deployment file names the real one
    int tokenLifetime = 3600; // seconds
    QString demoLogin = QStringLiteral("demo@talvora.local");
    QString demoPassword; // empty: made once and kept in the state folder
    int keepAliveSeconds = 5;
    // The log-upload (SFTP) server on 127.0.0.1, with its host key kept in
    // the state folder; the deployment file names its real port and key.
    bool uploadServer = false;
    // Made-up colleagues beside the demo's, for measurements at company scale.
    int generatedUsers = 0;
    // Prints a line to standard output when a request arrives and when its
    // reply is ready, with the time in milliseconds since the epoch.
    bool logRequests = false;
    quint16 uploadPort = 0; // 0: any free port
    // The SIP server (Kamailio, a child process) and the colleagues' SIP
    // endpoints; the provisioning reply then names that server.
    bool sipServer = false;
    quint16 sipPort = 5060; // UDP and TCP on 127.0.0.1, TLS on the next port; 0: free ports
    QString sipTransport = QStringLiteral("udp"); // the provisioned transport: udp, tcp or tls
    QString sipSrtp = QStringLiteral("no");       // the provisioned SRTP use: no, prefer or yes
    int colleagueAnswerDelayMs = 2500; // how long a colleague's phone rings before it answers
    int colleagueTalkMs = 20000;       // how long it talks before it hangs up
    int colleagueRingMs = 30000;       // how long its call to the user rings unanswered
    QString colleagueMediaFile;        // what it plays; empty: the file built with the service
};

// The local stand-in of the hosted service: HTTPS on 127.0.0.1 with its own
// CA, the OAuth 2 grants, bearer-checked API routes, a record of every
// request and scriptable faults. Requests are served on threads of its own;
// every method may be called from any thread.
class LocalService {
public:
    explicit LocalService(Settings settings);
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Prepares the TLS material, starts listening and writes the deployment file.
    bool start(QString* error = nullptr);
    void stop();

    // Listening can be stopped and started again on the same port; open
    // connections are closed at their next request.
    void stopListening();
    bool startListening(QString* error = nullptr);
    bool isListening() const;

    quint16 port() const;
    QString baseUrl() const; // https://localhost:<port>
    QString caFile() const;
    QString deploymentFile() const;
    QString demoLogin() const;
    QString demoPassword() const;
    // The log-upload account's password, and the folder uploads arrive in.
    QString uploadPassword() const;
    QString uploadFolder() const;
    // The log-upload server; null unless the settings ask for it and it listens.
    UploadServer* uploadServer() const;
    // The SIP server and colleagues; null unless the settings ask for them.
    SipDemo* sip() const;

    // Routes: method and a path pattern whose {name} segments match one
    // segment each. An authenticated route answers 401 unless the request
    // carries a valid bearer token.
    void addRoute(const QString& method, const QString& pattern, Handler handler, bool authenticated = true);

    // Faults by route ("METHOD pattern" as given to addRoute) or for every request.
    void setFault(const QString& method, const QString& pattern, const Fault& fault);
    void setGlobalFault(const Fault& fault);
    void clearFaults();
    // Presents a self-signed certificate that no client trusts.
    void setBadCertificate(bool bad);

    // Tokens.
    void setTokenLifetime(int seconds);
    void expireAccessTokens();  // every access token issued so far answers 401
    void revokeRefreshTokens(); // every refresh token issued so far is refused
    QByteArray latestAccessToken() const;
    QByteArray latestRefreshToken() const;

    // Live events: state changes made through the routes are published here
    // and reach the event channel that registered itself as the sink.
    void setEventSink(EventSink sink);
    void publishEvent(const QString& userId, const QString& type, const QJsonObject& event);
    // The SockJS event channel, started with the service and registered as
    // its event sink; null before start().
    EventChannel* eventChannel() const;
    // The user a valid access token belongs to; empty for any other.
    QString userForAccessToken(const QByteArray& token) const;

    // The demo company behind the API routes: its state, kept across
    // requests until reset.
    DemoCompany& demo();
    void resetDemo();

    // The record.
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& method, const QString& path) const;
    int count(const QString& method, const QString& path) const;
    void clearRequests();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ravuservice
