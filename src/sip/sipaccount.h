#pragma once

#include "sipengine.h"

#include <QObject>
#include <QString>

class sipProxy;

// The engine's listener: registration and incoming calls; every call event
// goes on to the SipCall that holds the slot.
class SipAccount : public sipengine::Listener {
public:
    explicit SipAccount(sipProxy* proxy) : m_proxy(proxy) {}

    void onIncomingCall(const sipengine::IncomingCall& call) override;
    void onRegStarted(bool renew) override;
    void onRegState(const sipengine::RegState& state) override;
    void onCallState(const sipengine::CallInfo& info) override;
    void onCallMediaState(int slot) override;
    void onToneEnded(int toneId) override;

    // The INVITE's "Call-Info" asks for an automatic answer.
    static bool hasAnswerAfter(const QString& callInfo);

private:
    sipProxy* m_proxy;
};

// One softphone call. Lives on the GUI thread and is deleted only there.
class SipCall : public QObject {
    Q_OBJECT
public:
    explicit SipCall(int slot = -1);

    int getId() const { return m_slot; }
    void setId(int slot) { m_slot = slot; }
    int internalId() const;

    void onCallState(const sipengine::CallInfo& info);
    void setTxLevel(float level);
    void setRxLevel(float level);

signals:
    void removeCall();

private:
    int m_slot;
};
