// The live event channel: frames and their signals, the authenticate
// message, the back-off with its one timer, close frames, heartbeats and
// the channel's trust, against the local service's SockJS endpoint.
#include "eventsfixture.h"

#include "democompany.h"
#include "routes.h"
#include "tlsmaterial.h"
#include "websocket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Every event signal of a channel, in the order they were emitted, as
// "signalName payload".
class eventRecorder : public QObject {
    Q_OBJECT
public:
    // Connects each signal declared by the channel's own class whose name starts with "websocket"
    // to the single record slot, using the meta-object. A new event signal with that prefix is
    // therefore recorded with no change here.
    explicit eventRecorder(websocket* channel)
    {
        const QMetaObject* meta = channel->metaObject();
        // indexOfSlot wants the normalised signature, so the const reference of record is left
        // out. If the two stop matching, the index is -1, the connections fail and seen stays
        // empty.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record(QJsonObject)"));
        // Starting at methodOffset skips the methods inherited from the base classes.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name().startsWith("websocket"))
                connect(channel, method, this, slot);
        }
    }
    QStringList seen;

public slots:
    // Works only when a signal invokes it: sender() and senderSignalIndex() tell which signal
    // fired, and both are empty in a direct call.
    void record(const QJsonObject& payload)
    {
        const QMetaMethod method = sender()->metaObject()->method(senderSignalIndex());
        // Compact JSON and the sorted keys of QJsonObject give one fixed text per payload, so
        // tests can compare plain strings such as websocketCdrFinished {"id":"7"}.
        seen.append(QString::fromLatin1(method.name()) + QLatin1Char(' ') +
                    QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
    }
};

// Builds an event frame from inner messages that are JSON text already. Each goes in as a string
// and so is escaped once more: ["Cdr",{}] becomes a["[\"Cdr\",{}]"]. Broken inner text is passed
// through as it is, which the malformed rows rely on.
QString frameOf(const QStringList& inner)
{
    QJsonArray frame;
    for (const QString& element : inner)
        frame.append(element);
    return QStringLiteral("a") + QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

// Shortens the back-off step so that tests finish quickly. The default heartbeat limit of 60000
// lies well above the service's usual interval of 25000, so silence does not reopen a channel
// unless a test asks for a shorter limit.
websocketTimings scaled(int unit, int heartbeat = 60000)
{
    websocketTimings timings;
    timings.backoffUnit = unit;
    timings.heartbeat = heartbeat;
    timings.connect = 2000;
    return timings;
}

} // namespace

class tst_websocket : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void frames_data();
    void frames();
    void everyEventType();
    void authenticatesAndDelivers();
    void backoffSequence();
    void oneBackoffTimer();
    void closeFrameReconnects();
    void heartbeat();
    void authorisationErrorCloses();
    void untrustedHostRefused();
    void serviceStateChangesRaiseTheirEvents();

private:
    // The returned pointer is borrowed: m_channel owns the object until cleanup or the next make.
    // Timings are set before the caller passes a token, since the token is what starts connecting.
    websocket* make(const websocketTimings& timings)
    {
        m_channel = std::make_unique<websocket>();
        m_channel->setTimings(timings);
        return m_channel.get();
    }
    QByteArray signIn();

    // One service serves all the tests, so init has to reset what a test changed on it. Declared
    // before m_channel, it is also destroyed after it.
    eventsFixture m_fixture;
    std::unique_ptr<websocket> m_channel;
};

void tst_websocket::initTestCase()
{
    // A failure here makes QtTest skip every test function, as none of them can do without the
    // fixture.
    QVERIFY(m_fixture.start());
}

// Puts the shared service back to a known state: no refusals left over, heartbeats at the usual
// interval and no records. The heartbeat test leaves the interval at 0, and tests compare record
// counts that must start from zero.
void tst_websocket::init()
{
    m_fixture.channel()->refuseNext(0);
    m_fixture.channel()->setHeartbeatInterval(25000);
    m_fixture.channel()->clearRecords();
}

// Destroys the client first, then waits until the service has noticed. Otherwise a dying
// connection could be counted in the next test's connection or authentication totals.
void tst_websocket::cleanup()
{
    m_channel.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->connectionCount(), 0, 5000);
}

// Signs in through the REST client and returns the access token. The result is empty after five
// seconds without an answer, and also when the reply is not JSON or has no access_token.
QByteArray tst_websocket::signIn()
{
    accessManager* network = accessManager::instance();
    // The spy has to exist before the request is sent, or an early answer would be missed.
    QSignalSpy finished(network, &accessManager::authorisationFinished);
    network->authorisationRequest(m_fixture.service->demoLogin(), m_fixture.service->demoPassword());
    if (!finished.wait(5000))
        return QByteArray();
    return QJsonDocument::fromJson(finished.first().first().toByteArray())
        .object()
        .value(QStringLiteral("access_token"))
        .toString()
        .toUtf8();
}

// Each row gives a raw frame, the signals it must raise in order, and the type names that must be
// logged as having no handler. An empty name in the last column stands for an element from which
// no type could be read.
void tst_websocket::frames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("missing"); // types logged as having no handler

    QTest::newRow("one event") << frameOf({R"(["Cdr",{"id":"7"}])"})
                               << QStringList{R"(websocketCdrFinished {"id":"7"})"} << QStringList();
    QTest::newRow("two events in frame order")
        << frameOf({R"(["UserStatus",{"id":"1"}])", R"(["Queue",{"id":"2"}])"})
        << QStringList{R"(websocketUserStatusFinished {"id":"1"})", R"(websocketQueueFinished {"id":"2"})"}
        << QStringList();
    // Both types raise the same signal, so only the payloads 1 and 2 show that each was delivered,
    // and in order.
    QTest::newRow("voicemail types share a signal")
        << frameOf({R"(["MessageWaiting",{"n":1}])", R"(["VoicemailWaiting",{"n":2}])"})
        << QStringList{R"(websocketMessageWaitingFinished {"n":1})", R"(websocketMessageWaitingFinished {"n":2})"}
        << QStringList();
    // The type is the first element and the payload the last; whatever lies between them is passed
    // over.
    QTest::newRow("payload is the last element") << frameOf({R"(["Cdr","extra",{"id":"9"}])"})
                                                 << QStringList{R"(websocketCdrFinished {"id":"9"})"} << QStringList();
    QTest::newRow("types are case-sensitive") << frameOf({R"(["cdr",{}])"}) << QStringList() << QStringList{"cdr"};
    QTest::newRow("unknown type skipped, the rest kept")
        << frameOf({R"(["Nope",{}])", R"(["Cdr",{}])"}) << QStringList{"websocketCdrFinished {}"}
        << QStringList{"Nope"};
    // The frame itself parses here, but its one string holds the cut-off text ["Cdr", and so
    // yields no type.
    QTest::newRow("inner text not JSON") << frameOf({"[\"Cdr\","}) << QStringList() << QStringList{""};
    QTest::newRow("inner not an array") << frameOf({R"({"type":"Cdr"})"}) << QStringList() << QStringList{""};
    // The element is a real nested array instead of a string containing JSON, so it counts as
    // unreadable although its content looks right.
    QTest::newRow("element not a string") << QStringLiteral(R"(a[["Cdr",{}]])") << QStringList() << QStringList{""};
    // The closing bracket of the outer array is missing. The frame fails as a whole, so there is
    // no element to log a missing handler for.
    QTest::newRow("frame not JSON") << QStringLiteral("a[\"[\\\"Cdr\\\",{}]\"") << QStringList() << QStringList();
    QTest::newRow("empty array") << QStringLiteral("a[]") << QStringList() << QStringList();
    QTest::newRow("heartbeat") << QStringLiteral("h") << QStringList() << QStringList();
    QTest::newRow("array without its letter")
        << QStringLiteral(R"(["[\"Cdr\",{}]"])") << QStringList() << QStringList();
    // A single letter marks an open frame; longer text that begins with the same letter must raise
    // no event.
    QTest::newRow("open frame with more") << QStringLiteral("open") << QStringList() << QStringList();
}

// Hands the frame straight to the channel without a connection. The signals are emitted during the
// call, so the result can be compared at once.
void tst_websocket::frames()
{
    QFETCH(QString, frame);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, missing);
    websocket* channel = make(scaled(10));
    eventRecorder recorder(channel);
    // Must come before the frame is handed over. QtTest fails the test if an announced message
    // does not appear, so this also proves that the type was logged.
    for (const QString& type : missing)
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Missing handler for \"%1\"").arg(type)));
    channel->websocketRequestFinished(frame);
    QCOMPARE(recorder.seen, expected);
}

void tst_websocket::everyEventType()
{
    // Event type on the left, the signal it must raise on the right. A new event type needs a row
    // here, and the count of distinct signals at the end has to follow.
    const QList<QPair<QString, QString>> table{
        {"ChatMessageCreate", "websocketChatMessageFinished"},
        {"AccountStatus", "websocketAccountStatusChanged"},
        {"UserCalls", "websocketUserCallsFinished"},
        {"UserStatus", "websocketUserStatusFinished"},
        {"UserUpdate", "websocketUserUpdateFinished"},
        {"Cdr", "websocketCdrFinished"},
        {"Queue", "websocketQueueFinished"},
        {"ContactCreate", "websocketContactCreateFinished"},
        {"ContactUpdate", "websocketContactUpdateFinished"},
        {"ContactDelete", "websocketContactDeleteFinished"},
        {"ContactFieldCreate", "websocketContactFieldCreateFinished"},
        {"ContactFieldUpdate", "websocketContactFieldUpdateFinished"},
        {"ContactFieldDelete", "websocketContactFieldDeleteFinished"},
        {"UserFieldCreate", "websocketUserFieldCreateFinished"},
        {"UserFieldUpdate", "websocketUserFieldUpdateFinished"},
        {"UserFieldDelete", "websocketUserFieldDeleteFinished"},
        {"UserScheduleCreate", "websocketScheduleCreateFinished"},
        {"UserScheduleDelete", "websocketScheduleRemoveFinished"},
        {"UserScheduleUpdate", "websocketScheduleUpdateFinished"},
        {"MessageWaiting", "websocketMessageWaitingFinished"},
        {"VoicemailWaiting", "websocketMessageWaitingFinished"},
        {"ChatRoomUserDelete", "websocketRoomUserDeleteFinished"},
        {"ChatRoomUserCreate", "websocketRoomUserCreateFinished"},
        {"Recording", "websocketRecordingFinished"},
    };
    QList<QPair<QString, QJsonObject>> events;
    QStringList expected;
    for (int i = 0; i < table.size(); ++i) {
        // The row index serves as payload, which ties each signal to its own event: Cdr is at
        // index 5, so the recorder must show websocketCdrFinished {"n":5}.
        events.append({table.at(i).first, QJsonObject{{QStringLiteral("n"), i}}});
        expected.append(table.at(i).second + QStringLiteral(" {\"n\":%1}").arg(i));
    }
    websocket* channel = make(scaled(10));
    eventRecorder recorder(channel);
    // All the events travel in one frame built by the service's own code, so this also shows that
    // the client reads what the service writes.
    channel->websocketRequestFinished(ravuservice::EventChannel::eventFrame(events));
    QCOMPARE(recorder.seen, expected);
    QSet<QString> signalNames;
    for (const auto& row : table)
        signalNames.insert(row.second);
    // There are 24 types but 23 signals, because MessageWaiting and VoicemailWaiting share one.
    QCOMPARE(signalNames.size(), 23);
}

void tst_websocket::authenticatesAndDelivers()
{
    const QByteArray token = signIn();
    QVERIFY(!token.isEmpty());
    websocket* channel = make(scaled(10));
    eventRecorder recorder(channel);
    // Setting the token is enough to open the connection; there is no separate connect call.
    channel->setToken(token);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);

    const QList<ravuservice::ChannelRecord> records = m_fixture.channel()->records();
    QCOMPARE(records.size(), 1);
    // The path is three digits, the token and "websocket", as in /042/abc/websocket. The token is
    // escaped because characters such as a dot have a meaning of their own in the pattern.
    QVERIFY2(QRegularExpression(QStringLiteral("^/[0-9]{3}/") + QRegularExpression::escape(QString::fromLatin1(token)) +
                                QStringLiteral("/websocket$"))
                 .match(records.first().path)
                 .hasMatch(),
             qPrintable(records.first().path));
    QVERIFY(records.first().authenticateBinary);
    // The message is an array with one string that itself holds JSON, so its quotes are escaped
    // twice in this literal. Unlike the event frames it has no leading letter.
    QCOMPARE(records.first().authenticate,
             "[\"[\\\"authenticate\\\",{\\\"authorization\\\":\\\"Bearer " + token + "\\\"}]\"]");
    QCOMPARE(channel->retries(), 0);

    m_fixture.service->publishEvent(QStringLiteral("1"), QStringLiteral("UserCalls"),
                                    QJsonObject{{QStringLiteral("calls"), 1}});
    // An empty recipient also reaches this user, and the two events arrive in the order given.
    m_fixture.channel()->publishMany(QString(), {{QStringLiteral("Cdr"), QJsonObject{{QStringLiteral("a"), 1}}},
                                                 {QStringLiteral("Recording"), QJsonObject()}});
    // Addressed to another recipient, so it has no entry in the expected list.
    m_fixture.service->publishEvent(QStringLiteral("someone else"), QStringLiteral("Cdr"), QJsonObject());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.seen.size(), 3, 5000);
    QCOMPARE(recorder.seen, (QStringList{R"(websocketUserCallsFinished {"calls":1})", R"(websocketCdrFinished {"a":1})",
                                         "websocketRecordingFinished {}"}));

    // A new token while connected changes nothing on the open connection.
    channel->setToken(token + "x");
    // Gives a mistaken reconnect time to show up; with a back-off unit of 10 it would come well
    // within 100 ms.
    QTest::qWait(100);
    QCOMPARE(m_fixture.channel()->records().size(), 1);
    QCOMPARE(m_fixture.channel()->authenticatedCount(), 1);
}

void tst_websocket::backoffSequence()
{
    // A host that takes every connection and drops it at once.
    QTcpServer dropper;
    QVERIFY(dropper.listen(QHostAddress::LocalHost));
    int attempts = 0;
    connect(&dropper, &QTcpServer::newConnection, &dropper, [&] {
        // One newConnection signal may stand for several waiting sockets, so the queue is drained
        // until it returns null.
        while (QTcpSocket* socket = dropper.nextPendingConnection()) {
            ++attempts;
            socket->abort();
            socket->deleteLater();
        }
    });
    const int unit = 20;
    websocket* channel = make(scaled(unit));
    // The endpoint must be set before the token, or the first attempt would go to the default
    // host.
    channel->setEndpoint(QStringLiteral("localhost"), dropper.serverPort(), deployment::instance().caCertificates());
    QList<QPair<int, int>> steps; // reported retries, back-off then scheduled
    // Reads the timer while the signal is being emitted, so the channel has to schedule the
    // back-off before it reports. A step of -1 would mean that nothing was scheduled.
    connect(channel, &websocket::reconnectError, this, [&](int retries) {
        steps.append({retries, channel->backoffTimer().isActive() ? channel->backoffTimer().interval() : -1});
    });
    channel->setToken("token");
    // The ninth report comes after eight waits: 20 * (1 + 2 + ... + 8) = 720 ms, plus the time for
    // the attempts themselves.
    QTRY_VERIFY_WITH_TIMEOUT(steps.size() >= 9, 10000);
    channel->shutdownConnection();
    QList<QPair<int, int>> expected;
    // The wait grows by one unit per retry: 20, 40, 60 and so on up to 180.
    for (int k = 1; k <= 9; ++k)
        expected.append({k, k * unit});
    QCOMPARE(steps.mid(0, 9), expected);
    // Nine reports need ten attempts, because the first failure is retried without being reported.
    QVERIFY(attempts >= 10);
    // Shut down: nothing scheduled, nothing tried.
    QVERIFY(!channel->backoffTimer().isActive());
    const int after = attempts;
    // 400 ms is longer than the ninth wait of 180 ms and the tenth of 200 ms, so a timer that
    // survived the shutdown would fire within it.
    QTest::qWait(20 * unit);
    QCOMPARE(attempts, after);
}

void tst_websocket::oneBackoffTimer()
{
    const QByteArray token = signIn();
    // Long enough for the back-off to be still pending when the REST client reports success below.
    const int unit = 400;
    websocket* channel = make(scaled(unit));
    m_fixture.channel()->refuseNext(2);
    channel->setToken(token);
    // Two refusals: the second schedules a reconnect one unit later.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.channel()->records().size() == 2 && channel->backoffTimer().isActive(), 5000);
    // The REST client's success reopens at once, and the pending back-off dies with it.
    emit accessManager::instance()->connectionSuccess();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
    QVERIFY(!channel->backoffTimer().isActive());
    QCOMPARE(channel->retries(), 0);
    // Two units: a back-off left running would have fired after one and opened a second
    // connection.
    QTest::qWait(unit * 2);
    // Refused attempts are recorded too, so two refusals and one accepted connection make three.
    QCOMPARE(m_fixture.channel()->records().size(), 3);
    QCOMPARE(m_fixture.channel()->authenticatedCount(), 1);
}

void tst_websocket::closeFrameReconnects()
{
    const QByteArray token = signIn();
    websocket* channel = make(scaled(50));
    QSignalSpy errors(channel, &websocket::reconnectError);
    channel->setToken(token);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
    m_fixture.channel()->closeAll();
    // Back after the back-off, not at once, and without a lost-connection report.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
    // The first connection and the one that replaced it; more would mean that the close started
    // several reconnects.
    QCOMPARE(m_fixture.channel()->records().size(), 2);
    QCOMPARE(errors.count(), 0);
}

void tst_websocket::heartbeat()
{
    const QByteArray token = signIn();
    // The channel gives up after 400 ms of silence, while the service is set to send a heartbeat
    // every 50 ms.
    websocket* channel = make(scaled(50, 400));
    m_fixture.channel()->setHeartbeatInterval(50);
    channel->setToken(token);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
    // Heartbeats keep the channel.
    QTest::qWait(1200);
    // The wait was three times the limit of 400 ms, so the connection can only have lasted because
    // heartbeats restart the count.
    QCOMPARE(m_fixture.channel()->records().size(), 1);
    // Without them it is opened again, at once.
    m_fixture.channel()->setHeartbeatInterval(0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->records().size(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
    QCOMPARE(channel->retries(), 0);
}

void tst_websocket::authorisationErrorCloses()
{
    const QByteArray token = signIn();
    websocket* channel = make(scaled(20));
    channel->setToken(token);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
    // The signal comes from the core singleton, not from the channel, which listens to it by
    // itself.
    emit core::instance()->authorisationError();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->connectionCount(), 0, 5000);
    // Fifteen back-off units, ample time for a reconnect that must not happen.
    QTest::qWait(300);
    QCOMPARE(m_fixture.channel()->records().size(), 1);
    // A new token opens it again.
    channel->setToken(token);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);
}

void tst_websocket::untrustedHostRefused()
{
    // The channel trusts the deployment's CAs only: a host whose certificate
    // another CA signed is refused, and the back-off goes on.
    QTemporaryDir otherDir;
    ravuservice::TlsMaterial other;
    QString error;
    QVERIFY2(other.prepare(otherDir.path(), &error), qPrintable(error));
    const QByteArray token = signIn();
    websocket* channel = make(scaled(20));
    // Host and port are the service's real ones and only the CA list differs, so a failure can
    // come from nothing but the certificate.
    channel->setEndpoint(QStringLiteral("localhost"), m_fixture.channel()->port(),
                         QSslCertificate::fromPath(other.caFile()));
    QSignalSpy errors(channel, &websocket::reconnectError);
    channel->setToken(token);
    // The second report shows that the channel kept trying after the first.
    QTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 2, 5000);
    // The TLS handshake fails before a request is sent, so the service has nothing to record, not
    // even a refusal.
    QCOMPARE(m_fixture.channel()->records().size(), 0);
    QCOMPARE(m_fixture.channel()->authenticatedCount(), 0);
}

void tst_websocket::serviceStateChangesRaiseTheirEvents()
{
    // The service raises these events from the changes that cause them, as
    // the hosted service does; each reaches the client's channel.
    const QByteArray token = signIn();
    QVERIFY(!token.isEmpty());
    websocket* channel = make(scaled(10));
    eventRecorder recorder(channel);
    channel->setToken(token);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.channel()->authenticatedCount(), 1, 5000);

    // One REST request and the event it must cause.
    struct change {
        QByteArray method;
        QString path;
        QByteArray body;
        QString expected; // the signal and the start of its object
    };
    // Bodies are form-encoded: %22Ola%22%20%3C555%3E is "Ola" <555>, whose quotes appear escaped
    // again in the event's JSON. Only the start of the object is compared, as more fields may
    // follow.
    const QList<change> table{
        {"PATCH", "/user/1/field/f2", "field=0048610000099", R"(websocketUserFieldUpdateFinished {"field":"0048610000099")"},
        {"PATCH", "/contact/501/field/f94", "field=desk%40nordwind.example",
         R"(websocketContactFieldUpdateFinished {"field":"desk@nordwind.example")"},
        {"POST", "/control/account/a-100-desk/status", "status=100",
         R"(websocketAccountStatusChanged {"pbx_account_id":"a-100-desk","status":"100"})"},
        {"POST", "/control/voicemail", "callerid=%22Ola%22%20%3C555%3E",
         R"(websocketMessageWaitingFinished {"callerid":"\"Ola\" <555>")"},
    };
    QNetworkAccessManager manager;
    for (const change& row : table) {
        QNetworkRequest request(QUrl(m_fixture.service->baseUrl() + row.path));
        request.setSslConfiguration(deployment::instance().restConfiguration());
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, row.method, row.body));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY2(done.wait(5000), qPrintable(row.path));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The event and the HTTP reply travel on separate connections, so the event may arrive
        // before or after the reply.
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.seen.isEmpty(), 5000);
        QVERIFY2(recorder.seen.last().startsWith(row.expected), qPrintable(recorder.seen.last()));
        // Cleared for the next row, whose wait for a non-empty list would otherwise be met by this
        // row's event.
        recorder.seen.clear();
    }

    // An incoming call that ends unanswered leaves a voicemail.
    ravuservice::DemoEvents events;
    // The call is added and ended within one locked step. The resulting events are only collected
    // here and are sent after the lock has been released.
    m_fixture.service->demo().locked([&](ravuservice::DemoState& state) {
        ravuservice::DemoCall call;
        call.id = state.newId(QStringLiteral("call-"));
        call.direction = QStringLiteral("IN");
        call.added = QDateTime::currentDateTime();
        call.remote.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Ola")},
                                       {QStringLiteral("number"), QStringLiteral("555")}});
        state.calls.insert(call.id, call);
        ravuservice::endCall(state, call.id, QDateTime::currentDateTime(), events);
    });
    ravuservice::publish(*m_fixture.service, events);
    // Ending the call raises two events, the call record first and the voicemail notice after it.
    // The caller's name and number from remote are joined into the callerid text.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.seen.size() >= 2, 5000);
    QVERIFY2(recorder.seen.at(0).startsWith(QStringLiteral("websocketCdrFinished")), qPrintable(recorder.seen.at(0)));
    QVERIFY2(recorder.seen.at(1).startsWith(R"(websocketMessageWaitingFinished {"callerid":"\"Ola\" <555>")"),
             qPrintable(recorder.seen.at(1)));
    QVERIFY(m_fixture.channel()->records().size() >= 1);
}

QTEST_MAIN(tst_websocket)
#include "tst_websocket.moc"
