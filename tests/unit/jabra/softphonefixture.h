/*
 * Drives sipProxy with a fake engine underneath, so that a test can play the far end of a call.
 * useFakeEngine() has to come before start(), which casts the proxy's engine to the fake type
 * unchecked. A call has two numbers here: the engine's slot, and the internal id, which is
 * callIdBase() plus that slot.
 */
#pragma once

// The softphone facade on the fake SIP engine, provisioned and ready for
// calls both ways.
#include "accessmanager.h"
#include "core.h"
#include "fakesipengine.h"
#include "sip/sipproxy.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace softphone {

inline sipengine::FakeEngine* fake()
{
    return static_cast<sipengine::FakeEngine*>(sipProxy::instance()->engine());
}

inline void useFakeEngine()
{
    sipProxy::setEngineFactory([] { return std::unique_ptr<sipengine::Engine>(new sipengine::FakeEngine); });
}

inline void start()
{
    sipProxy::instance()->restart();
    fake()->setDevices({{"Headset", "h", "alsa", 1, 2}}, 0, 0);
    const QJsonObject settings{{"hostname", "127.0.0.1"},     {"port", "5060"}, {"username", "100"},
                               {"password", "s3cret"},        {"srtp", "no"},   {"transport", "udp"},
                               {"pbx_account_id", "acc-soft"}};
    // Emitting the signal by hand delivers the settings without a request; the event pass lets
    // queued reactions run.
    emit accessManager::instance()->sipSettingsFinished(QJsonDocument(settings).toJson());
    QCoreApplication::processEvents();
}

inline int slotOf(int internalId)
{
    return internalId - core::instance()->callIdBase();
}

// Internal id of a new incoming call, or -1.
inline int incoming()
{
    const int slot = fake()->remoteInvite({});
    return slot < 0 ? -1 : core::instance()->callIdBase() + slot;
}

// Internal id of a new outgoing call, or -1.
inline int outgoing()
{
    // A new call is recognised by the invite list growing by exactly one.
    const size_t before = fake()->invites().size();
    sipProxy::instance()->callRequest(QStringLiteral("200"));
    if (fake()->invites().size() != before + 1)
        return -1;
    return core::instance()->callIdBase() + fake()->invites().back().slot;
}

inline bool sent(int internalId, const char* what)
{
    // Compares whole lines, so slot 2 with "200" looks for "2 200" and is not fooled by "12 200".
    const std::string wanted = std::to_string(slotOf(internalId)) + " " + what;
    for (const std::string& line : fake()->sent())
        if (line == wanted)
            return true;
    return false;
}

} // namespace softphone
