#include "journeyharness.h"

#include "core.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace journeys {

namespace {

std::unique_ptr<ravuservice::LocalService> g_service;
QtMessageHandler g_programHandler = nullptr;
QMutex g_warningsMutex;
QStringList g_warnings;

// What the user must never cause: the engine's script and binding errors, the
// program's note that a QML object lacked a signal or method it connects to,
// and a connection Qt itself refused.
const QRegularExpression& forbiddenPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "TypeError|ReferenceError|Binding loop|Cannot read property|Unable to assign|"
        "QML connection missing|QObject::connect: "),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

void journeyMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
        forbiddenPattern().match(message).hasMatch()) {
        QMutexLocker lock(&g_warningsMutex);
        g_warnings.append(message);
    }
    if (g_programHandler)
        g_programHandler(type, context, message);
}

// Children by the object tree and by the visual tree: delegates are children
// of their view's content item, not of the object that made them.
QList<QObject*> childrenOf(QObject* parent)
{
    QList<QObject*> children = parent->children();
    if (auto* window = qobject_cast<QQuickWindow*>(parent))
        children.prepend(window->contentItem());
    if (auto* quick = qobject_cast<QQuickItem*>(parent))
        for (QQuickItem* child : quick->childItems())
            if (!children.contains(child))
                children.append(child);
    return children;
}

void collect(QObject* parent, const QString& name, QList<QQuickItem*>* found, QSet<QObject*>* seen)
{
    for (QObject* child : childrenOf(parent)) {
        if (seen->contains(child))
            continue;
        seen->insert(child);
        auto* quick = qobject_cast<QQuickItem*>(child);
        if (quick && child->objectName() == name)
            found->append(quick);
        // Other windows are searched on their own.
        if (!qobject_cast<QWindow*>(child))
            collect(child, name, found, seen);
    }
}

} // namespace

ravuservice::LocalService* service()
{
    return g_service.get();
}

QQuickWindow* mainWindow()
{
    QQmlApplicationEngine* engine = core::instance()->engine();
    if (!engine || engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine->rootObjects().first());
}

QStringList forbiddenWarnings()
{
    QMutexLocker lock(&g_warningsMutex);
    return g_warnings;
}

void clearForbiddenWarnings()
{
    QMutexLocker lock(&g_warningsMutex);
    g_warnings.clear();
}

void watchWarnings()
{
    qInstallMessageHandler(journeyMessageHandler);
}

QList<QQuickItem*> items(QObject* under, const QString& name)
{
    QList<QQuickItem*> found;
    if (!under)
        return found;
    QSet<QObject*> seen;
    if (auto* quick = qobject_cast<QQuickItem*>(under); quick && quick->objectName() == name)
        found.append(quick);
    collect(under, name, &found, &seen);
    return found;
}

QQuickItem* item(QObject* under, const QString& name)
{
    const QList<QQuickItem*> all = items(under, name);
    for (QQuickItem* candidate : all)
        if (shown(candidate))
            return candidate;
    return all.isEmpty() ? nullptr : all.first();
}

QQuickWindow* window(const QString& name)
{
    QQuickWindow* hidden = nullptr;
    for (QWindow* top : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(top);
        if (!quick || top->objectName() != name)
            continue;
        if (top->isVisible())
            return quick;
        if (!hidden)
            hidden = quick;
    }
    return hidden;
}

bool shown(const QQuickItem* item)
{
    if (!item || !item->window() || !item->window()->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (!up->isVisible() || up->opacity() <= 0)
            return false;
    return true;
}

QString describe(const QQuickItem* item)
{
    if (!item)
        return QStringLiteral("<none>");
    QStringList chain;
    for (const QQuickItem* up = item; up; up = up->parentItem())
        chain.append(QStringLiteral("%1 '%2' %3 %4x%5 opacity %6")
                         .arg(QString::fromLatin1(up->metaObject()->className()), up->objectName(),
                              up->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"))
                         .arg(up->width())
                         .arg(up->height())
                         .arg(up->opacity()));
    return chain.join(QStringLiteral("\n  in "));
}

QString textOf(QObject* under, const QString& name)
{
    QQuickItem* found = item(under, name);
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

// The item's centre lies inside every clipping item above it and inside its window.
static bool centreInSight(const QQuickItem* target)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    for (const QQuickItem* up = target->parentItem(); up; up = up->parentItem())
        if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(centre))
            return false;
    const QQuickWindow* window = target->window();
    return window && QRectF(0, 0, window->width(), window->height()).contains(centre);
}

bool click(QQuickItem* target, Qt::MouseButton button)
{
    if (!target) {
        qWarning("journey: nothing to click");
        return false;
    }
    // Views may replace their delegates while we wait; pop-ups that grow
    // show their rows only once their clip reaches them.
    QPointer<QQuickItem> guard(target);
    if (!waitFor([guard] { return guard && shown(guard) && centreInSight(guard); }, 3000)) {
        qWarning().noquote() << "journey: not shown, cannot be clicked:" << (guard ? describe(guard) : QStringLiteral("<gone>"));
        return false;
    }
    QQuickWindow* window = target->window();
    if (!QTest::qWaitForWindowExposed(window, 3000)) {
        qWarning() << "journey: the window of" << target << "is not exposed";
        return false;
    }
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, button, Qt::NoModifier, centre.toPoint());
    return true;
}

bool click(QObject* under, const QString& name)
{
    QQuickItem* found = item(under, name);
    if (!found)
        qWarning() << "journey: no item" << name << "under" << under;
    return click(found, Qt::LeftButton);
}

// Keys reach a Qt Quick window's focused item only while it is the active window.
static bool activate(QQuickWindow* window)
{
    if (!window)
        return false;
    if (QGuiApplication::focusWindow() == window)
        return true;
    window->raise();
    window->requestActivate();
    return QTest::qWaitForWindowActive(window, 3000);
}

bool typeText(QQuickItem* field, const QString& text)
{
    if (!click(field))
        return false;
    if (!activate(field->window()))
        return false;
    for (const QChar ch : text)
        QTest::keyClick(field->window(), ch.toLatin1());
    return true;
}

bool keyClick(QQuickWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!activate(window))
        return false;
    QTest::keyClick(window, key, modifiers);
    return true;
}

QQuickWindow* question(const QString& header, int timeoutMs)
{
    QQuickWindow* found = nullptr;
    waitFor(
        [&] {
            for (QWindow* top : QGuiApplication::topLevelWindows()) {
                auto* quick = qobject_cast<QQuickWindow*>(top);
                if (quick && top->isVisible() && quick->property("header").toString() == header &&
                    item(quick, QStringLiteral("okButton"))) {
                    found = quick;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool answer(QQuickWindow* questionWindow, bool ok)
{
    if (!questionWindow || !QTest::qWaitForWindowExposed(questionWindow, 3000))
        return false;
    return click(item(questionWindow, ok ? QStringLiteral("okButton") : QStringLiteral("cancelButton")));
}

QQuickItem* settled(const std::function<QQuickItem*()>& find, int timeoutMs)
{
    QQuickItem* result = nullptr;
    waitFor(
        [&] {
            QPointer<QQuickItem> candidate = find();
            if (!candidate)
                return false;
            // A user needs longer than this to aim at what just appeared.
            QTest::qWait(150);
            if (!candidate || find() != candidate || !shown(candidate))
                return false;
            result = candidate;
            return true;
        },
        timeoutMs);
    return result;
}

bool waitFor(const std::function<bool()>& check, int timeoutMs)
{
    return QTest::qWaitFor(check, timeoutMs);
}

int requestCount(const QString& method, const QString& pathPattern)
{
    const QRegularExpression pattern(QLatin1Char('^') + pathPattern + QLatin1Char('$'));
    int n = 0;
    const QList<ravuservice::RecordedRequest> all = g_service->requests();
    for (const ravuservice::RecordedRequest& request : all)
        if (request.method == method && pattern.match(request.path).hasMatch())
            ++n;
    return n;
}

} // namespace journeys

// ---------------------------------------------------------------------------
// Start-up: the journeys run inside the real program's event loop.

QObject* makeJourneys(); // the test object, in tst_journeys.cpp
void prepareService(const QStringList& arguments);

namespace {

QStringList g_testArguments;
int g_result = 0;

void runJourneys()
{
    // The program's own log handler stays the one that writes yod.log.
    journeys::g_programHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(journeys::g_programHandler);
    QObject* tests = makeJourneys();
    g_result = QTest::qExec(tests, g_testArguments);
    delete tests;
    // The way out is part of the run: its warnings count too.
    journeys::clearForbiddenWarnings();
    journeys::watchWarnings();
    core::instance()->quit();
}

// Runs as the program's application object is made: the service starts and
// writes the deployment the program reads a few steps later, and the
// journeys are queued to start once the program's event loop runs.
void startJourneys()
{
    ravuservice::Settings settings;
    settings.stateDir = qEnvironmentVariable("RAVU_JOURNEY_DIR") + QStringLiteral("/service");
    settings.demoPassword = QStringLiteral("Journey-1%pass");
    settings.keepAliveSeconds = 1;
    journeys::g_service = std::make_unique<ravuservice::LocalService>(settings);
    QString error;
    if (!journeys::g_service->start(&error))
        qFatal("the local service did not start: %s", qPrintable(error));
    qputenv("RAVU_DEPLOYMENT", journeys::g_service->deploymentFile().toLocal8Bit());
    prepareService(g_testArguments);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        if (journeys::g_service)
            journeys::g_service->stop();
    });
    QTimer::singleShot(0, qApp, &runJourneys);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startJourneys)

// The program takes only its own command line; the rest (the journey, QTest
// options) goes to the journeys.
int main(int argc, char** argv)
{
    // Each journey sets the service up for itself before the program starts.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s JOURNEY [QTest options]\n", argv[0]);
        return 2;
    }
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/ravu-journey.XXXXXX"));
    if (!home.isValid())
        return 2;
    // Folders of its own, so that runs side by side never meet.
    const QByteArray root = home.path().toLocal8Bit();
    for (const char* folder : {"home", "home/.config", "home/.local/share", "home/.cache", "run"})
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
    const QByteArray pulse = qgetenv("XDG_RUNTIME_DIR") + "/pulse/native";
    if (QFile::exists(QString::fromLocal8Bit(pulse)) && qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        qputenv("PULSE_SERVER", "unix:" + pulse);
    qputenv("RAVU_JOURNEY_DIR", root);
    qputenv("HOME", root + "/home");
    qputenv("XDG_CONFIG_HOME", root + "/home/.config");
    qputenv("XDG_DATA_HOME", root + "/home/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/home/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/run");

    for (int i = 0; i < argc; ++i)
        g_testArguments.append(QString::fromLocal8Bit(argv[i]));
    int programArgc = 1;
    char* programArgv[] = {argv[0], nullptr};
    const int programResult = qMain(programArgc, programArgv);
    journeys::g_service.reset();
    const QStringList late = journeys::forbiddenWarnings();
    if (!late.isEmpty()) {
        std::fprintf(stderr, "FAIL: warnings while the program shut down:\n%s\n",
                     qPrintable(late.join(QLatin1Char('\n'))));
        return 1;
    }
    return g_result != 0 ? g_result : programResult;
}
