#pragma once

// The callbacks a call gives, in order, as EngineRecorder writes them. The
// real engine shows them against SIPp; the fake must give the same.

#include <QStringList>

namespace callsequences {

// Incoming, answered 180, the caller gives up (CANCEL).
inline QStringList incomingRangThenCancelled()
{
    return {"incoming 0", "state 0 early 180", "state 0 disconnected 487"};
}
// Incoming, answered 200 at once, a re-INVITE, the far end hangs up.
inline QStringList incomingAnsweredReinviteBye()
{
    return {"incoming 0", "state 0 connecting", "state 0 confirmed", "media 0", "media 0", "state 0 disconnected 200"};
}
inline QStringList incomingRefused486()
{
    return {"incoming 0", "state 0 disconnected 486"};
}
// Incoming, answered 180, hung up with code 0 before answering: 603 Decline.
inline QStringList incomingHungUpWhileRinging()
{
    return {"incoming 0", "state 0 early 180", "state 0 disconnected 603"};
}
// Outgoing, 180, 200, the far end hangs up.
inline QStringList outgoingAnsweredFarEndBye()
{
    return {"state 0 calling",   "state 0 early 180", "state 0 connecting",
            "state 0 confirmed", "media 0",           "state 0 disconnected 200"};
}
inline QStringList outgoingBusy()
{
    return {"state 0 calling", "state 0 disconnected 486"};
}
// Outgoing, 180, hung up with code 0 while ringing: CANCEL, 487.
inline QStringList outgoingCancelled()
{
    return {"state 0 calling", "state 0 early 180", "state 0 disconnected 487"};
}
// Outgoing, answered at once, hung up with code 0: BYE.
inline QStringList outgoingHungUp()
{
    return {"state 0 calling", "state 0 connecting", "state 0 confirmed", "media 0", "state 0 disconnected 200"};
}

} // namespace callsequences
