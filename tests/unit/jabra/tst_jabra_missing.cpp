// Without the Jabra library the driver stays inert and the softphone works
// as usual. Built twice: with a path where no library is, and with a name
// that is not a full path (which would find one from the test's folder).
#include "headset/jabraservice.h"
#include "logcapture.h"
#include "softphonefixture.h"

#include <QtTest>

class tst_jabra_missing : public QObject {
    Q_OBJECT

private slots:
    void inertWithoutLibrary();
};

void tst_jabra_missing::inertWithoutLibrary()
{
    logcapture::install();
    QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    qputenv("RAVU_JABRA_LIBRARY", FAKE_JABRA_LIBRARY);
    softphone::useFakeEngine();
    jabraService* service = jabraService::instance();
    QVERIFY(!service->isLoaded());
    QVERIFY(logcapture::startsWith(QStringLiteral("jabra library not available")));

    logcapture::clear();
    service->initialize();
    QCOMPARE(logcapture::all(), QStringList());

    softphone::start();
    sipProxy* sip = sipProxy::instance();
    const int id = softphone::incoming();
    QVERIFY(id >= 0);
    sip->changeCurrentCallId(id);
    QVERIFY(sip->answerCall(id, 200));
    QCoreApplication::processEvents();
    QVERIFY(sip->hangupCall(id));
    QVERIFY(softphone::sent(id, "200"));
    QVERIFY(softphone::sent(id, "BYE"));
    QCOMPARE(service->firstDevice(), nullptr);
}

QTEST_MAIN(tst_jabra_missing)
#include "tst_jabra_missing.moc"
