// Which host gets the bearer token, whom TLS trusts, and how a deployment
// file is read.
#include "restfixture.h"

#include "accessfactory.h"
#include "bearertoken.h"

#include <QFile>
#include <QNetworkReply>
#include <QTest>
#include <QThread>

// Qt Test cases that run real HTTPS requests against two local services and parse small INI files
// written on the fly. The fixture's service plays the API host and m_other a foreign one; both
// record what reaches them, and authorizationSeen reads those records to tell what a manager
// really sent. The REST client is a process-wide singleton that stays signed in from initTestCase
// on, so a test that changes its token or the service's certificate has to put the old state back.
// The deployment tests are table-driven: each row's INI text goes through writeFile into a
// temporary folder and is then parsed with deployment::fromFile.
class tst_restHosts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bearerOnlyToApiHost_data();
    void bearerOnlyToApiHost();
    void qmlManagerFollowsToken();
    void qmlManagerOnLoaderThread();
    void untrustedCertificateRefused();
    void deploymentFile_data();
    void deploymentFile();
    void deploymentValues_data();
    void deploymentValues();
    void apiUrl_data();
    void apiUrl();
    void builtInDeployment();

private:
    // The Authorization header the second host saw for a GET of url.
    QByteArray authorizationSeen(QNetworkAccessManager* manager, const QUrl& url, bool presetBearer);
    // Returns the full path inside m_files, or an empty string when the file can't be opened.
    QString writeFile(const QString& name, const QByteArray& content);

    // Declared before m_other and so destroyed after it: the second service keeps its state in a
    // folder inside this fixture's directory.
    restFixture m_fixture;
    std::unique_ptr<ravuservice::LocalService> m_other;
    QTemporaryDir m_files;
};

// A failing QVERIFY leaves the function at once, so the steps run in dependency order: the
// fixture's service first, since its certificate files are copied, then the second service, then
// the sign-in that gives the later tests their token.
void tst_restHosts::initTestCase()
{
    QVERIFY(m_fixture.start());
    accessManager::instance()->setTimings({100, 1000, 2000});
    // A second host with the same trusted CA: 127.0.0.1 on a port of its own.
    const QString otherDir = m_fixture.dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(otherDir));
    // The files must be in place before the second service starts on this folder. QFile::copy
    // creates no directories and refuses to overwrite, which is why the folder is made first and
    // each copy is checked.
    for (const char* name : {"ca.pem", "ca-key.pem", "server.pem", "server-key.pem"})
        QVERIFY(QFile::copy(m_fixture.dir.filePath(QStringLiteral("service/") + QLatin1String(name)),
                            otherDir + QLatin1Char('/') + QLatin1String(name)));
    ravuservice::Settings settings;
    settings.stateDir = otherDir;
    settings.keepAliveSeconds = 1;
    m_other = std::make_unique<ravuservice::LocalService>(settings);
    QVERIFY(m_other->start());
    QVERIFY(m_fixture.signIn());
}

// Qt Test runs this before each data row too, not just before each function. authorizationSeen
// takes the first recorded request with a matching path, so a leftover from an earlier row would
// be mistaken for the current one.
void tst_restHosts::init()
{
    m_fixture.service->clearRequests();
    m_other->clearRequests();
}

// Sends the GET, waits for its end and then looks the request up in the services' own records, so
// the result is what arrived rather than what the client meant to send. The bracketed texts keep
// the other outcomes apart: "(no answer)" for a timeout, "(none)" for a request that came without
// the header, "(not seen)" for one that no service recorded.
QByteArray tst_restHosts::authorizationSeen(QNetworkAccessManager* manager, const QUrl& url, bool presetBearer)
{
    QNetworkRequest request(url);
    if (presetBearer)
        request.setRawHeader("Authorization", "Bearer " + accessManager::instance()->accessToken());
    QNetworkReply* reply = manager->get(request);
    // Attaching the spy after get() misses nothing, because the reply finishes from the event
    // loop, which first runs in wait(). The signal also comes for error replies, so a status such
    // as 401 still lets the header be read.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000))
        return "(no answer)";
    reply->deleteLater();
    for (ravuservice::LocalService* service : {m_fixture.service.get(), m_other.get()}) {
        // Records are looked up by path alone, and both hosts are asked for /user. The port
        // comparison below ties a record to the host the URL named.
        const QList<ravuservice::RecordedRequest> seen = service->requests(QStringLiteral("GET"), url.path());
        for (const ravuservice::RecordedRequest& request : seen)
            if (service->port() == quint16(url.port()))
                return request.hasHeader("Authorization") ? request.header("Authorization") : QByteArray("(none)");
    }
    return "(not seen)";
}

void tst_restHosts::bearerOnlyToApiHost_data()
{
    QTest::addColumn<bool>("qmlEngine");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("bearer");
    // Two managers times three targets give six rows. The third target keeps the API's host name
    // and changes just the port, so a check that compared names alone would fail there.
    for (bool qml : {false, true}) {
        const char* manager = qml ? "QML engine" : "REST client";
        QTest::addRow("%s, API host", manager) << qml << QStringLiteral("api") << true;
        QTest::addRow("%s, other host", manager) << qml << QStringLiteral("other") << false;
        QTest::addRow("%s, API name on another port", manager) << qml << QStringLiteral("port") << false;
    }
}

void tst_restHosts::bearerOnlyToApiHost()
{
    QFETCH(bool, qmlEngine);
    QFETCH(QString, target);
    QFETCH(bool, bearer);
    QUrl url;
    if (target == QLatin1String("api"))
        url = QUrl(m_fixture.service->baseUrl() + QStringLiteral("/user"));
    else if (target == QLatin1String("other"))
        url = QUrl(QStringLiteral("https://127.0.0.1:%1/user").arg(m_other->port()));
    else
        url = QUrl(QStringLiteral("https://localhost:%1/user").arg(m_other->port()));

    accessFactory factory;
    // Created without a parent, so the unique_ptr owns it. The REST client from instance() is
    // shared and must not be deleted here.
    std::unique_ptr<QNetworkAccessManager> qml(factory.create(nullptr));
    QNetworkAccessManager* manager = qmlEngine ? qml.get() : accessManager::instance();
    // The REST client also drops a bearer that a request brought along.
    const QByteArray seen = authorizationSeen(manager, url, !qmlEngine);
    const QByteArray expected = bearer ? "Bearer " + accessManager::instance()->accessToken() : QByteArray("(none)");
    QCOMPARE(seen, expected);
}

// One manager is kept across two token changes. Had it copied the token when it was created, both
// comparisons would show the signed-in token instead. An empty token must lead to no header at
// all, not to a bare "Bearer ".
void tst_restHosts::qmlManagerFollowsToken()
{
    accessFactory factory;
    std::unique_ptr<QNetworkAccessManager> qml(factory.create(nullptr));
    const QUrl url(m_fixture.service->baseUrl() + QStringLiteral("/user"));
    accessManager* network = accessManager::instance();
    const QByteArray signedIn = network->accessToken();

    network->setAccessToken(QByteArray());
    QCOMPARE(authorizationSeen(qml.get(), url, false), QByteArray("(none)"));

    // Without this the second lookup would find the first request again and report "(none)".
    m_fixture.service->clearRequests();
    network->setAccessToken("renewed-token");
    QCOMPARE(authorizationSeen(qml.get(), url, false), QByteArray("Bearer renewed-token"));
    // The client is shared by the whole run, and later tests need the real token.
    network->setAccessToken(signedIn);
}

void tst_restHosts::qmlManagerOnLoaderThread()
{
    // The engine may make its managers on loader threads: they read the
    // token through the holder, not through the REST client.
    const QUrl url(m_fixture.service->baseUrl() + QStringLiteral("/user"));
    QByteArray body;
    // The manager is created, used and destroyed inside the lambda, so it belongs to the loader
    // thread. A thread made by QThread::create runs no event loop of its own, hence the local one
    // that delivers the reply.
    QThread* loader = QThread::create([&body, url] {
        accessFactory factory;
        std::unique_ptr<QNetworkAccessManager> qml(factory.create(nullptr));
        QNetworkReply* reply = qml->get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the loop after 5 s even without an answer, well inside the 10 s the main thread
        // waits, so the thread finishes by itself.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        body = reply->readAll();
        // The reply is a child of the manager, so it is deleted while the manager still exists.
        delete reply;
    });
    loader->start();
    // The main thread blocks here and handles no events, so a load that needed its event loop
    // would time out with an empty body. Once wait() returns true the thread has ended, and body
    // can be read without a lock.
    QVERIFY(loader->wait(10000));
    delete loader;
    QVERIFY2(body.contains("\"id\":\"1\""), body);
}

void tst_restHosts::untrustedCertificateRefused()
{
    accessManager* network = accessManager::instance();
    QList<QNetworkReply::NetworkError> errors;
    // The connection is kept so that it can be cut after the first error: the lambda writes to a
    // local list, and the request is tried again later in this test.
    QMetaObject::Connection watch = connect(network, &QNetworkAccessManager::finished, this,
                                            [&errors](QNetworkReply* reply) { errors.append(reply->error()); });
    QSignalSpy profile(network, &accessManager::profileFinished);
    QSignalSpy lost(network, &accessManager::connectionError);
    m_fixture.service->setBadCertificate(true);
    // A connection kept open from an earlier test would be reused without a new handshake, and the
    // bad certificate would never be looked at.
    network->clearConnectionCache();

    network->profileRequest();
    QTRY_VERIFY(!errors.isEmpty());
    disconnect(watch);
    QCOMPARE(errors.first(), QNetworkReply::SslHandshakeFailedError);
    QTRY_COMPARE(lost.count(), 1);
    // Leaves time for further attempts before checking that none got through. The handshake fails
    // before any HTTP is sent, so the service must not have recorded a GET either.
    QTest::qWait(300);
    QCOMPARE(profile.count(), 0);
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/user")), 0);

    // The QML engine's loads are refused alike.
    accessFactory factory;
    // A new manager has no open connections, so this load does a handshake of its own.
    std::unique_ptr<QNetworkAccessManager> qml(factory.create(nullptr));
    QNetworkReply* image = qml->get(QNetworkRequest(QUrl(m_fixture.service->baseUrl() + QStringLiteral("/user"))));
    QSignalSpy imageDone(image, &QNetworkReply::finished);
    QVERIFY(imageDone.wait(5000));
    QCOMPARE(image->error(), QNetworkReply::SslHandshakeFailedError);
    delete image;

    // Once the service shows its trusted certificate again, the queued
    // request gets through.
    m_fixture.service->setBadCertificate(false);
    // No second profileRequest() is made: the single result must come from the request issued at
    // the top of the test.
    QTRY_COMPARE(profile.count(), 1);
    QTRY_VERIFY(!network->connectionLost());
}

// Creates the folders in between, since QFile does not, and replaces an existing file, so data
// rows can reuse one name. The content is flushed when file goes out of scope on return; a caller
// can parse the path straight away.
QString tst_restHosts::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = m_files.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

void tst_restHosts::deploymentFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("apiBase");
    QTest::addColumn<QStringList>("caFiles"); // relative to the temporary folder
    QTest::addColumn<int>("caCount");
    const QByteArray tail = "[events]\nhost=events.example\nport=443\n[logUpload]\nhost=up\nport=2222\nuser=u\n";
    // Three rules in one row: the slash at the end of the base URL is dropped, blanks after the
    // comma in the list are ignored, and relative names are resolved against the INI file's
    // folder, here conf.
    QTest::newRow("relative and nested CA files")
        << ("[api]\nbaseUrl=https://api.example:8443/\n[tls]\ncaFiles=ca.pem, sub/other.pem\n" + tail) << true
        << QStringLiteral("https://api.example:8443")
        << QStringList{QStringLiteral("conf/ca.pem"), QStringLiteral("conf/sub/other.pem")} << 2;
    // A CA file that doesn't exist leaves the deployment valid: its path is still listed, but it
    // yields no certificate.
    QTest::newRow("missing CA file") << ("[api]\nbaseUrl=https://api.example\n[tls]\ncaFiles=gone.pem\n" + tail) << true
                                     << QStringLiteral("https://api.example")
                                     << QStringList{QStringLiteral("conf/gone.pem")} << 0;
    QTest::newRow("plain http refused") << ("[api]\nbaseUrl=http://api.example\n" + tail) << false << QString()
                                        << QStringList() << 0;
    QTest::newRow("no API base") << tail << false << QString() << QStringList() << 0;
}

void tst_restHosts::deploymentFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QFETCH(QString, apiBase);
    QFETCH(QStringList, caFiles);
    QFETCH(int, caCount);
    QFile ca(m_fixture.service->caFile());
    QVERIFY(ca.open(QIODevice::ReadOnly));
    const QByteArray caPem = ca.readAll();
    writeFile(QStringLiteral("conf/ca.pem"), caPem);
    // Both names hold the same PEM text, yet the first row expects a count of 2, so certificates
    // are counted per file and duplicates are not merged.
    writeFile(QStringLiteral("conf/sub/other.pem"), caPem);
    const QString path = writeFile(QStringLiteral("conf/deployment.ini"), content);

    const deployment read = deployment::fromFile(path);
    QCOMPARE(read.isValid(), valid);
    if (!valid)
        return;
    QCOMPARE(read.apiBaseUrl().toString(), apiBase);
    QStringList expected;
    for (const QString& file : qAsConst(caFiles))
        expected.append(m_files.filePath(file));
    QCOMPARE(read.caFiles(), expected);
    QCOMPARE(read.caCertificates().size(), caCount);
    QCOMPARE(read.eventsHost(), QStringLiteral("events.example"));
    QCOMPARE(read.logUploadPort(), quint16(2222));
    // REST trusts the system's store as well as the deployment's CAs.
    const QList<QSslCertificate> trusted = read.restConfiguration().caCertificates();
    // Strictly more, so the system's store must add at least one certificate. The row with no
    // readable CA file then still needs one, and the test needs a machine whose store isn't empty.
    QVERIFY(trusted.size() > caCount);
    for (const QSslCertificate& certificate : read.caCertificates())
        QVERIFY(trusted.contains(certificate));
}

void tst_restHosts::deploymentValues_data()
{
    QTest::addColumn<QByteArray>("upload"); // the [logUpload] lines
    QTest::addColumn<QString>("refusedKey"); // empty: the file is read
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("port");
    QTest::newRow("plain") << QByteArray("port=2222\npassword=s3cret\n") << QString() << "s3cret" << 2222;
    QTest::newRow("comment after the value")
        << QByteArray("port=2222 ; the server\npassword=s3cret   ; the upload account\n") << QString() << "s3cret"
        << 2222;
    // After the C++ escapes the file holds "ab,cd;e\\f\"g" in quotes. Reading it turns the doubled
    // backslash into one and \" into a plain quote, which gives ab,cd;e\f"g.
    QTest::newRow("quoted special characters")
        << QByteArray("port=2222\npassword=\"ab,cd;e\\\\f\\\"g\"\n") << QString() << "ab,cd;e\\f\"g" << 2222;
    // Unquoted, these characters have a meaning in INI files: a comma makes a list, a semicolon
    // starts a comment and a backslash starts an escape.
    QTest::newRow("comma") << QByteArray("password=ab,cd\n") << "logUpload/password" << QString() << 0;
    QTest::newRow("semicolon") << QByteArray("password=ab;cd\n") << "logUpload/password" << QString() << 0;
    QTest::newRow("backslash") << QByteArray("password=ab\\cd\n") << "logUpload/password" << QString() << 0;
    QTest::newRow("two quoted values") << QByteArray("password=\"a\",\"b\"\n") << "logUpload/password" << QString()
                                       << 0;
    // Ports are 16 bits wide, so 70000 is above the limit of 65535; cut down to 16 bits it would
    // turn into 4464.
    QTest::newRow("port too large") << QByteArray("port=70000\n") << "logUpload/port" << QString() << 0;
    QTest::newRow("port not a number") << QByteArray("port=abc\n") << "logUpload/port" << QString() << 0;
    QTest::newRow("port empty") << QByteArray("port=\n") << "logUpload/port" << QString() << 0;
}

void tst_restHosts::deploymentValues()
{
    // Values the INI syntax would change are refused with the key named,
    // never read as something else.
    QFETCH(QByteArray, upload);
    QFETCH(QString, refusedKey);
    QFETCH(QString, password);
    QFETCH(int, port);
    const QString path = writeFile(QStringLiteral("values/deployment.ini"),
                                   "[api]\nbaseUrl=https://api.example\n[logUpload]\nhost=up\nuser=u\n" + upload);
    // Has to be registered before the file is read. Qt Test fails the row if the critical message
    // never comes, so this also checks that the key is named.
    if (!refusedKey.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(refusedKey)));
    const deployment read = deployment::fromFile(path);
    QCOMPARE(read.isValid(), refusedKey.isEmpty());
    if (!read.isValid())
        return;
    QCOMPARE(read.logUploadPassword(), password);
    QCOMPARE(int(read.logUploadPort()), port);
}

void tst_restHosts::apiUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("api");
    // QUrl lowercases host names, so the spelling of the host makes no difference.
    QTest::newRow("same origin") << "https://api.example"
                                 << "https://API.example/user" << true;
    QTest::newRow("default port spelled out") << "https://api.example"
                                              << "https://api.example:443/user" << true;
    QTest::newRow("other port") << "https://api.example"
                                << "https://api.example:8443/user" << false;
    QTest::newRow("other scheme") << "https://api.example"
                                  << "http://api.example/user" << false;
    QTest::newRow("subdomain") << "https://api.example"
                               << "https://cdn.api.example/user" << false;
    // As plain text this URL starts with the base URL, so a prefix comparison would accept it; the
    // host has to match as a whole.
    QTest::newRow("suffix host") << "https://api.example"
                                 << "https://api.example.evil/user" << false;
    QTest::newRow("under the base path") << "https://api.example/v2"
                                         << "https://api.example/v2/user" << true;
    // Same trap in the path: /v2x begins with /v2 but is a different segment.
    QTest::newRow("beside the base path") << "https://api.example/v2"
                                          << "https://api.example/v2x/user" << false;
}

void tst_restHosts::apiUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, url);
    QFETCH(bool, api);
    // The file has an [api] section and nothing else, so these rows don't depend on any other
    // setting.
    const QString path = writeFile(QStringLiteral("api/deployment.ini"), "[api]\nbaseUrl=" + base.toUtf8() + "\n");
    QCOMPARE(deployment::fromFile(path).isApiUrl(QUrl(url)), api);
}

void tst_restHosts::builtInDeployment()
{
    // This run reads the file the environment names, read once at start.
    QCOMPARE(deployment::instance().fileName(), m_fixture.service->deploymentFile());
    QCOMPARE(deployment::instance().caFiles(), QStringList{m_fixture.service->caFile()});

    // Asked for directly, because this process runs with a file and instance() would return that
    // one.
    const deployment builtIn = deployment::builtIn();
    QVERIFY(builtIn.isValid());
    QCOMPARE(builtIn.apiBaseUrl(), QUrl(QStringLiteral("https://localhost:8443")));
    QCOMPARE(builtIn.portalBaseUrl(), QUrl(QStringLiteral("https://localhost:8443")));
    QCOMPARE(builtIn.eventsPort(), quint16(8444));
    QCOMPARE(builtIn.caFiles(), QStringList{deployment::localServiceFolder() + QStringLiteral("/ca.pem")});
    QVERIFY(builtIn.logUploadPassword().isEmpty());
}

// The class is defined in a .cpp file, so the code moc generates for it has to be included below,
// after the definition.
QTEST_MAIN(tst_restHosts)
#include "tst_resthosts.moc"
