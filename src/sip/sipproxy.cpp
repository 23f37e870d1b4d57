#include "sipproxy.h"

sipProxy* sipProxy::instance()
{
    static sipProxy instance;
    return &instance;
}

sipProxy::sipProxy() : QObject(nullptr) {}

void sipProxy::restart() {}
void sipProxy::clean() {}
void sipProxy::refreshAudioDevices() {}
