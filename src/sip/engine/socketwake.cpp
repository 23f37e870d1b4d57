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

bool endpoint(const sockaddr_storage& sa, std::string* host, int* port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (sa.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&sa);
        *port = ntohs(in->sin_port);
        if (host)
            *host = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : "";
        return true;
    }
    if (sa.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&sa);
        *port = ntohs(in6->sin6_port);
        if (host)
            *host = inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text) ? text : "";
        return true;
    }
    return false;
}

} // namespace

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
    m_peerHost = peerHost;
    m_peerPort = peerPort;
}

bool SocketWake::matches(int fd) const
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    int port = 0;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || !endpoint(sa, nullptr, &port))
        return false;
    if (m_localPorts.count(port))
        return true;
    if (m_peerPort <= 0)
        return false;
    sockaddr_storage peer{};
    len = sizeof peer;
    std::string host;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || !endpoint(peer, &host, &port))
        return false;
    return port == m_peerPort && (m_peerHost.empty() || host == m_peerHost);
}

void SocketWake::rescan()
{
    std::vector<int> found;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || fd == own)
                continue;
            if (matches(int(fd)))
                found.push_back(int(fd));
        }
        ::closedir(dir);
    }
    std::set<int> keep(found.begin(), found.end());
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();)
        it = keep.count(it->first) ? std::next(it) : m_notifiers.erase(it);
    for (int fd : found) {
        if (m_notifiers.count(fd))
            continue;
        std::unique_ptr<QSocketNotifier, Later> notifier(new QSocketNotifier(fd, QSocketNotifier::Read));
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
