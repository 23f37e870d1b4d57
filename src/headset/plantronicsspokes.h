#pragma once

// Our binding of the headset runtime's surface: the three exported functions
// and the interfaces whose methods the driver calls through their
// virtual-function slots. Only the slots the driver uses are named; the others
// keep their places so that every named method lands in its slot. The
// interfaces have no virtual destructor, which would take slots of its own.

#include <cstdint>

namespace spokes {

using Result = std::int32_t; // 0 is success

// The runtime's event record; the second value is the button code.
struct DeviceListenerEventArgs {
    std::int32_t values[7];
};
enum : int { ButtonCodeIndex = 1, CallButton = 7 };

#define SPOKES_RESERVED(n) virtual Result reserved##n() = 0;

// Implemented by the driver: one call, known by the program's internal id.
class ICall {
public:
    virtual std::int32_t id() = 0;                  // 0
    virtual void setId(std::int32_t id) = 0;        // 1
    virtual std::int32_t reserved2() = 0;           // 2
    virtual void reserved3(std::int32_t value) = 0; // 3
    virtual std::int32_t reserved4() = 0;           // 4
    virtual void reserved5(bool value) = 0;         // 5

protected:
    ~ICall() = default;
};

// Implemented by the driver: the session manager's events.
class ISessionManagerEvents {
public:
    virtual Result onSessionEvent(std::int32_t value) = 0;  // 0
    virtual Result onDeviceChanged(std::int32_t value) = 0; // 1

protected:
    ~ISessionManagerEvents() = default;
};

// Implemented by the driver: what a device's listener reports.
class IDeviceListenerCallback {
public:
    virtual void onHeadsetButtonPressed(const DeviceListenerEventArgs& args) = 0; // 0
    virtual void onListenerEvent1(const DeviceListenerEventArgs& args) = 0;       // 1
    virtual void onListenerEvent2(const DeviceListenerEventArgs& args) = 0;       // 2
    virtual void onListenerEvent3(const DeviceListenerEventArgs& args) = 0;       // 3
    virtual void onListenerEvent4(const DeviceListenerEventArgs& args) = 0;       // 4

protected:
    ~IDeviceListenerCallback() = default;
};

class ICallCommand {
public:
    SPOKES_RESERVED(0)
    virtual Result incomingCall(ICall* call, std::int32_t a, std::int32_t b, std::int32_t c) = 0; // 1
    virtual Result outgoingCall(ICall* call, std::int32_t a, std::int32_t b) = 0;                 // 2
    virtual Result terminateCall(ICall* call) = 0;                                                // 3
    virtual Result answeredCall(ICall* call) = 0;                                                 // 4

protected:
    ~ICallCommand() = default;
};

class IDeviceListener {
public:
    SPOKES_RESERVED(0)
    SPOKES_RESERVED(1)
    SPOKES_RESERVED(2)
    SPOKES_RESERVED(3)
    SPOKES_RESERVED(4)
    SPOKES_RESERVED(5)
    SPOKES_RESERVED(6)
    SPOKES_RESERVED(7)
    SPOKES_RESERVED(8)
    SPOKES_RESERVED(9)
    SPOKES_RESERVED(10)
    SPOKES_RESERVED(11)
    SPOKES_RESERVED(12)
    SPOKES_RESERVED(13)
    SPOKES_RESERVED(14)
    SPOKES_RESERVED(15)
    SPOKES_RESERVED(16)
    SPOKES_RESERVED(17)
    SPOKES_RESERVED(18)
    virtual Result registerCallback(IDeviceListenerCallback* callback) = 0; // 19

protected:
    ~IDeviceListener() = default;
};

class IDevice {
public:
    virtual void release() = 0; // 0
    SPOKES_RESERVED(1)
    SPOKES_RESERVED(2)
    SPOKES_RESERVED(3)
    SPOKES_RESERVED(4)
    SPOKES_RESERVED(5)
    SPOKES_RESERVED(6)
    SPOKES_RESERVED(7)
    SPOKES_RESERVED(8)
    SPOKES_RESERVED(9)
    SPOKES_RESERVED(10)
    SPOKES_RESERVED(11)
    SPOKES_RESERVED(12)
    SPOKES_RESERVED(13)
    SPOKES_RESERVED(14)
    SPOKES_RESERVED(15)
    virtual Result getDeviceListener(IDeviceListener** listener) = 0; // 16

protected:
    ~IDevice() = default;
};

// What the session manager hands out besides sessions.
class IExtension {
public:
    SPOKES_RESERVED(0)
    SPOKES_RESERVED(1)
    SPOKES_RESERVED(2)
    SPOKES_RESERVED(3)
    SPOKES_RESERVED(4)
    SPOKES_RESERVED(5)
    SPOKES_RESERVED(6)
    SPOKES_RESERVED(7)
    SPOKES_RESERVED(8)
    SPOKES_RESERVED(9)
    SPOKES_RESERVED(10)
    SPOKES_RESERVED(11)
    SPOKES_RESERVED(12)
    virtual Result apply(std::int32_t value) = 0; // 13

protected:
    ~IExtension() = default;
};

class ISession {
public:
    SPOKES_RESERVED(0)
    SPOKES_RESERVED(1)
    virtual Result getValue(std::int32_t* value) = 0; // 2
    SPOKES_RESERVED(3)
    SPOKES_RESERVED(4)
    SPOKES_RESERVED(5)
    virtual Result getCallCommand(ICallCommand** command) = 0; // 6
    SPOKES_RESERVED(7)
    virtual Result getActiveDevice(IDevice** device) = 0; // 8

protected:
    ~ISession() = default;
};

class ISessionManager {
public:
    virtual Result registerSession(const wchar_t* name, ISession** session) = 0; // 0
    SPOKES_RESERVED(1)
    SPOKES_RESERVED(2)
    SPOKES_RESERVED(3)
    SPOKES_RESERVED(4)
    SPOKES_RESERVED(5)
    virtual Result registerCallback(ISessionManagerEvents* events) = 0; // 6
    SPOKES_RESERVED(7)
    virtual Result getExtension(IExtension** extension) = 0; // 8

protected:
    ~ISessionManager() = default;
};

#undef SPOKES_RESERVED

// The library's exports.
using InitSpokesRuntimeFn = void (*)();
using ShutDownSpokesRuntimeFn = void (*)();
using GetSessionManagerFn = Result (*)(ISessionManager** manager);

} // namespace spokes
