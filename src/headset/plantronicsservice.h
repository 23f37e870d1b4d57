#pragma once

#include "plantronicsspokes.h"

#include <QLibrary>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

class plantronicsService;

// The headset's call button and device events. The runtime calls it on
// threads of its own; the button is handed over to the service's thread.
class deviceListenerCallback : public spokes::IDeviceListenerCallback {
public:
    explicit deviceListenerCallback(plantronicsService* owner) : m_owner(owner) {}

    void onHeadsetButtonPressed(const spokes::DeviceListenerEventArgs& args) override;
    void onListenerEvent1(const spokes::DeviceListenerEventArgs&) override {}
    void onListenerEvent2(const spokes::DeviceListenerEventArgs&) override {}
    void onListenerEvent3(const spokes::DeviceListenerEventArgs&) override {}
    void onListenerEvent4(const spokes::DeviceListenerEventArgs&) override {}

    void setCallEnded(int callId) { answered.remove(callId); }

    // Touched on the service's thread only.
    int currentCallId = -1;
    // Calls for which the button hangs up rather than answers.
    QSet<int> answered;

private:
    plantronicsService* m_owner;
};

class sessionManagerEvents : public spokes::ISessionManagerEvents {
public:
    explicit sessionManagerEvents(plantronicsService* owner) : listener(owner) {}

    spokes::Result onSessionEvent(std::int32_t) override { return 0; }
    spokes::Result onDeviceChanged(std::int32_t) override { return installListener() ? 1 : 0; }

    // Drops the held device and registers the listener on the one the
    // session reports now. Runs on the service's thread and on the runtime's.
    bool installListener();
    bool listenerInstalled() const;
    void setSession(spokes::ISession* session);
    // After this the runtime's device events are ignored.
    void close();

    deviceListenerCallback listener;

private:
    mutable QMutex m_lock; // guards everything below
    spokes::ISession* m_session = nullptr;
    spokes::IDevice* m_device = nullptr;
    bool m_installed = false;
    bool m_closed = false;
};

// A call as the runtime sees it; made for one call-command method only.
class Call : public spokes::ICall {
public:
    explicit Call(int id) : m_id(id) {}
    std::int32_t id() override { return m_id; }
    void setId(std::int32_t id) override { m_id = id; }
    std::int32_t reserved2() override { return 0; }
    void reserved3(std::int32_t) override {}
    std::int32_t reserved4() override { return 0; }
    void reserved5(bool) override {}

private:
    std::int32_t m_id;
};

// Tells the headset runtime about the softphone's calls and turns the
// headset's call button into answer or hang-up.
class plantronicsService : public QObject {
    Q_OBJECT
public:
    explicit plantronicsService(QObject* parent = nullptr);
    ~plantronicsService() override;

    // Opens the session; run after every sign-in.
    void initialize();

    // The runtime file: RAVU_PLANTRONICS_LIBRARY when set, else the folder
    // plantronicsSDK beside the executable.
    static QString libraryPath();

    // From the runtime's threads: queues the press for the service's thread.
    void postButton(const spokes::DeviceListenerEventArgs& args);

private slots:
    void incomingCall(int callId);
    void outgoingCall(int callId);
    void answerCall(int callId);
    void rejectCall(int callId);
    void endCall(int callId);
    void changeCurrentCallId(int callId);

private:
    void buttonPressed(const spokes::DeviceListenerEventArgs& args);

    QLibrary m_library;
    spokes::ShutDownSpokesRuntimeFn m_shutDownSpokesRuntime = nullptr;
    spokes::InitSpokesRuntimeFn m_initSpokesRuntime = nullptr;
    spokes::GetSessionManagerFn m_getSessionManager = nullptr;
    spokes::ISession* m_session = nullptr;
    sessionManagerEvents m_events;
    spokes::ICallCommand* m_callCommand = nullptr;
    bool m_eventsRegistered = false;

    QMutex m_gateLock; // lets the runtime's threads post only while we live
    bool m_open = true;
};
