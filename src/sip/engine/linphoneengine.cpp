// The engine on liblinphone. liblinphone is not thread-safe: one thread of
// ours creates the Core, makes every call into it and pumps iterate(); every
// callback therefore arrives on that thread.

#include "enginemodule.h"
#include "sipenginelog.h"
#include "socketwake.h"

#include <linphone++/linphone.hh>
#include <linphone/core.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>

namespace sipengine {
namespace {

using Clock = std::chrono::steady_clock;

// The library's logs, forwarded to our "sip" category. Secrets the engines
// were given are masked in every line; the level keeps SIP message dumps out.
class LogBridge : public linphone::LoggingServiceListener {
public:
    // The first call builds the bridge, limits the library to warnings, errors and fatals, and
    // registers itself with the logging service. A function-local static makes this happen once
    // per process, so several engines share one bridge and one list of secrets. The listener is
    // held by shared_ptr because that is how the logging service takes it.
    static LogBridge& instance()
    {
        static std::shared_ptr<LogBridge> bridge = [] {
            auto b = std::make_shared<LogBridge>();
            auto service = linphone::LoggingService::get();
            service->setLogLevelMask(unsigned(linphone::LogLevel::Warning) | unsigned(linphone::LogLevel::Error) |
                                     unsigned(linphone::LogLevel::Fatal));
            service->addListener(b);
            return b;
        }();
        return *bridge;
    }

    // An empty secret is dropped because find("") matches at every position: masking it would put
    // *** all through each log line.
    void addSecret(const std::string& secret)
    {
        if (secret.empty())
            return;
        QMutexLocker lock(&m_mutex);
        m_secrets.insert(secret);
    }

    // Works on a copy of the message and masks before any formatting, so the text written by every
    // branch of the switch below has passed through the mask.
    void onLogMessageWritten(const std::shared_ptr<linphone::LoggingService>&, const std::string& domain,
                             linphone::LogLevel level, const std::string& message) override
    {
        std::string text = message;
        {
            // The lock covers the walk over the set, since addSecret may insert from the engine's
            // thread while the library logs from one of its own.
            QMutexLocker lock(&m_mutex);
            for (const auto& secret : m_secrets) {
                // The search resumes three characters on, just past the mask. With the secret
                // "ab", "xaby" becomes "x***y" and the next search starts at the y. Resuming at
                // the match itself would loop for ever on a secret such as "*", which the mask
                // contains.
                for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
                    text.replace(at, secret.size(), "***");
            }
        }
        const QString line =
            QStringLiteral("[%1] %2").arg(QString::fromStdString(domain), QString::fromStdString(text).trimmed());
        switch (level) {
        case linphone::LogLevel::Error:
        case linphone::LogLevel::Fatal: qCCritical(lcSipEngine).noquote() << line; break;
        case linphone::LogLevel::Warning: qCWarning(lcSipEngine).noquote() << line; break;
        case linphone::LogLevel::Message: qCInfo(lcSipEngine).noquote() << line; break;
        default: qCDebug(lcSipEngine).noquote() << line; break;
        }
    }

private:
    // Guards m_secrets; nothing else in the bridge changes after construction.
    QMutex m_mutex;
    std::set<std::string> m_secrets;
};

std::string toLower(std::string s)
{
    // The cast to unsigned char is needed because std::tolower has undefined behaviour for
    // negative values, which a plain char holding a non-ASCII byte can have.
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The top Via of a received request as the stack left it: the transport and
// sent-by the sender wrote, and the "received" and "rport" parameters.
struct ViaSource {
    std::string transport;
    std::string host;
    std::string received;
    // Starts as the sent-by port, then takes the transport's default when none was given, and is
    // replaced by the value of "rport" when there is one.
    int port = 0;
};

// Splits a Via into its parts without failing: text it cannot read yields whatever fields were
// filled so far, so an empty transport or host means "not known". For example "SIP/2.0/TLS
// pbx:5071;received=A;rport=40112" gives transport TLS, host pbx, received A and port 40112.
ViaSource parseVia(const std::string& via)
{
    ViaSource out;
    std::string v = via.substr(0, via.find(',')); // first value only
    size_t p = v.find_first_not_of(" \t");
    if (p == std::string::npos)
        return out;
    v = v.substr(p);
    // The transport follows the last slash before the first blank. Searching backwards from the
    // blank steps over the slash inside "SIP/2.0" and ignores any slash in the host or parameters.
    size_t slash = v.rfind('/', v.find_first_of(" \t"));
    size_t space = v.find_first_of(" \t");
    if (slash == std::string::npos || space == std::string::npos)
        return out;
    out.transport = v.substr(slash + 1, space - slash - 1);
    // Upper case lets the comparisons with "TLS", here and in incoming(), ignore how the sender
    // spelt it.
    for (auto& c : out.transport)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const size_t sentByAt = v.find_first_not_of(" \t", space);
    if (sentByAt == std::string::npos)
        return out;
    std::string rest = v.substr(sentByAt);
    std::string sentBy = rest.substr(0, rest.find(';'));
    std::string params = rest.find(';') == std::string::npos ? std::string() : rest.substr(rest.find(';') + 1);
    while (!sentBy.empty() && (sentBy.back() == ' ' || sentBy.back() == '\t'))
        sentBy.pop_back();
    // An IPv6 sent-by is in brackets and has colons of its own, so the port is looked for after
    // the closing bracket: "[X]:5070" gives host X and port 5070. The brackets are left out of the
    // host because inet_pton in sameAddress does not accept them.
    if (!sentBy.empty() && sentBy[0] == '[') {
        size_t close = sentBy.find(']');
        out.host = sentBy.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (close != std::string::npos && close + 1 < sentBy.size() && sentBy[close + 1] == ':')
            out.port = std::atoi(sentBy.c_str() + close + 2);
    } else {
        size_t colon = sentBy.find(':');
        out.host = sentBy.substr(0, colon);
        if (colon != std::string::npos)
            out.port = std::atoi(sentBy.c_str() + colon + 1);
    }
    // Runs before the parameters are read, so the default fills a missing or unreadable sent-by
    // port and an "rport" value can still override it.
    if (out.port == 0)
        out.port = out.transport == "TLS" ? 5061 : 5060;
    size_t start = 0;
    // With no parameters this runs once over an empty item, matches no key and leaves through the
    // break. The <= lets a trailing semicolon produce one last empty item in the same way.
    while (start <= params.size()) {
        size_t end = params.find(';', start);
        std::string item = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = item.find('=');
        std::string key = toLower(item.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        // Blanks before the name are removed so that "; received=A" matches. For an all-blank key
        // find_first_not_of returns npos and the whole key is erased.
        key.erase(0, key.find_first_not_of(" \t"));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        // A bare "rport" or "received" has an empty value and is skipped. A request for rport that
        // nobody filled in therefore leaves the sent-by port in place.
        if (key == "received" && !value.empty()) {
            if (value.front() == '[' && value.back() == ']')
                value = value.substr(1, value.size() - 2);
            out.received = value;
        } else if (key == "rport" && !value.empty()) {
            out.port = std::atoi(value.c_str());
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// A sent-by host that cannot be the text of a numeric address: a numeric
// IPv4 source is digits and dots, an IPv6 one has colons.
bool isHostName(const std::string& host)
{
    // The colon test sets IPv6 text apart, since its hex digits would otherwise pass for letters
    // of a name. "pc.local" is a name; "10.1" and the empty string are not.
    if (host.empty() || host.find(':') != std::string::npos)
        return false;
    return host.find_first_not_of("0123456789.") != std::string::npos;
}

// Compares the binary form, so two spellings of one IPv6 address, shortened and written out, count
// as equal. An IPv4 address does not equal an IPv6 one, and text that is not a numeric address
// equals nothing, not even itself.
bool sameAddress(const std::string& a, const std::string& b)
{
    unsigned char x[16], y[16];
    if (inet_pton(AF_INET, a.c_str(), x) == 1)
        return inet_pton(AF_INET, b.c_str(), y) == 1 && std::memcmp(x, y, 4) == 0;
    return inet_pton(AF_INET6, a.c_str(), x) == 1 && inet_pton(AF_INET6, b.c_str(), y) == 1 &&
           std::memcmp(x, y, 16) == 0;
}

// The address the request's packet (UDP) or connection (TCP, TLS) came from,
// or "" when that is not certain. liblinphone gives out no transport address
// of a received request. What it keeps is the top Via after the stack held it
// against the packet's source (RFC 3261 18.2.1): when the sent-by host is not
// that address as text, the stack writes the address into "received",
// replacing any the sender wrote; when it is, the stack leaves the Via alone.
// Hence: no "received" means the sent-by host is the source itself; a sent-by
// name means "received" is the stack's; an address with a different
// "received" may be either party's writing, so the source stays unknown.
std::string packetSource(const ViaSource& via)
{
    if (via.host.empty())
        return std::string();
    // The order of the tests matters: a missing "received" is settled first, so the two tests
    // below can rely on both texts being present.
    if (via.received.empty())
        return via.host;
    if (isHostName(via.host))
        return via.received;
    // Equal addresses are certain whoever wrote the parameter. Otherwise the caller gets an empty
    // string and must treat the source as unknown.
    return sameAddress(via.host, via.received) ? via.received : std::string();
}

// Decides from the text of the URI alone, before it is parsed: a sips scheme, or a transport
// parameter of tls in either case. doMakeCall relies on it to keep SRTP keys off an unencrypted
// signalling path.
bool uriIsSecure(const std::string& uri)
{
    const std::string u = toLower(uri);
    return u.rfind("sips:", 0) == 0 || u.find(";transport=tls") != std::string::npos;
}

// Declared ahead so that the two listener classes can hold a pointer to the engine; their bodies
// come after the class, where its methods are known.
class LinphoneEngine;

// Hands the core's callbacks to the engine. The engine pointer is not owned; doDestroy removes
// this listener from the core before letting go of it.
class CoreEvents : public linphone::CoreListener {
public:
    explicit CoreEvents(LinphoneEngine* engine) : m_engine(engine) {}
    void onCallStateChanged(const std::shared_ptr<linphone::Core>&, const std::shared_ptr<linphone::Call>& call,
                            linphone::Call::State state, const std::string& message) override;
    void onAccountRegistrationStateChanged(const std::shared_ptr<linphone::Core>&,
                                           const std::shared_ptr<linphone::Account>& account,
                                           linphone::RegistrationState state, const std::string& message) override;
    LinphoneEngine* m_engine;
};

// One listener is made per tone, because the player's end callback names no tone. The id kept here
// tells toneEof which entry of m_tones has finished.
class ToneEvents : public linphone::PlayerListener {
public:
    ToneEvents(LinphoneEngine* engine, int id) : m_engine(engine), m_id(id) {}
    void onEofReached(const std::shared_ptr<linphone::Player>& player) override;
    LinphoneEngine* m_engine;
    int m_id;
};

class LinphoneEngine : public Engine {
public:
    LinphoneEngine() = default;
    // Deleting the engine shuts it down. When destroy() has already run, the state test at its top
    // makes this a no-op.
    ~LinphoneEngine() override { destroy(); }

    void setListener(Listener* listener) override { m_listener = listener; }
    LibState state() const override { return m_state.load(); }

    // Starts the owner thread and a worker object living on it, which is the target for every
    // queued call. No core exists yet; init() makes it. The log bridge is hooked up first so that
    // the core's start-up messages are caught.
    Status create() override
    {
        if (m_state != LibState::NotCreated)
            return Status::failure(error::InvalidState, "library already created");
        LogBridge::instance();
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("sip-engine"));
        m_thread->start();
        m_worker = new QObject;
        m_worker->moveToThread(m_thread);
        m_state = LibState::Created;
        return Status::success();
    }

    // The status starts as the failure for an engine without a thread, because run() returns
    // without calling the function in that case. The other wrappers use the same pattern. A second
    // init on an initialised engine also fails, but its state is no longer Created, so the running
    // core is left alone.
    Status init(const EngineConfig& config) override
    {
        Status st = Status::failure(error::InvalidState, "library not created");
        run([&] {
            st = doInit(config);
            if (!st.ok() && m_state == LibState::Created)
                doDestroy(); // a failed init leaves nothing behind; init may be tried again
        });
        return st;
    }

    // boundPort is written on the owner thread while the caller is blocked in run(), so the caller
    // may read it as soon as this returns. It is written on success only.
    Status createTransport(TransportKind kind, int port, int* boundPort) override
    {
        Status st = Status::failure(error::InvalidState, "library not initialised");
        run([&] { st = doCreateTransport(kind, port, boundPort); });
        return st;
    }

    // Allowed once, after init() and any transports: doCreateTransport refuses afterwards, while
    // doCreateAccount and doMakeCall refuse before.
    Status start() override
    {
        Status st = Status::failure(error::InvalidState, "library not initialised");
        run([&] {
            if (m_state != LibState::Initialised || !m_core)
                return;
            m_core->setNetworkReachable(true);
            m_state = LibState::Started;
            watchSockets();
            st = Status::success();
        });
        return st;
    }

    Status createAccount(const AccountConfig& config) override
    {
        Status st = Status::failure(error::InvalidState, "library not started");
        run([&] { st = doCreateAccount(config); });
        return st;
    }

    // Shutdown goes in a fixed order. The core is taken down on its own thread, then the event
    // loop is told to quit, then the thread is joined, and last the worker is deleted, when no
    // event can reach it any more. The engine is then back at NotCreated and create() may be
    // called again.
    void destroy() override
    {
        if (m_state == LibState::NotCreated || m_state == LibState::Closing || !m_thread)
            return;
        // Waiting here for the current thread would wait for itself for ever, so a call from a
        // listener callback is logged and ignored.
        if (QThread::currentThread() == m_thread) {
            qCCritical(lcSipEngine) << "The SIP engine cannot be destroyed from its own callbacks.";
            return;
        }
        // Set before the work starts so that playTone, which does not wait for the owner thread,
        // stops accepting tones at once.
        m_state = LibState::Closing;
        run([&] { doDestroy(); });
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
        m_worker = nullptr;
        delete m_thread;
        m_thread = nullptr;
        m_state = LibState::NotCreated;
    }

    // The listener can hear of the new call before this returns, since doMakeCall reports Calling
    // from the owner thread. The slot number is stored ahead of that report; it is set to -1 here
    // so that a call that never reached the owner thread leaves no stale number.
    Status makeCall(const MakeCallParams& params, int* slot) override
    {
        Status st = Status::failure(error::InvalidState, "library not started");
        if (slot)
            *slot = -1;
        run([&] { st = doMakeCall(params, slot); });
        return st;
    }

    Status answer(int slot, int code) override
    {
        Status st = Status::failure(error::NotFound, "no such call");
        run([&] { st = doAnswer(slot, code); });
        return st;
    }

    Status hangup(int slot, int code) override
    {
        Status st = Status::failure(error::NotFound, "no such call");
        run([&] { st = doHangup(slot, code); });
        return st;
    }

    // A slot that is Disconnected still exists while the listener is being told of the end, so
    // finding it is not enough: the state is checked too.
    bool isActive(int slot) override
    {
        bool active = false;
        run([&] {
            auto it = m_slots.find(slot);
            active = it != m_slots.end() && it->second.state != CallState::Disconnected;
        });
        return active;
    }

    bool callInfo(int slot, CallInfo* info) override
    {
        bool found = false;
        run([&] {
            auto it = m_slots.find(slot);
            if (it == m_slots.end())
                return;
            found = true;
            if (info)
                *info = infoOf(slot, it->second);
        });
        return found;
    }

    std::string incomingHeader(int slot, const std::string& name) override
    {
        std::string value;
        run([&] {
            auto it = m_slots.find(slot);
            if (it == m_slots.end())
                return;
            value = headerOf(it->second.call, name);
        });
        return value;
    }

    Status setTxLevel(int slot, float level) override { return setLevel(slot, level, true); }
    Status setRxLevel(int slot, float level) override { return setLevel(slot, level, false); }
    float txLevel(int slot) override { return readLevel(slot, true); }
    float rxLevel(int slot) override { return readLevel(slot, false); }
    int maxCalls() const override { return m_maxCalls; }

    // Tones never wait for the owner thread, so that they may be started and
    // stopped under the caller's own locks.
    int playTone(const std::string& wavFile, int repeat, int playbackDevice) override
    {
        // A repeat of 0 would play nothing and is refused. A negative one plays until stopped, a
        // positive one that many times.
        if (repeat == 0 || !m_worker || m_state == LibState::NotCreated || m_state == LibState::Closing)
            return -1;
        if (!QFileInfo(QString::fromStdString(wavFile)).isReadable()) {
            qCWarning(lcSipEngine) << "Cannot open the tone file" << QString::fromStdString(wavFile);
            return -1;
        }
        {
            QMutexLocker lock(&m_toneMutex);
            // The list from the last enumerate() is used because the core itself may not be asked
            // from this thread. A negative index means the default device, for which it is enough
            // here that some device can play. An index past the end is refused before the vector
            // is read.
            const bool usable = playbackDevice < 0 ? m_anyPlayback
                                                   : playbackDevice < int(m_playbackUsable.size()) &&
                                                         m_playbackUsable[size_t(playbackDevice)];
            if (!usable) {
                qCWarning(lcSipEngine) << "No playback device for a tone:" << playbackDevice;
                return -1;
            }
        }
        // Taken atomically, since several threads may start tones at once. Ids start at 1, so they
        // do not clash with the -1 that reports a failure.
        const int id = m_nextTone.fetch_add(1);
        // On the owner thread the tone starts at once and the result is known. From another thread
        // the work is queued, and the id then means that the request was accepted, not that sound
        // is already playing.
        if (QThread::currentThread() == m_thread)
            return doPlayTone(id, wavFile, repeat, playbackDevice) ? id : -1;
        QMetaObject::invokeMethod(
            m_worker, [this, id, wavFile, repeat, playbackDevice] { doPlayTone(id, wavFile, repeat, playbackDevice); },
            Qt::QueuedConnection);
        return id;
    }

    // Marking the id before queuing the stop closes two gaps: a start still waiting in the queue
    // gives up when it sees the mark, and an end that arrives in between is not passed to the
    // listener. On the owner thread nothing can come in between, so the mark is not needed.
    void stopTone(int toneId) override
    {
        if (!m_worker)
            return;
        if (QThread::currentThread() == m_thread) {
            doStopTone(toneId);
            return;
        }
        {
            QMutexLocker lock(&m_toneMutex);
            m_stoppedTones.insert(toneId); // no end is reported for it from now on
        }
        QMetaObject::invokeMethod(
            m_worker, [this, toneId] { doStopTone(toneId); }, Qt::QueuedConnection);
    }

    // Device numbers are positions in the list built by enumerate(). A refresh can shift them, so
    // numbers obtained earlier must be looked up again in the list returned here.
    std::vector<AudioDevice> refreshDevices() override
    {
        run([&] {
            if (!m_core)
                return;
            m_core->reloadSoundDevices();
            enumerate();
        });
        return devices();
    }

    std::vector<AudioDevice> devices() override
    {
        std::vector<AudioDevice> out;
        run([&] {
            for (const auto& d : m_devices)
                out.push_back(describe(d));
        });
        return out;
    }

    // Gives the position of the core's default in the current list, or -1 without a core or when
    // the default is not in that list.
    int defaultCaptureDevice() override
    {
        int index = -1;
        run([&] { index = m_core ? indexOf(m_core->getDefaultInputAudioDevice()) : -1; });
        return index;
    }

    int defaultPlaybackDevice() override
    {
        int index = -1;
        run([&] { index = m_core ? indexOf(m_core->getDefaultOutputAudioDevice()) : -1; });
        return index;
    }

    Status setSoundDevices(int captureDevice, int playbackDevice) override
    {
        Status st = Status::failure(error::InvalidState, "library not created");
        run([&] { st = doSetSoundDevices(captureDevice, playbackDevice); });
        return st;
    }

    Status setRingerDevice(int device) override
    {
        Status st = Status::failure(error::InvalidState, "library not created");
        run([&] {
            if (!m_core)
                return;
            auto d = deviceAt(device, false);
            if (!d) {
                st = Status::failure(error::NotFound, "no such playback device");
                return;
            }
            // The core is given the device's id rather than its position, so a later refresh that
            // reorders the list does not change the choice. The flag below keeps enumerate() from
            // replacing it with a PulseAudio device.
            m_core->setRingerDevice(d->getId());
            m_ringerChosen = true;
            st = Status::success();
        });
        return st;
    }

    Status setCaptureVolume(unsigned percent) override
    {
        Status st = Status::failure(error::InvalidState, "library not created");
        run([&] {
            if (!m_core)
                return;
            percent = std::min(percent, 100u);
            // Turns a linear percentage into decibels: 100 gives 0 dB, 50 gives 20 * log10(0.5),
            // about -6 dB, and 10 gives -20 dB. Zero is handled apart because its logarithm is
            // minus infinity. Values above 100 were cut to 100, so this never amplifies.
            m_core->setMicGainDb(percent == 0 ? -100.f : float(20.0 * std::log10(percent / 100.0)));
            st = Status::success();
        });
        return st;
    }

    // ---- owner thread only below ----

    struct Slot {
        std::shared_ptr<linphone::Call> call;
        CallState state = CallState::Null;
        CallRole role = CallRole::Caller;
        int lastCode = 0;
        std::string lastReason;
        // Set once, when the media first runs, and kept after the end. It decides whether a
        // duration is given and whether the end counts as normal clearing.
        bool confirmed = false;
        // Meaningful only while confirmed is true. It comes from a steady clock, so a change of
        // the system time does not distort the duration.
        Clock::time_point confirmedAt;
        // The levels asked for, kept apart from what the library applies: they may be set before
        // the call has any stream and are applied again when the media runs.
        float tx = 1.f;
        float rx = 1.f;
        bool reported = false; // the listener knows of it
    };

    // The player and its listener are kept together because the same listener object is needed to
    // remove it from the player. The repeat count holds the plays still due, including the current
    // one, or -1 for endless.
    struct Tone {
        std::shared_ptr<linphone::Player> player;
        std::shared_ptr<ToneEvents> events;
        int repeat = 1;
    };

    void onCallState(const std::shared_ptr<linphone::Call>& call, linphone::Call::State state,
                     const std::string& message)
    {
        // Keep the order of the states behind anything deferred.
        if (!m_deferred.empty() && !m_draining && !(m_pendingSlot >= 0 && slotOf(call) < 0)) {
            // A state that arrives while earlier ones wait is queued behind them, or the listener
            // could hear of the end of a call before its answer. While draining, states are
            // handled at once. So are those of an outgoing call still being placed, because
            // m_pendingSlot links it to its slot only during that time.
            m_deferred.push_back([this, call, state, message] { handleCallState(call, state, message); });
            return;
        }
        handleCallState(call, state, message);
    }

    void handleCallState(const std::shared_ptr<linphone::Call>& call, linphone::Call::State state,
                         const std::string& message)
    {
        using S = linphone::Call::State;
        // The library can call back from inside the invite, before doMakeCall has the call object.
        // An unknown outgoing call then gets the pending slot. An unknown incoming one is taken up
        // only in IncomingReceived; anything else belongs to a call that was refused or already
        // forgotten and is ignored.
        int slot = slotOf(call);
        if (slot < 0) {
            if (m_pendingSlot >= 0 && call->getDir() == linphone::Call::Dir::Outgoing) {
                slot = m_pendingSlot;
                m_slots[slot].call = call;
                m_slots[slot].role = CallRole::Caller;
            } else if (state == S::IncomingReceived) {
                incoming(call);
                return;
            } else {
                return;
            }
        }
        // The slot exists by now, so the index operator inserts nothing. References into a
        // std::map stay valid when other calls are added or removed.
        Slot& s = m_slots[slot];
        switch (state) {
        // liblinphone tells a provisional answer with a body (early media)
        // from one without, and nothing more: neither the call's error info
        // nor its state message nor the response's headers carry the status
        // code, so a bodiless 183 reads as 180.
        case S::OutgoingRinging: report(slot, CallState::Early, 180, "Ringing"); break;
        case S::OutgoingEarlyMedia: report(slot, CallState::Early, 183, "Session Progress"); break;
        // The library sends the ACK after these callbacks: they are reported
        // once it has, so that a hang-up from the listener follows the ACK.
        case S::Connected:
            defer([this, slot, call] {
                if (live(slot, call) && m_slots[slot].state < CallState::Connecting)
                    report(slot, CallState::Connecting, 200, "OK");
            });
            break;
        // This state comes again after a re-INVITE. The confirmed flag lets Confirmed be reported
        // the first time only, while the media callback follows each time. If no Connecting was
        // reported yet, it is reported first, so the listener sees the two in order.
        case S::StreamsRunning:
            applyLevels(s);
            defer([this, slot, call] {
                if (!live(slot, call))
                    return;
                if (m_slots[slot].state < CallState::Connecting)
                    report(slot, CallState::Connecting, 200, "OK");
                if (live(slot, call) && !m_slots[slot].confirmed) {
                    // Both fields are set before the report, because infoOf reads them to fill in
                    // the duration and the SRTP flag.
                    m_slots[slot].confirmed = true;
                    m_slots[slot].confirmedAt = Clock::now();
                    report(slot, CallState::Confirmed, 200, "OK");
                }
                // The listener may have ended the call from inside that callback.
                if (live(slot, call) && m_listener && !m_listenerMuted)
                    m_listener->onCallMediaState(slot);
            });
            break;
        // Reported directly, with no state change: the call stays Confirmed for the listener and
        // only its media has changed.
        case S::PausedByRemote:
            if (s.reported && m_listener && !m_listenerMuted)
                m_listener->onCallMediaState(slot);
            break;
        case S::End:
        case S::Error: disconnected(slot, state == S::Error, message); break;
        default: break;
        }
    }

    // Turns the library's registration states into the listener's callbacks. The socket watch is
    // renewed even when nobody listens, because it serves the pump and not the listener.
    void onRegistration(linphone::RegistrationState state, const std::string& message)
    {
        using R = linphone::RegistrationState;
        watchSockets(); // a connection to the registrar may have come or gone
        if (!m_listener || m_listenerMuted)
            return;
        switch (state) {
        case R::Progress: m_listener->onRegStarted(true); break; // unregistration happens only in destroy()
        case R::Ok: {
            RegState rs;
            rs.code = 200;
            rs.reason = "OK";
            // The value is the lifetime configured on the account, not one read from the
            // registrar's answer.
            rs.expires = m_account ? m_account->getParams()->getExpires() : 0;
            m_listener->onRegState(rs);
            break;
        }
        case R::Cleared: {
            RegState rs;
            rs.code = 200;
            rs.reason = "OK";
            m_listener->onRegState(rs);
            break;
        }
        case R::Failed: {
            RegState rs;
            auto ei = m_account ? m_account->getErrorInfo() : nullptr;
            rs.code = ei ? ei->getProtocolCode() : 0;
            // The registrar's own phrase is preferred; the library's message stands in when the
            // answer had none or there was no answer.
            rs.reason = ei && !ei->getPhrase().empty() ? ei->getPhrase() : message;
            if (rs.code == 0)
                rs.code = 408; // no answer, or the transport could not be set up
            m_listener->onRegState(rs);
            break;
        }
        default: break;
        }
    }

    // Queues work that must not run inside iterate(). pump() drains the queue directly after it.
    // Deferred work has to check with live() that its call still holds the slot, since anything
    // may have happened in between.
    void defer(std::function<void()> f) { m_deferred.push_back(std::move(f)); }

    // The core is pumped every 15 ms while anything goes on: a call, a tone,
    // or a command of the program in the last two seconds (its requests and
    // their replies). At rest it waits on its sockets instead, with a slow
    // pump for its own timers (refreshes), and the program stays asleep at
    // idle instead of waking 66 times a second.
    static constexpr int busyPumpMs = 15;
    static constexpr int rescanRestPumps = 30; // the sockets are looked up again now and then at rest

    // On the owner thread, whenever the program asks something of the core.
    void busy()
    {
        if (!m_pumpClock.isValid())
            return;
        // Each request moves the end of the busy spell forward: at 10000 ms on the clock with a
        // spell of 2000 ms, the fast pump stays until 12000 ms. Shorter requests close together
        // therefore make one long spell.
        m_busyUntilMs = m_pumpClock.elapsed() + m_busySpellMs;
        if (m_wake)
            m_wake->setArmed(false);
        if (m_iterate && m_iterate->interval() != busyPumpMs)
            m_iterate->start(busyPumpMs); // the next pump comes at once, not at the end of a rest
    }

    // The order matters: iterate() lets the library send what it owes, drain() then tells the
    // listener, and pace() judges by the calls and tones left after that, including any the
    // listener has just started or ended.
    void pump()
    {
        if (!m_core)
            return;
        m_core->iterate();
        drain();
        pace();
    }

    // Chooses between fast pumping and resting after each pump. While active, the socket watch is
    // disarmed, since the timer serves the core anyway. At rest it is armed, and data on a socket
    // calls busy() and brings the fast pump back.
    void pace()
    {
        if (!m_iterate || !m_core)
            return;
        const bool active = m_core->getCallsNb() > 0 || !m_tones.empty() || m_pumpClock.elapsed() < m_busyUntilMs;
        const int interval = active ? busyPumpMs : m_restPumpMs;
        if (m_wake) {
            if (active) {
                m_wake->setArmed(false);
            } else {
                // Sockets come and go while busy; at rest the library closes
                // one only inside iterate(), so checking after it is enough.
                if (m_iterate->interval() != interval || ++m_restPumps >= rescanRestPumps)
                    watchSockets();
                else
                    m_wake->verify();
                m_wake->setArmed(true);
            }
        }
        // The interval is changed only when it differs, because setting it on a running timer
        // restarts its countdown.
        if (m_iterate->interval() != interval)
            m_iterate->setInterval(interval);
    }

    // Tells the watcher which sockets belong to the core: those on its bound local ports and the
    // connection to the registrar. It runs when these may have changed: at start, after creating
    // the account, on registration events, on entering rest, and after every 30 rest pumps, which
    // is about 30 seconds at a rest interval of 1000 ms.
    void watchSockets()
    {
        if (!m_wake || !m_core)
            return;
        m_restPumps = 0;
        std::set<int> ports;
        if (auto used = m_core->getTransportsUsed()) {
            for (int port : {used->getUdpPort(), used->getTcpPort(), used->getTlsPort()})
                if (port > 0)
                    ports.insert(port);
        }
        m_wake->setLocalPorts(std::move(ports));
        m_wake->setPeer(m_registrarHost, m_registrarPort);
        m_wake->rescan();
    }

    // Runs what was deferred during the last iterate().
    void drain()
    {
        m_draining = true;
        // Each item is taken off the queue before it runs, because it may call the listener, which
        // may add more. The loop tests the queue afresh each time, so items added meanwhile run in
        // the same pass.
        while (!m_deferred.empty()) {
            auto f = std::move(m_deferred.front());
            m_deferred.pop_front();
            f();
        }
        m_draining = false;
    }

    // Comparing the call as well as the slot number matters: the slot may have been freed and
    // given to another call since the work was deferred.
    bool live(int slot, const std::shared_ptr<linphone::Call>& call) const
    {
        auto it = m_slots.find(slot);
        return it != m_slots.end() && it->second.call == call && it->second.state != CallState::Disconnected;
    }

    // The player may report its end on a media thread.
    void toneEof(int id)
    {
        // A media thread must not touch m_tones or the player's state here, so the end is passed
        // to the owner thread by id. The id is looked up there, and a tone that has gone by then
        // is simply not found.
        if (m_thread && QThread::currentThread() != m_thread) {
            QMetaObject::invokeMethod(
                m_worker, [this, id] { onToneEof(id); }, Qt::QueuedConnection);
            return;
        }
        onToneEof(id);
    }

    bool stopping(int id)
    {
        QMutexLocker lock(&m_toneMutex);
        return m_stoppedTones.count(id) > 0;
    }

    void onToneEof(int id)
    {
        auto it = m_tones.find(id);
        if (it == m_tones.end() || stopping(id))
            return;
        // With a repeat of 3, the first end lowers it to 2 and restarts, the second lowers it to 1
        // and restarts, and the third finds 1 and finishes: three plays. A negative count is not
        // lowered and restarts until the tone is stopped.
        Tone& t = it->second;
        if (t.repeat < 0 || t.repeat > 1) {
            if (t.repeat > 1)
                --t.repeat;
            t.player->seek(0);
            t.player->start();
            return;
        }
        // Copied out because erasing the entry ends the life of t. The entry goes before the
        // listener is told, so that a tone started from the callback meets a tidy table.
        auto player = t.player;
        auto events = t.events;
        m_tones.erase(it);
        player->removeListener(events);
        player->close();
        if (m_listener)
            m_listener->onToneEnded(id);
    }

private:
    // Runs f on the owner thread and waits for it.
    void run(const std::function<void()>& f)
    {
        // Without a thread the function is not called at all and the caller's preset result
        // stands.
        if (!m_worker || !m_thread)
            return;
        // A blocking queued call to the current thread would deadlock, so listener callbacks that
        // call back into the engine run directly. This also means that engine state can change in
        // the middle of any callback.
        if (QThread::currentThread() == m_thread) {
            f();
            busy();
            return;
        }
        QMetaObject::invokeMethod(
            m_worker,
            [this, &f] {
                f();
                busy();
            },
            Qt::BlockingQueuedConnection);
    }

    // Builds the core in steps and sets the Initialised state last. Any earlier return leaves the
    // state at Created, which is how init() knows that it has to clear up what was made.
    Status doInit(const EngineConfig& config)
    {
        if (m_state != LibState::Created)
            return Status::failure(error::InvalidState, "library not in the created state");
        std::string dir = config.workDir;
        if (dir.empty()) {
            // The folder is removed when m_tempDir is reset, which doDestroy does after the core
            // is gone.
            m_tempDir.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/ravu-sip-XXXXXX")));
            if (!m_tempDir->isValid())
                return Status::failure(error::Failed, "cannot make a scratch folder");
            dir = m_tempDir->path().toStdString();
        }
        if (dir.back() != '/')
            dir += '/';
        // The values are brought into range before use: at least one slot, no negative busy spell,
        // and a rest interval no shorter than the busy one, so that rest never pumps faster than
        // work.
        m_maxCalls = std::max(1, config.maxCalls);
        m_busySpellMs = std::max(0, config.busySpellMs);
        m_restPumpMs = std::max(busyPumpMs, config.restPumpMs);

        // Everything lives in this string: no configuration file is read or
        // written, so nothing given to the Core reaches the disk.
        std::string text;
        text += std::string("[sip]\nguess_hostname=") + (config.bindAddress.empty() ? "1" : "0") +
                "\nsip_port=0\nsip_tcp_port=0\nsip_tls_port=0\nipv6_migration_done=1\n";
        text += "use_ipv6=0\nauto_net_state_mon=0\nstore_ha1_passwd=0\nping_with_options=0\n";
        text += "register_only_when_network_is_up=0\ninc_timeout=86400\n";
        if (!config.bindAddress.empty())
            text += "bind_address=" + config.bindAddress + "\n";
        text += "[net]\nnat_policy_ref=\nfirewall_policy=0\n";
        text += "[rtp]\naudio_rtp_port=-1\naudio_dscp=46\nnortp_timeout=30\n";
        if (!config.bindAddress.empty())
            text += "bind_address=" + config.bindAddress + "\n"; // media on the same address
        text += "[video]\ncapture=0\ndisplay=0\nautomatically_initiate=0\nautomatically_accept=0\n";
        text += "[sound]\nechocancellation=0\n";
        text += "[storage]\nuri=null\ncall_logs_db_uri=null\nzrtp_secrets_db_uri=null\n";
        text += "[misc]\nzrtp_secrets_file=null\nuse_cpim=0\nhide_chat_rooms_from_removed_proxies=1\n";
        text += "[lime]\nenabled=0\n";

        auto factory = linphone::Factory::get();
        factory->setDataDir(dir);
        factory->setConfigDir(dir);
        factory->setDownloadDir(dir);
        auto lcConfig = factory->createConfigFromString(text);
        m_core = factory->createCoreWithConfig(lcConfig, nullptr);
        if (!m_core)
            return Status::failure(error::Failed, "cannot create the SIP core");
        // The core calls back through this object, and it is added before start() so that no event
        // is missed.
        m_events = std::make_shared<CoreEvents>(this);
        m_core->addListener(m_events);
        // The engine pumps the core itself. Automatic iteration would be a second driver, and the
        // deferred callbacks depend on drain() following each iterate().
        m_core->enableAutoIterate(false);
        // Ringing is sent when answer() is called with 180, so the library must not send it on its
        // own.
        m_core->enableAutoSendRinging(false);
        m_core->setRing("");
        m_core->setRingback("");
        m_core->setPlayFile("");
        m_core->enableVideoCapture(false);
        m_core->enableVideoDisplay(false);
        m_core->setMaxCalls(m_maxCalls);
        m_core->setAudioDscp(46);
        m_core->setAudioPort(-1);
        // The service decides how long a call rings; the library must not
        // decline it after its own 30 s.
        m_core->setIncTimeout(86400);
        m_core->setInCallTimeout(0);
        // Without an account the Contact of a call names the bound address.
        m_core->setGuessHostname(config.bindAddress.empty());
        if (!config.bindAddress.empty())
            m_core->setPrimaryContact("<sip:ravu@" + config.bindAddress + ">");
        m_core->enableIpv6(false);
        m_core->enableKeepAlive(false);
        // Both the certificate chain and the name in it are checked, so a TLS registrar must match
        // its host name. The CA file below is set only when one is given.
        m_core->verifyServerCertificates(true);
        m_core->verifyServerCn(true);
        if (!config.tlsCaFile.empty())
            m_core->setRootCa(config.tlsCaFile);
        const std::string ua = config.userAgent.empty() ? std::string("ravu") : config.userAgent;
        m_core->setUserAgent(ua, "");
        // No silence suppression: the codecs' DTX stays off (nothing to do:
        // mediastreamer sends every frame unless a codec is told otherwise).
        (void)config.noVad;

        if (m_core->start() != 0)
            return Status::failure(error::Failed, "cannot start the SIP core");
        // The timer is a child of the worker and is made on the owner thread, so its pumps run
        // there. doDestroy deletes it on that thread as well.
        m_iterate = new QTimer(m_worker);
        m_iterate->setInterval(busyPumpMs);
        m_pumpClock.start();
        m_busyUntilMs = m_pumpClock.elapsed() + m_busySpellMs;
        QObject::connect(m_iterate, &QTimer::timeout, m_worker, [this] { pump(); });
        m_wake = std::make_unique<SocketWake>(m_worker);
        // busy() comes first so that the timer is already back at the fast rate for the rest of
        // the exchange; pump() then reads the waiting data without waiting for the timer.
        m_wake->onReadable = [this] {
            busy();
            pump();
        };
        m_iterate->start();
        // One pump by hand lets the core finish coming up, so its state can be tested at once and
        // a failure returned to the caller of init().
        m_core->iterate();
        if (m_core->getGlobalState() != linphone::GlobalState::On)
            return Status::failure(error::Failed, "the SIP core did not come up");
        // Every port starts at 0, so no transport listens until createTransport() asks for one.
        // The object is kept because each later change hands the whole set to the core again.
        m_transports = factory->createTransports();
        m_transports->setUdpPort(0);
        m_transports->setTcpPort(0);
        m_transports->setTlsPort(0);
        m_transports->setDtlsPort(0);
        m_core->setTransports(m_transports);
        enumerate();
        m_state = LibState::Initialised;
        return Status::success();
    }

    Status doCreateTransport(TransportKind kind, int port, int* boundPort)
    {
        if (m_state != LibState::Initialised || !m_core)
            return Status::failure(error::InvalidState, "transports are created after init and before start");
        const int want = port > 0 ? port : -1; // -1: a free port chosen by the system
        switch (kind) {
        case TransportKind::Udp: m_transports->setUdpPort(want); break;
        case TransportKind::Tcp: m_transports->setTcpPort(want); break;
        case TransportKind::Tls: m_transports->setTlsPort(want); break;
        }
        if (m_core->setTransports(m_transports) != 0)
            return Status::failure(error::Failed, "cannot set up the transport");
        auto used = m_core->getTransportsUsed();
        int bound = kind == TransportKind::Udp   ? used->getUdpPort()
                    : kind == TransportKind::Tcp ? used->getTcpPort()
                                                 : used->getTlsPort();
        // A port of 0 or less after the change means that the socket was not bound. The new entry
        // is switched off and the set applied again, so the next transport does not try this one a
        // second time.
        if (bound <= 0) {
            // Leave the others as they were.
            switch (kind) {
            case TransportKind::Udp: m_transports->setUdpPort(0); break;
            case TransportKind::Tcp: m_transports->setTcpPort(0); break;
            case TransportKind::Tls: m_transports->setTlsPort(0); break;
            }
            m_core->setTransports(m_transports);
            return Status::failure(error::Failed, "cannot bind the transport");
        }
        // The port actually bound replaces the -1. When TCP is added after UDP, the whole set is
        // applied again, and UDP then asks for the port it already has instead of drawing a new
        // one that would differ from the number already returned.
        if (kind == TransportKind::Udp)
            m_transports->setUdpPort(bound);
        else if (kind == TransportKind::Tcp)
            m_transports->setTcpPort(bound);
        else
            m_transports->setTlsPort(bound);
        if (boundPort)
            *boundPort = bound;
        return Status::success();
    }

    // Checks everything it can before it changes the core: state, a single account, both URIs and
    // the credential scheme. Then come the media encryption, the credentials and last the account
    // itself, because adding it can start the registration, which needs the others in place.
    Status doCreateAccount(const AccountConfig& config)
    {
        if (m_state != LibState::Started || !m_core)
            return Status::failure(error::InvalidState, "library not started");
        if (m_account)
            return Status::failure(error::InvalidState, "the account exists already");
        auto factory = linphone::Factory::get();
        auto identity = factory->createAddress(config.idUri);
        auto server = factory->createAddress(config.registrarUri);
        if (!identity || !server)
            return Status::failure(error::InvalidArgument, "invalid account URI");
        if (toLower(config.credential.scheme) != "digest")
            return Status::failure(error::InvalidArgument, "only digest credentials are supported");
        // Registered before the library is given the password, so that no log line about it can
        // come out unmasked.
        LogBridge::instance().addSecret(config.credential.password);

        // Kept because doMakeCall and incoming() apply rules of their own on top of the library's.
        // Both Mandatory and Optional demand TLS there.
        m_srtp = config.srtp;
        switch (config.srtp) {
        case SrtpUse::Mandatory:
            m_core->enableCapabilityNegociation(false);
            m_core->setMediaEncryption(linphone::MediaEncryption::SRTP);
            m_core->setMediaEncryptionMandatory(true);
            break;
        case SrtpUse::Optional: {
            // Plain RTP offered with SRTP as an alternative (RFC 5939); either
            // answer is accepted.
            m_core->setMediaEncryptionMandatory(false);
            m_core->setMediaEncryption(linphone::MediaEncryption::None);
            m_core->enableCapabilityNegociation(true);
            // The list is built for this one call and freed right after it. The C interface is
            // used here for the set of encryptions offered as alternatives.
            bctbx_list_t* encs =
                bctbx_list_append(nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(LinphoneMediaEncryptionSRTP)));
            linphone_core_set_supported_media_encryptions(m_core->cPtr(), encs);
            bctbx_list_free(encs);
            break;
        }
        case SrtpUse::Disabled:
            m_core->enableCapabilityNegociation(false);
            m_core->setMediaEncryptionMandatory(false);
            m_core->setMediaEncryption(linphone::MediaEncryption::None);
            break;
        }
        m_core->setAudioDscp(config.mediaDscp);

        // A realm of "*" is handed on as no realm, so the credentials are not tied to one that the
        // registrar must name.
        const std::string realm = config.credential.realm == "*" ? std::string() : config.credential.realm;
        auto auth = factory->createAuthInfo(config.credential.username, "", config.credential.password, "", realm, "");
        m_core->addAuthInfo(auth);

        auto params = m_core->createAccountParams();
        params->setIdentityAddress(identity);
        params->setServerAddress(server);
        params->setExpires(config.registrationTimeoutSec);
        params->enableRegister(true);
        params->enablePublish(false);
        params->setPushNotificationAllowed(false);
        params->setRemotePushNotificationAllowed(false);
        m_account = m_core->createAccount(params);
        if (!m_account)
            return Status::failure(error::InvalidArgument, "the library refused the account");
        // On refusal the account is dropped again; otherwise the test at the top would answer a
        // second try with "the account exists already".
        if (m_core->addAccount(m_account) != 0) {
            m_account = nullptr;
            return Status::failure(error::Failed, "the library refused the account");
        }
        m_core->setDefaultAccount(m_account);
        m_registrarHost = server->getDomain();
        // An explicit port wins. Without one it is 5061 for TLS and 5060 for the rest. Host and
        // port are stored before watchSockets() below, which passes them to the watcher.
        m_registrarPort = server->getPort() > 0 ? server->getPort()
                          : server->getTransport() == linphone::TransportType::Tls ? 5061
                                                                                  : 5060;
        watchSockets();
        return Status::success();
    }

    // Used both for a full shutdown and for a failed init, so each step copes with parts that were
    // not made. It does not touch m_state; its callers decide that. The counters and choices reset
    // at the end let a following init start afresh.
    void doDestroy()
    {
        // The watcher goes first because its callback pumps the core.
        m_wake.reset();
        for (auto& [id, tone] : m_tones) {
            tone.player->removeListener(tone.events);
            tone.player->close();
        }
        m_tones.clear();
        if (m_core) {
            // With the slots gone, the state callbacks caused by ending the calls find no slot and
            // stop there. The muted flag also silences registration events during the shutdown.
            m_slots.clear(); // no more callbacks for these
            m_deferred.clear();
            m_listenerMuted = true;
            m_core->terminateAllCalls();
            // Pumps by hand so that the BYE and CANCEL requests get out and their replies come in.
            // It sleeps at most 20 times 10 ms, 200 ms in all, so a silent far end cannot hold up
            // the shutdown.
            for (int i = 0; i < 20 && m_core->getCallsNb() > 0; ++i) {
                m_core->iterate();
                QThread::msleep(10);
            }
            m_core->stop();
            m_core->removeListener(m_events);
        }
        delete m_iterate;
        m_iterate = nullptr;
        m_account = nullptr;
        m_transports = nullptr;
        m_core = nullptr;
        enumerate(); // no devices: no tone can start
        {
            QMutexLocker lock(&m_toneMutex);
            m_stoppedTones.clear();
        }
        m_events = nullptr;
        m_tempDir.reset();
        m_listenerMuted = false;
        m_nextSlot = 0;
        m_srtp = SrtpUse::Disabled;
        m_ringerChosen = false;
    }

    // Searches in a circle from the slot after the last one given out: with four slots and
    // m_nextSlot at 3 it tries 3, 0, 1, 2. A number just freed is thus not reused while another is
    // free, which keeps late uses of an old number from hitting a new call. The pending slot is
    // skipped because it may not be in the map yet.
    int freeSlot()
    {
        for (int i = 0; i < m_maxCalls; ++i) {
            int candidate = (m_nextSlot + i) % m_maxCalls;
            if (!m_slots.count(candidate) && candidate != m_pendingSlot)
                return candidate;
        }
        return -1;
    }

    Status doMakeCall(const MakeCallParams& p, int* slotOut)
    {
        if (slotOut)
            *slotOut = -1;
        if (m_state != LibState::Started || !m_core)
            return Status::failure(error::InvalidState, "library not started");
        // Applies to Optional as well as Mandatory: the SRTP keys travel in the signalling, so
        // without TLS they would be readable on the way.
        if (m_srtp != SrtpUse::Disabled && !uriIsSecure(p.uri))
            return Status::failure(error::InsecureSession, "SRTP requires a secure (TLS) transport");
        auto address = linphone::Factory::get()->createAddress(p.uri);
        if (!address)
            return Status::failure(error::InvalidArgument, "invalid URI");
        const int slot = freeSlot();
        if (slot < 0)
            return Status::failure(error::TooMany, "no free call slot");
        auto params = m_core->createCallParams(nullptr);
        if (!params)
            return Status::failure(error::Failed, "cannot prepare the call");
        params->enableVideo(false);
        for (const auto& h : p.headers)
            params->addCustomHeader(h.name, h.value);
        // Tells the far end which slot carries the call: with a base of 100 and slot 2 the
        // header's value is "102". The slot must therefore be picked before the INVITE is built.
        if (!p.slotHeader.empty())
            params->addCustomHeader(p.slotHeader, std::to_string(p.slotBase + slot));

        // Set for the length of the invite only. Callbacks that come from inside it find the slot
        // through this, and freeSlot() will not give the slot to an incoming call meanwhile.
        m_pendingSlot = slot;
        auto call = m_core->inviteAddressWithParams(address, params);
        m_pendingSlot = -1;
        if (!call) {
            m_slots.erase(slot);
            return Status::failure(error::Failed, "the library refused to place the call");
        }
        Slot& s = m_slots[slot];
        s.call = call;
        s.role = CallRole::Caller;
        m_nextSlot = (slot + 1) % m_maxCalls;
        // A call that failed inside the invite was not yet reported, so the listener hears nothing
        // of it and the failure goes back as the return value alone. The entry is removed here
        // because the assignment above may have created it anew after disconnected() erased it.
        if (call->getState() == linphone::Call::State::Error || call->getState() == linphone::Call::State::End ||
            call->getState() == linphone::Call::State::Released) {
            m_slots.erase(slot);
            return Status::failure(error::Failed, "the call failed at once");
        }
        if (slotOut)
            *slotOut = slot;
        // Comes last, after the slot number has been stored for the caller. The listener may end
        // the call from inside this, so s must not be used afterwards.
        report(slot, CallState::Calling, 0, "");
        return Status::success();
    }

    // Decides whether a new call is taken at all, then reports it. A refused call gets no slot and
    // the listener is not told. With every slot taken the answer is 486 even when the SRTP rules
    // would refuse it too, because that test comes first.
    void incoming(const std::shared_ptr<linphone::Call>& call)
    {
        const ViaSource via = parseVia(headerOf(call, "Via"));
        const int slot = freeSlot();
        if (slot < 0) {
            call->decline(linphone::Reason::Busy); // 486, as a full call table answers
            return;
        }
        if (m_srtp != SrtpUse::Disabled && via.transport != "TLS") {
            call->decline(linphone::Reason::NotAcceptable); // 488: SRTP only over TLS
            return;
        }
        auto offer = call->getRemoteParams();
        if (m_srtp == SrtpUse::Disabled && offer && offer->getMediaEncryption() == linphone::MediaEncryption::SRTP) {
            call->decline(linphone::Reason::NotAcceptable); // 488: an SRTP-only offer without SRTP
            return;
        }
        // The slot is filled in completely before the listener is called, since the listener may
        // answer, refuse or query the call from inside onIncomingCall.
        Slot& s = m_slots[slot];
        s.call = call;
        s.role = CallRole::Called;
        s.state = CallState::Incoming;
        s.reported = true;
        m_nextSlot = (slot + 1) % m_maxCalls;
        IncomingCall ic;
        ic.slot = slot;
        if (auto remote = call->getRemoteAddress())
            ic.remoteUri = remote->asStringUriOnly();
        ic.sourceAddress = packetSource(via);
        ic.sourcePort = via.port;
        ic.transport = via.transport;
        if (m_listener && !m_listenerMuted)
            m_listener->onIncomingCall(ic);
    }

    std::string headerOf(const std::shared_ptr<linphone::Call>& call, const std::string& name)
    {
        if (!call)
            return {};
        // The remote parameters hold what the far end sent. An empty string is returned for an
        // unknown header as well as for a call without such parameters.
        auto remote = call->getRemoteParams();
        return remote ? remote->getCustomHeader(name) : std::string();
    }

    // A linear search is enough for the few slots there are. It returns -1 for a call that was
    // refused, has ended or is just being placed.
    int slotOf(const std::shared_ptr<linphone::Call>& call) const
    {
        for (const auto& [slot, s] : m_slots)
            if (s.call == call)
                return slot;
        return -1;
    }

    CallInfo infoOf(int slot, const Slot& s) const
    {
        CallInfo info;
        info.slot = slot;
        info.state = s.state;
        info.role = s.role;
        info.lastStatusCode = s.lastCode;
        info.lastReason = s.lastReason;
        // At least 1 ms is given for a confirmed call, so a duration of 0 means that the call was
        // never confirmed.
        if (s.confirmed)
            info.connectDurationMs = std::max<long long>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.confirmedAt).count());
        if (s.call) {
            if (auto remote = s.call->getRemoteAddress())
                info.remoteUri = remote->asStringUriOnly();
            if (auto log = s.call->getCallLog())
                info.sipCallId = log->getCallId();
            // The current parameters describe the running media, so they are read only between
            // confirmation and the end. At other times the flag keeps its default.
            if (s.confirmed && s.state != CallState::Disconnected)
                if (auto current = s.call->getCurrentParams())
                    info.srtpActive = current->getMediaEncryption() == linphone::MediaEncryption::SRTP;
        }
        return info;
    }

    // The one way in which a state before the end is recorded and passed on. A code of 0 with no
    // reason leaves the last ones as they were, as for Calling. The listener runs inside this and
    // may end the call, so callers must check live() before they touch the slot again.
    void report(int slot, CallState state, int code, const std::string& reason)
    {
        auto it = m_slots.find(slot);
        if (it == m_slots.end())
            return;
        Slot& s = it->second;
        s.state = state;
        if (code)
            s.lastCode = code;
        if (!reason.empty() || code)
            s.lastReason = reason;
        s.reported = true;
        CallInfo info = infoOf(slot, s);
        if (m_listener && !m_listenerMuted)
            m_listener->onCallState(info);
    }

    // Ends a slot once: a second End or Error for the same call finds it Disconnected or gone and
    // returns. The listener is told while the slot is still in the map, so it can query the call,
    // and a call placed from the callback gets a different slot.
    void disconnected(int slot, bool error, const std::string& message)
    {
        auto it = m_slots.find(slot);
        if (it == m_slots.end() || it->second.state == CallState::Disconnected)
            return;
        Slot& s = it->second;
        int code = 0;
        std::string reason;
        if (auto ei = s.call->getErrorInfo()) {
            code = ei->getProtocolCode();
            reason = ei->getPhrase();
        }
        // The library's code is kept for a refusal, such as 486. Without a usable code, the end
        // becomes 200 for a call that was confirmed and 487 for one that was not. On a plain End,
        // codes below 300 are replaced too, because a 180 left from the ringing says nothing about
        // how the call ended.
        if (code == 0 || (!error && code < 300))
            code = s.confirmed ? 200 : 487; // ended normally, or before an answer
        if (reason.empty())
            reason = code == 200 ? "Normal call clearing" : message;
        const long long durationMs =
            s.confirmed
                ? std::max<long long>(
                      1, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.confirmedAt).count())
                : 0;
        s.state = CallState::Disconnected;
        s.lastCode = code;
        s.lastReason = reason;
        CallInfo info = infoOf(slot, s);
        info.connectDurationMs = durationMs;
        // A call that failed while being placed was never reported and stays silent; makeCall()
        // returns that failure itself.
        if (m_listener && !m_listenerMuted && s.reported)
            m_listener->onCallState(info);
        // The slot is free once the listener has heard of the end.
        auto again = m_slots.find(slot);
        if (again != m_slots.end() && again->second.state == CallState::Disconnected)
            m_slots.erase(again);
    }

    Status doAnswer(int slot, int code)
    {
        auto it = m_slots.find(slot);
        if (it == m_slots.end())
            return Status::failure(error::NotFound, "no such call");
        Slot& s = it->second;
        if (s.role != CallRole::Called)
            return Status::failure(error::InvalidState, "not an incoming call");
        // Early is still allowed, so 180 or 183 may be followed by a final answer. The comparison
        // relies on the order of CallState: the states from Connecting on count as answered.
        if (s.state == CallState::Disconnected || s.state >= CallState::Connecting)
            return Status::failure(error::InvalidState, "the call is not waiting for an answer");
        if (code < 100 || code > 699)
            return Status::failure(error::InvalidArgument, "invalid status code");
        // Accepted without sending anything or changing the state.
        if (code == 100)
            return Status::success();
        if (code == 180) {
            s.call->notifyRinging();
            report(slot, CallState::Early, 180, "Ringing");
            return Status::success();
        }
        // Provisional codes other than 100 and 180 open early media. The given code is what the
        // listener is told.
        if (code < 200) {
            if (s.call->acceptEarlyMedia() != 0)
                return Status::failure(error::Failed, "cannot send early media");
            report(slot, CallState::Early, code, "Session Progress");
            return Status::success();
        }
        if (code < 300) {
            auto params = m_core->createCallParams(s.call);
            if (params)
                params->enableVideo(false);
            if ((params ? s.call->acceptWithParams(params) : s.call->accept()) != 0)
                return Status::failure(error::Failed, "the library refused to answer");
            // Nothing is reported here: Connecting and Confirmed follow from the library's
            // Connected and StreamsRunning callbacks, through the same path as for an outgoing
            // call.
            return Status::success();
        }
        return refuse(s, code);
    }

    Status refuse(Slot& s, int code)
    {
        auto ei = linphone::Factory::get()->createErrorInfo();
        // The numeric code is passed along with the library's reason, so a code that reasonFor
        // does not list, such as 500, still goes in as a number beside Unknown.
        ei->set("SIP", reasonFor(code), code, "", "");
        if (s.call->declineWithErrorInfo(ei) != 0)
            return Status::failure(error::Failed, "the library refused to decline");
        return Status::success();
    }

    static linphone::Reason reasonFor(int code)
    {
        switch (code) {
        case 486: return linphone::Reason::Busy;
        case 603: return linphone::Reason::Declined;
        case 404: return linphone::Reason::NotFound;
        case 403: return linphone::Reason::Forbidden;
        case 480: return linphone::Reason::TemporarilyUnavailable;
        case 488: return linphone::Reason::NotAcceptable;
        case 301: return linphone::Reason::MovedPermanently;
        case 410: return linphone::Reason::Gone;
        default: return linphone::Reason::Unknown;
        }
    }

    // The state decides what goes out. An unanswered incoming call is refused with the given code,
    // or 603 when the code is 0; for every other call the code is checked but not used. The slot
    // is not freed here: disconnected() does that when the library reports the end.
    Status doHangup(int slot, int code)
    {
        auto it = m_slots.find(slot);
        if (it == m_slots.end())
            return Status::failure(error::NotFound, "no such call");
        Slot& s = it->second;
        if (s.state == CallState::Disconnected)
            return Status::failure(error::InvalidState, "the call has ended");
        if (code != 0 && (code < 200 || code > 699))
            return Status::failure(error::InvalidArgument, "invalid status code");
        // Copied because the library may report the end from inside terminate(), which erases the
        // slot; this copy keeps the call object alive until then.
        auto call = s.call;
        if (s.role == CallRole::Called && s.state < CallState::Connecting)
            return refuse(s, code == 0 ? 603 : code);
        // BYE when connected, CANCEL while the outgoing call waits for its answer.
        if (call->terminate() != 0)
            return Status::failure(error::Failed, "the library refused to hang up");
        return Status::success();
    }

    Status setLevel(int slot, float level, bool tx)
    {
        Status st = Status::failure(error::NotFound, "no such call");
        run([&] {
            auto it = m_slots.find(slot);
            if (it == m_slots.end())
                return;
            // Negative levels become 0, which applyLevels treats as mute. Setting a level before
            // the call is answered is allowed: it is stored now and applied again when the media
            // starts.
            level = std::max(0.f, level);
            (tx ? it->second.tx : it->second.rx) = level;
            applyLevels(it->second);
            st = Status::success();
        });
        return st;
    }

    // Returns -1 for an unknown slot. While the streams may be up, the library's own mute flags
    // come first, so a mute set elsewhere reads as 0. Otherwise the stored level is given,
    // including one above 1 that applyLevels cuts down.
    float readLevel(int slot, bool tx)
    {
        float level = -1.f;
        run([&] {
            auto it = m_slots.find(slot);
            if (it == m_slots.end())
                return;
            const Slot& s = it->second;
            const auto st = s.call->getState();
            const bool live = st == linphone::Call::State::StreamsRunning ||
                              st == linphone::Call::State::PausedByRemote ||
                              st == linphone::Call::State::UpdatedByRemote || st == linphone::Call::State::Updating;
            if (live && (tx ? s.call->getMicrophoneMuted() : s.call->getSpeakerMuted()))
                level = 0.f;
            else
                level = tx ? s.tx : s.rx;
        });
        return level;
    }

    void applyLevels(Slot& s)
    {
        if (!s.call)
            return;
        // Mute is the library's own per-call switch; other levels scale the
        // call's own stream volume (never the device's).
        s.call->setMicrophoneMuted(s.tx <= 0.f);
        // The gain is left alone while muted, and capped at 1: a stored level of 1.5 is applied as
        // 1.0, so calls are made quieter but not amplified.
        if (s.tx > 0.f)
            s.call->setMicrophoneVolumeGain(std::min(1.f, s.tx));
        s.call->setSpeakerMuted(s.rx <= 0.f);
        if (s.rx > 0.f)
            s.call->setSpeakerVolumeGain(std::min(1.f, s.rx));
    }

    bool doPlayTone(int id, const std::string& file, int repeat, int device)
    {
        busy();
        // The tone may have been stopped while its start was still queued; the mark left by
        // stopTone() is then already there, and nothing is played.
        if (!m_core || stopping(id))
            return false;
        auto d = deviceAt(device, false);
        if (!d) {
            qCWarning(lcSipEngine) << "No playback device for a tone:" << device;
            return false;
        }
        auto player = m_core->createLocalPlayer(d->getId(), "", nullptr);
        if (!player) {
            qCWarning(lcSipEngine) << "Cannot open the playback device" << QString::fromStdString(d->getId());
            return false;
        }
        if (player->open(file) != 0) {
            qCWarning(lcSipEngine) << "Cannot open the tone file" << QString::fromStdString(file);
            return false;
        }
        Tone t;
        t.player = player;
        t.events = std::make_shared<ToneEvents>(this, id);
        t.repeat = repeat < 0 ? -1 : repeat;
        player->addListener(t.events);
        if (player->start() != 0) {
            player->removeListener(t.events);
            player->close();
            qCWarning(lcSipEngine) << "Cannot start the tone" << QString::fromStdString(file);
            return false;
        }
        // Entered only after a successful start, so a failed tone leaves no entry behind. An end
        // reported from a media thread is queued to this thread and runs after this function, so
        // it finds the entry.
        m_tones[id] = t;
        return true;
    }

    void doStopTone(int id)
    {
        {
            QMutexLocker lock(&m_toneMutex);
            // The mark has done its work once the stop itself runs. It is removed even when the
            // tone has already ended, or the set would grow with every late stop.
            m_stoppedTones.erase(id);
        }
        auto it = m_tones.find(id);
        if (it == m_tones.end())
            return;
        // The copy keeps the player and its listener alive past the erase. The listener is taken
        // off before the close, so closing cannot report an end.
        auto t = it->second;
        m_tones.erase(it);
        t.player->removeListener(t.events);
        t.player->close();
    }

    static bool isPulse(const std::shared_ptr<linphone::AudioDevice>& d)
    {
        return d && toLower(d->getDriverName()).find("pulse") != std::string::npos;
    }

    // Rebuilds the device list and the copy that playTone reads, then steers the defaults. With no
    // core both lists end up empty and m_anyPlayback false, which is how doDestroy makes playTone
    // refuse.
    void enumerate()
    {
        m_devices.clear();
        if (m_core)
            for (const auto& d : m_core->getExtendedAudioDevices())
                m_devices.push_back(d);
        {
            QMutexLocker lock(&m_toneMutex);
            m_playbackUsable.clear();
            // One entry per device in the same order as m_devices, so that the same number selects
            // the same device in both lists.
            for (const auto& d : m_devices)
                m_playbackUsable.push_back(d->hasCapability(linphone::AudioDevice::Capabilities::CapabilityPlay));
            m_anyPlayback = std::find(m_playbackUsable.begin(), m_playbackUsable.end(), true) != m_playbackUsable.end();
        }
        if (!m_core)
            return;
        // The ALSA null device is untimed and stalls the media; with
        // PulseAudio present its own defaults are used.
        auto in = m_core->getDefaultInputAudioDevice();
        auto out = m_core->getDefaultOutputAudioDevice();
        std::shared_ptr<linphone::AudioDevice> pulseIn, pulseOut;
        for (const auto& d : m_devices) {
            if (!pulseIn && isPulse(d) && d->hasCapability(linphone::AudioDevice::Capabilities::CapabilityRecord))
                pulseIn = d;
            if (!pulseOut && isPulse(d) && d->hasCapability(linphone::AudioDevice::Capabilities::CapabilityPlay))
                pulseOut = d;
        }
        // A default that is already a PulseAudio device is kept, so a choice among several of them
        // survives a refresh. If there is no PulseAudio device at all, nothing is changed.
        if (pulseIn && !isPulse(std::const_pointer_cast<linphone::AudioDevice>(in)))
            m_core->setDefaultInputAudioDevice(pulseIn);
        if (pulseOut && !isPulse(std::const_pointer_cast<linphone::AudioDevice>(out)))
            m_core->setDefaultOutputAudioDevice(pulseOut);
        if (pulseOut && !m_ringerChosen)
            m_core->setRingerDevice(pulseOut->getId());
    }

    AudioDevice describe(const std::shared_ptr<linphone::AudioDevice>& d) const
    {
        AudioDevice a;
        a.name = d->getDeviceName();
        a.id = d->getId();
        a.driver = d->getDriverName();
        // The library tells only whether a device can record or play, so the counts are 1 or 0 and
        // not numbers of channels.
        a.inputCount = d->hasCapability(linphone::AudioDevice::Capabilities::CapabilityRecord) ? 1 : 0;
        a.outputCount = d->hasCapability(linphone::AudioDevice::Capabilities::CapabilityPlay) ? 1 : 0;
        return a;
    }

    int indexOf(const std::shared_ptr<const linphone::AudioDevice>& d) const
    {
        if (!d)
            return -1;
        // Compares ids and not pointers, so it does not depend on the library returning the same
        // object that is in the list.
        for (size_t i = 0; i < m_devices.size(); ++i)
            if (m_devices[i]->getId() == d->getId())
                return int(i);
        return -1;
    }

    // A device by index, or the default for a negative index.
    std::shared_ptr<linphone::AudioDevice> deviceAt(int index, bool capture)
    {
        if (!m_core)
            return nullptr;
        if (index < 0) {
            auto d = capture ? m_core->getDefaultInputAudioDevice() : m_core->getDefaultOutputAudioDevice();
            if (!d)
                return nullptr;
            // The entry from our own list is preferred when it has the same id. A default that is
            // missing from the list is still usable and is returned as it is.
            for (const auto& e : m_devices)
                if (e->getId() == d->getId())
                    return e;
            return std::const_pointer_cast<linphone::AudioDevice>(d);
        }
        if (index >= int(m_devices.size()))
            return nullptr;
        auto d = m_devices[size_t(index)];
        const auto cap = capture ? linphone::AudioDevice::Capabilities::CapabilityRecord
                                 : linphone::AudioDevice::Capabilities::CapabilityPlay;
        // A device that exists but cannot do what is asked counts as not found, so a microphone's
        // number is refused for playback.
        return d->hasCapability(cap) ? d : nullptr;
    }

    Status doSetSoundDevices(int capture, int playback)
    {
        if (!m_core)
            return Status::failure(error::InvalidState, "library not created");
        auto in = deviceAt(capture, true);
        auto out = deviceAt(playback, false);
        // Both devices are looked up before either is set, so a wrong number leaves the old pair
        // in place. Confirmed calls are then moved over as well, because the new defaults alone
        // need not reach streams that are already running.
        if (!in || !out)
            return Status::failure(error::NotFound, "no such sound device");
        m_core->setDefaultInputAudioDevice(in);
        m_core->setDefaultOutputAudioDevice(out);
        for (const auto& [slot, s] : m_slots) {
            if (s.call && s.confirmed) {
                s.call->setInputAudioDevice(in);
                s.call->setOutputAudioDevice(out);
            }
        }
        return Status::success();
    }

    Listener* m_listener = nullptr;
    // Atomic because state(), playTone() and destroy() read it on the caller's thread while the
    // owner thread changes it.
    std::atomic<LibState> m_state{LibState::NotCreated};
    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr;
    QTimer* m_iterate = nullptr;
    // Started by doInit. Until then it is invalid and busy() returns at once, so requests made
    // before init do not touch the pump.
    QElapsedTimer m_pumpClock;
    qint64 m_busyUntilMs = 0;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::shared_ptr<linphone::Core> m_core;
    std::shared_ptr<CoreEvents> m_events;
    std::shared_ptr<linphone::Transports> m_transports;
    std::shared_ptr<linphone::Account> m_account;
    std::vector<std::shared_ptr<linphone::AudioDevice>> m_devices;
    std::map<int, Slot> m_slots;
    std::map<int, Tone> m_tones;
    // Listener reports waiting for the current iterate() to finish, in the order in which they
    // arose.
    std::deque<std::function<void()>> m_deferred;
    bool m_draining = false;
    SrtpUse m_srtp = SrtpUse::Disabled;
    int m_maxCalls = 4;
    int m_busySpellMs = 2000;
    int m_restPumpMs = 1000;
    // Counts the rest pumps since the sockets were last looked up; watchSockets() sets it back to
    // 0.
    int m_restPumps = 0;
    std::unique_ptr<SocketWake> m_wake;
    std::string m_registrarHost;
    int m_registrarPort = 0;
    int m_nextSlot = 0;
    // The slot of the outgoing call being placed right now, or -1. It is valid only during the
    // invite in doMakeCall.
    int m_pendingSlot = -1;
    std::atomic<int> m_nextTone{1};
    QMutex m_toneMutex; // guards the three below, read by callers' threads
    // Tones that were told to stop from another thread and whose stop has not yet run on the owner
    // thread.
    std::set<int> m_stoppedTones;
    std::vector<bool> m_playbackUsable;
    bool m_anyPlayback = false;
    // Set while doDestroy works, so that ending calls and stopping the core raise no call or
    // registration callbacks.
    bool m_listenerMuted = false;
    bool m_ringerChosen = false;
};

void CoreEvents::onCallStateChanged(const std::shared_ptr<linphone::Core>&, const std::shared_ptr<linphone::Call>& call,
                                    linphone::Call::State state, const std::string& message)
{
    m_engine->onCallState(call, state, message);
}

void CoreEvents::onAccountRegistrationStateChanged(const std::shared_ptr<linphone::Core>&,
                                                   const std::shared_ptr<linphone::Account>&,
                                                   linphone::RegistrationState state, const std::string& message)
{
    m_engine->onRegistration(state, message);
}

// May run on a media thread, so it passes on nothing but the id and leaves the change of thread to
// toneEof.
void ToneEvents::onEofReached(const std::shared_ptr<linphone::Player>&)
{
    m_engine->toneEof(m_id);
}

} // namespace
} // namespace sipengine

// C linkage and default visibility give the factory a plain exported symbol that can be found by
// name in a loaded module. The engine is made with new and not kept here, so the caller owns it,
// and deleting it through Engine shuts it down.
extern "C" __attribute__((visibility("default"))) sipengine::Engine* RAVU_ENGINE_MODULE_FACTORY()
{
    return new sipengine::LinphoneEngine;
}
