// The reply dispatch: every request kind reaches its reply signal with the
// reply's context values, and only 2xx replies are dispatched.
#include "restfixture.h"

#include "core.h"
#include "listmodel.h"
#include "models/dropdownitem.h"

#include <QMetaMethod>
#include <QTest>

namespace {

// Fixed UTC times, so the values passed in the context and the ones a schedules reply brings back
// can be compared exactly, whatever the time zone of the machine.
const QDateTime kStart(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
const QDateTime kEnd(QDate(2024, 3, 8), QTime(8, 0), Qt::UTC);

// One map serves every tagged request: it holds the keys of all kinds together, and the dispatch
// has to pick the right ones. The strings differ from one another, so a swapped or wrong id fails
// the comparison, and the flags are all true, so a value that was lost and defaulted to false
// fails as well.
QVariantMap contextValues()
{
    return {{QStringLiteral("userId"), QStringLiteral("u1")},
            {QStringLiteral("avatarId"), QStringLiteral("a1")},
            {QStringLiteral("active"), true},
            {QStringLiteral("profileId"), QStringLiteral("p1")},
            {QStringLiteral("updateSchedules"), true},
            {QStringLiteral("reconnect"), true},
            {QStringLiteral("roomId"), QStringLiteral("r1")},
            {QStringLiteral("id"), QStringLiteral("i1")},
            {QStringLiteral("mailboxId"), QStringLiteral("m1")},
            {QStringLiteral("path"), QStringLiteral("/tmp/audio")},
            {QStringLiteral("autoplay"), true},
            {QStringLiteral("queueId"), QStringLiteral("q1")},
            {QStringLiteral("callId"), QStringLiteral("c1")},
            {QStringLiteral("contactName"), QStringLiteral("n1")},
            {QStringLiteral("contactId"), QStringLiteral("k1")},
            {QStringLiteral("startDate"), kStart},
            {QStringLiteral("endDate"), kEnd},
            {QStringLiteral("scheduleData"), QVariantMap{{QStringLiteral("start"), QStringLiteral("s")}}},
            {QStringLiteral("iconId"), QStringLiteral("ic1")},
            {QStringLiteral("number"), QStringLiteral("0012")},
            {QStringLiteral("channelId"), QStringLiteral("ch1")},
            {QStringLiteral("accountId"), QStringLiteral("ac1")},
            {QStringLiteral("calendarId"), QStringLiteral("cal1")},
            {QStringLiteral("branch"), QStringLiteral("beta")},
            {QStringLiteral("forced"), true},
            {QStringLiteral("showUpdateWindow"), true},
            {QStringLiteral("tabId"), QStringLiteral("t1")}};
}

// "@" stands for the reply body.
const QVariant kBody = QStringLiteral("@");

// The type is checked before the text because QVariant converts readily: a flag or a date in the
// argument list must be compared as itself and not as a string. No context value is "@", so the
// marker can't be mistaken for one.
bool isBody(const QVariant& value)
{
    return value.userType() == QMetaType::QString && value.toString() == QLatin1String("@");
}

// One row of the dispatch table: a request kind, the signal its reply must raise and the arguments
// that signal must carry.
struct expectation {
    int kind;
    // Must match QMetaMethod::methodSignature() to the letter, with no spaces and no const or
    // reference, because it is looked up as text in m_spyNames.
    const char* signal; // normalised signature, null for none
    // In the order of the signal's parameters, which isn't uniform: kinds 46 and 47 put the queue
    // id before the body, while most others lead with the body.
    QVariantList args;
};

// Holds only the kinds that raise a signal. A kind left out, such as 1 or 8, is expected to stay
// silent, so a newly dispatched kind needs a row here or everyKind fails for it. Two kinds may
// share a signal, as 11 and 12 do.
QList<expectation> expectations()
{
    const QVariant u1 = QStringLiteral("u1"), a1 = QStringLiteral("a1"), r1 = QStringLiteral("r1");
    const QVariant i1 = QStringLiteral("i1"), audio = QStringLiteral("/tmp/audio"), q1 = QStringLiteral("q1");
    const QVariant p1 = QStringLiteral("p1"), k1 = QStringLiteral("k1"), beta = QStringLiteral("beta");
    return {
        {0, "authorisationFinished(QByteArray)", {kBody}},
        {2, "refreshTokenLoginFinished(QByteArray)", {kBody}},
        {3, "browseContactsFinished(QByteArray)", {kBody}},
        {4, "browseUsersFinished(QByteArray)", {kBody}},
        {5, "profileFinished(QByteArray)", {kBody}},
        {6, "avatarUploadFinished(QByteArray)", {kBody}},
        {7, "patchAvatarFinished(QString,bool)", {a1, true}},
        {9, "avatarDownloadFinished(QByteArray,QString,QString)", {kBody, u1, a1}},
        {10, "roomsListFinished(QByteArray)", {kBody}},
        {11, "roomMessagesListFinished(QByteArray,QString)", {kBody, r1}},
        {12, "roomMessagesListFinished(QByteArray,QString)", {kBody, r1}},
        {13, "roomMessageFinished(QByteArray,QString)", {kBody, r1}},
        {14, "createRoomFinished(QByteArray)", {kBody}},
        {15, "roomReadFinished(QByteArray)", {kBody}},
        {20, "createContactFinished(QByteArray,QString,QString)", {kBody, QStringLiteral("n1"), QStringLiteral("c1")}},
        {25, "userAccountsFinished(QByteArray)", {kBody}},
        {26, "browseMailboxFinished(QByteArray)", {kBody}},
        {27, "browseVoicemailsFinished(QByteArray)", {kBody}},
        {28, "browseHistoryFinished(QByteArray)", {kBody}},
        {29, "browseRecordingsFinished(QByteArray)", {kBody}},
        {30, "recordingFinished(QByteArray)", {kBody}},
        {31, "removeHistoryEntryFinished(QString)", {i1}},
        {32, "removeRecordingFinished(QString)", {i1}},
        {33, "removeVoicemailFinished(QString,QString)", {QStringLiteral("m1"), i1}},
        {34, "sipSettingsFinished(QByteArray)", {kBody}},
        {35, "downloadRecordingFinished(QByteArray,QString,QString,bool)", {kBody, i1, audio, true}},
        {36, "downloadVoicemailFinished(QByteArray,QString,QString,bool)", {kBody, i1, audio, true}},
        {38, "browseProfilesFinished(QByteArray)", {kBody}},
        {39, "browseSchedulesFinished(QByteArray,QString,QDateTime,QDateTime)", {kBody, u1, kStart, kEnd}},
        {44, "profileUserIconFinished(QByteArray,QString)", {kBody, p1}},
        {45, "browseQueuesFinished(QByteArray)", {kBody}},
        {46, "browseCallersFinished(QString,QByteArray)", {q1, kBody}},
        {47, "browseMembersFinished(QString,QByteArray)", {q1, kBody}},
        {54, "startRecordingFinished(QByteArray,QString)", {kBody, QStringLiteral("ch1")}},
        {56, "contactFinished(QByteArray)", {kBody}},
        {60, "userFinished(QByteArray)", {kBody}},
        {61, "callFinished(QString)", {QStringLiteral("0012")}},
        {62, "browseUserCallsFinished(QByteArray)", {kBody}},
        {69, "cidListFinished(QByteArray)", {kBody}},
        {71,
         "createCalendarFinished(QByteArray,QVariant)",
         {kBody, QVariant(QVariantMap{{QStringLiteral("start"), QStringLiteral("s")}})}},
        {72, "editScheduleFinished(QString,QString)", {QStringLiteral("cal1"), p1}},
        {80, "userProfileFinished(QByteArray,QString,QString,bool)", {kBody, u1, p1, true}},
        {82, "refreshTokenRenewFinished(QByteArray,bool)", {kBody, true}},
        {84, "clearHistoryFinished()", {}},
        {85, "clearVoicemailsFinished(QString)", {QStringLiteral("m1")}},
        {86, "clearRecordingsFinished()", {}},
        {87, "roomLeaveFinished(QString,QString)", {r1, u1}},
        {89, "updatesCheckingFinished(QByteArray,QString,bool)", {kBody, beta, true}},
        {90, "releaseNotesFinished(QByteArray,QString,bool)", {kBody, beta, true}},
        {93, "addContactToFavouritesFinished(QString)", {k1}},
        {94, "addUserToFavouritesFinished(QString)", {u1}},
        {95, "removeUserFromFavouritesFinished(QString)", {u1}},
        {96, "removeContactFromFavouritesFinished(QString)", {k1}},
        {97, "browseColorsFinished(QByteArray)", {kBody}},
        {98, "browseIconsFinished(QByteArray)", {kBody}},
        {99, "iconDownloadFinished(QByteArray,QString)", {kBody, QStringLiteral("ic1")}},
        {100, "browseAvatarsFinished(QByteArray,QString)", {kBody, u1}},
        {101, "removeAvatarFinished(QString,QString)", {u1, a1}},
        {102, "testPasswordFinished(QByteArray)", {kBody}},
        {103, "changePasswordFinished()", {}},
    };
}

} // namespace

// Drives the dispatch through a real round trip. A request goes out with a kind and the context
// values, the local service answers with the status and body the test chose, and the spies show
// which reply signals came out. The service, the sign-in and the spies are set up once and shared
// by all tests; init() empties the records before each test and each data row, so every count
// starts from zero.
class tst_restDispatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyKind_data();
    void everyKind();
    void byStatus_data();
    void byStatus();
    void replyWithoutKind();
    void moveToAccountKeepsAccount();
    void standardHeaders_data();
    void standardHeaders();
    void grantBodyIsEncoded();

private:
    // Sends a GET of the given kind to a route that answers with status and
    // body; returns once the manager has finished with it.
    void sendTagged(int kind, int status, const QByteArray& body, bool tagged = true);
    // Spies on every reply signal of the client.
    void spyOnReplySignals();
    // Signatures of the signals raised since init(), one entry per emission.
    QStringList emittedSignals() const;

    restFixture m_fixture;
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved when
    // the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    // Runs parallel to m_spies: the name at index i belongs to the spy at index i, so both must be
    // appended to together.
    QStringList m_spyNames;
};

void tst_restDispatch::initTestCase()
{
    QVERIFY(m_fixture.start());
    // An echo route: the path chooses the status and the X-Body header chooses the body, so a test
    // can ask for any answer without changing the service.
    m_fixture.service->addRoute(
        QStringLiteral("GET"), QStringLiteral("/test/reply/{status}"),
        [](const ravuservice::Request& request) {
            ravuservice::Reply reply;
            reply.status = request.arg.value(QStringLiteral("status")).toInt();
            reply.body = request.header("X-Body");
            reply.contentType = "application/octet-stream";
            // The target is a working path of this same route. If a redirect were followed, the
            // extra request would show up in the count for /test/reply/200 that byStatus() checks.
            if (reply.status >= 300 && reply.status < 400)
                reply.headers.append(qMakePair(QByteArray("Location"), QByteArray("/test/reply/200")));
            return reply;
        },
        false);
    QVERIFY(m_fixture.signIn());
    spyOnReplySignals();
}

// Runs before each data row as well as each test. Without it the signals and requests of an
// earlier row, or of the sign-in, would be counted again.
void tst_restDispatch::init()
{
    for (auto& spy : m_spies)
        spy->clear();
    m_fixture.service->clearRequests();
}

// Finds the signals through the meta-object instead of a written list, so a signal added to the
// client is watched without a change here and can't be raised unnoticed by a wrong kind.
void tst_restDispatch::spyOnReplySignals()
{
    const QMetaObject* meta = accessManager::instance()->metaObject();
    // Starting at methodOffset() leaves out inherited methods, among them
    // QNetworkAccessManager::finished, which comes with every reply whether or not it is
    // dispatched.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal || !method.name().endsWith("Finished"))
            continue;
        // The string form of QSignalSpy wants what the SIGNAL() macro produces, which is the
        // signature with a leading "2". The plain signature is kept as the name, since that is how
        // expectations() writes it.
        const QByteArray signature = "2" + method.methodSignature();
        m_spies.push_back(std::make_unique<QSignalSpy>(accessManager::instance(), signature.constData()));
        m_spyNames.append(QString::fromLatin1(method.methodSignature()));
    }
    // Guards the search itself: if the naming pattern stopped matching, the tests that expect
    // silence would pass with nothing watched. Adding or removing a signal whose name ends in
    // "Finished" means changing this number.
    QCOMPARE(int(m_spies.size()), 60);
}

// Repeats a name for each emission, so a signal raised twice gives two entries and fails against a
// list of one. The order is that of m_spies, not the order in time.
QStringList tst_restDispatch::emittedSignals() const
{
    QStringList names;
    for (size_t i = 0; i < m_spies.size(); ++i)
        for (int n = 0; n < m_spies[i]->count(); ++n)
            names.append(m_spyNames.at(int(i)));
    return names;
}

// A failed check in here records the failure but returns only to the calling test, which then
// carries on to its own comparisons.
void tst_restDispatch::sendTagged(int kind, int status, const QByteArray& body, bool tagged)
{
    accessManager* network = accessManager::instance();
    QNetworkRequest request = network->createApiRequest(QStringLiteral("/test/reply/%1").arg(status));
    // The body travels as a header value and comes back as the reply body, so it has to be plain
    // text on one line.
    request.setRawHeader("X-Body", body);
    // Created before the request is sent, so the end of the reply can't be missed.
    QSignalSpy finished(network, &QNetworkAccessManager::finished);
    // The untagged branch uses the plain get() of the network manager, which takes neither a kind
    // nor context values; kind is then ignored.
    QNetworkReply* reply =
        tagged ? network->sendRequest(QNetworkAccessManager::GetOperation, request, QByteArray(), kind, contextValues())
               : network->get(request);
    QVERIFY(reply);
    QVERIFY(finished.wait(5000));
}

void tst_restDispatch::everyKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("args");
    // Keyed by kind, so a kind listed twice in expectations() would keep only its last row.
    QHash<int, expectation> byKind;
    for (const expectation& e : expectations())
        byKind.insert(e.kind, e);
    // Covers the whole range of 108 kinds, gaps included, so that silence is tested too.
    for (int kind = 0; kind <= 107; ++kind) {
        // A kind without a row gets a null signal, which fromLatin1() turns into an empty string;
        // everyKind() reads that as "nothing may be raised". Kind 5 yields its profile row, kind 1
        // yields an empty signal and no arguments.
        const expectation e = byKind.value(kind, expectation{kind, nullptr, {}});
        QTest::addRow("kind %d", kind) << kind << QString::fromLatin1(e.signal) << e.args;
    }
}

// For kind 5 the service answers "body of 5", the emitted list must be exactly
// profileFinished(QByteArray), and its single argument must be that body. Comparing the whole list
// also catches a second signal raised beside the right one.
void tst_restDispatch::everyKind()
{
    QFETCH(int, kind);
    QFETCH(QString, signal);
    QFETCH(QVariantList, args);
    // Differs from kind to kind, so a body left over from another reply can't pass for this one.
    const QByteArray body = "body of " + QByteArray::number(kind);
    sendTagged(kind, 200, body);

    const QStringList emitted = emittedSignals();
    if (signal.isEmpty()) {
        QCOMPARE(emitted, QStringList());
        return;
    }
    QCOMPARE(emitted, QStringList{signal});
    // Found for certain: the comparison above has just shown that the name came out of m_spyNames.
    const int index = m_spyNames.indexOf(signal);
    const QList<QVariant> got = m_spies[size_t(index)]->first();
    // Checked before the loop, which indexes both lists by the expected size.
    QCOMPARE(got.size(), args.size());
    for (int i = 0; i < args.size(); ++i) {
        if (isBody(args.at(i)))
            QCOMPARE(got.at(i).toByteArray(), body);
        else
            QCOMPARE(got.at(i), args.at(i));
    }
}

void tst_restDispatch::byStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dispatched");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("201") << 201 << true;
    QTest::newRow("204") << 204 << true;
    // 299 and 300 sit on either side of the upper edge of the dispatched range.
    QTest::newRow("299") << 299 << true;
    QTest::newRow("300") << 300 << false;
    QTest::newRow("302 (not followed)") << 302 << false;
    QTest::newRow("400") << 400 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("409") << 409 << false;
    QTest::newRow("500") << 500 << false;
}

// Uses one kind throughout, so the status alone decides whether the signal appears.
void tst_restDispatch::byStatus()
{
    QFETCH(int, status);
    QFETCH(bool, dispatched);
    // A 204 reply carries no content by definition, so it is asked for with an empty body and must
    // still be dispatched.
    sendTagged(5, status, status == 204 ? QByteArray() : QByteArrayLiteral("{}"));
    QCOMPARE(emittedSignals(), dispatched ? QStringList{QStringLiteral("profileFinished(QByteArray)")} : QStringList());
    // A redirect is left alone: nothing follows it to the other path.
    QCOMPARE(m_fixture.service->count(QStringLiteral("GET"), QStringLiteral("/test/reply/200")), status == 200 ? 1 : 0);
}

// A 200 reply alone is not enough: without a kind attached to its request there is nothing to
// choose a signal by.
void tst_restDispatch::replyWithoutKind()
{
    sendTagged(5, 200, "{}", false);
    QCOMPARE(emittedSignals(), QStringList());
}

void tst_restDispatch::moveToAccountKeepsAccount()
{
    // Emptied first, so the "ac1" found afterwards can only have been set by this reply, from the
    // accountId context value.
    core::instance()->setProperty("lastSelectedAccountId", QString());
    sendTagged(68, 200, "{}");
    QCOMPARE(core::instance()->property("lastSelectedAccountId").toString(), QStringLiteral("ac1"));
    // Only logged otherwise.
    QCOMPARE(emittedSignals(), QStringList());
}

// Each row fills the language model and picks a row number in it; the header is expected to follow
// from the name found there. A name without a known code leaves the part before the comma empty,
// while a row number outside the model gives no header at all.
void tst_restDispatch::standardHeaders_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<int>("current");
    QTest::addColumn<QByteArray>("acceptLanguage"); // null: none of ours (the network stack adds its own)
    const QStringList shipped{QStringLiteral("English"), QStringLiteral("Polish"), QStringLiteral("Swedish")};
    QTest::newRow("English") << shipped << 0 << QByteArray("en,en;q=0.5");
    QTest::newRow("Polish") << shipped << 1 << QByteArray("pl,en;q=0.5");
    QTest::newRow("Swedish") << shipped << 2 << QByteArray("sv,en;q=0.5");
    QTest::newRow("unknown name") << QStringList{QStringLiteral("Klingon")} << 0 << QByteArray(",en;q=0.5");
    QTest::newRow("no such row") << QStringList() << 0 << QByteArray();
}

void tst_restDispatch::standardHeaders()
{
    QFETCH(QStringList, languages);
    QFETCH(int, current);
    QFETCH(QByteArray, acceptLanguage);
    core* c = core::instance();
    c->languagesModel()->clear(true);
    for (const QString& name : qAsConst(languages))
        c->languagesModel()->appendRow(new dropdownItem(name));
    // Set after the model has been filled, since the number refers to a row in it.
    c->setProperty("currentLanguage", current);

    accessManager* network = accessManager::instance();
    QSignalSpy profile(network, &accessManager::profileFinished);
    network->profileRequest();
    QVERIFY(profile.wait(5000));

    const QList<ravuservice::RecordedRequest> got =
        m_fixture.service->requests(QStringLiteral("GET"), QStringLiteral("/user"));
    // Exactly one, because init() emptied the record and the request is made once per row.
    QCOMPARE(got.size(), 1);
    const ravuservice::RecordedRequest& request = got.first();
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("User-Agent"), network->userAgent());
    QVERIFY(request.header("User-Agent").startsWith(QCoreApplication::applicationName().toLatin1() + ' '));
    QCOMPARE(request.header("Authorization"), "Bearer " + network->accessToken());
    // Null and empty differ here: only the "no such row" case passes a null array. The ";q=0.5"
    // suffix marks a header built by the client, so its absence is what shows that none was.
    if (acceptLanguage.isNull())
        QVERIFY2(!request.header("Accept-Language").contains(";q=0.5"), request.header("Accept-Language"));
    else
        QCOMPARE(request.header("Accept-Language"), acceptLanguage);
}

// Compares the whole body, so the order of the fields is fixed along with the escaping.
void tst_restDispatch::grantBodyIsEncoded()
{
    // The demo password holds "&", "=", "+" and "%": a body the service can
    // only read back when every one of them is escaped.
    QVERIFY(m_fixture.signIn());
    const QList<ravuservice::RecordedRequest> got =
        m_fixture.service->requests(QStringLiteral("POST"), QStringLiteral("/oauth2/user-credentials"));
    QVERIFY(!got.isEmpty());
    // %26, %3D, %2B and %25 stand for "&", "=", "+" and "%". Left bare, the "&" would end the
    // password field early and the "+" would be read as a space.
    QCOMPARE(got.last().body, QByteArray("password=demo-pass%26%3D%2B%25&username=demo%40talvora.local"
                                         "&client_id=ravu.desktop&grant_type=password"));
}

QTEST_MAIN(tst_restDispatch)
#include "tst_restdispatch.moc"
