/*
 * Drives a headset service over a socket: starts its process, opens the link, completes a two-step
 * handshake and then carries call and mute events both ways. Softphone signals become requests and
 * service events become softphone actions, and both pass through one queue, whose head holds back
 * the rest until it is acknowledged, times out or loses its link. Three pieces of state steer
 * this: m_link says whether to keep dialling, m_handshake which step is due, and m_ready whether
 * events may pass. The work happens on the worker thread, from slotInitialize() to slotShutdown(),
 * which has to run before the destructor.
 */
#include "sennheiserimplementation.h"

#include "logcategories.h"
#include "sennheiserprocess.h"
#include "sennheisersocket.h"
#include "sennheiserwork.h"
#include "sip/sipproxy.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QXmlStreamWriter>

#include <algorithm>
#include <atomic>

namespace {
// Atomic because setTimingForTesting() may be called from a thread other than the worker that
// reads them.
std::atomic<int> s_reconnectDelayMs{1000};
std::atomic<int> s_ackTimeoutMs{10000};
// The longest wait is this many times the first one: 30 * 1000 ms = 30 seconds with the default
// delay.
constexpr int kReconnectBackoffFactor = 30;
} // namespace

SennheiserImplementation::SennheiserImplementation(QObject* parent)
    : AbstractHeadsetImplementation(parent),
      m_process(new SennheiserProcess),
      m_socket(new SennheiserSocket),
      m_softphone(sipProxy::instance()),
      m_reconnectTimer(new QTimer),
      m_ackTimer(new QTimer),
      m_reconnectDelay(s_reconnectDelayMs.load())
{
    // Queued connections copy their arguments through Qt's meta-type system, which has to know the
    // message types before a signal is delivered.
    sennheiser::registerMessageTypes();

    m_reconnectTimer->setSingleShot(true);
    m_ackTimer->setSingleShot(true);
    // Qt moves only objects without a parent to another thread, so these four have none and the
    // destructor deletes them by hand. Timers can be started and stopped only from the thread they
    // live on.
    for (QObject* object : std::initializer_list<QObject*>{m_process, m_socket, m_reconnectTimer, m_ackTimer})
        object->moveToThread(workerThread());

    // Queued even between objects on the same thread, so a handler does not run inside the
    // socket's own emit and may close the socket or write to it. The price is that a signal can
    // arrive after the state it reports has changed, which is why several handlers check again.
    const auto mode = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    using S = SennheiserSocket;
    using I = SennheiserImplementation;
    connect(m_socket, &S::evtSocketConnected, this, &I::socket_evtSocketConnected, mode);
    connect(m_socket, &S::evtListenerClosed, this, &I::socket_evtListenerClosed, mode);
    connect(m_socket, &S::evtHeadsetConnected, this, &I::socket_evtHeadsetConnected, mode);
    connect(m_socket, &S::evtHeadsetDisconnected, this, &I::socket_evtHeadsetDisconnected, mode);
    connect(m_socket, &S::evtInCallAccepted, this, &I::socket_evtInCallAccepted, mode);
    connect(m_socket, &S::evtInCallRejected, this, &I::socket_evtInCallRejected, mode);
    connect(m_socket, &S::evtCallEnded, this, &I::socket_evtCallEnded, mode);
    connect(m_socket, &S::evtMuteSoftphone, this, &I::socket_evtMuteSoftphone, mode);
    connect(m_socket, &S::evtUnmuteSoftphone, this, &I::socket_evtUnmuteSoftphone, mode);
    connect(m_socket, &S::evtGetSfMuteStatus, this, &I::socket_evtGetSfMuteStatus, mode);
    connect(m_socket, &S::evtOffHook, this, &I::socket_evtOffHook, mode);
    connect(m_socket, &S::ackEstablishConnection, this, &I::socket_ackEstablishConnection, mode);
    connect(m_socket, &S::ackTerminateConnection, this, &I::socket_ackTerminateConnection, mode);
    connect(m_socket, &S::ackSfLoggedIn, this, &I::socket_ackSfLoggedIn, mode);
    connect(m_socket, &S::ackSfLoggedOut, this, &I::socket_ackSfLoggedOut, mode);
    connect(m_socket, &S::ackOutgoingCall, this, &I::socket_ackOutgoingCall, mode);
    connect(m_socket, &S::ackOutCallAccepted, this, &I::socket_ackOutCallAccepted, mode);
    connect(m_socket, &S::ackOutCallRejected, this, &I::socket_ackOutCallRejected, mode);
    connect(m_socket, &S::ackIncomingCall, this, &I::socket_ackIncomingCall, mode);
    connect(m_socket, &S::ackInCallAccepted, this, &I::socket_ackInCallAccepted, mode);
    connect(m_socket, &S::ackInCallRejected, this, &I::socket_ackInCallRejected, mode);
    connect(m_socket, &S::ackCallEnded, this, &I::socket_ackCallEnded, mode);
    connect(m_socket, &S::ackMuteHeadset, this, &I::socket_ackMuteHeadset, mode);
    connect(m_socket, &S::ackUnmuteHeadset, this, &I::socket_ackUnmuteHeadset, mode);

    connect(m_socket, &S::linkUp, this, &I::linkUp, mode);
    connect(m_socket, &S::linkDown, this, &I::linkDown, mode);
    connect(m_reconnectTimer, &QTimer::timeout, this, &I::reconnect, mode);
    connect(m_ackTimer, &QTimer::timeout, this, &I::ackTimedOut, mode);
    connect(m_process, &SennheiserProcess::ended, this, &I::serviceEnded, mode);

    qCDebug(lcSennheiser) << Q_FUNC_INFO;
}

SennheiserImplementation::~SennheiserImplementation()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO;
    // A QObject may be deleted from another thread only when nothing on its own thread can still
    // use it; slotShutdown() has by now brought these to the application's thread.
    delete m_ackTimer;
    delete m_reconnectTimer;
    delete m_socket;
    delete m_process;
}

void SennheiserImplementation::setTimingForTesting(int reconnectDelayMs, int ackTimeoutMs)
{
    // The delay is read again at each openLink() and completed handshake, and the timeout at each
    // request, so new values do not affect a wait that is already running.
    s_reconnectDelayMs.store(reconnectDelayMs);
    s_ackTimeoutMs.store(ackTimeoutMs);
}

// ---- thread

void SennheiserImplementation::slotInitialize()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << QThread::currentThreadId();
    // Only the service we started is connected to; without it, nothing is.
    if (!m_process->start()) {
        // Stopped is the state slotConnect() looks for, so a failed start gets another chance at
        // the next sign-in.
        m_link = Link::Stopped;
        return;
    }
    openLink();
}

// Gives each fresh start the full number of attempts and the shortest delay; reconnect() dials
// without this reset, or the attempts would never run out.
void SennheiserImplementation::openLink()
{
    m_failedAttempts = 0;
    m_reconnectDelay = s_reconnectDelayMs.load();
    m_link = Link::Trying;
    m_socket->connectToSdk();
}

void SennheiserImplementation::slotShutdown()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << QThread::currentThreadId();
    // Set first because disconnect() does not recall signals already queued, and the process and
    // timers are not disconnected at all. linkDown(), reconnect() and serviceEnded() test this
    // flag when such a signal arrives late.
    m_shuttingDown = true;
    m_reconnectTimer->stop();
    m_ackTimer->stop();
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->close();
    m_process->kill();
    // The thread ends now: what lives on it goes back to the application's
    // thread, where the driver is deleted.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // moveToThread() has to be called from the thread the object lives on, so this cannot wait
        // for the destructor.
        for (QObject* object : std::initializer_list<QObject*>{m_process, m_socket, m_reconnectTimer, m_ackTimer})
            object->moveToThread(app->thread());
    }
}

// A later sign-in: a link that gave up is tried again, with the service
// started again if it is no longer running.
void SennheiserImplementation::slotConnect()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << QThread::currentThreadId();
    // Trying also covers a link that is up, since linkUp() leaves m_link alone. A second sign-in
    // with a working link therefore changes nothing.
    if (m_shuttingDown || m_link != Link::Stopped)
        return;
    if (!m_process->isRunning()) {
        // On failure m_link stays Stopped and the next sign-in tries once more.
        if (!m_process->restart())
            return;
        qCInfo(lcSennheiser) << "Sennheiser service started again at sign-in; connecting";
    } else {
        qCInfo(lcSennheiser) << "Sign-in: connecting to the Sennheiser service again";
    }
    openLink();
}

void SennheiserImplementation::slotDisconnect()
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << QThread::currentThreadId();
}

// ---- queue

void SennheiserImplementation::queue(HeadsetWork* work)
{
    enqueue(work);
    processQueue();
}

void SennheiserImplementation::ackQueueHead()
{
    // The queue may be empty, for instance when an acknowledgement comes after its request was
    // given up.
    if (HeadsetWork* head = queueHead())
        head->setShouldAck(true);
}

// The timer is stopped first because processQueue() may send the next request, for which
// requestSent() starts it again; stopping it afterwards would leave that request without a
// timeout.
void SennheiserImplementation::acknowledge()
{
    m_ackTimer->stop();
    ackQueueHead();
    processQueue();
}

// Returns false without calling the function when there is no link, so a request that reaches the
// head after a loss is dropped instead of waiting for an answer.
bool SennheiserImplementation::writeMessage(const std::function<void(QXmlStreamWriter&)>& write)
{
    if (!m_socket->isConnected())
        return false;
    // One writer for each message, so no open element or other writer state carries over into the
    // next. It has no device until the socket sets one, which therefore comes before the write.
    QXmlStreamWriter writer;
    m_socket->setWriterDevice(writer);
    write(writer);
    return true;
}

void SennheiserImplementation::requestSent()
{
    // One timer is enough, as one request at a time awaits its answer. Starting a running timer
    // begins the full wait again.
    m_ackTimer->start(s_ackTimeoutMs.load());
}

void SennheiserImplementation::ackTimedOut()
{
    HeadsetWork* head = queueHead();
    // The timeout is delivered queued, so the answer may have been handled in between. There is
    // nothing to give up if the queue is empty or the head is unsent or already marked.
    if (!head || !head->isSent() || head->shouldAck())
        return;
    if (m_handshake == Handshake::Establishing || m_handshake == Handshake::LoggingIn) {
        // A service that does not complete the handshake is not used.
        qCWarning(lcSennheiser) << "The Sennheiser service did not answer the handshake; closing the link";
        // The head is not marked here: finishing it and counting the failed attempt belong to
        // linkDown().
        m_socket->close();
        return;
    }
    // One lost acknowledgement must not stop all headset work: give up on
    // this request and go on with the next, in order.
    qCWarning(lcSennheiser) << "No acknowledgement from the Sennheiser service; going on without it";
    // The same steps as acknowledge(), but the single-shot timer has already fired and needs no
    // stop.
    ackQueueHead();
    processQueue();
}

// ---- link

void SennheiserImplementation::linkUp()
{
    // Does not reset the attempt count, since an open connection is not yet a working one;
    // connectSlots() does that after the handshake. The handshake itself starts in
    // socket_evtSocketConnected().
    m_reconnectTimer->stop();
}

void SennheiserImplementation::linkDown()
{
    if (m_shuttingDown)
        return;
    // Both are reset before the queue runs below, so that work left over from the lost link finds
    // no handshake to complete and no permission to pass events on.
    m_ready = false;
    m_handshake = Handshake::None;
    m_ackTimer->stop();
    // A request written to the lost link can never be acknowledged; what is
    // queued behind it finds no link and is dropped, local work still runs.
    HeadsetWork* head = queueHead();
    if (head && head->isSent() && !head->shouldAck())
        head->setShouldAck(true);
    // Runs whatever the retry decision below turns out to be, or work would stay stuck behind the
    // dead request.
    processQueue();
    // Already Stopped if serviceEnded() came first or the attempts ran out; the clean-up above was
    // still needed, but no retry is.
    if (m_link != Link::Trying)
        return;
    if (!m_process->isRunning()) {
        m_link = Link::Stopped;
        qCInfo(lcSennheiser) << "Link to the Sennheiser service lost and the service is not running; "
                                "waiting for the next sign-in";
        return;
    }
    // Counted until a handshake completes, so a listener that takes the
    // connection and drops it is not dialled forever.
    if (++m_failedAttempts >= kMaxAttempts) {
        // The count is raised before it is compared, so the limit includes the first connection:
        // with a limit of 3 there would be that one and two more dials.
        m_link = Link::Stopped;
        qCInfo(lcSennheiser) << "No link to the Sennheiser service after" << m_failedAttempts
                             << "attempts; waiting for the next sign-in";
        return;
    }
    qCDebug(lcSennheiser) << "Link to the Sennheiser service lost; next attempt in" << m_reconnectDelay << "ms";
    m_reconnectTimer->start(m_reconnectDelay);
    // Doubled after use, for the next loss. With the default 1000 ms the waits are 1000, 2000,
    // 4000, 8000 and 16000; the next would be 32000 but is capped at 30000, as far as kMaxAttempts
    // lets it get.
    m_reconnectDelay = std::min(m_reconnectDelay * 2, s_reconnectDelayMs.load() * kReconnectBackoffFactor);
}

// The timeout is queued, so the service may have ended after the timer fired; the state is checked
// again before dialling.
void SennheiserImplementation::reconnect()
{
    if (!m_shuttingDown && m_link == Link::Trying)
        m_socket->connectToSdk();
}

void SennheiserImplementation::serviceEnded()
{
    if (m_shuttingDown)
        return;
    // The end of the process and the loss of the link can be reported in either order. If
    // linkDown() came first and still saw the process running, it has started this timer, which
    // would dial a service that is gone.
    m_reconnectTimer->stop();
    if (m_link == Link::Trying)
        qCInfo(lcSennheiser) << "The Sennheiser service ended; waiting for the next sign-in";
    // Only the dialling state changes here; linkDown() resets the handshake and the queue.
    m_link = Link::Stopped;
}

// ---- softphone signals

void SennheiserImplementation::connectSlots()
{
    qDebug() << Q_FUNC_INFO;
    // This step is reached through the queue, so the link may have been lost since the login was
    // acknowledged. linkDown() has then set None, and a dead link is not marked ready.
    if (m_handshake != Handshake::LoggingIn)
        return;
    m_handshake = Handshake::Done;
    m_ready = true;
    // Only a complete handshake clears the count and the delay, so a later loss starts again at
    // the shortest wait.
    m_failedAttempts = 0;
    m_reconnectDelay = s_reconnectDelayMs.load();
    // Qt::UniqueConnection does not work with lambdas, so this flag prevents duplicates: without
    // it, each reconnection would add another set and one call would send several requests. The
    // connections stay when the link is lost, and the slots then drop events through m_ready.
    if (m_signalsConnected)
        return;
    m_signalsConnected = true;
    // Queued with the driver as context: the values are built on its thread.
    sipProxy* sip = m_softphone;
    const auto q = Qt::QueuedConnection;
    // Only the id goes on to the service; the two strings are not used.
    connect(sip, &sipProxy::sigIncomingCall, this,
            [this](int id, const QString&, const QString&) { slotIncomingCall(HeadsetIncomingCall(id)); }, q);
    connect(sip, &sipProxy::sigCallMade, this, [this](int id) { slotOutgoingCall(HeadsetOutgoingCall(id)); }, q);
    connect(sip, &sipProxy::sigInCallAnswered, this, [this](int id) { slotInCallAccepted(HeadsetInCallAccepted(id)); },
            q);
    connect(sip, &sipProxy::sigInCallRejected, this, [this](int id) { slotInCallRejected(HeadsetInCallRejected(id)); },
            q);
    connect(sip, &sipProxy::sigOutCallAnswered, this,
            [this](int id) { slotOutCallAccepted(HeadsetOutCallAccepted(id)); }, q);
    connect(sip, &sipProxy::sigOutCallRejected, this,
            [this](int id) { slotOutCallRejected(HeadsetOutCallRejected(id)); }, q);
    connect(sip, &sipProxy::sigCallEnded, this, [this](int id) { slotCallEnded(HeadsetCallEnded(id)); }, q);
    connect(sip, &sipProxy::sigMicMute, this, [this] { slotMuteHeadset(HeadsetMuteHeadset()); }, q);
    connect(sip, &sipProxy::sigMicUnmute, this, [this] { slotUnmuteHeadset(HeadsetUnmuteHeadset()); }, q);
}

// Call events are passed on only while a handshake is complete: before it,
// there is no SFID the service would accept.
#define RAVU_SENNHEISER_CALL_SLOT(Slot, Value, Work)                                                                   \
    void SennheiserImplementation::Slot(Value call)                                                                    \
    {                                                                                                                  \
        qCDebug(lcSennheiser) << Q_FUNC_INFO << call.callId();                                                         \
        if (!m_ready)                                                                                                  \
            return;                                                                                                    \
        queue(new Work(this, m_sfId, call.callId()));                                                                  \
    }

void SennheiserImplementation::slotIncomingCall(HeadsetIncomingCall call)
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << call.callId() << QThread::currentThreadId();
    if (!m_ready)
        return;
    // The SFID is taken when the work is queued. It belongs to the current handshake, and the next
    // one may bring another.
    queue(new SennheiserWorkReqIncomingCall(this, m_sfId, call.callId()));
}

// Each of these expands to a complete slot definition, so no semicolon follows. A new call event
// needs its connection in connectSlots() as well.
RAVU_SENNHEISER_CALL_SLOT(slotOutgoingCall, HeadsetOutgoingCall, SennheiserWorkReqOutgoingCall)
RAVU_SENNHEISER_CALL_SLOT(slotInCallAccepted, HeadsetInCallAccepted, SennheiserWorkReqInCallAccepted)
RAVU_SENNHEISER_CALL_SLOT(slotInCallRejected, HeadsetInCallRejected, SennheiserWorkReqInCallRejected)
RAVU_SENNHEISER_CALL_SLOT(slotOutCallAccepted, HeadsetOutCallAccepted, SennheiserWorkReqOutCallAccepted)
RAVU_SENNHEISER_CALL_SLOT(slotOutCallRejected, HeadsetOutCallRejected, SennheiserWorkReqOutCallRejected)
#undef RAVU_SENNHEISER_CALL_SLOT

void SennheiserImplementation::slotCallEnded(HeadsetCallEnded call)
{
    if (!m_ready)
        return;
    queue(new SennheiserWorkReqCallEnded(this, m_sfId, call.callId()));
}

void SennheiserImplementation::slotMuteHeadset(HeadsetMuteHeadset)
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "";
    if (!m_ready)
        return;
    // Muting concerns no particular call, so the request carries the SFID alone.
    queue(new SennheiserWorkReqMuteHeadset(this, m_sfId));
}

void SennheiserImplementation::slotUnmuteHeadset(HeadsetUnmuteHeadset)
{
    qCDebug(lcSennheiser) << Q_FUNC_INFO << "";
    if (!m_ready)
        return;
    queue(new SennheiserWorkReqUnmuteHeadset(this, m_sfId));
}

// ---- messages from the service

#define RAVU_SENNHEISER_LOG qCDebug(lcSennheiser) << Q_FUNC_INFO << QThread::currentThreadId()

// Asked by the handlers that act on the softphone. An EvtInCallAccepted that arrives while the
// login is still pending, for example, answers no call. The name is used for the log only.
bool SennheiserImplementation::acceptsEvents(const char* event) const
{
    if (m_ready)
        return true;
    qCWarning(lcSennheiser) << event << "from the Sennheiser service before the handshake; ignored";
    return false;
}

void SennheiserImplementation::socket_evtSocketConnected(EvtSocketConnected response)
{
    RAVU_SENNHEISER_LOG;
    qCDebug(lcSennheiser) << "ReturnCode:" << response.ReturnCode;
    // A new conversation: events wait for its handshake.
    m_ready = false;
    // Set before the request is queued, because it may be sent at once, and both its
    // acknowledgement and its timeout are judged by this state.
    m_handshake = Handshake::Establishing;
    queue(new SennheiserWorkReqEstablishConnection(this));
}

void SennheiserImplementation::socket_evtInCallAccepted(EvtInCallAccepted response)
{
    RAVU_SENNHEISER_LOG;
    // The answer goes through the queue like any other work, so it keeps its order but may wait
    // behind an unacknowledged request, by default for up to 10 seconds.
    if (acceptsEvents("EvtInCallAccepted"))
        queue(new SennheiserWorkAnswerCall(this, int(response.CallID)));
}

void SennheiserImplementation::socket_evtInCallRejected(EvtInCallRejected response)
{
    RAVU_SENNHEISER_LOG;
    if (acceptsEvents("EvtInCallRejected"))
        queue(new SennheiserWorkHangupCall(this, int(response.CallID)));
}

void SennheiserImplementation::socket_evtCallEnded(EvtCallEnded response)
{
    RAVU_SENNHEISER_LOG;
    // Ending a call and rejecting one lead to the same work, as the softphone hangs up in both
    // cases.
    if (acceptsEvents("EvtCallEnded"))
        queue(new SennheiserWorkHangupCall(this, int(response.CallID)));
}

void SennheiserImplementation::socket_evtOffHook(EvtOffHook response)
{
    RAVU_SENNHEISER_LOG;
    if (!acceptsEvents("EvtOffHook"))
        return;
    // The reply returns the ids that came with the event, so the service can match it to its
    // question; the stored SFID is not used.
    auto* work = new SennheiserWorkRespOffHook(this, response.SFID, response.IDForResponse);
    // This is a reply, for which no acknowledgement comes. It has to be marked before queue(),
    // which may process it at once; unmarked, it would hold up the work behind it.
    work->setShouldAck(true);
    queue(work);
}

void SennheiserImplementation::socket_evtMuteSoftphone(EvtMuteSoftphone)
{
    RAVU_SENNHEISER_LOG;
    if (acceptsEvents("EvtMuteSoftphone"))
        queue(new SennheiserWorkMuteSoftphone(this));
}

void SennheiserImplementation::socket_evtUnmuteSoftphone(EvtUnmuteSoftphone)
{
    RAVU_SENNHEISER_LOG;
    if (acceptsEvents("EvtUnmuteSoftphone"))
        queue(new SennheiserWorkUnmuteSoftphone(this));
}

// The two handshake acknowledgements count only in their own step: one sent
// unasked completes no handshake.
void SennheiserImplementation::socket_ackEstablishConnection(AckEstablishConnection response)
{
    RAVU_SENNHEISER_LOG;
    if (m_handshake != Handshake::Establishing) {
        qCWarning(lcSennheiser) << "AckEstablishConnection without its request; ignored";
        return;
    }
    m_handshake = Handshake::LoggingIn;
    // Stored before the login request is built from it; all later requests use it too.
    m_sfId = response.SFID;
    m_ackTimer->stop();
    // Marks the request without running the queue, as queue() on the next line does that. The
    // timer is stopped before both, since sending the login starts it again.
    ackQueueHead();
    queue(new SennheiserWorkReqSfLoggedIn(this, m_sfId));
}

void SennheiserImplementation::socket_ackSfLoggedIn(AckSfLoggedIn)
{
    RAVU_SENNHEISER_LOG;
    // The connection is tested as well because the link may have dropped after this message was
    // queued but before linkDown() ran, when the step still reads LoggingIn.
    if (m_handshake != Handshake::LoggingIn || !m_socket->isConnected()) {
        qCWarning(lcSennheiser) << "AckSFLoggedIn without its request; ignored";
        return;
    }
    m_ackTimer->stop();
    ackQueueHead();
    // The handshake is not complete yet: connectSlots() sets Done when this work has its turn,
    // after anything queued earlier.
    queue(new SennheiserWorkConnectSignals(this));
}

void SennheiserImplementation::socket_ackIncomingCall(AckIncomingCall)
{
    RAVU_SENNHEISER_LOG;
    // The message is not compared with the request: the head of the queue is the one awaiting an
    // answer, so it is the one finished. The eight handlers that follow work in the same way.
    acknowledge();
}

void SennheiserImplementation::socket_ackInCallAccepted(AckInCallAccepted)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackInCallRejected(AckInCallRejected)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackCallEnded(AckCallEnded)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackOutgoingCall(AckOutgoingCall)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackOutCallAccepted(AckOutCallAccepted)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackOutCallRejected(AckOutCallRejected)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackMuteHeadset(AckMuteHeadset)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_ackUnmuteHeadset(AckUnmuteHeadset)
{
    RAVU_SENNHEISER_LOG;
    acknowledge();
}

void SennheiserImplementation::socket_evtListenerClosed(EvtListenerClosed response)
{
    // Logged only; what happens to the link is decided in linkDown().
    RAVU_SENNHEISER_LOG << response.Reason;
}

void SennheiserImplementation::socket_evtGetSfMuteStatus(EvtGetSfMuteStatus)
{
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_evtHeadsetConnected(EvtHeadsetConnected response)
{
    // Whether a headset is attached does not affect m_ready, so requests go to the service either
    // way.
    RAVU_SENNHEISER_LOG << response.HeadsetName;
}

void SennheiserImplementation::socket_evtHeadsetDisconnected(EvtHeadsetDisconnected response)
{
    RAVU_SENNHEISER_LOG << response.HeadsetName;
}

void SennheiserImplementation::socket_ackTerminateConnection(AckTerminateConnection)
{
    // Unlike the acknowledgements above, this one leaves the queue and the timer alone:
    // slotShutdown() closes the socket without sending a request first, so nothing waits for it.
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_ackSfLoggedOut(AckSfLoggedOut)
{
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_evtCallOnHold(EvtCallOnHold)
{
    // A handler that only logs need not ask acceptsEvents(). One that is to act on the softphone
    // has to ask it first, and needs its signal connected in the constructor.
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_evtHeldCallResumed(EvtHeldCallResumed)
{
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_evtRedailLastUser(EvtRedailLastUser)
{
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_evtOnHook(EvtOnHook)
{
    RAVU_SENNHEISER_LOG;
}

void SennheiserImplementation::socket_evtInCallAcceptedOnOffhook(EvtInCallAcceptedOnOffhook)
{
    RAVU_SENNHEISER_LOG;
}

#undef RAVU_SENNHEISER_LOG
