/*
 * Finds which user listens on a loopback TCP port by parsing the kernel's socket tables as text.
 * loopbackListenerOwner() asks s_lookup when one is set and otherwise goes through fromKernel(),
 * which runs loopbackListeners() over the IPv4 and the IPv6 table and joins the results. That
 * parser keeps a row only when its state, port and address all match; a row it cannot read is
 * passed over, not reported.
 */
#include "socketowner.h"

#include <QFile>
#include <QList>
#include <QMutex>

#include <cstring>

#include <unistd.h>

namespace socketowner {

namespace {

// Guards s_lookup, which one thread may replace while another asks.
QMutex s_lock;
Lookup s_lookup;

// A socket-table address as the kernel prints it: each 32-bit word in the
// machine's own byte order. Gives the address bytes in network order.
bool addressBytes(const QByteArray& hex, uchar* out, int length)
{
    if (hex.size() != length * 2)
        return false;
    for (int word = 0; word < length / 4; ++word) {
        bool ok = false;
        const quint32 value = hex.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        // Storing the number in machine order undoes the kernel's printing: on a little-endian
        // machine "0100007F" is read as 0x0100007F and lands as the bytes 7F 00 00 01, which is
        // 127.0.0.1.
        std::memcpy(out + word * 4, &value, 4);
    }
    return true;
}

// Addresses whose listener takes a connection to 127.0.0.1.
bool reachesLoopback(const QByteArray& hex, bool ipv6)
{
    if (!ipv6) {
        uchar a[4];
        if (!addressBytes(hex, a, 4))
            return false;
        const bool loopback = a[0] == 127 && a[1] == 0 && a[2] == 0 && a[3] == 1;
        const bool any = !a[0] && !a[1] && !a[2] && !a[3];
        return loopback || any;
    }
    uchar a[16];
    if (!addressBytes(hex, a, 16))
        return false;
    for (int i = 0; i < 10; ++i) {
        if (a[i])
            return false;
    }
    const bool allZero = !a[10] && !a[11] && !a[12] && !a[13] && !a[14] && !a[15];
    if (allZero)
        return true; // "::", which also takes IPv4 unless the socket is IPv6 only
    // "::1" is turned down here, as its listener takes no connection to 127.0.0.1. Only
    // IPv4-mapped addresses (::ffff:a.b.c.d) go on.
    if (a[10] != 0xff || a[11] != 0xff)
        return false;
    const bool mappedLoopback = a[12] == 127 && a[13] == 0 && a[14] == 0 && a[15] == 1;
    const bool mappedAny = !a[12] && !a[13] && !a[14] && !a[15];
    return mappedLoopback || mappedAny;
}

QByteArray readTable(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<uint> fromKernel(quint16 port)
{
    QList<uint> owners = loopbackListeners(readTable("/proc/net/tcp"), port, false);
    owners += loopbackListeners(readTable("/proc/net/tcp6"), port, true);
    if (owners.isEmpty())
        return std::nullopt;
    // One user listening in both tables is still one owner: uids 1000 and 1000 give 1000, while
    // 1000 and 0 give none.
    for (uint uid : owners) {
        if (uid != owners.first())
            return std::nullopt;
    }
    return owners.first();
}

} // namespace

QList<uint> loopbackListeners(const QByteArray& table, quint16 port, bool ipv6)
{
    constexpr char kListen[] = "0A";
    QList<uint> owners;
    const QList<QByteArray> lines = table.split('\n');
    // The first line names the columns.
    for (int n = 1; n < lines.size(); ++n) {
        const QList<QByteArray> columns = lines.at(n).simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid ...
        if (columns.size() < 8 || columns.at(3) != kListen)
            continue;
        const QByteArray& local = columns.at(1);
        const int colon = local.indexOf(':');
        if (colon < 0)
            continue;
        bool ok = false;
        // The port is hexadecimal too, but printed as a plain number: "1F90" is 8080.
        const uint localPort = local.mid(colon + 1).toUInt(&ok, 16);
        if (!ok || localPort != port || !reachesLoopback(local.left(colon), ipv6))
            continue;
        const uint uid = columns.at(7).toUInt(&ok, 10);
        if (ok)
            owners.append(uid);
    }
    return owners;
}

std::optional<uint> loopbackListenerOwner(quint16 port)
{
    {
        // The lock is held while the lookup runs, so a lookup must not call this function or
        // setLookupForTesting(): the mutex is not recursive.
        QMutexLocker lock(&s_lock);
        if (s_lookup)
            return s_lookup(port);
    }
    return fromKernel(port);
}

uint ownUid()
{
    return uint(::geteuid());
}

void setLookupForTesting(Lookup lookup)
{
    QMutexLocker lock(&s_lock);
    s_lookup = std::move(lookup);
}

} // namespace socketowner
