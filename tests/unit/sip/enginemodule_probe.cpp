// Creates the SIP engine as the program does, twice (after starting its
// load on a thread of its own, twice, when given "preload"), and prints what
// it learnt, one fact a line: whether liblinphone was loaded before, the file
// the engine's code came from, its state after create(), and every log
// message as "[category] text".

#include "sipengine.h"

#include <QCoreApplication>

#include <dlfcn.h>

#include <cstdio>

namespace {

void printMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    std::printf("[%s] %s\n", context.category ? context.category : "", qPrintable(text));
    std::fflush(stdout);
}

void report(const std::unique_ptr<sipengine::Engine>& engine)
{
    if (!engine) {
        std::printf("engine: none\n");
        return;
    }
    // The vtable lives in the code that made the object.
    Dl_info info{};
    if (dladdr(*reinterpret_cast<void* const*>(engine.get()), &info) && info.dli_fname)
        std::printf("engine: %s\n", info.dli_fname);
    else
        std::printf("engine: unknown\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(printMessage);
    std::printf("liblinphone before: %s\n", dlopen("liblinphone.so.10", RTLD_NOW | RTLD_NOLOAD) ? "loaded" : "not loaded");

    if (app.arguments().contains(QStringLiteral("preload"))) {
        sipengine::preloadLinphoneEngine();
        sipengine::preloadLinphoneEngine();
    }
    auto engine = sipengine::createLinphoneEngine();
    report(engine);
    if (engine) {
        engine->create();
        std::printf("state: %s\n", sipengine::stateName(engine->state()));
        // Logs a warning in the engine's own category.
        engine->playTone("/nonexistent/tone.wav", 1, -1);
        engine->destroy();
    }
    engine.reset();
    report(sipengine::createLinphoneEngine());
    std::fflush(stdout);
    return 0;
}
