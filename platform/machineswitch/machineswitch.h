#pragma once

#include <QString>

// Machine-wide switches that only an administrator can set. On Linux they
// live in the system-scope settings file of the maker and product
// (/etc/xdg/<maker>/<product>.conf).
namespace machineswitch {

// The file the switches of the maker and product are read from.
QString systemFile(const QString& maker, const QString& product);

// True exactly when the value converts to the integer 1 (a number 1 or the
// text "1"); absent, unreadable or any other value gives false.
bool isSet(const QString& maker, const QString& product, const QString& name);

} // namespace machineswitch
