// A stand-in for the maker's HID library: it exports the functions the driver
// resolves, records every command it is sent, and lets a test play the
// headset (attach, remove, press) from threads of the library's own, as the
// real library does. Built twice: complete, and with FAKE_JABRA_PARTIAL
// without the hook, mute and uninitialise functions.
#include "jabraapi.h"

#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex s_lock;
std::string s_commands;
int s_initializeCount = 0;
bool s_initializeResult = true;
bool s_callbacksChanged = false;
bool s_argumentsValid = true;
bool s_autoEcho = true;

Jabra_DeviceAttachedCallback s_attached = nullptr;
Jabra_DeviceRemovedCallback s_removed = nullptr;
Jabra_RawHidCallback s_rawHid = nullptr;
Jabra_TranslatedInputCallback s_translated = nullptr;

void record(const char* name, unsigned short deviceId, bool state)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_commands += std::string(name) + " " + std::to_string(deviceId) + " " + (state ? "1" : "0") + "\n";
}

// The library reports on its own threads.
template <typename F> void onLibraryThread(F f)
{
    std::thread(f).join();
}

} // namespace

FAKE_EXPORT bool Jabra_Initialize(Jabra_ReadyCallback ready, Jabra_DeviceAttachedCallback attached,
                                  Jabra_DeviceRemovedCallback removed, Jabra_RawHidCallback rawHid,
                                  Jabra_TranslatedInputCallback translated, unsigned int instance)
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (s_initializeCount > 0 &&
        (attached != s_attached || removed != s_removed || rawHid != s_rawHid || translated != s_translated))
        s_callbacksChanged = true;
    if (ready || !attached || !removed || !rawHid || !translated || instance != 0)
        s_argumentsValid = false;
    ++s_initializeCount;
    s_attached = attached;
    s_removed = removed;
    s_rawHid = rawHid;
    s_translated = translated;
    return s_initializeResult;
}

#ifndef FAKE_JABRA_PARTIAL
FAKE_EXPORT bool Jabra_Uninitialize()
{
    return true;
}

FAKE_EXPORT int Jabra_SetOffHook(unsigned short deviceId, bool offHook)
{
    bool echo;
    Jabra_TranslatedInputCallback translated;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        echo = s_autoEcho;
        translated = s_translated;
    }
    // A headset answers a hook command with the hook input it now shows.
    if (echo && translated)
        translated(deviceId, Jabra_HidInput_Hook, offHook);
    // Recorded after the echo, so a test that sees the command knows the
    // echo is already on its way.
    record("OffHook", deviceId, offHook);
    return 0;
}

FAKE_EXPORT int Jabra_SetMute(unsigned short deviceId, bool mute)
{
    record("Mute", deviceId, mute);
    return 0;
}
#endif

FAKE_EXPORT int Jabra_SetRinger(unsigned short deviceId, bool ringer)
{
    record("Ringer", deviceId, ringer);
    return 0;
}

FAKE_EXPORT int Jabra_SetOnline(unsigned short deviceId, bool online)
{
    record("Online", deviceId, online);
    return 0;
}

FAKE_EXPORT int Jabra_SetHold(unsigned short deviceId, bool hold)
{
    record("Hold", deviceId, hold);
    return 0;
}

FAKE_EXPORT bool Jabra_IsRingerSupported(unsigned short)
{
    return true;
}

FAKE_EXPORT bool Jabra_IsMuteSupported(unsigned short)
{
    return true;
}

FAKE_EXPORT bool Jabra_IsHoldSupported(unsigned short)
{
    return true;
}

FAKE_EXPORT bool Jabra_IsOnlineSupported(unsigned short)
{
    return true;
}

FAKE_EXPORT Jabra_DeviceInfo* Jabra_GetAttachedJabraDevices(int* count)
{
    if (count)
        *count = 0;
    return nullptr;
}

// ---- test hooks

FAKE_EXPORT void fakeJabra_attach(unsigned short deviceId)
{
    Jabra_DeviceInfo info;
    std::memset(&info, 0, sizeof info);
    info.deviceId = deviceId;
    info.vendorId = 0x0b0e;
    Jabra_DeviceAttachedCallback attached;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        attached = s_attached;
    }
    if (attached)
        onLibraryThread([=] { attached(info); });
}

FAKE_EXPORT void fakeJabra_remove(unsigned short deviceId)
{
    Jabra_DeviceRemovedCallback removed;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        removed = s_removed;
    }
    if (removed)
        onLibraryThread([=] { removed(deviceId); });
}

FAKE_EXPORT void fakeJabra_press(unsigned short deviceId, int input, bool buttonInData)
{
    Jabra_TranslatedInputCallback translated;
    Jabra_RawHidCallback rawHid;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        translated = s_translated;
        rawHid = s_rawHid;
    }
    if (translated && rawHid)
        onLibraryThread([=] {
            rawHid(deviceId, 0x0b, static_cast<unsigned short>(input), buttonInData);
            translated(deviceId, static_cast<Jabra_HidInput>(input), buttonInData);
        });
}

FAKE_EXPORT void fakeJabra_setAutoEcho(bool on)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_autoEcho = on;
}

FAKE_EXPORT void fakeJabra_setInitializeResult(bool result)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_initializeResult = result;
}

// Commands received so far, one "<name> <device> <0|1>" a line.
FAKE_EXPORT int fakeJabra_commands(char* buffer, int size)
{
    std::lock_guard<std::mutex> lock(s_lock);
    const int needed = int(s_commands.size());
    if (buffer && size > needed)
        std::memcpy(buffer, s_commands.c_str(), s_commands.size() + 1);
    return needed;
}

FAKE_EXPORT void fakeJabra_clearCommands()
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_commands.clear();
}

FAKE_EXPORT int fakeJabra_initializeCount()
{
    std::lock_guard<std::mutex> lock(s_lock);
    return s_initializeCount;
}

// False once a later initialisation brought other callbacks, or any
// initialisation had a first callback, a missing callback or an instance.
FAKE_EXPORT bool fakeJabra_initializeConsistent()
{
    std::lock_guard<std::mutex> lock(s_lock);
    return !s_callbacksChanged && s_argumentsValid;
}
