#pragma once

#include <QString>

#include <memory>

namespace ravuservice {

class DemoCompany;
class LocalService;
struct Settings;

// The demo company's telephone side: Kamailio as registrar and proxy, and
// the colleagues as registered SIP endpoints. Once it runs, the provisioning
// reply names the real server port, and POST /control/ring (with the control
// token of the state folder) makes a colleague call the user's softphone.
class SipDemo {
public:
    SipDemo(LocalService& service, DemoCompany& company);
    ~SipDemo();
    SipDemo(const SipDemo&) = delete;
    SipDemo& operator=(const SipDemo&) = delete;

    // Never fails the service: without Kamailio the rest works as before and
    // status() says why the softphone has no server.
    void start(const Settings& settings);
    void stop();
    bool isRunning() const;
    QString status() const; // one line for the start-up output
    quint16 port() const;   // UDP and TCP
    quint16 tlsPort() const;

    // A colleague calls the user's softphone; the service's call id, or empty
    // with the reason.
    QString callUser(const QString& extension, bool autoAnswer, QString* error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The command-line client of POST /control/ring: asks the service running on
// that state folder to ring the PC. Returns the process exit code.
int ringCommand(const QString& stateDir, const QString& extension, bool autoAnswer);

} // namespace ravuservice
