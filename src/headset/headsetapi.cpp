#include "headsetapi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> s_stopTimeoutMs{5000};
}

HeadsetWork::WORK_ORIGIN HeadsetWorkToHeadset::getOrigin() const
{
    qDebug() << "virtual HeadsetWork::WORK_ORIGIN HeadsetWorkToHeadset::getOrigin() const";
    return TO_HEADSET;
}

HeadsetWorkFromHeadset::HeadsetWorkFromHeadset(AbstractHeadsetImplementation* implementation)
    : HeadsetWork(implementation)
{
    setSent(true);
}

HeadsetWork::WORK_ORIGIN HeadsetWorkFromHeadset::getOrigin() const
{
    qDebug() << "virtual HeadsetWork::WORK_ORIGIN HeadsetWorkFromHeadset::getOrigin() const";
    return FROM_HEADSET;
}

AbstractHeadsetImplementation::AbstractHeadsetImplementation(QObject* parent) : QObject(parent)
{
    moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, this, &AbstractHeadsetImplementation::slotInitialize);
    connect(&m_thread, &QThread::finished, this, &AbstractHeadsetImplementation::slotShutdown);
    // Runs after slotShutdown, still on the ending thread: the driver goes
    // back to the application's thread so that its scheduled deletion runs.
    connect(&m_thread, &QThread::finished, this, &AbstractHeadsetImplementation::handBack, Qt::DirectConnection);
}

AbstractHeadsetImplementation::~AbstractHeadsetImplementation()
{
    qDeleteAll(m_queue);
    m_queue.clear();
    // HeadsetApi deletes a driver only once its thread has ended.
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait(s_stopTimeoutMs.load());
    }
}

void AbstractHeadsetImplementation::handBack()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

void AbstractHeadsetImplementation::processQueue()
{
    while (!m_queue.isEmpty()) {
        HeadsetWork* head = m_queue.head();
        const HeadsetWork::WORK_ORIGIN origin = head->getOrigin();
        qDebug() << "origin" << origin << "isSent" << head->isSent() << "shouldAck" << head->shouldAck();
        if (!head->isSent()) {
            head->sendImplementation();
            head->setSent(true);
            continue;
        }
        if (!head->shouldAck())
            return;
        head->ackImplementation();
        // The item may have queued more work, but never removed the head.
        m_queue.dequeue();
        delete head;
    }
}

HeadsetApi::HeadsetApi(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<HeadsetIncomingCall>("HeadsetIncomingCall");
    qRegisterMetaType<HeadsetInCallAccepted>("HeadsetInCallAccepted");
    qRegisterMetaType<HeadsetInCallRejected>("HeadsetInCallRejected");
    qRegisterMetaType<HeadsetOutgoingCall>("HeadsetOutgoingCall");
    qRegisterMetaType<HeadsetOutCallAccepted>("HeadsetOutCallAccepted");
    qRegisterMetaType<HeadsetOutCallRejected>("HeadsetOutCallRejected");
    qRegisterMetaType<HeadsetMuteHeadset>("HeadsetMuteHeadset");
    qRegisterMetaType<HeadsetUnmuteHeadset>("HeadsetUnmuteHeadset");
    qDebug() << "HeadsetApi::HeadsetApi(QObject*)" << QThread::currentThreadId();
}

HeadsetApi::~HeadsetApi()
{
    shutdown();
}

void HeadsetApi::setStopTimeoutForTesting(int milliseconds)
{
    s_stopTimeoutMs.store(milliseconds);
}

void HeadsetApi::shutdown()
{
    // All are asked first, so the waits overlap.
    for (AbstractHeadsetImplementation* implementation : m_implementations)
        implementation->workerThread()->quit();
    QElapsedTimer elapsed;
    elapsed.start();
    const int timeout = s_stopTimeoutMs.load();
    while (!m_implementations.empty()) {
        AbstractHeadsetImplementation* implementation = m_implementations.front();
        m_implementations.erase(m_implementations.begin());
        QThread* thread = implementation->workerThread();
        if (!thread->wait(qMax<qint64>(0, timeout - elapsed.elapsed()))) {
            // Deleting it would end the process; it is left to the exit.
            qWarning() << "A headset driver's thread did not end in" << timeout << "ms; left running";
            continue;
        }
        // Its thread has ended, so nothing of it runs any more. A scheduled
        // deletion would never run this late at exit.
        delete implementation;
    }
}

void HeadsetApi::addImplementation(AbstractHeadsetImplementation* implementation)
{
    if (!implementation
        || std::find(m_implementations.begin(), m_implementations.end(), implementation) != m_implementations.end())
        return;
    m_implementations.push_back(implementation);
    const auto mode = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    using A = AbstractHeadsetImplementation;
    connect(this, &HeadsetApi::sigIncomingCall, implementation, &A::slotIncomingCall, mode);
    connect(this, &HeadsetApi::sigInCallAccepted, implementation, &A::slotInCallAccepted, mode);
    connect(this, &HeadsetApi::sigInCallRejected, implementation, &A::slotInCallRejected, mode);
    connect(this, &HeadsetApi::sigOutgoingCall, implementation, &A::slotOutgoingCall, mode);
    connect(this, &HeadsetApi::sigOutCallAccepted, implementation, &A::slotOutCallAccepted, mode);
    connect(this, &HeadsetApi::sigOutCallRejected, implementation, &A::slotOutCallRejected, mode);
    connect(this, &HeadsetApi::sigMuteHeadset, implementation, &A::slotMuteHeadset, mode);
    connect(this, &HeadsetApi::sigUnmuteHeadset, implementation, &A::slotUnmuteHeadset, mode);
}

void HeadsetApi::init()
{
    qDebug() << "void HeadsetApi::init()";
    for (AbstractHeadsetImplementation* implementation : m_implementations) {
        qDebug() << "void HeadsetApi::init()"
                 << "run!";
        // A running thread ignores a second start, so a second sign-in
        // initialises nothing again; it lets a link that gave up try again.
        if (implementation->workerThread()->isRunning())
            QMetaObject::invokeMethod(implementation, &AbstractHeadsetImplementation::slotConnect,
                                      Qt::QueuedConnection);
        else
            implementation->workerThread()->start(QThread::InheritPriority);
    }
}
