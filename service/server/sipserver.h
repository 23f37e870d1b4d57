#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace ravuservice {

struct SipServerSettings {
    QString dir;         // its configuration, log and run files
    quint16 port = 5060; // UDP and TCP on 127.0.0.1
    quint16 tlsPort = 0; // 0: the port above
    QString certificateFile;
    QString keyFile;
    QString user; // the demo user's SIP name and password
    QString userPassword;
    QStringList colleagues; // the SIP names of the service's own endpoints
    QString colleaguePassword;
};

// Kamailio as the service's registrar and proxy: a child process with a
// configuration written into the state folder, stopped with the service.
class SipServer {
public:
    explicit SipServer(SipServerSettings settings);
    ~SipServer();
    SipServer(const SipServer&) = delete;
    SipServer& operator=(const SipServer&) = delete;

    // Writes the configuration, starts Kamailio and waits until it listens.
    bool start(QString* error);
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_settings.port; }
    quint16 tlsPort() const { return m_settings.tlsPort; }
    QString logFile() const;

private:
    bool writeConfiguration(QString* error);
    bool listening() const;
    QString lastLogLines() const;

    SipServerSettings m_settings;
    pid_t m_pid = -1;
};

} // namespace ravuservice
