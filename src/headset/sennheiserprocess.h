#pragma once

#include <QObject>
#include <QProcess>

// Starts and kills the headset maker's SDK service, which ships in the
// folder "SennheiserSDK" beside the program. Lives on the driver's thread.
class SennheiserProcess : public QObject {
    Q_OBJECT
public:
    SennheiserProcess();
    ~SennheiserProcess() override;

    static QString folder();
    static QString program();

    // Starts the service and waits up to 30 s for it to start.
    void start();
    void kill();
    QProcess::ProcessState state() const { return m_process->state(); }

private slots:
    void started();
    void stateChanged(QProcess::ProcessState state);
    void errorOccurred(QProcess::ProcessError error);
    void finished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    QProcess* m_process;
    bool m_startedOnce = false;
};
