#pragma once

// The part of the Jabra native HID library that the driver uses, loaded at
// run time. The C types below are the library's calling surface as we use it.

#include <QMetaType>

class QLibrary;

extern "C" {

// Record the library reports for an attached headset; only the first field,
// the device id, is read.
struct Jabra_DeviceInfo {
    unsigned short deviceId;
    unsigned short productId;
    unsigned short vendorId;
    unsigned char reserved[14];
};

// Translated button inputs; the driver acts on the hook and mute buttons.
enum Jabra_HidInput : int {
    Jabra_HidInput_Undefined = 0,
    Jabra_HidInput_Hook = 1,
    Jabra_HidInput_Mute = 2,
};

typedef void (*Jabra_ReadyCallback)();
typedef void (*Jabra_DeviceAttachedCallback)(Jabra_DeviceInfo deviceInfo);
typedef void (*Jabra_DeviceRemovedCallback)(unsigned short deviceId);
typedef void (*Jabra_RawHidCallback)(unsigned short deviceId, unsigned short usagePage, unsigned short usage,
                                     bool buttonInData);
typedef void (*Jabra_TranslatedInputCallback)(unsigned short deviceId, Jabra_HidInput translatedInData,
                                              bool buttonInData);

typedef bool (*Jabra_UninitializeFn)();
typedef bool (*Jabra_InitializeFn)(Jabra_ReadyCallback ready, Jabra_DeviceAttachedCallback attached,
                                   Jabra_DeviceRemovedCallback removed, Jabra_RawHidCallback rawHid,
                                   Jabra_TranslatedInputCallback translated, unsigned int instance);
typedef int (*Jabra_SetStateFn)(unsigned short deviceId, bool state);
typedef bool (*Jabra_IsSupportedFn)(unsigned short deviceId);
typedef Jabra_DeviceInfo* (*Jabra_GetAttachedJabraDevicesFn)(int* count);
}

static_assert(sizeof(Jabra_DeviceInfo) == 20, "the library passes a 20-byte device record");
static_assert(sizeof(Jabra_HidInput) == 4, "the library passes inputs as 4-byte values");

Q_DECLARE_METATYPE(Jabra_DeviceInfo)
Q_DECLARE_METATYPE(Jabra_HidInput)

// The library's functions, each resolved by name; an entry the file does not
// export stays null and is never called.
class JabraApi {
public:
    explicit JabraApi(QLibrary* library);

    Jabra_UninitializeFn Jabra_Uninitialize = nullptr;
    Jabra_InitializeFn Jabra_Initialize = nullptr;
    Jabra_SetStateFn Jabra_SetOffHook = nullptr;
    Jabra_SetStateFn Jabra_SetRinger = nullptr;
    Jabra_IsSupportedFn Jabra_IsRingerSupported = nullptr;
    Jabra_SetStateFn Jabra_SetMute = nullptr;
    Jabra_IsSupportedFn Jabra_IsMuteSupported = nullptr;
    Jabra_SetStateFn Jabra_SetHold = nullptr;
    Jabra_IsSupportedFn Jabra_IsHoldSupported = nullptr;
    Jabra_SetStateFn Jabra_SetOnline = nullptr;
    Jabra_IsSupportedFn Jabra_IsOnlineSupported = nullptr;
    Jabra_GetAttachedJabraDevicesFn Jabra_GetAttachedJabraDevices = nullptr;
};
