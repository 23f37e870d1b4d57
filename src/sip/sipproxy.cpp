/*
 * Drives one SIP engine for the softphone: creates and destroys it, registers the provisioned
 * account, places and answers calls, plays tones and picks sound devices. restart() has to come
 * first, because provisioning data is applied to an engine that already exists. Engine events come
 * back through the account listener into the calls and tones maps and leave as signals. m_lock
 * guards those maps, the pending outgoing call and the host addresses, and is released before a
 * call is placed or a signal emitted.
 */
#include "sipproxy.h"

#include "accessmanager.h"
#include "callstabview.h"
#include "calltab.h"
#include "core.h"
#include "deployment.h"
#include "dropdownitem.h"
#include "functions.h"
#include "listmodel.h"
#include "logcategories.h"
#include "sipengine.h"
#include "sipmediaplayer.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSysInfo>

using namespace sipengine;

namespace {

// Function-local, so the factory is constructed on first use, whatever the order in which other
// translation units initialise. An empty factory makes restart() choose the Linphone engine.
sipProxy::EngineFactory& engineFactory()
{
    static sipProxy::EngineFactory factory;
    return factory;
}

// Only a JSON string counts. A missing key, a null or a number yields an empty text, which
// sipSettingsFinished() treats as a missing setting.
QString jsonText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

QString reasonOf(const Status& st)
{
    return QString::fromStdString(st.reason);
}

// Each text serves twice: as the first part of a key in m_tones and as the base name of a WAV file
// in the tones folder. Changing one means renaming its file too.
const char* const kBusy = "callBusyTone";
const char* const kDisconnect = "callDisconnectTone";
const char* const kOutgoing = "callOutgoingTone";
const char* const kIncoming = "callIncomingTone";
const char* const kWaiting = "callWaitingTone";

// Joins tone and call, so that two calls can play the same tone side by side: callBusyTone for
// call 1002 gives callBusyTone1002.
QString toneKey(const char* prefix, int internalCallId)
{
    return QLatin1String(prefix) + QString::number(internalCallId);
}

} // namespace

sipProxy* sipProxy::instance()
{
    static sipProxy instance;
    return &instance;
}

sipProxy::sipProxy() : QObject(nullptr), m_account(this)
{
    // Queued delivery runs the slots from the event loop, not inside the emitter. The device slot
    // reads both indexes when it runs, so changes made in a row, as in refreshAudioDevices(), are
    // complete by then. The cast is needed because combining the two flags yields an int.
    const auto mode = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(accessManager::instance(), &accessManager::sipSettingsFinished, this, &sipProxy::sipSettingsFinished, mode);
    connect(core::instance(), &core::currentInputDeviceIndexChanged, this, &sipProxy::resetPlaybackAndCaptureDevice,
            mode);
    connect(core::instance(), &core::currentOutputDeviceIndexChanged, this, &sipProxy::resetPlaybackAndCaptureDevice,
            mode);
}

sipProxy::~sipProxy()
{
    cleanup();
}

void sipProxy::setProvisioned(const QString& accountId, bool available)
{
    m_accountId = accountId;
    m_available = available;
}

void sipProxy::setEngineFactory(EngineFactory factory)
{
    engineFactory() = std::move(factory);
}

// ---- life cycle

void sipProxy::restart()
{
    // Drops the old engine with its calls and tones. Provisioning has to run again before the new
    // engine has an account.
    cleanup();
    EngineFactory& factory = engineFactory();
    m_engine = factory ? factory() : createLinphoneEngine();
    if (m_engine) {
        // The listener is in place before create(), so events raised during creation already have
        // a receiver.
        m_engine->setListener(&m_account);
        const Status st = m_engine->create();
        if (!st.ok())
            qCCritical(lcSip) << "creating the SIP library failed:" << reasonOf(st);
    }
    emit sigRestarted();
}

void sipProxy::prepareEngine()
{
    if (!engineFactory())
        sipengine::preloadLinphoneEngine();
}

void sipProxy::clean()
{
    cleanup();
    emit sigCleaned();
}

void sipProxy::cleanup()
{
    m_available = false;
    // The maps are emptied under the lock but their contents deleted later. Callbacks that fire
    // while the engine shuts down can therefore take m_lock and find no call or tone, while the
    // local maps keep the objects alive until the engine is gone.
    QMap<int, SipCall*> calls;
    QMap<QString, sipMediaPlayer*> tones;
    {
        QMutexLocker lock(&m_lock);
        calls.swap(m_calls);
        tones.swap(m_tones);
        m_hostAddresses.clear();
    }
    // Without the abort, a late answer for the old host could fill m_hostAddresses after a restart
    // with another server.
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    // The engine goes first: once it is destroyed no callback can still hold
    // a call or a player. It ends the calls that are still up.
    if (m_engine) {
        const LibState state = m_engine->state();
        if (state != LibState::NotCreated && state != LibState::Closing)
            m_engine->destroy();
        m_engine.reset();
    }
    for (sipMediaPlayer* player : qAsConst(tones)) {
        // Must precede the delete: the engine is already destroyed, so the player may no longer
        // use its pointer to stop the tone.
        player->detach();
        delete player;
    }
    qDeleteAll(calls);
}

// ---- provisioning

void sipProxy::sipSettingsFinished(const QByteArray& data)
{
    // Broken JSON parses to an empty object and so ends in the same early return as missing
    // settings.
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    m_settings.hostname = jsonText(object, "hostname");
    m_settings.username = jsonText(object, "username");
    m_settings.password = jsonText(object, "password");
    m_settings.port = jsonToInt(object.value(QLatin1String("port")));
    m_settings.srtp = jsonText(object, "srtp");
    m_settings.transport = jsonText(object, "transport").toUpper();
    const QString accountId = jsonText(object, "pbx_account_id");

    // All six settings are required; one empty text or a port that isn't positive counts as no
    // account. The account id is not among them.
    if (m_settings.hostname.isEmpty() || m_settings.username.isEmpty() || m_settings.password.isEmpty() ||
        m_settings.srtp.isEmpty() || m_settings.transport.isEmpty() || m_settings.port <= 0) {
        qCDebug(lcSip) << "No sip account provisioned. Skipping pjsip.";
        return;
    }

    core* c = core::instance();
    // A default that was already found is kept. This comes before the engine check, so the id is
    // set even if no engine came up.
    if (!accountId.isEmpty() && !c->defaultAccountFound()) {
        c->setDefaultAccountId(accountId);
        c->setDefaultAccountFound(true);
    }

    if (!m_engine) {
        qCCritical(lcSip) << "the SIP library was not created";
        return;
    }

    EngineConfig config;
    config.userAgent = (QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('/') + QSysInfo::prettyProductName())
                           .toStdString();
    config.noVad = true;
    config.tlsCaFile = tlsCaFile();
    // The steps from here build on each other: init, transports, start, account. The first failure
    // ends provisioning before m_available is set.
    Status st = m_engine->init(config);
    if (!st.ok()) {
        qCCritical(lcSip) << "initialising the SIP library failed:" << reasonOf(st);
        return;
    }
    for (TransportKind kind : {TransportKind::Udp, TransportKind::Tcp, TransportKind::Tls}) {
        st = m_engine->createTransport(kind, 0);
        if (!st.ok()) {
            qCCritical(lcSip) << "creating a SIP transport failed:" << reasonOf(st);
            return;
        }
    }
    st = m_engine->start();
    if (!st.ok()) {
        qCCritical(lcSip) << "starting the SIP library failed:" << reasonOf(st);
        return;
    }

    // Comes before the account is created, so that the server's addresses are known, or at least
    // being looked up, when calls can arrive.
    resolveProvisionedHost();

    AccountConfig account;
    const QString transport = m_settings.transport.toLower();
    // User 201 on host H with port 5061 and TLS gives the id sip:201@H and the registrar
    // sip:H:5061;transport=tls. One arg() call with both texts fills them in a single pass, so a
    // percent sign in the user name isn't taken for a placeholder.
    account.idUri = QStringLiteral("sip:%1@%2").arg(m_settings.username, m_settings.hostname).toStdString();
    account.registrarUri = QStringLiteral("sip:%1:%2;transport=%3")
                               .arg(m_settings.hostname)
                               .arg(m_settings.port)
                               .arg(transport)
                               .toStdString();
    account.credential.scheme = "digest";
    account.credential.realm = "*";
    account.credential.username = m_settings.username.toStdString();
    account.credential.password = m_settings.password.toStdString();
    // Any text other than yes or prefer, in whatever case, means no SRTP; an empty one was already
    // turned away above.
    if (m_settings.srtp.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        account.srtp = SrtpUse::Mandatory;
    else if (m_settings.srtp.compare(QLatin1String("prefer"), Qt::CaseInsensitive) == 0)
        account.srtp = SrtpUse::Optional;
    else
        account.srtp = SrtpUse::Disabled;
    account.mediaDscp = 46;
    st = m_engine->createAccount(account);
    if (!st.ok()) {
        qCCritical(lcSip) << "creating the SIP account failed:" << reasonOf(st);
        return;
    }

    m_accountId = accountId;
    m_available = true;
    refreshAudioDevices();
}

// Returns the path of the PEM file. On failure the path is empty and provisioning carries on
// without one.
std::string sipProxy::tlsCaFile()
{
    // The TLS transport trusts what the program trusts for HTTPS. The engine
    // reads a PEM file; certificates are public, a scratch folder will do.
    const QList<QSslCertificate> cas = deployment::instance().restConfiguration().caCertificates();
    if (cas.isEmpty())
        return std::string();
    // The folder is a member because QTemporaryDir deletes it on destruction, while the engine
    // needs the file after this method returns. Later provisioning runs reuse the folder and
    // replace ca.pem.
    if (!m_caDir)
        m_caDir.reset(new QTemporaryDir);
    if (!m_caDir->isValid())
        return std::string();
    // QSaveFile writes to a temporary file and renames it in commit(), so a half-written list
    // never appears under the final name.
    QSaveFile file(m_caDir->filePath(QStringLiteral("ca.pem")));
    if (!file.open(QIODevice::WriteOnly))
        return std::string();
    for (const QSslCertificate& ca : cas)
        file.write(ca.toPem());
    if (!file.commit())
        return std::string();
    return QFile::encodeName(file.fileName()).toStdString();
}

void sipProxy::resolveProvisionedHost()
{
    // QHostAddress is null unless the text is a numeric address. A literal therefore needs no
    // lookup and counts at once.
    const QHostAddress literal(m_settings.hostname);
    if (!literal.isNull()) {
        QMutexLocker lock(&m_lock);
        m_hostAddresses = {literal};
        return;
    }
    // Until the name resolves no INVITE counts as the server's.
    m_lookupId = QHostInfo::lookupHost(m_settings.hostname, this, [this](const QHostInfo& info) {
        // Reset first, so that cleanup() won't abort a lookup that is already finished. A failed
        // lookup leaves no addresses, and isProvisionedHost() then refuses each source.
        m_lookupId = -1;
        if (info.error() != QHostInfo::NoError)
            qCWarning(lcSip) << "cannot resolve the SIP server:" << info.errorString();
        QMutexLocker lock(&m_lock);
        m_hostAddresses = info.addresses();
    });
}

bool sipProxy::isProvisionedHost(const QString& address) const
{
    // Only a bare numeric address can match; a host name, or an address with a port, parses as
    // null and is refused.
    const QHostAddress source(address);
    if (source.isNull())
        return false;
    QMutexLocker lock(&m_lock);
    // The conversion lets an IPv4 address match its IPv4-mapped IPv6 form, which a dual-stack
    // socket may report.
    for (const QHostAddress& host : m_hostAddresses)
        if (host.isEqual(source, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

// ---- calls map

void sipProxy::storeIncomingCall(SipCall* call, const QString& callGuid, const QString& channelId)
{
    const int id = call->internalId();
    int count = 0;
    {
        QMutexLocker lock(&m_lock);
        m_calls.insert(id, call);
        // Counted after the insert, so it includes this call: 1 means it is alone and rings, 2 or
        // more means the waiting tone. The tone starts after the lock is released, because
        // playTone() takes m_lock and the mutex isn't recursive.
        count = m_calls.size();
    }
    core* c = core::instance();
    if (count < 2) {
        if (c->playCallIncomingTone())
            playCallIncomingTone(id);
    } else if (c->playCallWaitingTone()) {
        playCallWaitingTone(id);
    }
    emit sigIncomingCall(id, callGuid, channelId);
}

void sipProxy::storeOutgoingCall(SipCall* call)
{
    const int id = call->internalId();
    {
        QMutexLocker lock(&m_lock);
        m_calls.insert(id, call);
        // Clearing the pointer tells callRequest() that the map now holds this call.
        if (m_pendingOutgoing == call)
            m_pendingOutgoing = nullptr;
    }
    emit sigOutgoingCall(id);
}

// Finds the call that an engine event belongs to. While makeCall() is running, callRequest()
// doesn't know the slot yet, so a calling event gets the pending call and binds the slot to it.
// Otherwise the id is base plus slot: with base 1000, slot 2 looks up 1002. Null when no call has
// that id.
SipCall* sipProxy::callForSlot(int slot, bool calling)
{
    QMutexLocker lock(&m_lock);
    if (calling && m_pendingOutgoing) {
        m_pendingOutgoing->setId(slot);
        return m_pendingOutgoing;
    }
    return m_calls.value(core::instance()->callIdBase() + slot, nullptr);
}

void sipProxy::removeCall(SipCall* call)
{
    {
        QMutexLocker lock(&m_lock);
        // The slot may hold a newer call by now.
        auto it = m_calls.find(call->internalId());
        if (it != m_calls.end() && it.value() == call)
            m_calls.erase(it);
    }
    // Deleted from the event loop rather than here, so a caller still inside one of the call's
    // methods can return first.
    call->deleteLater();
}

// A snapshot of the pointers, so that levels can be set on the calls without holding m_lock.
QList<SipCall*> sipProxy::callList() const
{
    QMutexLocker lock(&m_lock);
    return m_calls.values();
}

SipCall* sipProxy::findCall(int internalCallId) const
{
    QMutexLocker lock(&m_lock);
    return m_calls.value(internalCallId, nullptr);
}

bool sipProxy::hasCall(int internalCallId) const
{
    return findCall(internalCallId) != nullptr;
}

// ---- call operations

void sipProxy::callRequest(const QString& number)
{
    core* c = core::instance();
    // Decoding comes first, so that characters written as escapes, such as %2B for a plus sign,
    // are in place when the number is cleaned.
    const QString cleaned = QString::fromUtf8(cleanNumber(QString::fromUtf8(percentDecode(number)), true, false));
    if (!m_engine) {
        qCCritical(lcSip) << "the SIP library was not created; not dialled";
        emit c->toolTip(tr("Couldn't make call."), true);
        return;
    }
    auto* call = new SipCall();
    MakeCallParams params;
    params.uri = QStringLiteral("sip:%1@%2:%3;transport=%4")
                     .arg(cleaned, m_settings.hostname)
                     .arg(m_settings.port)
                     .arg(m_settings.transport.toLower())
                     .toStdString();
    params.slotHeader = "X-PJSIP-CallId";
    params.slotBase = c->callIdBase();
    qCDebug(lcSip) << "calling" << QString::fromStdString(params.uri);

    {
        // Set before makeCall(), because the engine may report the new call while makeCall() is
        // still running, and callForSlot() must find it. The lock is released before entering the
        // engine, since those callbacks take it too.
        QMutexLocker lock(&m_lock);
        m_pendingOutgoing = call;
    }
    int slot = -1;
    const Status st = m_engine->makeCall(params, &slot);
    bool stored = false;
    {
        QMutexLocker lock(&m_lock);
        // Still pending means that storeOutgoingCall() didn't run for this call; a cleared pointer
        // means that the call reached the map.
        if (m_pendingOutgoing == call)
            m_pendingOutgoing = nullptr;
        else
            stored = true;
    }
    if (st.ok()) {
        emit sigCallMade(c->callIdBase() + slot);
        return;
    }
    // A lack of free slots shows only the general message; other errors show the engine's reason
    // as well.
    if (st.code == error::TooMany) {
        qCCritical(lcSip) << "couldn't find next free call id";
    } else {
        qCCritical(lcSip) << "makeCall failed:" << reasonOf(st) << st.code;
        emit c->toolTip(reasonOf(st), true);
    }
    emit c->toolTip(tr("Couldn't make call."), true);
    // A call that got as far as the map leaves it through its own
    // disconnection; only one that never got there is ours to delete.
    if (!stored)
        call->deleteLater();
}

bool sipProxy::answerCall(int internalCallId, uint responseCode)
{
    SipCall* call = findCall(internalCallId);
    bool ok = false;
    CallInfo info;
    // The order matters: info.role is read only after callInfo() has filled info. Each failure
    // falls through to the single tooltip at the end.
    if (!call || !m_engine) {
        qCCritical(lcSip) << "there is no call with id:" << internalCallId << "to answer.";
    } else if (!m_engine->callInfo(call->getId(), &info) || info.role != CallRole::Called) {
        qCCritical(lcSip) << "Call:" << internalCallId << "isn't incoming.";
    } else if (!m_engine->isActive(call->getId())) {
        qCCritical(lcSip) << "Call:" << internalCallId << "isn't active.";
    } else {
        // Capped before the cast, so that 4000000000 becomes 999 instead of a negative int.
        const Status st = m_engine->answer(call->getId(), int(qMin(responseCode, 999u)));
        if (st.ok())
            ok = true;
        else
            qCCritical(lcSip) << "Answer failed:" << reasonOf(st) << st.code;
    }
    if (!ok)
        emit core::instance()->toolTip(tr("Couldn't answer call."), true);
    return ok;
}

bool sipProxy::answerCall(int internalCallId)
{
    // 200 is SIP's OK, the final response that accepts a call.
    return answerCall(internalCallId, 200);
}

bool sipProxy::hangupCall(int internalCallId)
{
    qCDebug(lcSip) << "hangup" << internalCallId;
    SipCall* call = findCall(internalCallId);
    if (!call || !m_engine) {
        qCCritical(lcSip) << "We dont have a callId so can't hangup the call.";
        emit core::instance()->toolTip(tr("Couldn't hangup call."), true);
        return false;
    }
    const int slot = call->getId();
    if (!m_engine->isActive(slot)) {
        qCCritical(lcSip) << "Call:" << internalCallId << "isn't active.";
        return false;
    }
    const Status st = m_engine->hangup(slot, 0);
    if (!st.ok()) {
        qCCritical(lcSip) << "Hangup failed:" << reasonOf(st) << st.code;
        emit core::instance()->toolTip(tr("Couldn't hangup call."), true);
        return false;
    }
    // Reports that the engine accepted the request. The map isn't touched here; the call leaves it
    // through removeCall() or cleanup().
    emit sigHangupCall(internalCallId);
    return true;
}

void sipProxy::changeCurrentCallId(int internalCallId)
{
    emit sigChangeCurrentCallId(internalCallId);
}

void sipProxy::setMicLevelOnCalls(float level)
{
    for (SipCall* call : callList())
        call->setTxLevel(level);
}

void sipProxy::micMute()
{
    setMicLevelOnCalls(0.f);
    emit sigMicMute();
}

void sipProxy::micUnmute()
{
    setMicLevelOnCalls(1.f);
    emit sigMicUnmute();
}

void sipProxy::muteMicCallId(int internalCallId)
{
    if (SipCall* call = findCall(internalCallId))
        call->setTxLevel(0.f);
}

void sipProxy::unmuteMicCallId(int internalCallId)
{
    if (SipCall* call = findCall(internalCallId))
        call->setTxLevel(1.f);
}

// The id selects the call to check and the tab to mark, but micMute() silences the microphone on
// all calls in the map. muteMicCallId() is the one that acts on a single call.
void sipProxy::muteCallId(int internalCallId)
{
    SipCall* call = findCall(internalCallId);
    if (!call) {
        qCCritical(lcSip) << "there is no call with id:" << internalCallId << "to mute";
        return;
    }
    if (!m_engine || !m_engine->isActive(call->getId()))
        return;
    if (callsTabView* view = core::instance()->callsTabView())
        if (callTab* tab = view->getTabByPjsipCallId(internalCallId))
            tab->setInternalMute(true);
    micMute();
}

void sipProxy::unMuteCallId(int internalCallId)
{
    SipCall* call = findCall(internalCallId);
    if (!call) {
        qCCritical(lcSip) << "there is no call with id:" << internalCallId;
        return;
    }
    if (!m_engine || !m_engine->isActive(call->getId()))
        return;
    if (callsTabView* view = core::instance()->callsTabView())
        if (callTab* tab = view->getTabByPjsipCallId(internalCallId))
            tab->setInternalMute(false);
    micUnmute();
}

// Turns a percentage into a factor and caps it at full level: 40 gives 0.4, 250 gives 1.0.
void sipProxy::setSpeakerLevel(uint percent)
{
    setSpeakerLevelFloat(float(qMin(percent, 100u)) / 100.f);
}

void sipProxy::setSpeakerLevelFloat(float percent)
{
    for (SipCall* call : callList())
        call->setRxLevel(percent);
}

void sipProxy::muteSpeaker()
{
    setSpeakerLevel(0);
    emit sigMuteSpeaker();
}

void sipProxy::unmuteSpeaker()
{
    setSpeakerLevel(100);
    emit sigUnmuteSpeaker();
}

// This and the five methods below only turn a direct call into a signal. They take no lock and
// change no state.
void sipProxy::statusChanged(int status)
{
    emit sigStatusChanged(status);
}
void sipProxy::callEnded(int internalCallId)
{
    emit sigCallEnded(internalCallId);
}
void sipProxy::inCallRejected(int internalCallId)
{
    emit sigInCallRejected(internalCallId);
}
void sipProxy::outCallRejected(int internalCallId)
{
    emit sigOutCallRejected(internalCallId);
}
void sipProxy::inCallAnswered(int internalCallId)
{
    emit sigInCallAnswered(internalCallId);
}
void sipProxy::outCallAnswered(int internalCallId)
{
    emit sigOutCallAnswered(internalCallId);
}

// ---- tones

std::string sipProxy::getTonesFolder()
{
    // Worked out once, on the first call, which must come after the application object exists
    // because applicationDirPath() needs it.
    static const std::string folder =
        runtimeFilePath(QCoreApplication::applicationDirPath(), installedDataFolder(), QStringLiteral("tones"))
            .toUtf8()
            .toStdString();
    return folder;
}

void sipProxy::playTone(const char* prefix, int internalCallId, int repeat, int device)
{
    const QString key = toneKey(prefix, internalCallId);
    const std::string file = getTonesFolder() + "/" + prefix + ".wav";
    QMutexLocker lock(&m_lock);
    // Starting a tone never waits for the engine's thread, so it may run
    // under the lock that the engine's callbacks take.
    if (!m_engine || m_tones.contains(key))
        return;
    auto* player = new sipMediaPlayer(m_engine.get(), key, repeat);
    // A tone with a positive repeat is removed through toneFinished() when it ends. One with -1
    // has no such connection and stays in m_tones until stopTone() or cleanup() takes it out.
    if (repeat > 0)
        connect(player, &sipMediaPlayer::finished, this, &sipProxy::toneFinished);
    m_tones.insert(key, player);
    player->createPlayer(file, 0);
    player->setDeviceIndex(device);
    player->play();
}

void sipProxy::stopTone(const QString& key)
{
    QMutexLocker lock(&m_lock);
    // take() gives null for an unknown key, so stopping a tone that has ended or never started
    // does nothing.
    if (sipMediaPlayer* player = m_tones.take(key))
        delete player;
}

void sipProxy::toneEnded(int toneId)
{
    QMutexLocker lock(&m_lock);
    // A tone stopped in the meantime has left the map, so its late end event matches nothing and
    // is ignored.
    for (sipMediaPlayer* player : qAsConst(m_tones))
        if (player->toneId() == toneId) {
            // Called with m_lock held, so onEof() must not run toneFinished() directly: that slot
            // takes the same lock and would deadlock.
            player->onEof();
            return;
        }
}

void sipProxy::toneFinished()
{
    auto* player = qobject_cast<sipMediaPlayer*>(sender());
    if (!player)
        return;
    const QString key = player->name();
    QMutexLocker lock(&m_lock);
    // Only this very player: the key may be playing anew.
    if (m_tones.value(key) == player)
        delete m_tones.take(key);
}

void sipProxy::playCallBusyTone(int id)
{
    playTone(kBusy, id, 1, core::instance()->currentOutputDeviceIndex());
}
void sipProxy::playCallDisconnectTone(int id)
{
    playTone(kDisconnect, id, 1, core::instance()->currentOutputDeviceIndex());
}
void sipProxy::playCallOutgoingTone(int id)
{
    playTone(kOutgoing, id, -1, core::instance()->currentOutputDeviceIndex());
}
// The one tone that goes to the ringing device; the others use the output device.
void sipProxy::playCallIncomingTone(int id)
{
    playTone(kIncoming, id, -1, core::instance()->currentRingingDeviceIndex());
}
void sipProxy::playCallWaitingTone(int id)
{
    playTone(kWaiting, id, -1, core::instance()->currentOutputDeviceIndex());
}
// The stop methods rebuild the key, so each must use the same constant and id as its play method.
void sipProxy::stopCallBusyTone(int id)
{
    stopTone(toneKey(kBusy, id));
}
void sipProxy::stopCallDisconnectTone(int id)
{
    stopTone(toneKey(kDisconnect, id));
}
void sipProxy::stopCallOutgoingTone(int id)
{
    stopTone(toneKey(kOutgoing, id));
}
void sipProxy::stopCallIncomingTone(int id)
{
    stopTone(toneKey(kIncoming, id));
}
void sipProxy::stopCallWaitingTone(int id)
{
    stopTone(toneKey(kWaiting, id));
}

// ---- audio devices

void sipProxy::refreshAudioDevices()
{
    if (!m_engine || m_engine->state() == LibState::NotCreated) {
        qCDebug(lcSip) << "no SIP library: devices not scanned";
        return;
    }
    qCDebug(lcSip) << "Refreshing devs";
    const std::vector<AudioDevice> devices = m_engine->refreshDevices();

    core* c = core::instance();
    listModel* inputs = c->inputDevicesModel();
    listModel* outputs = c->outputDevicesModel();
    listModel* ringers = c->ringingDevicesModel();
    inputs->clear(true);
    outputs->clear(true);
    ringers->clear(true);
    auto append = [](listModel* list, const QString& name, int index) {
        auto* row = new dropdownItem(name, list);
        row->setIndex(index);
        list->appendRow(row);
    };
    const QString defaultName = tr("Default");
    // Negative indexes mark rows that have no scanned device behind them: -1 for default input, -2
    // for default output and ringing, and -3 further down for a preferred device that is absent.
    // Scanned devices count from 0.
    append(inputs, defaultName, -1);
    append(outputs, defaultName, -2);
    append(ringers, defaultName, -2);

    // Search state for one of the three lists: the names to look for, then the outcome.
    // byPreference tells whether the preferred name turned up among the devices.
    struct Choice {
        listModel* list;
        QString preferred;
        QString current;
        int defaultIndex;
        Choice(listModel* l, const QString& p, const QString& c, int d)
            : list(l), preferred(p), current(c), defaultIndex(d)
        {
        }
        bool found = false;
        bool byPreference = false;
        int index = 0;
        QString name;
    };
    Choice input{inputs, c->preferredInputDeviceName(), c->currentInputDeviceName(), -1};
    Choice output{outputs, c->preferredOutputDeviceName(), c->currentOutputDeviceName(), -2};
    Choice ringer{ringers, c->preferredRingingDeviceName(), c->currentRingingDeviceName(), -2};
    auto consider = [&append](Choice& choice, const QString& name, int i) {
        append(choice.list, name, i);
        if (name == choice.preferred) {
            choice.found = choice.byPreference = true;
            choice.index = i;
            choice.name = name;
        } else if (name == choice.current) {
            choice.found = true;
            choice.index = i;
            choice.name = name;
        }
    };

    for (size_t n = 0; n < devices.size(); ++n) {
        const int i = int(n);
        const AudioDevice& device = devices[n];
        QString name = QString::fromStdString(device.name);
        // Renamed before the comparison, so preferred and current names have to match the
        // translated text.
        if (name == QLatin1String("Wave mapper"))
            name = tr("Default Communication Device");
        qCDebug(lcSip) << "Device index found:" << i << "name:" << name << "input:" << device.inputCount
                       << "output:" << device.outputCount;
        // A skipped device still counts, because the index is the position in the engine's list:
        // if device 0 has no name, device 1 keeps index 1.
        if (name.isEmpty())
            continue;
        if (device.inputCount > 0)
            consider(input, name, i);
        if (device.outputCount > 0) {
            consider(output, name, i);
            consider(ringer, name, i);
        }
    }

    // With neither name among the devices, the choice falls back to the default row.
    for (Choice* choice : {&input, &output, &ringer}) {
        if (!choice->found) {
            choice->index = choice->defaultIndex;
            choice->name = defaultName;
        }
    }
    // A current name that was matched without preference keeps its name.
    c->setCurrentInputDeviceIndex(input.index);
    if (input.byPreference || !input.found)
        c->setCurrentInputDeviceName(input.name);
    c->setCurrentOutputDeviceIndex(output.index);
    if (output.byPreference || !output.found)
        c->setCurrentOutputDeviceName(output.name);
    c->setCurrentRingingDeviceIndex(ringer.index);
    if (ringer.byPreference || !ringer.found)
        c->setCurrentRingingDeviceName(ringer.name);

    // A preferred device that is unplugged still gets a row, so the preference stays visible in
    // the list. The default name is left out because it already has a row.
    for (Choice* choice : {&input, &output, &ringer})
        if (!choice->byPreference && !choice->preferred.isEmpty() && choice->preferred != defaultName)
            append(choice->list, choice->preferred, -3);

    // Sent last, when the lists, indexes and names are all in place for receivers to read.
    emit sigResetDevicesIndex();
}

void sipProxy::resetPlaybackAndCaptureDevice()
{
    core* c = core::instance();
    const int capture = c->currentInputDeviceIndex();
    const int playback = c->currentOutputDeviceIndex();
    qCDebug(lcSip) << "reset playback and capture dev" << playback << capture;
    if (!m_engine || m_engine->state() == LibState::NotCreated)
        return;
    // The default entries go in as -1 and -2, unchanged. The ringing device isn't passed, since
    // playTone() sets a device for each tone.
    const Status st = m_engine->setSoundDevices(capture, playback);
    if (!st.ok())
        qCCritical(lcSip) << "setting the sound devices returned:" << st.code << reasonOf(st);
}

// Sets the engine's capture volume, capped at 100, and not the level of single calls as micMute()
// does, so the two settings don't overwrite each other here.
void sipProxy::setMicLevel(uint level)
{
    if (!m_engine)
        return;
    const Status st = m_engine->setCaptureVolume(qMin(level, 100u));
    if (!st.ok())
        qCCritical(lcSip) << "setting the input volume failed:" << reasonOf(st);
}
