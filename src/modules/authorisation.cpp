/*
 * Signs the user in and out and keeps the session's tokens fresh. A sign-in starts from typed
 * credentials or a saved refresh token, and the replies to both, like those to renewals, pass
 * through parseResponse(), which hands out the tokens, sets the authorised state and restarts the
 * renewal timer. The slots around it report the outcome by signals and by properties of the
 * sign-in window. Those properties wait in m_pendingWindowProperties while no window exists.
 * Signing out removes the user's folder and settings and restarts the program.
 */
#include "authorisation.h"

#include "accessmanager.h"
#include "core.h"
#include "functions.h"
#include "localnetworkserver.h"
#include "logcategories.h"
#include "secretstore.h"
#include "settings.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

const char* const authorisation::kRefreshTokenKey = "authorisation/refreshToken";

namespace {

// Nine tenths of the token's lifetime, in 64 bits and within what a timer holds.
int renewalInterval(double expiresIn)
{
    // The lifetime is in seconds and the result in milliseconds, hence the factor 900: 3600
    // seconds give 3,240,000 ms, which is 54 minutes.
    const double limit = double(std::numeric_limits<int>::max());
    const double interval = expiresIn * 900.0;
    // Written as a negation so that a NaN, which fails every comparison, also ends at the maximum
    // and never reaches the integer cast.
    if (!(interval < limit))
        return std::numeric_limits<int>::max();
    return int(qint64(interval));
}

} // namespace

authorisation::authorisation(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot)
{
    m_loggedInOnce = false;
    core* c = core::instance();
    accessManager* network = accessManager::instance();

    // The window is taken up only further down, so what restoreSession() sets on it is queued and
    // delivered by authorisationWindowChanged().
    if (readSetting(QStringLiteral("authorisation/savePassword"), false).toBool())
        restoreSession();

    connectQml(m_root, SIGNAL(logout()), this, SLOT(logoutClicked()));
    connect(&m_tokenTimer, &QTimer::timeout, this, &authorisation::timerTimeout);
    // The sign-in window is made asynchronously and may come after this
    // constructor: it is taken up whenever the root names it.
    connectQml(m_root, SIGNAL(authorisationWindowChanged()), this, SLOT(authorisationWindowChanged()));
    // Called once by hand, since a window that already exists sends no change signal.
    authorisationWindowChanged();
    // Success and failure lead to the same slot, which judges by the body of the reply. The
    // overload without arguments is the signal of this class, so the slot has to be picked by
    // qOverload.
    connect(network, &accessManager::authorisationFinished, this,
            qOverload<const QByteArray&>(&authorisation::authorisationFinished));
    connect(network, &accessManager::authorisationFailed, this,
            qOverload<const QByteArray&>(&authorisation::authorisationFinished));
    // authorisationFinished() reads this flag, so it has to be set before the failure signal
    // arrives for the failure to be shown as an unreachable service.
    connect(network, &accessManager::authorisationUnanswered, this, [this] { m_grantUnanswered = true; });
    connect(network, &accessManager::refreshTokenLoginFinished, this, &authorisation::refreshTokenLoginFinished);
    connect(network, &accessManager::refreshTokenRenewFinished, this,
            qOverload<const QByteArray&, bool>(&authorisation::refreshTokenRenewFinished));
    connect(c, &core::authorisationError, this, &authorisation::authorisationError);

    // A window made later shows itself by the same setting; pressing it
    // visible from here would undo its own rule for hiding after sign-in.
    if (m_authorisationWindow && !readSetting(QStringLiteral("authorisation/loginAutomatically"), false).toBool())
        setWindowProperty("visible", true);
}

// Runs only when the user chose to save the sign-in. It puts the saved token and profile details
// back in place and, with automatic login on, sends the token login at once.
void authorisation::restoreSession()
{
    core* c = core::instance();
    accessManager* network = accessManager::instance();

    const QByteArray stored = readSetting(QLatin1String(kRefreshTokenKey), QByteArray()).toByteArray();
    QByteArray token;
    if (!stored.isEmpty()) {
        if (!SecretStore::instance()->unprotect(stored, &token)) {
            // Drops whatever the failed call may have left in the token. The prefix then separates
            // a protected value that cannot be opened now, which stays in the settings, from an
            // unprotected one.
            token.clear();
            if (stored.startsWith("v1:")) {
                qCWarning(lcCore).noquote()
                    << "The saved sign-in could not be unlocked (" + SecretStore::instance()->lastError() + ")";
            } else {
                // Left in plain base64 by an older version: used once, and
                // kept again in protected form from the next token reply.
                token = QByteArray::fromBase64(stored);
                removeSetting(QLatin1String(kRefreshTokenKey));
                syncSettings();
            }
        }
    }
    // Set before the login request below, which takes no token as an argument.
    network->setRefreshToken(token);
    if (readSetting(QStringLiteral("authorisation/loginAutomatically"), false).toBool()) {
        network->useDefaultConfiguration();
        network->refreshTokenLoginRequest();
    }
    // parseResponse() reads this flag to decide whether a new refresh token is written to the
    // settings.
    c->setSavePasswordChecked(true);

    const QString profileId = readSetting(QStringLiteral("profile/profileId"), QString()).toString();
    const QString avatarId = readSetting(QStringLiteral("profile/avatarId"), QString()).toString();
    if (!profileId.isEmpty())
        c->setOwnUserId(profileId);
    c->setOwnProfileName(readSetting(QStringLiteral("profile/profileName"), QString()).toString());
    c->setOwnProfileSurname(readSetting(QStringLiteral("profile/profileSurname"), QString()).toString());
    c->setOwnProfileTextNote(readSetting(QStringLiteral("profile/profileTextNote"), QString()).toString());
    if (!network->refreshToken().isEmpty())
        setWindowProperty("knownLogin", true);

    // Ids become parts of a file name only when they are plain.
    if (isSafeFileId(profileId) && isSafeFileId(avatarId)) {
        // User id 42 with avatar id 7 gives data/42/avatar7 under the data path. The window hears
        // of it only if the file exists.
        const QString avatar =
            c->dataPath() + QStringLiteral("/data/") + profileId + QStringLiteral("/avatar") + avatarId;
        if (QFileInfo::exists(avatar))
            setWindowProperty("avatarLocation", fileUrlOf(c->dataPath() + QStringLiteral("/data/") + c->ownUserId() +
                                                          QStringLiteral("/avatar") + avatarId));
    }
}

// Sets a property now or keeps it for a window still to come. The queue is keyed by name, so a
// later value replaces an earlier one and the window gets just the last, in order of name and not
// of call.
void authorisation::setWindowProperty(const char* name, const QVariant& value)
{
    if (m_authorisationWindow)
        m_authorisationWindow->setProperty(name, value);
    else
        m_pendingWindowProperties.insert(QString::fromLatin1(name), value);
}

void authorisation::authorisationWindowChanged()
{
    // Without a root there is no window. The check for the same window prevents a second set of
    // connections, which would run loginClicked() twice for one click.
    QObject* window = m_root ? m_root->property("authorisationWindow").value<QObject*>() : nullptr;
    if (window == m_authorisationWindow)
        return;
    // A replaced window must no longer trigger sign-ins here.
    if (m_authorisationWindow)
        disconnect(m_authorisationWindow, nullptr, this, nullptr);
    m_authorisationWindow = window;
    if (!window)
        return;
    connectQml(window, SIGNAL(loginClicked()), this, SLOT(loginClicked()));
    connectQml(window, SIGNAL(restartRequest()), this, SLOT(restartRequest()));
    // What was decided before the window existed reaches it now.
    const QVariantMap pending = m_pendingWindowProperties;
    // Emptied before delivery, so a window that replaces this one later does not receive old
    // values again.
    m_pendingWindowProperties.clear();
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        window->setProperty(it.key().toLatin1().constData(), it.value());
}

// Sign-in --------------------------------------------------------------------

void authorisation::loginClicked()
{
    // Typed credentials come first. With a field empty, a session that has already signed in is
    // reported as finished at once, and otherwise the refresh token is tried.
    core* c = core::instance();
    accessManager* network = accessManager::instance();
    network->setAuthWaiting(true);
    if (!c->login().isEmpty() && !c->password().isEmpty()) {
        // Clears what an earlier attempt left behind, so that its network trouble is not blamed
        // for this one.
        m_grantUnanswered = false;
        setWindowProperty("connectionFailed", false);
        network->authorisationRequest(c->login(), c->password());
        // The profile shown so far may belong to another user.
        c->setOwnProfileName(QString());
        c->setOwnProfileSurname(QString());
        c->setOwnProfileTextNote(QString());
        c->setOwnProfileAvatar(QString());
    } else if (m_loggedInOnce) {
        emit authorisationFinished();
    } else {
        network->useDefaultConfiguration();
        network->refreshTokenLoginRequest();
    }
}

// Returns 0 when the reply signs the user in and 1 when it does not. A body that is not a JSON
// object parses to an empty one and is refused. A refusal clears the authorised state but leaves
// the tokens held by the network and the timer as they were.
int authorisation::parseResponse(const QByteArray& body)
{
    core* c = core::instance();
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue access = object.value(QStringLiteral("access_token"));
    // A reply without an access token gives nothing to sign in with.
    if (object.isEmpty() || object.contains(QStringLiteral("error")) || !access.isString() ||
        access.toString().isEmpty()) {
        qDebug() << "invalid grant";
        c->setAuthorised(false);
        return 1;
    }
    accessManager* network = accessManager::instance();
    const QByteArray accessToken = access.toString().toUtf8();
    network->setAccessToken(accessToken);
    // The socket may not exist yet.
    if (c->websocket)
        c->websocket->setToken(accessToken);
    qCDebug(lcCore) << "Got refreshToken from API!";

    // A reply may bring no new refresh token; the current one then stays in use, in memory and in
    // the settings.
    const QString refresh = object.value(QStringLiteral("refresh_token")).toString();
    if (!refresh.isEmpty()) {
        network->setRefreshToken(refresh.toUtf8());
        if (c->savePasswordChecked())
            storeRefreshToken(refresh.toUtf8());
        syncSettings();
    }

    // Without a positive number here the timer keeps its previous state. Otherwise it starts over,
    // so each renewal schedules the next.
    const QJsonValue expiresIn = object.value(QStringLiteral("expires_in"));
    if (expiresIn.isDouble() && expiresIn.toDouble() > 0) {
        m_tokenTimer.setInterval(renewalInterval(expiresIn.toDouble()));
        m_tokenTimer.start();
    }
    // Comes last, so that whoever reacts to the authorised state finds the new tokens already in
    // place.
    c->setAuthorised(true);
    return 0;
}

// Touches only the settings, which parseResponse() then syncs. If protection fails, the running
// session goes on with the token in memory, and the next start finds none saved.
void authorisation::storeRefreshToken(const QByteArray& token)
{
    QByteArray protectedForm;
    if (SecretStore::instance()->protect(token, &protectedForm)) {
        storeSetting(QLatin1String(kRefreshTokenKey), protectedForm);
        return;
    }
    // Never kept in clear: without protection the saved sign-in is dropped.
    qCWarning(lcCore).noquote() << "No protected secret storage (" + SecretStore::instance()->lastError() +
                                       "): the sign-in is not saved";
    removeSetting(QLatin1String(kRefreshTokenKey));
}

void authorisation::authorisationFinished(const QByteArray& buff)
{
    accessManager::instance()->setAuthWaiting(false);
    // Read and reset before the reply is judged, so the flag counts for one attempt only. A reply
    // with a usable token still signs in, whatever the flag says.
    const bool unanswered = m_grantUnanswered;
    m_grantUnanswered = false;
    if (parseResponse(buff) == 0) {
        // Set before the signal, so that a loginClicked() with empty fields from then on reports
        // success without a request.
        m_loggedInOnce = true;
        emit authorisationFinished();
        setWindowProperty("authFailed", false);
        setWindowProperty("connectionFailed", false);
        return;
    }
    if (unanswered) {
        // Not the password's fault: the known login stays, and the window
        // says that the service could not be reached.
        qCWarning(lcNetwork) << "Sign-in failed: the service could not be reached";
        setWindowProperty("authFailed", false);
        setWindowProperty("connectionFailed", true);
        core::instance()->toolTip(tr("Couldn't reach the server. Check your network connection."), true);
        return;
    }
    // The service answered and refused, so the window also stops offering the known login.
    setWindowProperty("authFailed", true);
    setWindowProperty("knownLogin", false);
}

// No password was typed here, so a refusal withdraws the known login without showing authFailed.
void authorisation::refreshTokenLoginFinished(const QByteArray& buff)
{
    if (parseResponse(buff) == 0) {
        m_loggedInOnce = true;
        setWindowProperty("authFailed", false);
        emit authorisationFinished();
    } else {
        setWindowProperty("knownLogin", false);
        setWindowProperty("authFailed", false);
    }
}

// Passes the outcome on as a signal only when reconnect is true; otherwise just the window
// properties and the state set by parseResponse() change.
void authorisation::refreshTokenRenewFinished(const QByteArray& buff, bool reconnect)
{
    if (parseResponse(buff) == 0) {
        m_loggedInOnce = true;
        setWindowProperty("authFailed", false);
        if (reconnect)
            emit refreshTokenRenewFinished(true);
    } else {
        setWindowProperty("knownLogin", false);
        setWindowProperty("authFailed", false);
        if (reconnect)
            emit refreshTokenRenewFinished(false);
    }
}

void authorisation::timerTimeout()
{
    qDebug() << "/////////////// refreshTokenRenewRequest authorisation timer timeout";
    // Renewed before it runs out, so requests do not have to fail first.
    if (core::instance()->authorised())
        accessManager::instance()->refreshTokenRenewRequest(false);
}

// Ends the renewals until the next successful reply starts the timer again.
void authorisation::authorisationError()
{
    m_tokenTimer.stop();
}

// Sign-out -------------------------------------------------------------------

void authorisation::logoutClicked()
{
    core* c = core::instance();
    c->setOwnProfileName(QString());
    c->setOwnProfileSurname(QString());
    c->setOwnProfileTextNote(QString());
    // Read before the id is cleared below. An empty id skips the removal, since the path would
    // then be the data folder itself, which holds the users' folders.
    const QString userId = c->ownUserId();
    if (!userId.isEmpty()) {
        // Only a folder named by a plain id, never a path the service made up.
        if (isSafeFileId(userId)) {
            // A folder that cannot be removed completely is logged, and the sign-out goes on.
            QDir folder(c->dataPath() + QStringLiteral("/data/") + userId);
            if (folder.exists() && !folder.removeRecursively())
                qCWarning(lcCore) << "The user's folder could not be removed completely";
        } else {
            qCWarning(lcCore) << "The user id is no folder name; nothing removed";
        }
    }
    c->setOwnUserId(QString());
    // With savePassword and loginAutomatically gone, both read as false at the next start: no
    // session is restored and the sign-in window is shown. The last key repeats kRefreshTokenKey
    // and has to change with it.
    static const char* const keys[] = {"account/defaultAccountId",
                                       "account/lastSelectedAccountId",
                                       "account/lastSelectedDeviceName",
                                       "profile/profileName",
                                       "profile/profileSurname",
                                       "profile/profileTextNote",
                                       "profile/profileId",
                                       "profile/avatarId",
                                       "main/language",
                                       "main/queuesHeight",
                                       "authorisation/savePassword",
                                       "authorisation/loginAutomatically",
                                       "authorisation/refreshToken"};
    for (const char* key : keys)
        removeSetting(QLatin1String(key));
    // Synced before the restart, so that the new run does not find the removed settings again.
    syncSettings();
    restartRequest();
}

// Also the slot for the window's own restart signal, so it does nothing that belongs to signing
// out.
void authorisation::restartRequest()
{
    core::instance()->restartProgram();
}
