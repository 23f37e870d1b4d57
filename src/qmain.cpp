/*
 * Starts the program, runs its event loop and takes it down again. qMain works through numbered
 * steps whose order matters: the OpenGL attribute precedes the application object, settings
 * precede logging, the check for a running instance precedes the local server, and the context
 * properties precede the QML that reads them. A second start passes its number or a popup request
 * to the running instance and leaves. Termination signals are carried through a socket pair into
 * the event loop, where they end in the same core quit request as a normal exit. On the way out,
 * threads and shared pointers are released before the local objects go.
 */
#include "accessfactory.h"
#include "accessmanager.h"
#include "callstabview.h"
#include "clipboard.h"
#include "core.h"
#include "deployment.h"
#include "fileio.h"
#include "filter.h"
#include "functions.h"
#include "headset/headsetapi.h"
#include "headset/jabraservice.h"
#include "headset/plantronicsservice.h"
#include "headset/sennheiserimplementation.h"
#include "localnetworkclient.h"
#include "localnetworkserver.h"
#include "logcategories.h"
#include "mainwindow.h"
#include "nativeevents.h"
#include "pjvideooutput.h"
#include "roomstabview.h"
#include "settings.h"
#include "sip/sipproxy.h"
#include "startup.h"
#include "talvoraapp.h"
#include "websocket.h"
#include "windowresources.h"
#include "yodtypes.h"
#include "yodwindow.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QScreen>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTranslator>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connected to aboutToQuit, so it runs as the main loop ends, while the application object still
// exists. localServer is filled in at step 8, hence the check.
void shutDownHandler()
{
    core* c = core::instance();
    if (c->localServer)
        c->localServer->close();
    sipProxy::instance()->clean();
}

// SIGTERM and SIGINT end the program the way "Quit" does.
int signalPipe[2] = {-1, -1};
// A quit asked for while start-up still runs (the OpenGL warning's own loop)
// ends only that loop; the main loop then has to be told again.
bool terminationRequested = false;

// A signal can interrupt any code, even an allocation, so the handler makes a single write call,
// which is permitted there, and leaves the real work to the notifier. The result is kept in an
// unused variable because nothing useful can be done about a failure.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// The socket pair and its notifier are set up before the handlers are installed, so the handler
// never writes to the initial -1 descriptor. If the pair cannot be made, the signals keep their
// previous handling.
void watchTerminationSignals(QObject* parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    // Runs from the event loop, not in the signal handler, and may therefore use Qt and core
    // freely.
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [notifier] {
        char byte;
        [[maybe_unused]] ssize_t got = ::read(signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        // A second signal while shutting down ends the process at once.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        // Set before quitting, because the quit may end just the loop of a message box; qMain
        // looks at the flag again right before the main loop.
        terminationRequested = true;
        core::instance()->quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by one of these signals are restarted where possible instead of
    // failing with EINTR in unrelated code.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The rectangles leave out areas reserved by the system, such as panels, and keep the order of the
// screen list. They are a snapshot: later screen changes do not alter the list.
QVariantList screenGeometries(const QList<QScreen*>& screens)
{
    QVariantList list;
    for (QScreen* screen : screens)
        list.append(screen->availableGeometry());
    return list;
}

} // namespace

talvoraApp::talvoraApp(int& argc, char** argv) : QApplication(argc, argv)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &shutDownHandler);
}

// Returns 0 after handing over to a running instance, 1 if the main window cannot be loaded, and
// otherwise the result of the event loop. The help and version options end the process inside the
// command-line parser.
int qMain(int argc, char** argv)
{
    using namespace startup;

    // The OpenGL attribute only takes effect when it is set before the
    // application object exists, so the choice of step 4 is looked at once
    // here already. The names make the data directory known beforehand.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kBrandFolder));
    // writableLocation builds its path from the organisation and application names, so both must
    // be set before the stored OpenGL choice is looked up below.
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    {
        // The arguments are collected by hand because QCoreApplication::arguments needs the
        // application object, which does not exist yet.
        QStringList rawArguments;
        for (int i = 0; i < argc; ++i)
            rawArguments.append(QString::fromLocal8Bit(argv[i]));
        QString early = openGlOptionFromArguments(rawArguments);
        // An option on the command line takes precedence; the settings file is consulted only
        // without one. Step 4 applies the same precedence.
        if (early.isEmpty()) {
            const QString location = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
            if (!location.isEmpty())
                early = storedOpenGlChoice(location + QStringLiteral("/settings.ini"));
        }
        applyOpenGlAttribute(openGlChoice(early));
    }
    applyProcessDefaults();

    // 1. The application object and the state holder.
    talvoraApp app(argc, argv);
    // Closing the last window must not end the program; it keeps running until core asks to quit.
    app.setQuitOnLastWindowClosed(false);
    const QString versionText =
        applicationVersionText(QString::fromLatin1(kVersion), QString::fromLatin1(kBuildNumber));
    app.setApplicationName(QString::fromLatin1(kApplicationName));
    app.setApplicationVersion(versionText);
    app.setOrganizationName(QString::fromLatin1(kBrandFolder));
    app.setOrganizationDomain(QString::fromLatin1(kOrganisationDomain));
    core* c = core::instance();
    // Connected before the termination signals are watched, so a quit caused by an early signal
    // already reaches the application.
    QObject::connect(c, &core::quitRequest, &app, &QCoreApplication::quit);
    watchTerminationSignals(&app);

    // 2. Command line.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Talvora - solves your communication needs"));
    QCommandLineOption callOption({QStringLiteral("c"), QStringLiteral("call")},
                                  QCoreApplication::translate("main", "Call a number"), QStringLiteral("call"));
    QCommandLineOption openGlOption(
        {QStringLiteral("o"), QStringLiteral("opengl")},
        QCoreApplication::translate("main", "Type of OpenGL API used [system | angle | soft]"),
        QStringLiteral("opengl"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(callOption);
    parser.addOption(openGlOption);
    // Prints the text and exits for the help and version options, and exits with an error for an
    // unknown option, so nothing after this line runs in those cases.
    parser.process(app);

    // 3. The number to call.
    const QString number =
        numberFromCommandLine(parser.value(callOption), app.arguments(), parser.positionalArguments());

    // 4. OpenGL.
    QString choiceText = parser.value(openGlOption);
    // The option wins over the stored setting. As a valid choice is stored below, an option given
    // once also applies to later starts without it.
    if (choiceText.isEmpty())
        choiceText = readSetting(QStringLiteral("main/opengl"), QString()).toString();
    if (!choiceText.isEmpty()) {
        // The attribute itself was set before the application object.
        const OpenGlChoice choice = openGlChoice(choiceText);
        // An unknown value is reported but not stored, so a mistyped option leaves the earlier
        // setting untouched.
        if (choice.kind == OpenGl::Invalid) {
            QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                            openGlWarningText(choiceText, parser.helpText()), QMessageBox::Ok);
            // This box runs its own event loop, so a termination signal can already arrive here,
            // before the main loop has started.
            box.exec();
        } else {
            storeSetting(QStringLiteral("main/opengl"), choice.storedValue);
            qCDebug(lcCore).noquote() << choice.logLine;
        }
        syncSettings();
    }

    // 5. Preferences, 6. logging.
    c->loadSettings();
    // The log is set up with core's data path, so messages before this line come too early for it.
    setupLogging(c->dataPath());
    qCInfo(lcCore) << "Starting the application";
    qCInfo(lcCore) << "args" << app.arguments();
    qCInfo(lcCore).noquote() << "app version: " + versionText;

    // 7. Single instance.
    c->localClient = new localNetworkClient(QStringLiteral("ravu"), &app);
    // The running instance is sent the arguments for its log, then either a call request or,
    // without a number, a popup request.
    if (c->localClient->isServerRunning()) {
        c->localClient->send_MessageToServer(QStringLiteral("log arguments: ") + app.arguments().join(QLatin1Char(' ')), false);
        qCDebug(lcCore) << "Application is running - terminating";
        if (!number.isEmpty())
            c->localClient->send_MessageToServer(QStringLiteral("call ") + QString::fromLatin1(cleanNumber(number, true, false)),
                                        true);
        else
            c->localClient->send_MessageToServer(QStringLiteral("popup"), true);
        // The main loop is not reached on this path, so events are processed here to let the
        // messages go out before the process ends.
        c->processEventsFor(3000);
        return 0;
    }

    // While the steps below run; waited for before the QML shell makes the
    // first window, so that no two threads start the driver at once.
    std::future<void> graphicsDriver = preloadGraphicsDriver();

    // 8. First start.
    if (!number.isEmpty() && c->pendingCallNumber.isEmpty())
        c->pendingCallNumber = QString::fromUtf8(percentDecode(number));
    qCDebug(lcCore).noquote() << "your language name:" << QLocale::languageToString(QLocale::system().language());
    // Created only after the check in step 7, which would otherwise find this process's own
    // server.
    c->localServer = new localNetworkServer(QStringLiteral("ravu"), &app);

    // 9. Translations.
    qCDebug(lcCore) << "Setting up translation";
    // Without a setting, the system language's English name is used, so a German system loads
    // German.qm from the resources. The result is stored, and later starts no longer follow a
    // changed system language.
    QString language = readSetting(QStringLiteral("main/language"), QString()).toString();
    if (language.isEmpty())
        language = QLocale::languageToString(QLocale::system().language());
    qCDebug(lcCore).noquote() << "Setting language:" << language;
    storeSetting(QStringLiteral("main/language"), language);
    // Installing a translator does not hand over ownership. Both are locals of qMain, so they last
    // through the event loop.
    QTranslator mainTranslator;
    QTranslator brandTranslator;
    if (mainTranslator.load(QStringLiteral(":/languages/languages/") + language + QStringLiteral(".qm"))) {
        app.installTranslator(&mainTranslator);
        qCDebug(lcCore).noquote() << "Translation active with:" << language;
    } else {
        qCDebug(lcCore) << "Skipping main translator";
    }
    // Qt searches the translator installed last first, so a brand text overrides the main one.
    // Either file may be missing; start-up then goes on without it.
    if (brandTranslator.load(QStringLiteral(":/languages/languages/") + QString::fromLatin1(kBrandFolder) +
                             QLatin1Char('/') + language + QStringLiteral(".qm"))) {
        app.installTranslator(&brandTranslator);
        qCDebug(lcCore).noquote() << "Branding translation active with:" << language;
    } else {
        qCDebug(lcCore) << "Skipping branding translator";
    }
    // A key without a translation comes back empty or as the key itself; both become an empty
    // string, so a raw placeholder is not handed on as an address.
    const auto brandUrl = [&brandTranslator](const char* key) {
        const QString text = brandTranslator.translate("BRANDING", key);
        return (text.isEmpty() || text == QLatin1String(key)) ? QString() : text;
    };
    c->administrationUrl = brandUrl("$ADMINISTRATION_URL");
    c->manualsUrl = brandUrl("$MANUALS_URL");
    c->supportUrl = brandUrl("$SUPPORT_URL");

    // 10. Screens and TLS.
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QVariantList geometries = screenGeometries(screens);
    if (!QSslSocket::supportsSsl())
        qCritical() << "SSL is not supported";

    // 11. Event filter and QML types.
    auto* eventFilter = new filter(&app);
    // Qt calls the event filter installed last first, so windowResources sees each event before
    // this filter does.
    app.installEventFilter(eventFilter);
    auto* secondaryWindows = new windowResources(&app);
    app.installEventFilter(secondaryWindows);
    registerQmlTypes();

    // 12. Engine, style, network access.
    // The deployment is read once, here, before any manager may ask for it.
    qCDebug(lcCore) << "Setting up engine, API host:" << deployment::instance().apiBaseUrl().host();
    // The engine is a local object declared after the application, so it is destroyed first, as
    // QML objects require.
    QQmlApplicationEngine engine;
    c->setEngine(&engine);
    const QString stylePath =
        QStringLiteral("qrc:///ui/") + QString::fromLatin1(kBrandFolder) + QStringLiteral("/Style.qml");
    QQmlComponent styleComponent(&engine, QUrl(stylePath));
    // Returns null when Style.qml cannot be loaded. Start-up continues then, with a warning and a
    // null styleObject in QML.
    QObject* styleObject = styleComponent.create();
    // The caller owns the created object; giving it the engine as parent ties its lifetime to the
    // engine's.
    if (styleObject)
        styleObject->setParent(&engine);
    if (!styleObject)
        qCWarning(lcCore) << "Style failed:" << styleComponent.errorString();
    engine.rootContext()->setContextProperty(QStringLiteral("styleObject"), styleObject);
    // The engine does not take ownership of the factory, which must outlive it; a static object
    // does.
    static accessFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
    // Called for its effect: the engine builds its network manager through the factory now instead
    // of at the first request from QML.
    engine.networkAccessManager();
    accessManager* network = accessManager::instance();

    // 13. Event channel and native events.
    qCDebug(lcCore) << "Setting up websocket";
    // voicemails connects to this pointer only if it is set when that object is constructed, so
    // the websocket is created ahead of the window and its controller. As a child of the engine it
    // is deleted with it.
    c->websocket = new websocket(&engine);
    // The first call constructs the object, which connects wake-up to the access manager. Sleep
    // and wake-up are not passed on until setWindow in step 18.
    nativeEvents* events = nativeEvents::instance();

    // 14. Default scale.
    if (!screens.isEmpty()) {
        QScreen* first = screens.first();
        // Both upright orientations count as portrait, including the one turned upside down.
        const bool portrait =
            first->orientation() == Qt::PortraitOrientation || first->orientation() == Qt::InvertedPortraitOrientation;
        c->setDefaultScale(defaultScale(first->geometry().size(), portrait));
    }

    // 15. Context properties.
    QQmlContext* context = engine.rootContext();
    // The properties are set before main.qml is loaded, so its bindings find the names on first
    // evaluation. Without a screen an empty rectangle is passed.
    context->setContextProperty(QStringLiteral("screenRect"),
                                screens.isEmpty() ? QRect() : screens.first()->availableGeometry());
    context->setContextProperty(QStringLiteral("primaryScreenRect"),
                                QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                 : QRect());
    context->setContextProperty(QStringLiteral("screens"), geometries);
    context->setContextProperty(QStringLiteral("resourceFonts"), registerResourceFonts());
    context->setContextProperty(QStringLiteral("global"), c);
    context->setContextProperty(QStringLiteral("network"), network);
    context->setContextProperty(QStringLiteral("eventFilter"), eventFilter);
    context->setContextProperty(QStringLiteral("events"), events);
    context->setContextProperty(QStringLiteral("appVersion"), versionText);
    context->setContextProperty(QStringLiteral("BRANDING"), QString::fromLatin1(kBrandFolder));
    context->setContextProperty(QStringLiteral("APP_NAME"), QString::fromLatin1(kApplicationName));
    context->setContextProperty(QStringLiteral("APP_VERSION"), QString::fromLatin1(kVersion));
    context->setContextProperty(QStringLiteral("APP_BRANCH"), QString::fromLatin1(kBranch));
    context->setContextProperty(QStringLiteral("ADMINISTRATION_URL"), c->administrationUrl);
    context->setContextProperty(QStringLiteral("MANUALS_URL"), c->manualsUrl);
    context->setContextProperty(QStringLiteral("SUPPORT_URL"), c->supportUrl);
    context->setContextProperty(
        QStringLiteral("extAppVersion"),
        QStringLiteral("%1 v%2").arg(QString::fromLatin1(kApplicationName), QString::fromLatin1(kVersion)));
    context->setContextProperty(QStringLiteral("sip"), sipProxy::instance());

    // 16. The QML shell.
    if (graphicsDriver.valid())
        graphicsDriver.wait();
    // load returns nothing, so failure shows as an empty list of root objects.
    engine.load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        qCCritical(lcCore) << "The main window could not be loaded";
        return 1;
    }
    QObject* root = engine.rootObjects().first();
    secondaryWindows->setMainWindow(qobject_cast<QWindow*>(root));

    // 17. Proxy.
    if (c->proxyDefaults())
        network->setDefaultNetworkProxy();
    else
        network->setNetworkProxy(c->proxyHost(), c->proxyPort(), c->proxyLogin(), c->proxyPassword());

    // 18. Post-sign-in controller.
    mainWindow controller(root);
    // From here on sleep, wake-up and maximising are reported. If the root is not a window, the
    // cast gives null and setWindow ignores it.
    events->setWindow(qobject_cast<QWindow*>(root));

    // 19. Headset drivers.
    qCDebug(lcJabra) << "Setting up";
    // Each headset driver is set up only if its preference, loaded in step 5, asks for it.
    if (c->useJabraImplementation())
        c->jabra = jabraService::instance();
    if (c->usePlantronicsImplementation())
        c->plantronics = new plantronicsService(root);
    if (c->useSennheiserImplementation())
        c->headsetApi->addImplementation(new SennheiserImplementation);

    // 20. Event loop.
    if (terminationRequested)
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    const int result = app.exec();
    // The headset threads post to the softphone facade, a static that is
    // destroyed after this returns, before core and its HeadsetApi: they stop
    // here, while it lives.
    c->headsetApi->shutdown();
    // core outlives the engine, while the websocket is deleted with the engine and the Plantronics
    // service with the QML root. The pointers are cleared while their targets still exist, so code
    // that runs later finds null rather than a dangling address.
    c->setEngine(nullptr);
    c->websocket = nullptr;
    c->plantronics = nullptr;
    return result;
}
