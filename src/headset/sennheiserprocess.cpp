#include "sennheiserprocess.h"

#include "functions.h"
#include "logcategories.h"

#include <QCoreApplication>

SennheiserProcess::SennheiserProcess() : QObject(nullptr), m_process(new QProcess(this))
{
    m_process->setWorkingDirectory(folder());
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
    return runtimeFilePath(QCoreApplication::applicationDirPath(), installedLibraryFolder(),
                           QStringLiteral("SennheiserSDK"));
}

QString SennheiserProcess::program()
{
    return folder() + QStringLiteral("/SecomSDK.exe");
}

void SennheiserProcess::start()
{
    // The service is started once per run; nothing restarts it.
    if (m_startedOnce)
        return;
    m_startedOnce = true;
    m_process->start(program(), {QStringLiteral("-initiateListener")}, QIODevice::ReadWrite);
    m_process->waitForStarted(30000);
}

void SennheiserProcess::kill()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished(5000);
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
}
