/*
 * Turns logind's PrepareForSleep signal on D-Bus into suspending() and resumed(). The constructor
 * subscribes on the given bus and records in m_watching whether that worked, and the destructor
 * unsubscribes only in that case.
 */
#include "logindpowerevents.h"

#include <QDBusError>
#include <QDebug>

namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";
const char kSignal[] = "PrepareForSleep";

} // namespace

LogindPowerEvents::LogindPowerEvents(const QDBusConnection& bus, QObject* parent) : PowerEvents(parent), m_bus(bus)
{
    // The early return leaves m_watching false, so the object stays usable but hears nothing.
    if (!m_bus.isConnected()) {
        qWarning() << "No system bus: sleep and wake-up go unnoticed";
        return;
    }
    // Matched on the well-known name, so only logind's signal counts.
    m_watching = m_bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                               QLatin1String(kSignal), this, SLOT(onPrepareForSleep(bool)));
    // A refused match is logged and not fatal; callers can tell from watching().
    if (!m_watching)
        qWarning() << "Cannot watch logind's sleep signal:" << m_bus.lastError().message();
}

LogindPowerEvents::~LogindPowerEvents()
{
    if (m_watching)
        m_bus.disconnect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                         QLatin1String(kSignal), this, SLOT(onPrepareForSleep(bool)));
}

void LogindPowerEvents::onPrepareForSleep(bool start)
{
    if (start)
        emit suspending();
    else
        emit resumed();
}
