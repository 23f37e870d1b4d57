#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// One network configuration as the system reports it.
struct NetworkConfiguration {
    // State flags; a state includes a flag when all of its bits are set.
    enum State { Undefined = 0x1, Defined = 0x2, Discovered = 0x6, Active = 0xe };

    QString identifier; // empty for an invalid configuration
    QString name;       // the name of the network interface it uses
    int state = 0;

    bool isValid() const { return !identifier.isEmpty(); }
    bool includes(State flag) const { return (state & int(flag)) == int(flag); }
    bool operator==(const NetworkConfiguration& other) const { return identifier == other.identifier; }
    bool operator!=(const NetworkConfiguration& other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(NetworkConfiguration)

// The system's network configurations: change notices, scans, the default
// configuration and the flags of the network interfaces. GUI thread only.
class NetworkState : public QObject {
    Q_OBJECT
public:
    enum InterfaceFlag { IsUp = 0x1, IsRunning = 0x2, IsLoopBack = 0x4, IsPointToPoint = 0x8 };

    using QObject::QObject;
    ~NetworkState() override;

    virtual NetworkConfiguration defaultConfiguration() const = 0;
    // Starts a scan; updateCompleted() follows.
    virtual void updateConfigurations() = 0;
    // The InterfaceFlag bits of the interface of that name; 0 when none has it.
    virtual int interfaceFlags(const QString& name) const = 0;

    // The one in use: the one set with setInstance(), else the system's,
    // made on first use.
    static NetworkState* instance();
    // The caller keeps ownership; nullptr goes back to the system's.
    static void setInstance(NetworkState* state);

signals:
    void configurationChanged(const NetworkConfiguration& configuration);
    void configurationAdded(const NetworkConfiguration& configuration);
    void configurationRemoved(const NetworkConfiguration& configuration);
    void updateCompleted();
};
