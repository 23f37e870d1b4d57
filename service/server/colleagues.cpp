/*
 * Plays colleagues as SIP accounts of one linphone core, so that the user can call them and be
 * called by them over 127.0.0.1. One owner thread creates and iterates the core and runs its
 * callbacks, the timers and the posted tasks; the public methods reach it through a locked queue,
 * a quit flag and promises. A record per call, found by the library's call pointer, ties the SIP
 * call to a demo call in the company's state, whose changes are published as events. start() waits
 * until the accounts have registered or failed, and stop() joins the thread after its calls have
 * ended.
 */
#include "colleagues.h"

#include "democompany.h"
#include "localservice.h"
#include "routes.h"

#include <linphone++/linphone.hh>
#include <linphone/api/c-call-stats.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace ravuservice {

namespace {

using Clock = std::chrono::steady_clock;

std::string text(const QString& value)
{
    return value.toStdString();
}

// The service's record of one SIP call of a colleague.
struct ColleagueCall {
    std::shared_ptr<linphone::Call> call; // kept until the library releases it
    QString extension;
    ColleagueRole role = ColleagueRole::Answers;
    bool towardsUser = false; // the colleague called the user
    QString demoCallId;
    QString channelId;
    // Both flags are set once and never cleared. They let answered() and ended() ignore repeats,
    // as a call can reach StreamsRunning again and Released follows End.
    bool answered = false;
    bool ended = false;
    // Has a meaning only once answered is true.
    Clock::time_point answeredAt;
    uint64_t received = 0;
    uint64_t sent = 0;
    bool srtp = false;
};

// The library's warnings and errors go into a file of the state folder, so
// that the service's own output stays its start-up lines and call reports.
class LibraryLog : public linphone::LoggingServiceListener {
public:
    // The static pointer keeps the listener for the life of the process. Only the first call's
    // path counts, so restarted colleagues go on writing to the same file without emptying it.
    static void install(const QString& path)
    {
        static std::shared_ptr<LibraryLog> log;
        if (log)
            return;
        log = std::make_shared<LibraryLog>();
        log->m_file.setFileName(path);
        log->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        auto service = linphone::LoggingService::get();
        service->setLogLevelMask(unsigned(linphone::LogLevel::Warning) | unsigned(linphone::LogLevel::Error) |
                                 unsigned(linphone::LogLevel::Fatal));
        service->addListener(log);
    }

    void onLogMessageWritten(const std::shared_ptr<linphone::LoggingService>&, const std::string& domain,
                             linphone::LogLevel, const std::string& message) override
    {
        // The library can log from threads of its own, and QFile does not allow concurrent use.
        // The lock also keeps each line whole.
        std::lock_guard<std::mutex> lock(m_mutex);
        // If the file could not be opened, messages are dropped and the service carries on.
        if (!m_file.isOpen())
            return;
        m_file.write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                     QByteArray::fromStdString(domain) + ": " + QByteArray::fromStdString(message) + '\n');
        m_file.flush();
    }

private:
    std::mutex m_mutex;
    QFile m_file;
};

} // namespace

// State and core listener in one object. The core wants a shared_ptr to its listener, so this must
// be created with make_shared; otherwise shared_from_this() in createCore() throws.
struct SipColleagues::Private : public linphone::CoreListener,
                                public std::enable_shared_from_this<SipColleagues::Private> {
    ColleagueSettings settings;
    LocalService* service = nullptr;
    DemoCompany* company = nullptr;

    std::thread thread;
    // Guards tasks and quit. The fields marked for the owner thread have no lock at all.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool quit = false;

    // Owner thread only.
    std::shared_ptr<linphone::Core> core;
    std::map<std::string, std::shared_ptr<linphone::Account>> accounts; // by extension
    std::map<const void*, ColleagueCall> calls; // by the library's own call, which outlives its wrappers
    // Sorted by due time, so begin() is the next one. A multimap, because two timers may fall due
    // at the same instant.
    std::multimap<Clock::time_point, std::function<void()>> timers;

    // Hands work to the owner thread from another thread. The notification cuts short the loop's
    // wait, and the lock is released first so that the woken thread can take it.
    void post(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_all();
    }

    // For the owner thread only, as timers has no lock. The task runs in the first loop pass after
    // it falls due, so it can be some 20 ms late.
    void after(int ms, std::function<void()> task)
    {
        timers.emplace(Clock::now() + std::chrono::milliseconds(ms), task);
    }

    const Colleague* colleague(const std::string& extension) const
    {
        for (const Colleague& c : settings.colleagues)
            if (text(c.extension) == extension)
                return &c;
        return nullptr;
    }

    // Returns null once Released has erased the record. Timer tasks keep the key instead of the
    // call and learn here whether the call still exists.
    std::shared_ptr<linphone::Call> callOf(const void* key) const
    {
        auto it = calls.find(key);
        return it == calls.end() ? nullptr : it->second.call;
    }

    bool createCore(QString* error);
    void loop(std::promise<QString> ready);
    void endAll();
    QString callUser(const QString& extension, bool autoAnswer);

    // Changes of the demo company's current calls, published as events.
    void change(const std::function<void(DemoState&, const QDateTime&, DemoEvents&)>& work)
    {
        // Filled inside locked() but published after it has returned, so that publishing does not
        // run while the state is held.
        DemoEvents events;
        company->locked([&](DemoState& state) {
            const QDateTime now = QDateTime::currentDateTime();
            work(state, now, events);
        });
        publish(*service, events);
    }

    void incoming(const std::shared_ptr<linphone::Call>& call);
    void answered(ColleagueCall& record);
    void ended(const std::shared_ptr<linphone::Call>& call, ColleagueCall& record);

    void onCallStateChanged(const std::shared_ptr<linphone::Core>&, const std::shared_ptr<linphone::Call>& call,
                            linphone::Call::State state, const std::string&) override;
    void onCallStatsUpdated(const std::shared_ptr<linphone::Core>&, const std::shared_ptr<linphone::Call>& call,
                            const std::shared_ptr<const linphone::CallStats>& stats) override;
};

// On failure core may be left half set up; loop() then drops it. The order matters: the settings
// come before start(), and the transports and the reachable network before the accounts that
// register through them.
bool SipColleagues::Private::createCore(QString* error)
{
    if (!QDir().mkpath(settings.dir)) {
        *error = QStringLiteral("cannot make %1").arg(settings.dir);
        return false;
    }
    // The library needs its folders with a trailing "/", or it never comes up.
    const std::string dir = text(QDir(settings.dir).absolutePath()) + "/";
    std::string config;
    config += "[sip]\nguess_hostname=0\nbind_address=127.0.0.1\nuse_ipv6=0\nipv6_migration_done=1\n";
    config += "auto_net_state_mon=0\nstore_ha1_passwd=0\nping_with_options=0\nregister_only_when_network_is_up=0\n";
    // 86400 s is 24 hours, so the library does not itself end the ringing of a colleague who never
    // answers.
    config += "inc_timeout=86400\n";
    config += "[rtp]\naudio_rtp_port=-1\nbind_address=127.0.0.1\nnortp_timeout=30\n";
    config += "[video]\ncapture=0\ndisplay=0\nautomatically_initiate=0\nautomatically_accept=0\n";
    config += "[sound]\nechocancellation=0\n";
    config += "[storage]\nuri=null\ncall_logs_db_uri=null\nzrtp_secrets_db_uri=null\n";
    config += "[misc]\nzrtp_secrets_file=null\nuse_cpim=0\n[lime]\nenabled=0\n";

    LibraryLog::install(QDir(settings.dir).filePath(QStringLiteral("colleagues.log")));
    auto factory = linphone::Factory::get();
    factory->setDataDir(dir);
    factory->setConfigDir(dir);
    factory->setDownloadDir(dir);
    core = factory->createCoreWithConfig(factory->createConfigFromString(config), nullptr);
    if (!core) {
        *error = QStringLiteral("cannot create the colleagues' SIP core");
        return false;
    }
    core->addListener(shared_from_this());
    // loop() calls iterate() itself. The callbacks therefore come on the owner thread and can use
    // calls and timers without a lock.
    core->enableAutoIterate(false);
    // Files instead of the sound card: the colleagues never take the
    // machine's microphone or speakers.
    core->setUseFiles(true);
    core->setPlayFile(text(settings.mediaFile));
    core->setRing("");
    core->setRingback("");
    core->enableVideoCapture(false);
    core->enableVideoDisplay(false);
    core->setIncTimeout(86400);
    // 0 means no limit; the talkMs timer decides when a call is over.
    core->setInCallTimeout(0);
    core->setGuessHostname(false);
    core->setPrimaryContact("<sip:colleague@127.0.0.1>");
    core->enableIpv6(false);
    core->enableKeepAlive(false);
    core->setMaxCalls(32);
    core->setUserAgent("ravu-service colleagues", "");
    // SRTP as the user's softphone is told to use it, so that calls both ways connect.
    if (settings.srtp == QLatin1String("yes") || settings.srtp == QLatin1String("prefer")) {
        // "yes" makes SRTP mandatory, so a call without it fails. "prefer" offers it but accepts
        // plain RTP. Other values leave the library's default.
        core->setMediaEncryption(linphone::MediaEncryption::SRTP);
        core->setMediaEncryptionMandatory(settings.srtp == QLatin1String("yes"));
    }
    if (core->start() != 0) {
        *error = QStringLiteral("cannot start the colleagues' SIP core");
        return false;
    }
    core->iterate();
    if (core->getGlobalState() != linphone::GlobalState::On) {
        *error = QStringLiteral("the colleagues' SIP core did not come up");
        return false;
    }
    auto transports = factory->createTransports();
    // -1 takes a random UDP port, which avoids a clash with the other SIP programs on this
    // machine; 0 turns a transport off.
    transports->setUdpPort(-1);
    transports->setTcpPort(0);
    transports->setTlsPort(0);
    transports->setDtlsPort(0);
    core->setTransports(transports);
    // Network monitoring is switched off in the configuration, so the core must be told that the
    // network is there before it will register.
    core->setNetworkReachable(true);

    const std::string server = "sip:127.0.0.1:" + std::to_string(settings.serverPort) + ";transport=udp";
    for (const Colleague& c : qAsConst(settings.colleagues)) {
        const std::string name = text(c.extension);
        // The credentials go in before the account, because the registrar may challenge its first
        // REGISTER. All colleagues share one password.
        core->addAuthInfo(factory->createAuthInfo(name, "", text(settings.password), "", "", ""));
        auto params = core->createAccountParams();
        params->setIdentityAddress(factory->createAddress("sip:" + name + "@127.0.0.1"));
        params->setServerAddress(factory->createAddress(server));
        params->setExpires(3600);
        params->enableRegister(true);
        params->enablePublish(false);
        params->setPushNotificationAllowed(false);
        params->setRemotePushNotificationAllowed(false);
        auto account = core->createAccount(params);
        if (!account || core->addAccount(account) != 0) {
            *error = QStringLiteral("the SIP library refused the account of %1").arg(c.extension);
            return false;
        }
        // The key is the plain extension, which callUser() looks up and loop() names when a
        // registration fails.
        accounts[name] = account;
    }
    return true;
}

// Body of the owner thread. It sets ready at most once, as a second set_value() would throw: empty
// for success, otherwise the reason. After a failed registration it keeps looping until start()
// calls stop().
void SipColleagues::Private::loop(std::promise<QString> ready)
{
    QString error;
    bool registered = false;
    // Taken before createCore(), so the time needed to bring up the core counts towards the 10 s.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    if (!createCore(&error)) {
        ready.set_value(error);
        core = nullptr;
        return;
    }
    for (;;) {
        std::deque<std::function<void()>> now;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Wakes for a task or for quit, and otherwise after 20 ms, so that an idle core is
            // still iterated about 50 times a second.
            wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return quit || !tasks.empty(); });
            if (quit)
                break;
            // Taking the whole queue lets the tasks run without the mutex. A task could then post
            // another one without a deadlock, and callers of post() do not wait for SIP work.
            now.swap(tasks);
        }
        for (auto& task : now)
            task();
        core->iterate();
        while (!timers.empty() && timers.begin()->first <= Clock::now()) {
            // Copied and erased before it runs, because the task may itself change timers through
            // a callback that calls after().
            auto task = timers.begin()->second;
            timers.erase(timers.begin());
            task();
        }
        if (!registered) {
            // Success needs every account to be Ok: two Ok and one still in progress means another
            // pass. Without accounts it stays true and start() succeeds at once.
            bool all = true;
            for (const auto& [name, account] : accounts) {
                const auto state = account->getState();
                if (state == linphone::RegistrationState::Failed) {
                    ready.set_value(
                        QStringLiteral("the registrar refused colleague %1").arg(QString::fromStdString(name)));
                    registered = true; // reported
                    all = false;
                    break;
                }
                all = all && state == linphone::RegistrationState::Ok;
            }
            if (all) {
                registered = true;
                ready.set_value(QString());
            } else if (!registered && Clock::now() > deadline) {
                registered = true;
                ready.set_value(QStringLiteral("the colleagues did not register within 10 s"));
            }
        }
    }
    // The listener stays attached during endAll(), so that ended() still closes the demo calls and
    // writes their reports. The records go before the core because they hold its calls.
    endAll();
    calls.clear();
    timers.clear();
    core->removeListener(shared_from_this());
    core = nullptr;
    accounts.clear();
}

void SipColleagues::Private::endAll()
{
    if (!core)
        return;
    core->terminateAllCalls();
    // At most 50 rounds of 10 ms, about half a second. The calls only finish if the core is
    // iterated meanwhile.
    for (int i = 0; i < 50 && core->getCallsNb() > 0; ++i) {
        core->iterate();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Unregisters: the registrar still runs, so this is quick.
    core->stop();
}

void SipColleagues::Private::incoming(const std::shared_ptr<linphone::Call>& call)
{
    auto to = call->getToAddress();
    const Colleague* c = to ? colleague(to->getUsername()) : nullptr;
    // No record is made, so onCallStateChanged() ignores the later states of this call.
    if (!c) {
        call->decline(linphone::Reason::NotFound);
        return;
    }
    const void* key = call->cPtr();
    ColleagueCall& record = calls[key];
    record.call = call;
    record.extension = c->extension;
    record.role = c->role;
    auto remote = call->getRemoteParams();
    const QString softphoneId = remote ? QString::fromStdString(remote->getCustomHeader("X-PJSIP-CallId")) : QString();
    const QString extension = c->extension;
    QString callId;
    QString channelId;
    // change() runs the work before it returns, so callId and channelId are filled when the record
    // takes them below.
    change([&](DemoState& state, const QDateTime& now, DemoEvents& events) {
        DemoCall demo;
        demo.id = state.newId(QStringLiteral("call-"));
        demo.added = now;
        DemoChannel channel;
        channel.id = state.newId(QStringLiteral("ch-"));
        channel.accountId = text(state.provisioning, "pbx_account_id");
        channel.pjsipCallId = softphoneId;
        channel.state = 4;
        channel.stateText = QStringLiteral("Ring");
        demo.local.append(channel);
        demo.remote.append(remoteParty(state, extension));
        state.calls.insert(demo.id, demo);
        callsChanged(state, now, events);
        callId = demo.id;
        channelId = channel.id;
    });
    // Must be set before decline(), which may report the end of the call from within; ended()
    // finds the demo call by this id.
    record.demoCallId = callId;
    record.channelId = channelId;
    switch (c->role) {
    case ColleagueRole::Busy: call->decline(linphone::Reason::Busy); break;
    // The call keeps ringing until the caller gives up or the 24 hours run out.
    case ColleagueRole::NeverAnswers: break;
    case ColleagueRole::Answers: {
        // The caller may have hung up during the delay, so the call is looked up again and
        // accepted only if it is still ringing.
        after(settings.answerDelayMs, [this, key] {
            auto c = callOf(key);
            if (c && (c->getState() == linphone::Call::State::IncomingReceived ||
                      c->getState() == linphone::Call::State::IncomingEarlyMedia))
                c->accept();
        });
        break;
    }
    }
}

void SipColleagues::Private::answered(ColleagueCall& record)
{
    if (record.answered)
        return;
    record.answered = true;
    record.answeredAt = Clock::now();
    const QString callId = record.demoCallId;
    const QString channelId = record.channelId;
    change([&](DemoState& state, const QDateTime& now, DemoEvents& events) {
        // The demo call may be gone from the state already; then there is nothing to update.
        auto it = state.calls.find(callId);
        if (it == state.calls.end())
            return;
        for (DemoChannel& channel : it->local) {
            if (channel.id != channelId)
                continue;
            channel.state = 6;
            channel.stateText = QStringLiteral("Up");
            channel.canAnswer = false;
        }
        // An answer time that is already set is kept.
        if (!it->answered.isValid())
            it->answered = now;
        callsChanged(state, now, events);
    });
}

// Reached from End, Error and Released, whichever comes first; the flag keeps the report to one
// per call.
void SipColleagues::Private::ended(const std::shared_ptr<linphone::Call>& call, ColleagueCall& record)
{
    if (record.ended)
        return;
    record.ended = true;
    // One last reading, as packets may have arrived since the last statistics callback. The larger
    // count wins, so a missing or lower reading loses nothing.
    if (auto stats = call->getAudioStats()) {
        if (const rtp_stats_t* rtp = linphone_call_stats_get_rtp_stats(stats->cPtr())) {
            record.received = std::max<uint64_t>(record.received, rtp->packet_recv);
            record.sent = std::max<uint64_t>(record.sent, rtp->packet_sent);
        }
    }
    const QString callId = record.demoCallId;
    change([&](DemoState& state, const QDateTime& now, DemoEvents& events) {
        if (!state.calls.contains(callId))
            return;
        endCall(state, callId, now, events);
        callsChanged(state, now, events);
    });
    // Answered at 12.0 s and ended at 17.5 s gives 5500. An unanswered call gives 0, as answeredAt
    // was never set.
    const qint64 talked =
        record.answered
            ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - record.answeredAt).count()
            : 0;
    // "to" means that the colleague called the user, as in "colleague 201: call to 100 ended
    // (answered, 5500 ms talked)".
    qInfo("ravu-service: colleague %s: call %s %s ended (%s, %lld ms talked); %s packets received %llu, sent %llu",
          qPrintable(record.extension), record.towardsUser ? "to" : "from", qPrintable(settings.userExtension),
          record.answered ? "answered" : "not answered", static_cast<long long>(talked), record.srtp ? "SRTP" : "RTP",
          static_cast<unsigned long long>(record.received), static_cast<unsigned long long>(record.sent));
}

void SipColleagues::Private::onCallStateChanged(const std::shared_ptr<linphone::Core>&,
                                                const std::shared_ptr<linphone::Call>& call,
                                                linphone::Call::State state, const std::string&)
{
    using S = linphone::Call::State;
    // The only state that creates a record here; calls to the user get theirs in callUser().
    if (state == S::IncomingReceived) {
        incoming(call);
        return;
    }
    auto it = calls.find(call->cPtr());
    if (it == calls.end())
        return;
    ColleagueCall& record = it->second;
    switch (state) {
    case S::StreamsRunning:
        if (auto params = call->getCurrentParams())
            record.srtp = params->getMediaEncryption() == linphone::MediaEncryption::SRTP;
        // Only the first StreamsRunning starts the talk timer. A later one, after a renegotiation,
        // just reads the encryption again.
        if (!record.answered) {
            answered(record);
            const void* key = call->cPtr();
            after(settings.talkMs, [this, key] {
                if (auto c = callOf(key))
                    if (c->getState() != linphone::Call::State::End && c->getState() != linphone::Call::State::Released)
                        c->terminate();
            });
        }
        break;
    case S::End:
    case S::Error: ended(call, record); break;
    // The library's last state for a call. Erasing the record gives up its reference to the call,
    // and neither record nor it may be used afterwards.
    case S::Released:
        ended(call, record);
        calls.erase(it);
        break;
    default: break;
    }
}

void SipColleagues::Private::onCallStatsUpdated(const std::shared_ptr<linphone::Core>&,
                                                const std::shared_ptr<linphone::Call>& call,
                                                const std::shared_ptr<const linphone::CallStats>& stats)
{
    auto it = calls.find(call->cPtr());
    if (it == calls.end() || !stats || stats->getType() != linphone::StreamType::Audio)
        return;
    // The cast only drops const so that cPtr() can be called; the statistics are read, not
    // changed.
    auto* raw = const_cast<linphone::CallStats*>(stats.get())->cPtr();
    if (const rtp_stats_t* rtp = linphone_call_stats_get_rtp_stats(raw)) {
        it->second.received = std::max<uint64_t>(it->second.received, rtp->packet_recv);
        it->second.sent = std::max<uint64_t>(it->second.sent, rtp->packet_sent);
    }
}

// Runs on the owner thread. Returns the demo call's id, or an empty string if the extension has no
// account or the library returns no call.
QString SipColleagues::Private::callUser(const QString& extension, bool autoAnswer)
{
    auto account = accounts.find(text(extension));
    if (account == accounts.end())
        return QString();
    QString callId;
    QString channelId;
    // The demo call is created before the SIP call because the invitation carries its ids in the
    // X-GUID and X-ChannelID headers.
    change([&](DemoState& state, const QDateTime& now, DemoEvents& events) {
        DemoCall demo;
        demo.id = state.newId(QStringLiteral("call-"));
        demo.direction = QStringLiteral("IN");
        demo.added = now;
        DemoChannel channel;
        channel.id = state.newId(QStringLiteral("ch-"));
        channel.accountId = text(state.provisioning, "pbx_account_id");
        channel.state = 5;
        channel.stateText = QStringLiteral("Ringing");
        channel.canAnswer = true;
        demo.local.append(channel);
        demo.remote.append(remoteParty(state, extension));
        state.calls.insert(demo.id, demo);
        callsChanged(state, now, events);
        callId = demo.id;
        channelId = channel.id;
    });
    // The default account is the caller's From and credentials.
    core->setDefaultAccount(account->second);
    auto params = core->createCallParams(nullptr);
    params->addCustomHeader("X-GUID", text(callId));
    params->addCustomHeader("X-ChannelID", text(channelId));
    // Asks the called phone to pick up by itself after 0 seconds; whether it does is up to the
    // phone.
    if (autoAnswer)
        params->addCustomHeader("Call-Info", "<sip:127.0.0.1>;answer-after=0");
    const std::string to =
        "sip:" + text(settings.userExtension) + "@127.0.0.1:" + std::to_string(settings.serverPort) + ";transport=udp";
    auto call = core->inviteAddressWithParams(linphone::Factory::get()->createAddress(to), params);
    // No record exists yet, so ended() will not run for this call and the demo call has to be
    // closed here.
    if (!call) {
        change([&](DemoState& state, const QDateTime& now, DemoEvents& events) {
            endCall(state, callId, now, events);
            callsChanged(state, now, events);
        });
        return QString();
    }
    const void* key = call->cPtr();
    ColleagueCall& record = calls[key];
    record.call = call;
    record.extension = extension;
    record.towardsUser = true;
    record.demoCallId = callId;
    record.channelId = channelId;
    // Gives up if the user has not answered in time. The outgoing states are checked because an
    // answered call belongs to the talk timer.
    after(settings.ringUserMs, [this, key] {
        auto c = callOf(key);
        if (c && (c->getState() == linphone::Call::State::OutgoingInit ||
                  c->getState() == linphone::Call::State::OutgoingProgress ||
                  c->getState() == linphone::Call::State::OutgoingRinging ||
                  c->getState() == linphone::Call::State::OutgoingEarlyMedia))
            c->terminate();
    });
    return callId;
}

SipColleagues::SipColleagues(ColleagueSettings settings, LocalService& service, DemoCompany& company)
    : d(std::make_shared<Private>())
{
    d->settings = std::move(settings);
    // Only the addresses are kept, so service and company must outlive the running thread.
    d->service = &service;
    d->company = &company;
}

SipColleagues::~SipColleagues()
{
    // The thread uses this object and d, so it has to be joined before they go away.
    stop();
}

const ColleagueSettings& SipColleagues::settings() const
{
    return d->settings;
}

bool SipColleagues::start(QString* error)
{
    if (d->thread.joinable())
        return true;
    // Needs no lock, as no owner thread is running at this point.
    d->quit = false;
    std::promise<QString> ready;
    std::future<QString> result = ready.get_future();
    d->thread = std::thread([this, ready = std::move(ready)]() mutable { d->loop(std::move(ready)); });
    // Blocks until loop() has reported, which can take about 10 s if the registrar stays silent.
    const QString reason = result.get();
    if (reason.isEmpty())
        return true;
    // The thread must be joined even if loop() has already returned: while it is joinable, the
    // next start() would take it for a running one and return true.
    stop();
    if (error)
        *error = reason;
    return false;
}

void SipColleagues::stop()
{
    if (!d->thread.joinable())
        return;
    {
        // Without the lock, the flag could change between the loop's check and its sleep, and the
        // notification would be missed.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->quit = true;
    }
    d->wake.notify_all();
    d->thread.join();
}

QString SipColleagues::callUser(const QString& extension, bool autoAnswer, QString* error)
{
    if (!d->thread.joinable()) {
        if (error)
            *error = QStringLiteral("the colleagues are not running");
        return QString();
    }
    // Shared with the task, which may run after the wait below has given up; the promise must
    // still exist then.
    auto done = std::make_shared<std::promise<QString>>();
    std::future<QString> result = done->get_future();
    d->post([this, done, extension, autoAnswer] { done->set_value(d->callUser(extension, autoAnswer)); });
    // Must not be called on the owner thread: the loop could not run the task while this waits,
    // and the 5 s would pass for nothing.
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        if (error)
            *error = QStringLiteral("the colleagues did not answer");
        return QString();
    }
    const QString callId = result.get();
    if (callId.isEmpty() && error)
        *error = QStringLiteral("no colleague with the extension %1").arg(extension);
    return callId;
}

} // namespace ravuservice
