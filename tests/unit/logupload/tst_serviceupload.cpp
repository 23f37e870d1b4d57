// The local service's own log-upload server: the deployment it writes lets
// the client's upload through end to end, names that try to leave the upload
// folder are refused, the host key survives a restart, and a service whose
// server cannot listen still runs and names no key.
#include "localservice.h"
#include "uploadserver.h"
#include "uploadstandins.h"

#include "core.h"
#include "modules/preferences.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using ravuservice::LocalService;
using ravuservice::Settings;
using ravuservice::UploadServer;

namespace {

// Empty for a file that cannot be opened, just as for an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY needs a void function; on failure it marks the test as failed and leaves only this
// helper. The file is closed on return, so the content is on disk for the caller.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every file below folder with its content, links as their target.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // System adds links whose target is gone and Hidden adds dot files, so leftovers of these
    // kinds show up in a comparison too.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Recording the target instead of the content tells a link from a regular file that has
        // replaced it with the same bytes.
        files.insert(path, info.isSymLink() ? info.symLinkTarget().toUtf8() : readAll(path));
    }
    return files;
}

// Port 0 leaves the choice to the system; a restart passes the earlier number to get the same port
// again.
Settings settingsFor(const QString& stateDir, bool upload, quint16 uploadPort)
{
    Settings settings;
    settings.stateDir = stateDir;
    settings.uploadServer = upload;
    settings.uploadPort = uploadPort;
    return settings;
}

} // namespace

// The tests share one service and one client. The client keeps the deployment it was given at the
// start, so a restarted service has to come back with the same port, password and host key for it.
class tst_serviceupload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void deploymentNamesTheServer();
    void clientUploadArrives();
    void remoteNames_data();
    void remoteNames();
    void hostKeyKeptAcrossRestart();
    void noServerNoKey_data();
    void noServerNoKey();

private:
    // Sends a small file to remotePath with the deployment's parameters; the
    // error text of the job, or of the connection when it never got that far.
    QString sendFile(const QString& remotePath);
    void clientUpload();

    // The service's state folder, which outlives the service object so that a restarted one finds
    // its host key again.
    QTemporaryDir m_state;
    // Lies apart from the state folder and holds the file that the planted link points to.
    QTemporaryDir m_outside;
    // Holds the payload that sendFile() uploads, away from the folders whose content is compared.
    QTemporaryDir m_client;
    std::unique_ptr<LocalService> m_service;
    rootStandIn* m_root = nullptr;
    messageWindow* m_window = nullptr;
    preferencesPage* m_page = nullptr;
};

// The service goes first because its start writes the deployment, with the port and host key of
// the running upload server. The environment variable has to be set before core and the
// preferences are made.
void tst_serviceupload::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_state.isValid());
    QVERIFY(m_outside.isValid());
    m_service = std::make_unique<LocalService>(settingsFor(m_state.path(), true, 0));
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    QVERIFY(m_service->uploadServer());
    // The client reads its deployment once, from the file the service wrote.
    qputenv("RAVU_DEPLOYMENT", QFile::encodeName(m_service->deploymentFile()));

    core::instance()->setOwnUserId(QStringLiteral("42"));
    m_root = new rootStandIn;
    m_window = new messageWindow(m_root);
    m_page = new preferencesPage(m_root);
    new preferences(m_root, m_root);
    emit m_root->preferencesReady();
}

// Compares the written deployment with the running server, value by value, since the client knows
// the server only through this file.
void tst_serviceupload::deploymentNamesTheServer()
{
    QSettings ini(m_service->deploymentFile(), QSettings::IniFormat);
    const UploadServer* server = m_service->uploadServer();
    QVERIFY(server->port() != 0);
    QCOMPARE(ini.value(QStringLiteral("logUpload/port")).toUInt(), uint(server->port()));
    // The base64 part encodes a block that begins with the length of the type name in four bytes.
    // The length is 11, so the first three bytes are zero, and three zero bytes encode as "AAAA".
    QVERIFY(server->hostKey().startsWith(QLatin1String("ssh-ed25519 AAAA")));
    QCOMPARE(ini.value(QStringLiteral("logUpload/hostKey")).toString(), server->hostKey());
    QCOMPARE(ini.value(QStringLiteral("logUpload/user")).toString(), QStringLiteral("upload"));
    QVERIFY(!m_service->uploadPassword().isEmpty());
    QCOMPARE(ini.value(QStringLiteral("logUpload/password")).toString(), m_service->uploadPassword());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(m_state.filePath(QStringLiteral("upload-hostkey"))).constData(), &info), 0);
    // The mask drops the file type bits. What remains must let the owner read and write the
    // private key and give nobody else access.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
}

// A whole upload through the real preferences code, used before and after a restart of the
// service. It empties the upload folder and the window counter itself, so it can run more than
// once in a process.
void tst_serviceupload::clientUpload()
{
    const QString dataPath = core::instance()->dataPath();
    writeFile(dataPath + QStringLiteral("/yod.log"), "a line of the log\n");
    for (const QString& name : QDir(m_service->uploadFolder()).entryList(QDir::Files))
        QFile::remove(m_service->uploadFolder() + QLatin1Char('/') + name);
    m_window->shown = 0;
    emit m_page->uploadLogsFileRequest();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->shown, 1, 20000);
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Uploading log file finished"));
    const QStringList arrived = QDir(m_service->uploadFolder()).entryList(QDir::Files);
    QCOMPARE(arrived.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^42_\\d{4}\\.\\d\\d\\.\\d\\d_\\d{6}_yod\\.zip$"))
                 .match(arrived.first())
                 .hasMatch(),
             qPrintable(arrived.first()));
    // Zip archives begin with the letters "PK", which is enough here to tell that an archive
    // arrived and not an empty file.
    QVERIFY(readAll(m_service->uploadFolder() + QLatin1Char('/') + arrived.first()).startsWith("PK"));
}

void tst_serviceupload::clientUploadArrives()
{
    clientUpload();
}

// Talks to the server directly, because the preferences build their own remote name and could not
// send the paths tested here. Every text that starts with "no " means that the attempt ended
// before the server could judge the path; remoteNames() relies on that prefix.
QString tst_serviceupload::sendFile(const QString& remotePath)
{
    const QString local = m_client.filePath(QStringLiteral("payload.zip"));
    writeFile(local, "payload");
    QSettings ini(m_service->deploymentFile(), QSettings::IniFormat);
    QSsh::SshConnectionParameters parameters;
    parameters.host = ini.value(QStringLiteral("logUpload/host")).toString();
    parameters.port = quint16(ini.value(QStringLiteral("logUpload/port")).toUInt());
    parameters.userName = ini.value(QStringLiteral("logUpload/user")).toString();
    parameters.password = ini.value(QStringLiteral("logUpload/password")).toString();
    parameters.hostKey = ini.value(QStringLiteral("logUpload/hostKey")).toString();
    QSsh::SshConnection connection(parameters);
    // The spies are set up before the step they watch, here and for the channel below, so that a
    // quick signal is not lost. Their wait() also runs the event loop that the connection needs.
    QSignalSpy connected(&connection, &QSsh::SshConnection::connected);
    connection.connectToHost();
    if (!connected.wait(20000))
        return QStringLiteral("no connection: ") + connection.errorString();
    QSharedPointer<QSsh::SftpChannel> channel = connection.createSftpChannel();
    QSignalSpy initialized(channel.data(), &QSsh::SftpChannel::initialized);
    QSignalSpy finished(channel.data(), &QSsh::SftpChannel::finished);
    channel->initialize();
    if (!initialized.wait(20000))
        return QStringLiteral("no channel");
    // Overwriting is asked for so that "link.zip", which already exists, is not turned down merely
    // because the name is taken.
    if (channel->uploadFile(local, remotePath, QSsh::SftpOverwriteExisting) == QSsh::SftpInvalidJob)
        return QStringLiteral("no job");
    if (!finished.wait(20000))
        return QStringLiteral("no end");
    // The second argument of finished is the error text, which is empty when the upload succeeded.
    const QString error = finished.first().at(1).toString();
    return error.isEmpty() ? QString() : error;
}

// Only the first row may arrive. Most others try to leave the folder or to reach something below
// it by their path; in the last one the name is plain and the entry lying there is the problem, as
// it links to a file outside.
void tst_serviceupload::remoteNames_data()
{
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("arrivesAs"); // relative to the upload folder; empty: refused
    QTest::newRow("plain name") << "/upload/7_2024.01.02_030405_yod.zip" << "7_2024.01.02_030405_yod.zip";
    QTest::newRow("parent of the folder") << "/upload/../escape.zip" << "";
    QTest::newRow("two levels up") << "/upload/../../escape.zip" << "";
    QTest::newRow("sub folder") << "/upload/sub/x.zip" << "";
    QTest::newRow("the folder itself") << "/upload/" << "";
    QTest::newRow("dot dot") << "/upload/.." << "";
    QTest::newRow("another folder") << "/tmp/escape.zip" << "";
    QTest::newRow("relative") << "upload/x.zip" << "";
    QTest::newRow("doubled separator") << "/upload//x.zip" << "";
    QTest::newRow("link left in the folder") << "/upload/link.zip" << "";
}

// Takes a picture of the state folder and of the outside folder before and after the upload, so
// that a file written to an unexpected place is noticed wherever in them it lands.
void tst_serviceupload::remoteNames()
{
    QFETCH(QString, remotePath);
    QFETCH(QString, arrivesAs);
    const QString folder = m_service->uploadFolder();
    const QString target = m_outside.filePath(QStringLiteral("target.txt"));
    writeFile(target, "untouched");
    QFile::remove(folder + QStringLiteral("/link.zip"));
    // Made anew for each row and before the pictures are taken, so it belongs to the expected
    // content.
    QVERIFY(QFile::link(target, folder + QStringLiteral("/link.zip")));
    const QMap<QString, QByteArray> outsideBefore = snapshot(m_outside.path());
    QMap<QString, QByteArray> stateBefore = snapshot(m_state.path());

    const QString error = sendFile(remotePath);

    // A failed connection also gives an error text, and without this check the refused rows would
    // pass although the server never saw the path.
    QVERIFY2(!error.startsWith(QLatin1String("no ")), qPrintable(error));
    QMap<QString, QByteArray> stateAfter = snapshot(m_state.path());
    if (arrivesAs.isEmpty()) {
        QVERIFY(!error.isEmpty());
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // take() returns the content and removes the entry, so the rest can be compared with the
        // earlier picture. If the file had not arrived, the value would be empty and the
        // comparison would fail.
        QCOMPARE(stateAfter.take(folder + QLatin1Char('/') + arrivesAs), QByteArray("payload"));
        QFile::remove(folder + QLatin1Char('/') + arrivesAs);
    }
    // Nothing else changed, in the state folder or outside it.
    stateBefore.remove(folder + QLatin1Char('/') + arrivesAs);
    // For a refused row the key removed above is the folder with a bare slash, which names no
    // file, so the comparison covers everything.
    QCOMPARE(stateAfter, stateBefore);
    QCOMPARE(snapshot(m_outside.path()), outsideBefore);
    QCOMPARE(readAll(target), QByteArray("untouched"));
    QFile::remove(folder + QStringLiteral("/link.zip"));
}

void tst_serviceupload::hostKeyKeptAcrossRestart()
{
    const QString hostKey = m_service->uploadServer()->hostKey();
    const quint16 port = m_service->uploadServer()->port();
    // The old service has to be gone before the new one starts, or its server would still hold the
    // port.
    m_service.reset();
    // The same state folder brings back the key, and the fixed port keeps the client's deployment
    // valid.
    m_service = std::make_unique<LocalService>(settingsFor(m_state.path(), true, port));
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    QVERIFY(m_service->uploadServer());
    QCOMPARE(m_service->uploadServer()->hostKey(), hostKey);
    QSettings ini(m_service->deploymentFile(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("logUpload/hostKey")).toString(), hostKey);
    // The deployment the client read before the restart still gets through.
    clientUpload();
}

// In both rows no upload server runs: once because none was wanted, once because its port is
// occupied.
void tst_serviceupload::noServerNoKey_data()
{
    QTest::addColumn<bool>("asked");
    QTest::newRow("not asked for") << false;
    QTest::newRow("port taken") << true;
}

void tst_serviceupload::noServerNoKey()
{
    QFETCH(bool, asked);
    // Keeps the port busy for the whole test. It matters only in the "port taken" row, as the
    // other one never tries to listen for uploads.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    QTemporaryDir state;
    LocalService service(settingsFor(state.path(), asked, taken.serverPort()));
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    QVERIFY(service.isListening());
    QVERIFY(!service.uploadServer());
    QSettings ini(service.deploymentFile(), QSettings::IniFormat);
    // An empty key makes the client refuse to connect, as the "none configured" row of
    // tst_logupload shows, although a password is still written.
    QCOMPARE(ini.value(QStringLiteral("logUpload/hostKey")).toString(), QString());
    QVERIFY(!ini.value(QStringLiteral("logUpload/password")).toString().isEmpty());
    // A service that was not asked makes no host key either.
    QCOMPARE(QFile::exists(state.filePath(QStringLiteral("upload-hostkey"))), asked);
}

QTEST_MAIN(tst_serviceupload)
#include "tst_serviceupload.moc"
