#pragma once

#include "powerevents.h"

#include <QDBusConnection>

// logind's PrepareForSleep signal: true just before the system sleeps,
// false once it has woken up.
class LogindPowerEvents : public PowerEvents {
    Q_OBJECT
public:
    explicit LogindPowerEvents(const QDBusConnection& bus, QObject* parent = nullptr);
    ~LogindPowerEvents() override;

    // Whether the signal is watched (no bus, no watching).
    bool watching() const { return m_watching; }

private slots:
    void onPrepareForSleep(bool start);

private:
    QDBusConnection m_bus;
    bool m_watching = false;
};
