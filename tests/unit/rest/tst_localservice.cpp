// The local service as a peer: its certificates, grants, bearer checks,
// bodies, record and scripted faults, seen through plain Qt networking.
#include "localservice.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using ravuservice::Fault;
using ravuservice::LocalService;
using ravuservice::Reply;
using ravuservice::Request;

namespace {

// A copy of what the tests need from a reply, so send() can delete the reply itself. The status is
// 0 when no HTTP answer came at all and -1 when the request did not finish in time.
struct answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray transferEncoding;
    QByteArray contentType;
};

// Anything that is not a JSON object gives an empty one. Its values then read as empty strings or
// 0, so a bad body shows up as a failed comparison.
QJsonObject jsonOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

} // namespace

// Talks to one running service over real TLS, mostly through send(), which trusts the service's CA
// and turns a reply into an answer. initTestCase() starts the service and adds two routes for the
// tests: an echo that reports how a request was parsed, and an open one with a chunked body.
// init() clears faults, recorded requests and pooled connections, while the state folder and its
// tokens last for the whole run. The slots run in declared order, which matters for the last one,
// as it replaces the service.
class tst_localService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void certificates();
    void grants_data();
    void grants();
    void refreshRotates();
    void bearerChecked_data();
    void bearerChecked();
    void keepAliveWithChunkedAndFixedBodies();
    void multipartAndChunkedReply();
    void faults_data();
    void faults();
    void faultCountsDown();
    void record();
    void listeningStopsAndStarts();
    void tokensSurviveRestart();

private:
    answer send(const QByteArray& method, const QString& path, const QByteArray& body = QByteArray(),
                const QByteArray& bearer = QByteArray(), int timeoutMs = 0);
    QByteArray signIn();

    // Declared before the service and so destroyed after it; the folder is still there when the
    // service shuts down.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalService> m_service;
    QNetworkAccessManager m_manager;
    QSslConfiguration m_tls;
};

void tst_localService::initTestCase()
{
    ravuservice::Settings settings;
    settings.stateDir = m_dir.filePath(QStringLiteral("state"));
    settings.demoPassword = QStringLiteral("secret");
    settings.keepAliveSeconds = 2;
    m_service = std::make_unique<LocalService>(settings);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    m_tls = QSslConfiguration::defaultConfiguration();
    // The service makes its own CA in the state folder, so no system store knows it. Replacing the
    // list also means that no other CA is accepted.
    m_tls.setCaCertificates(QSslCertificate::fromPath(m_service->caFile()));
    // Reports the request as the service parsed it, in flat keys: "what" from the path, the user
    // behind the token, "form.x" for a form field x, and "part.x" for a multipart part, as file
    // name, type and content joined by '|'.
    m_service->addRoute(QStringLiteral("POST"), QStringLiteral("/echo/{what}"), [](const Request& request) {
        QJsonObject object{{QStringLiteral("what"), request.arg.value(QStringLiteral("what"))},
                           {QStringLiteral("user"), request.userId},
                           {QStringLiteral("size"), request.body.size()}};
        for (auto it = request.form.constBegin(); it != request.form.constEnd(); ++it)
            object.insert(QStringLiteral("form.") + it.key(), it.value());
        for (const ravuservice::FormPart& part : request.parts)
            object.insert(QStringLiteral("part.") + part.name, part.fileName + QLatin1Char('|') + part.contentType +
                                                                   QLatin1Char('|') +
                                                                   QString::fromLatin1(part.content));
        return Reply::json(QJsonDocument(object));
    });
    // The last argument, false, opens the route to requests without a token. Fault and connection
    // tests use it so that no sign-in adds to the recorded requests.
    m_service->addRoute(
        QStringLiteral("GET"), QStringLiteral("/open/chunked"),
        [](const Request&) {
            Reply reply;
            reply.contentType = "text/plain";
            // Long and uniform, so a chunk lost or a size line left in the body would show in the
            // comparison.
            reply.body = QByteArray(5000, 'x');
            reply.chunked = true;
            return reply;
        },
        false);
}

void tst_localService::init()
{
    m_service->clearFaults();
    m_service->clearRequests();
    // Connections kept open by an earlier test may have been closed by the service since, as it
    // keeps idle ones for 2 seconds. Each test starts with a new one.
    m_manager.clearConnectionCache();
}

answer tst_localService::send(const QByteArray& method, const QString& path, const QByteArray& body,
                              const QByteArray& bearer, int timeoutMs)
{
    QNetworkRequest request(QUrl(m_service->baseUrl() + path));
    request.setSslConfiguration(m_tls);
    // Sent with GET requests too; record() looks for this header.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer);
    // 0 sets no timeout, and then only the ten-second wait below limits the request.
    if (timeoutMs)
        request.setTransferTimeout(timeoutMs);
    // Takes the method as text, so PATCH works through the same path as GET and POST.
    QNetworkReply* reply = m_manager.sendCustomRequest(request, method, body);
    QSignalSpy done(reply, &QNetworkReply::finished);
    answer result;
    if (!done.wait(10000)) {
        result.status = -1;
        return result;
    }
    // If the connection ends before a status line the attribute is not set, and toInt() gives 0.
    // The rows in faults_data() for a closed and an unanswered request expect that.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    result.transferEncoding = reply->rawHeader("Transfer-Encoding");
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Possible here because everything the tests read was copied into the result above.
    delete reply;
    return result;
}

// Returns an empty token if the grant is refused. The form is already encoded by hand, with %40
// for the @ in the user name.
QByteArray tst_localService::signIn()
{
    const answer got = send("POST", QStringLiteral("/oauth2/user-credentials"),
                            "password=secret&username=demo%40talvora.local&client_id=ravu.desktop&grant_type=password");
    return jsonOf(got.body).value(QStringLiteral("access_token")).toString().toLatin1();
}

void tst_localService::certificates()
{
    const QList<QSslCertificate> server = QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("state/server.pem")));
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(m_service->caFile());
    QCOMPARE(server.size(), 1);
    QCOMPARE(ca.size(), 1);
    // The address is listed both as a DNS name and as an IP entry, so a client that checks either
    // kind accepts 127.0.0.1.
    const auto names = server.first().subjectAlternativeNames();
    QVERIFY(names.values(QSsl::DnsEntry).contains(QStringLiteral("localhost")));
    QVERIFY(names.values(QSsl::DnsEntry).contains(QStringLiteral("127.0.0.1")));
    QVERIFY(names.values(QSsl::IpAddressEntry).contains(QStringLiteral("127.0.0.1")));
    // Compares names only; that the signature holds is shown by the requests in this class, which
    // trust nothing but this CA.
    QCOMPARE(server.first().issuerInfo(QSslCertificate::CommonName),
             ca.first().subjectInfo(QSslCertificate::CommonName));
    // The private key must not be readable by other users of the machine.
    QVERIFY(!QFile::permissions(m_dir.filePath(QStringLiteral("state/server-key.pem"))).testFlag(QFile::ReadOther));

    // A second start keeps the CA that clients already trust.
    ravuservice::Settings settings;
    settings.stateDir = m_dir.filePath(QStringLiteral("state"));
    // A second service on the same state folder, with the first still running. It has to pick up
    // the CA it finds there; a new one would lock out clients that trust the old.
    LocalService again(settings);
    QVERIFY(again.start());
    QCOMPARE(QSslCertificate::fromPath(again.caFile()), ca);
    again.stop();
}

// The refused rows with a password each change one field of the good request. An unknown user and
// a wrong password give the same answer, so a reply does not tell which names exist. A wrong
// client gets 401, the other refusals 400.
void tst_localService::grants_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("password") << QByteArray("password=secret&username=demo%40talvora.local&client_id=ravu.desktop"
                                            "&grant_type=password")
                              << 200 << QString();
    QTest::newRow("wrong password") << QByteArray("password=nope&username=demo%40talvora.local&client_id=ravu.desktop"
                                                  "&grant_type=password")
                                    << 400 << QStringLiteral("invalid_grant");
    QTest::newRow("unknown user") << QByteArray("password=secret&username=x%40y&client_id=ravu.desktop"
                                                "&grant_type=password")
                                  << 400 << QStringLiteral("invalid_grant");
    QTest::newRow("other client") << QByteArray("password=secret&username=demo%40talvora.local&client_id=other"
                                                "&grant_type=password")
                                  << 401 << QStringLiteral("invalid_client");
    QTest::newRow("unknown grant") << QByteArray("client_id=ravu.desktop&grant_type=magic") << 400
                                   << QStringLiteral("unsupported_grant_type");
}

void tst_localService::grants()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    const answer got = send("POST", QStringLiteral("/oauth2/user-credentials"), body);
    QCOMPARE(got.status, status);
    const QJsonObject object = jsonOf(got.body);
    // A granted request has no error member, which reads as an empty string and equals the empty
    // value in the table.
    QCOMPARE(object.value(QStringLiteral("error")).toString(), error);
    if (status == 200) {
        // Ties the reply to the service's own record, which other tests read through
        // latestAccessToken().
        QCOMPARE(object.value(QStringLiteral("access_token")).toString().toLatin1(), m_service->latestAccessToken());
        QCOMPARE(object.value(QStringLiteral("expires_in")).toInt(), 3600);
        QVERIFY(!object.value(QStringLiteral("refresh_token")).toString().isEmpty());
    }
}

void tst_localService::refreshRotates()
{
    QVERIFY(!signIn().isEmpty());
    // Read from the service, as signIn() returns the access token only.
    const QByteArray first = m_service->latestRefreshToken();
    const QByteArray grant = "client_id=ravu.desktop&grant_type=refresh_token&refresh_token=";
    const answer renewed = send("POST", QStringLiteral("/oauth2/refresh-token"), grant + first);
    QCOMPARE(renewed.status, 200);
    const QByteArray second = jsonOf(renewed.body).value(QStringLiteral("refresh_token")).toString().toLatin1();
    // Renewing hands out a new refresh token in place of the one that was used.
    QVERIFY(second != first);
    // A refresh token works once.
    QCOMPARE(send("POST", QStringLiteral("/oauth2/refresh-token"), grant + first).status, 400);
    // The second token has not been used yet, so the refusal below can only come from the
    // revocation.
    m_service->revokeRefreshTokens();
    QCOMPARE(send("POST", QStringLiteral("/oauth2/refresh-token"), grant + second).status, 400);
}

// The first column names a case that bearerChecked() sets up; apart from the empty one it is not
// itself sent as a token.
void tst_localService::bearerChecked_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    QTest::newRow("valid") << QStringLiteral("valid") << 200;
    QTest::newRow("missing") << QString() << 401;
    QTest::newRow("unknown") << QStringLiteral("unknown") << 401;
    QTest::newRow("expired on command") << QStringLiteral("expired") << 401;
    QTest::newRow("past its lifetime") << QStringLiteral("lifetime") << 401;
}

void tst_localService::bearerChecked()
{
    QFETCH(QString, token);
    QFETCH(int, status);
    // The lifetime is fixed when a token is issued. It is 0 during the sign-in and set back to
    // 3600 before the request, and the token must still count as expired. Setting it back also
    // keeps later tests working.
    if (token == QLatin1String("lifetime"))
        m_service->setTokenLifetime(0);
    QByteArray bearer = token.isEmpty() ? QByteArray() : signIn();
    m_service->setTokenLifetime(3600);
    if (token == QLatin1String("unknown"))
        bearer = "0123456789abcdef";
    // Has to follow the sign-in, as it ends the tokens that exist at that moment.
    if (token == QLatin1String("expired"))
        m_service->expireAccessTokens();
    const answer got = send("GET", QStringLiteral("/user"), QByteArray(), bearer);
    QCOMPARE(got.status, status);
    if (status == 200)
        QCOMPARE(jsonOf(got.body).value(QStringLiteral("email")).toString(), QStringLiteral("demo@talvora.local"));
    else
        QCOMPARE(jsonOf(got.body).value(QStringLiteral("error")).toString(), QStringLiteral("invalid_token"));
}

void tst_localService::keepAliveWithChunkedAndFixedBodies()
{
    // Two requests on one TLS connection: a chunked body, then a fixed one.
    const QByteArray token = signIn();
    // A bare socket, because QNetworkAccessManager chooses the framing and the connection itself,
    // and both matter here.
    QSslSocket socket;
    socket.setSslConfiguration(m_tls);
    socket.connectToHostEncrypted(QStringLiteral("localhost"), m_service->port());
    QVERIFY(socket.waitForEncrypted(5000));
    // Ends after a complete header line without the blank one, so each request can add its own
    // framing header and close the head itself.
    const QByteArray head =
        "Host: localhost\r\nAuthorization: Bearer " + token + "\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    // Reads until the marker from the expected JSON body arrives, since the connection stays open
    // and there is no end to wait for. It gives up after five seconds or when the service hangs
    // up, and returns what it has.
    const auto exchange = [&socket](const QByteArray& request, const QByteArray& marker) {
        socket.write(request);
        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        while (!received.contains(marker) && timer.elapsed() < 5000 &&
               socket.state() == QAbstractSocket::ConnectedState) {
            socket.waitForReadyRead(200);
            received += socket.readAll();
        }
        return received;
    };
    // The value is split over two chunks: 6 bytes "exten=" and 4 bytes "0012", closed by the chunk
    // of size 0. Joined they read exten=0012, and the zeros in front must survive.
    const QByteArray first = exchange("POST /echo/one HTTP/1.1\r\n" + head +
                                          "Transfer-Encoding: chunked\r\n\r\n"
                                          "6\r\nexten=\r\n4\r\n0012\r\n0\r\n\r\n",
                                      "\"what\":\"one\"");
    QVERIFY2(first.startsWith("HTTP/1.1 200") && first.contains("\"form.exten\":\"0012\""), first);
    // "exten=345" is 9 bytes, as Content-Length says. Had the service left part of the chunked
    // body unread, this request would be parsed from the wrong place.
    const QByteArray second =
        exchange("POST /echo/two HTTP/1.1\r\n" + head + "Content-Length: 9\r\n\r\nexten=345", "\"what\":\"two\"");
    QVERIFY2(second.startsWith("HTTP/1.1 200") && second.contains("\"form.exten\":\"345\""), second);
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
}

void tst_localService::multipartAndChunkedReply()
{
    const QByteArray token = signIn();
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    // The %20 is part of the file name and must come back as it is; only form fields and paths are
    // percent-decoded.
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"avatar\"; filename=\"me%20too.png\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    part.setBody("PNGDATA");
    multipart->append(part);
    QNetworkRequest request(QUrl(m_service->baseUrl() + QStringLiteral("/echo/avatar")));
    request.setSslConfiguration(m_tls);
    request.setRawHeader("Authorization", "Bearer " + token);
    QNetworkReply* reply = m_manager.post(request, multipart);
    // The multipart has to live until the body is sent. As a child of the reply it does, and it is
    // freed with it.
    multipart->setParent(reply);
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(5000));
    const QJsonObject object = jsonOf(reply->readAll());
    delete reply;
    QCOMPARE(object.value(QStringLiteral("part.avatar")).toString(), QStringLiteral("me%20too.png|image/png|PNGDATA"));

    const answer chunked = send("GET", QStringLiteral("/open/chunked"));
    QCOMPARE(chunked.status, 200);
    // The header shows how the body travelled; Qt has already joined the chunks, so the body
    // compares as plain bytes.
    QCOMPARE(chunked.transferEncoding, QByteArray("chunked"));
    QCOMPARE(chunked.body, QByteArray(5000, 'x'));
}

// Enum values travel as int, which spares registering their types with Qt. The first four columns
// set up the fault, and the last two are what the client must see. A status of 0 in the first
// column leaves the route's own answer in place.
void tst_localService::faults_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("global");
    QTest::addColumn<int>("gotStatus");
    QTest::addColumn<int>("gotError");
    QTest::newRow("status") << 503 << int(Fault::Action::None) << 0 << false << 503
                            << int(QNetworkReply::ServiceUnavailableError);
    QTest::newRow("global status") << 500 << int(Fault::Action::None) << 0 << true << 500
                                   << int(QNetworkReply::InternalServerError);
    // The connection closes before a status line, so the client sees status 0 and an error from
    // the network layer.
    QTest::newRow("accept, then close") << 0 << int(Fault::Action::CloseConnection) << 0 << false << 0
                                        << int(QNetworkReply::RemoteHostClosedError);
    // The client ends this one itself: the 1500 ms transfer timeout in faults() cancels the
    // request, which Qt reports as OperationCanceledError.
    QTest::newRow("never answer") << 0 << int(Fault::Action::NeverAnswer) << 0 << false << 0
                                  << int(QNetworkReply::OperationCanceledError);
    QTest::newRow("not JSON") << 0 << int(Fault::Action::NonJsonBody) << 0 << false << 200
                              << int(QNetworkReply::NoError);
    // 400 ms is well below the 1500 ms timeout, so the answer comes late but whole.
    QTest::newRow("delay") << 0 << int(Fault::Action::None) << 400 << false << 200 << int(QNetworkReply::NoError);
}

void tst_localService::faults()
{
    QFETCH(int, status);
    QFETCH(int, action);
    QFETCH(int, delay);
    QFETCH(bool, global);
    QFETCH(int, gotStatus);
    QFETCH(int, gotError);
    Fault fault;
    fault.status = status;
    fault.action = Fault::Action(action);
    fault.delayMs = delay;
    // A global fault needs no route and must hit this one all the same.
    if (global)
        m_service->setGlobalFault(fault);
    else
        m_service->setFault(QStringLiteral("GET"), QStringLiteral("/open/chunked"), fault);
    QElapsedTimer timer;
    timer.start();
    const answer got = send("GET", QStringLiteral("/open/chunked"), QByteArray(), QByteArray(), 1500);
    QCOMPARE(got.status, gotStatus);
    QCOMPARE(int(got.error), gotError);
    // Tells only in the delay row, where at least 400 ms must have passed; elsewhere the delay is
    // 0.
    QVERIFY(timer.elapsed() >= delay);
    if (fault.action == Fault::Action::NonJsonBody) {
        QCOMPARE(got.contentType, QByteArray("text/html"));
        QVERIFY(QJsonDocument::fromJson(got.body).isNull());
    }
    // Covers the delay row: a late answer must still carry the route's full body.
    if (fault.action == Fault::Action::None && status == 0)
        QCOMPARE(got.body, QByteArray(5000, 'x'));
    // The network stack tries a closed request again by itself.
    const int seen = m_service->count(QStringLiteral("GET"), QStringLiteral("/open/chunked"));
    // Apart from the closed connection, exactly one request may arrive. It is recorded even when
    // the fault keeps it from being answered.
    QVERIFY(fault.action == Fault::Action::CloseConnection ? seen >= 1 : seen == 1);
}

void tst_localService::faultCountsDown()
{
    Fault fault;
    fault.status = 429;
    // The fault answers two requests and is then spent, so the third gets the route's own 200.
    fault.times = 2;
    m_service->setFault(QStringLiteral("GET"), QStringLiteral("/open/chunked"), fault);
    QCOMPARE(send("GET", QStringLiteral("/open/chunked")).status, 429);
    QCOMPARE(send("GET", QStringLiteral("/open/chunked")).status, 429);
    QCOMPARE(send("GET", QStringLiteral("/open/chunked")).status, 200);
    // Other routes were never touched.
    QCOMPARE(send("GET", QStringLiteral("/user")).status, 401);
}

void tst_localService::record()
{
    // One second of slack here and at the end, so rounding of the recorded time cannot fail the
    // check.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    // The answer does not matter: the request carries no token, and the record must hold it
    // anyway.
    send("PATCH", QStringLiteral("/user/a%2Fb?x=1&y=%20"), "name=Z");
    const QList<ravuservice::RecordedRequest> all = m_service->requests();
    QCOMPARE(all.size(), 1);
    const ravuservice::RecordedRequest& got = all.first();
    QCOMPARE(got.method, QStringLiteral("PATCH"));
    // The raw path keeps the %2F, while the decoded path turns it into a slash. In "/user/a/b" it
    // can no longer be told from a separator, which is why both are kept. The query stays encoded.
    QCOMPARE(got.rawPath, QStringLiteral("/user/a%2Fb"));
    QCOMPARE(got.path, QStringLiteral("/user/a/b"));
    QCOMPARE(got.query, QStringLiteral("x=1&y=%20"));
    QCOMPARE(got.body, QByteArray("name=Z"));
    // Asked for in lower case, as header names do not depend on case.
    QCOMPARE(got.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(got.time >= before && got.time <= QDateTime::currentDateTimeUtc().addSecs(1));
}

void tst_localService::listeningStopsAndStarts()
{
    const quint16 port = m_service->port();
    m_service->stopListening();
    QVERIFY(!m_service->isListening());
    // A pooled connection could outlive the listener and carry the next request, hiding that new
    // ones are refused.
    m_manager.clearConnectionCache();
    QCOMPARE(send("GET", QStringLiteral("/open/chunked")).error, QNetworkReply::ConnectionRefusedError);
    QVERIFY(m_service->startListening());
    // Clients hold the port in their base URL, so listening again must not move to another.
    QCOMPARE(m_service->port(), port);
    QCOMPARE(send("GET", QStringLiteral("/open/chunked")).status, 200);
}

// Clients stay signed in across a restart of the service; the state folder
// keeps digests only. Runs last: it replaces the service.
void tst_localService::tokensSurviveRestart()
{
    const QByteArray access = signIn();
    const QByteArray refresh = m_service->latestRefreshToken();
    QVERIFY(!access.isEmpty() && !refresh.isEmpty());
    // Stopped before the file is read, and before a new service opens the same folder.
    m_service->stop();

    QFile saved(m_dir.filePath(QStringLiteral("state/tokens.json")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Digests are enough to recognise a token that a client presents, and reading the file does
    // not give the token away.
    QVERIFY(!text.contains(access));
    QVERIFY(!text.contains(refresh));
    QVERIFY(!saved.permissions().testFlag(QFile::ReadOther));

    ravuservice::Settings settings;
    settings.stateDir = m_dir.filePath(QStringLiteral("state"));
    settings.demoPassword = QStringLiteral("secret");
    // The new object knows the tokens only from the state folder. The echo and chunked routes were
    // added to the old one and are gone with it.
    m_service = std::make_unique<LocalService>(settings);
    QVERIFY(m_service->start());
    m_manager.clearConnectionCache();
    // The access token issued before the restart still opens a route that needs one.
    QCOMPARE(send("GET", QStringLiteral("/user"), QByteArray(), access).status, 200);
    const QByteArray grant = "client_id=ravu.desktop&grant_type=refresh_token&refresh_token=";
    QCOMPARE(send("POST", QStringLiteral("/oauth2/refresh-token"), grant + refresh).status, 200);
    // Used once, also across the restart.
    QCOMPARE(send("POST", QStringLiteral("/oauth2/refresh-token"), grant + refresh).status, 400);
}

// Gives the tests the application and event loop that QNetworkAccessManager and the signal spies
// need.
QTEST_MAIN(tst_localService)
#include "tst_localservice.moc"
