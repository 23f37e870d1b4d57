// The Jabra driver on a library without the hook, mute and uninitialise
// functions: those commands are skipped, and a hook command that could not
// be sent waits for no echo.
#include "fakejabrahooks.h"
#include "headset/jabradevice.h"
#include "headset/jabraservice.h"
#include "logcapture.h"
#include "softphonefixture.h"

#include <QtTest>

class tst_jabra_partial : public QObject {
    Q_OBJECT

private slots:
    void missingExportsAreNull();
    void skippedHookCommandDoesNotHoldTheQueue();
};

void tst_jabra_partial::missingExportsAreNull()
{
    logcapture::install();
    qputenv("RAVU_JABRA_LIBRARY", FAKE_JABRA_LIBRARY);
    softphone::useFakeEngine();
    jabraService* service = jabraService::instance();
    QVERIFY(service->isLoaded());
    for (const char* line : {"Jabra_Uninitialize: false", "Jabra_SetOffHook: false", "Jabra_SetMute: false",
                             "Jabra_Initialize: true", "Jabra_SetRinger: true", "Jabra_SetOnline: true"})
        QVERIFY2(logcapture::contains(QString::fromLatin1(line)), line);
    service->initialize();
    QVERIFY(logcapture::contains(QStringLiteral("jabra library intialized")));
}

void tst_jabra_partial::skippedHookCommandDoesNotHoldTheQueue()
{
    FakeJabra fakeLibrary(QStringLiteral(FAKE_JABRA_LIBRARY));
    QVERIFY(fakeLibrary.loaded());
    // Long enough that only a queue that does not wait gets through.
    Device::setEchoTimeout(60000);
    jabraService* service = jabraService::instance();
    softphone::start();
    fakeLibrary.attach(3);
    QTRY_COMPARE(service->deviceIds(), QList<ushort>{3});

    // Neither hook command can be sent; the hang-up's work behind them runs
    // at once, and the online indicator goes off without any input.
    const int id = softphone::outgoing();
    QVERIFY(id >= 0);
    QVERIFY(softphone::fake()->remoteReject(softphone::slotOf(id), 486));
    QTRY_COMPARE(fakeLibrary.commands(), QStringList{"Online 3 0"});
    QVERIFY(logcapture::contains(QStringLiteral("Jabra_SetOffHook is not in the library; not sent")));

    // A later input is a button press again, not the echo of a command.
    const int next = softphone::incoming();
    QVERIFY(next >= 0);
    QTRY_COMPARE(fakeLibrary.commands(), (QStringList{"Online 3 0", "Ringer 3 1"}));
    sipProxy::instance()->changeCurrentCallId(next);
    QCoreApplication::processEvents();
    fakeLibrary.press(3, Jabra_HidInput_Hook, true);
    QTRY_VERIFY(softphone::sent(next, "200"));
}

QTEST_MAIN(tst_jabra_partial)
#include "tst_jabra_partial.moc"
