// Builder rules beyond the endpoint table: the multipart body as handed to
// the network, encodings, ids as path segments, the guards, the hold flag,
// silent image failures, and the two call choosers.
#include "restfixture.h"

#include "callstabview.h"
#include "core.h"
#include "democompany.h"
#include "listmodel.h"
#include "models/calltab.h"
#include "models/deviceitem.h"
#include "models/localchannelcontainer.h"
#include "sip/sipproxy.h"

#include <QMutex>

namespace {

// One captured Qt message. Type and category are stored beside the text so that a check can insist
// on the severity as well as the wording.
struct logLine {
    QtMsgType type;
    QString category;
    QString text;
};

// Guards s_log. A message handler runs on whichever thread logs, so appends, searches and the
// clearing in init() all take this mutex.
QMutex s_logMutex;
QList<logLine> s_log;
// The handler that was active before capture() was installed. Messages are passed on to it, and
// cleanupTestCase() puts it back.
QtMessageHandler s_previous = nullptr;

// Message handler for the whole run: it records the message, then forwards it so that normal test
// output still appears. The inner scope releases the mutex before the older handler is called, so
// the lock is not held while foreign code runs.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&s_logMutex);
        s_log.append({type, QString::fromLatin1(context.category), text});
    }
    // Null during the short time between installing capture() and storing the returned handler, so
    // a message logged right then is recorded but not forwarded.
    if (s_previous)
        s_previous(type, context, text);
}

// Substring search over the messages since init() last cleared the list. The severity must match
// exactly: a critical message is not found with the default QtDebugMsg.
bool logged(const QString& text, QtMsgType type = QtDebugMsg)
{
    QMutexLocker lock(&s_logMutex);
    for (const logLine& line : qAsConst(s_log))
        if (line.type == type && line.text.contains(text))
            return true;
    return false;
}

// Builds a device row without a parent. The caller has to hand it to a model, and needs a new one
// for each model it fills.
deviceItem* device(const QString& channelId, const QString& accountId)
{
    auto* made = new deviceItem;
    made->setChannelId(channelId);
    made->setAccountId(accountId);
    return made;
}

} // namespace

// Runs the REST request builders against the local service of the fixture. The session, the
// message handler and the tab list are set up once and shared, while init() resets demo data,
// recorded requests, counters and log before each data row. The cases then call a builder, wait
// for replies, and compare what the service recorded with literal expectations.
class tst_restBuilders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void multipartBody();
    void refreshTokenEncoded();
    void idsArePathSegments_data();
    void idsArePathSegments();
    void scheduleNameCut_data();
    void scheduleNameCut();
    void guards_data();
    void guards();
    void answerWithEmptyChannelStillSent();
    void holdFailureClearsForcedHold();
    void imageFailuresAreSilent();
    void callChooser_data();
    void callChooser();
    void answerChooser_data();
    void answerChooser();

private:
    // Waits until the manager finished n replies.
    bool waitForReplies(int n, int timeoutMs = 5000);
    // Puts a tab into m_tabs, so that code which is given just a call id can find it there. The
    // tab has no channel and no devices until the test adds them.
    callTab* addTab(const QString& id, const QString& pjsipCallId);

    restFixture m_fixture;
    callsTabView m_tabs;
    // Replies finished since init(), failed ones included. The count is cumulative within a test,
    // so a second wait must ask for the total or reset this to 0 first.
    int m_finished = 0;
    QList<QNetworkReply*> m_replies;
};

// The order matters: the handler goes in first so that messages from start-up are captured too,
// and the test timings are set before the first request. The replies to signing in are counted by
// the lambda, but init() zeroes the counter before the first test.
void tst_restBuilders::initTestCase()
{
    s_previous = qInstallMessageHandler(capture);
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    // The singleton is handed the address of a member, so tabs added through addTab() are the ones
    // the call code looks up.
    core::instance()->setCallsTabView(&m_tabs);
    // QNetworkAccessManager emits finished for failed replies as well, which is what lets the
    // tests wait for refusals and lost connections that have no signal of their own.
    connect(accessManager::instance(), &QNetworkAccessManager::finished, this, [this](QNetworkReply* reply) {
        ++m_finished;
        m_replies.append(reply);
    });
    QVERIFY(m_fixture.signIn());
}

void tst_restBuilders::cleanupTestCase()
{
    qInstallMessageHandler(s_previous);
}

// Runs before each data row, not just before each test function. It does not sign in again, so a
// test that disturbs the session has to restore it itself.
void tst_restBuilders::init()
{
    m_fixture.service->resetDemo();
    m_fixture.service->clearRequests();
    // The service side lets go of every tab of the last case.
    m_tabs.clearExcept({});
    m_finished = 0;
    // Drops the pointers without deleting the replies.
    m_replies.clear();
    QMutexLocker lock(&s_logMutex);
    s_log.clear();
}

// Spins the event loop in 5 ms steps, since replies are delivered through it; a plain sleep would
// let nothing finish. It returns at once if n is already reached, and true for more than n as
// well, so tests check the exact number of requests separately.
bool tst_restBuilders::waitForReplies(int n, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_finished < n && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return m_finished >= n;
}

callTab* tst_restBuilders::addTab(const QString& id, const QString& pjsipCallId)
{
    auto* tab = new callTab;
    tab->setId(id);
    tab->setPjsipCallId(pjsipCallId);
    m_tabs.appendTabByApi(tab);
    return tab;
}

// Compares the upload body byte for byte. The file name is percent-encoded (two spaces become two
// %20) and the part is labelled image/png whatever the content is, here bytes that begin like a
// JPEG.
void tst_restBuilders::multipartBody()
{
    // A "JPEG" that holds line breaks and something close to the boundary.
    const QByteArray content = "\xFF\xD8\xFF\xE0\r\n\r\n--__ravu__boundary__string_\r\n\x00\x01 end";
    accessManager* network = accessManager::instance();
    QSignalSpy uploaded(network, &accessManager::avatarUploadFinished);
    network->uploadAvatarRequest(content, QByteArray("urlop w Zakopanem.jpg"));
    QVERIFY(uploaded.wait(5000));

    // The near-boundary inside the content ends in one underscore where the real one has two, so a
    // parser must not split there. The closing delimiter is the boundary with two more dashes, on
    // a line of its own after the content.
    const QByteArray expected =
        "--__ravu__boundary__string__\r\n"
        "Content-Disposition: form-data; name=\"avatar\"; filename=\"urlop%20w%20Zakopanem.jpg\"\r\n"
        "Content-Type: image/png\r\n"
        "\r\n" +
        content + "\r\n--__ravu__boundary__string__--\r\n";
    // The body the network was given, kept for a resend.
    QCOMPARE(m_replies.size(), 1);
    QCOMPARE(m_replies.first()->property("data").toByteArray(), expected);
    // And what reached the service.
    const auto seen = m_fixture.service->requests(QStringLiteral("POST"), QStringLiteral("/user/avatar"));
    QCOMPARE(seen.size(), 1);
    // The length has to cover the delimiters and part headers, not just the image.
    QCOMPARE(seen.first().header("Content-Length"), QByteArray::number(expected.size()));
    // One part shows that the line breaks and the near-boundary in the content were not taken for
    // structure.
    QCOMPARE(seen.first().parts.size(), 1);
    QCOMPARE(seen.first().parts.first().content, content);
    QCOMPARE(seen.first().parts.first().contentType, QStringLiteral("image/png"));
    // Each step yields an empty value if the JSON is malformed or a key is missing, so a bad reply
    // ends in the failed check below rather than a crash.
    const QString avatarId = QJsonDocument::fromJson(uploaded.first().at(0).toByteArray())
                                 .object()
                                 .value(QStringLiteral("avatar"))
                                 .toObject()
                                 .value(QStringLiteral("id"))
                                 .toString();
    QVERIFY(!avatarId.isEmpty());
}

// The token goes into a form body, where a bare plus reads as a space and a percent sign starts an
// escape. Hence a+b/c==% must be sent as a%2Bb%2Fc%3D%3D%25.
void tst_restBuilders::refreshTokenEncoded()
{
    accessManager* network = accessManager::instance();
    // Saved because the made-up token replaces the one of the shared session.
    const QByteArray kept = network->refreshToken();
    network->setRefreshToken("a+b/c==%");
    QSignalSpy granted(network, &accessManager::refreshTokenLoginFinished);
    network->refreshTokenLoginRequest();
    // Waits for the reply rather than the signal, since the refusal is expected to leave
    // refreshTokenLoginFinished silent.
    QVERIFY(waitForReplies(1));
    const auto seen = m_fixture.service->requests(QStringLiteral("POST"), QStringLiteral("/oauth2/refresh-token"));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().body,
             QByteArray("client_id=ravu.desktop&grant_type=refresh_token&refresh_token=a%2Bb%2Fc%3D%3D%25"));
    // Not a token the service issued: refused.
    QCOMPARE(granted.count(), 0);
    // Later tests use the same session and init() does not renew it, so the token is put back and
    // a fresh sign-in follows.
    network->setRefreshToken(kept);
    QVERIFY(m_fixture.signIn());
}

// Each id holds characters that would change the URL if inserted raw. Slashes would add segments,
// and a question mark or hash would begin a query or fragment. Dots stay as they are, so
// ../../company becomes ..%2F..%2Fcompany, one harmless-looking segment.
void tst_restBuilders::idsArePathSegments_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("rawPath");
    QTest::newRow("user") << 0 << QStringLiteral("/user/..%2F..%2Fcompany");
    QTest::newRow("contact") << 1 << QStringLiteral("/contact/5%200%3Fx%3D1%23");
    QTest::newRow("avatar") << 2 << QStringLiteral("/user/1/avatar/a%2Fb");
    // The voicemail id v%201 already looks encoded. Its percent sign is encoded again, giving
    // v%25201, so that decoding once returns the original id and not "v 1".
    QTest::newRow("voicemail") << 3 << QStringLiteral("/mailbox/mbx%2F1/voicemail/v%25201/mp3");
    QTest::newRow("channel") << 4 << QStringLiteral("/channel/ch%2F1%3Bx/dtmf");
}

void tst_restBuilders::idsArePathSegments()
{
    QFETCH(int, which);
    QFETCH(QString, rawPath);
    accessManager* network = accessManager::instance();
    switch (which) {
    case 0: network->userRequest(QStringLiteral("../../company")); break;
    case 1: network->contactRequest(QStringLiteral("5 0?x=1#")); break;
    case 2: network->removeAvatarRequest(QStringLiteral("1"), QStringLiteral("a/b")); break;
    case 3:
        network->downloadVoicemailRequest(QStringLiteral("mbx/1"), QStringLiteral("/tmp/x"), QStringLiteral("v%201"),
                                          true, false);
        break;
    default: network->playDtmfRequest(QStringLiteral("ch/1;x"), QStringLiteral("1")); break;
    }
    QVERIFY(waitForReplies(1));
    const auto seen = m_fixture.service->requests();
    QCOMPARE(seen.size(), 1);
    // The raw path is compared because a decoded one would look the same whether a slash came from
    // the id or from the route.
    QCOMPARE(seen.first().rawPath, rawPath);
    // An empty query shows that the question mark in the contact id stayed inside the path.
    QCOMPARE(seen.first().query, QString());
}

// The name is cut to at most 30 bytes of UTF-8, before percent-encoding, and never inside a
// character. The encoded text may therefore be much longer than 30.
void tst_restBuilders::scheduleNameCut_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("repeatEvery");
    QTest::addColumn<QByteArray>("repeatSent");
    QTest::newRow("40 ASCII characters") << QStringLiteral("Quarterly planning with the whole sales team")
                                         << QByteArray("Quarterly%20planning%20with%20the%20wh") << QStringLiteral("0")
                                         << QByteArray("0");
    // Up to "przegl" the text takes 29 bytes: the ł counts as two and the dash as three. The next
    // letter, ą, would fill bytes 30 and 31, so it is dropped whole and 29 bytes are sent.
    QTest::newRow("a character across byte 30")
        << QStringLiteral("Spotkanie zespołu — przegląd sprintu")
        << QByteArray("Spotkanie%20zespo%C5%82u%20%E2%80%94%20przegl") << QStringLiteral("0") << QByteArray("0");
    // Here the ł of "zespół" fills bytes 29 and 30 exactly, so it is kept. Together with the row
    // above this pins the limit from both sides.
    QTest::newRow("a character ending at byte 30")
        << QStringLiteral("Przegląd sprintu — zespół północ")
        << QByteArray("Przegl%C4%85d%20sprintu%20%E2%80%94%20zesp%C3%B3%C5%82") << QStringLiteral("0")
        << QByteArray("0");
    QTest::newRow("short") << QStringLiteral("Lunch") << QByteArray("Lunch") << QStringLiteral("2") << QByteArray("2");
    // A count that would carry a pair of its own stays one value.
    QTest::newRow("repeat count with a separator")
        << QStringLiteral("Lunch") << QByteArray("Lunch") << QStringLiteral("1&name=x") << QByteArray("1%26name%3Dx");
}

void tst_restBuilders::scheduleNameCut()
{
    QFETCH(QString, description);
    QFETCH(QByteArray, name);
    QFETCH(QString, repeatEvery);
    QFETCH(QByteArray, repeatSent);
    // The map sorts its keys, so the field order in the expected body comes from the builder and
    // not from this list. The empty repeatEnd leaves no field in the body.
    const QVariantMap data{
        {QStringLiteral("start"), QStringLiteral("now")}, {QStringLiteral("end"), QStringLiteral("+15 minutes")},
        {QStringLiteral("repeatEvery"), repeatEvery},     {QStringLiteral("repeatType"), QStringLiteral("no-repeat")},
        {QStringLiteral("description"), description},     {QStringLiteral("repeatEnd"), QString()}};
    accessManager::instance()->addScheduleRequest(QStringLiteral("cal-1-3"), QStringLiteral("3"), data);
    QVERIFY(waitForReplies(1));
    const auto seen = m_fixture.service->requests();
    QCOMPARE(seen.size(), 1);
    // Values are encoded one by one: the plus of "+15 minutes" becomes %2B, as a bare plus would
    // be read as a space.
    QCOMPARE(seen.first().body,
             "start=now&end=%2B15%20minutes&repeat_every=" + repeatSent + "&repeat=no-repeat&name=" + name);
}

// The number in the first column selects the call in guards(). Of these rows, hang-up alone logs
// at critical level; the rest are debug messages. Both merge rows expect the same line, so either
// missing id is reported alike.
void tst_restBuilders::guards_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("error");
    QTest::newRow("hang-up") << 0 << QStringLiteral("Hangup attempt - Missing channelId") << true;
    QTest::newRow("start recording") << 1 << QStringLiteral("Missing channelId for start recording") << false;
    QTest::newRow("stop recording") << 2 << QStringLiteral("Missing recordingId for stop recording") << false;
    QTest::newRow("blind transfer, no channel") << 3 << QStringLiteral("Missing channelId for blind transfer") << false;
    QTest::newRow("blind transfer, no number") << 4 << QStringLiteral("Missing number for blind transfer") << false;
    QTest::newRow("attended transfer") << 5 << QStringLiteral("Missing channelId for attended transfer") << false;
    QTest::newRow("merge, first") << 6 << QStringLiteral("Missing first or second channelId for blind transfer")
                                  << false;
    QTest::newRow("merge, second") << 7 << QStringLiteral("Missing first or second channelId for blind transfer")
                                   << false;
    QTest::newRow("wait on user") << 8 << QStringLiteral("Missing channelId/userId to call waitOnUser function")
                                  << false;
    QTest::newRow("hold, no channel") << 9 << QStringLiteral("channel id is empty") << false;
    QTest::newRow("hold, no tab id") << 10 << QStringLiteral("tab id is empty") << false;
}

// A builder given an empty required argument must log its line and send nothing.
void tst_restBuilders::guards()
{
    QFETCH(int, which);
    QFETCH(QString, line);
    QFETCH(bool, error);
    accessManager* network = accessManager::instance();
    // Starts with neither id nor channel; the two hold cases each fill in one of them, so exactly
    // one is missing.
    callTab tab;
    const QString ch = QStringLiteral("ch-1");
    switch (which) {
    case 0: network->hangupCallRequest(QString()); break;
    case 1: network->startRecordingRequest(QString()); break;
    case 2: network->stopRecordingRequest(QString()); break;
    case 3: network->blindTransferRequest(QString(), QStringLiteral("104")); break;
    case 4: network->blindTransferRequest(ch, QString()); break;
    case 5: network->makeAtxferRequest(QString()); break;
    case 6: network->mergeChannelsRequest(QString(), ch); break;
    case 7: network->mergeChannelsRequest(ch, QString()); break;
    case 8: network->waitOnUser(ch, QString()); break;
    case 9:
        tab.setId(QStringLiteral("call-1"));
        network->callHoldRequest(tab, true);
        break;
    default:
        tab.setChannelId(ch);
        network->callHoldRequest(tab, true);
        break;
    }
    // Nothing signals that a request was not sent, so the test gives a wrongly sent one 50 ms to
    // arrive before counting.
    QTest::qWait(50);
    QCOMPARE(m_fixture.service->requests().size(), 0);
    QVERIFY2(logged(line, error ? QtCriticalMsg : QtDebugMsg), qPrintable(line));
    // The hold flag is left alone too.
    QVERIFY(!tab.forcedHold());
    // A number was supplied in this case, so the channel guard must not be followed by a complaint
    // about the number.
    if (which == 3)
        QVERIFY(!logged(QStringLiteral("Missing number for blind transfer")));
}

// Unlike the calls in guards(), answering has no check for an empty channel: the request goes out
// with an empty path segment, seen as the double slash.
void tst_restBuilders::answerWithEmptyChannelStillSent()
{
    accessManager::instance()->answerCallRequest();
    QVERIFY(waitForReplies(1));
    const auto seen = m_fixture.service->requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().rawPath, QStringLiteral("/channel//answer"));
}

// Covers both outcomes of a hold request on the same tab: refused first, then accepted once the
// demo service knows the channel.
void tst_restBuilders::holdFailureClearsForcedHold()
{
    accessManager* network = accessManager::instance();
    callTab* tab = addTab(QStringLiteral("call-gone"), QString());
    tab->setChannelId(QStringLiteral("ch-gone"));
    // The flag is set within this call, before the event loop runs, so it can be checked without
    // waiting.
    network->callHoldRequest(*tab, true);
    // Set as the request leaves ...
    QVERIFY(tab->forcedHold());
    QVERIFY(waitForReplies(1));
    // ... and cleared when the service refuses it (no such channel).
    QVERIFY(!tab->forcedHold());
    QCOMPARE(m_fixture.service->requests().size(), 1);

    // A hold that takes keeps the flag.
    m_fixture.service->demo().locked([](ravuservice::DemoState& state) {
        ravuservice::DemoCall call;
        call.id = QStringLiteral("call-gone");
        call.added = QDateTime::currentDateTime();
        ravuservice::DemoChannel channel;
        channel.id = QStringLiteral("ch-gone");
        channel.accountId = QStringLiteral("a-100-desk");
        call.local.append(channel);
        state.calls.insert(call.id, call);
    });
    // The refused request already raised the counter to 1; without the reset the next wait would
    // return at once, before the second reply.
    m_finished = 0;
    network->callHoldRequest(*tab, true);
    QVERIFY(waitForReplies(1));
    QVERIFY(tab->forcedHold());
}

// Images are optional, so a failed fetch must emit no result, report no connection error, log no
// warning and leave nothing queued for a resend. Three requests fail by the service's answer and a
// fourth by a closed port.
void tst_restBuilders::imageFailuresAreSilent()
{
    accessManager* network = accessManager::instance();
    QSignalSpy avatar(network, &accessManager::avatarDownloadFinished);
    QSignalSpy icon(network, &accessManager::iconDownloadFinished);
    QSignalSpy list(network, &accessManager::browseAvatarsFinished);
    QSignalSpy lost(network, &accessManager::connectionError);
    network->avatarDownloadRequest(QStringLiteral("2"), QStringLiteral("nothing"));
    network->iconDownloadRequest(QStringLiteral("/icons/svg/nothing"), QStringLiteral("nothing"));
    network->browseAvatarsRequest(QStringLiteral("nobody"));
    QVERIFY(waitForReplies(3));
    m_fixture.service->stopListening();
    network->avatarDownloadRequest(QStringLiteral("2"), QStringLiteral("av2"));
    // Four in total, counting the three replies already received.
    QVERIFY(waitForReplies(4));
    // Listening resumes before the pause of five resend intervals, so that a wrongly queued resend
    // would reach the service and show up as an extra request.
    QVERIFY(m_fixture.service->startListening());
    QTest::qWait(5 * network->timings().resendInterval);

    QCOMPARE(avatar.count() + icon.count() + list.count(), 0);
    QCOMPARE(lost.count(), 0);
    QCOMPARE(network->pendingCount(), 0);
    QVERIFY(!logged(QStringLiteral("Network error:"), QtWarningMsg));
    // The three answered requests and no more: the fourth found nobody listening and was not
    // repeated.
    QCOMPARE(m_fixture.service->requests().size(), 3);
}

// In these rows the softphone is chosen when its account equals the default account, which
// includes both being empty. When they differ, the call goes through the REST path of the default
// account.
void tst_restBuilders::callChooser_data()
{
    QTest::addColumn<QString>("softphoneAccount");
    QTest::addColumn<QString>("defaultAccount");
    QTest::addColumn<QString>("restPath"); // empty: the softphone dials
    QTest::newRow("default is the softphone's")
        << QStringLiteral("a-100-soft") << QStringLiteral("a-100-soft") << QString();
    QTest::newRow("default is the desk phone")
        << QStringLiteral("a-100-soft") << QStringLiteral("a-100-desk") << QStringLiteral("/account/a-100-desk/call");
    QTest::newRow("no softphone") << QString() << QStringLiteral("a-100-desk")
                                  << QStringLiteral("/account/a-100-desk/call");
    QTest::newRow("neither known") << QString() << QString() << QString();
}

void tst_restBuilders::callChooser()
{
    QFETCH(QString, softphoneAccount);
    QFETCH(QString, defaultAccount);
    QFETCH(QString, restPath);
    // Both singletons keep their values between rows, so each row sets the account, its
    // availability and the default anew.
    sipProxy::instance()->setProvisioned(softphoneAccount, !softphoneAccount.isEmpty());
    core::instance()->setProperty("defaultAccountId", defaultAccount);
    accessManager* network = accessManager::instance();
    QSignalSpy called(network, &accessManager::callFinished);
    // The number is normalised before use: the leading plus becomes 00 and the spaces go, giving
    // 0048221234567 in both the signal and the body.
    network->callRequest(QStringLiteral("+48 22 123 45 67"));
    if (restPath.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(m_fixture.service->requests().size(), 0);
        // No SIP engine runs here: the softphone refuses and the number goes nowhere else.
        QVERIFY(logged(QStringLiteral("not dialled"), QtCriticalMsg));
        return;
    }
    QVERIFY(called.wait(5000));
    QCOMPARE(called.first().at(0).toString(), QStringLiteral("0048221234567"));
    const auto seen = m_fixture.service->requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().rawPath, restPath);
    QCOMPARE(seen.first().body, QByteArray("exten=0048221234567"));
}

// A tab with a pjsipCallId belongs to the softphone, and its ringing devices are then ignored even
// if the softphone is down. Otherwise the default account's device is preferred, and the first
// ringing one is the fallback.
void tst_restBuilders::answerChooser_data()
{
    QTest::addColumn<QStringList>("ringing"); // channel:account of the tab's ringing devices
    QTest::addColumn<QString>("pjsipCallId");
    QTest::addColumn<bool>("softphoneAvailable");
    QTest::addColumn<QString>("restPath"); // empty: no request
    QTest::addColumn<QString>("line");
    const QStringList both{QStringLiteral("ch-desk:a-100-desk"), QStringLiteral("ch-mobile:a-100-mobile")};
    // The default account is a-100-mobile, second in the list, so a chooser that simply took the
    // first device would answer ch-desk and fail here.
    QTest::newRow("the default account's device")
        << both << QString() << false << QStringLiteral("/channel/ch-mobile/answer") << QString();
    QTest::newRow("else the first ringing device")
        << QStringList{QStringLiteral("ch-desk:a-100-desk"), QStringLiteral("ch-soft:a-100-soft")} << QString() << false
        << QStringLiteral("/channel/ch-desk/answer") << QString();
    QTest::newRow("nothing rings") << QStringList() << QString() << false << QString()
                                   << QStringLiteral("Could not answer call as channelId is empty.");
    QTest::newRow("a softphone call, softphone down")
        << both << QStringLiteral("1234") << false << QString() << QString();
    QTest::newRow("a softphone call") << both << QStringLiteral("1234") << true << QString()
                                      << QStringLiteral("there is no call with id:");
}

void tst_restBuilders::answerChooser()
{
    QFETCH(QStringList, ringing);
    QFETCH(QString, pjsipCallId);
    QFETCH(bool, softphoneAvailable);
    QFETCH(QString, restPath);
    QFETCH(QString, line);
    core::instance()->setProperty("defaultAccountId", QStringLiteral("a-100-mobile"));
    // Keeps whatever account id the proxy holds and changes just its availability.
    sipProxy::instance()->setProvisioned(sipProxy::instance()->accountId(), softphoneAvailable);
    // answerWithDefaultDevice() receives nothing but the id, so the tab has to be in m_tabs
    // beforehand.
    callTab* tab = addTab(QStringLiteral("call-9"), pjsipCallId);
    for (const QString& entry : qAsConst(ringing)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // Each list gets its own device object, so that no row is shared between two models.
        tab->ringingDevices()->appendRow(device(parts.at(0), parts.at(1)));
        tab->localDevices()->appendRow(device(parts.at(0), parts.at(1)));
    }
    accessManager::instance()->answerWithDefaultDevice(QStringLiteral("call-9"));
    if (restPath.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(m_fixture.service->requests().size(), 0);
    } else {
        QVERIFY(waitForReplies(1));
        const auto seen = m_fixture.service->requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().rawPath, restPath);
    }
    // The severity is not part of this rule, so the three levels are tried in turn. An empty line
    // means the row makes no claim about the log.
    if (!line.isEmpty())
        QVERIFY2(logged(line) || logged(line, QtWarningMsg) || logged(line, QtCriticalMsg), qPrintable(line));
}

// Creates the application object before the test object, so the fixture and tab list held as
// members are built with an application in place. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_restBuilders)
#include "tst_restbuilders.moc"
