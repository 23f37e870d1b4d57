#include "jabraservice.h"

#include "logcategories.h"

jabraService* jabraService::instance()
{
    static jabraService instance;
    return &instance;
}

jabraService::jabraService() : QObject(nullptr)
{
    qCDebug(lcJabra) << "jabra library not available";
}

void jabraService::initialize()
{
    qCDebug(lcJabra) << "couldn't initialize jabra";
}
