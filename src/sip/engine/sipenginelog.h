#pragma once

#include <QLoggingCategory>

// The engine's own handle on the "sip" category (the engine module links
// nothing of the program, so it declares the category itself).
Q_DECLARE_LOGGING_CATEGORY(lcSipEngine)
