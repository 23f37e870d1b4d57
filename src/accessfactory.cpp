#include "accessfactory.h"

#include <QNetworkAccessManager>

QNetworkAccessManager* accessFactory::create(QObject* parent)
{
    return new QNetworkAccessManager(parent);
}
