#pragma once

#include "jabraapi.h"

#include <QMap>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QDeadlineTimer>

#include <atomic>

#include <deque>

// One unit of headset work: a command to send (type 0) or a button press to
// apply (type 1). hid says what it is about.
class WorkJabra {
public:
    using workType = WorkJabra;

    enum Type : short { ToHeadset = 0, FromHeadset = 1 };
    enum Hid : int { Hook = 1, Mute = 2, Online = 18, Ringer = 19, ChangeCurrentCall = 20 };

    WorkJabra(short type, int hid, int callId, unsigned char state)
        : m_type(type), m_hid(hid), m_callId(callId), m_state(state)
    {
    }
    virtual ~WorkJabra() = default;

    virtual short& type() { return m_type; }
    virtual int& callId() { return m_callId; }
    virtual int& hid() { return m_hid; }
    virtual unsigned char& state() { return m_state; }
    virtual void setSent(const bool& sent) { m_sent = sent; }
    virtual bool sent() const { return m_sent; }
    virtual void setAcked(const bool& acked) { m_acked = acked; }
    virtual bool acked() const { return m_acked; }

private:
    short m_type;
    int m_hid;
    int m_callId;
    unsigned char m_state;
    bool m_sent = false;
    bool m_acked = false;
};

class WorkToHeadset : public WorkJabra {
public:
    WorkToHeadset(int hid, int callId, bool state) : WorkJabra(ToHeadset, hid, callId, state) {}
};

class WorkFromHeadset : public WorkJabra {
public:
    WorkFromHeadset(int hid, int callId, bool state) : WorkJabra(FromHeadset, hid, callId, state) {}
};

class WorkToHeadsetOffHook : public WorkToHeadset {
public:
    WorkToHeadsetOffHook(int callId, bool state) : WorkToHeadset(Hook, callId, state) {}
};

class WorkToHeadsetMute : public WorkToHeadset {
public:
    WorkToHeadsetMute(int callId, bool state) : WorkToHeadset(Mute, callId, state) {}
};

class WorkToHeadsetOnline : public WorkToHeadset {
public:
    WorkToHeadsetOnline(int callId, bool state) : WorkToHeadset(Online, callId, state) {}
};

class WorkToHeadsetRinger : public WorkToHeadset {
public:
    WorkToHeadsetRinger(int callId, bool state) : WorkToHeadset(Ringer, callId, state) {}
};

class WorkChangeCurrentCallId : public WorkToHeadset {
public:
    explicit WorkChangeCurrentCallId(int callId) : WorkToHeadset(ChangeCurrentCall, callId, true) {}
};

class WorkFromHeadsetOffHook : public WorkFromHeadset {
public:
    WorkFromHeadsetOffHook(int callId, bool state) : WorkFromHeadset(Hook, callId, state) {}
};

class WorkFromHeadsetMute : public WorkFromHeadset {
public:
    WorkFromHeadsetMute(int callId, bool state) : WorkFromHeadset(Mute, callId, state) {}
};

// One attached headset: a thread that works through an ordered queue of
// headset work. The service appends work from the GUI thread; a hook command
// stays at the head until the headset echoes it, and a button press goes in
// front of waiting work.
class Device : public QThread {
    Q_OBJECT
public:
    struct Flags {
        bool mute = false;
        bool offHook = false;
        bool online = false;
        bool ringer = false;
    };
    struct Call {
        int id = -1;
        Flags flags;
    };

    // Takes ownership of info.
    Device(JabraApi* api, Jabra_DeviceInfo* info, QObject* parent);
    ~Device() override;

    ushort deviceId() const { return m_info->deviceId; }

    void incomingCall(const int& id);
    void outgoingCall(const int& id);
    void answerCall(const int& id);
    void endCall(const int& id);
    void muteMicCall(const int& id);
    void unmuteMicCall(const int& id);
    void changeCurrentCallId(const int& id);
    void buttonInDataTranslated(Jabra_HidInput translatedInData, bool buttonInData);

    // Delay before a remaining call is taken off hook again after the current
    // one ended; tests shorten it.
    static void setRehookDelay(int milliseconds);
    // How long a hook command waits for the headset's echo before the queue
    // goes on without it; tests shorten it.
    static void setEchoTimeout(int milliseconds);
    // How long a stop waits for the device's thread.
    static constexpr int kStopTimeoutMs = 3000;

public slots:
    void quit();

signals:
    void sigButtonInOffHook(int callId, ushort deviceId, bool buttonInData);
    void sigButtonInMute(int callId, ushort deviceId, bool buttonInData);

protected:
    void run() override;

private:
    void pushBackToWorkQueue(const WorkJabra& work);
    void pushBackToWorkQueueWithoutLock(const WorkJabra& work);
    void pushFrontToWorkQueueWithoutLock(const WorkJabra& work);
    bool ready();

    void sendWorkToHeadset(WorkJabra::workType& work);
    void sendWorkToHeadsetAck(WorkJabra::workType& work);
    void sendWorkFromHeadsetAck(WorkJabra::workType& work);
    void handleCallHangup(int id);
    Call* getCall(const int& id, const bool& create);
    bool callIsCurrent(const Call& call) const;
    void send(Jabra_SetStateFn function, bool state, const char* name);

    JabraApi* m_api;
    const int m_callIdBase;
    Jabra_DeviceInfo* m_info;
    // Set without the mutex as well: a thread inside a library call holds it.
    std::atomic<bool> m_stop{false};
    QDeadlineTimer m_echoDeadline;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<WorkJabra> m_queue;
    QMap<int, Call> m_calls;
    int m_currentCallId = -1;
    Flags m_flags;
};
