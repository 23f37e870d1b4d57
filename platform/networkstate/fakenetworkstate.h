#pragma once

#include "networkstate.h"

#include <QHash>

// Network configurations that a test sets up; a scan completes on the next
// turn of the event loop.
class FakeNetworkState : public NetworkState {
    Q_OBJECT
public:
    using NetworkState::NetworkState;

    NetworkConfiguration defaultConfiguration() const override { return m_default; }
    void updateConfigurations() override;
    int interfaceFlags(const QString& name) const override { return m_flags.value(name, 0); }

    void setDefaultConfiguration(const NetworkConfiguration& configuration) { m_default = configuration; }
    void setInterfaceFlags(const QString& name, int flags) { m_flags.insert(name, flags); }
    int scans() const { return m_scans; }

private:
    NetworkConfiguration m_default;
    QHash<QString, int> m_flags;
    int m_scans = 0;
};
