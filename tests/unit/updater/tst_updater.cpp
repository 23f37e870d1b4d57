// The updater: the portal's manifest and release notes, the skipped
// versions, the installer download with its SHA-1 check, and the start of
// the installer.
#include "../rest/restfixture.h"

#include "core.h"
#include "democompany.h"
#include "functions.h"
#include "installerlauncher.h"
#include "modules/updater.h"
#include "settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <memory>

namespace {

const QString kSkippedKey = QStringLiteral("preferences/skippedUpdates");

// Stands in for the update windows, the confirmation and the message window:
// the properties the updater writes, show()/hide(), and the signals it wires.
class windowStandIn : public QObject {
    Q_OBJECT
public:
    windowStandIn(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

    Q_INVOKABLE void show()
    {
        visible = true;
        ++shown;
    }
    Q_INVOKABLE void hide() { visible = false; }

    bool visible = false;
    int shown = 0;

signals:
    void skipThisVersion();
    void installUpdate();
    void cancel();
    void okClicked();
};

class recordingLauncher : public InstallerLauncher {
public:
    bool launch(const QString& packagePath) override
    {
        launched.append(packagePath);
        return result;
    }
    QStringList launched;
    bool result = true;
};

QByteArray manifest(const QJsonArray& versions)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("versions"), versions}}).toJson();
}

QJsonObject entry(const QString& version, const QString& branch, const QJsonArray& platforms)
{
    return {{QStringLiteral("version"), version},
            {QStringLiteral("branch"), branch},
            {QStringLiteral("platforms"), platforms}};
}

QJsonObject platform(const QString& tag, const QString& url, const QString& sha1 = QStringLiteral("00"))
{
    return {{QStringLiteral("platform"), tag},
            {QStringLiteral("url"), url},
            {QStringLiteral("sha1"), sha1},
            {QStringLiteral("length"), 10}};
}

QJsonObject win(const QString& version)
{
    return platform(QStringLiteral("Q_OS_WIN32"), QStringLiteral("https://portal.test/x/") + version + ".msi");
}

QJsonObject deb(const QString& version)
{
    return platform(QStringLiteral("Q_OS_LINUX"), QStringLiteral("https://portal.test/x/ravu_") + version + "_amd64.deb");
}

} // namespace

class tst_updater : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newerVersion_data();
    void newerVersion();
    void installerFileName_data();
    void installerFileName();
    void launcherArguments();
    void firstCheckOffersNewestStable();
    void offer_data();
    void offer();
    void releaseNotes_data();
    void releaseNotes();
    void skipStoredOnceAndHonoured();
    void skippedSettingRead();
    void downloadVerifyAndInstall();
    void validFileFoundWithoutDownload();
    void fileChangedBeforeStart();
    void launcherFailureReported();
    void badDownloadReported();
    void staleDownloadIgnored();
    void cancelStopsDownload();
    void cancelWithoutDownloadLeavesFlag();
    void speedAfterNoTime();

private:
    // A fresh updater with its windows; waits for the first check's offer.
    void makeUpdater(bool waitForOffer = true);
    QString downloads() const { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }
    void emitManifest(const QByteArray& body, const QString& branch, bool forced)
    {
        emit accessManager::instance()->updatesCheckingFinished(body, branch, forced);
    }

    restFixture m_fixture;
    QTemporaryDir m_home;
    recordingLauncher m_launcher;
    QObject* m_root = nullptr;
    windowStandIn* m_update = nullptr;
    windowStandIn* m_progress = nullptr;
    windowStandIn* m_confirm = nullptr;
    windowStandIn* m_message = nullptr;
    std::unique_ptr<updater> m_updater;
};

void tst_updater::initTestCase()
{
    // The installer goes to the Downloads folder of this HOME.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(m_fixture.start());
    QVERIFY(downloads().startsWith(m_home.path()));
    m_fixture.service->demo().setPacing({256 * 1024, 5});
    InstallerLauncher::setInstance(&m_launcher);
    core::instance()->setCurrentBranchName(QStringLiteral("stable"));
}

void tst_updater::init()
{
    removeSetting(kSkippedKey);
    QDir(downloads()).removeRecursively();
    m_launcher.launched.clear();
    m_launcher.result = true;
    core::instance()->setReleaseNotes(QString());
    m_fixture.service->clearRequests();
}

void tst_updater::cleanup()
{
    m_updater.reset();
    delete m_root;
    m_root = nullptr;
}

void tst_updater::makeUpdater(bool waitForOffer)
{
    m_updater.reset();
    delete m_root;
    m_root = new QObject;
    // The windows sit somewhere below the root, as in the main QML file.
    QObject* page = new QObject(m_root);
    m_update = new windowStandIn(QStringLiteral("updateWindow"), page);
    m_progress = new windowStandIn(QStringLiteral("downloadUpdateProgressWindow"), m_root);
    m_confirm = new windowStandIn(QStringLiteral("updateConfirmationWindow"), page);
    m_message = new windowStandIn(QStringLiteral("messageBoxWindow"), m_root);
    QSignalSpy notes(accessManager::instance(), &accessManager::releaseNotesFinished);
    m_updater = std::make_unique<updater>(m_root, nullptr);
    if (waitForOffer) {
        QVERIFY(notes.wait(5000));
        QVERIFY(m_update->visible);
    }
}

void tst_updater::newerVersion_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.10 > 1.9") << "1.10"
                                << "1.9" << true;
    QTest::newRow("1.9 < 1.10") << "1.9"
                                << "1.10" << false;
    QTest::newRow("more parts") << "1.3.0"
                                << "1.3" << true;
    QTest::newRow("fewer parts") << "1.3"
                                 << "1.3.0" << false;
    QTest::newRow("equal") << "1.3.1"
                           << "1.3.1" << false;
    QTest::newRow("non-number") << "1.a"
                                << "1.0" << false;
    QTest::newRow("empty part") << "1..2"
                                << "1.0.2" << false;
    QTest::newRow("empty") << ""
                           << "1.0" << false;
    QTest::newRow("major") << "2.0"
                           << "1.99.99" << true;
}

void tst_updater::newerVersion()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, newer);
    QCOMPARE(isNewerVersion(a, b), newer);
}

void tst_updater::installerFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "https://h/a/Talvora-1.4.0.msi"
                           << "Talvora-1.4.0.msi";
    QTest::newRow("blank") << "https://h/a/x%20y.msi"
                           << "x y.msi";
    QTest::newRow("query ignored") << "https://h/a/x.msi?a=/b"
                                   << "x.msi";
    QTest::newRow("no name") << "https://h/a/"
                             << "";
    QTest::newRow("dot dot") << "https://h/a/%2E%2E"
                             << "";
    QTest::newRow("encoded separator") << "https://h/a/..%2F..%2Fx.msi"
                                       << "x.msi";
    QTest::newRow("backslash") << "https://h/a/..%5C..%5Cx.msi"
                               << "";
}

void tst_updater::installerFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(::installerFileName(url), name);
}

void tst_updater::launcherArguments()
{
    QCOMPARE(DesktopInstallerLauncher::program(), QStringLiteral("xdg-open"));
    QCOMPARE(DesktopInstallerLauncher::arguments(QStringLiteral("/tmp/a b/\"x\".msi")),
             QStringList{QStringLiteral("/tmp/a b/\"x\".msi")});
}

void tst_updater::firstCheckOffersNewestStable()
{
    makeUpdater();
    QCOMPARE(m_update->property("newVersion").toString(), QStringLiteral("1.4.0 stable"));
    QCOMPARE(
        m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/talvora/x86/stable/new_version_updater.php")),
        1);
    QVERIFY(core::instance()->releaseNotes().contains(QStringLiteral("<b>1.4.0</b>")));
    QCOMPARE(m_message->shown, 0);
}

void tst_updater::offer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("offered"); // empty: nothing offered

    const QJsonObject mac = platform(QStringLiteral("Q_OS_MAC"), QStringLiteral("https://portal.test/x/mac.dmg"));
    QTest::newRow("stable equal to running") << manifest({entry("1.3.1", "stable", {deb("1.3.1")})}) << "stable"
                                             << "";
    QTest::newRow("stable newest wins") << manifest({entry("1.3.2", "stable", {deb("1.3.2")}),
                                                     entry("1.10.0", "stable", {deb("1.10.0")}),
                                                     entry("1.9.0", "stable", {deb("1.9.0")})})
                                        << "stable"
                                        << "1.10.0 stable";
    QTest::newRow("beta offered though older") << manifest({entry("1.2.0", "beta", {deb("1.2.0")})}) << "beta"
                                               << "1.2.0 beta";
    QTest::newRow("other branch ignored")
        << manifest({entry("2.0.0", "beta", {win("2.0.0")}), entry("1.3.0", "stable", {win("1.3.0")})}) << "stable"
        << "";
    QTest::newRow("other platform only") << manifest({entry("2.0.0", "stable", {mac})}) << "stable"
                                         << "";
    QTest::newRow("windows installer only") << manifest({entry("2.0.0", "stable", {mac, win("2.0.0")})}) << "stable"
                                            << "";
    QTest::newRow("debian package picked")
        << manifest({entry("2.0.0", "stable", {mac, win("2.0.0"), deb("2.0.0")})}) << "stable"
        << "2.0.0 stable";
    QTest::newRow("no package for this platform")
        << manifest({entry("2.0.0", "stable", {platform(QStringLiteral("Q_OS_LINUX"), QStringLiteral("https://portal.test/x/a.msi")),
                                              platform(QStringLiteral("Q_OS_LINUX"), QStringLiteral("https://portal.test/x/setup.sh")),
                                              platform(QStringLiteral("Q_OS_LINUX"), QStringLiteral("https://portal.test/x/.deb"))})})
        << "stable"
        << "";
    QTest::newRow("plain http refused") << manifest({entry("2.0.0", "stable",
                                                           {platform(QStringLiteral("Q_OS_LINUX"),
                                                                     QStringLiteral("http://portal.test/x/a.deb"))})})
                                        << "stable"
                                        << "";
    QTest::newRow("unsafe file name refused")
        << manifest({entry("2.0.0", "stable",
                           {platform(QStringLiteral("Q_OS_LINUX"), QStringLiteral("https://portal.test/x/%2E%2E"))})})
        << "stable"
        << "";
    QTest::newRow("missing keys")
        << QByteArray(R"({"versions":[{"version":"2.0.0"},{"branch":"stable"},{"version":"2.1","branch":"stable",)"
                      R"("platforms":[{"platform":"Q_OS_LINUX","url":"https://p/x.deb"}]}]})")
        << "stable"
        << "2.1 stable";
    QTest::newRow("not json") << QByteArray("<html>oops</html>") << "stable"
                              << "";
    QTest::newRow("versions not an array") << QByteArray(R"({"versions":{"1":2}})") << "stable"
                                           << "";
}

void tst_updater::offer()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, branch);
    QFETCH(QString, offered);
    makeUpdater();
    m_update->hide();
    m_update->setProperty("newVersion", QString());

    for (const bool forced : {false, true}) {
        m_message->shown = 0;
        QSignalSpy notes(accessManager::instance(), &accessManager::releaseNotesFinished);
        emitManifest(body, branch, forced);
        if (offered.isEmpty()) {
            QVERIFY(!notes.wait(300));
            QVERIFY(!m_update->visible);
            QCOMPARE(m_message->shown, forced ? 1 : 0);
            if (forced) {
                QCOMPARE(m_message->property("header").toString(), QStringLiteral("Information"));
                QCOMPARE(m_message->property("content").toString(), QStringLiteral("No new updates available"));
                QCOMPARE(m_message->property("key").toInt(), -1);
                QCOMPARE(m_message->property("cancelButtonVisible").toBool(), false);
            }
        } else {
            QVERIFY(notes.wait(5000));
            QCOMPARE(notes.first().at(1).toString(), branch);
            QVERIFY(m_update->visible);
            QCOMPARE(m_update->property("newVersion").toString(), offered);
            QCOMPARE(m_message->shown, 0);
        }
        m_update->hide();
    }
}

void tst_updater::releaseNotes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("html");
    const QString head =
        QStringLiteral("<html><head><style>a { color: #FF6C3C; }</style></head><body><h1>Changelog</h1>");
    const QString tail = QStringLiteral("</body></html>");
    QTest::newRow("sorted newest first")
        << QByteArray(R"({"versions":{"1.2":["a"],"1.10":["b","<a href=\"https://x\">c</a>"],"1.9":[]}})")
        << head + "<b>1.10</b><ol><li>b </li><li><a href=\"https://x\">c</a> </li></ol><b>1.9</b><ol></ol>" +
               "<b>1.2</b><ol><li>a </li></ol>" + tail;
    QTest::newRow("mark-up other than links is text")
        << QByteArray(R"({"versions":{"2.0":["<img src=\"http://x/a.png\"><b>bold</b> & more","<script>x()</script>"]}})")
        << head + "<b>2.0</b><ol><li>&lt;img src=&quot;http://x/a.png&quot;&gt;&lt;b&gt;bold&lt;/b&gt; &amp; more </li>" +
               "<li>&lt;script&gt;x()&lt;/script&gt; </li></ol>" + tail;
    QTest::newRow("only web and mail links stay links")
        << QByteArray(R"({"versions":{"2.0":["see <a href='javascript:alert(1)'>this</a> or )"
                      R"(<A HREF=\"mailto:a@b.c\"><i>mail</i></A>","<a href=\"file:///etc/passwd\">f</a>"]}})")
        << head + "<b>2.0</b><ol><li>see this or <a href=\"mailto:a@b.c\">mail</a> </li><li>f </li></ol>" + tail;
    QTest::newRow("version key escaped") << QByteArray(R"({"versions":{"<i>1</i>":[]}})")
                                         << head + "<b>&lt;i&gt;1&lt;/i&gt;</b><ol></ol>" + tail;
    QTest::newRow("not json") << QByteArray("nope") << head + tail;
    QTest::newRow("no versions") << QByteArray(R"({"other":1})") << head + tail;
}

void tst_updater::releaseNotes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, html);
    makeUpdater();
    for (const bool show : {false, true}) {
        m_update->hide();
        emit accessManager::instance()->releaseNotesFinished(body, QStringLiteral("stable"), show);
        QCOMPARE(core::instance()->releaseNotes(), html);
        QCOMPARE(m_update->visible, show);
    }
}

void tst_updater::skipStoredOnceAndHonoured()
{
    storeSetting(kSkippedKey, percentEncode(QStringLiteral("1.3.2;beta")));
    makeUpdater();
    emit m_update->skipThisVersion();
    const QByteArray stored = readSetting(kSkippedKey).toByteArray();
    QCOMPARE(stored, QByteArray("1.3.2%3Bbeta%7C1.4.0%3Bstable"));
    emit m_update->skipThisVersion();
    QCOMPARE(readSetting(kSkippedKey).toByteArray(), stored);

    // The next run skips 1.4.0; 1.3.1 is the running version: nothing.
    makeUpdater(false);
    QSignalSpy notes(accessManager::instance(), &accessManager::releaseNotesFinished);
    QVERIFY(!notes.wait(1000));
    QVERIFY(!m_update->visible);
    QVERIFY(m_updater->isUpdateSkipped(QStringLiteral("1.4.0"), QStringLiteral("stable")));
    QVERIFY(!m_updater->isUpdateSkipped(QStringLiteral("1.4.0"), QStringLiteral("beta")));
}

void tst_updater::skippedSettingRead()
{
    storeSetting(kSkippedKey, percentEncode(QStringLiteral("1.4.0;stable|1.5.0;beta|odd")));
    makeUpdater(false);
    QVERIFY(m_updater->isUpdateSkipped(QStringLiteral("1.4.0"), QStringLiteral("stable")));
    QVERIFY(m_updater->isUpdateSkipped(QStringLiteral("1.5.0"), QStringLiteral("beta")));
    QVERIFY(m_updater->isUpdateSkipped(QStringLiteral("odd"), QString()));
    QVERIFY(!m_updater->isUpdateSkipped(QStringLiteral("1.5.0"), QStringLiteral("stable")));
}

void tst_updater::downloadVerifyAndInstall()
{
    makeUpdater();
    QSignalSpy finished(accessManager::instance(), &accessManager::updateDownloadFinished);
    QSignalSpy quit(core::instance(), &core::quitRequest);
    emit m_update->installUpdate();
    QVERIFY(m_progress->visible);
    QVERIFY(!m_update->visible);
    QVERIFY(finished.wait(10000));
    QVERIFY(!m_progress->visible);
    QCOMPARE(m_progress->property("fileSize").toInt(), 1048576);
    QCOMPARE(m_progress->property("progress").toDouble(), 1.0);
    QVERIFY(m_confirm->visible);
    QCOMPARE(m_message->shown, 0);
    const QString file = downloads() + QStringLiteral("/ravu_1.4.0_amd64.deb");
    QCOMPARE(finished.first().at(2).toString(), file);
    QCOMPARE(QFileInfo(file).size(), 1048576);

    emit m_confirm->okClicked();
    QCOMPARE(m_launcher.launched, QStringList{file});
    QCOMPARE(quit.count(), 1);
}

void tst_updater::validFileFoundWithoutDownload()
{
    makeUpdater();
    QSignalSpy finished(accessManager::instance(), &accessManager::updateDownloadFinished);
    emit m_update->installUpdate();
    QVERIFY(finished.wait(10000));
    m_confirm->hide(); // "Later"

    m_fixture.service->clearRequests();
    m_update->show();
    emit m_update->installUpdate();
    QVERIFY(m_confirm->visible);
    QVERIFY(!m_update->visible);
    QVERIFY(!m_progress->visible);
    QTest::qWait(100);
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/talvora/x86/stable/ravu_1.4.0_amd64.deb")),
             0);
}

void tst_updater::fileChangedBeforeStart()
{
    makeUpdater();
    QSignalSpy finished(accessManager::instance(), &accessManager::updateDownloadFinished);
    QSignalSpy quit(core::instance(), &core::quitRequest);
    emit m_update->installUpdate();
    QVERIFY(finished.wait(10000));
    QVERIFY(m_confirm->visible);
    QFile file(finished.first().at(2).toString());
    QVERIFY(file.open(QIODevice::Append));
    file.write("tampered");
    file.close();

    emit m_confirm->okClicked();
    QVERIFY(m_launcher.launched.isEmpty());
    QCOMPARE(quit.count(), 0);
    QCOMPARE(m_message->property("content").toString(), QStringLiteral("Downloaded file did not pass validation test"));
}

void tst_updater::launcherFailureReported()
{
    makeUpdater();
    QSignalSpy finished(accessManager::instance(), &accessManager::updateDownloadFinished);
    QSignalSpy quit(core::instance(), &core::quitRequest);
    emit m_update->installUpdate();
    QVERIFY(finished.wait(10000));
    m_launcher.result = false;
    emit m_confirm->okClicked();
    QCOMPARE(m_launcher.launched.size(), 1);
    QCOMPARE(quit.count(), 0);
    QCOMPARE(m_message->property("header").toString(), QStringLiteral("Error"));
    QCOMPARE(m_message->property("content").toString(), QStringLiteral("Could not start update process"));
}

void tst_updater::badDownloadReported()
{
    makeUpdater();
    // The real installer, announced with another checksum.
    const QString url = m_fixture.service->baseUrl() + QStringLiteral("/talvora/x86/stable/ravu_1.4.0_amd64.deb");
    QSignalSpy notes(accessManager::instance(), &accessManager::releaseNotesFinished);
    emitManifest(
        manifest({entry("1.6.0", "stable", {platform(QStringLiteral("Q_OS_LINUX"), url, QStringLiteral("DEADBEEF"))})}),
        QStringLiteral("stable"), false);
    QVERIFY(notes.wait(5000));
    QSignalSpy finished(accessManager::instance(), &accessManager::updateDownloadFinished);
    emit m_update->installUpdate();
    QVERIFY(finished.wait(10000));
    QVERIFY(!m_progress->visible);
    QVERIFY(!m_confirm->visible);
    QCOMPARE(m_message->property("header").toString(), QStringLiteral("Error"));
    QCOMPARE(m_message->property("content").toString(), QStringLiteral("Downloaded file did not pass validation test"));
    emit m_confirm->okClicked();
    QVERIFY(m_launcher.launched.isEmpty());
}

void tst_updater::staleDownloadIgnored()
{
    makeUpdater();
    m_progress->show();
    emit accessManager::instance()->updateDownloadFinished(QStringLiteral("stable"), QStringLiteral("1.3.9"),
                                                           downloads() + QStringLiteral("/old.msi"));
    QVERIFY(!m_progress->visible);
    QVERIFY(!m_confirm->visible);
    QCOMPARE(m_message->shown, 0);
}

void tst_updater::cancelStopsDownload()
{
    m_fixture.service->demo().setPacing({16 * 1024, 30});
    makeUpdater();
    QSignalSpy finished(accessManager::instance(), &accessManager::updateDownloadFinished);
    QSignalSpy progress(accessManager::instance(), &accessManager::downloadingUpdateProgress);
    emit m_update->installUpdate();
    QVERIFY(progress.wait(5000));
    emit m_progress->cancel();
    QVERIFY(!m_progress->visible);
    QVERIFY(!finished.wait(1000));
    QCOMPARE(m_message->shown, 0);
    QVERIFY(!m_confirm->visible);
    m_fixture.service->demo().setPacing({256 * 1024, 5});

    // The next attempt downloads in full.
    m_update->show();
    emit m_update->installUpdate();
    QVERIFY(finished.wait(10000));
    QVERIFY(m_confirm->visible);
}

void tst_updater::cancelWithoutDownloadLeavesFlag()
{
    makeUpdater();
    m_progress->show();
    emit m_progress->cancel();
    QVERIFY(!m_progress->visible);
    QVERIFY(!accessManager::instance()->updateCancelled());
}

void tst_updater::speedAfterNoTime()
{
    m_fixture.service->demo().setPacing({16 * 1024, 30});
    makeUpdater();
    emit m_update->installUpdate();
    emit accessManager::instance()->downloadingUpdateProgress(3000);
    QVERIFY(QMetaObject::invokeMethod(m_updater.get(), "speedTimerTimeout"));
    // Started this very second: divided by one second, not by zero.
    const int speed = m_progress->property("kBps").toInt();
    QVERIFY2(speed == 3000 || speed == 1500, qPrintable(QString::number(speed)));
    emit m_progress->cancel();
    m_fixture.service->demo().setPacing({256 * 1024, 5});
}

QTEST_MAIN(tst_updater)
#include "tst_updater.moc"
