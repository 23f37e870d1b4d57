#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include "networkstate.h"

// How long the REST client waits; tests scale these down.
struct restTimings {
    int resendInterval = 1000;   // ms between passes over the resend queue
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
        qint64 failedAt = 0; // ms on the client's monotonic clock
        QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation;
        QNetworkRequest request;
        QVariantMap properties; // every dynamic property of the failed reply
    };

    static accessManager* instance();
    ~accessManager() override;

    QNetworkRequest createApiRequest(const QString& path) const;
    void setAcceptLanguage(QNetworkRequest& request) const;
    QNetworkReply* patch(const QNetworkRequest& request, const QByteArray& body);
    // Sends request and tags its reply with the kind and the context values
    // its reply signal needs; the reply's errors go to the error policy.
    QNetworkReply* sendRequest(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                               const QByteArray& body, int kind, const QVariantMap& properties = QVariantMap());

    void setAccessToken(const QByteArray& token);
    QByteArray accessToken() const;
    void setRefreshToken(const QByteArray& token);
    QByteArray refreshToken() const { return m_refreshToken; }
    void setUserAgent(const QString& suffix);
    QByteArray userAgent() const { return m_userAgent; }

    bool authWaiting() const { return m_authWaiting; }
    void setAuthWaiting(bool value);
    bool refreshInFlight() const { return m_refreshInFlight; }
    bool connectionLost() const { return m_connectionLost; }
    int pendingCount() const { return m_resendQueue.size() + m_waitingForToken.size(); }

    void clearPendingRequests();
    void setTimings(const restTimings& timings);
    restTimings timings() const { return m_timings; }

    // Network configuration, proxy and connection state ---------------------
    Q_INVOKABLE void setNetworkProxy(const QString& host, quint16 port, const QString& login, const QString& password);
    Q_INVOKABLE void setDefaultNetworkProxy();
    // Answers with proxySocketConnected() or proxySocketFailed(), the latter
    // also when no connection is made within the proxy test time.
    Q_INVOKABLE void testProxy(const QString& host, quint16 port);
    // The source of configuration changes; the system's unless a test sets another.
    void setNetworkState(NetworkState* state);
    NetworkConfiguration currentConfiguration() const { return m_currentConfiguration; }
    // Back on the system's default network (before the sign-in refresh grant).
    void useDefaultConfiguration();

    // Grants.
    void authorisationRequest(const QString& login, const QString& password);
    void refreshTokenLoginRequest();
    Q_INVOKABLE void refreshTokenRenewRequest(bool reconnect);

    // Builders the start-up and the post-sign-in loads need.
    Q_INVOKABLE void profileRequest();
    Q_INVOKABLE void userAccountsRequest();
    Q_INVOKABLE void browseQueuesRequest();
    Q_INVOKABLE void browseColorsRequest();
    Q_INVOKABLE void browseIconsRequest();
    Q_INVOKABLE void profileUserIconRequest(const QString& profileId);
    Q_INVOKABLE void callRequest(const QString& accountId, const QString& number);
    Q_INVOKABLE void roomMessageRequest(const QString& roomId, const QString& message);

public slots:
    void emitConnectionError();
    void configurationChanged(const NetworkConfiguration& configuration);
    void configurationAdded(const NetworkConfiguration& configuration);
    void configurationRemoved(const NetworkConfiguration& configuration);
    void configurationUpdateCompleted();

private slots:
    void requestFinished(QNetworkReply* reply);
    void requestError(QNetworkReply::NetworkError error);
    void resendRequest();
    void sslErrors(const QList<QSslError>& errors);
    void ownUserIdChanged();
    void onConnectionError();
    void onConnectionSuccess();

signals:
    void connectionError();
    void connectionSuccess();
    void authWaitingChanged();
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
    void sipSettingsFinished(QByteArray buff);                                                             // 34
    void downloadRecordingFinished(QByteArray buff, QString id, QString path, bool autoplay);              // 35
    void downloadVoicemailFinished(QByteArray buff, QString id, QString path, bool autoplay);              // 36
    void browseProfilesFinished(QByteArray buff);                                                          // 38
    void browseSchedulesFinished(QByteArray buff, QString userId, QDateTime startDate, QDateTime endDate); // 39
    void profileUserIconFinished(QByteArray buff, QString profileId);                                      // 44
    void browseQueuesFinished(QByteArray buff);                                                            // 45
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

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    accessManager();
    void dispatch(int kind, const QByteArray& body, QNetworkReply* reply);
    pendingRequest pendingFrom(QNetworkReply* reply) const;
    void resend(const pendingRequest& entry);
    void renewalFailed(QNetworkReply* reply);
    void waitForRenewal(QNetworkReply* reply);
    void releaseWaitingRequests(bool tokenChanged);
    void showTip(const QString& text);
    qint64 now() const { return m_clock.elapsed(); }

    QByteArray m_refreshToken;
    QByteArray m_userAgent;
    QList<pendingRequest> m_resendQueue;
    QTimer m_resendTimer;
    bool m_connectionLost = false;
    QHash<QString, QByteArray> m_languageCodes;
    bool m_authWaiting = false;
    bool m_refreshInFlight = false;

    // One token renewal at a time: requests refused with 401 wait here for it.
    QList<pendingRequest> m_waitingForToken;
    bool m_renewalOutstanding = false;
    bool m_renewalReconnect = false;
    QStringList m_heldTips; // shown once the connection is back
    restTimings m_timings;
    QElapsedTimer m_clock;

    NetworkState* m_networkState = nullptr;
    NetworkConfiguration m_currentConfiguration;
};
