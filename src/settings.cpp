#include "settings.h"

#include "core.h"

#include <QSettings>

namespace {
// One settings object shared by the four functions, so that every reader sees
// a stored value at once.
QSettings& settingsFile()
{
    static QSettings settings(core::instance()->dataPath() + QStringLiteral("/settings.ini"),
                              QSettings::IniFormat);
    return settings;
}
}  // namespace

void storeSetting(const QString& key, const QVariant& value)
{
    settingsFile().setValue(key, value);
}

QVariant readSetting(const QString& key, const QVariant& defaultValue)
{
    return settingsFile().value(key, defaultValue);
}

void removeSetting(const QString& key)
{
    settingsFile().remove(key);
}

void syncSettings()
{
    settingsFile().sync();
}
