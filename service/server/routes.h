#pragma once

#include "democompany.h"
#include "localservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ravuservice {

// Every API route of the demo company, registered in one place.
void registerDemoRoutes(LocalService& service, DemoCompany& company);

void addUserRoutes(LocalService& service, DemoCompany& company);
void addDirectoryRoutes(LocalService& service, DemoCompany& company);
void addRecordRoutes(LocalService& service, DemoCompany& company);
void addChatRoutes(LocalService& service, DemoCompany& company);
void addQueueRoutes(LocalService& service, DemoCompany& company);
void addCallRoutes(LocalService& service, DemoCompany& company);
void addPortalRoutes(LocalService& service, DemoCompany& company);
void addControlRoutes(LocalService& service, DemoCompany& company);

// Replies and events shared by the routes.
Reply jsonReply(const QJsonObject& object, int status = 200);
Reply jsonReply(const QJsonArray& array, int status = 200);
Reply notFound(const QString& what);
Reply badRequest(const QString& why);
Reply forbidden(const QString& why);
Reply bytesReply(const QByteArray& bytes, const QByteArray& contentType);
void publish(LocalService& service, const DemoEvents& events);
// Edits the field fieldId of a record's "fields" from the form's "field"
// (and "type", kept when absent): the changed field, or an empty object
// with *refusal set.
QJsonObject editField(QJsonObject& record, const QString& fieldId, const Request& request, const QStringList& types,
                      Reply* refusal);
// A paged list: "limit" and "limit_from" of the query, newest first.
QJsonArray page(const QList<QJsonObject>& list, const Request& request,
                const std::function<QJsonObject(const QJsonObject&)>& shape);

} // namespace ravuservice
