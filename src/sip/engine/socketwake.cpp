/*
 * Finds the process's sockets that belong to the SIP library and reports when one has data to
 * read. setLocalPorts and setPeer give the rules, rescan applies them to the open descriptors and
 * keeps one notifier for each match, and setArmed switches all notifiers together. A signal
 * disarms the whole set before onReadable runs, so the set must be armed again to hear of further
 * data.
 */
#include "socketwake.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace sipengine {

namespace {

// The port of an IPv4 or IPv6 address, and its address bytes.
bool endpoint(const sockaddr_storage& sa, int* port, std::string* address = nullptr)
{
    if (sa.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(sa);
        *port = ntohs(in.sin_port);
        if (address)
            address->assign(reinterpret_cast<const char*>(&in.sin_addr), sizeof in.sin_addr);
        return true;
    }
    if (sa.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(sa);
        *port = ntohs(in6.sin6_port);
        if (address)
            address->assign(reinterpret_cast<const char*>(&in6.sin6_addr), sizeof in6.sin6_addr);
        return true;
    }
    return false;
}

} // namespace

// Disabled at once because deleteLater waits for the event loop, and the descriptor may be closed
// or reused before then.
void SocketWake::Later::operator()(QSocketNotifier* notifier) const
{
    notifier->setEnabled(false);
    notifier->deleteLater();
}

SocketWake::~SocketWake()
{
    clear();
}

void SocketWake::setPeer(const std::string& peerHost, int peerPort)
{
    // Kept as the address's bytes, so that any spelling of it matches.
    unsigned char bytes[sizeof(in6_addr)];
    m_peerAddress.clear();
    if (inet_pton(AF_INET, peerHost.c_str(), bytes) == 1)
        m_peerAddress.assign(reinterpret_cast<const char*>(bytes), sizeof(in_addr));
    else if (inet_pton(AF_INET6, peerHost.c_str(), bytes) == 1)
        m_peerAddress.assign(reinterpret_cast<const char*>(bytes), sizeof(in6_addr));
    m_peerPort = peerPort;
}

// Queries the descriptor afresh on each call, since its number can pass to another file or socket
// after a close.
bool SocketWake::matches(int fd) const
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    int port = 0;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || !endpoint(sa, &port))
        return false;
    // A bound local port is enough, so connections accepted on a listening port match as well.
    if (m_localPorts.count(port))
        return true;
    if (m_peerPort <= 0)
        return false;
    sockaddr_storage peer{};
    len = sizeof peer;
    std::string address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || !endpoint(peer, &port, &address))
        return false;
    // With a peer given by name the stored address is empty and the port alone decides; a numeric
    // one must also match byte for byte.
    return port == m_peerPort && (m_peerAddress.empty() || address == m_peerAddress);
}

void SocketWake::rescan()
{
    std::vector<int> found;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            // Skips "." and "..", which have no digits, and the descriptor that this listing
            // itself opened.
            if (end == entry->d_name || *end != '\0' || fd == own)
                continue;
            if (matches(int(fd)))
                found.push_back(int(fd));
        }
        ::closedir(dir);
    }
    std::set<int> keep(found.begin(), found.end());
    // Notifiers still matching are kept as they are; the others go before new ones are added.
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();)
        it = keep.count(it->first) ? std::next(it) : m_notifiers.erase(it);
    for (int fd : found) {
        if (m_notifiers.count(fd))
            continue;
        std::unique_ptr<QSocketNotifier, Later> notifier(new QSocketNotifier(fd, QSocketNotifier::Read));
        // A new notifier starts enabled, so it is set to the current armed state.
        notifier->setEnabled(m_armed);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, m_owner, [this, fd] { activated(fd); });
        m_notifiers.emplace(fd, std::move(notifier));
    }
}

void SocketWake::verify()
{
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();)
        it = matches(it->first) ? std::next(it) : m_notifiers.erase(it);
}

void SocketWake::setArmed(bool armed)
{
    if (m_armed == armed)
        return;
    m_armed = armed;
    for (auto& [fd, notifier] : m_notifiers)
        notifier->setEnabled(armed);
}

void SocketWake::clear()
{
    // Disarmed too, so notifiers from a later rescan stay quiet until setArmed(true).
    m_notifiers.clear();
    m_armed = false;
}

std::set<int> SocketWake::watched() const
{
    std::set<int> fds;
    for (const auto& [fd, notifier] : m_notifiers)
        fds.insert(fd);
    return fds;
}

void SocketWake::activated(int fd)
{
    // The number may have changed hands since the scan; then only this notifier goes, and the
    // others stay armed.
    if (!matches(fd)) {
        m_notifiers.erase(fd);
        return;
    }
    // Level-triggered: quiet until the library has read the data.
    setArmed(false);
    if (onReadable)
        onReadable();
}

} // namespace sipengine
