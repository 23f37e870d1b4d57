/*
 * Each callback becomes a line of text through add(), and incoming calls and call states are also
 * kept whole. The getters return copies made under the mutex that the callbacks write under, so a
 * test can read while another thread records. The three handlers are plain members outside that
 * mutex, so set them before callbacks can arrive. waitUntil() asks its condition again and again
 * while running the caller's event loop, and waitFor() is that with a search for one line.
 */
#pragma once

// Records an engine's callbacks as short lines ("state 0 early 180"), from
// whatever thread they arrive on, so that tests can compare sequences and
// wait for an event with a bounded wait.

#include "sipengine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <functional>

// Readable values in QCOMPARE failures.
namespace sipengine {
inline char* toString(LibState s)
{
    // Qt Test frees the result with delete[], so it has to be a fresh copy and not the pointer
    // stateName() returns.
    return qstrdup(stateName(s));
}
inline char* toString(CallState s)
{
    return qstrdup(stateName(s));
}
inline char* toString(CallRole r)
{
    return qstrdup(r == CallRole::Caller ? "caller" : "called");
}
} // namespace sipengine

class EngineRecorder : public sipengine::Listener {
public:
    // Runs on the engine's thread inside onIncomingCall (answer from here).
    std::function<void(const sipengine::IncomingCall&)> incomingHandler;
    // Runs on the engine's thread inside onCallState, after recording.
    std::function<void(const sipengine::CallInfo&)> stateHandler;
    // Runs on the engine's thread inside onToneEnded, after recording.
    std::function<void(int)> toneHandler;

    void onRegStarted(bool renew) override { add(renew ? "reg-started" : "unreg-started"); }
    void onRegState(const sipengine::RegState& s) override { add(QStringLiteral("reg %1").arg(s.code)); }
    void onIncomingCall(const sipengine::IncomingCall& call) override
    {
        {
            // This block ends the lock before add() takes the same mutex, which is not recursive:
            // held any longer, it would deadlock.
            QMutexLocker lock(&m_mutex);
            m_incoming.append(call);
            m_threads.append(QThread::currentThread());
        }
        add(QStringLiteral("incoming %1").arg(call.slot));
        if (incomingHandler)
            incomingHandler(call);
    }
    void onCallState(const sipengine::CallInfo& info) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_infos.append(info);
            m_threads.append(QThread::currentThread());
        }
        QString line =
            QStringLiteral("state %1 %2").arg(info.slot).arg(QLatin1String(sipengine::stateName(info.state)));
        // Only these two states carry the status code; a confirmed call gives just "state 0
        // confirmed".
        if (info.state == sipengine::CallState::Early || info.state == sipengine::CallState::Disconnected)
            line += QStringLiteral(" %1").arg(info.lastStatusCode);
        add(line);
        // Called with the mutex free, so the handler may read the recorder or set off another
        // callback.
        if (stateHandler)
            stateHandler(info);
    }
    void onCallMediaState(int slot) override { add(QStringLiteral("media %1").arg(slot)); }
    void onToneEnded(int id) override
    {
        add(QStringLiteral("tone-ended %1").arg(id));
        if (toneHandler)
            toneHandler(id);
    }

    QStringList events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    QList<sipengine::IncomingCall> incoming() const
    {
        QMutexLocker lock(&m_mutex);
        return m_incoming;
    }
    QList<sipengine::CallInfo> infos() const
    {
        QMutexLocker lock(&m_mutex);
        return m_infos;
    }
    QList<QThread*> callbackThreads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }
    // Empties the records only; the handlers stay set.
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_events.clear();
        m_incoming.clear();
        m_infos.clear();
        m_threads.clear();
    }
    // The events that start with the prefix, in order.
    QStringList matching(const QString& prefix) const
    {
        QStringList out;
        for (const auto& e : events())
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
    bool waitFor(const QString& event, int timeoutMs = 10000) const
    {
        // Compares whole lines, and a line recorded before the wait began counts too.
        return waitUntil([&] { return events().contains(event); }, timeoutMs);
    }
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            // Checked after done(), so a timeout of 0 still gives the condition one try.
            if (deadline.hasExpired())
                return false;
            // Lets work queued to this thread run; the sleep below keeps the loop from spinning
            // when nothing is pending.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        return true;
    }

private:
    void add(const QString& e)
    {
        QMutexLocker lock(&m_mutex);
        m_events.append(e);
    }
    mutable QMutex m_mutex;
    QStringList m_events;
    QList<sipengine::IncomingCall> m_incoming;
    QList<sipengine::CallInfo> m_infos;
    // Grows with incoming calls and call states only, so its positions do not match those in
    // m_events.
    QList<QThread*> m_threads;
};
