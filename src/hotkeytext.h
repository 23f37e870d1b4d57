#pragma once

#include <QString>
#include <QVariant>

// Hotkey texts sit in settings.ini percent-encoded ("Num+Enter" is stored as
// "Num%2BEnter"), so that no text can break the file's syntax.
QString hotkeyTextToStored(const QString& text);
// The text of a stored hotkey, or defaultText when nothing is stored. The
// bytes are read as UTF-8; bytes that are not UTF-8 come from older versions,
// which encoded Latin-1, and are read as such.
QString hotkeyTextFromStored(const QVariant& stored, const QString& defaultText);
