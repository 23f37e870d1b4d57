/*
 * Translates Qt's bearer management into the plain NetworkConfiguration values of the base class.
 * The constructor forwards four signals of the manager and passes each configuration through
 * fromQt(), so receivers don't handle Qt's deprecated types. Scans and the default configuration
 * use the same manager, while interface flags are looked up afresh from QNetworkInterface on each
 * call.
 */
#include "systemnetworkstate.h"

#include <QNetworkInterface>

// Bearer management is deprecated in Qt 5.15 but is still its only source
// of configuration change notices.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>

SystemNetworkState::SystemNetworkState(QObject* parent)
    : NetworkState(parent), m_manager(new QNetworkConfigurationManager)
{
    QNetworkConfigurationManager* manager = m_manager.get();
    connect(manager, &QNetworkConfigurationManager::configurationChanged, this,
            [this](const QNetworkConfiguration& c) { emit configurationChanged(fromQt(c)); });
    connect(manager, &QNetworkConfigurationManager::configurationAdded, this,
            [this](const QNetworkConfiguration& c) { emit configurationAdded(fromQt(c)); });
    connect(manager, &QNetworkConfigurationManager::configurationRemoved, this,
            [this](const QNetworkConfiguration& c) { emit configurationRemoved(fromQt(c)); });
    connect(manager, &QNetworkConfigurationManager::updateCompleted, this, &NetworkState::updateCompleted);
}

SystemNetworkState::~SystemNetworkState() = default;

NetworkConfiguration SystemNetworkState::fromQt(const QNetworkConfiguration& configuration)
{
    NetworkConfiguration result;
    // An invalid configuration keeps an empty identifier, which is what isValid() tests, so two
    // invalid ones compare equal.
    if (configuration.isValid())
        result.identifier = configuration.identifier();
    result.name = configuration.name();
    // The State values equal Qt's own state flags, so the number carries over unchanged.
    result.state = int(configuration.state());
    return result;
}

NetworkConfiguration SystemNetworkState::defaultConfiguration() const
{
    return fromQt(m_manager->defaultConfiguration());
}

void SystemNetworkState::updateConfigurations()
{
    m_manager->updateConfigurations();
}

QT_WARNING_POP

int SystemNetworkState::interfaceFlags(const QString& name) const
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(name);
    if (!interface.isValid())
        return 0;
    const QNetworkInterface::InterfaceFlags flags = interface.flags();
    // The bits are mapped one by one because the values differ: Qt's loopback bit is 0x8 but 0x4
    // here, so a running loopback turns from 0xb into 0x7.
    int result = 0;
    if (flags & QNetworkInterface::IsUp)
        result |= IsUp;
    if (flags & QNetworkInterface::IsRunning)
        result |= IsRunning;
    if (flags & QNetworkInterface::IsLoopBack)
        result |= IsLoopBack;
    if (flags & QNetworkInterface::IsPointToPoint)
        result |= IsPointToPoint;
    return result;
}
