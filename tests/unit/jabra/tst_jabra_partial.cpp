// The Jabra driver on a library without the hook, mute and uninitialise
// functions: those commands are skipped, and a hook command still waits for
// the headset's next input.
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
    void skippedHookCommandStillWaits();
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

void tst_jabra_partial::skippedHookCommandStillWaits()
{
    FakeJabra fakeLibrary(QStringLiteral(FAKE_JABRA_LIBRARY));
    QVERIFY(fakeLibrary.loaded());
    jabraService* service = jabraService::instance();
    softphone::start();
    fakeLibrary.attach(3);
    QTRY_COMPARE(service->deviceIds(), QList<ushort>{3});

    const int id = softphone::outgoing();
    QVERIFY(id >= 0);
    QVERIFY(softphone::fake()->remoteReject(softphone::slotOf(id), 486));
    QTest::qWait(50);
    QCOMPARE(fakeLibrary.commands(), QStringList());

    // The first input stands for the going-off-hook echo, the second for
    // the going-on-hook one; only then is the online indicator switched off.
    fakeLibrary.press(3, Jabra_HidInput_Hook, true);
    QTest::qWait(50);
    QCOMPARE(fakeLibrary.commands(), QStringList());
    fakeLibrary.press(3, Jabra_HidInput_Hook, false);
    QTRY_COMPARE(fakeLibrary.commands(), QStringList{"Online 3 0"});
}

QTEST_MAIN(tst_jabra_partial)
#include "tst_jabra_partial.moc"
