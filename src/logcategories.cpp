#include "logcategories.h"

// Every level is enabled: the appenders decide what is written.
Q_LOGGING_CATEGORY(lcSip, "sip", QtDebugMsg)
Q_LOGGING_CATEGORY(lcCore, "core", QtDebugMsg)
Q_LOGGING_CATEGORY(lcSennheiser, "sennheiser", QtDebugMsg)
Q_LOGGING_CATEGORY(lcJabra, "jabra", QtDebugMsg)
Q_LOGGING_CATEGORY(lcPlantronics, "plantronics", QtDebugMsg)
Q_LOGGING_CATEGORY(lcNetwork, "network", QtDebugMsg)
Q_LOGGING_CATEGORY(lcLocalNetwork, "localNetwork", QtDebugMsg)
Q_LOGGING_CATEGORY(lcQml, "qml", QtDebugMsg)
Q_LOGGING_CATEGORY(lcWebsocket, "websocket", QtDebugMsg)
Q_LOGGING_CATEGORY(lcSsh, "qtc.ssh", QtDebugMsg)

const char* const kLogCategories[11] = {"sip",       "core",         "sennheiser", "jabra",
                                        "plantronics", "network",    "localNetwork", "qml",
                                        "websocket", "qtc.ssh",      "qt.network.ssl"};
