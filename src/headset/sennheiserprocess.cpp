/*
 * Runs the service as a child process and reports when it ends by itself. start() and restart()
 * both go through launch(), which checks for the program, starts it and blocks until it is up or
 * the wait runs out. m_startedOnce limits start() to one attempt, while m_killing keeps our own
 * kill() from being reported as an unexpected end.
 */
#include "sennheiserprocess.h"

#include "functions.h"
#include "logcategories.h"

#include <QDir>
#include <QFileInfo>

// The QProcess is a child of this object, so moving this object to another thread takes it along.
SennheiserProcess::SennheiserProcess() : QObject(nullptr), m_process(new QProcess(this))
{
    // Nobody reads the service's output; full pipes would stall it.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::started, this, &SennheiserProcess::started, Qt::UniqueConnection);
    connect(m_process, &QProcess::stateChanged, this, &SennheiserProcess::stateChanged, Qt::UniqueConnection);
    connect(m_process, &QProcess::errorOccurred, this, &SennheiserProcess::errorOccurred, Qt::UniqueConnection);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &SennheiserProcess::finished, Qt::UniqueConnection);
}

SennheiserProcess::~SennheiserProcess()
{
    kill();
}

QString SennheiserProcess::folder()
{
    return QFileInfo(program()).absolutePath();
}

QString SennheiserProcess::program()
{
    return vendorLibraryPath("RAVU_SENNHEISER_SERVICE", QStringLiteral("SennheiserSDK/SecomSDK.exe"));
}

bool SennheiserProcess::isInstalled()
{
    // A relative path is refused, since it would depend on the current directory.
    const QFileInfo info(program());
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

bool SennheiserProcess::launch()
{
    // Without the maker's program nothing is started, and nothing may be
    // connected to: whatever listens on its port is not the maker's service.
    if (!isInstalled()) {
        // Logged once per object, however often a launch is tried.
        if (!m_missingLogged)
            qCInfo(lcSip) << "Sennheiser service not installed at" << program() << "; no headset link is made";
        m_missingLogged = true;
        return false;
    }
    m_process->setWorkingDirectory(folder());
    m_process->start(program(), {QStringLiteral("-initiateListener")}, QIODevice::ReadWrite);
    // Blocks the calling thread. The result comes from the state afterwards, so a service that
    // starts and exits at once can still give false.
    m_process->waitForStarted(30000);
    return isRunning();
}

bool SennheiserProcess::start()
{
    // Started once per run; a later start comes only with a later sign-in.
    if (m_startedOnce)
        return isRunning();
    // Set before launching, so a failed attempt counts too: the next start() merely reports the
    // state.
    m_startedOnce = true;
    return launch();
}

bool SennheiserProcess::restart()
{
    if (isRunning())
        return true;
    // An earlier launch may still be under way after its wait ran out; QProcess refuses a second
    // start in that state, so this waits again first.
    if (m_process->state() == QProcess::Starting && m_process->waitForStarted(30000))
        return true;
    m_startedOnce = true;
    return launch();
}

void SennheiserProcess::kill()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Must be set before the wait, during which finished() can run.
    m_killing = true;
    m_process->kill();
    m_process->waitForFinished(5000);
    m_killing = false;
}

void SennheiserProcess::started()
{
    qCDebug(lcSip) << "started";
}

void SennheiserProcess::stateChanged(QProcess::ProcessState state)
{
    qCDebug(lcSip) << state;
}

void SennheiserProcess::errorOccurred(QProcess::ProcessError error)
{
    qCDebug(lcSip) << error << m_process->errorString();
}

void SennheiserProcess::finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qCDebug(lcSip) << exitCode << exitStatus;
    // Reached after a crash as well as a normal exit, but not when the program failed to start.
    if (!m_killing)
        emit ended();
}
