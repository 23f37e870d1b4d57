// Writes PNGs of the main window in each theme and of the widget gallery:
//   ravu_screenshots <folder> <gallery.qml>
// Runs inside a desktop session (scripts/screenshots starts a headless one).
#include "core.h"
#include "qmlsetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTextStream>

namespace {

const char* const kThemes[] = {"dark", "light", "pink"};

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool waitExposed(QQuickWindow* window)
{
    QElapsedTimer clock;
    clock.start();
    while (!window->isExposed() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // let the first animations (the tip bar fading in) finish
    settle(1200);
    return window->isExposed();
}

bool save(QQuickWindow* window, const QString& path)
{
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(path)) {
        QTextStream(stderr) << "could not write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

bool setCoreProperty(const char* name, const QVariant& value)
{
    if (core::instance()->metaObject()->indexOfProperty(name) < 0) {
        QTextStream(stderr) << "the state holder has no property " << name << "\n";
        return false;
    }
    return core::instance()->setProperty(name, value);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: ravu_screenshots <folder> <gallery.qml>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString gallery = QString::fromLocal8Bit(argv[2]);
    qmlsetup::prepareApplication();
    qmlsetup::registerTypes();
    bool ok = true;

    {
        QQmlApplicationEngine engine;
        qmlsetup::setContextProperties(&engine);
        engine.load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
        auto* window =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window) {
            QTextStream(stderr) << "main.qml did not load\n";
            return 1;
        }
        // the window shows only for a signed-in user whose content has arrived
        setCoreProperty("authorised", true);
        setCoreProperty("contentLoaded", true);
        window->setPosition(40, 40);
        if (!waitExposed(window))
            QTextStream(stderr) << "the main window did not show\n";
        for (int theme = 0; theme < 3; ++theme) {
            setCoreProperty("currentThemeIndex", theme);
            emit core::instance()->toolTip(QStringLiteral("Talvora is ready"), false);
            settle(700);
            ok = save(window, folder.filePath(QStringLiteral("main-%1.png").arg(QLatin1String(kThemes[theme])))) && ok;
        }
        setCoreProperty("currentThemeIndex", 0);
        setCoreProperty("contentLoaded", false);
        setCoreProperty("authorised", false);
    }

    QQmlApplicationEngine engine;
    qmlsetup::setContextProperties(&engine);
    engine.load(QUrl::fromLocalFile(gallery));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        QTextStream(stderr) << "the gallery did not load\n";
        return 1;
    }
    window->show();
    waitExposed(window);
    for (int theme = 0; theme < 3; ++theme) {
        window->setProperty("themeIndex", theme);
        settle(700);
        ok = save(window, folder.filePath(QStringLiteral("gallery-%1.png").arg(QLatin1String(kThemes[theme])))) && ok;
    }
    return ok ? 0 : 1;
}
