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
#include <QSettings>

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
