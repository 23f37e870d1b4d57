#pragma once

#include "networkstate.h"

#include <memory>

class QNetworkConfiguration;
class QNetworkConfigurationManager;

// The network configurations of Qt's bearer management (NetworkManager,
// ConnMan or the plain interface list, whichever plugin the system has) and
// the interface flags of QNetworkInterface.
class SystemNetworkState : public NetworkState {
    Q_OBJECT
public:
    explicit SystemNetworkState(QObject* parent = nullptr);
    ~SystemNetworkState() override;

    NetworkConfiguration defaultConfiguration() const override;
    void updateConfigurations() override;
    int interfaceFlags(const QString& name) const override;

    static NetworkConfiguration fromQt(const QNetworkConfiguration& configuration);

private:
    std::unique_ptr<QNetworkConfigurationManager> m_manager;
};
