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

    // The service's folder and program: the program that
    // RAVU_SENNHEISER_SERVICE names when set, else the one beside ours.
    static QString folder();
    static QString program();
    // The program is there to be started.
    static bool isInstalled();

    // Starts the service, once per run, and waits up to 30 s for it to
    // start. False when there is no program or it did not start.
    bool start();
    // Starts the service again when it is no longer running (a later
    // sign-in); false when it is not running afterwards.
    bool restart();
    void kill();
    QProcess::ProcessState state() const { return m_process->state(); }
    bool isRunning() const { return m_process->state() == QProcess::Running; }

signals:
    // The service ended without being killed by us.
    void ended();

private slots:
    void started();
    void stateChanged(QProcess::ProcessState state);
    void errorOccurred(QProcess::ProcessError error);
    void finished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    bool launch();

    QProcess* m_process;
    bool m_startedOnce = false;
    bool m_killing = false;
    bool m_missingLogged = false;
};
