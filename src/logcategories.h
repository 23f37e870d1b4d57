#pragma once

#include <QLoggingCategory>

// The program's logging categories.
Q_DECLARE_LOGGING_CATEGORY(lcSip)
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcSennheiser)
Q_DECLARE_LOGGING_CATEGORY(lcJabra)
Q_DECLARE_LOGGING_CATEGORY(lcPlantronics)
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
Q_DECLARE_LOGGING_CATEGORY(lcLocalNetwork)
Q_DECLARE_LOGGING_CATEGORY(lcQml)
Q_DECLARE_LOGGING_CATEGORY(lcWebsocket)
Q_DECLARE_LOGGING_CATEGORY(lcSsh)

// The category names, in the order logging is set up.
extern const char* const kLogCategories[11];
