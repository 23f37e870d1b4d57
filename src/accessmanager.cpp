#include "accessmanager.h"

#include <QNetworkProxy>

accessManager* accessManager::instance()
{
    static accessManager instance;
    return &instance;
}

accessManager::accessManager() : QObject(nullptr) {}

void accessManager::setNetworkProxy(const QString& host, quint16 port, const QString& login,
                                    const QString& password)
{
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, host, port, login, password);
    m_manager.setProxy(proxy);
}

void accessManager::setDefaultNetworkProxy()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
}

void accessManager::clearPendingRequests() {}
void accessManager::browseIconsRequest() {}
void accessManager::browseColorsRequest() {}
void accessManager::userAccountsRequest() {}
void accessManager::browseQueuesRequest() {}
void accessManager::profileRequest() {}
void accessManager::refreshTokenRenewRequest(bool) {}
