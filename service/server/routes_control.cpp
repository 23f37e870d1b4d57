// Control commands of the local service: state changes that on the hosted
// service come from outside the client (a desk phone that goes offline, a
// message left in the mailbox), made on demand for the demo and the tests.
#include "routes.h"

namespace ravuservice {

void addControlRoutes(LocalService& service, DemoCompany& company)
{
    LocalService* s = &service;
    DemoCompany* c = &company;

    // A message left in the mailbox directly (form: optional "callerid").
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/control/voicemail"), [s, c](const Request& request) {
        DemoEvents events;
        const QJsonObject voicemail = c->locked([&](DemoState& state) {
            const QString callerId = request.form.value(QStringLiteral("callerid"),
                                                        QStringLiteral("\"Talvora voicemail\" <*97>"));
            return leaveVoicemail(state, callerId, QString(), QDateTime::currentDateTime(),
                                  QStringLiteral("MessageWaiting"), events);
        });
        publish(*s, events);
        return jsonReply(voicemailObject(voicemail));
    });

    // A phone account's status changes (form: "status", a decimal integer).
    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/control/account/{accountId}/status"), [s, c](const Request& request) {
            DemoEvents events;
            const Reply reply = c->locked([&](DemoState& state) {
                const QString id = request.arg.value(QStringLiteral("accountId"));
                const int index = indexOf(state.accounts, id);
                if (index < 0)
                    return notFound(QStringLiteral("no such account"));
                bool ok = false;
                const int status = request.form.value(QStringLiteral("status")).toInt(&ok, 10);
                if (!ok)
                    return badRequest(QStringLiteral("a status is a decimal integer"));
                state.accounts[index].insert(QStringLiteral("status"), QString::number(status));
                events.append({state.ownUserId, QStringLiteral("AccountStatus"),
                               QJsonObject{{QStringLiteral("pbx_account_id"), id},
                                           {QStringLiteral("status"), QString::number(status)}}});
                return jsonReply(state.accounts.at(index));
            });
            publish(*s, events);
            return reply;
        });
}

} // namespace ravuservice
