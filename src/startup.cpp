#include "startup.h"

#include "callstabview.h"
#include "clipboard.h"
#include "fileio.h"
#include "pjvideooutput.h"
#include "roomstabview.h"
#include "yodtypes.h"
#include "yodwindow.h"

#include <QtQml>

#include "functions.h"
#include "logcategories.h"
#include "logger.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QResource>
#include <QSettings>
#include <QSurfaceFormat>

#include <malloc.h>

namespace startup {

const char* const kApplicationName = "Talvora";
const char* const kVersion = "1.3.1";
const char* const kBuildNumber = "4568";
const char* const kBranch = "stable";
const char* const kBrandFolder = "marovel";
const char* const kOrganisationDomain = "marovel.example";

QString applicationVersionText(const QString& version, const QString& build)
{
    if (version.left(4) == QLatin1String("1.1."))
        return QStringLiteral("%2 %3").arg(version, build);
    return QStringLiteral("%2 %3 %4").arg(version, build, version);
}

QString numberFromCommandLine(const QString& callOption, const QStringList& arguments,
                              const QStringList& positionalArguments)
{
    if (!callOption.isEmpty())
        return callOption;
    if (arguments.size() != 2 || positionalArguments.size() != 1)
        return QString();
    const QString argument = arguments.at(1);
    if (argument.left(4) == QLatin1String("tel:"))
        return QString::fromUtf8(percentDecode(argument.mid(4)));
    if (argument.left(7) == QLatin1String("callto:"))
        return QString::fromUtf8(percentDecode(argument.mid(7)));
    return argument;
}

OpenGlChoice openGlChoice(const QString& choice)
{
    OpenGlChoice result;
    if (choice.isEmpty())
        return result;
    const QString lower = choice.toLower();
    if (lower == QLatin1String("system")) {
        result = {OpenGl::Desktop, true, QString(), QStringLiteral("OpenGL system")};
    } else if (lower == QLatin1String("angle")) {
        result = {OpenGl::Es, true, choice, QStringLiteral("OpenGL angle")};
    } else if (lower == QLatin1String("soft")) {
        result = {OpenGl::Software, true, choice, QStringLiteral("OpenGL soft")};
    } else {
        result.kind = OpenGl::Invalid;
    }
    return result;
}

QString openGlWarningText(const QString& choice, const QString& helpText)
{
    // Both go into rich text: the help's "<call>" would vanish as a tag, and
    // the choice is whatever the command line held.
    return QStringLiteral("<html><head/><body><h2>Not valid option for opengl: ") + choice.toHtmlEscaped() +
           QStringLiteral("</h2><pre>") + helpText.toHtmlEscaped() + QStringLiteral("</pre></body></html>");
}

QString openGlOptionFromArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption openGl({QStringLiteral("o"), QStringLiteral("opengl")}, QString(),
                                    QStringLiteral("opengl"));
    const QCommandLineOption call({QStringLiteral("c"), QStringLiteral("call")}, QString(), QStringLiteral("call"));
    parser.addOption(openGl);
    parser.addOption(call);
    // Options this parser does not know (help, version, the toolkit's own)
    // make parse() report an error, but the values it found stay readable.
    parser.parse(arguments);
    return parser.value(openGl);
}

QString storedOpenGlChoice(const QString& settingsFile)
{
    if (!QFileInfo::exists(settingsFile))
        return QString();
    const QSettings settings(settingsFile, QSettings::IniFormat);
    return settings.value(QStringLiteral("main/opengl")).toString();
}

void applyOpenGlAttribute(const OpenGlChoice& choice)
{
    switch (choice.kind) {
    case OpenGl::Desktop: QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL); break;
    case OpenGl::Es: QCoreApplication::setAttribute(Qt::AA_UseOpenGLES); break;
    case OpenGl::Software: QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL); break;
    case OpenGl::None:
    case OpenGl::Invalid: break;
    }
}

void applyProcessDefaults()
{
    // The windows draw flat items only and need neither a depth nor a
    // stencil buffer: every clip is an axis-aligned rectangle (scissored) and
    // the renderer draws back to front without depth. Each window saves a
    // buffer of its size, and a software rasteriser its depth-testing
    // shader variants.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    QSurfaceFormat::setDefaultFormat(format);
    // Desktop text at its own pixel sizes: the hinted glyphs the controls
    // already draw with, instead of a second, distance-field glyph cache per
    // font and window.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // One malloc arena per thread (up to eight per core) leaves each render
    // and loader thread its own partly used heap; two are enough for a
    // program whose threads rarely allocate at the same time.
    mallopt(M_ARENA_MAX, 2);
}

std::future<void> preloadGraphicsDriver()
{
    // The program sets no scene-graph backend; the environment may.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        return {};
    // Making a context loads the driver and sets up its screen, which stay
    // for the contexts made later; a software rasteriser's compiler alone is
    // tens of milliseconds of relocations.
    return std::async(std::launch::async, [] {
        QOpenGLContext context;
        context.create();
    });
}

QVariantMap registerResourceFonts()
{
    // A font added by its resource path is copied into memory, and its face
    // again for every thread that draws with it; added from the resource's
    // own bytes it is read in place by every thread.
    static const QVariantMap registered = [] {
        QVariantMap families;
        for (const char* path : {"fonts/ui/Roboto-Regular.ttf", "fonts/ui/Roboto-Light.ttf",
                                 "fonts/ui/Roboto-Medium.ttf", "fonts/ui/Roboto-Bold.ttf"}) {
            const QString name = QString::fromLatin1(path);
            const QResource resource(QLatin1Char(':') + name);
            const QByteArray data =
                resource.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), int(resource.size()))
                    : resource.uncompressedData();
            const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
            const QStringList names = QFontDatabase::applicationFontFamilies(id);
            if (names.isEmpty()) {
                qCWarning(lcCore).noquote() << "Font not loaded:" << name;
                continue;
            }
            families.insert(name, names.first());
        }
        return families;
    }();
    return registered;
}

double defaultScale(const QSize& screen, bool portrait)
{
    const double refWidth = portrait ? 1080.0 : 1920.0;
    const double refHeight = portrait ? 1920.0 : 1080.0;
    return qMin(screen.width() / refWidth, screen.height() / refHeight);
}

void registerQmlTypes()
{
    qmlRegisterType<FileIO>("yod.components", 1, 0, "FileIO");
    qmlRegisterType<YODWindow>("yod.components", 1, 0, "YODWindow");
    qmlRegisterType<callsTabView>("yod.components", 1, 0, "CallsTabViewModel");
    qmlRegisterType<roomsTabView>("yod.components", 1, 0, "RoomsTabViewModel");
    qmlRegisterType<PJVideoOutput>("yod.components", 1, 0, "PJVideoOutput");
    qmlRegisterType<clipboard>("yod.components", 1, 0, "Clipboard");
    qmlRegisterUncreatableType<YODTypes>("yod.types", 1, 0, "YODTypes", QString());
    qmlRegisterRevision<QWindow, 2>("yod.components", 1, 0);
    qmlRegisterRevision<QQuickWindow, 2>("yod.components", 1, 0);
}

void setupLogging(const QString& dataPath)
{
    using namespace ravulog;
    Logger* logger = Logger::globalInstance();
    auto* console = new ConsoleAppender;
    console->setFormat(
        QStringLiteral("[%{time}{HH:mm:ss} %{TypeOne}] [%{category}] [%{file}:%{line}] [%{function}] - %{message}\n"));
    auto* file = new RollingFileAppender(dataPath + QStringLiteral("/yod.log"));
    file->setFormat(
        QStringLiteral("[%{time}{yyyyMMdd HH:mm:ss}] [%{TypeOne}] [%{category}] [%{file}:%{line}] - %{message}\n"));
    file->setDetailsLevel(Level::Trace);
    file->setLogFilesLimit(5);
    logger->registerAppender(console);
    logger->registerAppender(file);
    for (const char* category : kLogCategories)
        logger->logToGlobalInstance(QString::fromLatin1(category), true);
    logger->installMessageHandler();
}

} // namespace startup
