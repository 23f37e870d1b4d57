#pragma once

#include "headsetapi.h"
#include "sennheisermessages.h"
#include "sennheiserrequestwriter.h"

#include <atomic>
#include <functional>

class QTimer;
class QXmlStreamWriter;
class SennheiserProcess;
class SennheiserSocket;
class sipProxy;

// The Sennheiser headset driver. On its own thread it starts the maker's SDK
// service, connects to it, shakes hands, and then mirrors the softphone's
// call events to the headset and the headset's buttons to the softphone,
// each step an item in its ordered queue.
class SennheiserImplementation : public AbstractHeadsetImplementation {
    Q_OBJECT
public:
    explicit SennheiserImplementation(QObject* parent = nullptr);
    ~SennheiserImplementation() override;

    SennheiserSocket* getSocket() const { return m_socket; }
    SennheiserRequestWriter& getRequestWriter() { return m_writer; }
    sipProxy* softphone() const { return m_softphone; }
    // The current connection has completed its handshake; call events are
    // passed on to the headset.
    bool isReady() const { return m_ready.load(); }

    void connectSlots();
    void ackQueueHead();
    // Writes one message through a fresh XML writer on the link; false
    // (nothing written) while the link is down.
    bool writeMessage(const std::function<void(QXmlStreamWriter&)>& write);
    // A request went out: it has this long to be acknowledged.
    void requestSent();

    // Test seam: the first reconnect delay (it doubles up to 30 times that)
    // and the wait for an acknowledgement, in milliseconds.
    static void setTimingForTesting(int reconnectDelayMs, int ackTimeoutMs);
    // Failed connections in a row after which the link waits for the next
    // sign-in.
    static constexpr int kMaxAttempts = 6;

private slots:
    void slotInitialize() override;
    void slotShutdown() override;
    void slotConnect() override;
    void slotDisconnect() override;
    void slotIncomingCall(HeadsetIncomingCall call) override;
    void slotInCallAccepted(HeadsetInCallAccepted call) override;
    void slotInCallRejected(HeadsetInCallRejected call) override;
    void slotOutgoingCall(HeadsetOutgoingCall call) override;
    void slotOutCallAccepted(HeadsetOutCallAccepted call) override;
    void slotOutCallRejected(HeadsetOutCallRejected call) override;
    void slotMuteHeadset(HeadsetMuteHeadset mute) override;
    void slotUnmuteHeadset(HeadsetUnmuteHeadset unmute) override;
    void slotCallEnded(HeadsetCallEnded call);

    void socket_evtSocketConnected(EvtSocketConnected response);
    void socket_evtListenerClosed(EvtListenerClosed response);
    void socket_evtHeadsetConnected(EvtHeadsetConnected response);
    void socket_evtHeadsetDisconnected(EvtHeadsetDisconnected response);
    void socket_evtInCallAccepted(EvtInCallAccepted response);
    void socket_evtInCallRejected(EvtInCallRejected response);
    void socket_evtCallEnded(EvtCallEnded response);
    void socket_evtMuteSoftphone(EvtMuteSoftphone response);
    void socket_evtUnmuteSoftphone(EvtUnmuteSoftphone response);
    void socket_evtGetSfMuteStatus(EvtGetSfMuteStatus response);
    void socket_evtOffHook(EvtOffHook response);
    void socket_evtCallOnHold(EvtCallOnHold response);
    void socket_evtHeldCallResumed(EvtHeldCallResumed response);
    void socket_evtRedailLastUser(EvtRedailLastUser response);
    void socket_evtOnHook(EvtOnHook response);
    void socket_evtInCallAcceptedOnOffhook(EvtInCallAcceptedOnOffhook response);
    void socket_ackEstablishConnection(AckEstablishConnection response);
    void socket_ackTerminateConnection(AckTerminateConnection response);
    void socket_ackSfLoggedIn(AckSfLoggedIn response);
    void socket_ackSfLoggedOut(AckSfLoggedOut response);
    void socket_ackOutgoingCall(AckOutgoingCall response);
    void socket_ackOutCallAccepted(AckOutCallAccepted response);
    void socket_ackOutCallRejected(AckOutCallRejected response);
    void socket_ackIncomingCall(AckIncomingCall response);
    void socket_ackInCallAccepted(AckInCallAccepted response);
    void socket_ackInCallRejected(AckInCallRejected response);
    void socket_ackCallEnded(AckCallEnded response);
    void socket_ackMuteHeadset(AckMuteHeadset response);
    void socket_ackUnmuteHeadset(AckUnmuteHeadset response);

    void linkUp();
    void linkDown();
    void reconnect();
    void ackTimedOut();
    void serviceEnded();

private:
    enum class Handshake { None, Establishing, LoggingIn, Done };
    enum class Link { Off, Trying, Stopped };

    void queue(HeadsetWork* work);
    void acknowledge();
    // Opens the link with a fresh count of attempts.
    void openLink();
    // Events from the service reach the softphone only after the handshake.
    bool acceptsEvents(const char* event) const;

    SennheiserProcess* m_process;
    SennheiserSocket* m_socket;
    SennheiserRequestWriter m_writer;
    quint32 m_sfId = 0;
    sipProxy* m_softphone;
    // The softphone's call signals are connected once, at the first handshake.
    bool m_signalsConnected = false;
    std::atomic<bool> m_ready{false};
    Handshake m_handshake = Handshake::None;
    Link m_link = Link::Off;
    int m_failedAttempts = 0;
    bool m_shuttingDown = false;
    QTimer* m_reconnectTimer;
    QTimer* m_ackTimer;
    int m_reconnectDelay;
};
