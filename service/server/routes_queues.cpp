// Call queues with their members and waiting callers.
#include "routes.h"

namespace ravuservice {

namespace {

// The index of the member or caller with that id in the queue's array.
int entryIndex(const QJsonArray& array, const QString& id)
{
    // Linear scan that returns the first match. Callers must check for -1 before they use the
    // result as an index.
    for (int i = 0; i < array.size(); ++i)
        if (text(array.at(i).toObject(), "id") == id)
            return i;
    return -1;
}

// Shared frame of the routes that alter a queue. The work runs inside locked() and only collects
// its events; they are published after locked() has returned, when the state is already updated. A
// refused request leaves the list empty, and publish is then called with nothing in it.
Reply change(LocalService& service, DemoCompany& company, const std::function<Reply(DemoState&, DemoEvents&)>& work)
{
    DemoEvents events;
    const Reply reply = company.locked([&](DemoState& state) { return work(state, events); });
    publish(service, events);
    return reply;
}

} // namespace

void addQueueRoutes(LocalService& service, DemoCompany& company)
{
    LocalService* s = &service;
    DemoCompany* c = &company;

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/company/queues"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            QJsonArray queues;
            // qAsConst keeps the loop from detaching the shared list, which would copy it just for
            // reading.
            for (const QJsonObject& queue : qAsConst(state.queues))
                queues.append(queueObject(queue));
            return jsonReply(queues);
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/queue/{queueId}/caller"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            // The lookup and the use of the index stay in one locked() callback, since the index
            // only holds while the list is unchanged.
            const int index = indexOf(state.queues, request.arg.value(QStringLiteral("queueId")));
            return index < 0 ? notFound(QStringLiteral("no such queue"))
                             : jsonReply(callerObjects(state.queues.at(index), QDateTime::currentDateTime()));
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/queue/{queueId}/member"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.queues, request.arg.value(QStringLiteral("queueId")));
            return index < 0 ? notFound(QStringLiteral("no such queue"))
                             : jsonReply(memberObjects(state.queues.at(index)));
        });
    });

    // All checks come before the first write: unknown queue, then unknown user, then duplicate. A
    // refused request therefore changes nothing, uses up no new id and raises no event.
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/queue/{queueId}/member"), [s, c](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
            const int index = indexOf(state.queues, request.arg.value(QStringLiteral("queueId")));
            if (index < 0)
                return notFound(QStringLiteral("no such queue"));
            const QString userId = request.form.value(QStringLiteral("pbx_user_id"));
            const int user = indexOf(state.users, userId);
            if (user < 0)
                return badRequest(QStringLiteral("pbx_user_id names no user"));
            // This is a copy of the array. Appending to it has no effect on the queue until it is
            // inserted again below.
            QJsonArray members = state.queues.at(index).value(QStringLiteral("members")).toArray();
            // Duplicates are found by user, because the member id is new each time and could never
            // clash.
            for (const QJsonValue& member : qAsConst(members))
                if (text(member.toObject(), "pbx_user_id") == userId)
                    return Reply::error(409, QStringLiteral("conflict"), QStringLiteral("already a member"));
            // Numbers and flags are stored as text, in the form the PATCH route also writes for
            // paused. The name is joined from the user record at this moment, so Ann and Lee give
            // "Ann Lee".
            const QJsonObject member{
                {QStringLiteral("id"), state.newId(QStringLiteral("m"))},
                {QStringLiteral("pbx_user_id"), userId},
                {QStringLiteral("membername"),
                 text(state.users.at(user), "name") + QLatin1Char(' ') + text(state.users.at(user), "surname")},
                {QStringLiteral("penalty"), QStringLiteral("0")},
                {QStringLiteral("priority"), QStringLiteral("5")},
                {QStringLiteral("paused"), QStringLiteral("0")},
                {QStringLiteral("calls_taken"), QStringLiteral("0")},
                {QStringLiteral("last_call"), QString()},
                {QStringLiteral("skills"), QStringLiteral("0")}};
            members.append(member);
            // Must come before queueEvent, which reads the queue from the state and would
            // otherwise describe it without the new member.
            state.queues[index].insert(QStringLiteral("members"), members);
            events.append(
                {QString(), QStringLiteral("Queue"), queueEvent(state.queues.at(index), QDateTime::currentDateTime())});
            return jsonReply(member);
        });
    });

    // memberId is the id given when the member was added, not the pbx_user_id. Deleting the same
    // member twice gives not found the second time.
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/queue/{queueId}/member/{memberId}"),
                     [s, c](const Request& request) {
                         return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                             const int index = indexOf(state.queues, request.arg.value(QStringLiteral("queueId")));
                             if (index < 0)
                                 return notFound(QStringLiteral("no such queue"));
                             QJsonArray members = state.queues.at(index).value(QStringLiteral("members")).toArray();
                             const int member = entryIndex(members, request.arg.value(QStringLiteral("memberId")));
                             if (member < 0)
                                 return notFound(QStringLiteral("no such member"));
                             // Later members move up one place, so indexes found earlier no longer
                             // hold.
                             members.removeAt(member);
                             state.queues[index].insert(QStringLiteral("members"), members);
                             events.append({QString(), QStringLiteral("Queue"),
                                            queueEvent(state.queues.at(index), QDateTime::currentDateTime())});
                             return jsonReply(QJsonObject());
                         });
                     });

    // Only paused can be changed here; other form fields are ignored. Setting the value it already
    // has still succeeds and still raises a Queue event.
    service.addRoute(QStringLiteral("PATCH"), QStringLiteral("/queue/{queueId}/member/{memberId}"),
                     [s, c](const Request& request) {
                         return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                             const int index = indexOf(state.queues, request.arg.value(QStringLiteral("queueId")));
                             if (index < 0)
                                 return notFound(QStringLiteral("no such queue"));
                             const QString paused = request.form.value(QStringLiteral("paused"));
                             // The text is compared exactly, so "true" or a missing field is
                             // refused. This comes before the member lookup: a bad value for an
                             // unknown member gives a bad request, not a not found.
                             if (paused != QLatin1String("1") && paused != QLatin1String("0"))
                                 return badRequest(QStringLiteral("paused must be 1 or 0"));
                             QJsonArray members = state.queues.at(index).value(QStringLiteral("members")).toArray();
                             const int member = entryIndex(members, request.arg.value(QStringLiteral("memberId")));
                             if (member < 0)
                                 return notFound(QStringLiteral("no such member"));
                             // Qt's JSON values are copies at each level, so the change is carried
                             // back in three steps: into the object, the object into the array,
                             // the array into the queue. Leaving out either of the last two would
                             // lose it.
                             QJsonObject changed = members.at(member).toObject();
                             changed.insert(QStringLiteral("paused"), paused);
                             members.replace(member, changed);
                             state.queues[index].insert(QStringLiteral("members"), members);
                             events.append({QString(), QStringLiteral("Queue"),
                                            queueEvent(state.queues.at(index), QDateTime::currentDateTime())});
                             return jsonReply(changed);
                         });
                     });

    // The user takes a waiting caller: the caller leaves the queue and the
    // call rings through to the user's first phone, answered.
    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/queue/{queueId}/caller/{callerId}/pickup"),
        [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const int index = indexOf(state.queues, request.arg.value(QStringLiteral("queueId")));
                if (index < 0)
                    return notFound(QStringLiteral("no such queue"));
                QJsonArray callers = state.queues.at(index).value(QStringLiteral("callers")).toArray();
                const int caller = entryIndex(callers, request.arg.value(QStringLiteral("callerId")));
                if (caller < 0)
                    return notFound(QStringLiteral("no such caller"));
                // Checked before the caller is taken out, so a caller is not lost from the queue
                // when there is no phone. It also guards the accounts.first() call below, which
                // needs a non-empty list.
                if (state.accounts.isEmpty())
                    return Reply::error(409, QStringLiteral("conflict"), QStringLiteral("no phone to ring"));
                // Removes the entry and keeps it, since its time and number are still needed for
                // the call.
                const QJsonObject taken = callers.takeAt(caller).toObject();
                state.queues[index].insert(QStringLiteral("callers"), callers);
                // One timestamp serves the answer time, the queue event and the call update, so
                // they agree with each other.
                const QDateTime now = QDateTime::currentDateTime();
                DemoCall call;
                call.id = state.newId(QStringLiteral("call-"));
                call.direction = QStringLiteral("IN");
                call.did = text(state.queues.at(index), "pbx_queue_number");
                // The time is carried over from the queue entry rather than set to now. A caller
                // added at 10:00:00 and picked up at 10:00:45 keeps both times, 45 seconds apart.
                call.added = parseIso(text(taken, "added"));
                call.answered = now;
                DemoChannel channel;
                channel.id = state.newId(QStringLiteral("ch-"));
                // The first account is used whoever sends the request; nothing in the request
                // selects a phone.
                channel.accountId = text(state.accounts.first(), "id");
                call.local.append(channel);
                call.remote.append(remoteParty(state, text(taken, "number")));
                // The call has to be complete and in the state before callsChanged runs on that
                // state. The map key is the call's own id.
                state.calls.insert(call.id, call);
                events.append({QString(), QStringLiteral("Queue"), queueEvent(state.queues.at(index), now)});
                callsChanged(state, now, events);
                // Replies with the new call's id, not the caller's id from the path, which no
                // longer names an entry in the queue.
                return jsonReply(QJsonObject{{QStringLiteral("id"), call.id}});
            });
        });
}

} // namespace ravuservice
