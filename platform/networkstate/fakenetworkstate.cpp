/*
 * Counts each requested scan and announces its completion through the event loop.
 */
#include "fakenetworkstate.h"

#include <QMetaObject>

void FakeNetworkState::updateConfigurations()
{
    ++m_scans;
    QMetaObject::invokeMethod(this, &NetworkState::updateCompleted, Qt::QueuedConnection);
}
