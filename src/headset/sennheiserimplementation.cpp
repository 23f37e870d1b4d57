#include "sennheiserimplementation.h"

#include "logcategories.h"

SennheiserImplementation::SennheiserImplementation(QObject* parent) : AbstractHeadsetImplementation(parent)
{
    qCDebug(lcSennheiser) << "Sennheiser SDK service not available";
}
