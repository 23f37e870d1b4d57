/*
 * Sends the REST requests and steers each reply by the number in its "requestType" property. A
 * good reply goes from requestFinished() to dispatch(), which emits a signal per kind; a failed
 * one goes through requestError(), which drops it, queues it in m_resendQueue for the clock, or
 * parks it in m_waitingForToken until a renewal ends. What is needed to repeat or interpret a
 * request travels as dynamic properties on the reply, so pendingFrom() and resend() can rebuild it
 * after the reply is gone. m_connectionLost holds back tips and repeated alarms until a 2xx reply
 * arrives. The last parts handle proxies, changes of network, and the serial numbers by which
 * replyFence recognises old replies.
 */
#include "accessmanager.h"

#include "bearertoken.h"
#include "callstabview.h"
#include "core.h"
#include "deployment.h"
#include "functions.h"
#include "listmodel.h"
#include "logcategories.h"
#include "models/calltab.h"
#include "models/dropdownitem.h"
#include "replyfence.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkProxy>
#include <QSet>
#include <QSslSocket>
#include <QSysInfo>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Null until the first instance() call and again after destroyInstance(); a call after that would
// build a new manager.
accessManager* s_instance = nullptr;

// Runs while the application object is being destroyed, because instance() registers it as a Qt
// post routine. The manager thus goes before static objects are torn down.
void destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Errors that mean the service could not be reached (or stopped answering):
// the request waits in the resend queue.
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    // Answers with an HTTP error such as 404 or 500 have their own error codes and fall to
    // default, so they are not queued. OperationCanceledError also comes from a deliberate
    // abort(), which is why requestError() checks the "cancelled" property as well.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout aborts this way
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::UnknownNetworkError: return true;
    default: return false;
    }
}

// Requests that act on a live call, and chat posts: replaying them late
// would surprise the user.
bool isLiveAction(int kind)
{
    // Compared with the "requestType" number. resend() uses the set to drop such a request once it
    // is older than m_timings.replayLimit; kinds outside it are repeated whatever their age.
    static const QSet<int> kinds{13, 51, 52, 53, 54, 55, 57, 58, 59, 61, 64, 65, 66, 67, 68, 92, 104, 105};
    return kinds.contains(kind);
}

// For the log only. The default matches the one in sendRequest(), where an operation not named is
// sent with get().
const char* verbOf(QNetworkAccessManager::Operation operation)
{
    switch (operation) {
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::DeleteOperation: return "DELETE";
    case QNetworkAccessManager::CustomOperation: return "PATCH";
    default: return "GET";
    }
}

// A queued request leaves on the second pass of the resend clock after it
// failed; the timer runs only while something waits, so that an idle
// program is not woken every second for an empty queue.
void armResendTimer(QTimer& timer, const QList<accessManager::pendingRequest>& queue, qint64 now, qint64 unit)
{
    if (queue.isEmpty()) {
        timer.stop();
        return;
    }
    // The earliest due time in the queue decides. With a unit of 1000, an entry that failed at
    // 2300 is due at (2 + 2) * 1000 = 4000, so 1700 ms later. Failing at 2000 means a wait of 2000
    // ms and at 2999 one of 1001 ms, so the wait is longer than one unit and at most two.
    qint64 due = std::numeric_limits<qint64>::max();
    for (const accessManager::pendingRequest& entry : queue)
        due = qMin(due, (entry.failedAt / unit + 2) * unit);
    // An overdue entry would give a negative wait, which becomes 0. Should the timer fire a little
    // early, resendRequest() finds nothing due and comes back here for the few milliseconds left.
    timer.start(int(qBound<qint64>(0, due - now, unit * 2)));
}

void logReply(const QByteArray& body, int status)
{
    qDebug() << body << status;
}

} // namespace

accessManager* accessManager::instance()
{
    if (!s_instance) {
        // s_instance is set only after the constructor has returned, so code that the constructor
        // runs, such as the first core::instance(), must not call back into instance().
        s_instance = new accessManager;
        qAddPostRoutine(destroyInstance);
    }
    return s_instance;
}

accessManager::accessManager() : QNetworkAccessManager(nullptr)
{
    m_clock.start();
    setUserAgent(QString());
    m_resendTimer.setInterval(m_timings.resendInterval);
    if (!QSslSocket::supportsSsl())
        qDebug() << "accessManager - no ssl support, install openssl libraries";
    // The keys must match the values of the rows in core's language model, since
    // setAcceptLanguage() looks the code up by that text.
    m_languageCodes.insert(QStringLiteral("Polish"), "pl");
    m_languageCodes.insert(QStringLiteral("Swedish"), "sv");
    m_languageCodes.insert(QStringLiteral("English"), "en");

    connect(this, &QNetworkAccessManager::finished, this, &accessManager::requestFinished);
    core* c = core::instance();
    connect(c, &core::ownUserIdChanged, this, &accessManager::ownUserIdChanged);
    connect(&m_resendTimer, &QTimer::timeout, this, &accessManager::resendRequest);
    // Both connections to the manager's own slots are queued, so m_connectionLost changes only
    // after the handler that emitted the signal has returned. Code in the same handler still sees
    // the old state.
    connect(this, &accessManager::connectionError, this, &accessManager::onConnectionError,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(this, &accessManager::connectionSuccess, this, &accessManager::onConnectionSuccess,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    // TLS errors are logged and never ignored, so the request fails.
    connect(this, &QNetworkAccessManager::sslErrors, this,
            [this](QNetworkReply*, const QList<QSslError>& errors) { sslErrors(errors); });
    setNetworkState(NetworkState::instance());
}

accessManager::~accessManager()
{
    // Replies aborted by the destruction must not reach the error policy.
    disconnect();
    // disconnect() above covers only signals the manager sends. The replies are its children with
    // connections of their own to requestError(), and the base class deletes them when this part
    // of the object no longer exists, so they are cut off here.
    const QList<QNetworkReply*> replies = findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->disconnect(this);
}

QNetworkRequest accessManager::createApiRequest(const QString& path) const
{
    // Base and path are joined as plain text, with no slash put between them and no resolving of
    // relative parts, so the caller's path has to fit the end of the base address and may carry
    // its own query.
    const QString base = deployment::instance().apiBaseUrl().toString();
    QNetworkRequest request(QUrl(base + path, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("User-Agent", m_userAgent);
    setAcceptLanguage(request);
    return request;
}

void accessManager::setAcceptLanguage(QNetworkRequest& request) const
{
    core* c = core::instance();
    listModel* languages = c->languagesModel();
    // Without a language model, without a row for the current language, or with a row of another
    // type, the header is left unset. For Polish it becomes "pl,en;q=0.5", which makes English the
    // second choice.
    auto* row = languages ? qobject_cast<dropdownItem*>(languages->getRow(c->currentLanguage())) : nullptr;
    if (!row)
        return;
    request.setRawHeader("Accept-Language", m_languageCodes.value(row->value()) + ",en;q=0.5");
}

// Qt calls this for get(), post(), deleteResource() and patch() alike, so first sends, image loads
// and resends all pass the same rules for token, TLS, timeout and serial.
QNetworkReply* accessManager::createRequest(Operation operation, const QNetworkRequest& original,
                                            QIODevice* outgoingData)
{
    const deployment& current = deployment::instance();
    QNetworkRequest request(original);
    // The bearer goes to the API host only; a request for any other host
    // (portal, download, anything else) leaves without it.
    const QByteArray token = accessToken();
    // The header is set here even when authorize() has already done so. A queued request still
    // carries the token it was first sent with, and this line replaces it with the current one.
    if (current.isApiUrl(request.url()) && !request.attribute(withoutBearerAttribute).toBool()) {
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
    } else if (request.rawHeader("Authorization").startsWith("Bearer")) {
        // A null value makes Qt remove the header instead of sending it empty. Other schemes, such
        // as Basic, do not start with "Bearer" and pass unchanged.
        request.setRawHeader("Authorization", QByteArray());
    }
    if (request.url().scheme() == QLatin1String("https"))
        request.setSslConfiguration(current.restConfiguration());
    // 0 is Qt's value for no timeout, so a caller can choose a longer or shorter limit but cannot
    // switch it off. When the limit passes, Qt aborts the reply with OperationCanceledError, and
    // requestError() queues it like a lost connection.
    if (request.transferTimeout() == 0)
        request.setTransferTimeout(m_timings.transferTimeout);
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // Kept through resends: the age of the original request and its serial.
    reply->setProperty("sentAt", now());
    reply->setProperty("requestSerial", ++m_lastSerial);
    return reply;
}

QNetworkReply* accessManager::patch(const QNetworkRequest& request, const QByteArray& body)
{
    // Qt reports such a reply as CustomOperation without the verb. sendRequest() and resend() map
    // that operation back to this method, so a request with another custom verb must not go
    // through them.
    return sendCustomRequest(request, QByteArrayLiteral("PATCH"), body);
}

QNetworkReply* accessManager::sendRequest(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                                          const QByteArray& body, int kind, const QVariantMap& properties)
{
    QNetworkReply* reply = nullptr;
    switch (operation) {
    case QNetworkAccessManager::PostOperation: reply = post(request, body); break;
    case QNetworkAccessManager::DeleteOperation: reply = deleteResource(request); break;
    case QNetworkAccessManager::CustomOperation: reply = patch(request, body); break;
    default: reply = get(request); break;
    }
    // Set after the send, yet in time: replies report through the event loop, and
    // requestFinished() and requestError() read this number only then.
    reply->setProperty("requestType", kind);
    // The kind and path only: bodies and queries may hold secrets.
    qCDebug(lcNetwork).noquote() << "Request type:" << kind << verbOf(operation) << request.url().path();
    // The body is not kept by itself. resend() takes it from a property named "data", so a POST or
    // PATCH that must survive a resend needs its body in properties under that name. They are
    // applied after "requestType", so an entry with that name would replace the kind.
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        reply->setProperty(it.key().toLatin1().constData(), it.value());
    connect(reply, &QNetworkReply::errorOccurred, this, &accessManager::requestError, Qt::UniqueConnection);
    return reply;
}

void accessManager::setAccessToken(const QByteArray& token)
{
    // The token lives in bearerToken and not in this object, so the managers of the QML engine,
    // which may run on other threads, read the same one.
    bearerToken::set(token);
}

QByteArray accessManager::accessToken() const
{
    return bearerToken::value();
}

void accessManager::setRefreshToken(const QByteArray& token)
{
    m_refreshToken = token;
}

void accessManager::setUserAgent(const QString& suffix)
{
    // Gives "<application> <version>/<system>" with the suffix straight after it, so a suffix must
    // bring its own leading space, as ownUserIdChanged() does. Requests already built keep the old
    // text, also when they are sent again.
    m_userAgent = (QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                   QLatin1Char('/') + QSysInfo::prettyProductName() + suffix)
                      .toLatin1();
}

void accessManager::setAuthWaiting(bool value)
{
    if (m_authWaiting == value)
        return;
    m_authWaiting = value;
    emit authWaitingChanged();
}

void accessManager::clearPendingRequests()
{
    // Drops only what waits. Requests already on the network still end in dispatch() or
    // requestError(), and one that fails afterwards can fill the queue again.
    m_resendQueue.clear();
    m_resendTimer.stop();
    m_waitingForToken.clear();
    // A renewal that only waited in the queue is gone with it.
    if (!m_refreshInFlight)
        m_renewalOutstanding = false;
}

void accessManager::setTimings(const restTimings& timings)
{
    m_timings = timings;
    // Only the timer gets the raised value; m_timings keeps what was given. resendRequest() and
    // the callers of armResendTimer() therefore apply the minimum of 1 themselves, as they divide
    // by it.
    m_resendTimer.setInterval(qMax(1, timings.resendInterval));
}

// Request helpers ------------------------------------------------------------

void accessManager::authorize(QNetworkRequest& request) const
{
    request.setRawHeader("Authorization", "Bearer " + accessToken());
}

QNetworkReply* accessManager::apiGet(const QString& path, int kind, const QVariantMap& properties)
{
    QNetworkRequest request = createApiRequest(path);
    authorize(request);
    return sendRequest(GetOperation, request, QByteArray(), kind, properties);
}

QNetworkReply* accessManager::apiDelete(const QString& path, int kind, const QVariantMap& properties)
{
    QNetworkRequest request = createApiRequest(path);
    authorize(request);
    return sendRequest(DeleteOperation, request, QByteArray(), kind, properties);
}

QNetworkReply* accessManager::apiPost(const QString& path, const QByteArray& body, int kind,
                                      const QVariantMap& properties)
{
    QNetworkRequest request = createApiRequest(path);
    authorize(request);
    return sendRequest(PostOperation, request, body, kind, properties);
}

QNetworkReply* accessManager::apiPatch(const QString& path, const QByteArray& body, int kind,
                                       const QVariantMap& properties, bool contentLength)
{
    QNetworkRequest request = createApiRequest(path);
    authorize(request);
    // Without the flag Qt works out the length from the body. With it the header stays on the
    // request through a resend, so the "data" property must hold exactly the bytes counted here.
    if (contentLength)
        request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    return sendRequest(CustomOperation, request, body, kind, properties);
}

QNetworkReply* accessManager::imageGet(const QString& path, int kind, const QVariantMap& properties)
{
    // Built by hand instead of with createApiRequest(), so an image request has no form content
    // type and no Accept-Language.
    QNetworkRequest request(QUrl(deployment::instance().apiBaseUrl().toString() + path, QUrl::TolerantMode));
    request.setRawHeader("User-Agent", m_userAgent);
    authorize(request);
    // The manager's own finished signal still brings this reply to requestFinished(), which
    // dispatches a good one and frees a failed one.
    QNetworkReply* reply = get(request);
    reply->setProperty("requestType", kind);
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        reply->setProperty(it.key().toLatin1().constData(), it.value());
    // No error handler: a missing image stays missing until it is asked for again.
    return reply;
}

QNetworkRequest accessManager::portalRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    setAcceptLanguage(request);
    request.setRawHeader("User-Agent", m_userAgent);
    // Makes createRequest() take the bearer off even when the address lies on the API host.
    request.setAttribute(withoutBearerAttribute, true);
    return request;
}

// Dispatch ------------------------------------------------------------------

void accessManager::requestFinished(QNetworkReply* reply)
{
    // Kind 0 is a real kind, and a reply without the property also converts to 0. Only isNumber
    // tells them apart, so the tests below must not rely on kind alone.
    const QVariant kindValue = reply->property("requestType");
    bool isNumber = false;
    const int kind = kindValue.toInt(&isNumber);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.toInt();
    // A reply cut off after its status line also carries an error: it goes
    // through the error policy only, never half-read to its receiver.
    // The installer download is read by its own slots, to its last byte.
    if (kindValue.isValid() && isNumber && kind == 91) {
        if (m_connectionLost && status.isValid() && code >= 200 && code <= 299)
            emit connectionSuccess();
        // The deletion waits for the event loop, so slots connected to the reply's finished signal
        // can still read it after this return.
        reply->deleteLater();
        return;
    }
    if (kindValue.isValid() && isNumber && status.isValid() && code >= 200 && code <= 299 &&
        reply->error() == QNetworkReply::NoError) {
        if (m_connectionLost)
            emit connectionSuccess();
        qCDebug(lcNetwork) << "Reply type:" << kind << "status:" << code;
        // A receiver may run the event loop, and with it another reply.
        const quint64 outer = m_replySerial;
        // Lets replyFence::isStale() ask, inside a receiver, which request is being answered. If
        // the receiver for serial 7 opens a dialog and reply 9 arrives meanwhile, the value is 9
        // during the inner dispatch and 7 again afterwards. Receivers must be connected directly,
        // or they run when the value has already been put back.
        m_replySerial = reply->property("requestSerial").toULongLong();
        const QByteArray body = reply->readAll();
        dispatch(kind, body, reply);
        m_replySerial = outer;
#ifdef __GLIBC__
        // A large reply (a company's directory) and its parsed document leave
        // megabytes of freed heap that the allocator keeps; once the reply
        // object is gone too, they go back to the system.
        if (body.size() >= 1024 * 1024)
            QTimer::singleShot(1000, this, [] { malloc_trim(0); });
#endif
    } else if (isNumber && (kind == 102 || kind == 103) && reply->error() == QNetworkReply::NoError) {
        // Not an error for the network stack (a 3xx), yet no answer either.
        passwordFailed(reply, QNetworkReply::ProtocolUnknownError);
    } else if (isNumber && (kind == 0 || kind == 2 || kind == 82) && reply->error() == QNetworkReply::NoError) {
        // A grant answered with a redirect: no token, and no error either.
        grantFailed(reply);
    }
    // Failed replies come here too, as Qt sends finished after errorOccurred. requestError() may
    // already have asked for the deletion; a second call changes nothing.
    reply->deleteLater();
}

void accessManager::dispatch(int kind, const QByteArray& body, QNetworkReply* reply)
{
    // These read back what the caller passed as properties when sending, such as the id an answer
    // belongs to. A name that was not set gives an empty string or false, with no warning.
    const auto text = [reply](const char* name) { return reply->property(name).toString(); };
    const auto flag = [reply](const char* name) { return reply->property(name).toBool(); };
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (kind) {
    case 0:
        setAuthWaiting(false);
        emit authorisationFinished(body);
        break;
    case 2: emit refreshTokenLoginFinished(body); break;
    case 3: emit browseContactsFinished(body); break;
    case 4: emit browseUsersFinished(body); break;
    case 5: emit profileFinished(body); break;
    case 6: emit avatarUploadFinished(body); break;
    case 7: emit patchAvatarFinished(text("avatarId"), flag("active")); break;
    case 9: emit avatarDownloadFinished(body, text("userId"), text("avatarId")); break;
    case 10: emit roomsListFinished(body); break;
    case 11:
    case 12: emit roomMessagesListFinished(body, text("roomId")); break;
    case 13: emit roomMessageFinished(body, text("roomId")); break;
    case 14: emit createRoomFinished(body); break;
    case 15: emit roomReadFinished(body); break;
    case 20: emit createContactFinished(body, text("contactName"), text("callId")); break;
    case 25: emit userAccountsFinished(body); break;
    case 26: emit browseMailboxFinished(body); break;
    case 27: emit browseVoicemailsFinished(body); break;
    case 28: emit browseHistoryFinished(body); break;
    case 29: emit browseRecordingsFinished(body); break;
    case 30: emit recordingFinished(body); break;
    case 31:
        qDebug() << "history entry removed:" << body << status;
        // The entry is identified by the id stored with the request, not by anything in the
        // answer.
        emit removeHistoryEntryFinished(text("id"));
        break;
    case 32:
        qDebug() << "recordings entry removed:" << body << status;
        emit removeRecordingFinished(text("id"));
        break;
    case 33:
        qDebug() << "voicemails entry removed:" << body << status;
        emit removeVoicemailFinished(text("mailboxId"), text("id"));
        break;
    case 84: emit clearHistoryFinished(); break;
    case 85: emit clearVoicemailsFinished(text("mailboxId")); break;
    case 86: emit clearRecordingsFinished(); break;
    case 34:
        qDebug() << "Sip settings finished!";
        emit sipSettingsFinished(body);
        break;
    case 35: emit downloadRecordingFinished(body, text("id"), text("path"), flag("autoplay")); break;
    case 36: emit downloadVoicemailFinished(body, text("id"), text("path"), flag("autoplay")); break;
    case 37: qDebug() << "calendar:" << body << status; break;
    case 38: emit browseProfilesFinished(body); break;
    case 39:
        emit browseSchedulesFinished(body, text("userId"), reply->property("startDate").toDateTime(),
                                     reply->property("endDate").toDateTime());
        break;
    case 42: qDebug() << body; break;
    case 44: emit profileUserIconFinished(body, text("profileId")); break;
    case 45: emit browseQueuesFinished(body); break;
    case 46: emit browseCallersFinished(text("queueId"), body); break;
    case 47: emit browseMembersFinished(text("queueId"), body); break;
    case 54: emit startRecordingFinished(body, text("channelId")); break;
    case 56: emit contactFinished(body); break;
    case 60: emit userFinished(body); break;
    case 61: emit callFinished(text("number")); break;
    case 62: emit browseUserCallsFinished(body); break;
    case 68:
        logReply(body, status);
        // Done only here, after a 2xx answer, so a choice the service refused does not become the
        // last selected account.
        core::instance()->setLastSelectedAccountId(text("accountId"));
        break;
    case 69: emit cidListFinished(body); break;
    case 71: emit createCalendarFinished(body, reply->property("scheduleData")); break;
    case 72:
        qDebug() << "edit schedule finished:" << status;
        emit editScheduleFinished(text("calendarId"), text("profileId"));
        break;
    case 80: emit userProfileFinished(body, text("userId"), text("profileId"), flag("updateSchedules")); break;
    case 82: {
        // Both flags are cleared before the signal, so a renewal started by a receiver, or by a
        // released request that is refused again, is not mistaken for this one.
        m_refreshInFlight = false;
        m_renewalOutstanding = false;
        // A reconnect may be asked for by the request itself or through m_renewalReconnect; the
        // member is then reset, so it counts for one renewal only.
        const bool reconnect = flag("reconnect") || m_renewalReconnect;
        m_renewalReconnect = false;
        // Comparing tokens shows whether the renewal worked. It needs a receiver that calls
        // setAccessToken() during the emit: with a queued connection the token would still look
        // the same here, and the waiting requests would be dropped.
        const QByteArray before = accessToken();
        emit refreshTokenRenewFinished(body, reconnect);
        // The receiver has taken the new token by now.
        releaseWaitingRequests(accessToken() != before);
        break;
    }
    case 87: emit roomLeaveFinished(text("roomId"), text("userId")); break;
    case 89: emit updatesCheckingFinished(body, text("branch"), flag("forced")); break;
    case 90: emit releaseNotesFinished(body, text("branch"), flag("showUpdateWindow")); break;
    case 93: emit addContactToFavouritesFinished(text("contactId")); break;
    case 94: emit addUserToFavouritesFinished(text("userId")); break;
    case 95: emit removeUserFromFavouritesFinished(text("userId")); break;
    case 96: emit removeContactFromFavouritesFinished(text("contactId")); break;
    case 97: emit browseColorsFinished(body); break;
    case 98: emit browseIconsFinished(body); break;
    case 99: emit iconDownloadFinished(body, text("iconId")); break;
    case 100: emit browseAvatarsFinished(body, text("userId")); break;
    case 101: emit removeAvatarFinished(text("userId"), text("avatarId")); break;
    case 102: emit testPasswordFinished(body); break;
    case 103:
        logReply(body, status);
        emit changePasswordFinished();
        break;
    case 107: qCDebug(lcNetwork) << "DELETED AT SCHEDULE SUCCESSFULLY!"; break;
    case 1:
    case 8:
    case 17:
    case 18:
    case 19:
    case 21:
    case 24:
    case 40:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 55:
    case 57:
    case 58:
    case 59:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 70:
    case 88:
    case 92:
    case 104:
    case 105:
    case 106: logReply(body, status); break;
    default:
        // 16, 22, 23, 41, 43, 73 to 79, 81, 83, 91 and unknown kinds.
        break;
    }
}

// Error policy --------------------------------------------------------------

void accessManager::requestError(QNetworkReply::NetworkError error)
{
    // The slot works only when a reply's signal calls it, because sender() is the way it learns
    // which request failed.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const int kind = reply->property("requestType").toInt();
    qCWarning(lcNetwork) << "Network error:" << error << "url:" << reply->url() << "type:" << kind;

    // Done first and for any error, even if the request is queued below and sent again. The tab is
    // looked up by id because it may have been closed since the request left.
    if (kind == 64 || kind == 65) {
        // The hold did not take: the tab is no longer held by force.
        const QString tabId = reply->property("tabId").toString();
        if (callsTabView* tabs = core::instance()->callsTabView())
            if (callTab* tab = tabs->getTabById(tabId))
                tab->setForcedHold(false);
    }

    // Must come before the general branches. A refused renewal that reached waitForRenewal() would
    // end up waiting for itself.
    if (kind == 0 || kind == 2 || kind == 82) {
        grantFailed(reply);
    } else if (kind == 91) {
        // The installer download ends through its own finished slot; a
        // download sent again would write nowhere.
    } else if (kind == 102 || kind == 103) {
        passwordFailed(reply, error);
    } else if (isConnectionFailure(error) && !reply->property("cancelled").toBool()) {
        // Not reached for a reply marked "cancelled": abort() gives the same error as a timeout,
        // and a request stopped on purpose must not come back.
        emitConnectionError();
        // A running timer is left as it is, since it was set for an entry that failed earlier and
        // is due no later. resendRequest() sets it again for what remains.
        m_resendQueue.append(pendingFrom(reply));
        if (!m_resendTimer.isActive())
            armResendTimer(m_resendTimer, m_resendQueue, now(), qMax(1, m_timings.resendInterval));
    } else if (error == QNetworkReply::ContentAccessDenied ||
               error == QNetworkReply::ContentOperationNotPermittedError) {
        if (core::instance()->contentLoaded())
            core::instance()->toolTip(tr("You're not allowed to do that!"), true);
    } else if (error == QNetworkReply::AuthenticationRequiredError) {
        // A 401 is not reported to the user; the request waits for a new token and is then
        // repeated.
        waitForRenewal(reply);
    }

    // Any failure ends the waiting state. Errors with no branch above, such as a 404 or 500 on an
    // ordinary request, have only been logged and are not repeated.
    setAuthWaiting(false);
    if (reply->isFinished())
        reply->deleteLater();
}

accessManager::pendingRequest accessManager::pendingFrom(QNetworkReply* reply) const
{
    pendingRequest entry;
    entry.failedAt = now();
    entry.operation = reply->operation();
    entry.request = reply->request();
    // The properties carry the kind, the body under "data", the first sending time, the serial and
    // the count of renewals, so the entry no longer needs the reply. The time of failure is taken
    // anew and decides when the next try is due.
    const QList<QByteArray> names = reply->dynamicPropertyNames();
    for (const QByteArray& name : names)
        entry.properties.insert(QString::fromLatin1(name), reply->property(name.constData()));
    return entry;
}

void accessManager::grantFailed(QNetworkReply* reply)
{
    if (reply->property("requestType").toInt() == 0) {
        // With no HTTP status nothing answered at all, and the receiver hears that first.
        // authorisationFailed() follows in either case, then with whatever body there is.
        if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            emit authorisationUnanswered();
        emit authorisationFailed(reply->readAll());
    } else {
        renewalFailed(reply);
    }
    setAuthWaiting(false);
}

void accessManager::renewalFailed(QNetworkReply* reply)
{
    m_refreshInFlight = false;
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.toInt();
    // A 503, a 429, or a 200 that broke off says nothing about the token and is tried again, while
    // a 302, 400 or 403 counts as a refusal. m_renewalOutstanding stays set for the retry, because
    // the renewal is still owed.
    if (!statusValue.isValid() || status < 300 || status >= 500 || status == 408 || status == 429) {
        // Not an answer about the token (none at all, a reply cut off, a
        // service in trouble): tried again first in line, the requests
        // waiting for it keep waiting.
        emitConnectionError();
        // At the front, so that when several entries are due on the same pass, resendRequest()
        // sends the renewal before the others.
        m_resendQueue.prepend(pendingFrom(reply));
        if (!m_resendTimer.isActive())
            armResendTimer(m_resendTimer, m_resendQueue, now(), qMax(1, m_timings.resendInterval));
        return;
    }
    // Refused (400, 401, and also 403, 404 or a redirect): no token will
    // come, so the session is over; at sign-in the window shows it.
    qDebug() << "Session is no longer valid. The user must be logged out.";
    m_renewalOutstanding = false;
    m_renewalReconnect = false;
    // The lists are emptied after this call, so requests it may have put in them are dropped too.
    core::instance()->invalidateSession();
    m_resendQueue.clear();
    m_resendTimer.stop();
    m_waitingForToken.clear();
}

void accessManager::passwordFailed(QNetworkReply* reply, QNetworkReply::NetworkError error)
{
    // The body held the password and was not kept: nothing is sent again,
    // the window hears of the failure instead.
    if (isConnectionFailure(error)) {
        emitConnectionError();
        emit passwordRequestFailed(tr("Couldn't reach the service; the password was not changed."));
        return;
    }
    // The renewal only prepares the next try by the user. The password request itself is not added
    // to m_waitingForToken.
    if (error == QNetworkReply::AuthenticationRequiredError)
        refreshTokenRenewRequest(false);
    // A 422 is reported as a refused password. A 401, a 500, or the redirect that
    // requestFinished() passes in gives the message to try again.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400 && status < 500 && error != QNetworkReply::AuthenticationRequiredError)
        emit passwordRequestFailed(tr("The service refused the password."));
    else
        emit passwordRequestFailed(tr("The password was not changed; please try again."));
}

void accessManager::waitForRenewal(QNetworkReply* reply)
{
    pendingRequest entry = pendingFrom(reply);
    // Example: two requests leave with token A, and the first 401 leads to token B. If the second
    // 401 arrives only then, its header still says A, so it is sent again at once, without another
    // renewal and without raising its count.
    const QByteArray token = accessToken();
    // Sent with a token that has been renewed since: try again with the new one.
    if (!token.isEmpty() && reply->request().rawHeader("Authorization") != "Bearer " + token) {
        resend(entry);
        return;
    }
    // The count travels with the request through resend(). The first 401 makes it 1 and the second
    // 2; the third finds 2 and drops the request, which ends a loop with a service that refuses
    // fresh tokens as well.
    const int renewals = entry.properties.value(QStringLiteral("tokenRenewals")).toInt();
    if (renewals >= 2) {
        qCWarning(lcNetwork) << "Still refused after renewing the token, dropped:" << reply->url();
        return;
    }
    entry.properties.insert(QStringLiteral("tokenRenewals"), renewals + 1);
    // Added before the renewal is asked for, so that its end finds the entry in the list.
    m_waitingForToken.append(entry);
    refreshTokenRenewRequest(false);
}

void accessManager::releaseWaitingRequests(bool tokenChanged)
{
    // The list is emptied before anything is sent, so a request refused once more is a new entry
    // for the next renewal and not part of this round.
    const QList<pendingRequest> waiting = m_waitingForToken;
    m_waitingForToken.clear();
    // Sent again with the same token, the requests would only be refused again, so they are
    // dropped with a line in the log.
    if (!tokenChanged) {
        if (!waiting.isEmpty())
            qCWarning(lcNetwork) << "The renewal brought no new token;" << waiting.size() << "requests dropped";
        return;
    }
    for (const pendingRequest& entry : waiting)
        resend(entry);
}

void accessManager::resendRequest()
{
    const qint64 unit = qMax(1, m_timings.resendInterval);
    const qint64 tick = now() / unit;
    QList<pendingRequest> due;
    for (auto it = m_resendQueue.begin(); it != m_resendQueue.end();) {
        // With a unit of 1000, an entry that failed at 2300 stays at tick 3, as 2 + 1 < 3 is
        // false, and leaves at tick 4. armResendTimer() computes the same moment, so the two
        // formulas must be changed together.
        if (it->failedAt / unit + 1 < tick) {
            due.append(*it);
            it = m_resendQueue.erase(it);
        } else {
            ++it;
        }
    }
    // Sending starts only after the loop over the queue has ended, so nothing that happens during
    // a send can disturb its iterator.
    for (const pendingRequest& entry : qAsConst(due))
        resend(entry);
    armResendTimer(m_resendTimer, m_resendQueue, now(), unit);
}

void accessManager::resend(const pendingRequest& entry)
{
    const int kind = entry.properties.value(QStringLiteral("requestType")).toInt();
    // The time of the first sending, not of the last try, so repeated failures add up to the
    // limit. It also covers live actions that waited for a token.
    const qint64 sentAt = entry.properties.value(QStringLiteral("sentAt"), entry.failedAt).toLongLong();
    if (isLiveAction(kind) && now() - sentAt > m_timings.replayLimit) {
        qCWarning(lcNetwork) << "Too old to send again:" << entry.request.url() << "type:" << kind;
        showTip(kind == 13 ? tr("Couldn't reach the service in time; the message was not sent.")
                           : tr("Couldn't reach the service in time; the call action was not repeated."));
        return;
    }
    // Empty when the caller did not store a body under "data"; a POST or PATCH then leaves without
    // one.
    const QByteArray body = entry.properties.value(QStringLiteral("data")).toByteArray();
    qCInfo(lcNetwork) << "Trying to resend error: "
                      << "url: " << entry.request.url();
    QNetworkReply* reply = nullptr;
    switch (entry.operation) {
    case QNetworkAccessManager::PostOperation: reply = post(entry.request, body); break;
    case QNetworkAccessManager::DeleteOperation: reply = deleteResource(entry.request); break;
    case QNetworkAccessManager::CustomOperation: reply = patch(entry.request, body); break;
    default: reply = get(entry.request); break;
    }
    // createRequest() has just given the reply a new time and serial, and this puts the first ones
    // back. A request with serial 5 that got 12 on the resend is 5 again, so a fence raised at 8
    // still treats its answer as old.
    for (auto it = entry.properties.constBegin(); it != entry.properties.constEnd(); ++it)
        reply->setProperty(it.key().toLatin1().constData(), it.value());
    // renewalFailed() cleared this when it queued the renewal; it is on the network again now.
    if (kind == 82)
        m_refreshInFlight = true;
    connect(reply, &QNetworkReply::errorOccurred, this, &accessManager::requestError, Qt::UniqueConnection);
}

void accessManager::showTip(const QString& text)
{
    // The tip bar stays quiet while the connection is lost; keep the tip
    // for when it is back.
    if (m_connectionLost) {
        // The same text is held once, so ten requests dropped while offline for the same reason
        // leave one tip.
        if (!m_heldTips.contains(text))
            m_heldTips.append(text);
        return;
    }
    core::instance()->toolTip(text, true);
}

void accessManager::sslErrors(const QList<QSslError>& errors)
{
    qCCritical(lcNetwork) << "accessManager - sslerrors:" << errors;
}

void accessManager::ownUserIdChanged()
{
    setUserAgent(QStringLiteral(" ") + core::instance()->property("ownUserId").toString());
}

void accessManager::emitConnectionError()
{
    // The flag is set by the queued onConnectionError(), so several failures before that slot runs
    // can each emit the signal. After that it stays quiet until a 2xx reply has cleared the flag.
    if (!m_connectionLost)
        emit connectionError();
}

void accessManager::onConnectionError()
{
    m_connectionLost = true;
}

void accessManager::onConnectionSuccess()
{
    m_connectionLost = false;
    // The list is copied and emptied before anything is shown, so a tip held while these are being
    // shown is kept for the next time and none appears twice.
    const QStringList tips = m_heldTips;
    m_heldTips.clear();
    for (const QString& tip : tips)
        core::instance()->toolTip(tip, true);
}

// Network configuration, proxy and connection state --------------------------

void accessManager::setNetworkProxy(const QString& host, quint16 port, const QString& login, const QString& password)
{
    setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, port, login, password));
    // The websocket does not use this manager's proxy and has to be told separately, if there is
    // one at this time.
    if (::websocket* channel = core::instance()->websocket)
        channel->setProxy(host, port, login, password);
}

void accessManager::setDefaultNetworkProxy()
{
    // DefaultProxy stands for the proxy set for the whole application, which need not mean a
    // direct connection.
    setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    if (::websocket* channel = core::instance()->websocket)
        channel->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
}

// Success means only that a TCP connection to the host and port opened; neither the login nor the
// proxy protocol is tried. Exactly one of the two signals ends a test.
void accessManager::testProxy(const QString& host, quint16 port)
{
    // The proxy host itself is tried, never through a proxy.
    auto* socket = new QTcpSocket(this);
    socket->setProxy(QNetworkProxy::NoProxy);
    auto* limit = new QTimer(socket);
    limit->setSingleShot(true);
    // Connected, error and timeout each hold a copy of the answer function. The flag is shared
    // between them, so the first one wins, and since it is set before abort(), signals caused by
    // the abort are ignored.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [this, socket, answered](bool connected) {
        if (*answered)
            return;
        *answered = true;
        socket->abort();
        socket->deleteLater();
        if (connected)
            emit proxySocketConnected();
        else
            emit proxySocketFailed();
    };
    connect(socket, &QTcpSocket::connected, this, [answer] { answer(true); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [answer] { answer(false); });
    connect(limit, &QTimer::timeout, this, [answer] { answer(false); });
    // Started before the connection, so the limit also covers the name lookup. The timer is a
    // child of the socket and is deleted with it.
    limit->start(qMax(1, m_timings.proxyTestTimeout));
    socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void accessManager::setNetworkState(NetworkState* state)
{
    // Without this a replaced state object would go on calling the slots below. Passing null
    // therefore just detaches the manager.
    if (m_networkState)
        disconnect(m_networkState, nullptr, this, nullptr);
    m_networkState = state;
    if (!state)
        return;
    // Read before the signals are connected, so that the first completed update has something to
    // be compared with.
    m_currentConfiguration = state->defaultConfiguration();
    connect(state, &NetworkState::configurationChanged, this, &accessManager::configurationChanged);
    connect(state, &NetworkState::configurationAdded, this, &accessManager::configurationAdded);
    connect(state, &NetworkState::configurationRemoved, this, &accessManager::configurationRemoved);
    connect(state, &NetworkState::updateCompleted, this, &accessManager::configurationUpdateCompleted);
}

void accessManager::useDefaultConfiguration()
{
    // Accepts the default network silently: the next update with the same default counts as no
    // change, and neither the connection cache nor the lost state is touched.
    if (m_networkState)
        m_currentConfiguration = m_networkState->defaultConfiguration();
}

void accessManager::configurationChanged(const NetworkConfiguration& configuration)
{
    // This slot and the two after it only ask for an update; what changed is decided in
    // configurationUpdateCompleted(). m_networkState is not checked, because the signals are
    // connected only while one is set.
    if (configuration.isValid() && configuration.includes(NetworkConfiguration::Active))
        m_networkState->updateConfigurations();
}

void accessManager::configurationAdded(const NetworkConfiguration& configuration)
{
    if (configuration.includes(NetworkConfiguration::Active))
        m_networkState->updateConfigurations();
}

void accessManager::configurationRemoved(const NetworkConfiguration& configuration)
{
    if (configuration.includes(NetworkConfiguration::Active))
        m_networkState->updateConfigurations();
}

void accessManager::configurationUpdateCompleted()
{
    if (!m_networkState)
        return;
    // The same default network, still active or undefined, leaves both flags false and nothing
    // happens. A different one is a candidate to switch to if it is valid, active or undefined.
    bool raiseError = false;
    bool switchTo = false;
    const NetworkConfiguration next = m_networkState->defaultConfiguration();
    if (next != m_currentConfiguration) {
        if (!m_currentConfiguration.isValid())
            raiseError = true;
        if (next.includes(NetworkConfiguration::Undefined) || next.includes(NetworkConfiguration::Active) ||
            next.isValid())
            switchTo = true;
    } else if (!next.includes(NetworkConfiguration::Undefined) && !next.includes(NetworkConfiguration::Active)) {
        // The network in use has gone down.
        raiseError = true;
    }
    if (switchTo) {
        const int flags = m_networkState->interfaceFlags(next.name);
        // Each bit is a ground for not switching, and the log shows their sum. An interface that
        // is neither up nor running gives 1 + 4 = 5; a running point-to-point link, such as a VPN
        // tunnel, gives 8. That last test is made only for a running interface.
        int reasons = 0;
        if (!(flags & NetworkState::IsUp))
            reasons |= 1;
        if (flags & NetworkState::IsLoopBack)
            reasons |= 2;
        if (!(flags & NetworkState::IsRunning))
            reasons |= 4;
        else if (flags & NetworkState::IsPointToPoint)
            reasons |= 8;
        if (reasons) {
            qCDebug(lcNetwork) << "Skipping change of network configuraiton: Change nr:" << reasons;
        } else {
            // Qt keeps connections open for reuse. Those made over the old network have to go, or
            // later requests could hang on them. When the switch is skipped,
            // m_currentConfiguration stays the same, so the next update sees the difference and
            // tests again.
            clearAccessCache();
            m_currentConfiguration = next;
        }
        // Also after a successful switch: the connection counts as lost until a 2xx reply proves
        // that the new network reaches the service.
        raiseError = true;
    }
    if (raiseError)
        emitConnectionError();
}

// Reply fence ------------------------------------------------------------------

void replyFence::raise()
{
    // Serials only grow, so this one number marks all requests sent so far.
    m_raisedAt = accessManager::instance()->lastRequestSerial();
}

bool replyFence::isStale() const
{
    // Fenced at 8, replies 5 and 8 are stale and 9 is not. 0 means that no reply is being
    // dispatched, and then nothing is stale. The answer holds only within a receiver called
    // directly from dispatch().
    const quint64 serial = accessManager::instance()->replySerial();
    return serial != 0 && serial <= m_raisedAt;
}
