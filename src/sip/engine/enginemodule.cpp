#include "enginemodule.h"

#include "functions.h"
#include "logcategories.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

#include <dlfcn.h>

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

std::unique_ptr<Engine> createLinphoneEngine()
{
    // Loaded once, on the first call; a module that failed is not tried
    // again, so its warning shows once.
    static QMutex mutex;
    static bool tried = false;
    static EngineModuleFactory factory = nullptr;
    {
        QMutexLocker lock(&mutex);
        if (!tried) {
            tried = true;
            factory = loadEngineModule(engineModulePath());
        }
    }
    return std::unique_ptr<Engine>(factory ? factory() : nullptr);
}

} // namespace sipengine
