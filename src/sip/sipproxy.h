#pragma once

#include "sipaccount.h"

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

class SipCall;
class sipMediaPlayer;

namespace sipengine {
class Engine;
}

// The softphone facade, seen by QML as "sip". It owns the SIP engine, the one
// SIP account, every call under its internal id (engine slot + callIdBase)
// and the tone players.
//
// Locking: m_lock guards the calls map, the tones map and the pending
// outgoing call. It is never held while calling into the engine (other than
// starting or stopping a tone, which never waits for the engine's thread) or
// while emitting a signal.
class sipProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString accountId READ accountId CONSTANT)
    Q_PROPERTY(bool available READ available CONSTANT)
public:
    using EngineFactory = std::function<std::unique_ptr<sipengine::Engine>()>;

    static sipProxy* instance();
    ~sipProxy() override;

    QString accountId() const { return m_accountId; }
    bool available() const { return m_available; }
    // Test seam: the account the softphone would hold after provisioning.
    void setProvisioned(const QString& accountId, bool available);
    // Test seam: what restart() creates; an empty factory restores the real engine.
    static void setEngineFactory(EngineFactory factory);
    // The engine in use, or null before restart() and after clean().
    sipengine::Engine* engine() const { return m_engine.get(); }

    static std::string getTonesFolder();

    // Used by SipAccount and SipCall, on the engine's thread or inside an
    // engine call made on the GUI thread.
    void storeIncomingCall(SipCall* call, const QString& callGuid, const QString& channelId);
    void storeOutgoingCall(SipCall* call);
    SipCall* callForSlot(int slot, bool calling);
    void toneEnded(int toneId);
    // True when the address is one the provisioned SIP server resolved to.
    bool isProvisionedHost(const QString& address) const;
    void removeCall(SipCall* call);
    void stopTone(const QString& key);

public slots:
    void callRequest(const QString& number);
    bool answerCall(int internalCallId, uint responseCode);
    bool answerCall(int internalCallId);
    bool hangupCall(int internalCallId);
    bool hasCall(int internalCallId) const;
    void changeCurrentCallId(int internalCallId);

    void micMute();
    void micUnmute();
    void muteMicCallId(int internalCallId);
    void unmuteMicCallId(int internalCallId);
    void muteCallId(int internalCallId);
    void unMuteCallId(int internalCallId);
    void setSpeakerLevel(uint percent);
    void setSpeakerLevelFloat(float percent);
    void muteSpeaker();
    void unmuteSpeaker();

    void statusChanged(int status);
    void callEnded(int internalCallId);
    void inCallRejected(int internalCallId);
    void outCallRejected(int internalCallId);
    void inCallAnswered(int internalCallId);
    void outCallAnswered(int internalCallId);

    void restart();
    void clean();
    // Starts loading the real engine's libraries when restart() will make
    // the real engine.
    void prepareEngine();

    void refreshAudioDevices();
    void setMicLevel(uint level);

    void playCallBusyTone(int internalCallId);
    void playCallDisconnectTone(int internalCallId);
    void playCallOutgoingTone(int internalCallId);
    void playCallIncomingTone(int internalCallId);
    void playCallWaitingTone(int internalCallId);
    void stopCallBusyTone(int internalCallId);
    void stopCallDisconnectTone(int internalCallId);
    void stopCallOutgoingTone(int internalCallId);
    void stopCallIncomingTone(int internalCallId);
    void stopCallWaitingTone(int internalCallId);

signals:
    void sigRestarted();
    void sigCleaned();
    void sigResetDevicesIndex();
    void sigHangupCall(int internalCallId);
    void sigMicMute();
    void sigMicUnmute();
    void sigMuteSpeaker();
    void sigUnmuteSpeaker();
    void sigStatusChanged(int status);
    void sigCallMade(int internalCallId);
    void sigIncomingCall(int internalCallId, QString callGuid, QString channelId);
    void sigOutgoingCall(int internalCallId);
    void sigInCallAnswered(int internalCallId);
    void sigOutCallAnswered(int internalCallId);
    void sigInCallRejected(int internalCallId);
    void sigOutCallRejected(int internalCallId);
    void sigCallEnded(int internalCallId);
    void sigChangeCurrentCallId(int internalCallId);

private slots:
    void sipSettingsFinished(const QByteArray& data);
    void resetPlaybackAndCaptureDevice();
    void toneFinished();

private:
    struct Settings {
        QString hostname;
        int port = 0;
        QString username;
        QString password;
        QString srtp;
        QString transport;
    };

    sipProxy();
    void cleanup();
    QList<SipCall*> callList() const;
    SipCall* findCall(int internalCallId) const;
    void setMicLevelOnCalls(float level);
    void playTone(const char* prefix, int internalCallId, int repeat, int device);
    std::string tlsCaFile();
    void resolveProvisionedHost();

    Settings m_settings;
    bool m_available = false;
    QString m_accountId;
    std::unique_ptr<sipengine::Engine> m_engine;
    SipAccount m_account;

    mutable QMutex m_lock;
    QMap<int, SipCall*> m_calls;
    QMap<QString, sipMediaPlayer*> m_tones;
    SipCall* m_pendingOutgoing = nullptr;
    QList<QHostAddress> m_hostAddresses;
    int m_lookupId = -1;

    std::unique_ptr<QTemporaryDir> m_caDir;
};
