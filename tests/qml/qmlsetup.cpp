/*
 * Gives a QML engine the names, types and objects that the program's QML looks up. The three
 * functions run in order: prepareApplication() sets the names and loads the settings,
 * registerTypes() makes the types known, and setContextProperties() fills the root context of an
 * engine before it loads a document. The objects fetched through instance() are shared, so engines
 * set up one after another work on the same state, while the style is created anew for each
 * engine.
 */
#include "qmlsetup.h"

#include "accessmanager.h"
#include "callstabview.h"
#include "clipboard.h"
#include "core.h"
#include "fileio.h"
#include "filter.h"
#include "nativeevents.h"
#include "pjvideooutput.h"
#include "roomstabview.h"
#include "sip/sipproxy.h"
#include "startup.h"
#include "yodtypes.h"
#include "yodwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QtQml>

namespace qmlsetup {

void prepareApplication()
{
    // The names go in before loadSettings(), because QSettings and QStandardPaths build their
    // default locations from them.
    QCoreApplication::setApplicationName(QString::fromLatin1(startup::kApplicationName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(startup::kBrandFolder));
    // As at start-up: the preferences fill the theme, language and branch lists.
    core::instance()->loadSettings();
}

void registerTypes()
{
    startup::registerQmlTypes();
}

void setContextProperties(QQmlEngine* engine)
{
    QQmlComponent styleComponent(engine, QUrl(QStringLiteral("qrc:///ui/marovel/Style.qml")));
    QObject* style = styleComponent.create();
    // A failed style is only logged: styleObject is then null and the remaining properties are
    // still set. Otherwise the engine becomes the parent and deletes the style with itself.
    if (!style)
        qWarning() << "Style failed:" << styleComponent.errorString();
    else
        style->setParent(engine);

    // A context property keeps a bare pointer, so the filter is static to outlive the engines that
    // refer to it.
    static filter eventFilter;
    QScreen* primary = QGuiApplication::primaryScreen();
    QVariantList screens;
    // The rectangles are copied now; a later change of screens does not reach the QML through this
    // list.
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());

    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("styleObject"), style);
    context->setContextProperty(QStringLiteral("global"), core::instance());
    context->setContextProperty(QStringLiteral("network"), accessManager::instance());
    context->setContextProperty(QStringLiteral("events"), nativeEvents::instance());
    context->setContextProperty(QStringLiteral("eventFilter"), &eventFilter);
    context->setContextProperty(QStringLiteral("sip"), sipProxy::instance());
    context->setContextProperty(QStringLiteral("screenRect"), primary ? primary->availableGeometry() : QRect());
    context->setContextProperty(QStringLiteral("primaryScreenRect"), primary ? primary->availableGeometry() : QRect());
    context->setContextProperty(QStringLiteral("screens"), screens);
    context->setContextProperty(QStringLiteral("resourceFonts"), startup::registerResourceFonts());
    context->setContextProperty(QStringLiteral("appVersion"), QString::fromLatin1(startup::kVersion));
    context->setContextProperty(QStringLiteral("BRANDING"), QString::fromLatin1(startup::kBrandFolder));
    context->setContextProperty(QStringLiteral("APP_NAME"), QString::fromLatin1(startup::kApplicationName));
    context->setContextProperty(QStringLiteral("APP_VERSION"), QString::fromLatin1(startup::kVersion));
    context->setContextProperty(QStringLiteral("APP_BRANCH"), QString::fromLatin1(startup::kBranch));
    context->setContextProperty(QStringLiteral("ADMINISTRATION_URL"), QString());
    context->setContextProperty(QStringLiteral("MANUALS_URL"), QString());
    context->setContextProperty(QStringLiteral("SUPPORT_URL"), QString());
    context->setContextProperty(QStringLiteral("extAppVersion"),
                                QStringLiteral("%1 v%2").arg(QString::fromLatin1(startup::kApplicationName),
                                                             QString::fromLatin1(startup::kVersion)));
}

} // namespace qmlsetup
