#include "accessfactory.h"

#include "bearertoken.h"
#include "deployment.h"

#include <QNetworkRequest>

QNetworkAccessManager* accessFactory::create(QObject* parent)
{
    return new qmlAccessManager(parent);
}

QNetworkReply* qmlAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                               QIODevice* outgoingData)
{
    // Read on whatever thread this manager lives on: only the token holder
    // and the deployment, which is fixed at start, are touched.
    const deployment& current = deployment::instance();
    const QByteArray token = bearerToken::value();
    const bool toApi = current.isApiUrl(request.url());
    const bool https = request.url().scheme() == QLatin1String("https");
    if ((token.isEmpty() || !toApi) && !https)
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    QNetworkRequest copy(request);
    if (!token.isEmpty() && toApi)
        copy.setRawHeader("Authorization", "Bearer " + token);
    if (https)
        copy.setSslConfiguration(current.restConfiguration());
    return QNetworkAccessManager::createRequest(operation, copy, outgoingData);
}
