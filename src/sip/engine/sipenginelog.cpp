/*
 * Defines the "sip" logging category, with debug messages enabled by default.
 */
#include "sipenginelog.h"

Q_LOGGING_CATEGORY(lcSipEngine, "sip", QtDebugMsg)
