#include "socketwake.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using sipengine::SocketWake;

namespace {

// A socket of the given type bound to 127.0.0.1 on a free port.
int boundSocket(int type, int* port)
{
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *port = ntohs(sa.sin_port);
    return fd;
}

void sendTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(quint16(port));
    ::sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::close(fd);
}

} // namespace

class tst_SocketWake : public QObject {
    Q_OBJECT

private slots:
    // A bound transport is watched; its data wakes the owner once, and the
    // socket stays quiet until the owner arms it again after reading.
    void boundTransportWakesOnce()
    {
        int port = 0;
        const int fd = boundSocket(SOCK_DGRAM, &port);
        QVERIFY(fd >= 0);
        int other = 0;
        const int unrelated = boundSocket(SOCK_DGRAM, &other);
        QVERIFY(unrelated >= 0);

        QObject owner;
        SocketWake wake(&owner);
        int wakes = 0;
        wake.onReadable = [&] { ++wakes; };
        wake.setLocalPorts({port});
        wake.rescan();
        QCOMPARE(wake.watched(), std::set<int>{fd});

        wake.setArmed(true);
        sendTo(port);
        QTRY_COMPARE_WITH_TIMEOUT(wakes, 1, 5000);
        QTest::qWait(100); // unread, but not armed: no second wake
        QCOMPARE(wakes, 1);

        char buf[4];
        QCOMPARE(::recv(fd, buf, sizeof buf, 0), ssize_t(1));
        wake.setArmed(true);
        sendTo(port);
        QTRY_COMPARE_WITH_TIMEOUT(wakes, 2, 5000);
        ::close(unrelated);
        ::close(fd);
    }

    // A descriptor closed and reused by someone else is dropped, not watched
    // for its new owner.
    void reusedDescriptorIsDropped()
    {
        int port = 0;
        const int fd = boundSocket(SOCK_DGRAM, &port);
        QVERIFY(fd >= 0);
        QObject owner;
        SocketWake wake(&owner);
        wake.setLocalPorts({port});
        wake.rescan();
        QCOMPARE(wake.watched(), std::set<int>{fd});

        int otherPort = 0;
        const int other = boundSocket(SOCK_DGRAM, &otherPort);
        QVERIFY(other >= 0);
        QVERIFY(::dup2(other, fd) == fd); // same number, another socket
        ::close(other);
        wake.verify();
        QVERIFY(wake.watched().empty());

        // And one that wakes for data is dropped then too, waking no one.
        wake.setLocalPorts({otherPort});
        wake.rescan();
        QCOMPARE(wake.watched(), std::set<int>{fd});
        int wakes = 0;
        wake.onReadable = [&] { ++wakes; };
        wake.setLocalPorts({port});
        wake.setArmed(true);
        sendTo(otherPort);
        QTRY_VERIFY_WITH_TIMEOUT(wake.watched().empty(), 5000);
        QCOMPARE(wakes, 0);
        ::close(fd);
    }

    void connectionToTheRegistrar_data()
    {
        QTest::addColumn<QString>("peerHost");
        QTest::addColumn<bool>("portMatches");
        QTest::addColumn<bool>("watched");
        QTest::newRow("address and port") << "127.0.0.1" << true << true;
        QTest::newRow("a named registrar: the port") << "" << true << true;
        QTest::newRow("another address") << "127.0.0.2" << true << false;
        QTest::newRow("another port") << "127.0.0.1" << false << false;
    }

    void connectionToTheRegistrar()
    {
        QFETCH(QString, peerHost);
        QFETCH(bool, portMatches);
        QFETCH(bool, watched);
        int port = 0;
        const int server = boundSocket(SOCK_STREAM, &port);
        QVERIFY(server >= 0);
        QVERIFY(::listen(server, 1) == 0);
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(quint16(port));
        QVERIFY(::connect(client, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0);
        const int accepted = ::accept(server, nullptr, nullptr);
        QVERIFY(accepted >= 0);

        QObject owner;
        SocketWake wake(&owner);
        wake.setPeer(peerHost.toStdString(), portMatches ? port : port + 1);
        wake.rescan();
        // Only our end of the connection: the listening and the accepted
        // sockets have the registrar's port as their own.
        QCOMPARE(wake.watched(), watched ? std::set<int>{client} : std::set<int>{});
        ::close(accepted);
        ::close(client);
        ::close(server);
    }
};

QTEST_GUILESS_MAIN(tst_SocketWake)
#include "tst_socketwake.moc"
