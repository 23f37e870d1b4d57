/*
 * Turns call events and button presses into library calls, on one thread per headset. Other
 * threads add work to m_queue under m_mutex and wake run(), which handles the head with that mutex
 * held, so the handlers change the call map and the flags without further locking. A hook command
 * that was sent stays at the head, holding back the work behind it, until an input or a timeout
 * marks it acked. Presses that change the state go out as signals, and quit() ends the loop.
 */
#include "jabradevice.h"

#include "core.h"
#include "logcategories.h"

#include <QTimer>

namespace {
int s_rehookDelay = 500;
std::atomic<int> s_echoTimeout{3000};
}

void Device::setRehookDelay(int milliseconds)
{
    s_rehookDelay = milliseconds;
}

void Device::setEchoTimeout(int milliseconds)
{
    s_echoTimeout.store(milliseconds);
}

Device::Device(JabraApi* api, Jabra_DeviceInfo* info, QObject* parent)
    : QThread(parent), m_api(api), m_callIdBase(core::instance()->callIdBase()), m_info(info)
{
}

Device::~Device()
{
    qCDebug(lcJabra) << "device" << m_info->deviceId << "released";
    // The service stops the thread first; this only guards against a device
    // released while its thread still runs.
    if (isRunning()) {
        quit();
        wait(kStopTimeoutMs);
    }
    delete m_info;
}

// ---- work from the service (GUI thread)

void Device::pushBackToWorkQueue(const WorkJabra& work)
{
    QMutexLocker lock(&m_mutex);
    pushBackToWorkQueueWithoutLock(work);
}

// The caller must hold m_mutex. It is not recursive, so the handlers, which run with it held,
// would deadlock in pushBackToWorkQueue(). The queue stores plain WorkJabra values: a derived
// class is cut down to its base here, so it must not add fields.
void Device::pushBackToWorkQueueWithoutLock(const WorkJabra& work)
{
    m_queue.push_back(work);
    m_wake.wakeOne();
}

void Device::pushFrontToWorkQueueWithoutLock(const WorkJabra& work)
{
    m_queue.push_front(work);
    m_wake.wakeOne();
}

void Device::incomingCall(const int& id)
{
    pushBackToWorkQueue(WorkToHeadsetRinger(id, true));
}

void Device::outgoingCall(const int& id)
{
    pushBackToWorkQueue(WorkToHeadsetOffHook(id, true));
}

void Device::answerCall(const int& id)
{
    pushBackToWorkQueue(WorkToHeadsetRinger(id, false));
    pushBackToWorkQueue(WorkToHeadsetOffHook(id, true));
}

void Device::endCall(const int& id)
{
    // One lock covers both entries, so the device thread sees them together: ringer off first,
    // then hook down, which also removes the call.
    QMutexLocker lock(&m_mutex);
    pushBackToWorkQueueWithoutLock(WorkToHeadsetRinger(id, false));
    pushBackToWorkQueueWithoutLock(WorkToHeadsetOffHook(id, false));
}

void Device::muteMicCall(const int& id)
{
    pushBackToWorkQueue(WorkToHeadsetMute(id, true));
}

void Device::unmuteMicCall(const int& id)
{
    pushBackToWorkQueue(WorkToHeadsetMute(id, false));
}

void Device::changeCurrentCallId(const int& id)
{
    pushBackToWorkQueue(WorkChangeCurrentCallId(id));
}

void Device::buttonInDataTranslated(Jabra_HidInput translatedInData, bool buttonInData)
{
    QMutexLocker lock(&m_mutex);
    // An input counts as an echo only while a sent command waits at the head. It is used up here:
    // no work is queued and no signal follows.
    if (!m_queue.empty()) {
        WorkJabra& head = m_queue.front();
        if (head.type() == WorkJabra::ToHeadset && head.sent() && !head.acked()) {
            // Whatever the input, it is the headset's answer to the waiting command.
            head.setAcked(true);
            m_wake.wakeOne();
            return;
        }
    }
    switch (translatedInData) {
    case Jabra_HidInput_Hook: {
        // The press has already happened, so the work starts sent and acked and can run at once.
        // Going in front is possible because a command still waiting for its echo was dealt with
        // above.
        WorkFromHeadsetOffHook work(m_currentCallId, buttonInData);
        work.setSent(true);
        work.setAcked(true);
        pushFrontToWorkQueueWithoutLock(work);
        break;
    }
    case Jabra_HidInput_Mute: {
        // The mute button toggles; its own state is not used.
        WorkFromHeadsetMute work(m_currentCallId, !m_flags.mute);
        work.setSent(true);
        work.setAcked(true);
        pushFrontToWorkQueueWithoutLock(work);
        break;
    }
    default: break;
    }
}

// run() has no event loop, so m_stop is what ends it. The flag is set before the mutex is taken: a
// thread that tested it earlier is by then waiting and gets the wake, and a later test reads true.
void Device::quit()
{
    QThread::quit();
    m_stop = true;
    // A thread stuck in a library call holds the mutex: the stop must not
    // wait for it without limit. Such a thread sees the flag when it returns.
    if (m_mutex.tryLock(kStopTimeoutMs)) {
        m_wake.wakeAll();
        m_mutex.unlock();
    }
}

// ---- the device thread

bool Device::ready()
{
    // Ready even with an empty queue, so run() must test m_stop before it takes the head.
    if (m_stop)
        return true;
    if (m_queue.empty())
        return false;
    WorkJabra& head = m_queue.front();
    // Unsent means it can be sent, acked means it can be retired; sent but not acked is the state
    // that waits.
    if (head.type() == WorkJabra::ToHeadset)
        return !head.sent() || head.acked();
    return head.acked();
}

void Device::run()
{
    for (;;) {
        QMutexLocker lock(&m_mutex);
        while (!ready()) {
            WorkJabra* head = m_queue.empty() ? nullptr : &m_queue.front();
            const bool awaitingEcho = head && head->type() == WorkJabra::ToHeadset && head->sent() && !head->acked();
            if (!awaitingEcho) {
                m_wake.wait(&m_mutex);
                continue;
            }
            if (m_echoDeadline.hasExpired()) {
                // One lost echo must not stop the headset's work for good.
                qCDebug(lcJabra) << "no echo from the headset in" << s_echoTimeout.load() << "ms; going on";
                head->setAcked(true);
                break;
            }
            // The deadline is a fixed point in time, so wakes caused by new work do not extend it:
            // with 3000 ms, a wake after 1000 leaves at most 2000.
            m_wake.wait(&m_mutex, m_echoDeadline);
        }
        if (m_stop)
            return;
        WorkJabra& head = m_queue.front();
        if (head.type() == WorkJabra::ToHeadset) {
            if (!head.sent()) {
                // Either marks the command sent and leaves it at the head, or pops it itself, so
                // nothing may be popped here.
                sendWorkToHeadset(head);
            } else {
                sendWorkToHeadsetAck(head);
                m_queue.pop_front();
            }
        } else {
            if (!head.sent())
                head.setSent(true);
            if (head.acked()) {
                sendWorkFromHeadsetAck(head);
                m_queue.pop_front();
            }
        }
    }
}

void Device::send(Jabra_SetStateFn function, bool state, const char* name)
{
    if (!function) {
        qCDebug(lcJabra) << name << "is not in the library; not sent";
        return;
    }
    function(m_info->deviceId, state);
}

void Device::sendWorkToHeadset(WorkJabra::workType& work)
{
    const bool state = work.state() != 0;
    const int id = work.callId();
    switch (work.hid()) {
    case WorkJabra::Hook: {
        // Going off hook creates a missing record; going on hook must not, or a call already
        // removed would come back.
        Call* call = getCall(id, state);
        if (call) {
            call->flags.offHook = state;
            if (callIsCurrent(*call) && m_flags.offHook != state) {
                // Stays at the head until the headset echoes it, for a
                // while; a command the library cannot send waits for nothing.
                work.setSent(true);
                m_flags.offHook = state;
                // Only noted, not sent. The online-off work queued after the last hangup then
                // finds a difference and reaches the library.
                if (state)
                    m_flags.online = true;
                if (m_api->Jabra_SetOffHook) {
                    m_echoDeadline.setRemainingTime(s_echoTimeout.load());
                    m_api->Jabra_SetOffHook(m_info->deviceId, state);
                } else {
                    qCDebug(lcJabra) << "Jabra_SetOffHook is not in the library; not sent";
                    work.setAcked(true);
                }
                if (!state)
                    handleCallHangup(id);
                return;
            }
        }
        // The headset's hook stays as it is, but a call that was never answered still has to leave
        // m_calls.
        if (!state)
            handleCallHangup(id);
        qCDebug(lcJabra) << " offHook: " << state << " skip";
        m_queue.pop_front();
        return;
    }
    case WorkJabra::Mute: {
        if (Call* call = getCall(id, false)) {
            call->flags.mute = state;
            if (callIsCurrent(*call) && m_flags.offHook && m_flags.mute != state) {
                m_flags.mute = state;
                if (m_api->Jabra_SetMute) {
                    const int code = m_api->Jabra_SetMute(m_info->deviceId, state);
                    qCDebug(lcJabra) << " mute: " << state << " sent: " << code;
                } else {
                    qCDebug(lcJabra) << "Jabra_SetMute is not in the library; not sent";
                }
            }
        }
        m_queue.pop_front();
        return;
    }
    case WorkJabra::Online:
        if (m_flags.online != state) {
            m_flags.online = state;
            send(m_api->Jabra_SetOnline, state, "Jabra_SetOnline");
        }
        m_queue.pop_front();
        return;
    case WorkJabra::Ringer: {
        Call* call = getCall(id, true);
        bool changed = false;
        if (call && call->flags.ringer != state) {
            call->flags.ringer = state;
            changed = true;
        }
        // Only a lone call drives the ringer, so a second call arriving during the first does not
        // ring the headset.
        if (m_calls.size() == 1 && changed && m_flags.ringer != state) {
            m_flags.ringer = state;
            send(m_api->Jabra_SetRinger, state, "Jabra_SetRinger");
        }
        m_queue.pop_front();
        return;
    }
    case WorkJabra::ChangeCurrentCall:
        if (id >= m_callIdBase)
            m_currentCallId = id;
        m_queue.pop_front();
        return;
    default: m_queue.pop_front(); return;
    }
}

void Device::sendWorkToHeadsetAck(WorkJabra::workType& work)
{
    if (work.hid() == WorkJabra::Hook)
        qCDebug(lcJabra) << "acknowledged offHook: " << bool(work.state());
    else if (work.hid() == WorkJabra::Mute)
        qCDebug(lcJabra) << "acknowledged mute: " << bool(work.state());
}

void Device::sendWorkFromHeadsetAck(WorkJabra::workType& work)
{
    const bool state = work.state() != 0;
    const int id = work.callId();
    switch (work.hid()) {
    case WorkJabra::Hook:
        // The flag changes before the softphone hears of the press. When the answered call comes
        // back as an off-hook command, it finds the flag already true and is skipped.
        if (m_flags.offHook != state) {
            m_flags.offHook = state;
            if (state)
                m_flags.online = true;
            send(m_api->Jabra_SetOffHook, state, "Jabra_SetOffHook");
            emit sigButtonInOffHook(id, m_info->deviceId, state);
        }
        if (Call* call = getCall(id, true)) {
            call->flags.offHook = state;
            if (!state)
                handleCallHangup(id);
        }
        return;
    case WorkJabra::Mute:
        if (Call* call = getCall(id, false))
            call->flags.mute = state;
        if (m_flags.mute != state) {
            m_flags.mute = state;
            send(m_api->Jabra_SetMute, state, "Jabra_SetMute");
            emit sigButtonInMute(id, m_info->deviceId, state);
        }
        return;
    default: return;
    }
}

// Runs with m_mutex held. With calls 101 and 102, ending 102 makes 101 current, the lowest id
// left, and by default queues it to go off hook 500 ms later. Ending 101 too queues online-off and
// sets the current id to -1.
void Device::handleCallHangup(int id)
{
    if (m_calls.remove(id) == 0) {
        qCDebug(lcJabra) << "no call to hang up:" << id;
        return;
    }
    if (!m_calls.isEmpty()) {
        m_currentCallId = m_calls.firstKey();
        // Timers need an event loop: start it on the GUI thread, where this
        // object lives. Both steps die with the device.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QTimer::singleShot(s_rehookDelay, this, [this] {
                    qCDebug(lcJabra) << "CALL TIMER ENDED";
                    // The timer fires outside the device thread, so the lock is taken here. The
                    // current id is read now, so a switch made during the delay counts.
                    QMutexLocker lock(&m_mutex);
                    pushBackToWorkQueueWithoutLock(WorkToHeadsetOffHook(m_currentCallId, true));
                });
            },
            Qt::QueuedConnection);
        return;
    }
    pushBackToWorkQueueWithoutLock(WorkToHeadsetOnline(m_currentCallId, false));
    m_currentCallId = -1;
}

// The pointer leads into m_calls and is good until that call is removed. Ids under the base get no
// entry, so null is possible even with create set.
Device::Call* Device::getCall(const int& id, const bool& create)
{
    if (id < m_callIdBase)
        return nullptr;
    auto it = m_calls.find(id);
    if (it == m_calls.end()) {
        if (!create)
            return nullptr;
        Call call;
        call.id = id;
        it = m_calls.insert(id, call);
    }
    return &it.value();
}

// A lone call counts as current whatever m_currentCallId holds, so a first call works while that
// is still -1.
bool Device::callIsCurrent(const Call& call) const
{
    return call.id == m_currentCallId || m_calls.size() == 1;
}
