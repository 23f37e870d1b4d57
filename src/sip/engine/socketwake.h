#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QSocketNotifier;

namespace sipengine {

// The SIP library has no call that waits on its sockets, so at rest it is
// pumped only now and then. Its sockets are found among the process's own
// (the bound transports by local port, the connection to the registrar by
// peer) and watched, so that a request from the server is read at once.
class SocketWake {
public:
    explicit SocketWake(QObject* owner) : m_owner(owner) {}
    ~SocketWake();
    SocketWake(const SocketWake&) = delete;
    SocketWake& operator=(const SocketWake&) = delete;

    // Called, on the owner's thread, when a watched socket has data.
    std::function<void()> onReadable;

    void setLocalPorts(std::set<int> ports) { m_localPorts = std::move(ports); }
    // peerHost: the registrar's host as its address gives it; for a name, any
    // host on that port is taken.
    void setPeer(const std::string& peerHost, int peerPort);

    // Looks through the open descriptors again.
    void rescan();
    // Drops the watched descriptors that are no longer the library's (closed,
    // or reused by someone else since).
    void verify();
    void setArmed(bool armed);
    void clear();

    std::set<int> watched() const;
    // Whether fd is one of the library's sockets by the rules above.
    bool matches(int fd) const;

private:
    void activated(int fd);

    QObject* m_owner;
    std::set<int> m_localPorts;
    std::string m_peerAddress; // the address's bytes; empty for a name
    int m_peerPort = 0;
    bool m_armed = false;
    // A notifier may go while it is signalling: it is deleted later.
    struct Later {
        void operator()(QSocketNotifier* notifier) const;
    };
    std::map<int, std::unique_ptr<QSocketNotifier, Later>> m_notifiers;
};

} // namespace sipengine
