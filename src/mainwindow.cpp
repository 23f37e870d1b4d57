/*
 * Wires the sign-in, token, tray and logout signals to the feature modules, the headset services
 * and the SIP proxy. Sign-in runs from authorisation through a delay timer to
 * authorisationFinished(), which starts telephony and headsets and then requests the first data. A
 * token refresh comes back through refreshTokenRenewFinished() and leads to reload(), which clears
 * old state before asking again. Both ways of clearing share clear(bool), whose flag decides what
 * happens to the SIP proxy.
 */
#include "mainwindow.h"

#include "accessmanager.h"
#include "core.h"
#include "functions.h"
#include "headset/headsetapi.h"
#include "headset/jabraservice.h"
#include "headset/plantronicsservice.h"
#include "modules/authorisation.h"
#include "modules/call.h"
#include "modules/chat.h"
#include "modules/contacts.h"
#include "modules/history.h"
#include "modules/preferences.h"
#include "modules/profile.h"
#include "modules/queues.h"
#include "modules/recordings.h"
#include "modules/schedules.h"
#include "modules/updater.h"
#include "modules/voicemails.h"
#include "sip/sipproxy.h"

#include <QDebug>
#include <QDir>
#include <QQuickWindow>

mainWindow::mainWindow(QObject* root) : QObject(nullptr), m_root(root)
{
    // mkdir() makes one directory level, so dataPath() itself has to exist already. A directory
    // that is already there just makes it return false, which is ignored.
    QDir().mkdir(core::instance()->dataPath() + QStringLiteral("/data"));

    // The modules are created before the connections below, because m_authorisation is a sender in
    // several of them.
    m_authorisation = new authorisation(root, this);
    m_updater = new updater(root, this);
    m_contacts = new contacts(root, this);
    m_profile = new profile(root, this);
    m_call = new call(root, this);
    m_chat = new chat(root, this);
    m_history = new history(root, this);
    m_recordings = new recordings(root, this);
    m_voicemails = new voicemails(root, this);
    m_schedules = new schedules(root, this);
    m_queues = new queues(root, this);
    m_preferences = new preferences(root, this);

    // Each sign-in signal restarts the 1200 ms wait, so a burst leads to one run: signals at 0 ms
    // and 500 ms fire the timer once, at 1700 ms.
    m_timer.setInterval(1200);
    m_timer.setSingleShot(true);

    core* c = core::instance();
    connect(c, &core::trayMenuOpen, this, &mainWindow::trayActivated, Qt::UniqueConnection);
    connect(c, &core::quitRequest, this, &mainWindow::hideWindow, Qt::UniqueConnection);
    // The overload without arguments stands for clear(false), so a clean request calls clean() on
    // the SIP proxy and does not restart it.
    connect(c, &core::cleanRequest, this, qOverload<>(&mainWindow::clear));
    // The QML signals are found by name.
    connectQml(root, SIGNAL(reconnect()), this, SLOT(refreshTokenAndReload()));
    connectQml(root, SIGNAL(logout()), this, SLOT(hideWindow()));
    connect(&m_timer, &QTimer::timeout, this, &mainWindow::authorisationFinished, Qt::UniqueConnection);
    connect(m_authorisation, qOverload<>(&authorisation::authorisationFinished), &m_timer, qOverload<>(&QTimer::start),
            Qt::UniqueConnection);
    // The engine is made when the timer ends; its libraries load meanwhile.
    connect(m_authorisation, qOverload<>(&authorisation::authorisationFinished), sipProxy::instance(),
            &sipProxy::prepareEngine, Qt::UniqueConnection);
    connect(m_authorisation, qOverload<bool>(&authorisation::refreshTokenRenewFinished), this,
            &mainWindow::refreshTokenRenewFinished, Qt::UniqueConnection);
}

void mainWindow::authorisationFinished()
{
    sipProxy::instance()->restart();
    core* c = core::instance();
    // Jabra and Plantronics services may be absent and are skipped when null; headsetApi is used
    // unchecked and must exist by the time the timer fires.
    if (c->jabra)
        c->jabra->initialize();
    if (c->plantronics)
        c->plantronics->initialize();
    c->headsetApi->init();
    accessManager* network = accessManager::instance();
    network->browseIconsRequest();
    network->browseColorsRequest();
    network->userAccountsRequest();
    network->browseQueuesRequest();
}

void mainWindow::trayActivated()
{
    // The state holder's raise also restores a minimised window.
    core::instance()->raiseWindow(qobject_cast<QQuickWindow*>(m_root));
}

void mainWindow::refreshTokenAndReload()
{
    // Without a signed-in user nothing is requested. The reload waits until the renewal reports
    // success.
    if (core::instance()->authorised())
        accessManager::instance()->refreshTokenRenewRequest(true);
}

void mainWindow::refreshTokenRenewFinished(bool success)
{
    // A failed renewal leaves the loaded data as it is, since clear() is reached only through
    // reload().
    if (success)
        reload();
    else
        qDebug() << "Couldn't refresh token. Shouldn't reach here?";
}

void mainWindow::clear(bool sipReset)
{
    m_chat->clean();
    m_profile->clean();
    m_contacts->clean();
    m_history->clean();
    m_recordings->clean();
    m_voicemails->clean();
    m_queues->clean();
    m_schedules->clean();
    if (m_root)
        m_root->setProperty("unreadChatMessages", 0);
    accessManager::instance()->clearPendingRequests();
    if (sipReset)
        sipProxy::instance()->restart();
    else
        sipProxy::instance()->clean();
}

void mainWindow::reload()
{
    // Clearing has to come first: it also calls clearPendingRequests(), which must run before the
    // new requests are made.
    clear(true);
    accessManager* network = accessManager::instance();
    network->profileRequest();
    network->userAccountsRequest();
    network->browseQueuesRequest();
}

void mainWindow::hideWindow()
{
    // A root that is not a QWindow is hidden through its "visible" property; a null root is left
    // alone.
    if (auto* window = qobject_cast<QWindow*>(m_root))
        window->hide();
    else if (m_root)
        m_root->setProperty("visible", false);
}
