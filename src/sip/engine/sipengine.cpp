/*
 * Maps the engine's life-cycle and call states to short fixed texts, which are static literals
 * that callers need not free.
 */
#include "sipengine.h"

namespace sipengine {

const char* stateName(LibState state)
{
    switch (state) {
    case LibState::NotCreated: return "not created";
    case LibState::Created: return "created";
    case LibState::Initialised: return "initialised";
    case LibState::Started: return "started";
    case LibState::Closing: return "closing";
    }
    // Without a default case, compilers can warn about an enumerator left unnamed; a value outside
    // the enumerators ends here.
    return "?";
}

const char* stateName(CallState state)
{
    switch (state) {
    case CallState::Null: return "null";
    case CallState::Calling: return "calling";
    case CallState::Incoming: return "incoming";
    case CallState::Early: return "early";
    case CallState::Connecting: return "connecting";
    case CallState::Confirmed: return "confirmed";
    case CallState::Disconnected: return "disconnected";
    }
    return "?";
}

} // namespace sipengine
