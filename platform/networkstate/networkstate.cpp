/*
 * Hands out one shared network state: an installed one wins, otherwise a system one is built on
 * demand and deleted by a post routine.
 */
#include "networkstate.h"

#include "systemnetworkstate.h"

#include <QCoreApplication>

namespace {

NetworkState* installed = nullptr;
SystemNetworkState* systemState = nullptr;

void destroySystemState()
{
    delete systemState;
    systemState = nullptr;
}

} // namespace

NetworkState::~NetworkState() = default;

NetworkState* NetworkState::instance()
{
    if (installed)
        return installed;
    if (!systemState) {
        qRegisterMetaType<NetworkConfiguration>();
        systemState = new SystemNetworkState;
        qAddPostRoutine(destroySystemState);
    }
    return systemState;
}

void NetworkState::setInstance(NetworkState* state)
{
    // Needed here as well, because an installed state keeps instance() from reaching its own
    // registration.
    qRegisterMetaType<NetworkConfiguration>();
    installed = state;
}
