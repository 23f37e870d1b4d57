#pragma once

#include <QQmlNetworkAccessManagerFactory>

// Makes the network access managers of the QML engine.
class accessFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};
