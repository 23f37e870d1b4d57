#pragma once

// The liblinphone engine is built as a module of its own, loaded the first
// time createLinphoneEngine() or preloadLinphoneEngine() is called.

#include "sipengine.h"

#include <QString>

namespace sipengine {

// The module's one exported symbol: a new engine, owned by the caller.
#define RAVU_ENGINE_MODULE_FACTORY ravu_create_linphone_engine
#define RAVU_ENGINE_MODULE_FACTORY_NAME "ravu_create_linphone_engine"
using EngineModuleFactory = Engine* (*)();

// Where createLinphoneEngine() loads the module from: the installed library
// folder when the module is there, else beside the program.
QString engineModulePath();

// Loads the module at that full path (never through the loader's search
// path) and gives its factory; the module stays loaded. On failure: one
// warning naming the path and the loader's reason, and nullptr.
EngineModuleFactory loadEngineModule(const QString& path);

} // namespace sipengine
