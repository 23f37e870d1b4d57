#pragma once

#include <QMetaType>
#include <QObject>
#include <QQueue>
#include <QThread>

#include <vector>

// A softphone call event as the headset drivers see it.
class HeadsetCallEvent {
public:
    HeadsetCallEvent() = default;
    explicit HeadsetCallEvent(int callId) : m_callId(callId) {}
    int callId() const { return m_callId; }

private:
    int m_callId = -1;
};

#define RAVU_HEADSET_CALL_EVENT(Name)                                                                                  \
    class Name : public HeadsetCallEvent {                                                                             \
    public:                                                                                                            \
        Name() = default;                                                                                              \
        explicit Name(int callId) : HeadsetCallEvent(callId) {}                                                        \
    };

RAVU_HEADSET_CALL_EVENT(HeadsetIncomingCall)
RAVU_HEADSET_CALL_EVENT(HeadsetInCallAccepted)
RAVU_HEADSET_CALL_EVENT(HeadsetInCallRejected)
RAVU_HEADSET_CALL_EVENT(HeadsetOutgoingCall)
RAVU_HEADSET_CALL_EVENT(HeadsetOutCallAccepted)
RAVU_HEADSET_CALL_EVENT(HeadsetOutCallRejected)
RAVU_HEADSET_CALL_EVENT(HeadsetCallEnded)
#undef RAVU_HEADSET_CALL_EVENT

// Mute and unmute act on the whole softphone, not on one call.
struct HeadsetMuteHeadset {};
struct HeadsetUnmuteHeadset {};

Q_DECLARE_METATYPE(HeadsetIncomingCall)
Q_DECLARE_METATYPE(HeadsetInCallAccepted)
Q_DECLARE_METATYPE(HeadsetInCallRejected)
Q_DECLARE_METATYPE(HeadsetOutgoingCall)
Q_DECLARE_METATYPE(HeadsetOutCallAccepted)
Q_DECLARE_METATYPE(HeadsetOutCallRejected)
Q_DECLARE_METATYPE(HeadsetCallEnded)
Q_DECLARE_METATYPE(HeadsetMuteHeadset)
Q_DECLARE_METATYPE(HeadsetUnmuteHeadset)

class AbstractHeadsetImplementation;

// One unit of ordered work in a driver's queue.
class HeadsetWork {
public:
    enum WORK_ORIGIN { TO_HEADSET = 0, FROM_HEADSET = 1 };

    explicit HeadsetWork(AbstractHeadsetImplementation* implementation) : m_implementation(implementation) {}
    virtual ~HeadsetWork() = default;
    HeadsetWork(const HeadsetWork&) = delete;
    HeadsetWork& operator=(const HeadsetWork&) = delete;

    virtual WORK_ORIGIN getOrigin() const = 0;
    virtual void sendImplementation() = 0;
    virtual void ackImplementation() = 0;

    void setSent(bool sent) { m_isSent = sent; }
    void setShouldAck(bool shouldAck) { m_shouldAck = shouldAck; }
    bool isSent() const { return m_isSent; }
    bool shouldAck() const { return m_shouldAck; }

protected:
    AbstractHeadsetImplementation* implementation() const { return m_implementation; }

private:
    bool m_isSent = false;
    bool m_shouldAck = false;
    AbstractHeadsetImplementation* m_implementation;
};

// Work that goes to the headset or is done for it.
class HeadsetWorkToHeadset : public HeadsetWork {
public:
    using HeadsetWork::HeadsetWork;
    WORK_ORIGIN getOrigin() const override;
};

// The answer to a request that came from the headset: that request has
// already arrived, so the item starts out sent.
class HeadsetWorkFromHeadset : public HeadsetWork {
public:
    explicit HeadsetWorkFromHeadset(AbstractHeadsetImplementation* implementation);
    WORK_ORIGIN getOrigin() const override;
};

// A headset driver that runs on a thread of its own and works through an
// ordered queue, one acknowledged step at a time. The queue and everything
// else of the driver are touched only from that thread.
class AbstractHeadsetImplementation : public QObject {
    Q_OBJECT
    friend class HeadsetApi;

public:
    explicit AbstractHeadsetImplementation(QObject* parent = nullptr);
    ~AbstractHeadsetImplementation() override = 0;

    QThread* workerThread() { return &m_thread; }

    // Works from the head of the queue until an item waits for its
    // acknowledgement or the queue is empty.
    virtual void processQueue();

protected:
    void enqueue(HeadsetWork* work) { m_queue.enqueue(work); }
    HeadsetWork* queueHead() const { return m_queue.isEmpty() ? nullptr : m_queue.head(); }
    int queueSize() const { return m_queue.size(); }

private slots:
    virtual void slotInitialize() = 0;
    virtual void slotShutdown() = 0;
    virtual void slotConnect() = 0;
    virtual void slotDisconnect() = 0;
    virtual void slotIncomingCall(HeadsetIncomingCall call) = 0;
    virtual void slotInCallAccepted(HeadsetInCallAccepted call) = 0;
    virtual void slotInCallRejected(HeadsetInCallRejected call) = 0;
    virtual void slotOutgoingCall(HeadsetOutgoingCall call) = 0;
    virtual void slotOutCallAccepted(HeadsetOutCallAccepted call) = 0;
    virtual void slotOutCallRejected(HeadsetOutCallRejected call) = 0;
    virtual void slotMuteHeadset(HeadsetMuteHeadset mute) = 0;
    virtual void slotUnmuteHeadset(HeadsetUnmuteHeadset unmute) = 0;

private:
    void handBack();

    QThread m_thread;
    QQueue<HeadsetWork*> m_queue;
};

// The one holder of the headset drivers: starts their threads after sign-in
// and stops them at exit.
class HeadsetApi : public QObject {
    Q_OBJECT
public:
    explicit HeadsetApi(QObject* parent = nullptr);
    ~HeadsetApi() override;

    void addImplementation(AbstractHeadsetImplementation* implementation);
    // After every sign-in: starts the drivers' threads, or lets running
    // drivers connect again.
    void init();
    // Stops every driver's thread and deletes the drivers, waiting a bounded
    // time for each; a driver whose thread does not end is left alone.
    void shutdown();
    // Test seam: the wait for each driver's thread at shut-down.
    static void setStopTimeoutForTesting(int milliseconds);
    const std::vector<AbstractHeadsetImplementation*>& implementations() const { return m_implementations; }

signals:
    void sigIncomingCall(HeadsetIncomingCall call);
    void sigInCallAccepted(HeadsetInCallAccepted call);
    void sigInCallRejected(HeadsetInCallRejected call);
    void sigOutgoingCall(HeadsetOutgoingCall call);
    void sigOutCallAccepted(HeadsetOutCallAccepted call);
    void sigOutCallRejected(HeadsetOutCallRejected call);
    void sigMuteHeadset(HeadsetMuteHeadset mute);
    void sigUnmuteHeadset(HeadsetUnmuteHeadset unmute);

private:
    std::vector<AbstractHeadsetImplementation*> m_implementations;
};
