/*
 * Chooses the PowerEvents object in use: an installed one first, otherwise a single logind watcher
 * on the system bus, created on first demand and deleted by a post routine.
 */
#include "powerevents.h"

#include "logindpowerevents.h"

#include <QCoreApplication>

namespace {

PowerEvents* installed = nullptr;
LogindPowerEvents* systemEvents = nullptr;

void destroySystemEvents()
{
    delete systemEvents;
    systemEvents = nullptr;
}

} // namespace

PowerEvents::~PowerEvents() = default;

PowerEvents* PowerEvents::instance()
{
    if (installed)
        return installed;
    if (!systemEvents) {
        systemEvents = new LogindPowerEvents(QDBusConnection::systemBus());
        qAddPostRoutine(destroySystemEvents);
    }
    return systemEvents;
}

void PowerEvents::setInstance(PowerEvents* events)
{
    installed = events;
}
