// The call module with a real call-tab model inside a QML window: user-calls
// updates and softphone signals joining the same tabs, naming, ringing rows,
// announcing incoming calls, the start-up list, phone accounts and caller ids.
#include "../rest/requestlog.h"
#include "accessmanager.h"
#include "callstabview.h"
#include "core.h"
#include "listmodel.h"
#include "models/automationitem.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "models/ciditem.h"
#include "models/contactitem.h"
#include "models/deviceitem.h"
#include "models/localchannelcontainer.h"
#include "modules/call.h"
#include "sip/sipproxy.h"
#include "startup.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// The two accounts most tests run on. kSoft is the softphone's own account, marked as provisioned
// in initTestCase() and made the default in setAccounts(); kDesk is a phone known only from the
// service's updates.
const QString kSoft = QStringLiteral("acc-soft");
const QString kDesk = QStringLiteral("acc-desk");

// Requests are logged as text like "56 GET /contact/c9", beginning with a number, then the method
// and the path. init() empties the list, so a test counts only its own requests.
QStringList& sentRequests = requestLog::sent;

const char* kWindowQml = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import yod.components 1.0
Window {
    width: 320
    height: 200
    CallsTabViewModel { objectName: "callTabsModel" }
    QtObject {
        objectName: "trayIcon"
        property int count: 0
        property string title
        property string text
        function showMessage(t, x) { title = t; text = x; count++ }
    }
}
)";

// Builds a channel as the service sends it, with the state as text. The state text "service 5"
// differs on purpose from the softphone's "Ringing", so a test can tell which side a device's text
// came from.
QJsonObject channel(const QString& id, const QString& account, int state, const QString& pjsip = QString(),
                    const QString& answer = QString())
{
    return {{"id", id},
            {"pbx_account_id", account},
            {"state", QString::number(state)},
            {"state_text", QStringLiteral("service %1").arg(state)},
            {"pjsip_callid", pjsip},
            {"answer", answer}};
}

// Fields left out are sent as empty strings, not omitted, so an empty id has to be treated like no
// id.
QJsonObject party(const QString& number, const QString& name = QString(), const QString& userId = QString(),
                  const QString& contactId = QString())
{
    return {{"number", number}, {"name", name}, {"pbx_user_id", userId}, {"pbx_contact_id", contactId}};
}

// The durations are strings, and the tests expect the numbers 12 and 3 from them. Hold, recording
// and transfer are absent; holdRecordingTransfer() inserts them itself.
QJsonObject callOf(const QJsonArray& local, const QJsonArray& remote, const QString& direction = "IN")
{
    return {{"added", "2026-12-26 10:00:00"}, {"did", "4822"},  {"duration", "12"}, {"talktime", "3"},
            {"direction", direction},         {"local", local}, {"remote", remote}};
}

// Softphone call ids counted from the core's base. The same number written as text is what an
// update carries in pjsip_callid.
int sipId(int n)
{
    return core::instance()->callIdBase() + n;
}

// Returns null when the row is not a deviceItem, and the callers use the result at once. Check the
// size of the list first where a row may be missing.
deviceItem* deviceAt(const listModel* list, int row)
{
    return qobject_cast<deviceItem*>(list->getRow(row));
}

} // namespace

// Tests drive the module from two sides: apply() plays the service's user-calls update, and
// emitted sipProxy signals play the softphone. The service side takes effect at once, while
// softphone signals are queued and need processEvents() before anything can be checked. The
// engine, window, websocket and module are built once and shared by all tests, so init() has to
// undo what the previous test left behind.
class tst_callModule : public QObject {
    Q_OBJECT

public slots:
    // Called by name through the meta-object once addWatchingAutomation() has registered it as a
    // URL handler, so it must stay a slot. It is kept out of the private slots because Qt Test
    // would run it as a test.
    void openUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void initTestCase();
    // Runs before each test and also before each data row, so rows do not build on one another.
    void init();
    void cleanupTestCase();

    void startupListShowsWindow_data();
    void startupListShowsWindow();
    void incomingSoftphoneCallThenUpdate();
    void updateBeforeSoftphoneSignal_data();
    void updateBeforeSoftphoneSignal();
    void outgoingSoftphoneCallMatchedByPjsipCallId();
    void incomingWithoutGuidGetsItsOwnTab();
    void direction_data();
    void direction();
    void remoteParties_data();
    void remoteParties();
    void offHook();
    void unknownAccountMakesNoDevice();
    void ringingRows_data();
    void ringingRows();
    void softphoneAnswer();
    void announcedOnce();
    void raiseAndPopup_data();
    void raiseAndPopup();
    void endedTabIsNeverTakenForALaterOne();
    void emptyUpdateKeepsSoftphoneTabs();
    void softphoneRestart();
    void endAndHangup_data();
    void endAndHangup();
    void holdRecordingTransfer();
    void automationCodesOffered();
    void strangerSoftphoneCallRunsNoAutomation();
    void foreignCallEventActsOnNothing();
    void availableDevices();
    void recordingStarted();
    void contactCreated();

    void accounts_data();
    void accounts();
    void duplicateAccount();
    void accountStatus();
    void callerIds_data();
    void callerIds();

private:
    // An automation for every call event on both accounts, opening "ravutest://call?n=<number>".
    void addWatchingAutomation();
    // The URLs that automations opened since the last clear. Their number tells how many call
    // events ran the watching automation.
    QList<QUrl> m_opened;
    callsTabView* view() const { return core::instance()->callsTabView(); }
    // Counts hidden tabs too, so a tab that was merely hidden does not pass for one that is gone.
    int tabCount() const { return view()->visibleModel()->size() + view()->hiddenModel()->size(); }
    // Emits the websocket's signal with the complete list of calls. A call left out of the list
    // counts as ended for the service, so apply({}) ends everything that only the service holds.
    void apply(const QJsonObject& calls) { emit m_websocket->websocketUserCallsFinished({{"calls", calls}}); }
    void setAccounts();
    QObject* tray() const { return m_window->findChild<QObject*>(QStringLiteral("trayIcon")); }

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by the engine as its root object, so it must not be deleted here. The websocket and
    // the module have this test object as their parent.
    QQuickWindow* m_window = nullptr;
    websocket* m_websocket = nullptr;
    call* m_module = nullptr;
};

void tst_callModule::initTestCase()
{
    // Sends the standard paths to a separate test location, so the run does not touch the user's
    // own files there. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    requestLog::install();
    // The window's QML imports yod.components, so the types must be registered before it is
    // loaded.
    startup::registerQmlTypes();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->loadData(kWindowQml);
    // A QML error leaves the list of root objects empty, and first() in the next line needs an
    // element.
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    core* c = core::instance();
    c->setEngine(m_engine.get());
    // The core gets its engine and websocket before the module is built, so the module finds both
    // in place when it starts.
    m_websocket = new websocket(this);
    c->websocket = m_websocket;
    m_module = new call(m_window, this);
    QVERIFY(view());
    // Names kSoft as the softphone's account. accountStatus() and the ringing rows without an
    // answer flag rest on this.
    sipProxy::instance()->setProvisioned(kSoft, true);
}

void tst_callModule::cleanupTestCase()
{
    // The core is a singleton that outlives this object, while the websocket is this object's
    // child, so the pointer is dropped before it dangles. Pending requests are cleared while the
    // request log is still installed.
    core::instance()->websocket = nullptr;
    accessManager::instance()->clearPendingRequests();
    requestLog::uninstall();
}

// Rebuilds both lists with the softphone in row 0 and the desk phone in row 1. The two lists are
// separate, so a test can remove an account from one and keep its device in the other, as
// unknownAccountMakesNoDevice() does. The devices start disabled and without a status.
void tst_callModule::setAccounts()
{
    core* c = core::instance();
    c->callModesModel()->clear(true);
    c->phoneDevicesModel()->clear(true);
    const QList<QStringList> accounts = {{kSoft, "This PC", "SIP"}, {kDesk, "Desk phone", "SCCP"}};
    for (const QStringList& account : accounts) {
        auto* mode = new callModeItem(account[0], account[0], account[1]);
        mode->setDeviceType(account[2]);
        c->callModesModel()->appendRow(mode);
        auto* device = new deviceItem;
        device->setAccountId(account[0]);
        device->setDeviceName(account[1]);
        device->setEnabled(false);
        c->phoneDevicesModel()->appendRow(device);
    }
    // Set after the rows exist. Off-hook naming in offHook() depends on the softphone being the
    // default account.
    c->setDefaultAccountId(kSoft);
}

void tst_callModule::init()
{
    // Let go of every tab from either side.
    apply({});
    // An empty update leaves tabs the softphone still holds, so the restart signal is needed to
    // let go of those. It is queued, hence the processEvents() before the counts are checked.
    emit sipProxy::instance()->sigRestarted();
    QCoreApplication::processEvents();
    QCOMPARE(tabCount(), 0);
    QCOMPARE(view()->incomingCallsModel()->size(), 0);
    accessManager::instance()->clearPendingRequests();
    sentRequests.clear();
    m_window->hide();
    // An active window suppresses the pop-up for incoming calls, so one left active by the
    // previous row would change the next result.
    QTRY_VERIFY(!m_window->isActive());
    tray()->setProperty("count", 0);
    core* c = core::instance();
    // The common starting point: tray messages on, raising the window off, pop-ups on.
    // raiseAndPopup() changes these three itself.
    c->setTipWhenIncomingCall(true);
    c->setRaiseOnIncomingCall(false);
    c->setShowPopupOnIncomingCall(true);
    c->setForceCalleridPbxDidId(QStringLiteral("0"));
    // The list holds plain pointers, so the contacts are deleted before it is emptied.
    // remoteParties() adds contacts and relies on this to free them.
    qDeleteAll(c->allContacts());
    c->allContacts().clear();
    setAccounts();
}

// Start-up list ----------------------------------------------------------------

void tst_callModule::startupListShowsWindow_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("tabs");
    QTest::newRow("one call")
        << QJsonDocument(
               QJsonObject{{"calls", QJsonObject{{"G1", callOf({channel("CH1", kDesk, 6)}, {party("123")})}}}})
               .toJson()
        << 1;
    // A reply without calls and one that is not JSON at all make no tabs, but the test still
    // expects the window to appear, so a bad reply cannot leave the user without one.
    QTest::newRow("no calls") << QByteArray("{\"calls\":{}}") << 0;
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 0;
}

void tst_callModule::startupListShowsWindow()
{
    QFETCH(QByteArray, body);
    QFETCH(int, tabs);
    // The flag is reset and the spy attached before the reply, so the single change counted below
    // is the one the reply causes. init() has hidden the window beforehand.
    core::instance()->setContentLoaded(false);
    QSignalSpy loaded(core::instance(), &core::contentLoadedChanged);
    emit accessManager::instance()->browseUserCallsFinished(body);
    QCOMPARE(tabCount(), tabs);
    QVERIFY(m_window->isVisible());
    QVERIFY(core::instance()->contentLoaded());
    QCOMPARE(loaded.count(), 1);
}

// One call from both sides --------------------------------------------------------

void tst_callModule::incomingSoftphoneCallThenUpdate()
{
    const int id = sipId(1);
    // The second argument is the call's GUID and the third its channel id. The GUID becomes the id
    // of the tab, which is what the later update matches.
    emit sipProxy::instance()->sigIncomingCall(id, "G1", "CH1");
    QCOMPARE(tabCount(), 0); // queued
    QCoreApplication::processEvents();
    QCOMPARE(tabCount(), 1);
    callTab* tab = view()->getTabById("G1");
    QVERIFY(tab);
    // The tab keeps the softphone id as text, while its device keeps it as a number.
    QCOMPARE(tab->pjsipCallId(), QString::number(id));
    QCOMPARE(tab->channelStatus(), int(YODTypes::ChannelRinging));
    QCOMPARE(tab->callDirection(), int(YODTypes::CallIncoming));
    QCOMPARE(tab->accountId(), kSoft);
    QCOMPARE(tab->localDevices()->size(), 1);
    deviceItem* device = deviceAt(tab->localDevices(), 0);
    QCOMPARE(device->stateText(), QStringLiteral("Ringing"));
    QCOMPARE(device->pjsipCallId(), id);
    QCOMPARE(device->deviceName(), QStringLiteral("This PC"));
    QCOMPARE(tab->ringingDevices()->size(), 1);

    // The same call now arrives from the service, with state 5 and the text "service 5". It must
    // fill in number, name and times on the existing tab.
    apply({{"G1", callOf({channel("CH1", kSoft, 5)}, {party("600123", "Bob")})}});
    QCOMPARE(tabCount(), 1);
    QCOMPARE(view()->getTabById("G1"), tab);
    QCOMPARE(tab->callNumber(), QStringLiteral("600123"));
    QCOMPARE(tab->name(), QStringLiteral("Bob"));
    QCOMPARE(tab->callDuration(), 12);
    QCOMPARE(tab->callTalkTime(), 3);
    QCOMPARE(tab->localDevices()->size(), 1);
    // The softphone keeps the state it gave its own device.
    QCOMPARE(device->stateText(), QStringLiteral("Ringing"));
    // Still one row: the service's channel is merged with the softphone's ringing row and not
    // added beside it.
    QCOMPARE(tab->ringingDevices()->size(), 1);
}

void tst_callModule::updateBeforeSoftphoneSignal_data()
{
    QTest::addColumn<QString>("guid");
    QTest::newRow("INVITE with the call's GUID") << "G2";
    // Without a GUID only the channel id "CH2" links the signal to the tab, so this row covers the
    // second way of matching.
    QTest::newRow("INVITE without a GUID") << "";
}

void tst_callModule::updateBeforeSoftphoneSignal()
{
    QFETCH(QString, guid);
    apply({{"G2", callOf({channel("CH2", kSoft, 5)}, {party("700")})}});
    callTab* tab = view()->getTabById("G2");
    QVERIFY(tab);
    // -1 marks a device that the softphone has no call for. The signal below replaces it with the
    // real id.
    QCOMPARE(deviceAt(tab->localDevices(), 0)->pjsipCallId(), -1);

    const int id = sipId(2);
    emit sipProxy::instance()->sigIncomingCall(id, guid, "CH2");
    QCoreApplication::processEvents();
    QCOMPARE(tabCount(), 1);
    // The tab found by channel id is the one the service made, and it keeps the id "G2" even when
    // the signal brought no GUID.
    QCOMPARE(view()->getTabByChannelId("CH2"), tab);
    QCOMPARE(tab->id(), QStringLiteral("G2"));
    QCOMPARE(tab->localDevices()->size(), 1);
    QCOMPARE(deviceAt(tab->localDevices(), 0)->pjsipCallId(), id);
    QCOMPARE(tab->ringingDevices()->size(), 1);
    // The ringing row needs the id as well as the device, as both lists are checked for it and
    // have their own rows.
    QCOMPARE(deviceAt(tab->ringingDevices(), 0)->pjsipCallId(), id);
}

void tst_callModule::outgoingSoftphoneCallMatchedByPjsipCallId()
{
    const int id = sipId(3);
    emit sipProxy::instance()->sigOutgoingCall(id);
    // The same signal twice must not open a second tab.
    emit sipProxy::instance()->sigOutgoingCall(id);
    QCoreApplication::processEvents();
    QCOMPARE(tabCount(), 1);
    callTab* tab = view()->getTabByPjsipCallId(id);
    QVERIFY(tab);
    // The service has not named the call yet, so the tab has no id and can only be found through
    // its softphone id.
    QVERIFY(tab->id().isEmpty());
    QCOMPARE(tab->channelStatus(), int(YODTypes::ChannelRing));
    QCOMPARE(tab->callDirection(), int(YODTypes::CallOutgoing));
    // A call the user starts becomes the current tab at once, and since it goes out it has no
    // ringing row.
    QCOMPARE(view()->currentTab(), tab);
    QCOMPARE(tab->localDevices()->size(), 1);
    QCOMPARE(deviceAt(tab->localDevices(), 0)->stateText(), QStringLiteral("Ring"));
    QCOMPARE(tab->ringingDevices()->size(), 0);

    // The channel repeats the softphone id as text in pjsip_callid. That alone links the update to
    // the open tab, which now takes over the id "G3", the channel id and the number.
    apply({{"G3", callOf({channel("CH3", kSoft, 4, QString::number(id))}, {party("800")}, "OUT")}});
    QCOMPARE(tabCount(), 1);
    QCOMPARE(tab->id(), QStringLiteral("G3"));
    QCOMPARE(tab->channelId(), QStringLiteral("CH3"));
    QCOMPARE(tab->localDevices()->size(), 1);
    QCOMPARE(deviceAt(tab->localDevices(), 0)->channelId(), QStringLiteral("CH3"));
    QCOMPARE(tab->callNumber(), QStringLiteral("800"));
}

void tst_callModule::incomingWithoutGuidGetsItsOwnTab()
{
    // An unmatched outgoing tab has no id yet; an incoming call without a
    // GUID is another call and must not take it over.
    emit sipProxy::instance()->sigOutgoingCall(sipId(4));
    emit sipProxy::instance()->sigIncomingCall(sipId(5), QString(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(tabCount(), 2);
    QCOMPARE(view()->getTabByPjsipCallId(sipId(4))->callDirection(), int(YODTypes::CallOutgoing));
    QCOMPARE(view()->getTabByPjsipCallId(sipId(5))->callDirection(), int(YODTypes::CallIncoming));
}

// Fields of the update --------------------------------------------------------------

void tst_callModule::direction_data()
{
    QTest::addColumn<QJsonValue>("direction"); // undefined: no key
    QTest::addColumn<bool>("withLocal");
    QTest::addColumn<int>("expected");
    // Only the exact text "IN" gives 0. Lower case, a missing key and a value that is no string
    // are all expected to give 1.
    QTest::newRow("IN") << QJsonValue("IN") << true << 0;
    QTest::newRow("lower-case in") << QJsonValue("in") << true << 1;
    QTest::newRow("OUT") << QJsonValue("OUT") << true << 1;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true << 1;
    QTest::newRow("not a string") << QJsonValue(0) << true << 1;
    // An update without local channels says nothing about the user's own side, so "OUT" is not
    // taken over and the 0 of the first update is still expected.
    QTest::newRow("no local channels") << QJsonValue("OUT") << false << 0;
}

void tst_callModule::direction()
{
    QFETCH(QJsonValue, direction);
    QFETCH(bool, withLocal);
    QFETCH(int, expected);
    // The first update sets the direction to 0, so a 1 after the second one can only come from the
    // value under test.
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("1")}, "IN")}});
    QCOMPARE(view()->getTabById("G")->callDirection(), 0);
    QJsonObject next = callOf(withLocal ? QJsonArray{channel("CH", kDesk, 6)} : QJsonArray(), {party("1")});
    // callOf() always writes a direction. Removing it first leaves the key out for the undefined
    // row.
    next.remove("direction");
    if (!direction.isUndefined())
        next.insert("direction", direction);
    apply({{"G", next}});
    QCOMPARE(view()->getTabById("G")->callDirection(), expected);
}

void tst_callModule::remoteParties_data()
{
    QTest::addColumn<QJsonArray>("remote");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onList");
    QTest::addColumn<QString>("avatar");

    // Numbers are joined with ", " and the withheld one is left out, so three parties give "123,
    // 456". The count checked in the test still includes all three.
    QTest::newRow("three parties, one withheld")
        << QJsonArray{party("123"), party("anonymous"), party("456")} << "123, 456"
        << "" << false << "";
    QTest::newRow("company user") << QJsonArray{party("201", "Ignored", "5")} << "201"
                                  << "Ann Lee" << true << "ann.png";
    // The list has "99_contact" but no "99_user". A user id is looked up among users only, and a
    // miss falls back neither to contact 7 nor to the name that was sent.
    QTest::newRow("user id wins over contact id") << QJsonArray{party("202", "Ignored", "99", "7")} << "202"
                                                  << "" << false << "";
    QTest::newRow("contact") << QJsonArray{party("203", "", "", "7")} << "203"
                             << "Carl Ek" << true << "carl.png";
    QTest::newRow("name without ids") << QJsonArray{party("204", "Acme")} << "204"
                                      << "Acme" << false << "";
    // "anonymous" in any case is treated as no name, while the number beside it is still shown.
    QTest::newRow("withheld name") << QJsonArray{party("205", "ANONYMOUS")} << "205"
                                   << "" << false << "";
    // With two known parties both names are shown, but there is no avatar, as one picture could
    // not stand for both.
    QTest::newRow("two known parties") << QJsonArray{party("1", "", "5"), party("2", "", "", "7")} << "1, 2"
                                       << "Ann Lee, Carl Ek" << true << "";
}

void tst_callModule::remoteParties()
{
    QFETCH(QJsonArray, remote);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(bool, onList);
    QFETCH(QString, avatar);
    // Ids in the contact list end in "_user" or "_contact", which keeps user 99 and contact 99
    // apart although the service sends the bare number for both.
    const QList<QStringList> rows = {{"5_user", "Ann", "Lee", "ann.png"},
                                     {"7_contact", "Carl", "Ek", "carl.png"},
                                     {"99_contact", "Not", "Me", "no.png"}};
    for (const QStringList& row : rows) {
        auto* contact = new contactItem(row[0]);
        contact->setContactName(row[1]);
        contact->setContactSurname(row[2]);
        contact->setContactAvatar(row[3]);
        contact->setTextNote(row[1] + " note");
        core::instance()->allContacts().append(contact);
    }

    apply({{"G", callOf({channel("CH", kDesk, 6)}, remote)}});
    callTab* tab = view()->getTabById("G");
    QCOMPARE(tab->callNumber(), number);
    QCOMPARE(tab->name(), name);
    QCOMPARE(tab->remoteCount(), remote.size());
    QCOMPARE(tab->existsOnList(), onList);
    QCOMPARE(tab->avatar(), avatar);
    // The note follows the avatar: it is shown just in the rows where a single known party was
    // found.
    QCOMPARE(tab->noteText().isEmpty(), avatar.isEmpty());
}

void tst_callModule::offHook()
{
    // There is no remote party yet, so the state of the device on the default account supplies the
    // name.
    apply({{"G", callOf({channel("CH", kSoft, YODTypes::ChannelOffHook)}, {})}});
    QCOMPARE(view()->getTabById("G")->name(), QStringLiteral("Off-hook"));
    // Off the default account no device speaks for the name.
    apply({{"H", callOf({channel("CX", "acc-other", YODTypes::ChannelOffHook)}, {})}});
    QVERIFY(view()->getTabById("H")->name().isEmpty());
}

void tst_callModule::unknownAccountMakesNoDevice()
{
    // The second channel is on an account the user does not have, so it gets no device, and the
    // tab takes its channel and account from the first.
    apply({{"G", callOf({channel("CH1", kDesk, 6), channel("CH2", "acc-other", 6)}, {party("1")})}});
    callTab* tab = view()->getTabById("G");
    QCOMPARE(tab->localDevices()->size(), 1);
    QCOMPARE(tab->channelId(), QStringLiteral("CH1"));
    QCOMPARE(tab->accountId(), kDesk);
    // Move candidates: every phone device but the main device's account.
    QCOMPARE(tab->moveDevices()->size(), 1);
    QCOMPARE(deviceAt(tab->moveDevices(), 0)->accountId(), kSoft);

    // The device found by channel on the default account, whose account the
    // user no longer has: removed, and nothing reads it afterwards.
    apply({{"G", callOf({channel("CH1", kSoft, 6)}, {party("1")})}});
    // Only the account list loses the softphone; the phone device list keeps both rows. With no
    // main device left to exclude, both are offered as move targets, hence the 2 below.
    core::instance()->callModesModel()->removeItem(kSoft, true);
    apply({{"G", callOf({channel("CH1", kSoft, YODTypes::ChannelOffHook)}, {})}});
    QCOMPARE(tab->localDevices()->size(), 0);
    QCOMPARE(tab->moveDevices()->size(), 2);
}

void tst_callModule::ringingRows_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("ringing");
    // A ringing channel gets a ringing row when the service says it can be answered from here, or
    // when it is on the softphone's account, which needs no answer flag. State 6 is up and gets
    // none.
    QTest::newRow("desk phone, cannot answer") << kDesk << 5 << "0" << 0;
    QTest::newRow("desk phone, can answer") << kDesk << 5 << "1" << 1;
    QTest::newRow("softphone account") << kSoft << 5 << "" << 1;
    QTest::newRow("up, not ringing") << kDesk << 6 << "1" << 0;
}

void tst_callModule::ringingRows()
{
    QFETCH(QString, account);
    QFETCH(int, state);
    QFETCH(QString, answer);
    QFETCH(int, ringing);
    apply({{"G", callOf({channel("CH", account, state, QString(), answer)}, {party("1")})}});
    callTab* tab = view()->getTabById("G");
    QCOMPARE(tab->ringingDevices()->size(), ringing);
    // The next update without the ringing state drops the service's row.
    apply({{"G", callOf({channel("CH", account, 6)}, {party("1")})}});
    QCOMPARE(tab->ringingDevices()->size(), 0);
    QCOMPARE(tab->localDevices()->size(), 1);
}

void tst_callModule::softphoneAnswer()
{
    const int id = sipId(6);
    emit sipProxy::instance()->sigIncomingCall(id, "G6", "CH6");
    QCoreApplication::processEvents();
    callTab* tab = view()->getTabById("G6");
    QCOMPARE(tab->ringingDevices()->size(), 1);
    // A QPointer turns null when its object is deleted, so the check below proves that the row was
    // freed and not merely taken out of the list.
    QPointer<deviceItem> ringingRow = deviceAt(tab->ringingDevices(), 0);

    emit sipProxy::instance()->sigInCallAnswered(id);
    // An answer for an id without a tab is ignored; the tab count at the end shows that it made
    // none.
    emit sipProxy::instance()->sigOutCallAnswered(sipId(99)); // no tab: nothing
    QCoreApplication::processEvents();
    QCOMPARE(tab->channelStatus(), int(YODTypes::ChannelUp));
    deviceItem* device = deviceAt(tab->localDevices(), 0);
    QCOMPARE(device->stateText(), QStringLiteral("Up"));
    QCOMPARE(device->state(), int(YODTypes::ChannelUp));
    QCOMPARE(tab->ringingDevices()->size(), 0);
    QVERIFY(!ringingRow);
    QCOMPARE(tabCount(), 1);
}

// Announcing incoming calls ---------------------------------------------------------------

void tst_callModule::announcedOnce()
{
    // The two notices differ: the pop-up list takes the call at once, while the tray message waits
    // until there is a number to show. "anonymous" counts as no number.
    const QJsonObject withoutNumber = callOf({channel("CH", kDesk, 5, QString(), "1")}, {party("anonymous")});
    apply({{"G", withoutNumber}});
    QCOMPARE(tray()->property("count").toInt(), 0);
    QCOMPARE(view()->incomingCallsModel()->size(), 1);
    apply({{"G", withoutNumber}});
    QCOMPARE(view()->incomingCallsModel()->size(), 1);

    const QJsonObject withNumber = callOf({channel("CH", kDesk, 5, QString(), "1")}, {party("600")});
    apply({{"G", withNumber}});
    // The number arrives with a later update, and the message goes out then, once. Repeating the
    // update adds neither a message nor a pop-up entry.
    QCOMPARE(tray()->property("count").toInt(), 1);
    QCOMPARE(tray()->property("title").toString(), QStringLiteral("Incoming call"));
    QCOMPARE(tray()->property("text").toString(), QStringLiteral("600"));
    apply({{"G", withNumber}});
    QCOMPARE(tray()->property("count").toInt(), 1);
    QCOMPARE(view()->incomingCallsModel()->size(), 1);

    // Outgoing and answered calls are not announced.
    apply({{"O", callOf({channel("CO", kDesk, 5, QString(), "1")}, {party("601")}, "OUT")},
           {"U", callOf({channel("CU", kDesk, 6)}, {party("602")})}});
    QCOMPARE(tray()->property("count").toInt(), 1);
    QCOMPARE(view()->incomingCallsModel()->size(), 0);
}

void tst_callModule::raiseAndPopup_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("popups");
    // The columns are the window's state before the call, the two settings, and the visibility and
    // number of pop-ups expected afterwards.
    QTest::newRow("hidden window, pop-up") << false << false << true << false << 1;
    QTest::newRow("hidden window, pop-ups off") << false << false << false << false << 0;
    QTest::newRow("raised, pop-ups off") << false << true << false << true << 0;
    // With the window already in front the user sees the call there, so no pop-up is added even
    // though the setting is on.
    QTest::newRow("active window, no pop-up") << true << true << true << true << 0;
}

void tst_callModule::raiseAndPopup()
{
    QFETCH(bool, active);
    QFETCH(bool, raise);
    QFETCH(bool, popup);
    QFETCH(bool, visible);
    QFETCH(int, popups);
    if (active) {
        m_window->show();
        m_window->requestActivate();
        // Activation is up to the window system and takes time. Without the wait the call could
        // arrive while the window still counts as inactive.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    core::instance()->setRaiseOnIncomingCall(raise);
    core::instance()->setShowPopupOnIncomingCall(popup);
    // Tray messages are off in each row, so the zero at the end shows that this setting works
    // independently of the other two.
    core::instance()->setTipWhenIncomingCall(false);
    apply({{"G", callOf({channel("CH", kDesk, 5, QString(), "1")}, {party("600", "Zed")})}});
    QCOMPARE(m_window->isVisible(), visible);
    QCOMPARE(view()->incomingCallsModel()->size(), popups);
    QCOMPARE(tray()->property("count").toInt(), 0);
}

void tst_callModule::endedTabIsNeverTakenForALaterOne()
{
    // The service still lists the call when the softphone ends it: the tab
    // goes at once; the next listing makes a fresh tab that is announced
    // again, whatever address it was given.
    for (int round = 0; round < 3; ++round) {
        // Each round uses a new softphone id, 10 to 12 above the base, but the same GUID and
        // channel, so a leftover from the round before would be found again.
        const int id = sipId(10 + round);
        emit sipProxy::instance()->sigIncomingCall(id, "G", "CH");
        QCoreApplication::processEvents();
        const QJsonObject listed = callOf({channel("CH", kSoft, 5)}, {party("600")});
        apply({{"G", listed}});
        // Each round announces twice and the counter is not reset between them: 1 and 2 in the
        // first round, 3 and 4 in the second, 5 and 6 in the third.
        QCOMPARE(tray()->property("count").toInt(), 2 * round + 1);
        QCOMPARE(view()->incomingCallsModel()->size(), 1);

        emit sipProxy::instance()->sigCallEnded(id);
        QCoreApplication::processEvents();
        QCOMPARE(tabCount(), 0);
        QCOMPARE(view()->incomingCallsModel()->size(), 0);

        // The new tab belongs to the service alone, as the softphone call has ended. That is why
        // the empty update below is enough to remove it.
        apply({{"G", listed}});
        QCOMPARE(tabCount(), 1);
        QCOMPARE(tray()->property("count").toInt(), 2 * round + 2);
        QCOMPARE(view()->incomingCallsModel()->size(), 1);
        apply({});
        QCOMPARE(tabCount(), 0);
    }
}

// Letting go of tabs ------------------------------------------------------------------------

void tst_callModule::emptyUpdateKeepsSoftphoneTabs()
{
    const int id = sipId(20);
    emit sipProxy::instance()->sigIncomingCall(id, "S", "CS");
    QCoreApplication::processEvents();
    // "S" is held by both sides, "D" by the service only. The empty update ends the service's hold
    // on both, so only "D" disappears.
    apply({{"S", callOf({channel("CS", kSoft, 5)}, {party("1")})},
           {"D", callOf({channel("CD", kDesk, 6)}, {party("2")})}});
    QCOMPARE(tabCount(), 2);
    apply({});
    QCOMPARE(tabCount(), 1);
    QVERIFY(view()->getTabByPjsipCallId(id));
    QVERIFY(!view()->getTabById("D"));
}

void tst_callModule::softphoneRestart()
{
    emit sipProxy::instance()->sigIncomingCall(sipId(21), "S1", "C1");
    emit sipProxy::instance()->sigIncomingCall(sipId(22), "S2", "C2");
    QCoreApplication::processEvents();
    // "S1" is known to the softphone alone and "S2" to both sides, so the restart is tested on
    // either kind of tab.
    apply({{"S2", callOf({channel("C2", kSoft, 6)}, {party("1")})}});
    // The service's omission of S1 leaves it to the softphone side.
    QCOMPARE(tabCount(), 2);
    emit sipProxy::instance()->sigRestarted();
    QCoreApplication::processEvents();
    // The softphone's calls are gone with its restart, listed or not; a later
    // listing makes a fresh tab.
    QCOMPARE(tabCount(), 0);
    apply({{"S2", callOf({channel("C2", kSoft, 6)}, {party("1")})}});
    QCOMPARE(tabCount(), 1);
    // The fresh tab must not carry over the softphone id of the call that ended with the restart.
    QVERIFY(view()->getTabById("S2")->pjsipCallId().isEmpty());
}

void tst_callModule::endAndHangup_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("offset"); // -1: the id -1 itself
    QTest::addColumn<int>("tabsLeft");
    // The signals are given by name, so one test body can cover all four ways a softphone call
    // ends.
    QTest::newRow("ended") << "sigCallEnded" << 0 << 0;
    QTest::newRow("incoming rejected") << "sigInCallRejected" << 0 << 0;
    QTest::newRow("outgoing rejected") << "sigOutCallRejected" << 0 << 0;
    QTest::newRow("hung up") << "sigHangupCall" << 0 << 0;
    // -1 is also the value of a device without a softphone call, so a signal carrying it must not
    // be matched to a tab.
    QTest::newRow("ended -1") << "sigCallEnded" << -1 << 1;
    QTest::newRow("hung up -1") << "sigHangupCall" << -1 << 1;
    QTest::newRow("hung up, other call") << "sigHangupCall" << 1 << 1;
}

void tst_callModule::endAndHangup()
{
    QFETCH(QString, signal);
    QFETCH(int, offset);
    QFETCH(int, tabsLeft);
    const int id = sipId(30);
    emit sipProxy::instance()->sigIncomingCall(id, "G", "CH");
    QCoreApplication::processEvents();
    apply({{"G", callOf({channel("CH", kSoft, 5)}, {party("1")})}});
    QCOMPARE(view()->incomingCallsModel()->size(), 1);
    // An offset of 0 is the call itself, 1 is an id that no tab has, and a negative offset sends
    // -1 as it is.
    const int argument = offset < 0 ? -1 : id + offset;
    // Invoking a signal by name emits it. The result is false when no such method takes an int, so
    // a misspelt name in a row fails here and does not pass as "nothing happened".
    QVERIFY(QMetaObject::invokeMethod(sipProxy::instance(), signal.toLatin1().constData(), Q_ARG(int, argument)));
    QCoreApplication::processEvents();
    QCOMPARE(tabCount(), tabsLeft);
    // The pop-up list follows the tabs: an entry goes together with its call and stays when the
    // call stays.
    QCOMPARE(view()->incomingCallsModel()->size(), tabsLeft);
}

void tst_callModule::holdRecordingTransfer()
{
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("1")})}});
    callTab* tab = view()->getTabById("G");
    // A hold marked locally, before the service has confirmed it. The update that carries the real
    // hold has to replace this mark.
    tab->setForcedHold(true);
    QJsonObject held = callOf({channel("CH", kDesk, 6)}, {party("1")});
    held.insert("hold", QJsonObject{{"duration", "7"}, {"id", "h"}});
    held.insert("recording", QJsonObject{{"duration", "5"}, {"id", "R9"}});
    // A transfer under way blocks another one and stores its id on the tab.
    held.insert("atxfer", QJsonObject{{"id", "X1"}});
    apply({{"G", held}});
    QVERIFY(tab->hold());
    QVERIFY(!tab->forcedHold());
    QCOMPARE(tab->callHoldDuration(), 7);
    QCOMPARE(tab->callRecordingDuration(), 5);
    QCOMPARE(tab->callRecordingId(), QStringLiteral("R9"));
    QVERIFY(tab->transferBlocked());
    QCOMPARE(tab->atxferId(), QStringLiteral("X1"));

    // An update without the three objects means that all of them have ended: durations go back to
    // -1, the ids are emptied, and the block set by the transfer is lifted.
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("1")})}});
    QVERIFY(!tab->hold());
    QCOMPARE(tab->callHoldDuration(), -1);
    QCOMPARE(tab->callRecordingDuration(), -1);
    QVERIFY(tab->callRecordingId().isEmpty());
    QVERIFY(!tab->transferBlocked());
    QVERIFY(tab->atxferId().isEmpty());
    // Blocked by hand without a transfer under way: left alone.
    tab->setTransferBlocked(true);
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("1")})}});
    QVERIFY(tab->transferBlocked());
}

void tst_callModule::automationCodesOffered()
{
    // The call rings without a number, and code 356 is held back until one is known. A later
    // update with the number sets it.
    apply({{"G", callOf({channel("CH", kDesk, 5, QString(), "1")}, {party("anonymous")})}});
    callTab* tab = view()->getTabById("G");
    QVERIFY(!tab->fired(356)); // no number yet
    apply({{"G", callOf({channel("CH", kDesk, 5, QString(), "1")}, {party("600")})}});
    QVERIFY(tab->fired(356));
    QVERIFY(!tab->fired(358));
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("600")})}});
    // Code 358 follows once this incoming call is up. 357 stays unset throughout, so an incoming
    // call must not set it.
    QVERIFY(tab->fired(358));
    QVERIFY(!tab->fired(357));
}

// Makes call events visible as opened URLs. All six triggers and both accounts are selected, so a
// test that expects silence cannot pass because a trigger was off. The tests that call this take
// the URL handler and the automation away again at their end.
void tst_callModule::addWatchingAutomation()
{
    listModel* list = core::instance()->automationListModel();
    list->clear(true);
    auto* automation = new automationItem(list);
    automation->setActionType(automationItem::OpenWebPage);
    automation->setWebUrl(QStringLiteral("ravutest://call?n=$(REMOTE_NUMBER)"));
    automation->setTriggerOnIncomingCall(true);
    automation->setTriggerOnOutgoingCall(true);
    automation->setTriggerOnIncomingCallAnswer(true);
    automation->setTriggerOnOutgoingCallAnswer(true);
    automation->setTriggerOnCallHangup(true);
    automation->setTriggerOnOutgoingCallNoAnswer(true);
    for (const QString& account : {kSoft, kDesk})
        automation->selectedAccounts()->appendRow(
            new callModeItem(account, QString(), account, automation->selectedAccounts()));
    list->appendRow(automation);
    m_opened.clear();
    // Directs URLs of this scheme to openUrl() and not to the desktop, where a browser or an error
    // dialog might open.
    QDesktopServices::setUrlHandler(QStringLiteral("ravutest"), this, "openUrl");
}

// A softphone call from anyone but the SIP server comes without the
// service's ids (the facade drops them) and without a number: it rings and
// ends without running an automation. The service's data about a call of the
// user's runs them.
void tst_callModule::strangerSoftphoneCallRunsNoAutomation()
{
    addWatchingAutomation();
    const int id = sipId(40);
    emit sipProxy::instance()->sigIncomingCall(id, QString(), QString());
    QCoreApplication::processEvents();
    QVERIFY(view()->getTabByPjsipCallId(id));
    emit sipProxy::instance()->sigInCallRejected(id);
    QCoreApplication::processEvents();
    QVERIFY(!view()->getTabByPjsipCallId(id));
    // value(0) gives an empty URL when the list is empty, which is the passing case here; first()
    // would need an element.
    QVERIFY2(m_opened.isEmpty(), qPrintable(m_opened.value(0).toString()));

    // The same automation runs for a call the service reports, which shows that the silence above
    // was not due to a faulty setup.
    apply({{"G", callOf({channel("CH", kSoft, 5)}, {party("600")})}});
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().query(), QStringLiteral("n=600"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("ravutest"));
    core::instance()->automationListModel()->clear(true);
}

// The event channel names a call whose channels are on no account of the
// user's: it neither holds the user's call, nor pops up, nor runs an
// automation.
void tst_callModule::foreignCallEventActsOnNothing()
{
    addWatchingAutomation();
    const QJsonObject own = callOf({channel("CH1", kDesk, 6)}, {party("600")});
    apply({{"G1", own}});
    // The call is already up when it is first listed, so one update runs both the incoming and the
    // answered trigger.
    QCOMPARE(m_opened.size(), 2); // incoming, then answered
    m_opened.clear();
    QVERIFY(view()->currentTab());
    // Clears what the first call sent, so that a hold request found below can only stem from the
    // foreign calls.
    accessManager::instance()->clearPendingRequests();
    sentRequests.clear();

    // "G2" is up and "G3" is ringing and answerable. For an account of the user's these would
    // cause a hold and a pop-up.
    apply({{"G1", own},
           {"G2", callOf({channel("CH2", "acc-other", 6)}, {party("700")})},
           {"G3", callOf({channel("CH3", "acc-other", 5, QString(), "1")}, {party("800")})}});
    // The foreign calls do get tabs; what they must not do is change the current tab or act on
    // anything.
    QCOMPARE(tabCount(), 3);
    QCOMPARE(view()->currentTab(), view()->getTabById("G1"));
    QVERIFY2(sentRequests.filter(QStringLiteral("/hold")).isEmpty(), qPrintable(sentRequests.join(", ")));
    QCOMPARE(view()->incomingCallsModel()->size(), 0);
    QVERIFY2(m_opened.isEmpty(), qPrintable(m_opened.value(0).toString()));
    // Gone again: still nothing.
    apply({{"G1", own}});
    QCOMPARE(tabCount(), 1);
    QVERIFY2(m_opened.isEmpty(), qPrintable(m_opened.value(0).toString()));
    // A second call of the user's own, in contrast, runs them and is held once up.
    apply({{"G1", own}, {"G4", callOf({channel("CH4", kDesk, 5, QString(), "1")}, {party("900")})}});
    apply({{"G1", own}, {"G4", callOf({channel("CH4", kDesk, 6)}, {party("900")})}});
    QCOMPARE(sentRequests.filter(QStringLiteral("/channel/CH4/hold")).size(), 1);
    QCOMPARE(m_opened.size(), 2);
    QDesktopServices::unsetUrlHandler(QStringLiteral("ravutest"));
    core::instance()->automationListModel()->clear(true);
}

void tst_callModule::availableDevices()
{
    core* c = core::instance();
    // Starts from 0 so that a change can be seen. A call without local channels leaves the count
    // alone; one with a device of the user's sets it to the number of phone devices.
    c->setAvailableDevicesCount(0);
    apply({{"G", callOf({}, {party("1")})}});
    QCOMPARE(c->availableDevicesCount(), 0);
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("1")})}});
    QCOMPARE(c->availableDevicesCount(), c->phoneDevicesModel()->size());
}

// Replies ------------------------------------------------------------------------------------

void tst_callModule::recordingStarted()
{
    apply({{"G", callOf({channel("CH", kDesk, 6)}, {party("1")})}});
    callTab* tab = view()->getTabById("G");
    // The second argument is the channel id, which picks the tab. A reply for a channel that no
    // tab has must leave this one untouched.
    emit accessManager::instance()->startRecordingFinished(R"({"id":"R1"})", "CH");
    QCOMPARE(tab->recordingId(), QStringLiteral("R1"));
    emit accessManager::instance()->startRecordingFinished(R"({"id":"R2"})", "other");
    QCOMPARE(tab->recordingId(), QStringLiteral("R1"));
    // Has to be announced before the reply is emitted. The test also fails if this exact message
    // does not come, so it checks the warning as well as hiding it. The previous recording id is
    // kept.
    QTest::ignoreMessage(QtDebugMsg, "something is wrong, recording id is empty");
    emit accessManager::instance()->startRecordingFinished("not json", "CH");
    QCOMPARE(tab->recordingId(), QStringLiteral("R1"));
}

void tst_callModule::contactCreated()
{
    const int id = sipId(40);
    emit sipProxy::instance()->sigOutgoingCall(id);
    QCoreApplication::processEvents();
    callTab* tab = view()->getTabByPjsipCallId(id);
    // The last argument is the softphone id as text. It leads back to the tab the contact was
    // created from, which takes the name at once, while the full contact is requested from the
    // service.
    emit accessManager::instance()->createContactFinished(R"({"id":"c9"})", "Jane Roe", QString::number(id));
    QCOMPARE(tab->name(), QStringLiteral("Jane Roe"));
    QVERIFY(tab->existsOnList());
    // Anchored at the start and limited to GET, so requests of other kinds do not enter the count.
    const QRegularExpression contactRequest("^56 GET /contact/");
    QCOMPARE(sentRequests.filter(contactRequest), QStringList{"56 GET /contact/c9"});
    // No id in the reply: nothing to fetch.
    emit accessManager::instance()->createContactFinished("{}", "Other", QString());
    QCOMPARE(sentRequests.filter(contactRequest).size(), 1);
    QCOMPARE(tab->name(), QStringLiteral("Jane Roe"));
}

// Phone accounts and caller ids -----------------------------------------------------------------

void tst_callModule::accounts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("storedDefault");
    QTest::addColumn<QString>("defaultAccount");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("rows");
    // The status comes as text: "200" is read as 200, and "x", which is no number, as 0.
    const QByteArray two = R"([{"id":"a1","name":"soft","label":"This PC","device_type":"SIP","status":"200"},
                              {"id":"a2","name":"desk","label":"Desk","device_type":"SCCP","status":"x"}])";
    QTest::newRow("stored default is an account") << two << "a2"
                                                  << "a2" << true << 2;
    // An unknown stored default is replaced by the first account, and the found flag stays false
    // to tell this apart from a real match.
    QTest::newRow("stored default unknown") << two << "zz"
                                            << "a1" << false << 2;
    // Without accounts nothing can be the default, so the stored id is emptied too. A reply that
    // is no array is treated in the same way.
    QTest::newRow("empty array") << QByteArray("[]") << "a1"
                                 << "" << false << 0;
    QTest::newRow("not an array") << QByteArray(R"({"id":"a1"})") << "a1"
                                  << "" << false << 0;
}

void tst_callModule::accounts()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, storedDefault);
    QFETCH(QString, defaultAccount);
    QFETCH(bool, found);
    QFETCH(int, rows);
    core* c = core::instance();
    c->setDefaultAccountId(storedDefault);
    emit accessManager::instance()->userAccountsFinished(body);
    // The two rows are still those of setAccounts(). The reply is handled in the next turn of the
    // event loop, so the lists must not be checked against it earlier.
    QCOMPARE(c->callModesModel()->size(), 2); // queued: not yet
    QCoreApplication::processEvents();
    QCOMPARE(c->callModesModel()->size(), rows);
    QCOMPARE(c->phoneDevicesModel()->size(), rows);
    QCOMPARE(c->defaultAccountId(), defaultAccount);
    // The corrected default is also written to the stored settings, not only held in memory.
    QCOMPARE(c->readStoredValue("account/defaultAccountId").toString(), defaultAccount);
    QCOMPARE(c->defaultAccountFound(), found);
    // The softphone's settings are requested once when there are accounts, and not at all when
    // there are none.
    QCOMPARE(sentRequests.filter(QRegularExpression("^34 GET /user/provisioning")).size(), rows ? 1 : 0);
    if (!rows)
        return;
    auto* first = qobject_cast<callModeItem*>(c->callModesModel()->getRow(0));
    QCOMPARE(first->id(), QStringLiteral("a1"));
    QCOMPARE(first->name(), QStringLiteral("soft"));
    QCOMPARE(first->label(), QStringLiteral("This PC"));
    QCOMPARE(first->deviceType(), QStringLiteral("SIP"));
    QCOMPARE(first->status(), 200);
    QCOMPARE(qobject_cast<callModeItem*>(c->callModesModel()->getRow(1))->status(), 0);
    deviceItem* device = deviceAt(c->phoneDevicesModel(), 0);
    QCOMPARE(device->accountId(), QStringLiteral("a1"));
    QCOMPARE(device->deviceName(), QStringLiteral("This PC"));
    // The device takes its name and state from the account's label and status and starts without a
    // call: no channel and the softphone id -1.
    QCOMPARE(device->state(), 200);
    QCOMPARE(device->deviceType(), QStringLiteral("SIP"));
    QVERIFY(device->channelId().isEmpty());
    QCOMPARE(device->pjsipCallId(), -1);
    QVERIFY(device->enabled());
}

void tst_callModule::duplicateAccount()
{
    core* c = core::instance();
    emit accessManager::instance()->userAccountsFinished(
        R"([{"id":"a1","label":"First","device_type":"SIP","status":"1"},
            {"id":"a1","label":"Second","device_type":"SCCP","status":"2"}])");
    QCoreApplication::processEvents();
    // The second entry with the same id updates the row: status and device type come from it,
    // while the label stays "First". The phone device keeps the type of the first entry, so the
    // two lists differ here.
    QCOMPARE(c->callModesModel()->size(), 1);
    auto* mode = qobject_cast<callModeItem*>(c->callModesModel()->getRow(0));
    QCOMPARE(mode->label(), QStringLiteral("First"));
    QCOMPARE(mode->status(), 2);
    QCOMPARE(mode->deviceType(), QStringLiteral("SCCP"));
    QCOMPARE(c->phoneDevicesModel()->size(), 1);
    QCOMPARE(deviceAt(c->phoneDevicesModel(), 0)->deviceType(), QStringLiteral("SIP"));
}

void tst_callModule::accountStatus()
{
    core* c = core::instance();
    // init() builds new rows for each test, so these pointers hold only as long as the account
    // list is not rebuilt.
    auto* soft = qobject_cast<callModeItem*>(c->callModesModel()->find(kSoft));
    auto* desk = qobject_cast<callModeItem*>(c->callModesModel()->find(kDesk));
    emit m_websocket->websocketAccountStatusChanged({{"pbx_account_id", kDesk}, {"status", "4"}});
    QCOMPARE(desk->status(), 4);
    // A status for an unknown account changes no row.
    emit m_websocket->websocketAccountStatusChanged({{"pbx_account_id", "nobody"}, {"status", "9"}});
    QCOMPARE(desk->status(), 4);
    QCOMPARE(soft->status(), 0);

    // The softphone's registration, on the softphone's account only.
    emit sipProxy::instance()->sigStatusChanged(100);
    // Registration changes come from the softphone and are queued, unlike the websocket's status
    // above.
    QCoreApplication::processEvents();
    QCOMPARE(soft->status(), 100);
    emit sipProxy::instance()->sigStatusChanged(200);
    QCoreApplication::processEvents();
    QCOMPARE(soft->status(), 200);
    QCOMPARE(desk->status(), 4);
}

void tst_callModule::callerIds_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("forced");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("checked"); // the one checked identifier, "" for none
    const QByteArray two =
        R"([{"id":"d1","label":"Main line","e164":"4822100","pbx_user_id":"","type":"company","ast_language_id":"en"},
                              {"id":"d2","label":"","e164":"4822199","pbx_user_id":"1","type":"direct","ast_language_id":"pl"}])";
    // The first row, "As profile", is added by the program under the id "0". The second number has
    // an empty label, so its number is shown as its name.
    const QStringList names = {"As profile", "Main line", "4822199"};
    QTest::newRow("as profile") << two << "0" << names << "0";
    QTest::newRow("forced number") << two << "d2" << names << "d2";
    // No row matches the forced id, so none is checked, and the choice does not fall back to "As
    // profile".
    QTest::newRow("forced number no row has") << two << "d7" << names << "";
    // An unreadable reply still leaves the "As profile" row, so the user has one choice.
    QTest::newRow("not an array") << QByteArray("oops") << "0" << QStringList{"As profile"} << "0";
}

void tst_callModule::callerIds()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, forced);
    QFETCH(QStringList, names);
    QFETCH(QString, checked);
    core* c = core::instance();
    // Set before the list arrives, because the test expects the rows to come with the right one
    // already checked.
    c->setForceCalleridPbxDidId(forced);
    emit accessManager::instance()->cidListFinished(body);
    QCoreApplication::processEvents();
    listModel* cids = c->cidModel();
    QStringList shown;
    QStringList radios;
    for (listItem* row : cids->rows()) {
        auto* cid = qobject_cast<cidItem*>(row);
        shown.append(cid->name());
        if (cid->radioChecked())
            radios.append(cid->id());
    }
    QCOMPARE(shown, names);
    // Comparing whole lists also catches a second checked row, which a look at the expected one
    // alone would miss.
    QCOMPARE(radios, checked.isEmpty() ? QStringList() : QStringList{checked});
    // Three names mean that the reply held both numbers; only then is there a "d2" to look at.
    if (names.size() > 2) {
        auto* d2 = qobject_cast<cidItem*>(cids->find("d2"));
        QCOMPARE(d2->e164(), QStringLiteral("4822199"));
        QCOMPARE(d2->userId(), QStringLiteral("1"));
        QCOMPARE(d2->type(), QStringLiteral("direct"));
        QCOMPARE(d2->language(), QStringLiteral("pl"));
    }
}

QTEST_MAIN(tst_callModule)
#include "tst_callmodule.moc"
