#pragma once

// A stand-in for the SIP stack in the facade's unit tests. It keeps the real
// engine's rules (slots, the order and content of the callbacks, what a
// hang-up sends, SRTP only over TLS) but talks to no network: tests play the
// far end with the remote*() calls and read what would have been sent.
// Callbacks arrive synchronously on the thread that calls the fake.

#include "sipengine.h"

#include <map>
#include <string>
#include <vector>

namespace sipengine {

class FakeEngine : public Engine {
public:
    struct SentInvite {
        int slot = -1;
        std::string uri;
        std::vector<Header> headers;
        std::string header(const std::string& name) const;
    };
    struct Tone {
        std::string file;
        int repeat = 1;
        int device = -1;
    };

    FakeEngine();
    ~FakeEngine() override;

    // Engine
    void setListener(Listener* listener) override { m_listener = listener; }
    LibState state() const override { return m_state; }
    Status create() override;
    Status init(const EngineConfig& config) override;
    Status createTransport(TransportKind kind, int port = 0, int* boundPort = nullptr) override;
    Status start() override;
    Status createAccount(const AccountConfig& config) override;
    void destroy() override;
    Status makeCall(const MakeCallParams& params, int* slot) override;
    Status answer(int slot, int code) override;
    Status hangup(int slot, int code = 0) override;
    bool isActive(int slot) override;
    bool callInfo(int slot, CallInfo* info) override;
    std::string incomingHeader(int slot, const std::string& name) override;
    Status setTxLevel(int slot, float level) override;
    Status setRxLevel(int slot, float level) override;
    float txLevel(int slot) override;
    float rxLevel(int slot) override;
    int maxCalls() const override { return m_config.maxCalls; }
    int playTone(const std::string& wavFile, int repeat, int playbackDevice) override;
    void stopTone(int toneId) override;
    std::vector<AudioDevice> refreshDevices() override;
    std::vector<AudioDevice> devices() override { return m_devices; }
    int defaultCaptureDevice() override { return m_defaultCapture; }
    int defaultPlaybackDevice() override { return m_defaultPlayback; }
    Status setSoundDevices(int captureDevice, int playbackDevice) override;
    Status setRingerDevice(int device) override;
    Status setCaptureVolume(unsigned percent) override;

    // The far end. Each returns false when the slot holds no call in a state
    // where that can happen.
    // A new INVITE; returns its slot, or -1 when it was refused (486 with
    // every slot taken, 488 for SRTP over a transport that is not TLS, and
    // 488 for an offer of SRTP only when SRTP is off).
    int remoteInvite(const std::map<std::string, std::string>& headers, const std::string& sourceAddress = "127.0.0.1",
                     int sourcePort = 5060, const std::string& transport = "UDP",
                     const std::string& remoteUri = "sip:caller@127.0.0.1", bool srtpOnlyOffer = false);
    bool remoteProvisional(int slot, int code = 180);
    bool remoteAnswer(int slot); // 200 OK (our ACK follows)
    bool remoteAck(int slot);    // for an incoming call we answered
    bool remoteReject(int slot, int code);
    bool remoteBye(int slot);
    bool remoteCancel(int slot);
    bool remoteReinvite(int slot);
    void remoteRegistrationAnswer(int code);
    // A tone reaches the end of its file.
    bool toneReachedEnd(int toneId);

    // What the engine did.
    const std::vector<SentInvite>& invites() const { return m_invites; }
    // Responses and requests sent for calls, in order: "180", "200", "603",
    // "BYE", "CANCEL", ... each prefixed by the slot ("0 BYE").
    const std::vector<std::string>& sent() const { return m_sent; }
    const std::map<int, Tone>& tones() const { return m_tones; }
    const EngineConfig& config() const { return m_config; }
    const AccountConfig& account() const { return m_account; }
    bool hasAccount() const { return m_hasAccount; }
    std::vector<TransportKind> transports() const { return m_transports; }
    int ringerDevice() const { return m_ringer; }
    int captureDevice() const { return m_capture; }
    int playbackDevice() const { return m_playback; }
    unsigned captureVolume() const { return m_captureVolume; }

    // Set-up of the fake itself.
    void setDevices(const std::vector<AudioDevice>& devices, int defaultCapture, int defaultPlayback);
    void failNextTransport(TransportKind kind) { m_failTransport = int(kind); }
    void failNextAccount() { m_failAccount = true; }
    // Answers with 200 also confirm at once (the far end's ACK), as usual.
    void setAutoAck(bool on) { m_autoAck = on; }

private:
    struct Call {
        CallState state = CallState::Null;
        CallRole role = CallRole::Caller;
        int lastCode = 0;
        std::string lastReason;
        bool confirmed = false;
        std::string remoteUri;
        std::map<std::string, std::string> headers;
        float tx = 1.f;
        float rx = 1.f;
    };

    int freeSlot() const;
    void report(int slot, CallState state, int code, const std::string& reason);
    void confirm(int slot);
    void end(int slot, int code, const std::string& reason);
    Call* find(int slot);

    Listener* m_listener = nullptr;
    LibState m_state = LibState::NotCreated;
    EngineConfig m_config;
    AccountConfig m_account;
    bool m_hasAccount = false;
    std::vector<TransportKind> m_transports;
    std::map<int, Call> m_calls;
    std::vector<SentInvite> m_invites;
    std::vector<std::string> m_sent;
    std::map<int, Tone> m_tones;
    std::vector<AudioDevice> m_devices;
    int m_defaultCapture = 0;
    int m_defaultPlayback = 0;
    int m_capture = -1;
    int m_playback = -1;
    int m_ringer = -1;
    unsigned m_captureVolume = 100;
    int m_nextSlot = 0;
    int m_nextTone = 1;
    int m_nextPort = 40000;
    int m_failTransport = -1;
    bool m_failAccount = false;
    bool m_autoAck = true;
};

} // namespace sipengine
