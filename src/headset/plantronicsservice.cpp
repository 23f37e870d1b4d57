/*
 * Loads the headset runtime from a library and links it to the softphone in both directions.
 * Signals from sipProxy arrive as queued slots, which keep the set of answered calls and report
 * each change through the call command once initialize() has obtained one. A button press comes in
 * on a thread of the runtime, passes through postButton() and is acted on in buttonPressed() on
 * the service's thread, where the answered set decides between answering and hanging up. The call
 * state therefore needs no lock, while the device state and the gate for presses have one each.
 * The constructor has to run first, then initialize() at each sign-in, which picks up whatever is
 * still missing.
 */
#include "plantronicsservice.h"

#include "functions.h"
#include "logcategories.h"
#include "sip/sipproxy.h"

#include <QDir>
#include <QMetaObject>
#include <QMutexLocker>

namespace {

// The name our session is registered under.
const wchar_t kClientName[] = L"yod client";

} // namespace

// ---- deviceListenerCallback

void deviceListenerCallback::onHeadsetButtonPressed(const spokes::DeviceListenerEventArgs& args)
{
    qCDebug(lcPlantronics) << "onHeadsetButtonPressed:" << args.values[spokes::ButtonCodeIndex];
    // Nothing but the record is touched here, because this thread must not read the call state
    // kept in the same object.
    m_owner->postButton(args);
}

// ---- sessionManagerEvents

void sessionManagerEvents::setSession(spokes::ISession* session)
{
    QMutexLocker lock(&m_lock);
    m_session = session;
}

bool sessionManagerEvents::listenerInstalled() const
{
    QMutexLocker lock(&m_lock);
    return m_installed;
}

// Taking the lock also waits for an installListener() already running on another thread, so once
// this returns no device work is in progress and none can start.
void sessionManagerEvents::close()
{
    QMutexLocker lock(&m_lock);
    m_closed = true;
}

// The lock is held from start to end, so a sign-in and a device change cannot interleave and
// release or register the same device twice. onDeviceChanged() passes the result on to the runtime
// as 1 or 0.
bool sessionManagerEvents::installListener()
{
    QMutexLocker lock(&m_lock);
    if (m_closed)
        return false;
    // The device we hold may be gone: let it go before asking for the current one.
    if (m_device) {
        m_device->release();
        m_device = nullptr;
    }
    // Cleared before the attempt, so that every early return below leaves the state at "not
    // installed" and the next sign-in tries again.
    m_installed = false;

    // Stays null when there is no session yet or no device is reported; the pointer is tested
    // below instead of the result of getActiveDevice().
    spokes::IDevice* device = nullptr;
    if (m_session)
        m_session->getActiveDevice(&device);
    // Kept even if the steps below fail, so that the next run releases it.
    m_device = device;
    spokes::IDeviceListener* deviceListener = nullptr;
    if (!device || device->getDeviceListener(&deviceListener) != 0 || !deviceListener) {
        qCDebug(lcPlantronics) << "plantronics: couldn't get device listener";
        return false;
    }
    // The runtime gets the address of a member, so this object has to outlive the registration;
    // the service's destructor shuts the runtime down before its members are destroyed.
    if (deviceListener->registerCallback(&listener) != 0) {
        qCDebug(lcPlantronics) << "plantronics: couldn't register device listener callback";
        return false;
    }
    m_installed = true;
    return true;
}

// ---- plantronicsService

QString plantronicsService::libraryPath()
{
    return vendorLibraryPath("RAVU_PLANTRONICS_LIBRARY", QStringLiteral("plantronicsSDK/Spokes"));
}

plantronicsService::plantronicsService(QObject* parent) : QObject(parent), m_events(this)
{
    const QString path = libraryPath();
    // Only a full path is loaded: a bare or relative name would be searched
    // for in places this program does not control.
    const bool fullPath = QDir::isAbsolutePath(path);
    m_library.setFileName(path);
    const bool loaded = fullPath && m_library.load();
    // QLibrary::resolve() loads the library by itself when needed, so resolving outside this
    // branch would get round the full path check. Without a loaded library the pointers stay null,
    // which is what the other methods test.
    if (loaded) {
        m_initSpokesRuntime = reinterpret_cast<spokes::InitSpokesRuntimeFn>(m_library.resolve("InitSpokesRuntime"));
        m_shutDownSpokesRuntime =
            reinterpret_cast<spokes::ShutDownSpokesRuntimeFn>(m_library.resolve("ShutDownSpokesRuntime"));
        m_getSessionManager = reinterpret_cast<spokes::GetSessionManagerFn>(m_library.resolve("getSessionManager"));
    }
    m_callCommand = nullptr;
    m_session = nullptr;

    // Each function that is missing is logged and never called; the others
    // are used as they are.
    qCDebug(lcPlantronics) << "InitSpokesRuntime:" << (m_initSpokesRuntime != nullptr);
    qCDebug(lcPlantronics) << "ShutDownSpokesRuntime:" << (m_shutDownSpokesRuntime != nullptr);
    qCDebug(lcPlantronics) << "getSessionManager:" << (m_getSessionManager != nullptr);
    if (!fullPath)
        qCDebug(lcPlantronics) << "plantronics runtime not available: not a full path:" << path;
    else if (!loaded)
        qCDebug(lcPlantronics) << "plantronics runtime not available:" << m_library.errorString();
    if (m_initSpokesRuntime)
        m_initSpokesRuntime();

    sipProxy* sip = sipProxy::instance();
    // Queued delivery brings the slots to the service's thread whatever thread emits, which the
    // unlocked answered set and current call id depend on. The connections are made even without a
    // runtime; the slots then skip the call command.
    const auto type = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    // The signal carries more than the id; Qt drops trailing arguments that the slot does not
    // take.
    connect(sip, &sipProxy::sigIncomingCall, this, &plantronicsService::incomingCall, type);
    connect(sip, &sipProxy::sigInCallAnswered, this, &plantronicsService::answerCall, type);
    connect(sip, &sipProxy::sigOutCallAnswered, this, &plantronicsService::answerCall, type);
    connect(sip, &sipProxy::sigInCallRejected, this, &plantronicsService::rejectCall, type);
    connect(sip, &sipProxy::sigOutCallRejected, this, &plantronicsService::rejectCall, type);
    connect(sip, &sipProxy::sigCallEnded, this, &plantronicsService::endCall, type);
    connect(sip, &sipProxy::sigCallMade, this, &plantronicsService::outgoingCall, type);
    connect(sip, &sipProxy::sigChangeCurrentCallId, this, &plantronicsService::changeCurrentCallId, type);
}

plantronicsService::~plantronicsService()
{
    qCDebug(lcPlantronics) << "plantronics service shutting down";
    // From here on the runtime's threads reach nothing of ours.
    {
        // postButton() posts under the same lock, so a press is either queued before this point,
        // and discarded by Qt with the object, or turned away.
        QMutexLocker gate(&m_gateLock);
        m_open = false;
    }
    m_events.close();
    if (m_shutDownSpokesRuntime)
        m_shutDownSpokesRuntime();
}

// Each step keeps what it obtained and a failure just returns, so a later sign-in resumes at the
// first missing piece. If the call command fails once, for example, the next run skips the session
// and the callback and asks for the command again.
void plantronicsService::initialize()
{
    if (!m_getSessionManager)
        return;
    spokes::ISessionManager* manager = nullptr;
    if (m_getSessionManager(&manager) != 0 || !manager)
        return;

    // One session per run: registering again at every sign-in would leave the
    // earlier registrations in place, and one press could arrive twice.
    if (!m_session) {
        spokes::ISession* session = nullptr;
        if (manager->registerSession(kClientName, &session) != 0 || !session)
            return;
        m_session = session;
        // Has to come before registerCallback() below: from then on a device change can run
        // installListener(), which finds no device without a session.
        m_events.setSession(session);
    }

    if (!m_eventsRegistered) {
        if (manager->registerCallback(&m_events) != 0) {
            qCDebug(lcPlantronics) << "plantronics: couldn't register callback";
            return;
        }
        m_eventsRegistered = true;

        spokes::IExtension* extension = nullptr;
        if (manager->getExtension(&extension) == 0 && extension) {
            // Starts at 0 so that apply() gets a defined number even if getValue() writes nothing.
            // This block runs once, after the callback is registered, and its failure does not
            // stop the set-up.
            std::int32_t value = 0;
            m_session->getValue(&value);
            extension->apply(value);
        }
    }

    if (!m_callCommand) {
        spokes::ICallCommand* command = nullptr;
        if (m_session->getCallCommand(&command) != 0 || !command) {
            qCDebug(lcPlantronics) << "plantronics: couldn't get call command";
            return;
        }
        m_callCommand = command;
    }

    // A device change may have installed the listener already. Failing here is not final, as the
    // next device change or sign-in tries again.
    if (!m_events.listenerInstalled() && !m_events.installListener())
        qCDebug(lcPlantronics) << "plantronics: couldn't install device listener";
}

void plantronicsService::postButton(const spokes::DeviceListenerEventArgs& args)
{
    QMutexLocker gate(&m_gateLock);
    if (!m_open)
        return;
    // The record belongs to the caller and may be gone when the queued lambda runs, so the lambda
    // carries its own copy.
    const spokes::DeviceListenerEventArgs copy = args;
    QMetaObject::invokeMethod(
        this, [this, copy] { buttonPressed(copy); }, Qt::QueuedConnection);
}

void plantronicsService::buttonPressed(const spokes::DeviceListenerEventArgs& args)
{
    const int code = args.values[spokes::ButtonCodeIndex];
    deviceListenerCallback& listener = m_events.listener;
    if (code == spokes::CallButton) {
        qCDebug(lcPlantronics) << "event:" << args.values[0] << args.values[1] << args.values[2] << args.values[3]
                               << args.values[4] << args.values[5] << args.values[6];
        // This is -1 until a current call is reported, and endCall() does not reset it, so
        // hasCall() is asked before the id is used.
        const int callId = listener.currentCallId;
        sipProxy* sip = sipProxy::instance();
        if (!sip->hasCall(callId)) {
            qCDebug(lcPlantronics).nospace() << "Skipping button press as the call isn't active. callId: " << callId;
            return;
        }
        qCDebug(lcPlantronics) << "answered calls:" << listener.answered;
        // For a ringing call 5 the first press answers; sigInCallAnswered then puts 5 in the set,
        // and the next press hangs up. The set is not changed here but follows the signals.
        if (listener.answered.contains(callId)) {
            qCDebug(lcPlantronics).nospace() << "hangup call: " << callId;
            sip->hangupCall(callId);
        } else {
            sip->answerCall(callId, 200);
        }
        return;
    }
    if (code == 0 || code == 3 || code == 4 || code > spokes::CallButton)
        qCDebug(lcPlantronics) << "headset button pressed:" << code;
}

void plantronicsService::incomingCall(int callId)
{
    qCDebug(lcPlantronics) << "incoming call:" << callId;
    if (!m_callCommand)
        return;
    Call call(callId);
    m_callCommand->incomingCall(&call, 0, 0, 0);
}

void plantronicsService::outgoingCall(int callId)
{
    qCDebug(lcPlantronics) << "outgoing call:" << callId;
    // An outgoing call counts as answered from the start, so the button can cancel it while it
    // still rings. The check keeps out an id whose call ended before this queued slot ran.
    if (sipProxy::instance()->hasCall(callId)) {
        qCDebug(lcPlantronics) << "INSERTED INTO ANSWERED CALLS";
        m_events.listener.answered.insert(callId);
    }
    if (!m_callCommand)
        return;
    Call call(callId);
    m_callCommand->outgoingCall(&call, 0, 0);
}

void plantronicsService::answerCall(int callId)
{
    qCDebug(lcPlantronics) << "answer call:" << callId;
    if (!m_callCommand)
        return;
    QSet<int>& answered = m_events.listener.answered;
    // Stops repeats, and also outgoing calls that outgoingCall() has already put in the set: the
    // runtime gets no answeredCall() for those.
    if (answered.contains(callId))
        return;
    qCDebug(lcPlantronics) << "GOOD:" << callId;
    answered.insert(callId);
    Call call(callId);
    m_callCommand->answeredCall(&call);
}

// A call that is over leaves the answered set whether or not the runtime
// is told: call ids come back, and a later call with the same id must be
// answered by the button, not hung up.
void plantronicsService::rejectCall(int callId)
{
    qCDebug(lcPlantronics) << "reject call:" << callId;
    if (m_callCommand) {
        Call call(callId);
        m_callCommand->terminateCall(&call);
    }
    m_events.listener.setCallEnded(callId);
}

void plantronicsService::endCall(int callId)
{
    qCDebug(lcPlantronics) << "end call:" << callId;
    // If call 5 was rejected first, it has left the set and the runtime is not told twice. The
    // removal below covers the case without a call command and does nothing for an absent id.
    if (m_callCommand && m_events.listener.answered.contains(callId))
        rejectCall(callId);
    m_events.listener.setCallEnded(callId);
}

void plantronicsService::changeCurrentCallId(int callId)
{
    qCDebug(lcPlantronics) << "change current call id:" << callId;
    // Presses and these slots share one event queue, so a press posted before this change still
    // acts on the previous id.
    m_events.listener.currentCallId = callId;
}
