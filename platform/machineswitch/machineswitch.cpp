#include "machineswitch.h"

#include <QSettings>

namespace machineswitch {

bool isSet(const QString& maker, const QString& product, const QString& name)
{
    QSettings settings(QSettings::IniFormat, QSettings::SystemScope, maker, product);
    const QVariant value = settings.value(name);
    if (!value.isValid())
        return false;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok && number == 1;
}

}  // namespace machineswitch
