#pragma once

// The softphone's SIP and media engine: what the facade needs of a SIP stack,
// and nothing of the program around it.
//
// Threading: an engine has one owner thread of its own. Every callback of
// Listener arrives on it. Any operation may be called from any thread; called
// from elsewhere it is run on the owner thread and the caller waits for it, so
// a caller must not hold a lock that a callback of its listener takes, and a
// callback must never wait for a thread that calls the engine. Called from
// inside a callback, an operation runs at once (re-entrantly). destroy() is
// the exception: never from a callback, and with no other call in flight.

#include <memory>
#include <string>
#include <vector>

namespace sipengine {

enum class LibState { NotCreated, Created, Initialised, Started, Closing };
enum class TransportKind { Udp, Tcp, Tls };
enum class SrtpUse { Disabled, Optional, Mandatory };
enum class CallRole { Caller, Called };
// The invite session's states, in the order a call goes through them.
enum class CallState { Null, Calling, Incoming, Early, Connecting, Confirmed, Disconnected };

const char* stateName(LibState state);
const char* stateName(CallState state);

// Result of an operation: code 0 is success; otherwise a SIP status code
// (400..699) when the refusal has one, else one of the codes below.
struct Status {
    int code = 0;
    std::string reason;
    bool ok() const { return code == 0; }
    static Status success() { return {}; }
    static Status failure(int code, std::string reason) { return {code, std::move(reason)}; }
};

namespace error {
constexpr int InvalidState = 70004;    // wrong life-cycle state for the operation
constexpr int NotFound = 70006;        // no call in that slot, no such device or player
constexpr int TooMany = 70010;         // every call slot is taken
constexpr int InvalidArgument = 70011; // a URI, code or file the engine cannot use
constexpr int Unsupported = 70012;
constexpr int InsecureSession = 171140; // SRTP asked for over a transport that is not TLS
constexpr int Failed = 70001;           // the library refused without saying why
} // namespace error

struct EngineConfig {
    std::string userAgent;   // the whole User-Agent text
    bool noVad = true;       // no voice activity detection (silence suppression)
    int maxCalls = 4;        // number of call slots: 0 .. maxCalls - 1
    std::string bindAddress; // local address for SIP; empty: every address
    std::string tlsCaFile;   // PEM file of the CAs a TLS server must chain to
    std::string workDir;     // existing folder for the library's scratch files; empty: a temporary one
    // The core is pumped every 15 ms while anything goes on and for this long
    // after the program's last command; at rest, every restPumpMs, and at once
    // when one of its sockets has data.
    int busySpellMs = 2000;
    int restPumpMs = 1000;
};

struct Credential {
    std::string scheme = "digest";
    std::string realm = "*"; // "*": any realm
    std::string username;
    std::string password;
};

struct AccountConfig {
    std::string idUri;        // "sip:user@host"
    std::string registrarUri; // "sip:host:port;transport=udp"
    Credential credential;
    SrtpUse srtp = SrtpUse::Disabled;
    int mediaDscp = 46;
    int registrationTimeoutSec = 300;
};

struct Header {
    std::string name;
    std::string value;
};

struct MakeCallParams {
    std::string uri;
    std::vector<Header> headers;
    // When slotHeader is set, the INVITE carries it with the decimal text of
    // slotBase plus the slot that the call takes.
    std::string slotHeader;
    long long slotBase = 0;
};

struct CallInfo {
    int slot = -1;
    CallState state = CallState::Null;
    CallRole role = CallRole::Caller;
    int lastStatusCode = 0; // last SIP status code seen or sent for the INVITE
    std::string lastReason;
    long long connectDurationMs = 0; // time since the call was confirmed; 0 if it never was
    std::string remoteUri;
    std::string sipCallId;
    bool srtpActive = false; // the media run on SRTP
};

struct IncomingCall {
    int slot = -1;
    std::string remoteUri;
    // The address the INVITE's packet (UDP) or connection (TCP, TLS) came
    // from, never what the message claims; empty when the stack cannot vouch
    // for it.
    std::string sourceAddress;
    int sourcePort = 0;    // informational: may be what the sender wrote
    std::string transport; // "UDP", "TCP" or "TLS", as the Via names it
};

struct RegState {
    int code = 0; // SIP status code of the last REGISTER answer; 0 when none came
    std::string reason;
    int expires = 0;
};

struct AudioDevice {
    std::string name;
    std::string id;
    std::string driver;
    unsigned inputCount = 0;
    unsigned outputCount = 0;
};

class Listener {
public:
    virtual ~Listener() = default;
    // A REGISTER is sent (renew true) or an unregistration starts (false).
    virtual void onRegStarted(bool renew) {}
    virtual void onRegState(const RegState& state) {}
    // A new INVITE. The call is in state Incoming; answer it from here or later.
    virtual void onIncomingCall(const IncomingCall& call) {}
    virtual void onCallState(const CallInfo& info) {}
    // The call's media started or changed (answer, re-INVITE).
    virtual void onCallMediaState(int slot) {}
    // A tone player played its last repetition.
    virtual void onToneEnded(int toneId) {}
};

class Engine {
public:
    virtual ~Engine() = default;

    // Set before create(); the listener must outlive the engine's use of it.
    virtual void setListener(Listener* listener) = 0;

    // Life cycle: create, init, transports, start, account; destroy from any
    // state back to not created.
    virtual LibState state() const = 0;
    virtual Status create() = 0;
    virtual Status init(const EngineConfig& config) = 0;
    // port 0: any free port. The bound port is given back in *boundPort.
    virtual Status createTransport(TransportKind kind, int port = 0, int* boundPort = nullptr) = 0;
    virtual Status start() = 0;
    virtual Status createAccount(const AccountConfig& config) = 0;
    virtual void destroy() = 0;

    // Calls, by slot. makeCall reports the state Calling before it returns.
    virtual Status makeCall(const MakeCallParams& params, int* slot) = 0;
    // 180 ringing, 183 early media, 2xx accept, 3xx..6xx refuse.
    virtual Status answer(int slot, int code) = 0;
    // code 0: BYE when connected, 603 Decline for an unanswered incoming call,
    // CANCEL for an unanswered outgoing call. Otherwise that final code for an
    // unanswered incoming call.
    virtual Status hangup(int slot, int code = 0) = 0;
    virtual bool isActive(int slot) = 0;
    virtual bool callInfo(int slot, CallInfo* info) = 0;
    // First value of the named header of the call's INVITE ("" when absent).
    virtual std::string incomingHeader(int slot, const std::string& name) = 0;
    // Levels: 0 silences, 1 leaves the sound unchanged. Kept for the call's
    // life (across re-INVITEs); a new call starts at 1.
    virtual Status setTxLevel(int slot, float level) = 0;
    virtual Status setRxLevel(int slot, float level) = 0;
    virtual float txLevel(int slot) = 0;
    virtual float rxLevel(int slot) = 0;
    virtual int maxCalls() const = 0;

    // Tone players, each on a sound stream of its own. repeat -1 loops until
    // stopped; n >= 1 plays the file n times, then onToneEnded. A negative
    // device plays on the default playback device. Returns the player's id,
    // or -1 when the file or the device cannot be used. Unlike the other
    // operations these two never wait for the owner thread (the sound starts
    // and stops there a moment later), so they may be called under a lock
    // that the listener's callbacks take.
    virtual int playTone(const std::string& wavFile, int repeat, int playbackDevice) = 0;
    // Stops and frees the player; no onToneEnded follows for it.
    virtual void stopTone(int toneId) = 0;

    // Devices: a fresh enumeration; positions in it are the device indices.
    virtual std::vector<AudioDevice> refreshDevices() = 0;
    virtual std::vector<AudioDevice> devices() = 0;
    virtual int defaultCaptureDevice() = 0;
    virtual int defaultPlaybackDevice() = 0;
    // Negative indices choose the defaults. Calls in progress move at once.
    virtual Status setSoundDevices(int captureDevice, int playbackDevice) = 0;
    virtual Status setRingerDevice(int device) = 0;
    // Microphone gain 0..100 (100 = unchanged), applied to every later stream too.
    virtual Status setCaptureVolume(unsigned percent) = 0;
};

// The engine on liblinphone, from its module (enginemodule.h); nullptr when
// the module cannot be loaded.
std::unique_ptr<Engine> createLinphoneEngine();
// Starts loading that module on a thread of its own, once; the first
// createLinphoneEngine() then finds it loaded, or waits for the load.
void preloadLinphoneEngine();

} // namespace sipengine
