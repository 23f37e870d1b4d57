/*
 * Plays a SIP engine in memory, with no network or sound: calls live in a map keyed by slot, and
 * what would go out is noted in m_sent and m_invites. The order is create(), init(),
 * createTransport(), start(), then createAccount(), and destroy() leads back to the beginning. The
 * remote methods act as the far side and, like the local ones, pass call changes through report(),
 * confirm() and end(). The listener is called directly from within these methods and may call back
 * into the engine, so a call must be looked up again after each report.
 */
#include "fakesipengine.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace sipengine {
namespace {

std::string lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower() is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool secure(const std::string& uri)
{
    const std::string u = lower(uri);
    return u.rfind("sips:", 0) == 0 || u.find(";transport=tls") != std::string::npos;
}

} // namespace

// Compares names without regard to case and gives the first match. A missing header and an empty
// one both give an empty string.
std::string FakeEngine::SentInvite::header(const std::string& name) const
{
    for (const auto& h : headers)
        if (lower(h.name) == lower(name))
            return h.value;
    return {};
}

FakeEngine::FakeEngine()
{
    // Device 0 only plays and device 1 only records. The defaults below are positions in this
    // list.
    m_devices = {{"Default Sink", "pulse:sink", "PulseAudio", 0, 1},
                 {"Default Source", "pulse:source", "PulseAudio", 1, 0}};
    m_defaultCapture = 1;
    m_defaultPlayback = 0;
}

FakeEngine::~FakeEngine() = default;

Status FakeEngine::create()
{
    if (m_state != LibState::NotCreated)
        return Status::failure(error::InvalidState, "library already created");
    m_state = LibState::Created;
    return Status::success();
}

Status FakeEngine::init(const EngineConfig& config)
{
    if (m_state != LibState::Created)
        return Status::failure(error::InvalidState, "library not in the created state");
    m_config = config;
    // At least one slot: with 0, freeSlot() would find nothing and every call would be refused.
    m_config.maxCalls = std::max(1, config.maxCalls);
    m_state = LibState::Initialised;
    return Status::success();
}

Status FakeEngine::createTransport(TransportKind kind, int port, int* boundPort)
{
    if (m_state != LibState::Initialised)
        return Status::failure(error::InvalidState, "transports are created after init and before start");
    if (m_failTransport == int(kind)) {
        // The failure is used up by one attempt, so a second try with the same kind goes through.
        m_failTransport = -1;
        return Status::failure(error::Failed, "cannot bind the transport");
    }
    m_transports.push_back(kind);
    // A positive port is echoed back as if bound; 0 or less takes the next number from m_nextPort.
    if (boundPort)
        *boundPort = port > 0 ? port : m_nextPort++;
    return Status::success();
}

Status FakeEngine::start()
{
    if (m_state != LibState::Initialised)
        return Status::failure(error::InvalidState, "library not initialised");
    m_state = LibState::Started;
    return Status::success();
}

Status FakeEngine::createAccount(const AccountConfig& config)
{
    if (m_state != LibState::Started)
        return Status::failure(error::InvalidState, "library not started");
    if (m_hasAccount)
        return Status::failure(error::InvalidState, "the account exists already");
    // The prefix "sip" lets both sip: and sips: through. A requested failure is used up by the
    // next attempt that gets this far, even if the configuration was bad as well.
    if (m_failAccount || config.idUri.rfind("sip", 0) != 0 || config.registrarUri.rfind("sip", 0) != 0 ||
        lower(config.credential.scheme) != "digest") {
        m_failAccount = false;
        return Status::failure(error::InvalidArgument, "invalid account URI");
    }
    m_account = config;
    m_hasAccount = true;
    // Only the start of registering is reported here; the outcome comes when
    // remoteRegistrationAnswer() is called.
    if (m_listener)
        m_listener->onRegStarted(true);
    return Status::success();
}

// Drops calls, tones, transports and the account, but keeps m_sent and m_invites, so the last BYE,
// 603 or CANCEL can still be read afterwards. A second call does nothing.
void FakeEngine::destroy()
{
    if (m_state == LibState::NotCreated)
        return;
    m_state = LibState::Closing;
    // The real engine ends its calls without telling the listener.
    for (const auto& [slot, call] : m_calls)
        if (call.state != CallState::Disconnected)
            m_sent.push_back(std::to_string(slot) + (call.confirmed                  ? " BYE"
                                                     : call.role == CallRole::Called ? " 603"
                                                                                     : " CANCEL"));
    m_calls.clear();
    m_tones.clear();
    m_transports.clear();
    m_hasAccount = false;
    m_account = AccountConfig();
    m_state = LibState::NotCreated;
}

// Searches round from m_nextSlot, so a slot just freed is not handed out again at once. With 4
// slots, m_nextSlot at 3 and slots 3 and 0 taken, it tries 3, 0 and then gives 1. -1 means all are
// taken.
int FakeEngine::freeSlot() const
{
    for (int i = 0; i < m_config.maxCalls; ++i) {
        int candidate = (m_nextSlot + i) % m_config.maxCalls;
        if (!m_calls.count(candidate))
            return candidate;
    }
    return -1;
}

FakeEngine::Call* FakeEngine::find(int slot)
{
    auto it = m_calls.find(slot);
    return it == m_calls.end() ? nullptr : &it->second;
}

// Stores the new state before telling the listener, so a query from the callback agrees with the
// reported info. The call may be gone when this returns.
void FakeEngine::report(int slot, CallState state, int code, const std::string& reason)
{
    Call* c = find(slot);
    if (!c)
        return;
    c->state = state;
    if (code)
        c->lastCode = code;
    // Code 0 with no reason keeps the earlier reason, while a code with an empty reason clears it,
    // as when a call ends with 486 and "".
    if (code || !reason.empty())
        c->lastReason = reason;
    CallInfo info;
    callInfo(slot, &info);
    if (m_listener)
        m_listener->onCallState(info);
}

void FakeEngine::confirm(int slot)
{
    Call* c = find(slot);
    if (!c)
        return;
    // Set before the report, since callInfo() derives the connect duration from it.
    c->confirmed = true;
    report(slot, CallState::Confirmed, 200, "OK");
    // The listener may have hung up on hearing Confirmed; then no media event follows.
    if (m_listener && find(slot))
        m_listener->onCallMediaState(slot);
}

// The slot stays taken during the callback, so a call started from there gets another one, or
// error::TooMany if there is none. The Disconnected check keeps a nested end from being reported
// twice.
void FakeEngine::end(int slot, int code, const std::string& reason)
{
    Call* c = find(slot);
    if (!c || c->state == CallState::Disconnected)
        return;
    report(slot, CallState::Disconnected, code, reason);
    m_calls.erase(slot); // the slot is free once the listener heard of the end
}

Status FakeEngine::makeCall(const MakeCallParams& params, int* slot)
{
    if (slot)
        *slot = -1;
    if (m_state != LibState::Started)
        return Status::failure(error::InvalidState, "library not started");
    // Checked before the URI form, so with SRTP on, "tel:123" fails as insecure rather than
    // invalid. Without an account SRTP is not asked for.
    if (m_account.srtp != SrtpUse::Disabled && m_hasAccount && !secure(params.uri))
        return Status::failure(error::InsecureSession, "SRTP requires a secure (TLS) transport");
    if (params.uri.rfind("sip:", 0) != 0 && params.uri.rfind("sips:", 0) != 0)
        return Status::failure(error::InvalidArgument, "invalid URI");
    const int s = freeSlot();
    if (s < 0)
        return Status::failure(error::TooMany, "no free call slot");
    SentInvite invite;
    invite.slot = s;
    invite.uri = params.uri;
    invite.headers = params.headers;
    // Tells the far side which slot the call has: slotBase 100 and slot 2 send "102".
    if (!params.slotHeader.empty())
        invite.headers.push_back({params.slotHeader, std::to_string(params.slotBase + s)});
    m_invites.push_back(invite);
    Call& c = m_calls[s];
    c.role = CallRole::Caller;
    c.remoteUri = params.uri;
    m_nextSlot = (s + 1) % m_config.maxCalls;
    // Written before the report, so the caller's variable already holds the slot when the listener
    // hears of Calling.
    if (slot)
        *slot = s;
    report(s, CallState::Calling, 0, "");
    return Status::success();
}

// Answers an incoming call in steps. Code 180 on slot 2 notes "2 180" and reports Early; 200 then
// notes "2 200" and reports Connecting, and Confirmed follows at once with m_autoAck, else on
// remoteAck(). Codes from 300 end the call. The state comparisons here and below rely on CallState
// being ordered by progress.
Status FakeEngine::answer(int slot, int code)
{
    Call* c = find(slot);
    if (!c)
        return Status::failure(error::NotFound, "no such call");
    if (c->role != CallRole::Called)
        return Status::failure(error::InvalidState, "not an incoming call");
    if (c->state >= CallState::Connecting)
        return Status::failure(error::InvalidState, "the call is not waiting for an answer");
    if (code < 100 || code > 699)
        return Status::failure(error::InvalidArgument, "invalid status code");
    // Accepted without a trace: nothing is noted in m_sent and the state stays as it was.
    if (code == 100)
        return Status::success();
    m_sent.push_back(std::to_string(slot) + " " + std::to_string(code));
    if (code < 200) {
        report(slot, CallState::Early, code, code == 180 ? "Ringing" : "Session Progress");
    } else if (code < 300) {
        // Any 2xx is reported as 200, while m_sent keeps the code that was given.
        report(slot, CallState::Connecting, 200, "OK");
        if (m_autoAck && find(slot))
            confirm(slot);
    } else {
        end(slot, code, "");
    }
    return Status::success();
}

// Picks the message by how far the call got: a final code for an unanswered incoming call, BYE
// once answered, CANCEL for an outgoing call still waiting. The code is used only in the first
// case, where 0 means 603, but a provisional one such as 180 is refused in all three.
Status FakeEngine::hangup(int slot, int code)
{
    Call* c = find(slot);
    if (!c)
        return Status::failure(error::NotFound, "no such call");
    if (code != 0 && (code < 200 || code > 699))
        return Status::failure(error::InvalidArgument, "invalid status code");
    if (c->role == CallRole::Called && c->state < CallState::Connecting) {
        const int sentCode = code == 0 ? 603 : code;
        m_sent.push_back(std::to_string(slot) + " " + std::to_string(sentCode));
        end(slot, sentCode, sentCode == 603 ? "Decline" : "");
    } else if (c->state >= CallState::Connecting) {
        m_sent.push_back(std::to_string(slot) + " BYE");
        end(slot, 200, "Normal call clearing");
    } else {
        m_sent.push_back(std::to_string(slot) + " CANCEL");
        // 487 is the SIP status for a request ended by CANCEL.
        end(slot, 487, "Request Terminated");
    }
    return Status::success();
}

// Already false while the listener hears of Disconnected, though callInfo() still finds the call
// then.
bool FakeEngine::isActive(int slot)
{
    Call* c = find(slot);
    return c && c->state != CallState::Disconnected;
}

// A null info just asks whether the slot is taken.
bool FakeEngine::callInfo(int slot, CallInfo* info)
{
    Call* c = find(slot);
    if (!c)
        return false;
    if (info) {
        info->slot = slot;
        info->state = c->state;
        info->role = c->role;
        info->lastStatusCode = c->lastCode;
        info->lastReason = c->lastReason;
        // No clock runs: 1 stands for a call that was confirmed, 0 for one that was not.
        info->connectDurationMs = c->confirmed ? 1 : 0;
        info->remoteUri = c->remoteUri;
        // Built from the slot alone, so a later call in the same slot has the same id.
        info->sipCallId = "fake-" + std::to_string(slot);
    }
    return true;
}

std::string FakeEngine::incomingHeader(int slot, const std::string& name)
{
    Call* c = find(slot);
    if (!c)
        return {};
    // remoteInvite() stores the names in lower case, so the lookup must lower its own. An outgoing
    // call has no entries here; its headers are in m_invites.
    auto it = c->headers.find(lower(name));
    return it == c->headers.end() ? std::string() : it->second;
}

Status FakeEngine::setTxLevel(int slot, float level)
{
    Call* c = find(slot);
    if (!c)
        return Status::failure(error::NotFound, "no such call");
    // Negative levels become 0, so a level set here cannot be mistaken for the -1 that txLevel()
    // gives for an unknown slot.
    c->tx = std::max(0.f, level);
    return Status::success();
}

Status FakeEngine::setRxLevel(int slot, float level)
{
    Call* c = find(slot);
    if (!c)
        return Status::failure(error::NotFound, "no such call");
    c->rx = std::max(0.f, level);
    return Status::success();
}

float FakeEngine::txLevel(int slot)
{
    Call* c = find(slot);
    return c ? c->tx : -1.f;
}

float FakeEngine::rxLevel(int slot)
{
    Call* c = find(slot);
    return c ? c->rx : -1.f;
}

// Needs create() but not start(). The file must open and the device must have an output;
// otherwise, or with repeat 0, the result is -1. Any negative repeat means endless.
int FakeEngine::playTone(const std::string& wavFile, int repeat, int playbackDevice)
{
    if (m_state == LibState::NotCreated || m_state == LibState::Closing || repeat == 0)
        return -1;
    if (!std::ifstream(wavFile).good())
        return -1;
    if (playbackDevice >= int(m_devices.size()) ||
        (playbackDevice >= 0 && m_devices[size_t(playbackDevice)].outputCount == 0))
        return -1;
    const int id = m_nextTone++;
    m_tones[id] = {wavFile, repeat < 0 ? -1 : repeat, playbackDevice < 0 ? -1 : playbackDevice};
    return id;
}

// Ends the tone without onToneEnded(), which is kept for tones that run out.
void FakeEngine::stopTone(int toneId)
{
    m_tones.erase(toneId);
}

// Plays one pass of the file to its end. With repeat 3, two calls count down to 1, the third
// removes the tone and tells the listener, and a fourth returns false. An endless tone stays as it
// is.
bool FakeEngine::toneReachedEnd(int toneId)
{
    auto it = m_tones.find(toneId);
    if (it == m_tones.end())
        return false;
    if (it->second.repeat < 0)
        return true;
    if (it->second.repeat > 1) {
        --it->second.repeat;
        return true;
    }
    // Removed first, so the listener may start or stop tones from its callback.
    m_tones.erase(it);
    if (m_listener)
        m_listener->onToneEnded(toneId);
    return true;
}

std::vector<AudioDevice> FakeEngine::refreshDevices()
{
    return m_devices;
}

// Replaces the list only; devices already chosen keep their numbers, which are positions in the
// list.
void FakeEngine::setDevices(const std::vector<AudioDevice>& devices, int defaultCapture, int defaultPlayback)
{
    m_devices = devices;
    m_defaultCapture = defaultCapture;
    m_defaultPlayback = defaultPlayback;
}

Status FakeEngine::setSoundDevices(int captureDevice, int playbackDevice)
{
    if (m_state == LibState::NotCreated)
        return Status::failure(error::InvalidState, "library not created");
    const int n = int(m_devices.size());
    // Both numbers are checked before either is stored, so a failure leaves the earlier pair in
    // place. The range test comes first because the later ones index the list.
    if (captureDevice >= n || playbackDevice >= n ||
        (captureDevice >= 0 && m_devices[size_t(captureDevice)].inputCount == 0) ||
        (playbackDevice >= 0 && m_devices[size_t(playbackDevice)].outputCount == 0))
        return Status::failure(error::NotFound, "no such sound device");
    m_capture = captureDevice < 0 ? -1 : captureDevice;
    m_playback = playbackDevice < 0 ? -1 : playbackDevice;
    return Status::success();
}

Status FakeEngine::setRingerDevice(int device)
{
    if (m_state == LibState::NotCreated)
        return Status::failure(error::InvalidState, "library not created");
    if (device >= int(m_devices.size()) || (device >= 0 && m_devices[size_t(device)].outputCount == 0))
        return Status::failure(error::NotFound, "no such playback device");
    m_ringer = device < 0 ? -1 : device;
    return Status::success();
}

Status FakeEngine::setCaptureVolume(unsigned percent)
{
    if (m_state == LibState::NotCreated)
        return Status::failure(error::InvalidState, "library not created");
    m_captureVolume = std::min(percent, 100u);
    return Status::success();
}

// Plays an INVITE from the far side. Refusals are noted with "-" in place of a slot, and the
// listener hears nothing of them. A full engine answers 486 before SRTP is looked at; 488 follows
// if SRTP is on without TLS, or if the offer demands SRTP while it is off.
int FakeEngine::remoteInvite(const std::map<std::string, std::string>& headers, const std::string& sourceAddress,
                             int sourcePort, const std::string& transport, const std::string& remoteUri,
                             bool srtpOnlyOffer)
{
    if (m_state != LibState::Started)
        return -1;
    const int s = freeSlot();
    if (s < 0) {
        m_sent.push_back("- 486");
        return -1;
    }
    if (m_hasAccount && m_account.srtp != SrtpUse::Disabled && lower(transport) != "tls") {
        m_sent.push_back("- 488");
        return -1;
    }
    if (srtpOnlyOffer && (!m_hasAccount || m_account.srtp == SrtpUse::Disabled)) {
        m_sent.push_back("- 488");
        return -1;
    }
    Call& c = m_calls[s];
    c.role = CallRole::Called;
    c.state = CallState::Incoming;
    c.remoteUri = remoteUri;
    // emplace() keeps the first of two names that differ only in case.
    for (const auto& [name, value] : headers)
        c.headers.emplace(lower(name), value);
    m_nextSlot = (s + 1) % m_config.maxCalls;
    IncomingCall ic;
    ic.slot = s;
    ic.remoteUri = remoteUri;
    ic.sourceAddress = sourceAddress;
    ic.sourcePort = sourcePort;
    ic.transport = transport;
    for (auto& ch : ic.transport)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (m_listener)
        m_listener->onIncomingCall(ic);
    // The listener may have ended the call by now, so the slot returned can already be free.
    return s;
}

bool FakeEngine::remoteProvisional(int slot, int code)
{
    Call* c = find(slot);
    if (!c || c->role != CallRole::Caller || c->state >= CallState::Connecting || code <= 100 || code >= 200)
        return false;
    // A 180 and a 183 are what the real engine can tell apart; other codes read as 183.
    report(slot, CallState::Early, code == 180 ? 180 : 183, code == 180 ? "Ringing" : "Session Progress");
    return true;
}

// Takes an outgoing call through Connecting to Confirmed. If the listener hangs up in between,
// confirm() finds no call and the result is still true.
bool FakeEngine::remoteAnswer(int slot)
{
    Call* c = find(slot);
    if (!c || c->role != CallRole::Caller || c->state >= CallState::Connecting)
        return false;
    report(slot, CallState::Connecting, 200, "OK");
    confirm(slot);
    return true;
}

// Completes an answer left at Connecting because m_autoAck is off; once confirmed, it returns
// false.
bool FakeEngine::remoteAck(int slot)
{
    Call* c = find(slot);
    if (!c || c->role != CallRole::Called || c->state != CallState::Connecting)
        return false;
    confirm(slot);
    return true;
}

bool FakeEngine::remoteReject(int slot, int code)
{
    Call* c = find(slot);
    if (!c || c->role != CallRole::Caller || c->state >= CallState::Connecting || code < 300)
        return false;
    end(slot, code, "");
    return true;
}

// Works for either role once the call was answered. Nothing goes into m_sent, as the far side
// ended it.
bool FakeEngine::remoteBye(int slot)
{
    Call* c = find(slot);
    if (!c || c->state < CallState::Connecting || c->state == CallState::Disconnected)
        return false;
    end(slot, 200, "Normal call clearing");
    return true;
}

// Only an unanswered incoming call can be cancelled; after the answer the far side uses
// remoteBye().
bool FakeEngine::remoteCancel(int slot)
{
    Call* c = find(slot);
    if (!c || c->role != CallRole::Called || c->state >= CallState::Connecting)
        return false;
    end(slot, 487, "Request Terminated");
    return true;
}

// Repeats the media event on a confirmed call and leaves its state alone.
bool FakeEngine::remoteReinvite(int slot)
{
    Call* c = find(slot);
    if (!c || !c->confirmed || c->state == CallState::Disconnected)
        return false;
    if (m_listener)
        m_listener->onCallMediaState(slot);
    return true;
}

void FakeEngine::remoteRegistrationAnswer(int code)
{
    if (!m_hasAccount || !m_listener)
        return;
    RegState rs;
    rs.code = code;
    rs.reason = code == 200 ? "OK" : "";
    // Only 200 grants a lifetime, the one the account asked for; any other code, such as 403,
    // reports 0.
    rs.expires = code == 200 ? m_account.registrationTimeoutSec : 0;
    m_listener->onRegState(rs);
}

} // namespace sipengine
