#pragma once

#include <QNetworkAccessManager>
#include <QObject>

// The one REST client, seen by QML as "network".
class accessManager : public QObject {
    Q_OBJECT
public:
    static accessManager* instance();

    void setNetworkProxy(const QString& host, quint16 port, const QString& login, const QString& password);
    void setDefaultNetworkProxy();
    void clearPendingRequests();

    Q_INVOKABLE void browseIconsRequest();
    Q_INVOKABLE void browseColorsRequest();
    Q_INVOKABLE void userAccountsRequest();
    Q_INVOKABLE void browseQueuesRequest();
    Q_INVOKABLE void profileRequest();
    Q_INVOKABLE void refreshTokenRenewRequest(bool reconnect);

signals:
    void connectionError();
    void connectionSuccess();

private:
    accessManager();
    QNetworkAccessManager m_manager;
};
