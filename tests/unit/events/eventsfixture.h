/*
 * Runs the local service inside the test process and points the client at it, so tests can drive
 * real requests and then inspect what arrived. start() must have returned true before channel(),
 * count() or apiRequests() are used, since they go through a service pointer that is null until
 * then. The two fake windows are plain QObjects with properties and signals, so controllers can
 * work on them without a QML engine.
 */
#pragma once

#include "accessmanager.h"
#include "core.h"
#include "deployment.h"
#include "eventchannel.h"
#include "localservice.h"
#include "memorysecretstore.h"
#include "settings.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the sign-in controller reads and writes on the QML sign-in window.
class fakeSignInWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool knownLogin MEMBER knownLogin)
    Q_PROPERTY(QString avatarLocation MEMBER avatarLocation)
    Q_PROPERTY(bool authFailed MEMBER authFailed)
    Q_PROPERTY(bool connectionFailed MEMBER connectionFailed)
    Q_PROPERTY(bool visible MEMBER visible)
public:
    bool knownLogin = false;
    QString avatarLocation;
    bool authFailed = false;
    bool connectionFailed = false;
    bool visible = false;

signals:
    // Nothing here emits these; a test does, to play the user's part.
    void loginClicked();
    void restartRequest();
};

// The QML main window as the native controllers see it.
class fakeRoot : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* authorisationWindow MEMBER window NOTIFY authorisationWindowChanged)
    Q_PROPERTY(int unreadChatMessages MEMBER unreadChatMessages)
    Q_PROPERTY(bool visible MEMBER visible)
public:
    fakeSignInWindow signInWindow;
    // Writing this through the authorisationWindow property emits authorisationWindowChanged when
    // the value differs; assigning the field directly emits nothing.
    QObject* window = &signInWindow;
    int unreadChatMessages = 0;
    bool visible = true;

signals:
    void reconnect();
    void logout();
    void authorisationWindowChanged();
};

// The local service in this process with its event channel, the client
// pointed at it through RAVU_DEPLOYMENT, and secrets kept in memory.
class eventsFixture {
public:
    bool start()
    {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<QNetworkReply*>();
        // The store is a member of the fixture, so the fixture must outlive everything that uses
        // SecretStore.
        SecretStore::setInstance(&secrets);
        if (!dir.isValid())
            return false;
        ravuservice::Settings settings;
        settings.stateDir = dir.filePath(QStringLiteral("service"));
        // These characters have a meaning in form encoding, so a login works only if they are
        // escaped and decoded exactly once: a bare %42 would arrive as B.
        settings.demoPassword = QStringLiteral("pass&word=+%42");
        settings.keepAliveSeconds = 1;
        service = std::make_unique<ravuservice::LocalService>(settings);
        QString error;
        if (!service->start(&error)) {
            qWarning() << "service did not start:" << error;
            return false;
        }
        // Must come after the service has started and before the first use of
        // deployment::instance(). The comparison below detects a deployment already loaded from
        // elsewhere.
        qputenv("RAVU_DEPLOYMENT", service->deploymentFile().toLocal8Bit());
        if (deployment::instance().apiBaseUrl() != QUrl(service->baseUrl()) ||
            deployment::instance().eventsPort() != channel()->port()) {
            qWarning() << "the deployment was read before the service wrote it";
            return false;
        }
        return true;
    }

    ravuservice::EventChannel* channel() const { return service->eventChannel(); }

    int count(const char* method, const char* path) const
    {
        return service->count(QString::fromLatin1(method), QString::fromLatin1(path));
    }

    // Paths of the API requests in the order they arrived, without the grants.
    QStringList apiRequests() const
    {
        QStringList paths;
        const QList<ravuservice::RecordedRequest> requests = service->requests();
        // Entries read "METHOD /path". Only paths that begin with /oauth2/ are left out.
        for (const ravuservice::RecordedRequest& request : requests)
            if (!request.path.startsWith(QLatin1String("/oauth2/")))
                paths.append(request.method + QLatin1Char(' ') + request.path);
        return paths;
    }

    // Static, so it can run before a fixture exists. It leaves the secret store alone.
    static void clearSessionSettings()
    {
        const char* const keys[] = {"authorisation/savePassword", "authorisation/loginAutomatically",
                                    "authorisation/refreshToken", "profile/profileId",
                                    "profile/avatarId",           "profile/profileName",
                                    "profile/profileSurname",     "profile/profileTextNote"};
        for (const char* key : keys)
            removeSetting(QLatin1String(key));
        syncSettings();
    }

    MemorySecretStore secrets;
    QTemporaryDir dir;
    // Declared last and so destroyed first: the service is gone before the directory that holds
    // its state is removed.
    std::unique_ptr<ravuservice::LocalService> service;
};
