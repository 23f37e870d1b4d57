#pragma once

#include "jabraapi.h"

#include <QMap>
#include <QObject>

class Device;
class QLibrary;

// The Jabra driver: loads the maker's HID library at run time, follows the
// softphone's calls and keeps one Device worker per attached headset. With
// the library missing it stays inert.
class jabraService : public QObject {
    Q_OBJECT
public:
    static jabraService* instance();
    ~jabraService() override;

    // Where the library is looked for: $RAVU_JABRA_LIBRARY when set, else the
    // jabraSDK folder beside the executable.
    static QString libraryPath();

    void initialize();
    bool isLoaded() const { return m_api != nullptr; }
    Device* firstDevice() const;
    QList<ushort> deviceIds() const { return m_devices.keys(); }

signals:
    void sigDeviceAttached(Jabra_DeviceInfo info);
    void sigDeviceRemoved(ushort deviceId);
    void sigButtonInDataTranslatedPrivate(ushort deviceId, Jabra_HidInput translatedInData, bool buttonInData);

public slots:
    void incomingCall(int internalCallId);
    void outgoingCall(int internalCallId);
    void answerCall(int internalCallId);
    void inCallRejected(int internalCallId);
    void outCallRejected(int internalCallId);
    void endCall(int internalCallId);
    void changeCurrentCallId(int internalCallId);
    void muteMicCall(int internalCallId);
    void unmuteMicCall(int internalCallId);

    void slotButtonInOffHook(int internalCallId, ushort deviceId, bool buttonInData);
    void slotButtonInMute(int internalCallId, ushort deviceId, bool buttonInData);
    void selectCallId(int& internalCallId);

private slots:
    void deviceAttached(Jabra_DeviceInfo info);
    void deviceRemoved(ushort deviceId);
    void buttonInDataTranslated(ushort deviceId, Jabra_HidInput translatedInData, bool buttonInData);

private:
    jabraService();
    void unloadJabraLibrary();
    // Stops the device's thread, waiting a bounded time; false when it still runs.
    bool releaseDevice(Device* device);

    // The library calls these on threads of its own.
    static void jabra_deviceAttached(Jabra_DeviceInfo deviceInfo);
    static void jabra_deviceRemoved(unsigned short deviceId);
    static void jabra_buttonInDataRawHid(unsigned short deviceId, unsigned short usagePage, unsigned short usage,
                                         bool buttonInData);
    static void jabra_buttonInDataTranslated(unsigned short deviceId, Jabra_HidInput translatedInData,
                                             bool buttonInData);

    QLibrary* m_library = nullptr;
    int m_currentCallId = -1;
    JabraApi* m_api = nullptr;
    QMap<ushort, Device*> m_devices;
};
