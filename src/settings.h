#pragma once

#include <QString>
#include <QVariant>

// The one way to settings.ini in the data directory. Keys are always full
// ("group/name").
void storeSetting(const QString& key, const QVariant& value);
QVariant readSetting(const QString& key, const QVariant& defaultValue = QVariant());
void removeSetting(const QString& key);
void syncSettings();
