/*
 * Drives the real models, the REST client, the SIP proxy and the feature modules on behalf of QML
 * tests, with a local service as the server. A run begins with startService, which publishes the
 * deployment that the REST client reads, and signIn then fetches tokens and the user's id through
 * that service. Row helpers cast the plain QObject pointers they get from QML and do nothing, or
 * return null or false, when the type is wrong. startProgram combines sign-in with startModules,
 * which routes Qt messages and installer launches into logs that outlive the modules.
 */
#include "testhooks.h"

#include "accessmanager.h"
#include "callstabview.h"
#include "core.h"
#include "deployment.h"
#include "fakesipengine.h"
#include "installerlauncher.h"
#include "democompany.h"
#include "localservice.h"
#include "mainwindow.h"
#include "nativeevents.h"
#include "models/automationitem.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "models/ciditem.h"
#include "models/contactitem.h"
#include "models/deviceitem.h"
#include "models/historyitem.h"
#include "models/localchannelcontainer.h"
#include "models/messageitem.h"
#include "models/roomtab.h"
#include "roomstabview.h"
#include "settings.h"
#include "sip/sipproxy.h"
#include "websocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>

testHooks::testHooks(QObject* parent) : QObject(parent) {}

// The order matters: the modules go first while the service can still answer them, and the service
// stops before the directory it was given is deleted.
testHooks::~testHooks()
{
    stopModules();
    if (m_service)
        m_service->stop();
    if (!m_stateDir.isEmpty())
        QDir(m_stateDir).removeRecursively();
}

// Returns true only when the service runs and the deployment in use names its address. A failed
// start drops m_service, so the null checks in the other methods treat the service as absent.
bool testHooks::startService()
{
    // The process id keeps test programs running side by side out of each other's state: process
    // 4321 gets a directory ending in ravu-qml-service-4321. The path is stored before the start,
    // so the destructor also cleans up after a failed one.
    m_stateDir =
        QDir::tempPath() + QStringLiteral("/ravu-qml-service-") + QString::number(QCoreApplication::applicationPid());
    ravuservice::Settings settings;
    settings.stateDir = m_stateDir;
    settings.demoPassword = QStringLiteral("demo-pass");
    m_service = std::make_unique<ravuservice::LocalService>(settings);
    QString error;
    if (!m_service->start(&error)) {
        qWarning() << "the local service did not start:" << error;
        m_service.reset();
        return false;
    }
    // The variable has to be set before the first use of deployment::instance(). The comparison
    // below detects an earlier read, since the base URL then differs from the service's.
    qputenv("RAVU_DEPLOYMENT", m_service->deploymentFile().toLocal8Bit());
    if (deployment::instance().apiBaseUrl() != QUrl(m_service->baseUrl())) {
        qWarning() << "the deployment was read before the service wrote it";
        return false;
    }
    return true;
}

// The label is passed twice, as the second and the third constructor argument, so a test can't
// tell the two texts apart by value.
void testHooks::addCallMode(const QString& identifier, const QString& label, int status)
{
    auto* item = new callModeItem(identifier, label, label, core::instance()->callModesModel());
    item->setStatus(status);
    core::instance()->callModesModel()->appendRow(item);
}

void testHooks::addCid(const QString& identifier, const QString& name, bool radioChecked)
{
    auto* item = new cidItem(core::instance()->cidModel());
    item->setIdentifier(identifier);
    item->setName(name);
    item->setRadioChecked(radioChecked);
    core::instance()->cidModel()->appendRow(item);
}

void testHooks::clearRows()
{
    core::instance()->callModesModel()->clear(true);
    core::instance()->cidModel()->clear(true);
}

// Unlike applyFields, this writes every field: a key missing from the map gives an empty string, 0
// or false. The call modes named in accountIds must have been added before, because they are
// looked up by identifier here.
void testHooks::addAutomation(const QVariantMap& fields, const QStringList& accountIds)
{
    listModel* list = core::instance()->automationListModel();
    auto* item = new automationItem(list);
    item->setName(fields.value(QStringLiteral("name")).toString());
    item->setWebUrl(fields.value(QStringLiteral("webUrl")).toString());
    item->setAppUrl(fields.value(QStringLiteral("appUrl")).toString());
    item->setAppArgs(fields.value(QStringLiteral("appArgs")).toString());
    item->setActionType(fields.value(QStringLiteral("actionType")).toInt());
    item->setLaunchInBackground(fields.value(QStringLiteral("launchInBackground")).toBool());
    item->setViewOnCallTab(fields.value(QStringLiteral("viewOnCallTab")).toBool());
    item->setTriggerOnIncomingCall(fields.value(QStringLiteral("triggerOnIncomingCall")).toBool());
    item->setTriggerOnOutgoingCall(fields.value(QStringLiteral("triggerOnOutgoingCall")).toBool());
    item->setTriggerOnIncomingCallAnswer(fields.value(QStringLiteral("triggerOnIncomingCallAnswer")).toBool());
    item->setTriggerOnOutgoingCallAnswer(fields.value(QStringLiteral("triggerOnOutgoingCallAnswer")).toBool());
    item->setTriggerOnCallHangup(fields.value(QStringLiteral("triggerOnCallHangup")).toBool());
    item->setTriggerOnOutgoingCallNoAnswer(fields.value(QStringLiteral("triggerOnOutgoingCallNoAnswer")).toBool());
    listModel* modes = core::instance()->callModesModel();
    for (const QString& id : accountIds) {
        auto* mode = qobject_cast<callModeItem*>(modes->find(id));
        // An identifier without a matching call mode is skipped silently, so the automation may
        // end up with fewer accounts than were asked for.
        if (!mode)
            continue;
        // The original row stays in the global list, so the automation gets a row of its own with
        // the same values. The status is copied once, and a later setStatus on the original isn't
        // carried over by this code.
        auto* copy = new callModeItem(mode->id(), mode->name(), mode->label(), item->selectedAccounts());
        copy->setStatus(mode->status());
        item->selectedAccounts()->appendRow(copy);
    }
    // Appending comes last, so whatever reacts to the new row finds its fields and accounts
    // already filled in.
    list->appendRow(item);
}

void testHooks::clearAutomations()
{
    core::instance()->automationListModel()->clear(true);
}

// A card such as {name: "Desk", inputs: 1} becomes a device with one input and, as the missing key
// converts to 0, no outputs.
void testHooks::useSoundCards(const QVariantList& cards)
{
    using namespace sipengine;
    std::vector<AudioDevice> devices;
    for (const QVariant& card : cards) {
        const QVariantMap map = card.toMap();
        AudioDevice device;
        device.name = map.value(QStringLiteral("name")).toString().toStdString();
        // The name doubles as the id, so cards need different names to be told apart by id.
        device.id = device.name;
        device.inputCount = map.value(QStringLiteral("inputs")).toUInt();
        device.outputCount = map.value(QStringLiteral("outputs")).toUInt();
        devices.push_back(device);
    }
    // The list is captured by value because the factory is kept after this function returns. Each
    // engine it makes is handed the same devices.
    sipProxy::setEngineFactory([devices] {
        auto engine = std::make_unique<FakeEngine>();
        engine->setDevices(devices, 0, 0);
        return std::unique_ptr<Engine>(std::move(engine));
    });
    // The restart follows the factory change so that the new factory is in place when the proxy
    // starts again.
    sipProxy::instance()->restart();
}

// Values still held in memory are synced first, otherwise the file could lag behind them. A file
// that can't be opened gives an empty string, the same as an empty file.
QString testHooks::settingsFileText() const
{
    syncSettings();
    QFile file(core::instance()->dataPath() + QStringLiteral("/settings.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

namespace {

// The fields the tests give, by the row's setter names without "set".
void applyFields(callTab* row, const QVariantMap& f)
{
    // The three helpers call a setter only when its key is present, so a map of just {hold: true}
    // changes hold and leaves the rest of the row alone. A key that none of the calls below names
    // is ignored without a warning.
    const auto text = [&](const char* key, void (callTab::*set)(const QString&)) {
        if (f.contains(QLatin1String(key)))
            (row->*set)(f.value(QLatin1String(key)).toString());
    };
    const auto number = [&](const char* key, void (callTab::*set)(int)) {
        if (f.contains(QLatin1String(key)))
            (row->*set)(f.value(QLatin1String(key)).toInt());
    };
    const auto flag = [&](const char* key, void (callTab::*set)(bool)) {
        if (f.contains(QLatin1String(key)))
            (row->*set)(f.value(QLatin1String(key)).toBool());
    };
    text("id", &callTab::setId);
    text("name", &callTab::setName);
    text("callNumber", &callTab::setCallNumber);
    text("channelId", &callTab::setChannelId);
    text("accountId", &callTab::setAccountId);
    text("atxferId", &callTab::setAtxferId);
    text("callRecordingId", &callTab::setCallRecordingId);
    // This id is text on a callTab, whereas the deviceItem overload below converts the same key to
    // an integer.
    text("pjsipCallId", &callTab::setPjsipCallId);
    text("did", &callTab::setDid);
    text("diversion", &callTab::setDiversion);
    number("channelStatus", &callTab::setChannelStatus);
    number("callDirection", &callTab::setCallDirection);
    number("callTalkTime", &callTab::setCallTalkTime);
    number("remoteCount", &callTab::setRemoteCount);
    number("callRecordingDuration", &callTab::setCallRecordingDuration);
    flag("existsOnList", &callTab::setExistsOnList);
    flag("hold", &callTab::setHold);
    flag("internalMute", &callTab::setInternalMute);
}

void applyFields(deviceItem* device, const QVariantMap& f)
{
    if (f.contains(QStringLiteral("name")))
        device->setName(f.value(QStringLiteral("name")).toString());
    if (f.contains(QStringLiteral("channelId")))
        device->setChannelId(f.value(QStringLiteral("channelId")).toString());
    if (f.contains(QStringLiteral("accountId")))
        device->setAccountId(f.value(QStringLiteral("accountId")).toString());
    if (f.contains(QStringLiteral("pjsipCallId")))
        device->setPjsipCallId(f.value(QStringLiteral("pjsipCallId")).toInt());
    if (f.contains(QStringLiteral("enabled")))
        device->setEnabled(f.value(QStringLiteral("enabled")).toBool());
}

} // namespace

// The tab is filled through setCallTab before it is appended, so the view never receives a blank
// row. The returned pointer is what tests pass back to setCallTab, addTabDevice and the other tab
// methods.
QObject* testHooks::addCallTab(QObject* view, const QVariantMap& fields)
{
    auto* tabs = qobject_cast<callsTabView*>(view);
    if (!tabs)
        return nullptr;
    auto* tab = new callTab(tabs);
    setCallTab(tab, fields);
    tabs->appendTabByApi(tab);
    return tab;
}

// Changes only the given fields, then refreshes the row once after all of them are set rather than
// once for each.
void testHooks::setCallTab(QObject* tab, const QVariantMap& fields)
{
    auto* row = qobject_cast<callTab*>(tab);
    if (!row)
        return;
    applyFields(row, fields);
    row->refresh();
}

void testHooks::addTabDevice(QObject* tab, const QString& which, const QVariantMap& fields)
{
    auto* row = qobject_cast<callTab*>(tab);
    if (!row)
        return;
    // Anything other than "ringing" or "move" selects the local devices, so a misspelt name ends
    // up there too.
    localChannelContainer* container = which == QLatin1String("ringing") ? row->ringingDevices()
                                       : which == QLatin1String("move")  ? row->moveDevices()
                                                                         : row->localDevices();
    auto* device = new deviceItem(container);
    // These defaults are set before applyFields so that the map can override them. A device given
    // only a name is enabled and has the call id -1.
    device->setEnabled(true);
    device->setPjsipCallId(-1);
    applyFields(device, fields);
    container->appendRow(device);
    // The tab is refreshed after the append, when its container already holds the new device.
    row->refresh();
}

bool testHooks::transferBlocked(QObject* tab) const
{
    auto* row = qobject_cast<callTab*>(tab);
    return row && row->transferBlocked();
}

// The same row object goes into the incoming model, not a copy, so a later setCallTab on it
// concerns both lists.
void testHooks::addIncomingCall(QObject* view, QObject* tab)
{
    auto* tabs = qobject_cast<callsTabView*>(view);
    auto* row = qobject_cast<callTab*>(tab);
    if (tabs && row)
        tabs->incomingCallsModel()->appendRow(row);
}

void testHooks::removeCallTab(QObject* view, QObject* tab)
{
    auto* tabs = qobject_cast<callsTabView*>(view);
    auto* row = qobject_cast<callTab*>(tab);
    if (tabs && row)
        tabs->removeTab(row);
}

// The empty argument names no tab to keep, so all of them are cleared.
void testHooks::clearCallTabs(QObject* view)
{
    auto* tabs = qobject_cast<callsTabView*>(view);
    if (tabs)
        tabs->clearExcept({});
}

void testHooks::addHistory(const QString& srcNumber, const QString& dstNumber, const QString& direction)
{
    listModel* model = core::instance()->callsHistoryModel();
    auto* item = new historyItem(model);
    // The identifier uses the count before the append: an empty list gives h0, and a list of two
    // rows gives h2.
    item->setIdentifier(QStringLiteral("h%1").arg(model->count()));
    item->setSrcNumber(srcNumber);
    item->setDstNumber(dstNumber);
    item->setDirection(direction);
    model->appendRow(item);
}

void testHooks::clearCallRows()
{
    core::instance()->callsHistoryModel()->clear(true);
    core::instance()->automationListModel()->clear(true);
}

void testHooks::setSoftphone(const QString& accountId, bool available)
{
    sipProxy::instance()->setProvisioned(accountId, available);
}

// The links are context properties of the engine's root context, so setEngine must have been
// called; until then the call does nothing.
void testHooks::setBrandLinks(const QString& administration, const QString& manuals, const QString& support)
{
    if (!m_engine)
        return;
    QQmlContext* context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("ADMINISTRATION_URL"), administration);
    context->setContextProperty(QStringLiteral("MANUALS_URL"), manuals);
    context->setContextProperty(QStringLiteral("SUPPORT_URL"), support);
}

// Port 0 lets the system choose a free port. The server is a member and keeps listening, so
// repeated calls return the same number.
int testHooks::listeningPort()
{
    if (!m_listening.isListening())
        m_listening.listen(QHostAddress::LocalHost, 0);
    return m_listening.serverPort();
}

// Binding briefly yields a port number that was free a moment ago. Once the probe is closed
// nothing listens there, which holds for as long as no other program takes the port.
int testHooks::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

QString testHooks::restProxy() const
{
    const QNetworkProxy proxy = accessManager::instance()->proxy();
    if (proxy.type() == QNetworkProxy::DefaultProxy)
        return QStringLiteral("default");
    return proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
}

// Sends two requests in turn, login and then profile, and runs the event loop for up to five
// seconds for each. A timeout, an answer without an access token or a profile without an id gives
// false.
bool testHooks::signIn()
{
    if (!m_service)
        return false;
    accessManager* network = accessManager::instance();
    // The spy is connected before the request goes out, so even an answer signalled at once is
    // recorded.
    QSignalSpy finished(network, &accessManager::authorisationFinished);
    network->authorisationRequest(m_service->demoLogin(), m_service->demoPassword());
    if (!finished.wait(5000))
        return false;
    // The first argument of the first signal is parsed as the answer's body. Text that isn't JSON
    // gives an empty object, hence an empty token, and the check below then ends the sign-in.
    const QJsonObject object = QJsonDocument::fromJson(finished.first().first().toByteArray()).object();
    // Both tokens are stored before the profile is requested, as that request is made on behalf of
    // the signed-in user.
    network->setAccessToken(object.value(QStringLiteral("access_token")).toString().toUtf8());
    network->setRefreshToken(object.value(QStringLiteral("refresh_token")).toString().toUtf8());
    network->setAuthWaiting(false);
    if (network->accessToken().isEmpty())
        return false;
    QSignalSpy profile(network, &accessManager::profileFinished);
    network->profileRequest();
    if (!profile.wait(5000))
        return false;
    // The id has to be a JSON string: a bare number such as 7 converts to an empty string, and the
    // method then returns false.
    const QString id =
        QJsonDocument::fromJson(profile.first().first().toByteArray()).object().value(QStringLiteral("id")).toString();
    core::instance()->setOwnUserId(id);
    return !id.isEmpty();
}

// Refuses to run without the service or while modules exist, so stopProgram has to come between
// two starts. The result tells whether the final slot could be invoked, not whether the modules
// finished loading.
bool testHooks::startProgram(QObject* root)
{
    if (!m_service || m_modules)
        return false;
    // Replaces any factory set by useSoundCards, so engines made from here on have no devices from
    // that call.
    sipProxy::setEngineFactory([] { return std::unique_ptr<sipengine::Engine>(new sipengine::FakeEngine()); });
    core* c = core::instance();
    // The channel is created once and kept on the state holder, so a second start after
    // stopProgram reuses it. It exists before the modules are built.
    if (!c->websocket)
        c->websocket = new websocket(m_engine);
    if (!signIn())
        return false;
    // The token comes from the signIn just above, so this can't move ahead of it.
    c->websocket->setToken(accessManager::instance()->accessToken());
    startModules(root);
    c->setAuthorised(true);
    // what the sign-in starts once its delay has run
    return QMetaObject::invokeMethod(m_modules.get(), "authorisationFinished");
}

// The state flags are lowered while the modules still exist, so they can react before they are
// deleted. The tokens and the websocket are left as they are.
void testHooks::stopProgram()
{
    core::instance()->setAuthorised(false);
    core::instance()->setContentLoaded(false);
    stopModules();
}

// The method is compared exactly, so "GET" matches and "get" doesn't. Paths keep the order of the
// service's record, and a path requested twice appears twice.
QVariantList testHooks::requestPaths(const QString& method) const
{
    QVariantList paths;
    if (!m_service)
        return paths;
    const QList<ravuservice::RecordedRequest> requests = m_service->requests();
    for (const ravuservice::RecordedRequest& request : requests) {
        if (request.method == method)
            paths.append(request.path);
    }
    return paths;
}

void testHooks::clearRequests()
{
    if (m_service)
        m_service->clearRequests();
}

// Sets one fault for the service as a whole, whereas failRoute and nonJsonRoute bind theirs to a
// method and a pattern. clearFaults is there to lift them between tests.
void testHooks::failNext(int status, int times)
{
    if (!m_service)
        return;
    ravuservice::Fault fault;
    fault.status = status;
    fault.times = times;
    m_service->setGlobalFault(fault);
}

void testHooks::failRoute(const QString& method, const QString& pattern, int status)
{
    if (!m_service)
        return;
    ravuservice::Fault fault;
    fault.status = status;
    m_service->setFault(method, pattern, fault);
}

void testHooks::nonJsonRoute(const QString& method, const QString& pattern)
{
    if (!m_service)
        return;
    ravuservice::Fault fault;
    fault.action = ravuservice::Fault::Action::NonJsonBody;
    m_service->setFault(method, pattern, fault);
}

void testHooks::clearFaults()
{
    if (m_service)
        m_service->clearFaults();
}

void testHooks::addRoom(QObject* tabs, const QString& identifier, const QString& name, const QString& ownerId)
{
    auto* view = qobject_cast<roomsTabView*>(tabs);
    if (!view)
        return;
    auto* tab = new roomTab;
    tab->setIdentifier(identifier);
    tab->setName(name);
    tab->setOwnerId(ownerId);
    view->appendTab(tab);
}

// Does nothing when the room doesn't exist, so addRoom comes first. The identifier and the contact
// id differ on purpose: user "7" gets the row identifier "7_user" and the contact id "7".
void testHooks::addRoomUser(QObject* tabs, const QString& roomId, const QString& userId, const QString& name,
                            const QString& surname, const QString& extension)
{
    auto* view = qobject_cast<roomsTabView*>(tabs);
    roomTab* tab = view ? view->findTab(roomId) : nullptr;
    if (!tab)
        return;
    // This row lives on the stack and is gone on return, so the room must not hold on to its
    // address.
    contactItem directoryRow(userId + QStringLiteral("_user"));
    directoryRow.setContactId(userId);
    directoryRow.setContactName(name);
    directoryRow.setContactSurname(surname);
    directoryRow.setExtensionNumber(extension);
    tab->addUser(&directoryRow);
}

void testHooks::addRoomMessage(QObject* tabs, const QString& roomId, const QString& identifier, const QString& name,
                               const QString& content, bool live)
{
    auto* view = qobject_cast<roomsTabView*>(tabs);
    roomTab* tab = view ? view->findTab(roomId) : nullptr;
    if (!tab)
        return;
    auto* row = new messageItem;
    // Surname and time are the same on each row made here, so tests tell messages apart by
    // identifier, name or content.
    row->setIdentifier(identifier);
    row->setName(name);
    row->setSurname(QStringLiteral("Doe"));
    row->setContent(content);
    row->setTime(QStringLiteral("2026.01.02 10:00:00"));
    // The expected count goes up before the message is added, so addMessage already sees the new
    // total: with 3 expected, a live line makes it 4.
    if (live)
        tab->setExpectedMessagesCount(tab->expectedMessagesCount() + 1);
    tab->addMessage(row);
}

void testHooks::setRoomState(QObject* tabs, const QString& roomId, bool end, bool blocked)
{
    auto* view = qobject_cast<roomsTabView*>(tabs);
    roomTab* tab = view ? view->findTab(roomId) : nullptr;
    if (!tab)
        return;
    tab->setEnd(end);
    tab->setBlocked(blocked);
}

void testHooks::clearRooms(QObject* tabs)
{
    if (auto* view = qobject_cast<roomsTabView*>(tabs))
        view->clear();
}

namespace {

// A static inside a function is built on first use, so the message handler can append to it at
// whatever moment a message arrives.
QStringList& missingConnectionLog()
{
    static QStringList log;
    return log;
}
QtMessageHandler previousHandler = nullptr;

// Keeps only warnings with the given prefix, but passes every message on to the handler that was
// installed before, so normal output isn't lost.
void recordMissingConnection(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QML connection missing:")))
        missingConnectionLog().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// Records the packages the updater would start instead of starting them.
class recordingLauncher : public InstallerLauncher {
public:
    // Reports success without starting anything, so the calling code carries on as after a real
    // launch.
    bool launch(const QString& packagePath) override
    {
        launched.append(packagePath);
        return true;
    }
    QStringList launched;
};

// One static instance serves the whole run, because setInstance receives its address and it has to
// outlive the modules.
recordingLauncher& launcher()
{
    static recordingLauncher instance;
    return instance;
}

} // namespace

// Old modules are deleted before the logs are emptied, so nothing they do while closing shows up
// in the new run. The launcher and the message handler are in place before the window controller
// is built, because its constructor may already emit warnings.
void testHooks::startModules(QObject* root)
{
    stopModules();
    missingConnectionLog().clear();
    launcher().launched.clear();
    InstallerLauncher::setInstance(&launcher());
    QtMessageHandler previous = qInstallMessageHandler(recordMissingConnection);
    // On a second call Qt returns this same handler as the previous one. Storing it would make
    // recordMissingConnection call itself without end.
    if (previous != recordMissingConnection)
        previousHandler = previous;
    m_modules = std::make_unique<mainWindow>(root);
}

// Harmless when no modules exist, which is why the destructor and startModules call it
// unconditionally.
void testHooks::stopModules()
{
    m_modules.reset();
}

// The log survives stopModules and is emptied only by the next startModules, so it can be read
// after the modules are gone.
QStringList testHooks::missingConnections() const
{
    return missingConnectionLog();
}

// An object that isn't a QWindow is passed on as null.
void testHooks::watchMainWindow(QObject* window)
{
    nativeEvents::instance()->setWindow(qobject_cast<QWindow*>(window));
}

void testHooks::setDownloadPacing(int chunkBytes, int delayMs)
{
    if (m_service)
        m_service->demo().setPacing({chunkBytes, delayMs});
}

QString testHooks::downloadsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// A file that was never there counts as removed, so tests can clean up without checking first;
// false means that the file exists and couldn't be deleted.
bool testHooks::removeFile(const QString& path)
{
    return !QFile::exists(path) || QFile::remove(path);
}

// Gives 40 lower-case hex digits, or an empty string when the file can't be opened. The hash reads
// from the open file itself, so a large download isn't loaded into memory as a whole.
QString testHooks::fileSha1(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QStringList testHooks::launchedInstallers() const
{
    return launcher().launched;
}

// The leading :: picks the global function of the same name; without it the method would call
// itself.
void testHooks::removeSetting(const QString& key)
{
    ::removeSetting(key);
}

QVariant testHooks::readSetting(const QString& key) const
{
    // Byte-array values as their text, which QML compares as a string.
    const QVariant value = ::readSetting(key);
    // Other types are returned unchanged, so a number or a boolean reaches QML as the type in
    // which it was read.
    if (value.type() == QVariant::ByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value;
}
