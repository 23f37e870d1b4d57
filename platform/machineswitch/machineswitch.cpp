#include "machineswitch.h"

#include <QSettings>

namespace machineswitch {

QString systemFile(const QString& maker, const QString& product)
{
    // The system-scope INI location ("/etc/xdg/" unless set otherwise), with
    // the ".conf" name that system configuration files carry on Linux.
    const QSettings where(QSettings::IniFormat, QSettings::SystemScope, maker, product);
    QString path = where.fileName();
    if (path.endsWith(QLatin1String(".ini")))
        path.replace(path.size() - 4, 4, QStringLiteral(".conf"));
    return path;
}

bool isSet(const QString& maker, const QString& product, const QString& name)
{
    const QSettings settings(systemFile(maker, product), QSettings::IniFormat);
    const QVariant value = settings.value(name);
    if (!value.isValid())
        return false;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok && number == 1;
}

} // namespace machineswitch
