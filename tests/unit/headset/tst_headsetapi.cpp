// The common headset frame with the real classes: the queue rule, the call
// event values, HeadsetApi's signals reaching a driver on its own thread,
// one initialisation per run, and the driver's thread ending at exit.
#include "headset/headsetapi.h"

#include <QPointer>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// What a test driver observed; outlives the driver, which is deleted later.
struct Observed {
    // Plain and unlocked: the queue tests that read it also process the queue on their own thread.
    QStringList log;
    // The counters and flags are atomic because the driver's slots set them on its thread while
    // the test polls them from another.
    std::atomic<int> initialized{0};
    std::atomic<int> connects{0};
    // When set, the driver's first slot waits for it: a driver that hangs.
    QSemaphore* hold = nullptr;
    std::atomic<bool> shutDown{false};
    std::atomic<int> incomingCallId{0};
    std::atomic<bool> incomingOnOwnThread{false};
};

// Opens the protected queue methods to the tests and notes the slot calls in Observed, which it
// shares with the test so that the notes can still be read after the driver is deleted.
class TestDriver : public AbstractHeadsetImplementation {
public:
    explicit TestDriver(std::shared_ptr<Observed> observed) : m_observed(std::move(observed)) {}
    ~TestDriver() override = default;

    using AbstractHeadsetImplementation::enqueue;
    using AbstractHeadsetImplementation::queueHead;
    using AbstractHeadsetImplementation::queueSize;
    QStringList& log() { return m_observed->log; }

private:
    void slotInitialize() override
    {
        // Counted before the possible wait, so a test that sees 1 knows that the driver has
        // entered this slot, even if it now hangs.
        ++m_observed->initialized;
        if (m_observed->hold)
            m_observed->hold->acquire();
    }
    void slotShutdown() override { m_observed->shutDown = true; }
    void slotConnect() override { ++m_observed->connects; }
    void slotDisconnect() override {}
    void slotIncomingCall(HeadsetIncomingCall call) override
    {
        // The flag is set before the id. The test waits for the id and then reads the flag, so the
        // other order could show it a stale value.
        m_observed->incomingOnOwnThread = QThread::currentThread() == workerThread();
        m_observed->incomingCallId = call.callId();
    }
    void slotInCallAccepted(HeadsetInCallAccepted) override {}
    void slotInCallRejected(HeadsetInCallRejected) override {}
    void slotOutgoingCall(HeadsetOutgoingCall) override {}
    void slotOutCallAccepted(HeadsetOutCallAccepted) override {}
    void slotOutCallRejected(HeadsetOutCallRejected) override {}
    void slotMuteHeadset(HeadsetMuteHeadset) override {}
    void slotUnmuteHeadset(HeadsetUnmuteHeadset) override {}

    std::shared_ptr<Observed> m_observed;
};

// "R" a request that waits for its acknowledgement, "L" local work that
// acknowledges itself, "A" an answer from the headset (made acknowledged).
class RequestItem : public HeadsetWorkToHeadset {
public:
    RequestItem(TestDriver* driver, QString name) : HeadsetWorkToHeadset(driver), m_driver(driver), m_name(name) {}
    void sendImplementation() override { m_driver->log() << "send " + m_name; }
    void ackImplementation() override { m_driver->log() << "ack " + m_name; }

protected:
    TestDriver* m_driver;
    QString m_name;
};

class LocalItem : public RequestItem {
public:
    using RequestItem::RequestItem;
    void sendImplementation() override
    {
        // Logs the sending first and then marks the item acknowledged, so the queue can finish it
        // in the same pass: "L:a" gives "send a", "ack a".
        RequestItem::sendImplementation();
        setShouldAck(true);
    }
};

class AnswerItem : public HeadsetWorkFromHeadset {
public:
    AnswerItem(TestDriver* driver, QString name) : HeadsetWorkFromHeadset(driver), m_driver(driver), m_name(name)
    {
        // An answer has nothing to wait for, so it is acknowledged from the start and is finished
        // as soon as it reaches the head.
        setShouldAck(true);
    }
    // Not expected to run, as items from the headset count as sent; a "send x" in the log would
    // make the row fail.
    void sendImplementation() override { m_driver->log() << "send " + m_name; }
    void ackImplementation() override { m_driver->log() << "answer " + m_name; }

private:
    TestDriver* m_driver;
    QString m_name;
};

// Turns a row's text into queued items. In "R:a L:b" the first letter picks the kind and mid(2)
// leaves the name, so this queues request a and then local item b.
void queueItems(TestDriver* driver, const QString& items)
{
    for (const QString& item : items.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.mid(2);
        switch (item.at(0).toLatin1()) {
        case 'R': driver->enqueue(new RequestItem(driver, name)); break;
        case 'L': driver->enqueue(new LocalItem(driver, name)); break;
        // Any letter other than R or L makes an answer; the rows use A.
        default: driver->enqueue(new AnswerItem(driver, name)); break;
        }
    }
}

} // namespace

class tst_headsetapi : public QObject {
    Q_OBJECT

private slots:
    void queueRule_data();
    void queueRule();
    void itemOrigins();
    void callEventValues();
    void signalsReachDriverThread();
    void initTwiceStartsOnce();
    void exitEndsThreadAndDeletesDriver();
    void shutdownDoesNotWaitForAHungDriver();
};

void tst_headsetapi::queueRule_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("firstPass");
    // The number of items still queued after the first pass, including the head that was sent but
    // not acknowledged.
    QTest::addColumn<int>("left");
    // After the head is acknowledged and the queue processed again.
    QTest::addColumn<QStringList>("secondPass");

    QTest::newRow("empty queue") << "" << QStringList{} << 0 << QStringList{};
    QTest::newRow("self-acked items complete in one pass")
        << "L:a L:b L:c" << QStringList{"send a", "ack a", "send b", "ack b", "send c", "ack c"} << 0 << QStringList{};
    // Sending a does not remove it, so three items are left. Its acknowledgement then frees b,
    // which completes itself, and c, which is sent and becomes the new head.
    QTest::newRow("request holds the items behind it")
        << "R:a L:b R:c" << QStringList{"send a"} << 3 << QStringList{"ack a", "send b", "ack b", "send c"};
    // Although x is acknowledged already, it may not overtake a: order in the queue comes before
    // readiness.
    QTest::newRow("answer waits behind an unacknowledged request")
        << "R:a A:x" << QStringList{"send a"} << 2 << QStringList{"ack a", "answer x"};
    QTest::newRow("answer at the head goes at once, never sent")
        << "A:x R:a" << QStringList{"answer x", "send a"} << 1 << QStringList{"ack a"};
    QTest::newRow("local work then a request")
        << "L:a R:b A:x" << QStringList{"send a", "ack a", "send b"} << 2 << QStringList{"ack b", "answer x"};
}

void tst_headsetapi::queueRule()
{
    QFETCH(QString, items);
    QFETCH(QStringList, firstPass);
    QFETCH(int, left);
    QFETCH(QStringList, secondPass);

    auto observed = std::make_shared<Observed>();
    // This driver is given to no HeadsetApi, so no worker thread is started and processQueue()
    // runs right here, which makes the log exact.
    TestDriver driver(observed);
    queueItems(&driver, items);
    driver.processQueue();
    QCOMPARE(observed->log, firstPass);
    QCOMPARE(driver.queueSize(), left);

    // Processing again without an acknowledgement changes nothing.
    driver.processQueue();
    QCOMPARE(observed->log, firstPass);

    // The second pass is compared on its own, without the entries of the first.
    observed->log.clear();
    // The head is null when the first pass emptied the queue; those rows expect an empty second
    // pass.
    if (HeadsetWork* head = driver.queueHead()) {
        // Whatever blocks the queue must be an item that was sent and now waits.
        QVERIFY(head->isSent());
        head->setShouldAck(true);
    }
    driver.processQueue();
    QCOMPARE(observed->log, secondPass);
}

void tst_headsetapi::itemOrigins()
{
    auto observed = std::make_shared<Observed>();
    TestDriver driver(observed);
    // The items live on the stack and are never queued, so only the state set by their
    // constructors is looked at.
    RequestItem toHeadset(&driver, "a");
    AnswerItem fromHeadset(&driver, "x");
    QCOMPARE(toHeadset.getOrigin(), HeadsetWork::TO_HEADSET);
    QVERIFY(!toHeadset.isSent());
    QVERIFY(!toHeadset.shouldAck());
    QCOMPARE(fromHeadset.getOrigin(), HeadsetWork::FROM_HEADSET);
    // An answer came from the headset, so it counts as sent without anything having been sent for
    // it.
    QVERIFY(fromHeadset.isSent());
}

void tst_headsetapi::callEventValues()
{
    // Without an argument the id is -1, which marks an event that belongs to no call.
    QCOMPARE(HeadsetIncomingCall().callId(), -1);
    QCOMPARE(HeadsetCallEnded().callId(), -1);
    QCOMPARE(HeadsetOutCallRejected(42).callId(), 42);
    // The reference keeps the temporary alive, and reading through the base type shows that the id
    // is held there and not only in the derived event.
    const HeadsetCallEvent& base = HeadsetInCallAccepted(5);
    QCOMPARE(base.callId(), 5);
}

void tst_headsetapi::signalsReachDriverThread()
{
    auto observed = std::make_shared<Observed>();
    {
        HeadsetApi api;
        auto* driver = new TestDriver(observed);
        api.addImplementation(driver);
        api.init();
        // Emitted on the test's thread. The slot has to run on the worker thread, which the driver
        // checks for itself.
        emit api.sigIncomingCall(HeadsetIncomingCall(7));
        QTRY_COMPARE(observed->incomingCallId.load(), 7);
        QVERIFY(observed->incomingOnOwnThread);
    }
}

void tst_headsetapi::initTwiceStartsOnce()
{
    auto observed = std::make_shared<Observed>();
    HeadsetApi api;
    auto* driver = new TestDriver(observed);
    api.addImplementation(driver);
    api.init();
    // The first start must be complete before the thread is noted and init() called again, or a
    // second start could not be told from a late first one.
    QTRY_COMPARE(observed->initialized.load(), 1);
    QThread* thread = driver->workerThread();
    api.init();
    // Everything queued to the driver before this has run once it returns.
    QVERIFY(QMetaObject::invokeMethod(driver, [] {}, Qt::BlockingQueuedConnection));
    // The count stays at 1 and the thread is the same one, so the second init() neither started
    // the driver again nor moved it.
    QCOMPARE(observed->initialized.load(), 1);
    QCOMPARE(driver->workerThread(), thread);
    QVERIFY(thread->isRunning());
    // The later sign-in lets the running driver connect again.
    QCOMPARE(observed->connects.load(), 1);
}

void tst_headsetapi::exitEndsThreadAndDeletesDriver()
{
    auto observed = std::make_shared<Observed>();
    // A QPointer turns null when its object is deleted, which lets the test see that the api
    // deleted the driver.
    QPointer<TestDriver> driver = new TestDriver(observed);
    {
        HeadsetApi api;
        api.addImplementation(driver);
        api.init();
        // Waits until the thread is really running, so that leaving the block covers the end of a
        // live thread.
        QTRY_COMPARE(observed->initialized.load(), 1);
    }
    QVERIFY(observed->shutDown);
    QVERIFY(!driver);

    // Exit before any sign-in: the thread never ran, the driver still goes.
    QPointer<TestDriver> idle = new TestDriver(observed);
    {
        HeadsetApi api;
        api.addImplementation(idle);
    }
    QVERIFY(!idle);

    // Without drivers, init and the end do nothing.
    HeadsetApi empty;
    empty.init();
    QVERIFY(empty.implementations().empty());
}

void tst_headsetapi::shutdownDoesNotWaitForAHungDriver()
{
    // Shortens the wait for a hung thread to 50 ms. The value is static and outlives this test, so
    // the last line puts 5000 back.
    HeadsetApi::setStopTimeoutForTesting(50);
    // It starts with no permits, so the first driver blocks in slotInitialize() until release() is
    // called below.
    QSemaphore hold;
    auto hung = std::make_shared<Observed>();
    hung->hold = &hold;
    auto fine = std::make_shared<Observed>();
    QPointer<TestDriver> stuck = new TestDriver(hung);
    QPointer<TestDriver> other = new TestDriver(fine);
    {
        HeadsetApi api;
        // The hung driver is added first, so the test also shows that waiting for it does not keep
        // the next one from being stopped.
        api.addImplementation(stuck);
        api.addImplementation(other);
        api.init();
        QTRY_COMPARE(hung->initialized.load(), 1);
        QTRY_COMPARE(fine->initialized.load(), 1);
        // Called directly, and the destructor follows at the end of the block; by then the list is
        // empty, so nothing is stopped twice.
        api.shutdown();
        QVERIFY(api.implementations().empty());
    }
    // The other driver stopped and went; the hung one is left, not deleted
    // under its running thread.
    QVERIFY(fine->shutDown);
    QVERIFY(!other);
    QVERIFY(stuck);
    QVERIFY(stuck->workerThread()->isRunning());

    hold.release();
    // Once released, the slot returns and the queued shutdown gets its turn. The thread must have
    // ended before the driver is deleted below.
    QVERIFY(stuck->workerThread()->wait(5000));
    QVERIFY(hung->shutDown);
    // The api has let go of this driver, so deleting it falls to the test.
    delete stuck;
    HeadsetApi::setStopTimeoutForTesting(5000);
}

QTEST_GUILESS_MAIN(tst_headsetapi)
#include "tst_headsetapi.moc"
