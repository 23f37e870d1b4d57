/*
 * Joins the route groups of the demo company into one registration and holds the helpers their
 * handlers share. Handlers build their answers with the small reply functions, collect events
 * while they change the state and pass them to publish afterwards. Field edits and paged lists are
 * worked out here too, on the record or list the caller supplies, so the caller remains in charge
 * of access to the state.
 */
#include "routes.h"

namespace ravuservice {

// Registration order matters where a fixed path and a pattern overlap: "/user/accounts" from the
// call routes also fits "/user/{userId}" with the id "accounts".
void registerDemoRoutes(LocalService& service, DemoCompany& company)
{
    addDirectoryRoutes(service, company);
    addRecordRoutes(service, company);
    addChatRoutes(service, company);
    addQueueRoutes(service, company);
    addCallRoutes(service, company);
    addPortalRoutes(service, company);
    addControlRoutes(service, company);
    // Its GET /user/{userId} must come after every fixed /user/<word>.
    addUserRoutes(service, company);
}

Reply jsonReply(const QJsonObject& object, int status)
{
    return Reply::json(QJsonDocument(object), status);
}

Reply jsonReply(const QJsonArray& array, int status)
{
    return Reply::json(QJsonDocument(array), status);
}

Reply notFound(const QString& what)
{
    return Reply::error(404, QStringLiteral("not_found"), what);
}

Reply badRequest(const QString& why)
{
    return Reply::error(400, QStringLiteral("invalid_request"), why);
}

Reply forbidden(const QString& why)
{
    return Reply::error(403, QStringLiteral("forbidden"), why);
}

Reply bytesReply(const QByteArray& bytes, const QByteArray& contentType)
{
    Reply reply;
    reply.contentType = contentType;
    reply.body = bytes;
    return reply;
}

// Raises the events in the order they were collected, so listeners see changes in the order they
// were made.
void publish(LocalService& service, const DemoEvents& events)
{
    for (const DemoEvent& event : events)
        service.publishEvent(event.userId, event.type, event.object);
}

QJsonObject editField(QJsonObject& record, const QString& fieldId, const Request& request, const QStringList& types,
                      Reply* refusal)
{
    QJsonArray fields = record.value(QStringLiteral("fields")).toArray();
    for (int i = 0; i < fields.size(); ++i) {
        // A copy, as JSON values are: the edit reaches the record only through the two write-backs
        // below, into the array and then into the record.
        QJsonObject field = fields.at(i).toObject();
        if (text(field, "id") != fieldId)
            continue;
        const QString type = request.form.value(QStringLiteral("type"), text(field, "type"));
        const QString value = request.form.value(QStringLiteral("field"));
        // Checked before anything is written, so a refused edit leaves the record untouched. The
        // kept type is checked as well, not just one sent in the form.
        if (!types.contains(type) || value.isEmpty()) {
            *refusal = badRequest(QStringLiteral("a field needs a known type and a value"));
            return QJsonObject();
        }
        field.insert(QStringLiteral("type"), type);
        field.insert(QStringLiteral("field"), value);
        fields[i] = field;
        record.insert(QStringLiteral("fields"), fields);
        return field;
    }
    *refusal = notFound(QStringLiteral("no such field"));
    return QJsonObject();
}

QJsonArray page(const QList<QJsonObject>& list, const Request& request,
                const std::function<QJsonObject(const QJsonObject&)>& shape)
{
    bool limited = false;
    // A missing or non-numeric limit leaves limited false, and the list then runs to its end; a
    // negative limit does the same, while 0 gives an empty page.
    const int limit = request.query.value(QStringLiteral("limit")).toInt(&limited);
    // Missing or unreadable text gives 0 and negative values are raised to 0, so the index below
    // cannot start before the list.
    const int from = qMax(0, request.query.value(QStringLiteral("limit_from")).toInt());
    const bool ascending =
        request.query.value(QStringLiteral("order")).compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
    QJsonArray out;
    const int count = limited && limit >= 0 ? limit : list.size();
    // The offset counts in the requested order. With five entries, limit 2 and limit_from 1, the
    // entries at 1 and 2 are returned; with order=ASC they are those at 3 and 2.
    for (int i = from; i < list.size() && out.size() < count; ++i)
        out.append(shape(list.at(ascending ? list.size() - 1 - i : i)));
    return out;
}

} // namespace ravuservice
