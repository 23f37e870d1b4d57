/*
 * Exercises the local socket through which a later start of the program hands a text command to
 * the copy already running, with client and server living in one process here. The encoding and
 * decoding cases pin down the byte layout; the others open real sockets in a temporary runtime
 * directory or call handleCommand() directly. They then check the window, the pending call number
 * and the requests that reach a local service. The cases share the core singleton, that service,
 * one window and the captured log lines. initTestCase() must set the environment before the
 * singletons are first used, and init() resets the shared state before each case.
 */
#include "accessmanager.h"
#include "core.h"
#include "deployment.h"
#include "localnetworkclient.h"
#include "localnetworkserver.h"
#include "localservice.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Filled by recordMessage() and emptied by init(), so a case sees only the lines logged since it
// began.
QStringList logLines;
// qInstallMessageHandler() returns the handler it replaces. recordMessage() passes messages on to
// it, and cleanupTestCase() puts it back.
QtMessageHandler previousHandler = nullptr;

// Stores a line as the number of its type, a space and the text: the debug message "Server New
// connection" becomes "0 Server New connection". Keeping the number lets a check tell a warning
// from a debug line with the same text.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Other categories are forwarded but not kept, so unrelated output cannot satisfy a check.
    if (context.category && qstrcmp(context.category, "localNetwork") == 0)
        logLines.append(QString::number(int(type)) + QLatin1Char(' ') + text);
    previousHandler(type, context, text);
}

// Builds the form that recordMessage() stores, so contains() compares type and whole text at once:
// line(QtInfoMsg, "log out") gives "4 log out".
QString line(QtMsgType type, const QString& text)
{
    return QString::number(int(type)) + QLatin1Char(' ') + text;
}

// A socket file that nobody listens on, as a copy that was killed leaves it.
bool leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = {};
    // The structure was zeroed above, so what follows the path stays nul.
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // qstrncpy() cuts a path that does not fit and still ends it with a nul. The file would then
    // lie under the shorter name, and the exists() test on the full path returns false.
    qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
    // bind() creates the socket file and close() leaves it on disk. As listen() is never called, a
    // connection to it is refused.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

// Each case that opens a server uses a socket name of its own, so a leftover of one cannot be
// taken for the server of another.
class tst_channel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void encoding_data();
    void encoding();
    void tooLongForTheLength();
    void decoding_data();
    void decoding();
    void serverIsPerUserAndOwnerOnly();
    void anotherUserCannotHandOver();
    void staleSocketIsTakenOver();
    void liveServerIsNeverStolen();
    void clientFindsRunningServer();
    void messageInPiecesRunsOnceComplete();
    void clientHandsCommandOver();
    void popupRaisesOnlyWhenSignedIn();
    void callWaitsUntilSignedIn();
    void callWhenSignedInDials();
    void logAndUnknownCommands();

private:
    void signIn(bool signedIn);
    bool windowShown() const { return m_window && m_window->isVisible(); }

    // Holds the socket files, by way of XDG_RUNTIME_DIR.
    QTemporaryDir m_runtime;
    QTemporaryDir m_home;
    // Declared after the directories and so destroyed before them, while its state directory under
    // m_home still exists.
    std::unique_ptr<ravuservice::LocalService> m_service;
    QQmlApplicationEngine* m_engine = nullptr;
    // The root object of m_engine, which owns it; it is not deleted here.
    QQuickWindow* m_window = nullptr;
};

void tst_channel::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    QVERIFY(m_home.isValid());
    // The variables have to be in place before core, deployment and accessManager are first asked
    // for, since those are singletons and later cases go on using what they found.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/data"));
    // The XDG standard wants the runtime directory open to its owner alone, so mode 0700 is set
    // explicitly.
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCoreApplication::setOrganizationName("marovel");
    QCoreApplication::setApplicationName("Talvora");
    previousHandler = qInstallMessageHandler(recordMessage);

    ravuservice::Settings settings;
    settings.stateDir = m_home.filePath("service");
    m_service = std::make_unique<ravuservice::LocalService>(settings);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    // The service has to be started first, because the deployment file and the base URL are asked
    // of the running service.
    qputenv("RAVU_DEPLOYMENT", m_service->deploymentFile().toLocal8Bit());
    // Proves that deployment picked up the variable, so that later requests go to the local
    // service.
    QCOMPARE(deployment::instance().apiBaseUrl(), QUrl(m_service->baseUrl()));
    accessManager::instance();

    m_engine = new QQmlApplicationEngine(this);
    m_engine->loadData("import QtQuick 2.12\nimport QtQuick.Window 2.12\nWindow { width: 200; height: 100 }");
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    // Gives core the engine whose root is the window that the popup and call cases expect to see
    // raised.
    core::instance()->setEngine(m_engine);
}

void tst_channel::cleanupTestCase()
{
    // The engine is a child of this object and dies with it, while the core singleton may live
    // longer and must not keep the pointer.
    core::instance()->setEngine(nullptr);
    qInstallMessageHandler(previousHandler);
}

void tst_channel::init()
{
    logLines.clear();
    // Without this, a window raised by an earlier case would make windowShown() true from the
    // start.
    m_window->hide();
    core* c = core::instance();
    c->pendingCallNumber.clear();
    // The account id becomes part of the request path: 7 gives /account/7/call, the path the
    // dialling cases count.
    c->setDefaultAccountId(QStringLiteral("7"));
    m_service->clearRequests();
}

// Signing out also drops the content-loaded flag, so the next case does not inherit it. Signing in
// leaves that flag alone, because a signed-in program whose content is still loading is a state of
// its own: popup works in it, call does not yet.
void tst_channel::signIn(bool signedIn)
{
    core* c = core::instance();
    c->setAuthorised(signedIn);
    if (!signedIn)
        c->setContentLoaded(false);
}

// A block is a 16-bit length of what follows, a 32-bit text size in bytes, then the text as
// UTF-16, all big-endian. For "popup" the text takes 5 * 2 = 10 bytes (0000000a) and the length is
// 4 + 10 = 14 (000e).
void tst_channel::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("popup") << QStringLiteral("popup")
                           << QByteArray::fromHex("000e"
                                                  "0000000a"
                                                  "0070006f00700075 0070");
    QTest::newRow("empty") << QString("")
                           << QByteArray::fromHex("0004"
                                                  "00000000");
    // A null string is marked by the size ffffffff, an empty one by 0. Neither has text bytes, so
    // the length is 4 for both, and only the size keeps them apart.
    QTest::newRow("null") << QString()
                          << QByteArray::fromHex("0004"
                                                 "ffffffff");
    QTest::newRow("call") << QStringLiteral("call +46")
                          << QByteArray::fromHex("0014"
                                                 "00000010"
                                                 "00630061006c006c0020002b00340036");
    QTest::newRow("latin-1") << QStringLiteral("\u00e9")
                             << QByteArray::fromHex("0006"
                                                    "00000002"
                                                    "00e9");
    // The text size counts bytes, not characters: this one character needs two UTF-16 units, so
    // the size is 4 and the length 8.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xf0\x9f\x98\x80")
                                    << QByteArray::fromHex("0008"
                                                           "00000004"
                                                           "d83dde00");
}

void tst_channel::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QByteArray block = localNetworkClient::encodeMessage(text);
    QCOMPARE(block.toHex(), bytes.toHex());
    QByteArray buffer = block;
    // A value that no row contains, so a decodeMessage() that reports Complete without writing the
    // text is noticed.
    QString decoded = QStringLiteral("unset");
    QCOMPARE(localNetworkServer::decodeMessage(buffer, &decoded), localNetworkServer::Decoded::Complete);
    QCOMPARE(decoded, text);
    // QString's == treats null and empty as equal, so the comparison above cannot tell those two
    // rows apart.
    QCOMPARE(decoded.isNull(), text.isNull());
    // decodeMessage() takes the block it has read out of the buffer, and nothing may be left of a
    // single message.
    QVERIFY(buffer.isEmpty());
}

// The 16-bit length sets the limit. 32765 characters give 4 + 65530 = 65534 (fffe), which fits;
// one more gives 65536, over the maximum of 65535, and encodeMessage() answers with an empty block
// instead of a wrapped length.
void tst_channel::tooLongForTheLength()
{
    const QByteArray longest = localNetworkClient::encodeMessage(QString(32765, QLatin1Char('x')));
    QCOMPARE(longest.size(), 2 + 4 + 2 * 32765);
    QCOMPARE(longest.left(2).toHex(), QByteArray("fffe"));
    QVERIFY(localNetworkClient::encodeMessage(QString(32766, QLatin1Char('x'))).isEmpty());
}

// Incomplete must leave the buffer untouched, so that later bytes can be added to it. Complete and
// Invalid remove the block that the length announces and keep what comes after it.
void tst_channel::decoding_data()
{
    using D = localNetworkServer::Decoded;
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rest");
    const QByteArray popup = QByteArray::fromHex("000e0000000a0070006f007000750070");
    QTest::newRow("nothing") << QByteArray() << int(D::Incomplete) << QString() << QByteArray();
    QTest::newRow("half a length") << QByteArray::fromHex("00") << int(D::Incomplete) << QString()
                                   << QByteArray::fromHex("00");
    // Ten bytes hold the length, the text size and two of the five characters.
    QTest::newRow("text not all there") << popup.left(10) << int(D::Incomplete) << QString() << popup.left(10);
    // The three bytes of the next message must survive, or the stream would lose its place.
    QTest::newRow("two messages") << popup + popup.left(3) << int(D::Complete) << QStringLiteral("popup")
                                  << popup.left(3);
    QTest::newRow("zero length") << QByteArray::fromHex("0000") << int(D::Invalid) << QString() << QByteArray();
    // The length 5 leaves one byte for the text, and UTF-16 text cannot have an odd number of
    // bytes.
    QTest::newRow("odd text size") << QByteArray::fromHex("00050000000141") << int(D::Invalid) << QString()
                                   << QByteArray();
    // The size promises 10 bytes of text, but the block ends right after the size.
    QTest::newRow("text longer than block")
        << QByteArray::fromHex("00040000000a") << int(D::Invalid) << QString() << QByteArray();
    // The length 8 covers the size and four more bytes, while the text claims only two. The ten
    // bytes of the block are dropped as a whole, and 0043, which lies beyond it, stays.
    QTest::newRow("block longer than text") << QByteArray::fromHex("000800000002004100420043") << int(D::Invalid)
                                            << QString() << QByteArray::fromHex("0043");
}

void tst_channel::decoding()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(QByteArray, rest);
    QString decoded;
    QCOMPARE(int(localNetworkServer::decodeMessage(buffer, &decoded)), result);
    QCOMPARE(decoded, text);
    QCOMPARE(buffer.toHex(), rest.toHex());
}

// Client and server each work out the path from the bare name and must agree on it, or they would
// never meet.
void tst_channel::serverIsPerUserAndOwnerOnly()
{
    localNetworkServer server(QStringLiteral("ravu-perms"), nullptr);
    QVERIFY(server.isListening());
    const QString path = m_runtime.path() + QStringLiteral("/ravu-perms");
    QCOMPARE(server.fullServerName(), path);
    QCOMPARE(localNetworkClient::socketPath(QStringLiteral("ravu-perms")), path);
    const QFileInfo info(path);
    QVERIFY(info.exists());
    QCOMPARE(info.ownerId(), ::getuid());
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No bit may be set for group or others, since write permission on the file is what lets a
    // process connect.
    QCOMPARE(int(info.permissions() & others), 0);
    server.close();
    QVERIFY(!QFileInfo::exists(path));
}

// A process of another user may not reach the socket at all, so it can
// neither raise the window nor dial.
void tst_channel::anotherUserCannotHandOver()
{
    if (::getuid() != 0)
        QSKIP("needs root to run a process as another user");
    localNetworkServer server(QStringLiteral("ravu-other"), nullptr);
    QVERIFY(server.isListening());
    QSignalSpy commands(&server, &localNetworkServer::commandReceived);
    // Path and message are built before the fork because the child must not allocate memory: a
    // lock held by another thread at that moment would stay locked in the child for good.
    const QByteArray path = QFile::encodeName(localNetworkClient::socketPath(QStringLiteral("ravu-other")));
    const QByteArray message = localNetworkClient::encodeMessage(QStringLiteral("call 600123456"));
    QVERIFY(!message.isEmpty());

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // In the child the group has to change first, because setgid() would be refused once setuid()
    // has given up root.
    if (child == 0) {
        // Only system calls from here: 0 refused, 1 connected, 2 set-up failed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly smaller, so that at least one zero byte of the cleared address remains to end
        // the path.
        if (fd < 0 || size_t(path.size()) >= sizeof(address.sun_path))
            ::_exit(2);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(0);
        (void)!::write(fd, message.constData(), size_t(message.size()));
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Runs the event loop for a while, so that a command that did get through would be counted
    // before the check for none.
    QTest::qWait(100);
    QCOMPARE(commands.count(), 0);
    QVERIFY(core::instance()->pendingCallNumber.isEmpty());
}

// The socket file exists but refuses connections, so the client must judge by connecting and not
// by the file. The new server has to clear the file away first, as bind() fails on a path that is
// already there.
void tst_channel::staleSocketIsTakenOver()
{
    const QString path = localNetworkClient::socketPath(QStringLiteral("ravu-stale"));
    QVERIFY(leaveStaleSocket(path));
    localNetworkClient client(QStringLiteral("ravu-stale"), nullptr);
    QVERIFY(!client.isServerRunning());
    localNetworkServer server(QStringLiteral("ravu-stale"), nullptr);
    QVERIFY(server.isListening());
    QVERIFY(client.isServerRunning());
}

void tst_channel::liveServerIsNeverStolen()
{
    localNetworkServer first(QStringLiteral("ravu-live"), nullptr);
    QVERIFY(first.isListening());
    // Here the first server still answers, so the second must give up and not remove the file as
    // it would a stale one.
    localNetworkServer second(QStringLiteral("ravu-live"), nullptr);
    QVERIFY(!second.isListening());
    // Only the start of the message is compared, so any reason that follows it does not matter.
    const QString failed = line(QtCriticalMsg, QStringLiteral("Server Not able to start server"));
    QVERIFY(std::any_of(logLines.cbegin(), logLines.cend(), [&](const QString& l) { return l.startsWith(failed); }));
    // The first copy still gets what later copies hand over.
    QSignalSpy firstCommands(&first, &localNetworkServer::commandReceived);
    QSignalSpy secondCommands(&second, &localNetworkServer::commandReceived);
    localNetworkClient client(QStringLiteral("ravu-live"), nullptr);
    client.send_MessageToServer(QStringLiteral("log still here"), false);
    QTRY_COMPARE(firstCommands.count(), 1);
    QCOMPARE(secondCommands.count(), 0);
}

void tst_channel::clientFindsRunningServer()
{
    localNetworkClient client(QStringLiteral("ravu-probe"), nullptr);
    QVERIFY(!client.isServerRunning());
    localNetworkServer server(QStringLiteral("ravu-probe"), nullptr);
    QSignalSpy commands(&server, &localNetworkServer::commandReceived);
    QVERIFY(client.isServerRunning());
    // The check is a connection without a command.
    QTRY_VERIFY(logLines.contains(line(QtDebugMsg, QStringLiteral("Server Socket disconnected"))));
    // Needs no wait: a connection is announced before it can be reported as closed, and the
    // closing line is already there.
    QVERIFY(logLines.contains(line(QtDebugMsg, QStringLiteral("Server New connection"))));
    QCOMPARE(commands.count(), 0);
}

void tst_channel::messageInPiecesRunsOnceComplete()
{
    localNetworkServer server(QStringLiteral("ravu-pieces"), nullptr);
    QSignalSpy commands(&server, &localNetworkServer::commandReceived);
    QLocalSocket socket;
    socket.connectToServer(localNetworkClient::socketPath(QStringLiteral("ravu-pieces")));
    QVERIFY(socket.waitForConnected(2000));
    const QByteArray block = localNetworkClient::encodeMessage(QStringLiteral("log in pieces"));
    // The block is 32 bytes long: 2 for the length, 4 for the size, 26 for 13 characters. The cuts
    // fall inside the length, right after it, inside the size, in the middle of the second
    // character and before the very last byte.
    const QList<int> cuts = {1, 2, 5, 9, block.size() - 1};
    int from = 0;
    for (int cut : cuts) {
        socket.write(block.mid(from, cut - from));
        QVERIFY(socket.waitForBytesWritten(2000));
        from = cut;
        // Lets the server read this piece by itself; otherwise several writes could arrive as one
        // and the case would prove little.
        QTest::qWait(20);
        QCOMPARE(commands.count(), 0);
    }
    socket.write(block.mid(from));
    QVERIFY(socket.waitForBytesWritten(2000));
    QTRY_COMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toString(), QStringLiteral("log in pieces"));
    // The two spaces are right: the handler takes off "log" and puts "log " before the rest, which
    // here begins with a space of its own.
    QVERIFY(logLines.contains(line(QtInfoMsg, QStringLiteral("log  in pieces"))));
}

void tst_channel::clientHandsCommandOver()
{
    localNetworkServer server(QStringLiteral("ravu-hand"), nullptr);
    QSignalSpy commands(&server, &localNetworkServer::commandReceived);
    QSignalSpy quit(core::instance(), &core::quitRequest);
    localNetworkClient client(QStringLiteral("ravu-hand"), nullptr);
    client.send_MessageToServer(QStringLiteral("log arguments: ravu tel:1"), false);
    // Only this call sets the second argument, so quitRequest must come once for the two messages.
    client.send_MessageToServer(QStringLiteral("popup"), true);
    QTRY_COMPARE(commands.count(), 2);
    QCOMPARE(commands.at(0).at(0).toString(), QStringLiteral("log arguments: ravu tel:1"));
    QCOMPARE(commands.at(1).at(0).toString(), QStringLiteral("popup"));
    // With die set the program ends once the message is written.
    QCOMPARE(quit.count(), 1);
}

void tst_channel::popupRaisesOnlyWhenSignedIn()
{
    localNetworkServer server(QStringLiteral("ravu-popup"), nullptr);
    signIn(false);
    server.handleCommand(QStringLiteral("popup"));
    QVERIFY(!windowShown());
    // Signed in is enough for popup; the content-loaded flag is still false here.
    signIn(true);
    server.handleCommand(QStringLiteral("popup"));
    QVERIFY(windowShown());
    QVERIFY(logLines.contains(line(QtDebugMsg, QStringLiteral("Server Popped window to front"))));
    signIn(false);
}

void tst_channel::callWaitsUntilSignedIn()
{
    core* c = core::instance();
    localNetworkServer server(QStringLiteral("ravu-pending"), nullptr);
    // core gets the server only for this case. The pointer is cleared further down, before the
    // server on the stack goes away.
    c->localServer = &server;
    signIn(false);
    // The number arrives percent-encoded and is kept decoded, so %20 becomes a space.
    server.handleCommand(QStringLiteral("call 0812%20345"));
    QCOMPARE(c->pendingCallNumber, QStringLiteral("0812 345"));
    QVERIFY(!windowShown());
    // Signed in but still loading: it keeps waiting.
    c->setAuthorised(true);
    // A newer call replaces the waiting one; they do not queue up.
    server.handleCommand(QStringLiteral("call 0812345"));
    QCOMPARE(c->pendingCallNumber, QStringLiteral("0812345"));
    // A request would be sent asynchronously, so checking for none at once would pass too easily.
    QTest::qWait(200);
    QCOMPARE(m_service->count("POST", "/account/7/call"), 0);
    // Loaded: dialled once.
    c->setContentLoaded(true);
    // The number is cleared within setContentLoaded() itself, while the request arrives later and
    // has to be waited for.
    QVERIFY(c->pendingCallNumber.isEmpty());
    QVERIFY(windowShown());
    QTRY_COMPARE(m_service->count("POST", "/account/7/call"), 1);
    const QList<ravuservice::RecordedRequest> calls = m_service->requests("POST", "/account/7/call");
    QVERIFY2(calls.first().body.contains("exten=0812345"), calls.first().body.constData());
    c->localServer = nullptr;
    signIn(false);
}

void tst_channel::callWhenSignedInDials()
{
    core* c = core::instance();
    localNetworkServer server(QStringLiteral("ravu-call"), nullptr);
    signIn(true);
    // With both flags set the number is dialled directly and never becomes pending.
    c->setContentLoaded(true);
    server.handleCommand(QStringLiteral("call 00468123"));
    QVERIFY(windowShown());
    QVERIFY(c->pendingCallNumber.isEmpty());
    QTRY_COMPARE(m_service->count("POST", "/account/7/call"), 1);
    const QList<ravuservice::RecordedRequest> calls = m_service->requests("POST", "/account/7/call");
    QVERIFY2(calls.first().body.contains("exten=00468123"), calls.first().body.constData());
    signIn(false);
}

void tst_channel::logAndUnknownCommands()
{
    localNetworkServer server(QStringLiteral("ravu-log"), nullptr);
    // "log" is matched as a prefix, so "logout" logs the text "out" and signs nobody out.
    server.handleCommand(QStringLiteral("logout"));
    // Commands are case-sensitive: this is reported as unknown and does not raise the window.
    server.handleCommand(QStringLiteral("POPUP"));
    QVERIFY(logLines.contains(line(QtInfoMsg, QStringLiteral("log out"))));
    QVERIFY(logLines.contains(line(QtWarningMsg, QStringLiteral("Server Missing handler for POPUP"))));
    QVERIFY(!windowShown());
}

QTEST_MAIN(tst_channel)
#include "tst_channel.moc"
