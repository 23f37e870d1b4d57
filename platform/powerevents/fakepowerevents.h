#pragma once

#include "powerevents.h"

// Sleep and wake-up on a test's command.
class FakePowerEvents : public PowerEvents {
    Q_OBJECT
public:
    using PowerEvents::PowerEvents;

    void suspend() { emit suspending(); }
    void resume() { emit resumed(); }
};
