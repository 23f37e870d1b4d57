#include "enginemodule.h"

#include "functions.h"
#include "logcategories.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

#include <dlfcn.h>
#include <future>

namespace sipengine {

QString engineModulePath()
{
    return runtimeFilePath(QCoreApplication::applicationDirPath(), installedLibraryFolder(),
                           QStringLiteral(RAVU_ENGINE_MODULE_FILE));
}

EngineModuleFactory loadEngineModule(const QString& path)
{
    // A relative name would send dlopen() through its search path.
    if (!QFileInfo(path).isAbsolute()) {
        qCWarning(lcSip).noquote() << "The SIP engine module" << path << "cannot be loaded: not a full path";
        return nullptr;
    }
    // Every symbol resolved now, so that a module that does not fit fails
    // here rather than in the middle of a call; local, so that its
    // libraries' symbols never stand in for the program's.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(lcSip).noquote() << "The SIP engine module" << path << "cannot be loaded:" << dlerror();
        return nullptr;
    }
    // Never unloaded: the library keeps threads and global state of its own.
    auto factory = reinterpret_cast<EngineModuleFactory>(dlsym(handle, RAVU_ENGINE_MODULE_FACTORY_NAME));
    if (!factory) {
        qCWarning(lcSip).noquote() << "The SIP engine module" << path << "cannot be loaded:" << dlerror();
        return nullptr;
    }
    return factory;
}

namespace {

// Trivially destructible, so a load still running at exit never finds them
// gone.
QBasicMutex loadMutex;
bool loadTried = false;
EngineModuleFactory loadedFactory = nullptr;

// Loaded once; a module that failed is not tried again, so its warning
// shows once.
EngineModuleFactory moduleFactory(const QString& path)
{
    QMutexLocker lock(&loadMutex);
    if (!loadTried) {
        loadTried = true;
        loadedFactory = loadEngineModule(path);
    }
    return loadedFactory;
}

} // namespace

void preloadLinphoneEngine()
{
    // Relocating the module's hundred-odd libraries takes the better part
    // of 100 ms; off the GUI thread it does not hold up the window. Waited
    // for at exit.
    static std::future<void> load;
    if (!load.valid())
        load = std::async(std::launch::async, [path = engineModulePath()] { moduleFactory(path); });
}

std::unique_ptr<Engine> createLinphoneEngine()
{
    const EngineModuleFactory factory = moduleFactory(engineModulePath());
    return std::unique_ptr<Engine>(factory ? factory() : nullptr);
}

} // namespace sipengine
