#pragma once

#include "accessmanager.h"
#include "deployment.h"
#include "localservice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The local service on 127.0.0.1 in this process, its CA and deployment file
// in a temporary folder that RAVU_DEPLOYMENT names, and a stand-in for the
// sign-in controller that hands every token reply to the REST client.
class restFixture {
public:
    // The REST client's resend interval, replay limit and transfer timeout
    // scaled down for tests.
    static void useTestTimings() { accessManager::instance()->setTimings({100, 1000, 5000}); }

    bool start(int keepAliveSeconds = 1)
    {
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<QNetworkReply*>();
        if (!dir.isValid())
            return false;
        ravuservice::Settings settings;
        settings.stateDir = dir.filePath(QStringLiteral("service"));
        settings.demoPassword = QStringLiteral("demo-pass&=+%");
        settings.keepAliveSeconds = keepAliveSeconds;
        service = std::make_unique<ravuservice::LocalService>(settings);
        QString error;
        if (!service->start(&error)) {
            qWarning() << "service did not start:" << error;
            return false;
        }
        qputenv("RAVU_DEPLOYMENT", service->deploymentFile().toLocal8Bit());
        if (deployment::instance().apiBaseUrl() != QUrl(service->baseUrl())) {
            qWarning() << "the deployment was read before the service wrote it";
            return false;
        }
        accessManager* network = accessManager::instance();
        const auto takeTokens = [network](const QByteArray& body) {
            const QJsonObject object = QJsonDocument::fromJson(body).object();
            if (object.isEmpty() || object.contains(QStringLiteral("error")))
                return;
            network->setAccessToken(object.value(QStringLiteral("access_token")).toString().toUtf8());
            const QString refresh = object.value(QStringLiteral("refresh_token")).toString();
            if (!refresh.isEmpty())
                network->setRefreshToken(refresh.toUtf8());
        };
        QObject::connect(network, &accessManager::authorisationFinished, network, takeTokens);
        QObject::connect(network, &accessManager::refreshTokenLoginFinished, network, takeTokens);
        QObject::connect(network, &accessManager::refreshTokenRenewFinished, network,
                         [takeTokens](const QByteArray& body, bool) { takeTokens(body); });
        return true;
    }

    // Signs the demo user in with the password grant.
    bool signIn()
    {
        accessManager* network = accessManager::instance();
        QSignalSpy finished(network, &accessManager::authorisationFinished);
        network->authorisationRequest(service->demoLogin(), service->demoPassword());
        return finished.wait(5000) && network->accessToken() == service->latestAccessToken();
    }

    QTemporaryDir dir;
    std::unique_ptr<ravuservice::LocalService> service;
};
