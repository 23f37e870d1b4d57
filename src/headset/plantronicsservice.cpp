#include "plantronicsservice.h"

#include "logcategories.h"

plantronicsService::plantronicsService(QObject* parent) : QObject(parent)
{
    qCDebug(lcPlantronics) << "plantronics runtime not available";
}

void plantronicsService::initialize()
{
    qCDebug(lcPlantronics) << "plantronics: couldn't register callback";
}
