/*
 * Links the softphone's call signals to the headset workers and brings the library's attach,
 * remove and button reports back to the softphone. The constructor loads the library, builds the
 * function table and connects the signals; initialize() must follow before the library has
 * callbacks to report through. Those callbacks only post queued signals, so devices and calls are
 * handled on the service's own thread. Button signals from a worker end in slots that answer, hang
 * up or mute through the sip proxy. On destruction the workers stop before the table and the
 * library go.
 */
#include "jabraservice.h"

#include "core.h"
#include "functions.h"
#include "jabradevice.h"
#include "logcategories.h"
#include "sip/sipproxy.h"

#include <QDir>
#include <QLibrary>
#include <QMutex>
#include <QThread>

namespace {

// The library may call back while the service is being destroyed at exit;
// callbacks reach the service only through this pointer, under this lock.
// The lock is held just long enough to post an event, never across a
// library call.
QMutex s_callbackLock;
jabraService* s_live = nullptr;

// Queued runs the slot from the receiver's event loop, whichever thread emits. Unique refuses a
// second identical connection.
constexpr auto kUnique = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);

} // namespace

jabraService* jabraService::instance()
{
    static jabraService service;
    return &service;
}

QString jabraService::libraryPath()
{
    return vendorLibraryPath("RAVU_JABRA_LIBRARY", QStringLiteral("jabraSDK/libJabraNativeHid.so"));
}

jabraService::jabraService() : QObject(nullptr)
{
    // A queued signal copies its arguments into an event, so Qt must know these types before the
    // first one is emitted.
    qRegisterMetaType<Jabra_DeviceInfo>("Jabra_DeviceInfo");
    qRegisterMetaType<Jabra_HidInput>("Jabra_HidInput");

    const QString path = libraryPath();
    // Only a full path is loaded: a bare name would be searched for in
    // places this program does not control.
    if (!QDir::isAbsolutePath(path)) {
        qCDebug(lcJabra) << "jabra library not available: not a full path:" << path;
        return;
    }
    m_library = new QLibrary(path, this);
    if (!m_library->load()) {
        qCDebug(lcJabra) << "jabra library not available:" << m_library->errorString();
        return;
    }

    m_api = new JabraApi(m_library);

    sipProxy* sip = sipProxy::instance();
    connect(sip, &sipProxy::sigIncomingCall, this, &jabraService::incomingCall, kUnique);
    connect(sip, &sipProxy::sigCallMade, this, &jabraService::outgoingCall, kUnique);
    connect(sip, &sipProxy::sigInCallAnswered, this, &jabraService::answerCall, kUnique);
    connect(sip, &sipProxy::sigOutCallAnswered, this, &jabraService::answerCall, kUnique);
    connect(sip, &sipProxy::sigInCallRejected, this, &jabraService::inCallRejected, kUnique);
    connect(sip, &sipProxy::sigOutCallRejected, this, &jabraService::outCallRejected, kUnique);
    connect(sip, &sipProxy::sigCallEnded, this, &jabraService::endCall, kUnique);
    connect(sip, &sipProxy::sigChangeCurrentCallId, this, &jabraService::changeCurrentCallId, kUnique);
    connect(this, &jabraService::sigButtonInDataTranslatedPrivate, this, &jabraService::buttonInDataTranslated,
            kUnique);
    connect(this, &jabraService::sigDeviceAttached, this, &jabraService::deviceAttached, kUnique);
    connect(this, &jabraService::sigDeviceRemoved, this, &jabraService::deviceRemoved, kUnique);

    // Published last: until now callbacks find null and drop their report, so none is emitted
    // before its connection exists. The early returns above leave it null.
    QMutexLocker lock(&s_callbackLock);
    s_live = this;
}

jabraService::~jabraService()
{
    {
        // The lock is released before the unload, so a library thread inside a callback can take
        // it, see null and return while Jabra_Uninitialize runs.
        QMutexLocker lock(&s_callbackLock);
        s_live = nullptr;
    }
    qCDebug(lcJabra) << "jabra service destroyed";
    unloadJabraLibrary();
}

void jabraService::initialize()
{
    // A loaded library implies that m_api is set, since the constructor builds it right after
    // load(). Devices reported during the call below are posted and get their workers later, from
    // the event loop.
    if (!m_library || !m_library->isLoaded())
        return;
    const bool initialised =
        m_api->Jabra_Initialize &&
        m_api->Jabra_Initialize(nullptr, &jabraService::jabra_deviceAttached, &jabraService::jabra_deviceRemoved,
                                &jabraService::jabra_buttonInDataRawHid, &jabraService::jabra_buttonInDataTranslated,
                                0);
    if (initialised)
        qCDebug(lcJabra) << "jabra library intialized";
    else
        qCDebug(lcJabra) << "couldn't initialize jabra";
}

// Blocks the calling thread: for a stuck worker quit() can wait 3000 ms for the mutex and wait()
// another 3000, about 6 seconds in all. The caller may delete the device on true and must leave it
// alone on false.
bool jabraService::releaseDevice(Device* device)
{
    device->quit();
    if (device->wait(Device::kStopTimeoutMs))
        return true;
    // Deleting a running thread would end the process: it is left as it is.
    qCWarning(lcJabra) << "jabra device" << device->deviceId() << "did not stop in" << Device::kStopTimeoutMs
                       << "ms; left running";
    // Otherwise the service's destructor would delete it as a child.
    device->setParent(nullptr);
    return false;
}

void jabraService::unloadJabraLibrary()
{
    if (!m_library || !m_library->isLoaded())
        return;
    // No device thread may call through the table once it is gone.
    bool allStopped = true;
    // Deleted at once, not with deleteLater(): this runs from the destructor of a static object at
    // exit, when no event loop may be left.
    for (auto it = m_devices.begin(); it != m_devices.end(); it = m_devices.erase(it)) {
        if (releaseDevice(it.value()))
            delete it.value();
        else
            allStopped = false;
    }
    // One stuck thread keeps both the table and the library, as it may still call through them.
    // Returning is enough, since destroying a QLibrary does not unload it.
    if (!allStopped) {
        qCWarning(lcJabra) << "jabra library kept loaded: a device thread still uses it";
        return;
    }
    // The order matters: the table's pointers lead into the library, so Jabra_Uninitialize is
    // called while both still exist and the unload comes last.
    if (m_api) {
        if (m_api->Jabra_Uninitialize)
            m_api->Jabra_Uninitialize();
        delete m_api;
        m_api = nullptr;
    }
    m_library->unload();
    qCDebug(lcJabra) << " done";
}

// The map is sorted by id, so with 3 and 7 attached this is 3, and the softphone's calls go to
// that headset alone.
Device* jabraService::firstDevice() const
{
    return m_devices.isEmpty() ? nullptr : m_devices.first();
}

// ---- callbacks, on the library's threads

void jabraService::jabra_deviceAttached(Jabra_DeviceInfo deviceInfo)
{
    qCDebug(lcJabra) << "jabra device attached: " << deviceInfo.deviceId;
    QMutexLocker lock(&s_callbackLock);
    if (s_live)
        emit s_live->sigDeviceAttached(deviceInfo);
}

void jabraService::jabra_deviceRemoved(unsigned short deviceId)
{
    qCDebug(lcJabra) << "jabra device removed:" << deviceId;
    QMutexLocker lock(&s_callbackLock);
    if (s_live)
        emit s_live->sigDeviceRemoved(deviceId);
}

void jabraService::jabra_buttonInDataRawHid(unsigned short, unsigned short, unsigned short, bool)
{
    qCDebug(lcJabra) << "";
}

void jabraService::jabra_buttonInDataTranslated(unsigned short deviceId, Jabra_HidInput translatedInData,
                                                bool buttonInData)
{
    QMutexLocker lock(&s_callbackLock);
    if (s_live)
        emit s_live->sigButtonInDataTranslatedPrivate(deviceId, translatedInData, buttonInData);
}

// ---- devices (GUI thread)

void jabraService::deviceAttached(Jabra_DeviceInfo info)
{
    if (!m_api)
        return;
    const ushort id = info.deviceId;
    // A repeated report for the same id replaces the earlier worker, which is
    // stopped first so that no thread is left running without an owner.
    if (Device* earlier = m_devices.take(id)) {
        qCDebug(lcJabra) << "jabra device reported again:" << id;
        if (releaseDevice(earlier))
            earlier->deleteLater();
    }
    // The worker deletes its record, so it gets a heap copy of its own. Its signals are connected
    // before start(), so no press is missed.
    auto* device = new Device(m_api, new Jabra_DeviceInfo(info), this);
    connect(device, &Device::sigButtonInOffHook, this, &jabraService::slotButtonInOffHook, kUnique);
    connect(device, &Device::sigButtonInMute, this, &jabraService::slotButtonInMute, kUnique);
    m_devices.insert(id, device);
    device->start(QThread::InheritPriority);
    sipProxy::instance()->refreshAudioDevices();
}

void jabraService::deviceRemoved(ushort deviceId)
{
    Device* device = m_devices.value(deviceId);
    if (!device)
        return;
    if (releaseDevice(device))
        device->deleteLater();
    m_devices.remove(deviceId);
    sipProxy::instance()->refreshAudioDevices();
}

void jabraService::buttonInDataTranslated(ushort deviceId, Jabra_HidInput translatedInData, bool buttonInData)
{
    qCDebug(lcJabra) << "deviceId: " << deviceId << "thread: " << QThread::currentThreadId();
    if (Device* device = firstDevice())
        device->buttonInDataTranslated(translatedInData, buttonInData);
}

// ---- the softphone's calls (GUI thread)

void jabraService::incomingCall(int internalCallId)
{
    if (Device* device = firstDevice())
        device->incomingCall(internalCallId);
}

void jabraService::outgoingCall(int internalCallId)
{
    qCDebug(lcJabra) << "outgoing call:" << internalCallId;
    if (Device* device = firstDevice())
        device->outgoingCall(internalCallId);
}

// Serves both directions. If outgoingCall() has already raised the hook, the ringer-off and
// hook-up work queued here changes nothing and is dropped.
void jabraService::answerCall(int internalCallId)
{
    qCDebug(lcJabra) << "answered call:" << internalCallId;
    if (Device* device = firstDevice())
        device->answerCall(internalCallId);
}

// For a lone ringing call this switches the ringer off and removes the call. The hook was never
// up, so no hook command goes out, and the online-off that follows also finds nothing to change.
void jabraService::inCallRejected(int internalCallId)
{
    qCDebug(lcJabra) << "incoming call rejected:" << internalCallId;
    endCall(internalCallId);
}

void jabraService::outCallRejected(int internalCallId)
{
    qCDebug(lcJabra) << "outgoing call rejected:" << internalCallId;
    endCall(internalCallId);
}

void jabraService::endCall(int internalCallId)
{
    qCDebug(lcJabra) << "ended call:" << internalCallId;
    if (Device* device = firstDevice())
        device->endCall(internalCallId);
}

void jabraService::changeCurrentCallId(int internalCallId)
{
    qCDebug(lcJabra) << "current call:" << internalCallId;
    // Kept even with no headset attached, because selectCallId() falls back on it.
    m_currentCallId = internalCallId;
    if (Device* device = firstDevice())
        device->changeCurrentCallId(internalCallId);
}

// The device passes this on only if the call is current, the hook is up and the mute state
// differs.
void jabraService::muteMicCall(int internalCallId)
{
    qCDebug(lcJabra) << "mute call:" << internalCallId;
    if (Device* device = firstDevice())
        device->muteMicCall(internalCallId);
}

void jabraService::unmuteMicCall(int internalCallId)
{
    qCDebug(lcJabra) << "unmute call:" << internalCallId;
    if (Device* device = firstDevice())
        device->unmuteMicCall(internalCallId);
}

// ---- buttons pressed on the headset (GUI thread)

void jabraService::selectCallId(int& internalCallId)
{
    // A device's current id is -1 before its first call and after its last. With a base of 0 or
    // more, a press made then carries an id under the base and gets the service's current call
    // instead.
    if (internalCallId < core::instance()->callIdBase())
        internalCallId = m_currentCallId;
}

void jabraService::slotButtonInOffHook(int internalCallId, ushort deviceId, bool buttonInData)
{
    selectCallId(internalCallId);
    // The worker has already changed its hook flag and told the headset, so only the softphone is
    // left to act.
    if (buttonInData)
        sipProxy::instance()->answerCall(internalCallId, 200);
    else
        sipProxy::instance()->hangupCall(internalCallId);
}

void jabraService::slotButtonInMute(int internalCallId, ushort deviceId, bool buttonInData)
{
    qCDebug(lcJabra) << "internalCallId: " << internalCallId << QThread::currentThreadId();
    selectCallId(internalCallId);
    // The value is the wanted state, not the button's own: a press while unmuted arrives as true.
    if (buttonInData)
        sipProxy::instance()->muteMicCallId(internalCallId);
    else
        sipProxy::instance()->unmuteMicCallId(internalCallId);
}
