/*
 * Runs the local service inside the test process and checks that the deployment compiled into this
 * program trusts that service's CA, both for REST and for the event channel. initTestCase() starts
 * the service once, and the later slots share it through m_service. token() signs in over HTTPS
 * and is the first step of both connection checks, so a trust failure shows up there as an empty
 * token.
 */
#include "deployment.h"
#include "eventchannel.h"
#include "localservice.h"
#include "websocket.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// This program is built with a deployment whose CA is only in its own file;
// the local service here uses that CA. Nothing is read from the local
// service's folder, which holds no CA in this run.
class tst_embeddedDeployment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void trustsTheCompiledCertificates();
    void restReachesTheService();
    void eventChannelReachesTheService();

private:
    QByteArray token();

    // Declared before m_service, so it is destroyed after it: the service is gone before its
    // folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ravuservice::LocalService> m_service;
};

void tst_embeddedDeployment::initTestCase()
{
    // Test mode redirects the standard locations, so the folder looked at below is not the one of
    // a real installation.
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("RAVU_DEPLOYMENT");
    QVERIFY(m_dir.isValid());
    // The service takes the CA the build made, in a folder of this run.
    const QDir source(QStringLiteral(RAVU_SECOND_SERVICE_DIR));
    const QString state = m_dir.filePath(QStringLiteral("service"));
    QVERIFY(QDir().mkpath(state));
    // QDir::Files leaves out subfolders, and QFile::copy() never overwrites, so the target folder
    // has to be new.
    for (const QString& name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), state + QLatin1Char('/') + name));
    ravuservice::Settings settings;
    settings.stateDir = state;
    m_service = std::make_unique<ravuservice::LocalService>(settings);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    // Checked after the start, so it also shows that the service kept its CA in stateDir.
    QVERIFY(!QFileInfo::exists(deployment::localServiceFolder() + QStringLiteral("/ca.pem")));
}

void tst_embeddedDeployment::trustsTheCompiledCertificates()
{
    const deployment& current = deployment::instance();
    QVERIFY(current.isValid());
    QCOMPARE(current.fileName(), QStringLiteral(":/deployment/deployment.ini"));
    const QList<QSslCertificate> serviceCa = QSslCertificate::fromPath(m_service->caFile());
    QCOMPARE(serviceCa.size(), 1);
    // serviceCa holds exactly one certificate, so equality means that the deployment trusts this
    // CA and no other.
    QCOMPARE(current.caCertificates(), serviceCa);
    for (const QString& file : current.caFiles())
        QVERIFY2(file.startsWith(QStringLiteral(":/certificate/")), qPrintable(file));
}

QByteArray tst_embeddedDeployment::token()
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_service->baseUrl() + QStringLiteral("/oauth2/user-credentials")));
    request.setSslConfiguration(deployment::instance().restConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // Login and password are percent-encoded because a plain "&" would end the value and a plain
    // "+" would be read as a space.
    const QByteArray body = "grant_type=password&client_id=ravu.desktop&username=" +
                            QUrl::toPercentEncoding(m_service->demoLogin()) +
                            "&password=" + QUrl::toPercentEncoding(m_service->demoPassword());
    // Declared after the manager, so the reply is destroyed first.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(10000)) {
        qWarning() << "no reply to the sign-in";
        return QByteArray();
    }
    if (reply->error() != QNetworkReply::NoError)
        qWarning() << "sign-in failed:" << reply->errorString();
    // A body that is no JSON or lacks the key ends as an empty array here, which is why callers
    // test for empty.
    return QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("access_token")).toString().toUtf8();
}

void tst_embeddedDeployment::restReachesTheService()
{
    QVERIFY(!token().isEmpty());
}

void tst_embeddedDeployment::eventChannelReachesTheService()
{
    const QByteArray accessToken = token();
    QVERIFY(!accessToken.isEmpty());
    websocket channel;
    websocketTimings timings;
    timings.backoffUnit = 50;
    channel.setTimings(timings);
    QSignalSpy errors(&channel, &websocket::reconnectError);
    channel.setEndpoint(QStringLiteral("localhost"), m_service->eventChannel()->port(),
                        deployment::instance().caCertificates());
    channel.setToken(accessToken);
    // The service does the counting, so this passes only when the connection was made and the
    // token accepted.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->eventChannel()->authenticatedCount(), 1, 10000);
    QCOMPARE(errors.count(), 0);
}

QTEST_MAIN(tst_embeddedDeployment)
#include "tst_embeddeddeployment.moc"
