#pragma once

#include <QObject>

// The computer going to sleep and waking up again. GUI thread only.
class PowerEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerEvents() override;

    // The one in use: the one set with setInstance(), else the system's,
    // made on first use.
    static PowerEvents* instance();
    // The caller keeps ownership; nullptr goes back to the system's.
    static void setInstance(PowerEvents* events);

signals:
    void suspending();
    void resumed();
};
