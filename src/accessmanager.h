/*
 * Declares an asynchronous HTTP client for sign-in, directory, chat, history, call control and
 * updates. Its request methods return nothing about the outcome: the answer comes later as a
 * signal, so a receiver has to be connected before the reply arrives. Ids and flags that the
 * answer needs travel with the reply and come out again as signal arguments. Failed requests can
 * wait as value copies in two lists, one for resending and one for a new access token. A monotonic
 * clock dates those copies, and serial numbers link an answer to its request.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include "networkstate.h"

// A forward declaration is enough because callTab appears here only as a reference parameter; code
// that uses its members needs the full definition.
class callTab;

// How long the REST client waits; tests scale these down.
struct restTimings {
    // With the defaults, a request that keeps failing gets about fifteen passes (15000 / 1000)
    // before replayLimit applies. Raising this interval above replayLimit could let a call or chat
    // post expire before its first resend.
    int resendInterval = 1000;   // ms between passes over the resend queue
    // Bounds how late a command may still take effect: a call placed or a message posted long
    // after the user asked for it would come as a surprise. Plain reads carry no such risk.
    int replayLimit = 15000;     // ms after which call control and chat posts are no longer resent
    int transferTimeout = 30000; // ms a request may stall before it is abandoned
    // ms a proxy test waits for the connection
    int proxyTestTimeout = 10000;
};

// The one REST client, seen by QML as "network". Every reply comes back
// through requestFinished, which emits the reply signal of its request kind
// ("requestType"); failures go through requestError.
class accessManager : public QNetworkAccessManager {
    Q_OBJECT
    Q_PROPERTY(bool authWaiting READ authWaiting WRITE setAuthWaiting NOTIFY authWaitingChanged)
public:
    // One queued request.
    struct pendingRequest {
        // Comparable only with now(), not with wall-clock time. For example, with failedAt 4000
        // and now() 19500 the entry is 15500 ms old, which is past the default replayLimit of
        // 15000.
        qint64 failedAt = 0; // ms on the client's monotonic clock
        // PATCH has no value of its own in this enum; Qt files it under CustomOperation, so the
        // operation alone does not tell which verb to send again.
        QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation;
        QNetworkRequest request;
        // The struct has no separate field for the body, the kind or the context ids. What a
        // resend needs beyond the operation and the request therefore has to be set as a dynamic
        // property on the reply, or it is lost when the reply goes.
        QVariantMap properties; // every dynamic property of the failed reply
    };

    // Marks a request that must leave without the bearer token even when it
    // goes to the API host (the update portal and installer downloads).
    static constexpr QNetworkRequest::Attribute withoutBearerAttribute =
        QNetworkRequest::Attribute(QNetworkRequest::User + 1);

    // The constructor is private, so other classes get the client here. Sharing one object matters
    // because the tokens, both waiting lists and the serial counter are its members or state; a
    // second client would know nothing of them.
    static accessManager* instance();
    ~accessManager() override;

    // Returned by value, so a caller can add headers or attributes to its copy before sending
    // without affecting other requests.
    QNetworkRequest createApiRequest(const QString& path) const;
    // Changes the caller's request in place. Call it before sending: Qt works on the request as it
    // was when handed over, and later changes to the object do not reach the wire.
    void setAcceptLanguage(QNetworkRequest& request) const;
    QNetworkReply* patch(const QNetworkRequest& request, const QByteArray& body);
    // Sends request and tags its reply with the kind and the context values
    // its reply signal needs; the reply's errors go to the error policy.
    QNetworkReply* sendRequest(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                               const QByteArray& body, int kind, const QVariantMap& properties = QVariantMap());

    // Replacing the token does not alter requests that are already on their way. Those may still
    // be refused with 401, which is why refused requests have a waiting list of their own.
    void setAccessToken(const QByteArray& token);
    // Unlike the refresh token, this value has no field in the class, so both accessors are
    // defined out of line; change the token through the setter only.
    QByteArray accessToken() const;
    void setRefreshToken(const QByteArray& token);
    QByteArray refreshToken() const { return m_refreshToken; }
    void setUserAgent(const QString& suffix);
    QByteArray userAgent() const { return m_userAgent; }

    bool authWaiting() const { return m_authWaiting; }
    // QML bindings on authWaiting are re-evaluated when authWaitingChanged is emitted. Writing
    // m_authWaiting elsewhere without that signal would leave the interface showing the old state.
    void setAuthWaiting(bool value);
    // Reports m_refreshInFlight alone. A token renewal is tracked separately in
    // m_renewalOutstanding, so false here does not mean that no renewal is running.
    bool refreshInFlight() const { return m_refreshInFlight; }
    bool connectionLost() const { return m_connectionLost; }
    // Adds both lists: two requests waiting to be resent and three waiting for a token give 5.
    // Requests currently on the network are not counted, so 0 does not mean the client is idle.
    int pendingCount() const { return m_resendQueue.size() + m_waitingForToken.size(); }

    void clearPendingRequests();
    // Because timings() returns a copy, changing one value takes three steps: read the copy,
    // modify it, and pass it back here. Modifying the copy alone has no effect on the client.
    void setTimings(const restTimings& timings);
    restTimings timings() const { return m_timings; }

    // Ties each reply to the request that caused it: every request carries a
    // serial number, kept when it is sent again. While a reply signal is
    // emitted, replySerial() is the serial of the request it answers, and 0
    // outside a reply.
    quint64 lastRequestSerial() const { return m_lastSerial; }
    // Read lastRequestSerial() right after starting a request and compare it in the slot: if it
    // was 7, a signal arriving with replySerial() 6 answers an older request. The slot must be
    // connected directly, since a queued one runs after the emission, when this value is 0 or
    // belongs to another reply.
    quint64 replySerial() const { return m_replySerial; }

    // Network configuration, proxy and connection state ---------------------
    Q_INVOKABLE void setNetworkProxy(const QString& host, quint16 port, const QString& login, const QString& password);
    // Also the way back from setNetworkProxy(), whose setting would otherwise stay in force for
    // later requests.
    Q_INVOKABLE void setDefaultNetworkProxy();
    // Answers with proxySocketConnected() or proxySocketFailed(), the latter
    // also when no connection is made within the proxy test time.
    Q_INVOKABLE void testProxy(const QString& host, quint16 port);
    // The source of configuration changes; the system's unless a test sets another.
    void setNetworkState(NetworkState* state);
    // Returns a copy, which does not follow later network changes; ask again after a configuration
    // slot has run rather than keeping it.
    NetworkConfiguration currentConfiguration() const { return m_currentConfiguration; }
    // Back on the system's default network (before the sign-in refresh grant).
    void useDefaultConfiguration();

    // Grants and the own user.
    void authorisationRequest(const QString& login, const QString& password);
    // Starts the sign-in grant answered by refreshTokenLoginFinished (kind 2). The renewal below
    // is a separate kind, 82, with its own signal, so a receiver of one does not hear the other.
    void refreshTokenLoginRequest();
    // The reconnect flag comes back unchanged in meaning through refreshTokenRenewFinished, so the
    // receiver can tell why the token was renewed without keeping that state itself.
    Q_INVOKABLE void refreshTokenRenewRequest(bool reconnect);
    // Without Q_INVOKABLE this and similar methods can be called from C++ only; QML would fail at
    // run time, not at build time, when it tried.
    void profileRequest();
    void userRequest(const QString& userId);
    void userProfileRequest(const QString& userId, const QString& profileId, bool updateSchedules);
    Q_INVOKABLE void patchProfileRequest(const QString& id, const QVariantMap& data);
    void uploadAvatarRequest(const QByteArray& content, const QByteArray& fileName);
    Q_INVOKABLE void patchAvatarRequest(const QString& id, bool activate);
    void avatarDownloadRequest(const QString& userId, const QString& avatarId);
    Q_INVOKABLE void browseAvatarsRequest(const QString& userId);
    Q_INVOKABLE void removeAvatarRequest(const QString& userId, const QString& avatarId);
    // Mind the order: creation takes type before field, whereas deleteUserField() takes the field
    // id before the type. All are QString, so swapped arguments compile without complaint. The
    // contact versions follow the same pattern.
    Q_INVOKABLE void createUserField(const QString& userId, const QString& type, const QString& field);
    Q_INVOKABLE void createContactField(const QString& contactId, const QString& type, const QString& field);
    Q_INVOKABLE void deleteUserField(const QString& userId, const QString& fieldId, const QString& type);
    Q_INVOKABLE void deleteContactField(const QString& contactId, const QString& fieldId, const QString& type);

    // Directory, favourites, presence profiles, schedules, colours and icons.
    void browseContactsRequest();
    void browseUsersRequest();
    void contactRequest(const QString& contactId);
    // The name and callId return with createContactFinished, so the receiver can connect the new
    // contact to the call it was created from. The owner id is not among the signal's arguments.
    Q_INVOKABLE void createContactRequest(const QString& name, const QString& ownerId, const QJsonArray& fields,
                                          const QString& callId);
    void patchContactRequest(const QString& contactId, const QVariantMap& data);
    void removeContactRequest(const QString& contactId);
    void addUserToFavouritesRequest(const QString& userId);
    void addContactToFavouritesRequest(const QString& contactId);
    void removeUserFromFavouritesRequest(const QString& userId);
    void removeContactFromFavouritesRequest(const QString& contactId);
    void browseProfilesRequest();
    Q_INVOKABLE void activateProfileRequest(const QString& profileId);
    Q_INVOKABLE void browseSchedulesRequest(const QString& userId, const QDateTime& startDate,
                                            const QDateTime& endDate);
    // A schedule can be added only to a calendar whose id is known. That is why scheduleData is
    // handed back by createCalendarFinished along with the reply: the receiver can take the new id
    // from there and go on to addScheduleRequest().
    void createCalendarRequest(const QString& profileId, const QString& name, const QVariant& scheduleData);
    Q_INVOKABLE void addScheduleRequest(const QString& calendarId, const QString& profileId, const QVariant& data);
    void patchScheduleRequest(const QString& oldCalendarId, const QString& newCalendarId, const QString& profileId,
                              const QString& scheduleId, const QVariantMap& data);
    Q_INVOKABLE void removeScheduleRequest(const QString& calendarId, const QString& scheduleId);
    Q_INVOKABLE void deleteScheduleAt(const QString& scheduleId);
    void browseColorsRequest();
    void browseIconsRequest();
    void iconDownloadRequest(const QString& url, const QString& iconId);
    void profileUserIconRequest(const QString& profileId);

    // History, recordings, voicemail, chat and queues.
    void roomsListRequest();
    void roomReadRequest(const QString& roomId);
    Q_INVOKABLE void roomLatestMessagesRequest(const QString& roomId, uint from);
    Q_INVOKABLE void roomMessageRequest(const QString& roomId, const QString& message);
    Q_INVOKABLE void chatRequest(const QString& userId);
    Q_INVOKABLE void inviteToChatRoom(const QString& roomId, const QString& userId);
    Q_INVOKABLE void leaveRoomRequest(const QString& roomId, const QString& userId);
    // Both parameters are int and the limit comes first; browseHistoryRequest(50, 0) asks for 50
    // entries from position 0, and swapping them would compile just as well.
    void browseHistoryRequest(int limit, int from);
    void removeHistoryEntryRequest(const QString& id);
    void clearHistoryRequest();
    Q_INVOKABLE void browseRecordingsRequest(uint page);
    void recordingRequest(const QString& recordingId);
    // The signal returns id before path, the reverse of the order here, and both are QString, so a
    // slot with them swapped compiles and mixes them up. The mp3 choice is not returned.
    void downloadRecordingRequest(const QString& path, const QString& id, bool mp3, bool autoplay);
    void removeRecordingRequest(const QString& id);
    void clearRecordingsRequest();
    Q_INVOKABLE void browseMailboxRequest();
    Q_INVOKABLE void browseVoicemailsRequest(const QString& mailboxId, uint page);
    // downloadVoicemailFinished carries id and path but no mailbox id, so a receiver that needs
    // the mailbox has to find it from the voicemail id.
    void downloadVoicemailRequest(const QString& mailboxId, const QString& path, const QString& id, bool mp3,
                                  bool autoplay);
    void removeVoicemailRequest(const QString& mailboxId, const QString& id);
    void clearVoicemailsRequest(const QString& mailboxId);
    Q_INVOKABLE void browseQueuesRequest();
    void browseCallersRequest(const QString& queueId);
    void browseMembersRequest(const QString& queueId);
    void addQueueMemberRequest(const QString& queueId, const QString& userKey);
    void removeQueueMemberRequest(const QString& queueId, const QString& memberId);
    void pauseQueueMemberRequest(const QString& queueId, const QString& memberId, bool paused);
    Q_INVOKABLE void answerCallerRequest(const QString& queueId, const QString& callerId);

    // Update portal and password.
    Q_INVOKABLE void updatesCheckRequest(const QString& branch, bool forced);
    Q_INVOKABLE void releaseNotesRequest(const QString& branch, bool showUpdateWindow = true);
    Q_INVOKABLE void downloadUpdateRequest(const QString& version, const QString& branch, const QString& fileUrl,
                                           const QString& fileName);
    void cancelUpdateDownload();
    bool updateCancelled() const { return m_updateCancelled; }
    Q_INVOKABLE void testPassword(const QString& password);
    Q_INVOKABLE void changePasswordRequest(const QString& password);

    // Call control, accounts and provisioning.
    void userAccountsRequest();
    void sipSettingsRequest();
    void browseUserCallsRequest();
    void cidListRequest();
    Q_INVOKABLE void setCidRequest(const QString& cid);
    // QML picks between the two overloads by the number of arguments: callRequest("101") uses the
    // default account, while callRequest(accountId, "101") names one. Another overload with one or
    // two arguments would make that choice ambiguous.
    Q_INVOKABLE void callRequest(const QString& accountId, const QString& number);
    // The softphone when the default account is its own, else the service.
    Q_INVOKABLE void callRequest(const QString& number);
    Q_INVOKABLE void answerWithDefaultDevice(const QString& callTabId);
    // The default argument lets QML call this with no channel at all; an empty channelId is
    // therefore a normal input here and has to stay supported.
    Q_INVOKABLE void answerCallRequest(const QString& channelId = QString());
    Q_INVOKABLE void hangupCallRequest(const QString& channelId);
    // Takes the tab by reference, so a caller must have a live tab, and the method is free to
    // update it. It is reachable from C++ only.
    void callHoldRequest(callTab& tab, bool yes);
    Q_INVOKABLE void startRecordingRequest(const QString& channelId);
    Q_INVOKABLE void stopRecordingRequest(const QString& recordingId);
    Q_INVOKABLE void blindTransferRequest(const QString& channelId, const QString& number);
    Q_INVOKABLE void startAtxferRequest(const QString& channelId, const QString& number);
    Q_INVOKABLE void makeAtxferRequest(const QString& channelId);
    Q_INVOKABLE void cancelAtxferRequest(const QString& channelId);
    Q_INVOKABLE void mergeChannelsRequest(const QString& firstChannelId, const QString& secondChannelId);
    Q_INVOKABLE void waitOnUser(const QString& channelId, const QString& userId);
    Q_INVOKABLE void pickupCallRequest(const QString& userId);
    Q_INVOKABLE void playDtmfRequest(const QString& channelId, const QString& button);
    Q_INVOKABLE void moveToAccountRequest(const QString& channelId, const QString& accountId);

public slots:
    void emitConnectionError();
    void configurationChanged(const NetworkConfiguration& configuration);
    void configurationAdded(const NetworkConfiguration& configuration);
    void configurationRemoved(const NetworkConfiguration& configuration);
    void configurationUpdateCompleted();

private slots:
    // Matches the manager's finished(QNetworkReply*) signal, which Qt emits for failed replies as
    // well as successful ones. A reply arriving here is therefore not proof of success; its error
    // has to be looked at before the body is passed on.
    void requestFinished(QNetworkReply* reply);
    // Receives only the error code, so the reply itself has to come from sender(); a direct call
    // would have none. Qt normally emits finished after the error, so the same reply can still
    // reach requestFinished, and neither slot may delete it immediately.
    void requestError(QNetworkReply::NetworkError error);
    void resendRequest();
    // Has the signature of the reply's signal and hides the manager's own sslErrors signal, which
    // also passes the reply. To connect to that one, write QNetworkAccessManager::sslErrors
    // explicitly.
    void sslErrors(const QList<QSslError>& errors);
    void ownUserIdChanged();
    // Qt passes -1 as bytesTotal when the server gives no size, so a percentage cannot be computed
    // in every case. The signal downloadingUpdateProgress passes on the received count only.
    void updateDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void updateDownloadProgressFinished();
    void onConnectionError();
    void onConnectionSuccess();

signals:
    void connectionError();
    void connectionSuccess();
    void authWaitingChanged();
    // When authorisationUnanswered comes as well, it comes first. A directly connected receiver
    // can note it there and, on this signal, tell an unreachable service from rejected
    // credentials.
    void authorisationFailed(QByteArray buff);
    // Just before authorisationFailed when the password grant got no answer
    // at all (no network, service unreachable).
    void authorisationUnanswered();
    void proxySocketConnected();
    void proxySocketFailed();

    // Reply signals, by request kind.
    void authorisationFinished(QByteArray buff);                                                           // 0
    void refreshTokenLoginFinished(QByteArray buff);                                                       // 2
    void browseContactsFinished(QByteArray buff);                                                          // 3
    void browseUsersFinished(QByteArray buff);                                                             // 4
    void profileFinished(QByteArray buff);                                                                 // 5
    void avatarUploadFinished(QByteArray buff);                                                            // 6
    void patchAvatarFinished(QString avatarId, bool active);                                               // 7
    void avatarDownloadFinished(QByteArray buff, QString userId, QString avatarId);                        // 9
    void roomsListFinished(QByteArray buff);                                                               // 10
    // Two kinds share this signal. A receiver that has to tell 11 from 12 cannot do so from the
    // arguments and needs replySerial().
    void roomMessagesListFinished(QByteArray buff, QString roomId);                                        // 11, 12
    void roomMessageFinished(QByteArray buff, QString roomId);                                             // 13
    void createRoomFinished(QByteArray buff);                                                              // 14
    void roomReadFinished(QByteArray buff);                                                                // 15
    void createContactFinished(QByteArray buff, QString contactName, QString callId);                      // 20
    void userAccountsFinished(QByteArray buff);                                                            // 25
    void browseMailboxFinished(QByteArray buff);                                                           // 26
    void browseVoicemailsFinished(QByteArray buff);                                                        // 27
    void browseHistoryFinished(QByteArray buff);                                                           // 28
    void browseRecordingsFinished(QByteArray buff);                                                        // 29
    void recordingFinished(QByteArray buff);                                                               // 30
    // Deletions the service has confirmed; the lists drop their rows only then.
    void removeHistoryEntryFinished(QString id);                                                           // 31
    void removeRecordingFinished(QString id);                                                              // 32
    void removeVoicemailFinished(QString mailboxId, QString id);                                           // 33
    void clearHistoryFinished();                                                                           // 84
    void clearVoicemailsFinished(QString mailboxId);                                                       // 85
    void clearRecordingsFinished();                                                                        // 86
    void sipSettingsFinished(QByteArray buff);                                                             // 34
    void downloadRecordingFinished(QByteArray buff, QString id, QString path, bool autoplay);              // 35
    void downloadVoicemailFinished(QByteArray buff, QString id, QString path, bool autoplay);              // 36
    void browseProfilesFinished(QByteArray buff);                                                          // 38
    void browseSchedulesFinished(QByteArray buff, QString userId, QDateTime startDate, QDateTime endDate); // 39
    void profileUserIconFinished(QByteArray buff, QString profileId);                                      // 44
    void browseQueuesFinished(QByteArray buff);                                                            // 45
    // The queue id precedes the body here and in browseMembersFinished, while most reply signals
    // put the body first; slots have to follow this order.
    void browseCallersFinished(QString queueId, QByteArray buff);                                          // 46
    void browseMembersFinished(QString queueId, QByteArray buff);                                          // 47
    void startRecordingFinished(QByteArray buff, QString channelId);                                       // 54
    void contactFinished(QByteArray buff);                                                                 // 56
    void userFinished(QByteArray buff);                                                                    // 60
    void callFinished(QString number);                                                                     // 61
    void browseUserCallsFinished(QByteArray buff);                                                         // 62
    void cidListFinished(QByteArray buff);                                                                 // 69
    void createCalendarFinished(QByteArray buff, QVariant scheduleData);                                   // 71
    void editScheduleFinished(QString calendarId, QString profileId);                                      // 72
    void userProfileFinished(QByteArray buff, QString userId, QString profileId, bool updateSchedules);    // 80
    void refreshTokenRenewFinished(QByteArray buff, bool reconnect);                                       // 82
    void roomLeaveFinished(QString roomId, QString userId);                                                // 87
    void updatesCheckingFinished(QByteArray buff, QString branch, bool forced);                            // 89
    void releaseNotesFinished(QByteArray buff, QString branch, bool showUpdateWindow);                     // 90
    void addContactToFavouritesFinished(QString contactId);                                                // 93
    void addUserToFavouritesFinished(QString userId);                                                      // 94
    void removeUserFromFavouritesFinished(QString userId);                                                 // 95
    void removeContactFromFavouritesFinished(QString contactId);                                           // 96
    void browseColorsFinished(QByteArray buff);                                                            // 97
    void browseIconsFinished(QByteArray buff);                                                             // 98
    void iconDownloadFinished(QByteArray buff, QString iconId);                                            // 99
    void browseAvatarsFinished(QByteArray buff, QString userId);                                           // 100
    void removeAvatarFinished(QString userId, QString avatarId);                                           // 101
    void testPasswordFinished(QByteArray buff);                                                            // 102
    // The service took the new password (103).
    void changePasswordFinished();
    // A password test or change that failed or was refused; nothing is sent again.
    void passwordRequestFailed(QString message);

    // The installer download (91).
    void downloadingUpdateProgress(qlonglong bytesReceived);
    void updateDownloadFinished(QString branch, QString version, QString fileName);

protected:
    // Qt's get(), post() and the other send methods all end in this virtual, so a rule applied
    // here reaches every request of this manager. The request is const and must be copied to be
    // changed, and outgoingData is null for requests without a body.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    accessManager();
    // The body comes as an argument because a reply is a sequential device: once read, its data is
    // gone, and a second readAll() would return nothing. Read it once and pass it along. A new
    // kind needs its number, its signal and its case here to agree.
    void dispatch(int kind, const QByteArray& body, QNetworkReply* reply);
    // Copies what is needed out of the reply, so the entry stays usable after the reply has been
    // deleted.
    pendingRequest pendingFrom(QNetworkReply* reply) const;
    void resend(const pendingRequest& entry);
    void grantFailed(QNetworkReply* reply);
    void renewalFailed(QNetworkReply* reply);
    void waitForRenewal(QNetworkReply* reply);
    // The flag separates the two ends of a renewal: with a new token the waiting requests have a
    // chance to succeed, without one repeating them would only bring another 401.
    void releaseWaitingRequests(bool tokenChanged);
    void showTip(const QString& text);
    // Standard API requests: form Content-Type, user agent, languages and the bearer.
    QNetworkReply* apiGet(const QString& path, int kind, const QVariantMap& properties = QVariantMap());
    // Deletions carry no body, so the ids needed by signals such as removeVoicemailFinished have
    // to be given in properties; the service's answer is not passed on by those signals.
    QNetworkReply* apiDelete(const QString& path, int kind, const QVariantMap& properties = QVariantMap());
    QNetworkReply* apiPost(const QString& path, const QByteArray& body, int kind,
                           const QVariantMap& properties = QVariantMap());
    QNetworkReply* apiPatch(const QString& path, const QByteArray& body, int kind,
                            const QVariantMap& properties = QVariantMap(), bool contentLength = true);
    // Images and icons: only the user agent and the bearer; failures are dropped.
    QNetworkReply* imageGet(const QString& path, int kind, const QVariantMap& properties);
    // Update portal and installer: no bearer, whatever the host.
    QNetworkRequest portalRequest(const QUrl& url) const;
    // Modifies the request passed in, so it must run before sending. A request resent after a
    // renewal needs the current token, not the one stored in its old header.
    void authorize(QNetworkRequest& request) const;
    void passwordFailed(QNetworkReply* reply, QNetworkReply::NetworkError error);
    bool writeUpdateChunk(QNetworkReply* reply);
    // Milliseconds since m_clock was started, unaffected by changes to the system time. The clock
    // must be started before the first call, as an unstarted QElapsedTimer gives no meaningful
    // value.
    qint64 now() const { return m_clock.elapsed(); }

    QByteArray m_refreshToken;
    QByteArray m_userAgent;
    // Entries are independent of any live reply and survive the connection loss that put them
    // here; pendingCount() includes them.
    QList<pendingRequest> m_resendQueue;
    QTimer m_resendTimer;
    bool m_connectionLost = false;
    QHash<QString, QByteArray> m_languageCodes;
    bool m_authWaiting = false;
    bool m_refreshInFlight = false;

    // One token renewal at a time: requests refused with 401 wait here for it.
    QList<pendingRequest> m_waitingForToken;
    // Guards against parallel renewals: if three requests are refused with 401 together, one
    // renewal should run while all three wait, since each further one could invalidate the token
    // just obtained.
    bool m_renewalOutstanding = false;
    bool m_renewalReconnect = false;
    QStringList m_heldTips; // shown once the connection is back
    restTimings m_timings;
    QElapsedTimer m_clock;
    // Starts at 0, the value replySerial() uses for "no reply", so numbering has to begin above it
    // for the two to stay distinct.
    quint64 m_lastSerial = 0;
    quint64 m_replySerial = 0;

    // The installer download: one at a time.
    QFile m_updateFile;
    bool m_updateCancelled = false;
    // A QPointer turns null when the reply is destroyed, so a late cancel can test it instead of
    // touching a deleted object.
    QPointer<QNetworkReply> m_updateReply;
    // Null until a source is set, so it must be checked or assigned before use.
    NetworkState* m_networkState = nullptr;
    NetworkConfiguration m_currentConfiguration;
};

