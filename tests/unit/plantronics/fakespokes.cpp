// A stand-in for the headset runtime, loaded by the driver like the real one.
// It keeps a log of everything the driver calls, lets a test attach and
// detach devices and press buttons, and calls the driver back from threads of
// its own as the runtime does. Misuse (a released device used again, a
// reserved slot called, a null argument) is logged as a "FAULT" line.

#include "headset/plantronicsspokes.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Plain C names let the tests and the driver find these functions by string, and default
// visibility keeps them exported even when the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace spokes;

namespace {

struct State;
State& state();

// Each fake class supplies its own kind, which the bodies may use although it is declared last in
// the class. FAKE_RESERVED(3) in FakeSession logs "FAULT session reserved slot 3" and returns 0,
// so the driver carries on and the test finds the line afterwards.
#define FAKE_RESERVED(n)                                                                                               \
    Result reserved##n() override                                                                                      \
    {                                                                                                                  \
        fault(std::string(kind) + " reserved slot " #n);                                                               \
        return 0;                                                                                                      \
    }

// Declared ahead because the inline methods below log, while the definition needs State, which
// holds those classes by value and so has to come after them.
void log(const std::string& line);
// Only writes a line and never stops the caller. The test's cleanup() looks for the prefix at the
// start of a line, so the two must stay the same.
void fault(const std::string& what)
{
    log("FAULT " + what);
}
bool failing(const std::string& step);

class FakeDeviceListener : public IDeviceListener {
public:
    explicit FakeDeviceListener(int device) : m_device(device) {}
    FAKE_RESERVED(0)
    FAKE_RESERVED(1)
    FAKE_RESERVED(2)
    FAKE_RESERVED(3)
    FAKE_RESERVED(4)
    FAKE_RESERVED(5)
    FAKE_RESERVED(6)
    FAKE_RESERVED(7)
    FAKE_RESERVED(8)
    FAKE_RESERVED(9)
    FAKE_RESERVED(10)
    FAKE_RESERVED(11)
    FAKE_RESERVED(12)
    FAKE_RESERVED(13)
    FAKE_RESERVED(14)
    FAKE_RESERVED(15)
    FAKE_RESERVED(16)
    FAKE_RESERVED(17)
    FAKE_RESERVED(18)
    Result registerCallback(IDeviceListenerCallback* callback) override;

    // Pointers are borrowed, not owned. A callback registered twice is called twice for one press,
    // which is how a test notices a double registration.
    std::vector<IDeviceListenerCallback*> callbacks;

private:
    static constexpr const char* kind = "listener";
    int m_device;
};

class FakeDevice : public IDevice {
public:
    // The listener gets the same number, so "getDeviceListener 2" and "registerListener 2" in the
    // log belong to one headset.
    explicit FakeDevice(int number) : number(number), listener(number) {}
    void release() override;
    FAKE_RESERVED(1)
    FAKE_RESERVED(2)
    FAKE_RESERVED(3)
    FAKE_RESERVED(4)
    FAKE_RESERVED(5)
    FAKE_RESERVED(6)
    FAKE_RESERVED(7)
    FAKE_RESERVED(8)
    FAKE_RESERVED(9)
    FAKE_RESERVED(10)
    FAKE_RESERVED(11)
    FAKE_RESERVED(12)
    FAKE_RESERVED(13)
    FAKE_RESERVED(14)
    FAKE_RESERVED(15)
    Result getDeviceListener(IDeviceListener** out) override;

    const int number;
    // Raised by FakeSession::getActiveDevice and lowered by release(). Handed out once and
    // released once it is back at 0, and a getDeviceListener after that logs a fault.
    int held = 0; // handed out and not yet released
    bool gone = false;
    FakeDeviceListener listener;

private:
    static constexpr const char* kind = "device";
};

class FakeCallCommand : public ICallCommand {
public:
    FAKE_RESERVED(0)
    Result incomingCall(ICall* call, std::int32_t a, std::int32_t b, std::int32_t c) override
    {
        return record("incoming", call, " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    Result outgoingCall(ICall* call, std::int32_t a, std::int32_t b) override
    {
        return record("outgoing", call, " " + std::to_string(a) + " " + std::to_string(b));
    }
    Result terminateCall(ICall* call) override { return record("terminate", call, ""); }
    Result answeredCall(ICall* call) override { return record("answered", call, ""); }

private:
    static constexpr const char* kind = "command";
    // Shared tail of the four call methods. The rest argument brings its own leading space, so
    // call id 5 with three zeros gives "incoming 5 0 0 0". The call pointer is not kept, so the
    // caller's object has to live only until this returns.
    Result record(const char* what, ICall* call, const std::string& rest)
    {
        if (!call) {
            fault(std::string(what) + " without a call");
            return 1;
        }
        // The runtime may use the whole call object, not just its id.
        call->reserved2();
        call->reserved4();
        log(std::string(what) + " " + std::to_string(call->id()) + rest);
        return 0;
    }
};

class FakeExtension : public IExtension {
public:
    FAKE_RESERVED(0)
    FAKE_RESERVED(1)
    FAKE_RESERVED(2)
    FAKE_RESERVED(3)
    FAKE_RESERVED(4)
    FAKE_RESERVED(5)
    FAKE_RESERVED(6)
    FAKE_RESERVED(7)
    FAKE_RESERVED(8)
    FAKE_RESERVED(9)
    FAKE_RESERVED(10)
    FAKE_RESERVED(11)
    FAKE_RESERVED(12)
    Result apply(std::int32_t value) override
    {
        log("apply " + std::to_string(value));
        return 0;
    }

private:
    static constexpr const char* kind = "extension";
};

class FakeSession : public ISession {
public:
    FAKE_RESERVED(0)
    FAKE_RESERVED(1)
    Result getValue(std::int32_t* value) override
    {
        // The 42 comes back as "apply 42" once the driver passes it to the extension.
        // opensSession() compares that line, so the number has to change in both places.
        if (!value)
            fault("getValue without a place");
        else
            *value = 42;
        return 0;
    }
    FAKE_RESERVED(3)
    FAKE_RESERVED(4)
    FAKE_RESERVED(5)
    Result getCallCommand(ICallCommand** out) override;
    FAKE_RESERVED(7)
    Result getActiveDevice(IDevice** out) override;

private:
    static constexpr const char* kind = "session";
};

class FakeSessionManager : public ISessionManager {
public:
    Result registerSession(const wchar_t* name, ISession** out) override;
    FAKE_RESERVED(1)
    FAKE_RESERVED(2)
    FAKE_RESERVED(3)
    FAKE_RESERVED(4)
    FAKE_RESERVED(5)
    Result registerCallback(ISessionManagerEvents* events) override;
    FAKE_RESERVED(7)
    Result getExtension(IExtension** out) override;

private:
    static constexpr const char* kind = "manager";
};

// Everything the fakes and the hooks share. The runtime side fills the log and the lists of
// callbacks, the hooks read them and decide what is attached or fails, and both may run on
// different threads.
struct State {
    // Recursive because methods such as release() hold it while they call fault() and log(), which
    // take it again. A plain mutex would deadlock there.
    std::recursive_mutex lock;
    std::vector<std::string> lines;
    // Backs the C string that fakeSpokes_log() returns, so it has to outlive that call.
    std::string joined;
    // Names of steps told to fail. A name stays in force until fakeSpokes_reset(), however often
    // the step is tried.
    std::set<std::string> failing;
    bool running = false;
    // The manager, the extension and the call command are single objects held by value, so
    // pointers to them stay valid as long as the library is loaded.
    FakeSessionManager manager;
    FakeExtension extension;
    FakeCallCommand command;
    // Held through pointers so that a session already handed out does not move when the vector
    // grows.
    std::vector<std::unique_ptr<FakeSession>> sessions;
    // Borrowed from the driver and dropped at shutdown, after which a device change reaches
    // nobody.
    std::vector<ISessionManagerEvents*> events;
    // Every device ever attached stays here, so that a use after release is
    // seen rather than crashing.
    std::vector<std::unique_ptr<FakeDevice>> devices;
    // Points into devices, or is null when nothing is plugged in.
    FakeDevice* attached = nullptr;
};

State& state()
{
    // Built on the first call from whichever thread comes first. Each loaded copy of the library
    // has its own, so the partial runtime's log is separate from the default one's.
    static State s;
    return s;
}

void log(const std::string& line)
{
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().lines.push_back(line);
}

bool failing(const std::string& step)
{
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    return state().failing.count(step) > 0;
}

Result FakeDeviceListener::registerCallback(IDeviceListenerCallback* callback)
{
    if (!callback) {
        fault("listener callback null");
        return 1;
    }
    // Logged before the failure check, as in the other methods, so a refused attempt still shows
    // in the log. A refused callback is not stored.
    log("registerListener " + std::to_string(m_device));
    if (failing("registerListener"))
        return 1;
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    callbacks.push_back(callback);
    return 0;
}

void FakeDevice::release()
{
    // Nothing is freed here. Only the count drops, and the object stays in State::devices until
    // the reset.
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    if (held <= 0)
        fault("device " + std::to_string(number) + " released more often than handed out");
    --held;
    log("release " + std::to_string(number));
}

Result FakeDevice::getDeviceListener(IDeviceListener** out)
{
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    if (held <= 0)
        fault("device " + std::to_string(number) + " used after release");
    if (!out) {
        fault("getDeviceListener without a place");
        return 1;
    }
    // There are two ways to fail from here: "getDeviceListener" returns an error, while
    // "nullDeviceListener" reports success with a null pointer. The driver has to check both the
    // result and the pointer.
    log("getDeviceListener " + std::to_string(number));
    if (failing("getDeviceListener"))
        return 1;
    *out = failing("nullDeviceListener") ? nullptr : &listener;
    return 0;
}

Result FakeSession::getCallCommand(ICallCommand** out)
{
    if (!out) {
        fault("getCallCommand without a place");
        return 1;
    }
    log("getCallCommand");
    if (failing("getCallCommand"))
        return 1;
    *out = failing("nullCallCommand") ? nullptr : &state().command;
    return 0;
}

Result FakeSession::getActiveDevice(IDevice** out)
{
    if (!out) {
        fault("getActiveDevice without a place");
        return 1;
    }
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    FakeDevice* device = state().attached;
    // Number 0 stands for no device, since real ones start at 1. In that case the caller gets a
    // null pointer and the result 1.
    log("getActiveDevice " + std::to_string(device ? device->number : 0));
    *out = device;
    if (device)
        ++device->held;
    return device ? 0 : 1;
}

Result FakeSessionManager::registerSession(const wchar_t* name, ISession** out)
{
    if (!name || !out) {
        fault("registerSession without a name or a place");
        return 1;
    }
    // Narrows character by character, which keeps the text only for plain ASCII names such as "yod
    // client".
    const std::wstring wide(name);
    log("registerSession " + std::string(wide.begin(), wide.end()));
    if (failing("registerSession"))
        return 1;
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    // The session is created even under "nullSession", where the driver gets a null pointer with
    // result 0. Sessions stay until the reset.
    state().sessions.push_back(std::make_unique<FakeSession>());
    *out = failing("nullSession") ? nullptr : state().sessions.back().get();
    return 0;
}

Result FakeSessionManager::registerCallback(ISessionManagerEvents* events)
{
    if (!events) {
        fault("events null");
        return 1;
    }
    log("registerEvents");
    if (failing("registerEvents"))
        return 1;
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().events.push_back(events);
    return 0;
}

Result FakeSessionManager::getExtension(IExtension** out)
{
    if (!out) {
        fault("getExtension without a place");
        return 1;
    }
    log("getExtension");
    if (failing("getExtension"))
        return 1;
    *out = &state().extension;
    return 0;
}

// Tells every registered events object that the device changed, from a
// runtime thread; returns the first one's answer.
int notifyDeviceChange()
{
    // Works on a copy so that the lock is free while the callbacks run. The driver answers a
    // change by calling getActiveDevice from the worker thread, which needs the lock. Holding it
    // here while joining would deadlock, and being recursive would not help across threads.
    std::vector<ISessionManagerEvents*> events;
    {
        std::lock_guard<std::recursive_mutex> guard(state().lock);
        events = state().events;
    }
    int result = -1;
    std::thread worker([&] {
        for (ISessionManagerEvents* e : events) {
            const int r = e->onDeviceChanged(0);
            if (result == -1)
                result = r;
        }
    });
    // The worker uses result and events by reference, so it must end before they go. Joining also
    // means the driver's log lines are complete when the hook returns.
    worker.join();
    return result;
}

} // namespace

// ---- the runtime's exports

FAKE_EXPORT void InitSpokesRuntime()
{
    log("init");
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().running = true;
}

FAKE_EXPORT void ShutDownSpokesRuntime()
{
    log("shutdown");
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().running = false;
    // The driver's objects may be destroyed after shutdown, so no pointer to them is kept. Later
    // attaches return -1 and presses return 0.
    state().events.clear();
    for (auto& device : state().devices)
        device->listener.callbacks.clear();
}

#ifndef FAKE_SPOKES_WITHOUT_SESSION_MANAGER
// Left out when the macro above is defined, which gives the tests a runtime that starts and stops
// but has no session manager.
FAKE_EXPORT Result getSessionManager(ISessionManager** out)
{
    if (!out) {
        fault("getSessionManager without a place");
        return 1;
    }
    log("getSessionManager");
    {
        // Asking too early is logged as a fault, yet the manager is still handed out.
        std::lock_guard<std::recursive_mutex> guard(state().lock);
        if (!state().running)
            fault("session manager asked for before the runtime was started");
    }
    if (failing("getSessionManager"))
        return 1;
    *out = &state().manager;
    return 0;
}
#endif

// ---- test hooks

FAKE_EXPORT void fakeSpokes_reset()
{
    // Frees the sessions and devices, so no driver object may still hold one when this is called.
    // Device numbers start at 1 again.
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    State& s = state();
    s.lines.clear();
    s.failing.clear();
    s.events.clear();
    s.sessions.clear();
    s.devices.clear();
    s.attached = nullptr;
    s.running = false;
}

// Names add up over several calls. One that no failing() check asks for has no effect, and null is
// ignored.
FAKE_EXPORT void fakeSpokes_fail(const char* step)
{
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    if (step)
        state().failing.insert(step);
}

// Everything the driver called since the last reset, one call a line.
FAKE_EXPORT const char* fakeSpokes_log()
{
    // The returned text is overwritten by the next call, so the caller has to copy it first.
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    State& s = state();
    s.joined.clear();
    for (const std::string& line : s.lines)
        s.joined += line + "\n";
    return s.joined.c_str();
}

FAKE_EXPORT void fakeSpokes_clearLog()
{
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().lines.clear();
}

// A new headset is plugged in; returns what the driver answered the device
// change with (1 listener installed, 0 not, -1 nobody registered).
FAKE_EXPORT int fakeSpokes_attachDevice()
{
    {
        std::lock_guard<std::recursive_mutex> guard(state().lock);
        State& s = state();
        if (s.attached)
            s.attached->gone = true;
        // Numbered by how many were ever attached since the reset, so after attach, detach, attach
        // the second headset is 2. Detached ones still count.
        s.devices.push_back(std::make_unique<FakeDevice>(int(s.devices.size()) + 1));
        s.attached = s.devices.back().get();
    }
    return notifyDeviceChange();
}

FAKE_EXPORT int fakeSpokes_detachDevice()
{
    {
        std::lock_guard<std::recursive_mutex> guard(state().lock);
        if (state().attached)
            state().attached->gone = true;
        state().attached = nullptr;
    }
    // Sent after the lock is released, and even when nothing was attached before.
    return notifyDeviceChange();
}

// A button of the attached headset, reported from a runtime thread to every
// callback registered on its listener; returns how many were called.
FAKE_EXPORT int fakeSpokes_pressButton(int code)
{
    // Copied for the same reason as in notifyDeviceChange(). With no headset attached it stays
    // empty and the hook returns 0.
    std::vector<IDeviceListenerCallback*> callbacks;
    {
        std::lock_guard<std::recursive_mutex> guard(state().lock);
        if (state().attached)
            callbacks = state().attached->listener.callbacks;
    }
    std::thread worker([&] {
        // The code is the second field. The others are all different, so the driver's "event: 11 7
        // 13 14 15 16 17" line shows whether it reads the fields in order.
        DeviceListenerEventArgs args{{11, code, 13, 14, 15, 16, 17}};
        for (IDeviceListenerCallback* callback : callbacks)
            callback->onHeadsetButtonPressed(args);
    });
    worker.join();
    return int(callbacks.size());
}
