#pragma once

#include <QObject>
#include <QString>

// The softphone facade, seen by QML as "sip". Until the SIP stack is wired
// in, it holds no account and no calls: every call operation reports that
// nothing happened.
class sipProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString accountId READ accountId CONSTANT)
    Q_PROPERTY(bool available READ available CONSTANT)
public:
    static sipProxy* instance();

    QString accountId() const { return m_accountId; }
    bool available() const { return m_available; }
    // Set from the provisioning reply: the account the softphone registers.
    void setProvisioned(const QString& accountId, bool available);

    Q_INVOKABLE void refreshAudioDevices();

public slots:
    void callRequest(const QString& number);
    bool answerCall(int internalCallId, uint responseCode);
    bool answerCall(int internalCallId);
    bool hangupCall(int internalCallId);
    bool hasCall(int internalCallId) const;
    void changeCurrentCallId(int internalCallId);

    void statusChanged(int status);
    void callEnded(int internalCallId);
    void inCallRejected(int internalCallId);
    void outCallRejected(int internalCallId);
    void inCallAnswered(int internalCallId);
    void outCallAnswered(int internalCallId);

    void restart();
    void clean();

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

private:
    sipProxy();

    QString m_accountId;
    bool m_available = false;
};
