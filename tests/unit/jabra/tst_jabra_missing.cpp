// Without the Jabra library the driver stays inert and the softphone works
// as usual.
#include "headset/jabraservice.h"
#include "softphonefixture.h"

#include <QtTest>

namespace {

QStringList s_log;
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    s_log.append(text);
    if (s_previous)
        s_previous(type, context, text);
}

} // namespace

class tst_jabra_missing : public QObject {
    Q_OBJECT

private slots:
    void inertWithoutLibrary();
};

void tst_jabra_missing::inertWithoutLibrary()
{
    s_previous = qInstallMessageHandler(capture);
    qputenv("RAVU_JABRA_LIBRARY", FAKE_JABRA_LIBRARY);
    softphone::useFakeEngine();
    jabraService* service = jabraService::instance();
    QVERIFY(!service->isLoaded());
    QVERIFY(std::any_of(s_log.cbegin(), s_log.cend(),
                        [](const QString& line) { return line.startsWith("jabra library not available"); }));

    s_log.clear();
    service->initialize();
    QCOMPARE(s_log, QStringList());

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
