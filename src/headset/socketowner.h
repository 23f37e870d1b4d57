#pragma once

// Who holds a TCP port on this machine: the user id of the socket listening
// on it, as the kernel's socket table tells it. The headset makers' services
// listen on a loopback port that any local user could take first; a link is
// used only when its listener is ours.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace socketowner {

// The owner of the socket that listens for connections to 127.0.0.1 on this
// port; none when no such socket is found, or more than one user holds one.
std::optional<uint> loopbackListenerOwner(quint16 port);

// The same, read from the text of /proc/net/tcp (ipv6 false) or
// /proc/net/tcp6 (ipv6 true); the uids of all matching listeners.
QList<uint> loopbackListeners(const QByteArray& table, quint16 port, bool ipv6);

// This program's own user id.
uint ownUid();

// Test seam: replaces the lookup above; an empty function restores it.
using Lookup = std::function<std::optional<uint>(quint16 port)>;
void setLookupForTesting(Lookup lookup);

} // namespace socketowner
