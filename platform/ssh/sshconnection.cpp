/*
 * Presents the SSH and SFTP work of an SshWorker, which lives on a thread of its own, as objects
 * for the calling thread. Requests go out as queued calls and the worker's signals come back
 * queued, so connection and channel state is changed only on the owner's thread. A caller waits
 * for connected(), creates a channel, calls initialize() and waits for initialized() before
 * uploadFile() accepts a job.
 */
#include "sshconnection.h"

#include "sshworker.h"

#include <QFileInfo>
#include <QThread>

namespace QSsh {

namespace {

// Queued signals need their argument types registered by name, which happens here during static
// initialization.
const int kErrorMetaType = qRegisterMetaType<QSsh::SshError>("QSsh::SshError");
const int kJobMetaType = qRegisterMetaType<QSsh::SftpJobId>("QSsh::SftpJobId");

} // namespace

SshConnection::SshConnection(const SshConnectionParameters& parameters, QObject* parent)
    : QObject(parent), m_thread(new QThread), m_worker(new SshWorker(parameters))
{
    Q_UNUSED(kErrorMetaType)
    Q_UNUSED(kJobMetaType)
    m_thread->setObjectName(QStringLiteral("ssh"));
    m_worker->moveToThread(m_thread);
    // Qt still carries out deferred deletions after finished(), so the worker is destroyed on its
    // own thread.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SshWorker::connected, this, &SshConnection::workerConnected, Qt::QueuedConnection);
    connect(m_worker, &SshWorker::failed, this, &SshConnection::workerFailed, Qt::QueuedConnection);
    m_thread->start();
}

SshConnection::~SshConnection()
{
    // The session ends on its own thread; the worker goes with the thread.
    QMetaObject::invokeMethod(m_worker, &SshWorker::close, Qt::QueuedConnection);
    m_thread->quit();
    // Deleting a running QThread aborts the program, so this blocks until the worker's current
    // step has ended.
    m_thread->wait();
    delete m_thread;
}

void SshConnection::connectToHost()
{
    // Until the new attempt succeeds, createSftpChannel() returns null.
    m_connected = false;
    m_error = SshNoError;
    m_errorString.clear();
    QMetaObject::invokeMethod(m_worker, &SshWorker::connectToHost, Qt::QueuedConnection);
}

void SshConnection::workerConnected()
{
    m_connected = true;
    emit connected();
}

void SshConnection::workerFailed(int err, const QString& text)
{
    m_connected = false;
    m_error = SshError(err);
    m_errorString = text;
    emit error(m_error);
}

QSharedPointer<SftpChannel> SshConnection::createSftpChannel()
{
    if (!m_connected)
        return {};
    return QSharedPointer<SftpChannel>(new SftpChannel(this));
}

SftpChannel::SftpChannel(SshConnection* connection) : QObject(nullptr), m_connection(connection)
{
    SshWorker* worker = connection->m_worker;
    // The worker is shared and its signals name no channel, so every channel of the connection
    // hears them; the job number tells uploads apart.
    connect(worker, &SshWorker::sftpReady, this, &SftpChannel::workerInitialized, Qt::QueuedConnection);
    connect(worker, &SshWorker::sftpFailed, this, &SftpChannel::workerChannelError, Qt::QueuedConnection);
    connect(worker, &SshWorker::jobFinished, this, &SftpChannel::finished, Qt::QueuedConnection);
    // A connection that fails later takes the channel down with it.
    connect(connection, &SshConnection::error, this,
            [this] { workerChannelError(m_connection ? m_connection->errorString() : QString()); });
}

SftpChannel::~SftpChannel() = default;

void SftpChannel::initialize()
{
    // The QPointer turns null when the connection is destroyed. The error is queued so that
    // channelError() does not fire inside this call.
    if (!m_connection) {
        QMetaObject::invokeMethod(
            this, [this] { workerChannelError(QStringLiteral("The connection is closed")); }, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(m_connection->m_worker, &SshWorker::openSftp, Qt::QueuedConnection);
}

void SftpChannel::workerInitialized()
{
    if (m_initialized)
        return;
    m_initialized = true;
    emit initialized();
}

void SftpChannel::workerChannelError(const QString& reason)
{
    m_initialized = false;
    emit channelError(reason);
}

SftpJobId SftpChannel::uploadFile(const QString& localFilePath, const QString& remoteFilePath,
                                  SftpOverwriteMode mode)
{
    if (!m_connection || !m_initialized || localFilePath.isEmpty() || remoteFilePath.isEmpty())
        return SftpInvalidJob;
    // Checked on the calling thread, so a missing or unreadable file gives the invalid job at once
    // and no finished() follows.
    const QFileInfo local(localFilePath);
    if (!local.isFile() || !local.isReadable())
        return SftpInvalidJob;
    SftpJobId job = ++m_connection->m_lastJob;
    // Zero marks the invalid job, so when the counter wraps from 4294967295 to 0 it moves on to 1.
    if (job == SftpInvalidJob)
        job = ++m_connection->m_lastJob;
    // Invoked by name, so the argument types are matched at run time and must agree with the
    // worker's declaration.
    QMetaObject::invokeMethod(m_connection->m_worker, "upload", Qt::QueuedConnection, Q_ARG(quint32, job),
                              Q_ARG(QString, localFilePath), Q_ARG(QString, remoteFilePath), Q_ARG(int, int(mode)));
    return job;
}

} // namespace QSsh
