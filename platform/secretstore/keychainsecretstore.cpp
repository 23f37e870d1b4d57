/*
 * Makes QtKeychain's asynchronous jobs look synchronous. Reads, writes and removals pass through
 * run(), which queues a job on one process-wide thread and sleeps until the job's finished handler
 * reports back or the time limit passes. Results travel in a reference-counted JobState, so either
 * side may outlast the other. One timeout marks the shared thread as unresponsive, and from then
 * on every store of this class in the process is refused at once.
 */
#include "keychainsecretstore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <memory>
#include <qt5keychain/keychain.h>

namespace {

// QtKeychain runs its jobs one after another through one executor, which
// belongs to the thread of the first job; so every job of the process runs
// on this one thread, and one job that never ends holds up all later ones.
struct KeychainThread {
    QThread thread;
    QObject* context = nullptr;
    std::atomic<bool> unresponsive{false};
};

KeychainThread& keychainThread()
{
    // Made once and not deleted, so a thread still stuck in a job at exit does not meet the
    // QThread destructor, which aborts on a running thread.
    static KeychainThread* shared = [] {
        auto* worker = new KeychainThread;
        worker->thread.setObjectName(QStringLiteral("secretstore"));
        worker->context = new QObject;
        // Functors invoked on the context run on the thread it belongs to, which is how run() gets
        // its jobs there.
        worker->context->moveToThread(&worker->thread);
        worker->thread.start();
        if (QCoreApplication::instance())
            qAddPostRoutine([] {
                // Waits 2 seconds at most, so a hung job delays shutdown only that long; run()
                // then finds the thread stopped and reports the keyring closed.
                keychainThread().thread.quit();
                keychainThread().thread.wait(2000);
            });
        return worker;
    }();
    return *shared;
}

// Shared between the waiting caller and the job, which may finish after the
// caller gave up.
struct JobState {
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QByteArray data;
};

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

SecretStore::Status KeychainSecretStore::readSecret(const QString& name, QByteArray* value)
{
    return run(Operation::Read, name, QByteArray(), value);
}

SecretStore::Status KeychainSecretStore::writeSecret(const QString& name, const QByteArray& value)
{
    return run(Operation::Write, name, value, nullptr);
}

SecretStore::Status KeychainSecretStore::removeSecret(const QString& name)
{
    const Status status = run(Operation::Remove, name, QByteArray(), nullptr);
    // A missing entry becomes Ok, although run() has already set lastError() for it.
    return status == Status::NotFound ? Status::Ok : status;
}

SecretStore::Status KeychainSecretStore::run(Operation operation, const QString& name, const QByteArray& input,
                                             QByteArray* output)
{
    KeychainThread& worker = keychainThread();
    if (worker.unresponsive) {
        setLastError(QStringLiteral("the keyring did not answer earlier in this run"));
        return Status::Unavailable;
    }
    if (!worker.thread.isRunning()) {
        setLastError(QStringLiteral("the keyring is closed"));
        return Status::Unavailable;
    }
    auto state = std::make_shared<JobState>();
    const QString service = m_service;
    // The functor captures by value because it may run after this call has timed out and returned.
    QMetaObject::invokeMethod(
        worker.context,
        [state, service, operation, name, input] {
            QKeychain::Job* job = nullptr;
            switch (operation) {
            case Operation::Read: job = new QKeychain::ReadPasswordJob(service); break;
            case Operation::Write: {
                auto* write = new QKeychain::WritePasswordJob(service);
                write->setBinaryData(input);
                job = write;
                break;
            }
            case Operation::Remove: job = new QKeychain::DeletePasswordJob(service); break;
            }
            job->setAutoDelete(true);
            // With the fallback off, QtKeychain fails when it finds no keyring instead of storing
            // the secret as plain text.
            job->setInsecureFallback(false);
            job->setKey(name);
            QObject::connect(job, &QKeychain::Job::finished, [state](QKeychain::Job* finishedJob) {
                // Runs on the worker thread; done is set last and under the mutex, so the waiter
                // sees complete results.
                QMutexLocker lock(&state->mutex);
                state->error = finishedJob->error();
                state->errorText = finishedJob->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finishedJob))
                    state->data = read->binaryData();
                state->done = true;
                state->finished.wakeAll();
            });
            job->start();
        },
        Qt::QueuedConnection);

    QMutexLocker lock(&state->mutex);
    const QDeadlineTimer deadline(m_timeoutMs);
    // If the job finished before the lock was taken, done skips the wait and no wake-up is lost.
    // The deadline is fixed beforehand, so spurious wake-ups don't extend it.
    while (!state->done) {
        if (!state->finished.wait(&state->mutex, deadline)) {
            worker.unresponsive = true;
            setLastError(QStringLiteral("the keyring did not answer within %1 ms").arg(m_timeoutMs));
            return Status::Unavailable;
        }
    }
    switch (state->error) {
    case QKeychain::NoError:
        // Null for writes and removals; on failure the caller's value stays untouched.
        if (output)
            *output = state->data;
        return Status::Ok;
    case QKeychain::EntryNotFound: setLastError(state->errorText); return Status::NotFound;
    default: setLastError(state->errorText); return Status::Unavailable;
    }
}
