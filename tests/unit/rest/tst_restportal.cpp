// The update portal's installer download, streamed to a file in chunks with
// progress and cancel, and the two password requests, which are never sent
// again and report their end only once the service has answered.
#include "restfixture.h"

#include "core.h"
#include "democompany.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// Drives the REST client's installer download and its two password requests against the fixture's
// local service, which can be paced, slowed down or stopped. Results are checked from three sides:
// the signals the client emits, the file on disk and the requests the service recorded. A
// cancelled download emits no updateDownloadFinished, so initTestCase counts finished download
// replies in m_downloadsEnded and waitForDownloadEnd polls that count. The count must be zero
// before a download is started; init resets it, and a test that runs several downloads does so
// itself.
const QString kInstaller = QStringLiteral("/talvora/x86/stable/Talvora-1.4.0.msi");

// Lowercase hex, the form the manifest's sha1 is compared in. An unreadable file gives an empty
// result, which equals no real hash.
QByteArray sha1Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

} // namespace

class tst_restPortal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void streamedInChunks();
    void cancelBeforeFirstChunk();
    void cancelInTheMiddle();
    void errorPageWrittenAndAnnounced();
    void onlyHttpsDownloads_data();
    void onlyHttpsDownloads();
    void downloadNeverQueued();
    void passwordNeverSentAgain_data();
    void passwordNeverSentAgain();
    void passwordChangeReportedAfterAnswer();
    void refusedPasswordReported();

private:
    QString target(const QString& name) const { return m_files.filePath(name); }
    // Waits until the manager has finished the download's reply.
    bool waitForDownloadEnd(int timeoutMs = 10000);
    // Asks the service for the stable channel and returns the first platform entry of version
    // 1.4.0, or an empty object on a timeout or when the version isn't listed.
    QJsonObject manifestEntry();

    restFixture m_fixture;
    QTemporaryDir m_files;
    // Finished download replies since the last reset, however they ended.
    int m_downloadsEnded = 0;
};

void tst_restPortal::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    core::instance()->setProperty("ownUserId", m_fixture.service->demo().ownUserId());
    // The manager's own finished signal fires for success, error and cancel alike. The requestType
    // property picks the download out of the other replies.
    connect(accessManager::instance(), &QNetworkAccessManager::finished, this, [this](QNetworkReply* reply) {
        if (reply->property("requestType").toInt() == 91)
            ++m_downloadsEnded;
    });
    QVERIFY(m_fixture.signIn());
}

void tst_restPortal::init()
{
    m_fixture.service->clearRequests();
    // Faults stay set on the service, so the delayed PATCH of one test would otherwise slow down
    // the next.
    m_fixture.service->clearFaults();
    // 1 MiB in 64 KiB chunks, one every 60 ms: more than the network
    // stack's 100 ms between two progress reports.
    m_fixture.service->demo().setPacing({64 * 1024, 60});
    m_downloadsEnded = 0;
}

// Runs even when a test left early on a failed check, so a listener stopped there doesn't take the
// following tests down with it.
void tst_restPortal::cleanup()
{
    if (!m_fixture.service->isListening())
        QVERIFY(m_fixture.service->startListening());
}

// Polls a counter instead of waiting for a signal, so it also works when the download ended before
// the call. qWait runs the event loop, without which the reply could not progress. Returns false
// if nothing ended within the timeout.
bool tst_restPortal::waitForDownloadEnd(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_downloadsEnded == 0 && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    QTest::qWait(20); // the download's own end slot runs after the manager's
    return m_downloadsEnded > 0;
}

QJsonObject tst_restPortal::manifestEntry()
{
    accessManager* network = accessManager::instance();
    QSignalSpy checked(network, &accessManager::updatesCheckingFinished);
    network->updatesCheckRequest(QStringLiteral("stable"), false);
    if (!checked.wait(5000))
        return QJsonObject();
    // The signal's first argument is the raw JSON answer; the levels walked are versions, then
    // platforms.
    const QJsonArray versions = QJsonDocument::fromJson(checked.first().at(0).toByteArray())
                                    .object()
                                    .value(QStringLiteral("versions"))
                                    .toArray();
    for (const QJsonValue& version : versions)
        if (version.toObject().value(QStringLiteral("version")).toString() == QLatin1String("1.4.0"))
            return version.toObject().value(QStringLiteral("platforms")).toArray().first().toObject();
    return QJsonObject();
}

void tst_restPortal::streamedInChunks()
{
    const QJsonObject entry = manifestEntry();
    QVERIFY(!entry.isEmpty());
    accessManager* network = accessManager::instance();
    const QString file = target(QStringLiteral("stream.msi"));
    QSignalSpy finished(network, &accessManager::updateDownloadFinished);
    QList<qint64> received;
    QList<qint64> onDisk;
    // The slot runs directly inside the emit, so the size is taken at the very moment the progress
    // is announced. A new QFileInfo each time avoids a cached size.
    connect(network, &accessManager::downloadingUpdateProgress, this, [&](qlonglong bytes) {
        received.append(bytes);
        onDisk.append(QFileInfo(file).size());
    });
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"),
                                   entry.value(QStringLiteral("url")).toString(), file);
    QVERIFY(finished.wait(10000));
    // The lambda refers to local variables, so it has to be disconnected before they go out of
    // scope. The null slot removes all of this object's connections to the signal.
    disconnect(network, &accessManager::downloadingUpdateProgress, this, nullptr);

    QCOMPARE(finished.count(), 1);
    // The signal gives the channel first and then the version, the reverse of the request's
    // arguments.
    QCOMPARE(finished.first(), (QVariantList{QStringLiteral("stable"), QStringLiteral("1.4.0"), file}));
    // Several chunks, each on disk by the time its progress is reported.
    QVERIFY2(received.size() >= 4, qPrintable(QString::number(received.size())));
    QCOMPARE(onDisk, received);
    QVERIFY(std::is_sorted(received.begin(), received.end()));
    // The last report has to cover the whole file, as the manifest's length gives it.
    QCOMPARE(received.last(), qint64(entry.value(QStringLiteral("length")).toInt()));
    QCOMPARE(sha1Of(file), entry.value(QStringLiteral("sha1")).toString().toLatin1());
    QVERIFY(!network->updateCancelled());
}

void tst_restPortal::cancelBeforeFirstChunk()
{
    accessManager* network = accessManager::instance();
    QSignalSpy finished(network, &accessManager::updateDownloadFinished);
    QSignalSpy progress(network, &accessManager::downloadingUpdateProgress);
    const QString url = m_fixture.service->baseUrl() + kInstaller;

    // A cancel with no download running belongs to none: the next one runs.
    network->cancelUpdateDownload();
    const QString first = target(QStringLiteral("first.msi"));
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"), url, first);
    QVERIFY(finished.wait(10000));
    // The full size shows that the stray cancel did not cut this download short.
    QCOMPARE(QFileInfo(first).size(), qint64(1024 * 1024));

    // Cancelled before any byte arrived: nothing written, nothing announced.
    finished.clear();
    progress.clear();
    // The first download has already been counted; without the reset the wait below would return
    // before the second one ended.
    m_downloadsEnded = 0;
    const QString second = target(QStringLiteral("second.msi"));
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"), url, second);
    // No event loop runs between the request and the cancel, so no data can have been delivered
    // yet. The missing file checked below shows that nothing is created on disk before the first
    // chunk.
    network->cancelUpdateDownload();
    QVERIFY(waitForDownloadEnd());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(progress.count(), 0);
    QVERIFY(!QFileInfo::exists(second));
    QVERIFY(!network->updateCancelled());
    QCOMPARE(network->pendingCount(), 0);

    // The next download starts with the flag cleared.
    const QString third = target(QStringLiteral("third.msi"));
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"), url, third);
    QVERIFY(finished.wait(10000));
    // Comparing with the first file is enough, since its full size was checked above.
    QCOMPARE(sha1Of(third), sha1Of(first));
}

void tst_restPortal::cancelInTheMiddle()
{
    accessManager* network = accessManager::instance();
    QSignalSpy finished(network, &accessManager::updateDownloadFinished);
    const QString file = target(QStringLiteral("middle.msi"));
    qint64 lastReported = 0;
    // Cancels from inside the progress signal, while the client is still handling a chunk. The
    // limit is two chunks, 131072 bytes, so some data is surely on disk and most of the 1 MiB is
    // still to come.
    connect(network, &accessManager::downloadingUpdateProgress, this, [&](qlonglong bytes) {
        lastReported = bytes;
        if (bytes >= 2 * 64 * 1024)
            network->cancelUpdateDownload();
    });
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"),
                                   m_fixture.service->baseUrl() + kInstaller, file);
    QVERIFY(waitForDownloadEnd());
    disconnect(network, &accessManager::downloadingUpdateProgress, this, nullptr);

    QCOMPARE(finished.count(), 0);
    // What came before the cancel stays in the closed file.
    QVERIFY(lastReported >= 2 * 64 * 1024 && lastReported < 1024 * 1024);
    // Equal sizes mean that nothing was written after the last report, so no chunk slipped in
    // behind the cancel.
    QCOMPARE(QFileInfo(file).size(), lastReported);
    QFile partial(file);
    QVERIFY(partial.open(QIODevice::ReadOnly));
    QVERIFY(partial.readAll().startsWith("Talvora 1.4.0 demo installer"));
    QVERIFY(!network->updateCancelled());
    QCOMPARE(network->pendingCount(), 0);
}

// An HTTP error is still an answer: the download ends through the normal signal, the connection
// doesn't count as lost and nothing is left to send again.
void tst_restPortal::errorPageWrittenAndAnnounced()
{
    accessManager* network = accessManager::instance();
    QSignalSpy finished(network, &accessManager::updateDownloadFinished);
    QSignalSpy lost(network, &accessManager::connectionError);
    const QString file = target(QStringLiteral("missing.msi"));
    network->downloadUpdateRequest(QStringLiteral("9.9.9"), QStringLiteral("stable"),
                                   m_fixture.service->baseUrl() + QStringLiteral("/talvora/x86/stable/none.msi"), file);
    QVERIFY(finished.wait(10000));
    // The page is the file now; the SHA-1 check rejects it later.
    QFile page(file);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("not_found"));
    QCOMPARE(lost.count(), 0);
    QCOMPARE(network->pendingCount(), 0);
}

void tst_restPortal::onlyHttpsDownloads_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("http") << QStringLiteral("http://localhost:%1") + kInstaller;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    // Has the right scheme but an empty host, so checking for https alone would let it pass. The
    // next row is a relative URL with neither scheme nor host.
    QTest::newRow("no host") << QStringLiteral("https:///x.msi");
    QTest::newRow("not a URL") << QStringLiteral("Talvora-1.4.0.msi");
}

void tst_restPortal::onlyHttpsDownloads()
{
    QFETCH(QString, url);
    // Fills in the service's port for the http row; the other rows have no placeholder and stay as
    // they are.
    url.replace(QStringLiteral("%1"), QString::number(m_fixture.service->port()));
    accessManager* network = accessManager::instance();
    QSignalSpy finished(network, &accessManager::updateDownloadFinished);
    const QString file = target(QStringLiteral("refused.msi"));
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"), url, file);
    // Refused at once, and announced so that the file check reports it.
    QCOMPARE(finished.count(), 1);
    // Gives a request that was sent after all the time to arrive before the records are checked.
    QTest::qWait(100);
    QCOMPARE(m_fixture.service->requests().size(), 0);
    QVERIFY(!QFileInfo::exists(file));
}

// A download that can't connect still emits updateDownloadFinished, so whoever waits for it gets
// an end. It must not join the pending requests, as a later resend would fetch the installer
// unasked.
void tst_restPortal::downloadNeverQueued()
{
    accessManager* network = accessManager::instance();
    QSignalSpy finished(network, &accessManager::updateDownloadFinished);
    const QString url = m_fixture.service->baseUrl() + kInstaller;
    m_fixture.service->stopListening();
    network->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"), url,
                                   target(QStringLiteral("offline.msi")));
    QVERIFY(finished.wait(10000));
    QCOMPARE(network->pendingCount(), 0);
    QVERIFY(m_fixture.service->startListening());
    // Five resend intervals with the service reachable again: a queued request would have arrived
    // by now.
    QTest::qWait(5 * network->timings().resendInterval);
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), kInstaller), 0);
}

void tst_restPortal::passwordNeverSentAgain_data()
{
    QTest::addColumn<bool>("change");
    QTest::newRow("test") << false;
    QTest::newRow("change") << true;
}

// Covers both password calls with the service down. Each must fail exactly once, and the count is
// taken after the waiting time, so a late second report would show as well. No request may reach
// the service once it listens again.
void tst_restPortal::passwordNeverSentAgain()
{
    QFETCH(bool, change);
    accessManager* network = accessManager::instance();
    QSignalSpy failed(network, &accessManager::passwordRequestFailed);
    QSignalSpy changed(network, &accessManager::changePasswordFinished);
    m_fixture.service->stopListening();
    if (change)
        network->changePasswordRequest(QStringLiteral("Long&Winding=Road+1%"));
    else
        network->testPassword(QStringLiteral("Long&Winding=Road+1%"));
    QVERIFY(failed.wait(10000));
    QCOMPARE(network->pendingCount(), 0);
    QVERIFY(m_fixture.service->startListening());
    QTest::qWait(5 * network->timings().resendInterval);
    QCOMPARE(m_fixture.service->requests().size(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(failed.count(), 1);
}

void tst_restPortal::passwordChangeReportedAfterAnswer()
{
    accessManager* network = accessManager::instance();
    QSignalSpy changed(network, &accessManager::changePasswordFinished);
    QSignalSpy failed(network, &accessManager::passwordRequestFailed);
    // The answer is held back for 400 ms and the signal is checked after 150 ms. A client that
    // reported success on sending would be caught there, with 250 ms to spare.
    ravuservice::Fault slow;
    slow.delayMs = 400;
    m_fixture.service->setFault(QStringLiteral("PATCH"), QStringLiteral("/user/{userId}"), slow);
    network->changePasswordRequest(QStringLiteral("Long&Winding=Road+1%"));
    QTest::qWait(150);
    QCOMPARE(changed.count(), 0);
    QVERIFY(changed.wait(5000));
    QCOMPARE(failed.count(), 0);
    // Sent once, with the password readable by the service.
    const auto seen = m_fixture.service->requests(QStringLiteral("PATCH"), QStringLiteral("/user/1"));
    QCOMPARE(seen.size(), 1);
    // The four special characters are percent-encoded: & to %26, = to %3D, + to %2B and % to %25.
    // Sent raw in a form body, & would end the value and + would be read as a space.
    QCOMPARE(seen.first().body, QByteArray("password=Long%26Winding%3DRoad%2B1%25"));
}

// Here the service does answer, but with a refusal. It comes through the same signal as a lost
// connection, with a text as its first argument, and the request isn't kept for another try.
void tst_restPortal::refusedPasswordReported()
{
    accessManager* network = accessManager::instance();
    QSignalSpy changed(network, &accessManager::changePasswordFinished);
    QSignalSpy failed(network, &accessManager::passwordRequestFailed);
    network->changePasswordRequest(QStringLiteral("123456"));
    QVERIFY(failed.wait(5000));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("The service refused the password."));
    QCOMPARE(network->pendingCount(), 0);
}

QTEST_MAIN(tst_restPortal)
#include "tst_restportal.moc"
