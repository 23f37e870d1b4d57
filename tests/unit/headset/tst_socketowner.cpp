// Who listens on a loopback port: the kernel's socket table read for the
// owner of a listener, from sample tables and from the real one.
#include "headset/socketowner.h"

#include <QTcpServer>
#include <QtTest>

#include <cstring>

namespace {

// The two heads space their address columns differently, so the samples suit a reader that splits
// on blanks, not one that cuts at fixed offsets.
const QByteArray kTcpHead =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n";
const QByteArray kTcp6Head = "  sl  local_address                         remote_address                        st "
                             "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";

// One line of the table; addresses as the kernel prints them on this machine.
QByteArray line(const QByteArray& local, const QByteArray& remote, const char* state, uint uid)
{
    // Split on blanks, the state is the fourth field and the uid the eighth; the zero after it is
    // the timeout, and 4242 the inode.
    return "   0: " + local + " " + remote + " " + state + " 00000000:00000000 00:00000000 00000000 " +
           QByteArray::number(uid) + "        0 4242 1 0000000000000000 100 0 0 10 0\n";
}

// 127.0.0.1 as one word in the machine's byte order, the way it is printed.
QByteArray word(quint8 a, quint8 b, quint8 c, quint8 d)
{
    const quint8 bytes[4] = {a, b, c, d};
    quint32 value;
    std::memcpy(&value, bytes, 4);
    return QByteArray::number(value, 16).toUpper().rightJustified(8, '0');
}

} // namespace

// The table cases feed fixed text to the parser; realListeners() opens sockets and asks the whole
// lookup about them.
class tst_socketowner : public QObject {
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void realListeners();
};

void tst_socketowner::table_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<QList<uint>>("owners");

    const QByteArray loopback = word(127, 0, 0, 1);
    const QByteArray any = word(0, 0, 0, 0);
    const QByteArray other = word(127, 0, 0, 2);
    const QByteArray none = any + ":0000";
    const QByteArray zero = word(0, 0, 0, 0);
    // The first three words of ::ffff:a.b.c.d; a row appends the IPv4 address as the fourth.
    const QByteArray mapped = zero + zero + word(0, 0, 0xff, 0xff);

    // Port 1F41 is 8001, the number table() asks for, and state 0A is LISTEN.
    QTest::newRow("listener on 127.0.0.1")
        << kTcpHead + line(loopback + ":1F41", none, "0A", 1000) << false << QList<uint>{1000};
    QTest::newRow("listener on every address")
        << kTcpHead + line(any + ":1F41", none, "0A", 1001) << false << QList<uint>{1001};
    QTest::newRow("another port") << kTcpHead + line(loopback + ":1F42", none, "0A", 1000) << false << QList<uint>{};
    QTest::newRow("another loopback address")
        << kTcpHead + line(other + ":1F41", none, "0A", 1000) << false << QList<uint>{};
    QTest::newRow("a connection, not a listener")
        << kTcpHead + line(loopback + ":1F41", loopback + ":9C40", "01", 1002) << false << QList<uint>{};
    // The first row has the port only on its remote side and the third is an established
    // connection (01), so 1003 must come out once, and 7 not at all.
    QTest::newRow("the listener among connections")
        << kTcpHead + line(loopback + ":9C40", loopback + ":1F41", "01", 7) +
               line(loopback + ":1F41", none, "0A", 1003) + line(loopback + ":1F41", loopback + ":9C40", "01", 1003)
        << false << QList<uint>{1003};
    QTest::newRow("IPv6 any") << kTcp6Head + line(zero + zero + zero + zero + ":1F41",
                                                  zero + zero + zero + zero + ":0000", "0A", 1004)
                              << true << QList<uint>{1004};
    QTest::newRow("IPv4-mapped loopback")
        << kTcp6Head + line(mapped + loopback + ":1F41", zero + zero + zero + zero + ":0000", "0A", 1005) << true
        << QList<uint>{1005};
    QTest::newRow("IPv6 loopback does not take 127.0.0.1")
        << kTcp6Head +
               line(zero + zero + zero + word(0, 0, 0, 1) + ":1F41", zero + zero + zero + zero + ":0000", "0A", 1006)
        << true << QList<uint>{};
    // The second line has eight fields with the right port, state 0A and a numeric uid of 12, so
    // only its unreadable address rules it out. The short and blank lines check that missing
    // fields are tolerated.
    QTest::newRow("garbage lines") << kTcpHead + "nonsense\n   0: zz:1F41 00:0 0A x x x 12\n\n"
                                   << false << QList<uint>{};
}

void tst_socketowner::table()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, ipv6);
    QFETCH(QList<uint>, owners);
    QCOMPARE(socketowner::loopbackListeners(table, 0x1F41, ipv6), owners);
}

void tst_socketowner::realListeners()
{
    // With no port given, listen() takes a free one, so the test cannot clash with a running
    // service.
    for (const QHostAddress& address : {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::AnyIPv4),
                                        QHostAddress(QHostAddress::Any)}) {
        QTcpServer server;
        QVERIFY(server.listen(address));
        const std::optional<uint> owner = socketowner::loopbackListenerOwner(server.serverPort());
        QVERIFY2(owner.has_value(), qPrintable(address.toString()));
        QCOMPARE(*owner, socketowner::ownUid());
        // Kept before close(), after which serverPort() returns 0.
        const quint16 port = server.serverPort();
        server.close();
        QVERIFY(!socketowner::loopbackListenerOwner(port).has_value());
    }

    // The test seam replaces the table, and an empty one restores it.
    socketowner::setLookupForTesting([](quint16) { return std::optional<uint>(4711); });
    QCOMPARE(socketowner::loopbackListenerOwner(1).value_or(0), 4711u);
    socketowner::setLookupForTesting({});
    // Only the fake answer is ruled out, because port 1 may have a real owner on the machine
    // running the test.
    QVERIFY(socketowner::loopbackListenerOwner(1) != std::optional<uint>(4711));
}

QTEST_GUILESS_MAIN(tst_socketowner)
#include "tst_socketowner.moc"
