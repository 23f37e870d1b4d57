// The liblinphone engine's sound side on PulseAudio's null devices: the
// device list, device choice, and tone players that end, repeat and stop.

#include "enginerecorder.h"
#include "sipengine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace sipengine;

namespace {

// A mono 16-bit PCM WAV file with a tone of the given length.
bool writeWav(const QString& path, int ms)
{
    // At 8000 samples a second, 300 ms make 2400 samples, or 4800 bytes of sound.
    const int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray pcm;
    pcm.resize(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 425 * i / rate));
        // WAV samples are stored low byte first.
        pcm[2 * i] = char(v & 0xff);
        pcm[2 * i + 1] = char((v >> 8) & 0xff);
    }
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size is everything after its own field: 4 bytes "WAVE", 24 of format chunk and 8 of
    // data header make 36, plus the samples. For 300 ms that is 4836. The format fields say PCM,
    // one channel, 8000 samples and 16000 bytes a second, 2 bytes a frame, 16 bits a sample.
    QByteArray wav = "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
                     le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
    QFile f(path);
    // A failed open or a short write both give false, and initTestCase() then stops the run.
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

// Streams this process plays into PulseAudio right now (-1 when pactl cannot tell).
int playingStreams()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), {"list", "sink-inputs"});
    // The tests compare the count with 0 or 1, so -1 makes them fail; a missing pactl cannot pass
    // for silence.
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return -1;
    // The closing quote belongs to the pattern: without it process 12 would also match the streams
    // of process 123.
    const QString mine = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    int n = 0;
    for (const QString& block : QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("Sink Input #")))
        if (block.contains(mine))
            ++n;
    return n;
}

bool isPulse(const AudioDevice& d)
{
    return QString::fromStdString(d.driver).contains(QLatin1String("pulse"), Qt::CaseInsensitive);
}

} // namespace

// One engine serves all the tests; only the recorded events are cleared between them. A test must
// therefore stop the tones it started, because playingStreams() counts those of the whole process.
class tst_SipEngineMedia : public QObject {
    Q_OBJECT

    std::unique_ptr<Engine> m_engine;
    EngineRecorder m_rec;
    QTemporaryDir m_dir;
    QString m_short; // 300 ms
    QString m_long;  // 2 s

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class. m_engine is then still null,
        // which is why cleanupTestCase() checks it.
        if (!QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native"))
            QSKIP("needs the PulseAudio null devices of scripts/headless");
        m_short = m_dir.filePath("short.wav");
        m_long = m_dir.filePath("long.wav");
        QVERIFY(writeWav(m_short, 300));
        QVERIFY(writeWav(m_long, 2000));
        m_engine = createLinphoneEngine();
        m_engine->setListener(&m_rec);
        QVERIFY(m_engine->create().ok());
        EngineConfig cfg;
        cfg.bindAddress = "127.0.0.1";
        QVERIFY(m_engine->init(cfg).ok());
        QVERIFY(m_engine->createTransport(TransportKind::Udp).ok());
        QVERIFY(m_engine->start().ok());
    }

    void cleanupTestCase()
    {
        if (m_engine)
            m_engine->destroy();
    }

    void init() { m_rec.clear(); }

    void deviceListHasTheDefaults()
    {
        const auto devices = m_engine->refreshDevices();
        QVERIFY(!devices.empty());
        for (const auto& d : devices) {
            QVERIFY(!d.name.empty());
            QVERIFY(d.inputCount + d.outputCount > 0);
        }
        const int capture = m_engine->defaultCaptureDevice();
        const int playback = m_engine->defaultPlaybackDevice();
        // Both defaults are positions in the list just fetched and must lie within it before they
        // are used as indexes below.
        QVERIFY(capture >= 0 && capture < int(devices.size()));
        QVERIFY(playback >= 0 && playback < int(devices.size()));
        QVERIFY(devices[size_t(capture)].inputCount > 0);
        QVERIFY(devices[size_t(playback)].outputCount > 0);
        // The defaults are PulseAudio's (timed), never the ALSA null device.
        QVERIFY2(isPulse(devices[size_t(capture)]), devices[size_t(capture)].driver.c_str());
        QVERIFY2(isPulse(devices[size_t(playback)]), devices[size_t(playback)].driver.c_str());
        // A fresh enumeration gives the same positions.
        const auto again = m_engine->refreshDevices();
        QCOMPARE(again.size(), devices.size());
        for (size_t i = 0; i < again.size(); ++i)
            QCOMPARE(again[i].id, devices[i].id);
    }

    void choosingDevices()
    {
        const auto devices = m_engine->devices();
        const int playback = m_engine->defaultPlaybackDevice();
        const int capture = m_engine->defaultCaptureDevice();
        // Negative numbers are accepted here although they name no position in the list.
        QVERIFY(m_engine->setSoundDevices(-1, -2).ok());
        QVERIFY(m_engine->setSoundDevices(capture, playback).ok());
        QVERIFY(m_engine->setRingerDevice(playback).ok());
        QVERIFY(m_engine->setRingerDevice(-1).ok());
        // The size of the list is the first position past its end, so this is the smallest number
        // that must be refused.
        QCOMPARE(m_engine->setSoundDevices(int(devices.size()), playback).code, error::NotFound);
        QCOMPARE(m_engine->setRingerDevice(int(devices.size()) + 3).code, error::NotFound);
        QVERIFY(m_engine->setCaptureVolume(150).ok());
        // Choosing devices must not change which one counts as the default.
        QCOMPARE(m_engine->defaultPlaybackDevice(), playback);
    }

    // The minimum times lie a little under the real lengths: 300 ms for one pass against 250, and
    // 900 ms for three against 800.
    void tonePlaysAndEnds_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("defaultDevice");
        QTest::addColumn<int>("minMs");
        QTest::newRow("once, default device") << 1 << true << 250;
        QTest::newRow("once, chosen device") << 1 << false << 250;
        QTest::newRow("three times") << 3 << true << 800;
    }

    void tonePlaysAndEnds()
    {
        QFETCH(int, repeat);
        QFETCH(bool, defaultDevice);
        QFETCH(int, minMs);
        QElapsedTimer clock;
        clock.start();
        const int id =
            m_engine->playTone(m_short.toStdString(), repeat, defaultDevice ? -1 : m_engine->defaultPlaybackDevice());
        QVERIFY(id > 0);
        QVERIFY2(m_rec.waitFor(QStringLiteral("tone-ended %1").arg(id), 8000), qPrintable(m_rec.events().join(", ")));
        // The null sink is timed: the sound took its time.
        QVERIFY2(clock.elapsed() >= minMs, qPrintable(QString::number(clock.elapsed())));
        // A repeated tone reports its end once, after the last pass, and not after each one.
        QCOMPARE(m_rec.events(), QStringList{QStringLiteral("tone-ended %1").arg(id)});
        // The stream may close a little after the end is reported, so the count is polled for up
        // to 3 seconds.
        QVERIFY(m_rec.waitUntil([] { return playingStreams() == 0; }, 3000)); // its stream is closed
        m_engine->stopTone(id);                                               // already gone: nothing happens
    }

    void loopingToneStopsFromThisThread()
    {
        // A repeat count of -1 loops until stopped. The one-second wait below covers about three
        // passes of the 300 ms file, and no end may be reported for them.
        const int id = m_engine->playTone(m_short.toStdString(), -1, -1);
        QVERIFY(id > 0);
        QTest::qWait(1000); // past the end of the file, more than once
        QVERIFY(m_rec.events().isEmpty());
        QCOMPARE(playingStreams(), 1); // still sounding
        m_engine->stopTone(id);
        // Longer than one pass of the file, so an end reported when the current pass runs out
        // would still be caught.
        QTest::qWait(400);
        QVERIFY(m_rec.events().isEmpty());
        QVERIFY(m_rec.waitUntil([] { return playingStreams() == 0; }, 3000));
    }

    void stoppedToneNeverReportsAnEnd()
    {
        const int id = m_engine->playTone(m_long.toStdString(), 1, -1);
        QVERIFY(id > 0);
        QTest::qWait(200);
        m_engine->stopTone(id);
        // With the 200 ms before the stop this makes 2400 ms, past the point where the 2-second
        // tone would have ended by itself.
        QTest::qWait(2200);
        QVERIFY(m_rec.events().isEmpty());
    }

    // A caller may start and stop tones under a lock that the callbacks take.
    void tonesNeverWaitForTheEngine()
    {
        QMutex lock;
        // The handler blocks the engine's thread until the lock is released. The recorder has to
        // note the event before it calls the handler, or the wait for "tone-ended" below could not
        // succeed.
        m_rec.toneHandler = [&lock](int) { QMutexLocker hold(&lock); };
        lock.lock();
        const int first = m_engine->playTone(m_short.toStdString(), 1, -1);
        QVERIFY(first > 0);
        // The engine's thread now waits in the callback for the lock held here.
        QVERIFY(m_rec.waitFor(QStringLiteral("tone-ended %1").arg(first)));
        QElapsedTimer clock;
        clock.start();
        // This tone loops, so it cannot end by itself and add an event. Starting and stopping it
        // must both return while the engine's thread is stuck.
        const int second = m_engine->playTone(m_short.toStdString(), -1, -1);
        m_engine->stopTone(second);
        const qint64 took = clock.elapsed();
        // The time is taken before the unlock but checked after it, since a failing check returns
        // at once and would leave the mutex locked.
        lock.unlock();
        // The handler refers to the local mutex and must be gone before this function returns.
        m_rec.toneHandler = nullptr;
        QVERIFY(second > 0);
        QVERIFY2(took < 500, qPrintable(QString::number(took)));
        QTest::qWait(600);
        QCOMPARE(m_rec.events(), QStringList{QStringLiteral("tone-ended %1").arg(first)});
        QVERIFY(m_rec.waitUntil([] { return playingStreams() == 0; }, 3000));
    }

    void unusableTone()
    {
        // A missing file, a device past the end of the list and a repeat count of 0 are each
        // refused with -1; real tone ids are above 0.
        QCOMPARE(m_engine->playTone(m_dir.filePath("missing.wav").toStdString(), 1, -1), -1);
        QCOMPARE(m_engine->playTone(m_short.toStdString(), 1, int(m_engine->devices().size()) + 5), -1);
        QCOMPARE(m_engine->playTone(m_short.toStdString(), 0, -1), -1);
    }
};

QTEST_GUILESS_MAIN(tst_SipEngineMedia)
#include "tst_sipengine_media.moc"
