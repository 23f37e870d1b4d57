// The log upload: the information file, the archive and its remote name,
// and the upload against a real SSH/SFTP server on the loopback, including
// a server with another host key, a refused password and no server at all.
#include "uploadserver.h"
#include "uploadstandins.h"

#include "core.h"
#include "modules/preferences.h"

#include <JlCompress.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kUser = QStringLiteral("upload");
const QString kPassword = QStringLiteral("tremorFig");
const QByteArray kLog = "2024-03-03T14:05:09.000 [Debug] <main> first line\nsecond line\n";

// Empty for a file that cannot be opened, so a comparison with expected content fails in that
// case.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One client, made in initTestCase(), serves all tests and keeps the deployment that names the
// first server's port and host key. Qt Test runs the slots in the order they are declared, and
// that order counts: the tests that need a successful upload come before those that replace the
// server, because nothing puts the first server back.
class tst_logupload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void remoteName_data();
    void remoteName();
    void infoFile();
    void uploadArrivesAndUnpacks();
    void linkedLogIsNotSent();
    void unsafeUserIdSendsNothing();
    void otherHostKeyGetsNoPassword();
    void refusedPassword();
    void serverGone();
    void unusableHostKeyRefuses_data();
    void unusableHostKeyRefuses();

private:
    void upload();
    QStringList uploads() const;
    void restartServer(const QString& password, const QByteArray& identity);

    QTemporaryDir m_folder;
    QString m_uploadDir;
    // Port and private key of the first server, kept so that a later server can take its place
    // under the same deployment.
    quint16 m_port = 0;
    QByteArray m_identity;
    std::unique_ptr<ravuservice::UploadServer> m_server;
    rootStandIn* m_root = nullptr;
    messageWindow* m_window = nullptr;
    preferencesPage* m_page = nullptr;
    preferences* m_prefs = nullptr;
};

// The server starts first because the deployment file needs its port and host key, and the file is
// named in the environment before core and the preferences are made.
void tst_logupload::initTestCase()
{
    // Points QStandardPaths to Qt's test locations instead of the user's own, which has to happen
    // before anything asks for a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_folder.isValid());
    m_uploadDir = m_folder.filePath(QStringLiteral("upload"));
    QVERIFY(QDir().mkpath(m_uploadDir));

    m_server = std::make_unique<ravuservice::UploadServer>(kUser, kPassword, m_uploadDir);
    QVERIFY(m_server->start());
    m_port = m_server->port();
    m_identity = m_server->identity();

    const QString deploymentPath = m_folder.filePath(QStringLiteral("deployment.ini"));
    QFile ini(deploymentPath);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Only the logUpload section names the server started above. The port fills %1 first; the
    // three texts then go in with a single arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    ini.write(QStringLiteral("[api]\nbaseUrl=https://localhost:1\n[events]\nhost=localhost\nport=1\n"
                             "[logUpload]\nhost=127.0.0.1\nport=%1\nuser=%2\npassword=%3\nhostKey=%4\n")
                  .arg(m_port)
                  .arg(kUser, kPassword, m_server->hostKey())
                  .toUtf8());
    ini.close();
    qputenv("RAVU_DEPLOYMENT", QFile::encodeName(deploymentPath));

    core::instance()->setOwnUserId(QStringLiteral("42"));
    m_root = new rootStandIn;
    m_window = new messageWindow(m_root);
    m_page = new preferencesPage(m_root);
    m_prefs = new preferences(m_root, m_root);
    // Emitted last, when the window, the page and the preferences all exist.
    emit m_root->preferencesReady();
}

// Runs before each test and each data row, so all of them start with the same log, an empty upload
// folder, a zeroed window counter and a valid user id.
void tst_logupload::init()
{
    const QString dataPath = core::instance()->dataPath();
    // linkedLogIsNotSent() leaves a link under this name. Opening it for writing would follow the
    // link and fill secret.txt, so the entry is removed first.
    QFile::remove(dataPath + QStringLiteral("/yod.log"));
    QFile log(dataPath + QStringLiteral("/yod.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(kLog);
    log.close();
    // Tests expect exactly one arrived file, so leftovers of an earlier upload would break their
    // count.
    for (const QString& name : uploads())
        QFile::remove(m_uploadDir + QLatin1Char('/') + name);
    m_window->shown = 0;
    // Takes back the "../42" that unsafeUserIdSendsNothing() sets.
    core::instance()->setOwnUserId(QStringLiteral("42"));
}

// Waits until the upload has really ended, as the window can be shown before that. Objects given
// to deleteLater() are then destroyed at once, so the check below sees the final state of the data
// folder.
void tst_logupload::cleanup()
{
    QTRY_VERIFY(!m_prefs->uploadRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every way out leaves no archive behind.
    QVERIFY(!QFile::exists(core::instance()->dataPath() + QStringLiteral("/yod.zip")));
}

// The old server goes first, because the new one listens on the same port, the one in the client's
// deployment. An empty password means no new server at all, and an empty identity makes one with a
// new host key.
void tst_logupload::restartServer(const QString& password, const QByteArray& identity)
{
    m_server.reset();
    if (password.isEmpty())
        return;
    m_server = std::make_unique<ravuservice::UploadServer>(kUser, password, m_uploadDir, identity);
    QVERIFY(m_server->start(m_port));
}

// Presses the page's upload button in effect and waits for the one message that reports the
// result, good or bad. The counter must be 0 beforehand: init() sees to that for the first upload,
// and a test that uploads twice resets it itself.
void tst_logupload::upload()
{
    emit m_page->uploadLogsFileRequest();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->shown, 1, 20000);
}

QStringList tst_logupload::uploads() const
{
    return QDir(m_uploadDir).entryList(QDir::Files);
}

// An empty expected path means that the id is refused. Ids of letters, digits, "-" and "_" pass in
// these rows; dots, slashes and blanks do not.
void tst_logupload::remoteName_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain id") << "42" << "/upload/42_2024.03.03_140509_yod.zip";
    QTest::newRow("letters and marks") << "a-B_9" << "/upload/a-B_9_2024.03.03_140509_yod.zip";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("parent folder") << "../42" << "";
    QTest::newRow("separator") << "4/2" << "";
    QTest::newRow("blank") << "4 2" << "";
}

void tst_logupload::remoteName()
{
    QFETCH(QString, userId);
    QFETCH(QString, expected);
    // A fixed time makes the whole name predictable: 3 March 2024, 14:05:09 becomes
    // "2024.03.03_140509" between the user id and "yod.zip".
    const QDateTime time(QDate(2024, 3, 3), QTime(14, 5, 9));
    QCOMPARE(preferences::remoteLogPath(userId, time), expected);
}

void tst_logupload::infoFile()
{
    core* c = core::instance();
    c->setUseJabraImplementation(true);
    c->setUsePlantronicsImplementation(false);
    const QStringList lines = QString::fromUtf8(preferences::infoText()).split(QLatin1Char('\n'));
    // Twelve lines, each ended by a line break, split into 13 parts, the last of them empty.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines.at(0), QStringLiteral("Branding: marovel"));
    QCOMPARE(lines.at(3), QStringLiteral("Name: Talvora"));
    QVERIFY(lines.at(4).startsWith(QLatin1String("User agent: ")));
    // Switched on, but no service made in this run.
    QCOMPARE(lines.at(6), QStringLiteral("Jabra activated: 1"));
    QCOMPARE(lines.at(7), QStringLiteral("Jabra is running: 0"));
    QCOMPARE(lines.at(8), QStringLiteral("Plantronics activated: 0"));
    QCOMPARE(lines.at(11), QStringLiteral("Sennheiser is running: unknown"));
}

void tst_logupload::uploadArrivesAndUnpacks()
{
    upload();
    QCOMPARE(m_window->property("header").toString(), QStringLiteral("Information"));
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Uploading log file finished"));
    QCOMPARE(m_window->property("key").toInt(), -1);
    QCOMPARE(m_window->property("cancelButtonVisible").toBool(), false);

    const QStringList arrived = uploads();
    QCOMPARE(arrived.size(), 1);
    // The time of the upload is not known here, so only its shape is checked, as in
    // "42_2024.03.03_140509_yod.zip". The 42 is the user id set in init().
    QVERIFY2(QRegularExpression(QStringLiteral("^42_\\d{4}\\.\\d\\d\\.\\d\\d_\\d{6}_yod\\.zip$"))
                 .match(arrived.first())
                 .hasMatch(),
             qPrintable(arrived.first()));

    QTemporaryDir unpacked;
    const QStringList files =
        JlCompress::extractDir(m_uploadDir + QLatin1Char('/') + arrived.first(), unpacked.path());
    // The archive holds just the log and the information file, and both have to match byte for
    // byte.
    QCOMPARE(files.size(), 2);
    QCOMPARE(readAll(unpacked.filePath(QStringLiteral("yod.log"))), kLog);
    QCOMPARE(readAll(unpacked.filePath(QStringLiteral("info.txt"))), preferences::infoText());
    // Unlike the archive, which cleanup() expects to be gone, the information file stays in the
    // data folder.
    QVERIFY(QFile::exists(core::instance()->dataPath() + QStringLiteral("/info.txt")));
}

// Puts a link to a file elsewhere in place of the log. The upload still succeeds, but the archive
// then holds info.txt alone: the link is neither followed nor packed.
void tst_logupload::linkedLogIsNotSent()
{
    const QString secret = m_folder.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a log");
    file.close();
    const QString log = core::instance()->dataPath() + QStringLiteral("/yod.log");
    QFile::remove(log);
    QVERIFY(QFile::link(secret, log));

    upload();
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Uploading log file finished"));
    const QStringList arrived = uploads();
    QCOMPARE(arrived.size(), 1);
    QTemporaryDir unpacked;
    const QStringList files =
        JlCompress::extractDir(m_uploadDir + QLatin1Char('/') + arrived.first(), unpacked.path());
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith(QLatin1String("info.txt")));
}

// For this id remoteLogPath() gives an empty path, as the "parent folder" row shows, so the user
// gets an error and nothing reaches the upload folder.
void tst_logupload::unsafeUserIdSendsNothing()
{
    core::instance()->setOwnUserId(QStringLiteral("../42"));
    upload();
    QCOMPARE(m_window->property("header").toString(), QStringLiteral("Error"));
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Invalid job when uploading log file"));
    QVERIFY(uploads().isEmpty());
}

// The server on the known port has the right password but a new host key, while the deployment
// still names the old one. The counter takes in requests of any kind, so 0 shows that the client
// left before it began to authenticate.
void tst_logupload::otherHostKeyGetsNoPassword()
{
    restartServer(kPassword, QByteArray());
    QVERIFY(m_server->hostKey() != QString());
    upload();
    QCOMPARE(m_window->property("header").toString(), QStringLiteral("Error"));
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Connection error when uploading log file"));
    QCOMPARE(m_server->authenticationAttempts(), 0);
    QVERIFY(uploads().isEmpty());
}

// Here the host key matches, so the client gets as far as the password, which differs from the
// deployment's.
void tst_logupload::refusedPassword()
{
    restartServer(QStringLiteral("otherWord"), m_identity);
    upload();
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Connection error when uploading log file"));
    // At least one, so that the test does not depend on how often the client tries.
    QVERIFY(m_server->passwordAttempts() >= 1);
    QVERIFY(uploads().isEmpty());
}

// Nothing listens on the deployment's port any more, so the connection itself fails.
void tst_logupload::serverGone()
{
    restartServer(QString(), QByteArray());
    upload();
    QCOMPARE(m_window->property("header").toString(), QStringLiteral("Error"));
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Connection error when uploading log file"));
    // A second try after the failure runs again instead of being ignored.
    m_window->shown = 0;
    upload();
    QCOMPARE(m_window->property("content").toString(), QStringLiteral("Connection error when uploading log file"));
}

// The rows go from no key over text that is not base64 and a type that does not exist to a
// well-formed key that belongs to another server.
void tst_logupload::unusableHostKeyRefuses_data()
{
    QTest::addColumn<QString>("hostKey");
    QTest::newRow("none configured") << QString();
    QTest::newRow("unreadable") << QStringLiteral("ssh-ed25519 notbase64!!");
    QTest::newRow("unknown type") << QStringLiteral("ssh-foo AAAA");
    QTest::newRow("another server's") << ravuservice::UploadServer::publicKeyOf(ravuservice::UploadServer::generateIdentity());
}

// Connects without the preferences, whose deployment is fixed, so that each row can bring its own
// expected key. Server, user and password are all right, which leaves the key as the only reason
// to fail.
void tst_logupload::unusableHostKeyRefuses()
{
    QFETCH(QString, hostKey);
    restartServer(kPassword, m_identity);
    QSsh::SshConnectionParameters parameters;
    parameters.host = QStringLiteral("127.0.0.1");
    parameters.port = m_port;
    parameters.userName = kUser;
    parameters.password = kPassword;
    parameters.hostKey = hostKey;
    QSsh::SshConnection connection(parameters);
    // Both spies are in place before the connection starts, so neither signal can be missed.
    QSignalSpy failed(&connection, &QSsh::SshConnection::error);
    QSignalSpy connected(&connection, &QSsh::SshConnection::connected);
    connection.connectToHost();
    QVERIFY(failed.wait(20000));
    QCOMPARE(connected.count(), 0);
    QCOMPARE(connection.errorState(), QSsh::SshHostKeyError);
    QVERIFY(connection.createSftpChannel().isNull());
    // Each row starts a new server, so the count covers this connection alone.
    QCOMPARE(m_server->authenticationAttempts(), 0);
}

QTEST_MAIN(tst_logupload)
#include "tst_logupload.moc"
