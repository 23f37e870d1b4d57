// The REST client's network path: configuration changes, the proxy on REST
// and the event channel, and the proxy test.
#include "eventsfixture.h"

#include "fakenetworkstate.h"
#include "websocket.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Sets only the three fields the tests use; anything else keeps its default.
NetworkConfiguration configuration(const QString& id, const QString& name, int state)
{
    NetworkConfiguration result;
    result.identifier = id;
    result.name = name;
    result.state = state;
    return result;
}

// Both flags are needed for a network to be accepted. The rows below add a flag to this value or
// leave one out to get a refusal.
const int kUsable = NetworkState::IsUp | NetworkState::IsRunning;

// A proxy that writes down the first line of each connection and hangs up.
class recordingProxy : public QTcpServer {
public:
    // Reads one line per connection and closes without answering, so no tunnel is ever set up and
    // the clients' requests through it fail.
    recordingProxy()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the loop
            // takes them all.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A line may arrive in pieces. The part received stays buffered, and readyRead
                    // comes again with the rest.
                    if (!socket->canReadLine())
                        return;
                    lines.append(QString::fromLatin1(socket->readLine().trimmed()));
                    socket->disconnectFromHost();
                });
                // deleteLater, because the socket is still emitting its own signal at this point.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QStringList lines;
};

} // namespace

// All tests work on the one accessManager, so each attaches its own network state and detaches it
// again, while init() and cleanup() restore the connection, the queue and the proxy.
class tst_networkConfig : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void updateCompleted_data();
    void updateCompleted();
    void scans_data();
    void scans();
    void proxyTest_data();
    void proxyTest();
    void proxyOnBothPaths();

private:
    eventsFixture m_fixture;
    FakeNetworkState m_state;
};

void tst_networkConfig::initTestCase()
{
    QVERIFY(m_fixture.start());
    accessManager* network = accessManager::instance();
    // Takes the current timings and changes only two of them, leaving the others at their values.
    restTimings timings = network->timings();
    // proxyTest() relies on this limit of 300 ms: its "silent" row expects at least 250 ms, and
    // its later wait of 400 ms is longer than the limit.
    timings.proxyTestTimeout = 300;
    timings.resendInterval = 100;
    network->setTimings(timings);
    core::instance()->websocket = new websocket(this);
    websocketTimings channelTimings;
    // Short pauses between attempts let the event channel reconnect well within the 5 s that
    // proxyOnBothPaths() allows.
    channelTimings.backoffUnit = 50;
    core::instance()->websocket->setTimings(channelTimings);
}

// Most rows of updateCompleted() report a connection error and leave the client believing that the
// network is gone. Announcing a success brings it back before the next test.
void tst_networkConfig::init()
{
    accessManager* network = accessManager::instance();
    if (network->connectionLost()) {
        emit network->connectionSuccess();
        QTRY_VERIFY(!network->connectionLost());
    }
}

void tst_networkConfig::cleanup()
{
    accessManager::instance()->clearPendingRequests();
    accessManager::instance()->setDefaultNetworkProxy();
}

// switched tells whether the new default is taken over, and errors how often connectionError is
// emitted. The two are independent: a refused change still counts as a lost connection.
void tst_networkConfig::updateCompleted_data()
{
    QTest::addColumn<NetworkConfiguration>("current");
    QTest::addColumn<NetworkConfiguration>("next");
    QTest::addColumn<int>("flags"); // of the next default's interface
    QTest::addColumn<bool>("switched");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("reasons"); // logged skip reasons, 0 for none

    const NetworkConfiguration eth = configuration("eth", "eth0", NetworkConfiguration::Active);
    const NetworkConfiguration wlan = configuration("wlan", "wlan0", NetworkConfiguration::Active);
    QTest::newRow("to another running network") << eth << wlan << kUsable << true << 1 << 0;
    QTest::newRow("to a running point-to-point network")
        << eth << configuration("vpn", "tun0", NetworkConfiguration::Active) << (kUsable | NetworkState::IsPointToPoint)
        << false << 1 << 8;
    // No flags at all stand for a name that no interface carries.
    QTest::newRow("to a name without an interface")
        << eth << configuration("ghost", "ghost0", NetworkConfiguration::Active) << 0 << false << 1 << 5;
    QTest::newRow("to a loopback") << eth << configuration("lo", "lo", NetworkConfiguration::Active)
                                   << (kUsable | NetworkState::IsLoopBack) << false << 1 << 2;
    // Running but not up. The cast is needed because the column holds an int, and QtTest refuses a
    // value of another type, such as the enum.
    QTest::newRow("to an interface that is down") << eth << wlan << int(NetworkState::IsRunning) << false << 1 << 1;
    // A default-constructed configuration stands for having no network.
    QTest::newRow("from no network to one") << NetworkConfiguration() << wlan << kUsable << true << 1 << 0;
    // The identifier is the same, only the state dropped from Active. That is an error but not a
    // switch, and no skip reason is logged.
    QTest::newRow("the network in use went down")
        << eth << configuration("eth", "eth0", NetworkConfiguration::Discovered) << kUsable << false << 1 << 0;
    QTest::newRow("the network in use stays") << eth << eth << kUsable << false << 0 << 0;
}

// Attaches a state whose default is current, changes the default to next and lets updateCompleted
// trigger the comparison of the two.
void tst_networkConfig::updateCompleted()
{
    QFETCH(NetworkConfiguration, current);
    QFETCH(NetworkConfiguration, next);
    QFETCH(int, flags);
    QFETCH(bool, switched);
    QFETCH(int, errors);
    QFETCH(int, reasons);
    accessManager* network = accessManager::instance();
    // Has to come before setNetworkState(), so that the client starts with this configuration as
    // the one in use.
    m_state.setDefaultConfiguration(current);
    network->setNetworkState(&m_state);
    m_state.setDefaultConfiguration(next);
    m_state.setInterfaceFlags(next.name, flags);
    // Connected after the state is attached, so only errors caused by the update are counted.
    QSignalSpy lost(network, &accessManager::connectionError);
    // ignoreMessage() also acts as a check: the test fails if this exact text is not logged, so it
    // must match the client's message letter for letter.
    if (reasons)
        QTest::ignoreMessage(
            QtDebugMsg,
            qPrintable(QStringLiteral("Skipping change of network configuraiton: Change nr: %1").arg(reasons)));
    emit m_state.updateCompleted();
    QCOMPARE(network->currentConfiguration().identifier, switched ? next.identifier : current.identifier);
    QCOMPARE(lost.count(), errors);
    // Detaches the state so that the shared client does not react to it in later tests.
    network->setNetworkState(nullptr);
}

// A scan is expected when the configuration concerned is both valid and active; the other rows
// expect none.
void tst_networkConfig::scans_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<NetworkConfiguration>("changed");
    QTest::addColumn<int>("scans");
    const NetworkConfiguration active = configuration("eth", "eth0", NetworkConfiguration::Active);
    const NetworkConfiguration discovered = configuration("eth", "eth0", NetworkConfiguration::Discovered);
    NetworkConfiguration activeInvalid = active;
    // Still active, but without an identifier it is no longer valid, so this row tests validity
    // alone.
    activeInvalid.identifier.clear();
    QTest::newRow("changed, active") << "changed" << active << 1;
    QTest::newRow("changed, only discovered") << "changed" << discovered << 0;
    QTest::newRow("changed, not valid") << "changed" << activeInvalid << 0;
    QTest::newRow("added, active") << "added" << active << 1;
    QTest::newRow("added, only discovered") << "added" << discovered << 0;
    QTest::newRow("removed, active") << "removed" << active << 1;
    QTest::newRow("removed, only defined") << "removed" << configuration("x", "x0", NetworkConfiguration::Defined) << 0;
}

void tst_networkConfig::scans()
{
    QFETCH(QString, event);
    QFETCH(NetworkConfiguration, changed);
    QFETCH(int, scans);
    FakeNetworkState state;
    accessManager::instance()->setNetworkState(&state);
    if (event == QLatin1String("changed"))
        emit state.configurationChanged(changed);
    else if (event == QLatin1String("added"))
        emit state.configurationAdded(changed);
    else
        emit state.configurationRemoved(changed);
    // Counted without a wait, so the scan has to be requested while the signal is being handled.
    QCOMPARE(state.scans(), scans);
    // state is a local object, so the client must let go of it before it is destroyed here.
    accessManager::instance()->setNetworkState(nullptr);
}

void tst_networkConfig::proxyTest_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("connected");
    QTest::newRow("listening") << "listening" << true;
    QTest::newRow("refusing") << "refusing" << false;
    QTest::newRow("never answering") << "silent" << false;
}

// Tries a proxy address that accepts, one that refuses and one that hangs. Each attempt must give
// exactly one of the two signals and leave no socket behind.
void tst_networkConfig::proxyTest()
{
    QFETCH(QString, host);
    QFETCH(bool, connected);
    QTcpServer listening;
    QVERIFY(listening.listen(QHostAddress::LocalHost));
    // Read before a possible close(), after which serverPort() returns 0.
    quint16 port = listening.serverPort();
    int silentFd = -1;
    QList<QTcpSocket*> fillers;
    if (host == QLatin1String("refusing")) {
        // The port was free a moment ago and now has no listener, so a connection to it is refused
        // at once.
        listening.close();
    } else if (host == QLatin1String("silent")) {
        // A listener whose queue is full takes no more connections and
        // answers nothing, so the attempt hangs until the time limit.
        listening.close();
        // Plain socket calls are used because nothing may accept the connections, whereas a
        // listening QTcpServer takes them from the queue by itself.
        silentFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(silentFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        socklen_t length = sizeof address;
        // The address was bound with port 0, so the system chose the port, and it has to be asked
        // for here.
        QVERIFY(::getsockname(silentFd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        QVERIFY(::listen(silentFd, 0) == 0);
        port = ntohs(address.sin_port);
        // These connections use up the queue of the listener, which was opened with a backlog of
        // 0. The one made by testProxy() then finds no room.
        for (int i = 0; i < 3; ++i) {
            auto* filler = new QTcpSocket(this);
            filler->connectToHost(QHostAddress::LocalHost, port);
            fillers.append(filler);
        }
        // Runs the event loop so that the fillers really connect before the test does.
        QTest::qWait(200);
    }
    accessManager* network = accessManager::instance();
    QSignalSpy ok(network, &accessManager::proxySocketConnected);
    QSignalSpy failed(network, &accessManager::proxySocketFailed);
    QElapsedTimer clock;
    clock.start();
    network->testProxy(QStringLiteral("127.0.0.1"), port);
    // Waits for either signal. The next check then tells which of them it was.
    QTRY_COMPARE_WITH_TIMEOUT(ok.count() + failed.count(), 1, 5000);
    QCOMPARE(ok.count(), connected ? 1 : 0);
    // Proves that the attempt ended through the time limit and not by a quick refusal. 250 instead
    // of 300 allows for timer inaccuracy.
    if (host == QLatin1String("silent"))
        QVERIFY(clock.elapsed() >= 250);
    // One answer only, and the test socket is gone afterwards.
    QTest::qWait(400);
    QCOMPARE(ok.count() + failed.count(), 1);
    // Retried because sockets may be deleted later from the event loop. The fillers are children
    // of the test object, so this search does not find them.
    QTRY_VERIFY(network->findChildren<QTcpSocket*>().isEmpty());
    qDeleteAll(fillers);
    if (silentFd >= 0)
        ::close(silentFd);
}

void tst_networkConfig::proxyOnBothPaths()
{
    // The proxy the user sets carries both the REST requests and the event channel.
    accessManager* network = accessManager::instance();
    // The sign-in is made before the proxy is set, because the recording proxy never lets a
    // request through.
    QSignalSpy finished(network, &accessManager::authorisationFinished);
    network->authorisationRequest(m_fixture.service->demoLogin(), m_fixture.service->demoPassword());
    QVERIFY(finished.wait(5000));
    network->setAccessToken(m_fixture.service->latestAccessToken());

    recordingProxy proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    network->setNetworkProxy(QStringLiteral("127.0.0.1"), proxy.serverPort(), QString(), QString());
    // Without this, the next request could reuse an open direct connection and never touch the
    // proxy.
    network->clearConnectionCache();
    network->profileRequest();
    core::instance()->websocket->setToken(network->accessToken());
    // A client asks a proxy for a tunnel with a CONNECT line naming the host and port. The ports
    // differ, so the two lines show which of the paths used the proxy.
    const QString api = QStringLiteral("CONNECT localhost:%1 HTTP/1.1").arg(QUrl(m_fixture.service->baseUrl()).port());
    const QString events = QStringLiteral("CONNECT localhost:%1 HTTP/1.1").arg(m_fixture.channel()->port());
    QTRY_VERIFY_WITH_TIMEOUT(proxy.lines.contains(api) && proxy.lines.contains(events), 5000);
    // The channel server has received nothing, so the event channel did not go around the proxy.
    QCOMPARE(m_fixture.channel()->records().size(), 0);

    // Back to the default: both reach the service directly again.
    network->setDefaultNetworkProxy();
    // The profile request that failed at the proxy may be waiting to be resent. Dropping it makes
    // the new request below the one that is answered.
    network->clearPendingRequests();
    QSignalSpy profile(network, &accessManager::profileFinished);
    network->profileRequest();
    QVERIFY(profile.wait(5000));
    // The token is not set again: the channel has to come back through its own repeated attempts.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount() == 1, 5000);
    // Ends the channel so that it does not try to reconnect while the fixture is taken down.
    core::instance()->websocket->shutdownConnection();
}

QTEST_MAIN(tst_networkConfig)
#include "tst_networkconfig.moc"
