// The softphone facade on the fake SIP engine: what provisioning sets up, the
// ids and signals of calls both ways, automatic answer, mute and levels, the
// tones each call plays, the life cycle, and the three audio device lists.
#include "accessmanager.h"
#include "callstabview.h"
#include "calltab.h"
#include "core.h"
#include "dropdownitem.h"
#include "fakesipengine.h"
#include "listmodel.h"
#include "sip/sipproxy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace sipengine;

namespace {

// The messages logged since init() last emptied it; provisioning() searches them for the password.
QStringList s_log;
QtMessageHandler s_previous = nullptr;

// Keeps the text and hands the message on to the handler that was there before, so that Qt Test
// still sees and prints it.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    s_log.append(text);
    if (s_previous)
        s_previous(type, context, text);
}

// Both the provisioned server and the default source of incoming(), so a call counts as coming
// from the server unless a test names another source.
const char* const kHost = "127.0.0.1";

// A complete set that provisioning accepts; tests change or remove one entry at a time. The port
// is text here, and one row of provisioning_data() puts a number in its place.
QJsonObject settings(const QString& host = QString::fromLatin1(kHost))
{
    return QJsonObject{{"hostname", host}, {"port", "5060"},     {"username", "100"},           {"password", "s3cret"},
                       {"srtp", "no"},     {"transport", "udp"}, {"pbx_account_id", "acc-soft"}};
}

// Writes a device list as "name=index", for instance "Mic A=0", so that one comparison covers
// names, numbers and order. The index is the device's position in the engine, or a negative number
// for a row that is no present device. The rows must be dropdownItem objects, as the result of the
// cast is used directly.
QStringList rows(const listModel* model)
{
    QStringList out;
    for (listItem* row : model->rows()) {
        auto* item = qobject_cast<dropdownItem*>(row);
        out.append(QStringLiteral("%1=%2").arg(item->name()).arg(item->index()));
    }
    return out;
}

} // namespace

// The tests share the sipProxy and core singletons, so init() puts the settings back and restarts
// the facade, and cleanup() takes the engine away. Calls go in and out through the fake engine,
// and what the facade signals is collected as text in m_events and m_tips.
class tst_softphone : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void provisioning_data();
    void provisioning();
    void incompleteProvisioning_data();
    void incompleteProvisioning();
    void provisioningSetsDefaultAccount_data();
    void provisioningSetsDefaultAccount();
    void failedTransportLeavesUnavailable();
    void serverNameIsResolved();

    void outgoingCallIdsAndOrder();
    void outgoingCallWithoutFreeSlot();
    void incomingCallSignalsHeaders_data();
    void incomingCallSignalsHeaders();
    void answerAfter_data();
    void answerAfter();
    void serviceIdsOnlyFromTheServer_data();
    void serviceIdsOnlyFromTheServer();
    void answerAndHangup();
    void answerAndHangupRefusals();
    void callsEnd_data();
    void callsEnd();

    void muteAndLevels();
    void muteByCallIdMarksTab();
    void ringBackTone();
    void busyToneOnceThenGone();
    void incomingAndWaitingTones();

    void registrationStatus();
    void restartAndClean();
    void deviceLists_data();
    void deviceLists();
    void deviceChangeReachesEngine();

private:
    // The cast holds because the factory set in initTestCase() makes nothing but FakeEngine
    // objects. Ask again after restart() or clean(), which replace or remove the engine; it is
    // null after clean().
    FakeEngine* fake() const { return static_cast<FakeEngine*>(sipProxy::instance()->engine()); }
    void provision(const QJsonObject& object = settings());
    // The facade's call ids are callIdBase() plus the engine's slot; this takes the base off again
    // to address the fake.
    int slotOf(int internalId) const { return internalId - core::instance()->callIdBase(); }
    int placeCall(); // returns the internal id
    // Returns the internal id too, or -1 when the engine turned the call away.
    int incoming(const std::map<std::string, std::string>& headers = {}, const std::string& from = kHost);
    QString toneFile(int toneId) const;

    // One line for each signal, name first and then its number, such as "ended" and the call id,
    // in the order of arrival.
    QStringList m_events;
    QStringList m_tips;
};

void tst_softphone::initTestCase()
{
    s_previous = qInstallMessageHandler(capture);
    // Has to be set before init() restarts the facade, so that the engine made there is a fake
    // one.
    sipProxy::setEngineFactory([] { return std::unique_ptr<Engine>(new FakeEngine); });
    sipProxy* sip = sipProxy::instance();
    // Makes a slot that writes the given name and the signal's number. The inner lambda copies the
    // pointer to the name, which stays valid because the names are string literals.
    auto record = [this](const char* name) {
        return [this, name](int id) { m_events << QStringLiteral("%1 %2").arg(name).arg(id); };
    };
    // Connected once for the whole run: the singletons outlive each test, and connecting in init()
    // would record every signal several times.
    connect(sip, &sipProxy::sigOutgoingCall, this, record("outgoing"));
    connect(sip, &sipProxy::sigCallMade, this, record("made"));
    connect(sip, &sipProxy::sigInCallAnswered, this, record("inAnswered"));
    connect(sip, &sipProxy::sigOutCallAnswered, this, record("outAnswered"));
    connect(sip, &sipProxy::sigInCallRejected, this, record("inRejected"));
    connect(sip, &sipProxy::sigOutCallRejected, this, record("outRejected"));
    connect(sip, &sipProxy::sigCallEnded, this, record("ended"));
    connect(sip, &sipProxy::sigHangupCall, this, record("hungUp"));
    connect(sip, &sipProxy::sigStatusChanged, this, record("status"));
    // Both texts go into one arg() call, so a percent sign in the first is not taken for a place
    // marker. With both empty the line ends in two blanks after the id.
    connect(sip, &sipProxy::sigIncomingCall, this, [this](int id, const QString& guid, const QString& channel) {
        m_events << QStringLiteral("incoming %1 %2 %3").arg(id).arg(guid, channel);
    });
    connect(core::instance(), &core::toolTip, this, [this](const QString& text, bool) { m_tips << text; });
}

void tst_softphone::init()
{
    core* c = core::instance();
    // These settings live in the core singleton and would otherwise carry over from the test
    // before.
    c->setPlayCallIncomingTone(true);
    c->setPlayCallWaitingTone(true);
    c->setPlayCallBusyTone(true);
    c->setPlayCallDisconnectTone(false);
    c->setPreferredInputDeviceName(QString());
    c->setPreferredOutputDeviceName(QString());
    c->setPreferredRingingDeviceName(QString());
    c->setCurrentInputDeviceName(QString());
    c->setCurrentOutputDeviceName(QString());
    c->setCurrentRingingDeviceName(QString());
    // With the default account marked as found, provisioning leaves it alone;
    // provisioningSetsDefaultAccount() changes this on purpose.
    c->setDefaultAccountFound(true);
    // Makes a new engine, which waits in the Created state until a test calls provision().
    sipProxy::instance()->restart();
    QVERIFY(fake());
    // The devices belong to the engine, so they are set after restart() has made it. Position 0
    // has only an input, 1 only an output and 2 both; the device tests use these numbers.
    fake()->setDevices(
        {{"Mic A", "a", "alsa", 1, 0}, {"Speaker B", "b", "alsa", 0, 2}, {"Headset C", "c", "alsa", 1, 2}}, 0, 1);
    // Emptied last, so that what the restart signalled or logged does not show up in the test.
    m_events.clear();
    m_tips.clear();
    s_log.clear();
}

void tst_softphone::cleanup()
{
    // Removes the engine together with the calls and tones a test left open.
    sipProxy::instance()->clean();
}

void tst_softphone::provision(const QJsonObject& object)
{
    // Enters where the server's answer would, through the signal that carries the settings as JSON
    // text, so the facade's own parsing is tested too.
    emit accessManager::instance()->sipSettingsFinished(QJsonDocument(object).toJson());
    // Runs what the facade has queued, so that the caller can check the outcome straight away.
    QCoreApplication::processEvents();
    // Only this line is taken out. Other status lines stay and would show in the exact comparisons
    // of m_events.
    m_events.removeAll(QStringLiteral("status 200")); // the account registers at once
}

int tst_softphone::placeCall()
{
    // callRequest() is judged by whether one more INVITE left the engine. If none did, as with a
    // full table or no account, the result is -1.
    const int before = int(fake()->invites().size());
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    if (int(fake()->invites().size()) != before + 1)
        return -1;
    return core::instance()->callIdBase() + fake()->invites().back().slot;
}

int tst_softphone::incoming(const std::map<std::string, std::string>& headers, const std::string& from)
{
    const int slot = fake()->remoteInvite(headers, from);
    // A refused invite has no slot, and adding the base to -1 would give a number that looks like
    // an id.
    return slot < 0 ? -1 : core::instance()->callIdBase() + slot;
}

QString tst_softphone::toneFile(int toneId) const
{
    const auto it = fake()->tones().find(toneId);
    // Empty when the tone is not playing. Only the file name is returned; ringBackTone() checks
    // the folder.
    return it == fake()->tones().end() ? QString() : QFileInfo(QString::fromStdString(it->second.file)).fileName();
}

// ---- provisioning

void tst_softphone::provisioning_data()
{
    // Holds just the entries that differ from settings(); an empty object tests the plain set.
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("registrar");
    QTest::addColumn<int>("srtp");

    QTest::newRow("port as text") << QJsonObject{} << "sip:127.0.0.1:5060;transport=udp" << int(SrtpUse::Disabled);
    QTest::newRow("port as number") << QJsonObject{{"port", 5070}} << "sip:127.0.0.1:5070;transport=udp"
                                    << int(SrtpUse::Disabled);
    // The srtp value is read whatever its case, and the given port is kept for TLS as well.
    QTest::newRow("tls, srtp YES") << QJsonObject{{"transport", "tls"}, {"srtp", "YES"}}
                                   << "sip:127.0.0.1:5060;transport=tls" << int(SrtpUse::Mandatory);
    QTest::newRow("srtp Prefer") << QJsonObject{{"srtp", "Prefer"}} << "sip:127.0.0.1:5060;transport=udp"
                                 << int(SrtpUse::Optional);
    // An unknown word switches SRTP off; provisioning is still accepted.
    QTest::newRow("srtp other") << QJsonObject{{"srtp", "maybe"}} << "sip:127.0.0.1:5060;transport=udp"
                                << int(SrtpUse::Disabled);
}

void tst_softphone::provisioning()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QString, registrar);
    QFETCH(int, srtp);
    QJsonObject object = settings();
    // insert() replaces an entry that is already there, so each change overrides the plain value.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object.insert(it.key(), it.value());
    provision(object);

    QCOMPARE(fake()->state(), LibState::Started);
    QVERIFY(fake()->hasAccount());
    const AccountConfig& account = fake()->account();
    // The identity has neither port nor transport; those appear in the registrar address only.
    QCOMPARE(QString::fromStdString(account.idUri), QStringLiteral("sip:100@127.0.0.1"));
    QCOMPARE(QString::fromStdString(account.registrarUri), registrar);
    QCOMPARE(account.credential.scheme, std::string("digest"));
    QCOMPARE(account.credential.realm, std::string("*"));
    QCOMPARE(account.credential.username, std::string("100"));
    QCOMPARE(account.credential.password, std::string("s3cret"));
    QCOMPARE(int(account.srtp), srtp);
    QCOMPARE(account.mediaDscp, 46);
    // All three are opened, in this order, whichever one the account uses.
    QCOMPARE(fake()->transports(),
             (std::vector<TransportKind>{TransportKind::Udp, TransportKind::Tcp, TransportKind::Tls}));
    const QString ua = QString::fromStdString(fake()->config().userAgent);
    // The name is built as application name, blank, further text, slash and system name; only its
    // two ends are checked.
    QVERIFY2(ua.startsWith(QCoreApplication::applicationName() + QLatin1Char(' ')), qPrintable(ua));
    QVERIFY(ua.endsWith(QLatin1Char('/') + QSysInfo::prettyProductName()));
    QVERIFY(fake()->config().noVad);
    QVERIFY(sipProxy::instance()->available());
    QCOMPARE(sipProxy::instance()->accountId(), QStringLiteral("acc-soft"));
    // The device lists were filled.
    QVERIFY(core::instance()->outputDevicesModel()->rowCount() > 1);
    // The password must not appear in any message logged since init().
    QVERIFY(s_log.filter(QStringLiteral("s3cret")).isEmpty());
}

void tst_softphone::serverNameIsResolved()
{
    provision(settings(QStringLiteral("localhost")));
    QVERIFY(sipProxy::instance()->available());
    // An address that is not the server's stays foreign, whether or not the name has been looked
    // up yet.
    QVERIFY(!sipProxy::instance()->isProvisionedHost(QStringLiteral("10.1.2.3")));
    // The lookup of the name may finish later, so this waits for it. The call below depends on the
    // result: only a call from the server is answered by itself.
    QTRY_VERIFY(sipProxy::instance()->isProvisionedHost(QStringLiteral("127.0.0.1")));
    const int id = incoming({{"Call-Info", "<sip:pbx>;answer-after=0"}});
    // The first thing sent is 200 and not 180, so the resolved address was accepted as the
    // server's.
    QCOMPARE(fake()->sent().front(), std::to_string(slotOf(id)) + " 200");
}

void tst_softphone::incompleteProvisioning_data()
{
    QTest::addColumn<QString>("key");
    // An undefined value means that the entry is left out of the settings altogether.
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("port 0") << "port" << QJsonValue(0);
    QTest::newRow("port negative") << "port" << QJsonValue("-5");
    QTest::newRow("port missing") << "port" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("hostname empty") << "hostname" << QJsonValue("");
    // A number where text is required counts as missing and is not converted, whereas the port may
    // be either.
    QTest::newRow("username not text") << "username" << QJsonValue(100);
    QTest::newRow("password missing") << "password" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("srtp empty") << "srtp" << QJsonValue("");
    QTest::newRow("transport empty") << "transport" << QJsonValue("");
}

void tst_softphone::incompleteProvisioning()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Puts a known account id in place, so that the last check can tell whether the rejected
    // settings overwrote it.
    sipProxy::instance()->setProvisioned(QStringLiteral("before"), false);
    QJsonObject object = settings();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    provision(object);
    // Still Created: the settings are refused before the engine is initialised. A failed transport
    // gets one step further, to Initialised.
    QCOMPARE(fake()->state(), LibState::Created);
    QVERIFY(!fake()->hasAccount());
    QVERIFY(!sipProxy::instance()->available());
    QCOMPARE(sipProxy::instance()->accountId(), QStringLiteral("before"));
}

void tst_softphone::provisioningSetsDefaultAccount_data()
{
    // The stored id gives way only when its account was not found and the new id is not empty; the
    // three rows take these conditions one by one.
    QTest::addColumn<QString>("pbxId");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not found: taken") << "acc-soft" << false << "acc-soft";
    QTest::newRow("found: kept") << "acc-soft" << true << "acc-stored";
    QTest::newRow("empty id: kept") << "" << false << "acc-stored";
}

void tst_softphone::provisioningSetsDefaultAccount()
{
    QFETCH(QString, pbxId);
    QFETCH(bool, found);
    QFETCH(QString, expected);
    core* c = core::instance();
    c->setDefaultAccountId(QStringLiteral("acc-stored"));
    c->setDefaultAccountFound(found);
    QJsonObject object = settings();
    object.insert(QStringLiteral("pbx_account_id"), pbxId);
    provision(object);
    QCOMPARE(c->defaultAccountId(), expected);
    // The facade takes the new id in every row, even an empty one, and is available all the same.
    // Only the stored default is protected.
    QCOMPARE(sipProxy::instance()->accountId(), pbxId);
    QVERIFY(sipProxy::instance()->available());
}

void tst_softphone::failedTransportLeavesUnavailable()
{
    // TCP is the second of the three transports, so the failure comes when UDP is already open. It
    // has to be set before provision(), which opens them.
    fake()->failNextTransport(TransportKind::Tcp);
    provision();
    // The engine was initialised but never started, and no account was made.
    QCOMPARE(fake()->state(), LibState::Initialised);
    QVERIFY(!fake()->hasAccount());
    QVERIFY(!sipProxy::instance()->available());
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    QVERIFY(fake()->invites().empty());
    QVERIFY(m_tips.contains(QStringLiteral("Couldn't make call.")));
}

// ---- calls

void tst_softphone::outgoingCallIdsAndOrder()
{
    provision();
    // Decoded, the number reads +4812*3#4. The plus becomes 00 and the hash is dropped while the
    // star stays, which gives 004812*34 in the address below.
    sipProxy::instance()->callRequest(QStringLiteral("%2B4812*3%234"));
    QCOMPARE(fake()->invites().size(), size_t(1));
    const FakeEngine::SentInvite& invite = fake()->invites().front();
    const int id = core::instance()->callIdBase() + invite.slot;
    QCOMPARE(QString::fromStdString(invite.uri), QStringLiteral("sip:004812*34@127.0.0.1:5060;transport=udp"));
    // The header carries the internal id, base plus slot, so the far end is told the same number
    // that the signals use.
    QCOMPARE(QString::fromStdString(invite.header("X-PJSIP-CallId")), QString::number(id));
    // "outgoing" has to come before "made", and nothing else may be signalled in between or after.
    QCOMPARE(m_events, (QStringList{QStringLiteral("outgoing %1").arg(id), QStringLiteral("made %1").arg(id)}));
    QVERIFY(sipProxy::instance()->hasCall(id));

    // A second call takes the next slot and names it.
    const int second = placeCall();
    QVERIFY(second != id);
    QCOMPARE(QString::fromStdString(fake()->invites().back().header("X-PJSIP-CallId")), QString::number(second));
    QVERIFY(sipProxy::instance()->hasCall(second));
}

void tst_softphone::outgoingCallWithoutFreeSlot()
{
    provision();
    // Fills every slot with incoming calls, so that the outgoing one finds none free.
    for (int i = 0; i < fake()->maxCalls(); ++i)
        QVERIFY(incoming() >= 0);
    // Drops the lines of those incoming calls; after this, any line would come from the failed
    // request.
    m_events.clear();
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    QVERIFY(fake()->invites().empty());
    // Exactly one tip, and no "outgoing" line for a call that never left.
    QCOMPARE(m_tips, QStringList{QStringLiteral("Couldn't make call.")});
    QVERIFY(m_events.isEmpty());
}

void tst_softphone::incomingCallSignalsHeaders_data()
{
    QTest::addColumn<bool>("withHeaders");
    QTest::newRow("X-GUID and X-ChannelID") << true;
    QTest::newRow("neither") << false;
}

void tst_softphone::incomingCallSignalsHeaders()
{
    QFETCH(bool, withHeaders);
    provision();
    std::map<std::string, std::string> headers;
    // Without the headers the signal still comes, with two empty texts, which leaves the two
    // blanks expected below.
    if (withHeaders)
        headers = {{"X-GUID", "guid-1"}, {"X-ChannelID", "chan-1"}};
    const int id = incoming(headers);
    QVERIFY(id >= 0);
    QCOMPARE(m_events, QStringList{withHeaders ? QStringLiteral("incoming %1 guid-1 chan-1").arg(id)
                                               : QStringLiteral("incoming %1  ").arg(id)});
    QVERIFY(sipProxy::instance()->hasCall(id));
    // An ordinary incoming call is only reported as ringing: one 180, nothing more.
    QCOMPARE(fake()->sent(), std::vector<std::string>{std::to_string(slotOf(id)) + " 180"});
}

void tst_softphone::answerAfter_data()
{
    QTest::addColumn<QString>("callInfo");
    QTest::addColumn<QString>("from");
    // The first response expected: 200 when the call is answered by itself, 180 when it rings and
    // waits for the user.
    QTest::addColumn<int>("code");
    QTest::newRow("answer-after=0") << "<sip:pbx>;answer-after=0" << kHost << 200;
    // The parameter has to follow the semicolon directly; with a blank before it, it is not
    // recognised.
    QTest::newRow("blank after ;") << "<sip:pbx>; answer-after=0" << kHost << 180;
    // The name is matched whatever its case. The call is answered at once although the value is
    // 30: the 200 is checked right after the invite, with no waiting.
    QTest::newRow("Answer-After=30") << "<sip:pbx>;Answer-After=30" << kHost << 200;
    // Just one equals sign is accepted: neither a bare name nor a second sign, as in the next row,
    // leads to an answer.
    QTest::newRow("no equals sign") << "<sip:pbx>;answer-after" << kHost << 180;
    QTest::newRow("two equals signs") << "<sip:pbx>;answer-after=0=1" << kHost << 180;
    QTest::newRow("other host") << "<sip:pbx>;answer-after=0"
                                << "127.0.0.2" << 180;
    QTest::newRow("no Call-Info") << "" << kHost << 180;
    // The engine could not vouch for where it came from.
    QTest::newRow("source unknown") << "<sip:pbx>;answer-after=0"
                                    << "" << 180;
}

void tst_softphone::serviceIdsOnlyFromTheServer_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("announced");
    QTest::newRow("the server") << kHost << "guid-9 chan-9";
    // Both ids are left out, so what remains of the line is the blank that stood between them.
    QTest::newRow("another sender") << "127.0.0.2"
                                    << " ";
    QTest::newRow("source unknown") << ""
                                    << " ";
}

void tst_softphone::serviceIdsOnlyFromTheServer()
{
    QFETCH(QString, from);
    QFETCH(QString, announced);
    provision();
    // The same headers are sent in every row; only the source address differs.
    const int id = incoming({{"X-GUID", "guid-9"}, {"X-ChannelID", "chan-9"}}, from.toStdString());
    QVERIFY(id >= 0);
    QCOMPARE(m_events.first(), QStringLiteral("incoming %1 %2").arg(id).arg(announced));
    // A call from elsewhere is not refused. It rings like any other, without the ids.
    QCOMPARE(fake()->sent().front(), std::to_string(slotOf(id)) + " 180");
}

void tst_softphone::answerAfter()
{
    QFETCH(QString, callInfo);
    QFETCH(QString, from);
    QFETCH(int, code);
    provision();
    std::map<std::string, std::string> headers;
    // An empty text in the row means no Call-Info header at all, not an empty one.
    if (!callInfo.isEmpty())
        headers["Call-Info"] = callInfo.toStdString();
    const int id = incoming(headers, from.toStdString());
    QVERIFY(id >= 0);
    // Looks at the first response, so a 180 sent ahead of the automatic 200 would fail the test.
    QCOMPARE(fake()->sent().front(), std::to_string(slotOf(id)) + " " + std::to_string(code));
    if (code == 200)
        QVERIFY(m_events.contains(QStringLiteral("inAnswered %1").arg(id)));
}

void tst_softphone::answerAndHangup()
{
    provision();
    const int id = incoming();
    QVERIFY(sipProxy::instance()->answerCall(id));
    QCOMPARE(fake()->sent().back(), std::to_string(slotOf(id)) + " 200");
    QCOMPARE(m_events.last(), QStringLiteral("inAnswered %1").arg(id));
    QVERIFY(fake()->tones().empty()); // the ring stopped

    // Hanging up a connected call gives both "hungUp" and "ended". "inRejected" is kept for
    // incoming calls that were never answered.
    QVERIFY(sipProxy::instance()->hangupCall(id));
    QCOMPARE(fake()->sent().back(), std::to_string(slotOf(id)) + " BYE");
    QVERIFY(m_events.contains(QStringLiteral("hungUp %1").arg(id)));
    QVERIFY(m_events.contains(QStringLiteral("ended %1").arg(id)));
    QVERIFY(!m_events.contains(QStringLiteral("inRejected %1").arg(id)));
    // Ended but not yet removed: no longer active, so no tip.
    QVERIFY(!sipProxy::instance()->hangupCall(id));
    QVERIFY(m_tips.isEmpty());
    // The call is taken off the facade's list later, from the event loop, so this has to wait.
    QTRY_VERIFY(!sipProxy::instance()->hasCall(id));
}

void tst_softphone::answerAndHangupRefusals()
{
    provision();
    const int out = placeCall();
    QVERIFY(out >= 0);
    // An outgoing call exists but cannot be answered from this side.
    QVERIFY(!sipProxy::instance()->answerCall(out));
    QCOMPARE(m_tips, QStringList{QStringLiteral("Couldn't answer call.")});
    m_tips.clear();
    // An id far beyond the table, so no call has it. The tips are emptied between the steps, so
    // that each refusal must give exactly one of its own.
    QVERIFY(!sipProxy::instance()->answerCall(out + 1000));
    QCOMPARE(m_tips, QStringList{QStringLiteral("Couldn't answer call.")});
    m_tips.clear();
    QVERIFY(!sipProxy::instance()->hangupCall(out + 1000));
    QCOMPARE(m_tips, QStringList{QStringLiteral("Couldn't hangup call.")});
    QVERIFY(!m_events.contains(QStringLiteral("hungUp %1").arg(out + 1000)));
}

void tst_softphone::callsEnd_data()
{
    QTest::addColumn<bool>("outgoing");
    QTest::addColumn<int>("code"); // 0: connected, then BYE from the far end
    QTest::addColumn<QString>("signal");
    // A call that was connected ends with "ended" in both directions; one that never was ends with
    // the rejected signal for its direction.
    QTest::newRow("outgoing connected") << true << 0 << "ended";
    QTest::newRow("outgoing busy") << true << 486 << "outRejected";
    QTest::newRow("outgoing declined") << true << 603 << "outRejected";
    QTest::newRow("incoming connected") << false << 0 << "ended";
    // For an incoming call the code only picks the branch: the far end cancels, and 487 itself is
    // not passed to the engine.
    QTest::newRow("incoming cancelled") << false << 487 << "inRejected";
}

void tst_softphone::callsEnd()
{
    QFETCH(bool, outgoing);
    QFETCH(int, code);
    QFETCH(QString, signal);
    provision();
    const int id = outgoing ? placeCall() : incoming();
    QVERIFY(id >= 0);
    const int slot = slotOf(id);
    // The two directions connect differently: the far end answers an outgoing call, the facade an
    // incoming one. The BYE is the same for both.
    if (code == 0) {
        if (outgoing)
            QVERIFY(fake()->remoteAnswer(slot));
        else
            QVERIFY(sipProxy::instance()->answerCall(id));
        QVERIFY(fake()->remoteBye(slot));
    } else if (outgoing) {
        QVERIFY(fake()->remoteReject(slot, code));
    } else {
        QVERIFY(fake()->remoteCancel(slot));
    }
    // The end signal must be the last line, with nothing reported about the call afterwards.
    QCOMPARE(m_events.last(), QStringLiteral("%1 %2").arg(signal).arg(id));
    // Counts the three possible end signals together, so a call reported both as ended and as
    // rejected would fail.
    const QStringList ends = m_events.filter(QRegularExpression(QStringLiteral("^(ended|inRejected|outRejected) ")));
    QCOMPARE(ends.size(), 1);
    QTRY_VERIFY(!sipProxy::instance()->hasCall(id));
}

void tst_softphone::muteAndLevels()
{
    QSignalSpy muted(sipProxy::instance(), &sipProxy::sigMicMute);
    sipProxy::instance()->micMute(); // no engine call at all yet
    QCOMPARE(muted.count(), 1);

    provision();
    const int a = incoming();
    const int b = incoming();
    // Without an id the mute goes to every call; with an id, further down, the other call keeps
    // its level of 1.
    sipProxy::instance()->micMute();
    QCOMPARE(fake()->txLevel(slotOf(a)), 0.f);
    QCOMPARE(fake()->txLevel(slotOf(b)), 0.f);
    sipProxy::instance()->micUnmute();
    QCOMPARE(fake()->txLevel(slotOf(a)), 1.f);
    sipProxy::instance()->muteMicCallId(b);
    QCOMPARE(fake()->txLevel(slotOf(a)), 1.f);
    QCOMPARE(fake()->txLevel(slotOf(b)), 0.f);
    sipProxy::instance()->unmuteMicCallId(b);
    QCOMPARE(fake()->txLevel(slotOf(b)), 1.f);

    // Percent becomes a factor for the received sound: 50 gives 0.5, and 250 is cut to 100 and
    // gives 1.
    sipProxy::instance()->setSpeakerLevel(50);
    QCOMPARE(fake()->rxLevel(slotOf(a)), 0.5f);
    sipProxy::instance()->setSpeakerLevel(250);
    QCOMPARE(fake()->rxLevel(slotOf(a)), 1.f);
    QSignalSpy speaker(sipProxy::instance(), &sipProxy::sigMuteSpeaker);
    sipProxy::instance()->muteSpeaker();
    QCOMPARE(fake()->rxLevel(slotOf(b)), 0.f);
    QCOMPARE(speaker.count(), 1);

    // The microphone level is the engine's capture volume, from 0 to 100, and not the sending
    // level of a call that muting changes. So 150 ends at 100 and 40 stays 40.
    sipProxy::instance()->setMicLevel(150);
    QCOMPARE(fake()->captureVolume(), 100u);
    sipProxy::instance()->setMicLevel(40);
    QCOMPARE(fake()->captureVolume(), 40u);
}

void tst_softphone::muteByCallIdMarksTab()
{
    callsTabView tabs;
    core::instance()->setCallsTabView(&tabs);
    provision();
    const int id = incoming();
    auto* tab = new callTab;
    tab->setId(QStringLiteral("call-1"));
    // The tab is found by the internal call id as text; its own id is a different one.
    tab->setPjsipCallId(QString::number(id));
    tabs.appendTabByPjsip(tab);
    QSignalSpy muted(sipProxy::instance(), &sipProxy::sigMicMute);
    QSignalSpy unmuted(sipProxy::instance(), &sipProxy::sigMicUnmute);

    sipProxy::instance()->muteCallId(id + 1); // not a call: nothing happens
    QCOMPARE(muted.count(), 0);
    sipProxy::instance()->muteCallId(id);
    QVERIFY(tab->internalMute());
    // Muting by id changes three things together: the mark on the tab, the signal and the sending
    // level in the engine.
    QCOMPARE(muted.count(), 1);
    QCOMPARE(fake()->txLevel(slotOf(id)), 0.f);
    sipProxy::instance()->unMuteCallId(id);
    QVERIFY(!tab->internalMute());
    QCOMPARE(unmuted.count(), 1);
    QCOMPARE(fake()->txLevel(slotOf(id)), 1.f);
    // The view is a local variable, so core must let go of it before this function returns.
    core::instance()->setCallsTabView(nullptr);
}

// ---- tones

void tst_softphone::ringBackTone()
{
    provision();
    const int id = placeCall();
    const int slot = slotOf(id);
    // A 183 starts no ring-back tone; only 180 does.
    QVERIFY(fake()->remoteProvisional(slot, 183));
    QVERIFY(fake()->tones().empty());
    QVERIFY(fake()->remoteProvisional(slot, 180));
    // A repeated 180 must not start a second tone on top of the first.
    QVERIFY(fake()->remoteProvisional(slot, 180));
    QCOMPARE(fake()->tones().size(), size_t(1));
    // Refers into the engine's own table, so it is read before the answer below empties that
    // table.
    const auto& tone = fake()->tones().begin()->second;
    QCOMPARE(toneFile(fake()->tones().begin()->first), QStringLiteral("callOutgoingTone.wav"));
    // -1 repeats the tone until it is stopped, here by the far end answering.
    QCOMPARE(tone.repeat, -1);
    QVERIFY(QFileInfo(QString::fromStdString(tone.file)).path().endsWith(QStringLiteral("/tones")));
    QVERIFY(fake()->remoteAnswer(slot));
    QVERIFY(fake()->tones().empty());
    QCOMPARE(m_events.last(), QStringLiteral("outAnswered %1").arg(id));
}

void tst_softphone::busyToneOnceThenGone()
{
    provision();
    const int id = placeCall();
    QVERIFY(fake()->remoteReject(slotOf(id), 486));
    QCOMPARE(fake()->tones().size(), size_t(1));
    // The id is copied, since the tone's entry is gone once it reaches its end.
    const int toneId = fake()->tones().begin()->first;
    QCOMPARE(toneFile(toneId), QStringLiteral("callBusyTone.wav"));
    // Played a single time, unlike the ring-back tone, so it ends without being stopped.
    QCOMPARE(fake()->tones().at(toneId).repeat, 1);
    QVERIFY(fake()->toneReachedEnd(toneId));
    QVERIFY(fake()->tones().empty());
    // Once its end reached the facade the key is free: the tone can play again.
    QCoreApplication::processEvents();
    sipProxy::instance()->playCallBusyTone(id);
    QCOMPARE(fake()->tones().size(), size_t(1));
    sipProxy::instance()->stopCallBusyTone(id);
    QVERIFY(fake()->tones().empty());

    // Switched off: a busy call plays nothing.
    core::instance()->setPlayCallBusyTone(false);
    const int second = placeCall();
    QVERIFY(fake()->remoteReject(slotOf(second), 486));
    QVERIFY(fake()->tones().empty());
}

void tst_softphone::incomingAndWaitingTones()
{
    provision();
    core* c = core::instance();
    // The device lists are filled first; then positions 1 and 2 are chosen for output and ringing.
    // They differ, so the device of a tone shows which of the two settings it followed.
    sipProxy::instance()->refreshAudioDevices();
    c->setCurrentOutputDeviceIndex(1);
    c->setCurrentRingingDeviceIndex(2);

    const int first = incoming();
    QCOMPARE(fake()->tones().size(), size_t(1));
    const int ring = fake()->tones().begin()->first;
    QCOMPARE(toneFile(ring), QStringLiteral("callIncomingTone.wav"));
    // The first call rings on the ringing device.
    QCOMPARE(fake()->tones().at(ring).device, 2);

    const int second = incoming();
    QCOMPARE(fake()->tones().size(), size_t(2));
    // The table is ordered by tone id, and the tone started later is expected under the higher
    // one, at the end.
    const int waiting = fake()->tones().rbegin()->first;
    QCOMPARE(toneFile(waiting), QStringLiteral("callWaitingTone.wav"));
    // The waiting tone goes to the output device, where the user is already listening, and not to
    // the ringing device.
    QCOMPARE(fake()->tones().at(waiting).device, 1);

    QVERIFY(sipProxy::instance()->answerCall(first));
    QCOMPARE(fake()->tones().size(), size_t(1));
    // Answering the first call stops its own ring only. The second call is still waiting, so its
    // tone goes on until it is cancelled.
    QCOMPARE(fake()->tones().begin()->first, waiting);
    QVERIFY(fake()->remoteCancel(slotOf(second)));
    QVERIFY(fake()->tones().empty());

    // A connected call that ends plays the disconnect tone when asked for.
    c->setPlayCallDisconnectTone(true);
    QVERIFY(fake()->remoteBye(slotOf(first)));
    QCOMPARE(fake()->tones().size(), size_t(1));
    QCOMPARE(toneFile(fake()->tones().begin()->first), QStringLiteral("callDisconnectTone.wav"));

    // The "Default" ringing row plays on the default device.
    QTRY_VERIFY(!sipProxy::instance()->hasCall(first) && !sipProxy::instance()->hasCall(second));
    // The disconnect tone is still playing and would be counted with the ring of the next call.
    sipProxy::instance()->stopCallDisconnectTone(first);
    // -2 is the index of the "Default" row in the output and ringing lists; the engine is given -1
    // for it, as checked below.
    c->setCurrentRingingDeviceIndex(-2);
    const int third = incoming();
    QCOMPARE(fake()->tones().size(), size_t(1));
    QCOMPARE(fake()->tones().begin()->second.device, -1);
    QVERIFY(fake()->remoteCancel(slotOf(third)));

    // Ringing switched off: an incoming call is silent.
    c->setPlayCallIncomingTone(false);
    QTRY_VERIFY(!sipProxy::instance()->hasCall(third));
    QVERIFY(incoming() >= 0);
    QVERIFY(fake()->tones().empty());
}

// ---- life cycle

void tst_softphone::registrationStatus()
{
    provision();
    fake()->remoteRegistrationAnswer(403);
    // A refused registration is shown as status 100 and not with its own code. The comparison is
    // exact, which works because provision() removed the first "status 200".
    QCOMPARE(m_events, QStringList{QStringLiteral("status 100")});
    fake()->remoteRegistrationAnswer(200);
    QCOMPARE(m_events.last(), QStringLiteral("status 200"));
}

void tst_softphone::restartAndClean()
{
    provision();
    const int id = incoming();
    QVERIFY(sipProxy::instance()->hasCall(id));
    QSignalSpy restarted(sipProxy::instance(), &sipProxy::sigRestarted);
    // Set up before the restart, so the count of 2 further down also shows that restart() does not
    // give this signal.
    QSignalSpy cleaned(sipProxy::instance(), &sipProxy::sigCleaned);

    // Ends everything tied to the old engine, calls and availability included, but keeps the
    // account id.
    sipProxy::instance()->restart();
    QCOMPARE(restarted.count(), 1);
    QVERIFY(!sipProxy::instance()->hasCall(id));
    QVERIFY(!sipProxy::instance()->available());
    QCOMPARE(sipProxy::instance()->accountId(), QStringLiteral("acc-soft"));
    QCOMPARE(fake()->state(), LibState::Created); // a fresh engine, waiting for provisioning
    QVERIFY(fake()->tones().empty());

    sipProxy::instance()->clean();
    // Cleaning again with no engine left is allowed and gives its signal again.
    sipProxy::instance()->clean();
    QCOMPARE(cleaned.count(), 2);
    QVERIFY(!sipProxy::instance()->engine());
    QCOMPARE(sipProxy::instance()->accountId(), QStringLiteral("acc-soft"));
    // Without an engine every operation fails plainly.
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    QVERIFY(!sipProxy::instance()->hangupCall(id));
    sipProxy::instance()->refreshAudioDevices();
    // Calling and hanging up each give one tip; refreshing the devices without an engine gives
    // none.
    QCOMPARE(m_tips, (QStringList{QStringLiteral("Couldn't make call."), QStringLiteral("Couldn't hangup call.")}));
}

// ---- devices

void tst_softphone::deviceLists_data()
{
    QTest::addColumn<QStringList>("preferred"); // input, output, ringing
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("ringers");
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<QStringList>("names");

    // The number is the device's position in the engine: Speaker B at 1 is missing among the
    // inputs, Mic A at 0 among the outputs. The default rows have numbers of their own, -1 for
    // input and -2 for output.
    const QStringList in{"Default=-1", "Mic A=0", "Headset C=2"};
    const QStringList out{"Default=-2", "Speaker B=1", "Headset C=2"};
    QTest::newRow("no preference") << QStringList{"", "", ""} << in << out << out << QList<int>{-1, -2, -2}
                                   << QStringList{"Default", "Default", "Default"};
    QTest::newRow("preferred headset") << QStringList{"Headset C", "Headset C", "Speaker B"} << in << out << out
                                       << QList<int>{2, 2, 1} << QStringList{"Headset C", "Headset C", "Speaker B"};
    // A preferred device that is not present still gets a row, with -3, while the current choice
    // falls back to the default. The preferred name "Default" picks the default row as an empty
    // one does.
    QTest::newRow("preferred input unplugged")
        << QStringList{"USB Mic", "", "Default"} << (in + QStringList{"USB Mic=-3"}) << out << out
        << QList<int>{-1, -2, -2} << QStringList{"Default", "Default", "Default"};
}

void tst_softphone::deviceLists()
{
    QFETCH(QStringList, preferred);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, ringers);
    QFETCH(QList<int>, current);
    QFETCH(QStringList, names);
    core* c = core::instance();
    // Set before provision(), which already fills the lists once using these names.
    c->setPreferredInputDeviceName(preferred[0]);
    c->setPreferredOutputDeviceName(preferred[1]);
    c->setPreferredRingingDeviceName(preferred[2]);
    provision();
    // Starts counting after provisioning, so only the refresh below is seen.
    QSignalSpy reset(sipProxy::instance(), &sipProxy::sigResetDevicesIndex);
    sipProxy::instance()->refreshAudioDevices();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(rows(c->inputDevicesModel()), inputs);
    QCOMPARE(rows(c->outputDevicesModel()), outputs);
    QCOMPARE(rows(c->ringingDevicesModel()), ringers);
    // The index and the name are kept separately in core, so both are checked for all three lists.
    QCOMPARE((QList<int>{c->currentInputDeviceIndex(), c->currentOutputDeviceIndex(), c->currentRingingDeviceIndex()}),
             current);
    QCOMPARE((QStringList{c->currentInputDeviceName(), c->currentOutputDeviceName(), c->currentRingingDeviceName()}),
             names);
}

void tst_softphone::deviceChangeReachesEngine()
{
    core* c = core::instance();
    provision();
    // Position 1 is Speaker B for output and 2 is Headset C for input, as set in init().
    c->setCurrentOutputDeviceIndex(1);
    c->setCurrentInputDeviceIndex(2);
    // The choice reaches the engine from the event loop, not inside the setter, so both checks
    // wait.
    QTRY_COMPARE(fake()->playbackDevice(), 1);
    QTRY_COMPARE(fake()->captureDevice(), 2);

    // A device chosen in this run (current name, no preference) is found
    // again at its new position; an unnamed device is never listed; the
    // "Wave mapper" is shown by its meaning.
    c->setCurrentOutputDeviceName(QStringLiteral("Headset C"));
    // In this new list Headset C moves from position 2 to 4 and Speaker B from 1 to 2. A choice
    // kept by number would now point at another device.
    fake()->setDevices({{"Wave mapper", "w", "alsa", 1, 1},
                        {"", "x", "alsa", 1, 1},
                        {"Speaker B", "b", "alsa", 0, 2},
                        {"Mic A", "a", "alsa", 1, 0},
                        {"Headset C", "c", "alsa", 1, 2}},
                       0, 0);
    sipProxy::instance()->refreshAudioDevices();
    QCOMPARE(c->currentOutputDeviceIndex(), 4);
    QCOMPARE(c->currentOutputDeviceName(), QStringLiteral("Headset C"));
    // Position 1 is skipped because it has no name and 3 because Mic A has no output. The others
    // keep their engine positions, so the numbers have gaps.
    QCOMPARE(rows(c->outputDevicesModel()),
             (QStringList{"Default=-2", "Default Communication Device=0", "Speaker B=2", "Headset C=4"}));
    // The refresh must also pass the new position on; the engine would otherwise stay on the old
    // number.
    QTRY_COMPARE(fake()->playbackDevice(), 4);
}

QTEST_MAIN(tst_softphone)
#include "tst_softphone.moc"
