// Call control on the user's phones, the current calls, phone accounts,
// caller ids and the softphone's provisioning.
#include "routes.h"

#include <QRegularExpression>

namespace ravuservice {

namespace {

// The call holding a local channel with that id (or, with atxfer, whose
// attended transfer has that id); empty when none.
QString callOf(const DemoState& state, const QString& channelId, bool atxfer = false)
{
    // By default only local channels are searched, so the id of an attended transfer is unknown to
    // the ordinary channel routes. With atxfer set, either kind of id finds the call.
    for (const DemoCall& call : state.calls) {
        if (atxfer && call.atxferId == channelId)
            return call.id;
        for (const DemoChannel& channel : call.local)
            if (channel.id == channelId)
                return call.id;
    }
    return QString();
}

// Guards the routes that place a call on an account or move one to it, so that a channel never
// gets an account id the state does not list.
bool ownAccount(const DemoState& state, const QString& accountId)
{
    return indexOf(state.accounts, accountId) >= 0;
}

using Work = std::function<Reply(DemoState&, DemoEvents&, const QDateTime&)>;

// Runs work on the state inside locked() and publishes the collected events only after that has
// returned, so event listeners are not called from within it. Nothing is rolled back when work
// refuses, so a handler must make its checks before it changes the state or adds events.
Reply change(LocalService& service, DemoCompany& company, const Work& work)
{
    DemoEvents events;
    const Reply reply =
        company.locked([&](DemoState& state) { return work(state, events, QDateTime::currentDateTime()); });
    publish(service, events);
    return reply;
}

// A route on one of the user's channels: 404 unless the channel is in a call.
void channelRoute(
    LocalService& service, DemoCompany& company, const QString& method, const QString& pattern,
    const std::function<Reply(DemoState&, DemoCall&, const Request&, const QDateTime&, DemoEvents&)>& work)
{
    // The handler is stored and runs long after this function has returned, so it holds pointers
    // and its own copy of work. The service and the company must outlive the route.
    LocalService* s = &service;
    DemoCompany* c = &company;
    service.addRoute(method, pattern, [s, c, work](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
            const QString callId = callOf(state, request.arg.value(QStringLiteral("channelId")));
            if (callId.isEmpty())
                return notFound(QStringLiteral("no such channel"));
            // Hands out a reference into the map, so the handler edits the stored call itself. The
            // operator would create an entry for an unknown id, which the check above rules out.
            return work(state, state.calls[callId], request, now, events);
        });
    });
}

// The answer for requests with nothing to report: status 200 with an empty JSON object, so the
// body still parses as JSON.
Reply ok()
{
    return jsonReply(QJsonObject());
}

} // namespace

// Routes that only read go straight through locked(), those that change something go through
// change(), and those that act on a channel use channelRoute, which adds the lookup and its 404.
// Handlers that alter calls finish with callsChanged, after the last edit, so it works on the
// final state.
void addCallRoutes(LocalService& service, DemoCompany& company)
{
    LocalService* s = &service;
    DemoCompany* c = &company;

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/accounts"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            QJsonArray accounts;
            // The state is not const here, so qAsConst keeps the loop from detaching the shared
            // list and copying it.
            for (const QJsonObject& account : qAsConst(state.accounts))
                accounts.append(account);
            return jsonReply(accounts);
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/provisioning"), [c](const Request&) {
        const QString password = c->sipPassword();
        return c->locked([&](DemoState& state) {
            // The password is added to a copy, so state.provisioning itself stays without it.
            QJsonObject provisioning = state.provisioning;
            provisioning.insert(QStringLiteral("password"), password);
            return jsonReply(provisioning);
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/calls"), [c](const Request&) {
        return c->locked([](DemoState& state) { return jsonReply(callsObject(state, QDateTime::currentDateTime())); });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/cid"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            QJsonArray cids;
            for (const QJsonObject& cid : qAsConst(state.cids))
                cids.append(cid);
            return jsonReply(cids);
        });
    });

    service.addRoute(QStringLiteral("POST"), QStringLiteral("/user/cid/{cid}/force"), [s, c](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
            const QString cid = request.arg.value(QStringLiteral("cid"));
            // "0": back to the profile's own number.
            if (cid != QLatin1String("0") && indexOf(state.cids, cid) < 0)
                return notFound(QStringLiteral("no such caller id"));
            // Looks up the signed-in user from the bearer token, not from the path, so a request
            // can change only its own user's caller id.
            const int index = indexOf(state.users, request.userId);
            if (index < 0)
                return notFound(QStringLiteral("no such user"));
            // "0" is stored as an empty string, which stands for no forced number; any other value
            // has been found in the list of caller ids by now.
            state.users[index].insert(QStringLiteral("force_callerid_pbx_did_id"),
                                      cid == QLatin1String("0") ? QString() : cid);
            // The empty user id addresses every signed-in user. The event is built after the
            // insert, so it carries the new setting.
            events.append(
                {QString(), QStringLiteral("UserUpdate"), userUpdateEvent(state, state.users.at(index), now)});
            return ok();
        });
    });

    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/account/{accountId}/call"), [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
                const QString accountId = request.arg.value(QStringLiteral("accountId"));
                if (!ownAccount(state, accountId))
                    return notFound(QStringLiteral("no such phone account"));
                const QString number = request.form.value(QStringLiteral("exten"));
                // Accepts digits, star and hash, at least one of them, so an empty number or one
                // written with a plus is answered with 400. Being static, the pattern is compiled
                // once.
                static const QRegularExpression dialable(QStringLiteral("^[0-9*#]+$"));
                if (!dialable.match(number).hasMatch())
                    return badRequest(QStringLiteral("exten must be a number"));
                DemoCall call;
                call.id = state.newId(QStringLiteral("call-"));
                call.added = now;
                // The call counts as answered from the moment it is placed: there is no ringing
                // phase, and added and answered hold the same time.
                call.answered = now;
                DemoChannel channel;
                channel.id = state.newId(QStringLiteral("ch-"));
                channel.accountId = accountId;
                call.local.append(channel);
                call.remote.append(remoteParty(state, number));
                // The map gets a copy, so the call and its channel have to be complete before this
                // line; later edits to the local variable would be lost.
                state.calls.insert(call.id, call);
                callsChanged(state, now, events);
                return jsonReply(QJsonObject{{QStringLiteral("id"), call.id}, {QStringLiteral("exten"), number}});
            });
        });

    channelRoute(
        service, company, QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/answer"),
        [](DemoState& state, DemoCall& call, const Request& request, const QDateTime& now, DemoEvents& events) {
            for (DemoChannel& channel : call.local) {
                // Only the named channel is marked as up. Other local channels of the same call
                // keep their state.
                if (channel.id != request.arg.value(QStringLiteral("channelId")))
                    continue;
                channel.state = 6;
                channel.stateText = QStringLiteral("Up");
                channel.canAnswer = false;
            }
            // The first answer sets the time. Answering again leaves it alone, so the call's
            // duration does not start over.
            if (!call.answered.isValid())
                call.answered = now;
            callsChanged(state, now, events);
            return ok();
        });

    channelRoute(
        service, company, QStringLiteral("DELETE"), QStringLiteral("/channel/{channelId}"),
        [](DemoState& state, DemoCall& call, const Request& request, const QDateTime& now, DemoEvents& events) {
            const QString channelId = request.arg.value(QStringLiteral("channelId"));
            // Runs backwards because removeAt shifts the later entries down; going forwards, the
            // entry after a removed one would be skipped.
            for (int i = call.local.size() - 1; i >= 0; --i)
                if (call.local.at(i).id == channelId)
                    call.local.removeAt(i);
            // The call ends with its last local channel. While another one remains, the call goes
            // on with that.
            if (call.local.isEmpty())
                endCall(state, call.id, now, events);
            callsChanged(state, now, events);
            return ok();
        });

    // Registers the pair of routes that put a call on hold (POST) and take it off (DELETE). The
    // flag is captured by value, since the loop variable is gone when a request comes in.
    for (const bool hold : {true, false}) {
        channelRoute(
            service, company, hold ? QStringLiteral("POST") : QStringLiteral("DELETE"),
            QStringLiteral("/channel/{channelId}/hold"),
            [hold](DemoState& state, DemoCall& call, const Request&, const QDateTime& now, DemoEvents& events) {
                // Repeating the POST keeps the first time and id: a call held at 10:00 and held
                // again at 10:05 still counts from 10:00. Both requests succeed.
                if (hold && !call.holdSince.isValid()) {
                    call.holdSince = now;
                    call.holdId = state.newId(QStringLiteral("hold-"));
                } else if (!hold) {
                    // An invalid time is the mark for "not on hold", which the test above relies
                    // on. Releasing a call that is not held is harmless and also answers 200.
                    call.holdSince = QDateTime();
                    call.holdId.clear();
                }
                callsChanged(state, now, events);
                return ok();
            });
    }

    channelRoute(service, company, QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/record"),
                 [](DemoState& state, DemoCall& call, const Request&, const QDateTime& now, DemoEvents& events) {
                     // A call has at most one live recording. The id made below is returned to the
                     // client, which needs it to stop the recording.
                     if (!call.recordingId.isEmpty())
                         return Reply::error(409, QStringLiteral("conflict"), QStringLiteral("already recording"));
                     call.recordingId = state.newId(QStringLiteral("lr"));
                     call.recordingSince = now;
                     callsChanged(state, now, events);
                     return jsonReply(QJsonObject{{QStringLiteral("id"), call.recordingId}});
                 });

    // The path names a recording, not a channel, so channelRoute does not fit and the calls are
    // searched here.
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/recording/live/{recordingId}/stop"),
                     [s, c](const Request& request) {
                         return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
                             for (DemoCall& call : state.calls) {
                                 // Calls without a recording are passed over first, so their empty
                                 // id is never compared with the requested one.
                                 if (call.recordingId.isEmpty() ||
                                     call.recordingId != request.arg.value(QStringLiteral("recordingId")))
                                     continue;
                                 finishRecording(state, call, now, events);
                                 callsChanged(state, now, events);
                                 // Returns right after the match, so the loop does not go on over
                                 // the calls once finishRecording has worked on the state.
                                 return ok();
                             }
                             return notFound(QStringLiteral("no such live recording"));
                         });
                     });

    // A blind transfer hands the call on: it ends for the user.
    channelRoute(
        service, company, QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/transfer"),
        [](DemoState& state, DemoCall& call, const Request& request, const QDateTime& now, DemoEvents& events) {
            // The number only has to be present: the other end of the transfer is not modelled,
            // and the call simply ends for the user.
            if (request.form.value(QStringLiteral("exten")).isEmpty())
                return badRequest(QStringLiteral("exten is missing"));
            endCall(state, call.id, now, events);
            callsChanged(state, now, events);
            return ok();
        });

    channelRoute(
        service, company, QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/atxfer"),
        [](DemoState& state, DemoCall& call, const Request& request, const QDateTime& now, DemoEvents& events) {
            if (request.form.value(QStringLiteral("exten")).isEmpty())
                return badRequest(QStringLiteral("exten is missing"));
            if (!call.atxferId.isEmpty())
                return Reply::error(409, QStringLiteral("conflict"), QStringLiteral("a transfer is under way"));
            // The new id looks like a channel id but is not added to call.local. It is kept on the
            // call alone, where callOf finds it when asked for transfers.
            call.atxferId = state.newId(QStringLiteral("ch-"));
            callsChanged(state, now, events);
            return jsonReply(QJsonObject{{QStringLiteral("id"), call.atxferId}});
        });

    // The attended transfer's routes name its own channel (or the call's).
    for (const bool complete : {true, false}) {
        service.addRoute(complete ? QStringLiteral("POST") : QStringLiteral("DELETE"),
                         complete ? QStringLiteral("/channel/{channelId}/atxfer/transfer")
                                  : QStringLiteral("/channel/{channelId}/atxfer"),
                         [s, c, complete](const Request& request) {
                             return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
                                 const QString channelId = request.arg.value(QStringLiteral("channelId"));
                                 QString callId = callOf(state, channelId, true);
                                 // The second test is needed because callOf also matches local
                                 // channels. With local channel ch-5 and transfer ch-9 either id
                                 // works, but once the transfer is gone ch-5 still finds the call
                                 // and must be refused.
                                 if (callId.isEmpty() || state.calls.value(callId).atxferId.isEmpty())
                                     return notFound(QStringLiteral("no attended transfer on that channel"));
                                 // Completing the transfer ends the call for the user. Cancelling
                                 // only clears the id, so the call continues and a new transfer
                                 // can be started.
                                 if (complete)
                                     endCall(state, callId, now, events);
                                 else
                                     state.calls[callId].atxferId.clear();
                                 callsChanged(state, now, events);
                                 return ok();
                             });
                         });
    }

    service.addRoute(QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/merge/{otherId}"),
                     [s, c](const Request& request) {
                         return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
                             const QString first = callOf(state, request.arg.value(QStringLiteral("channelId")));
                             const QString second = callOf(state, request.arg.value(QStringLiteral("otherId")));
                             if (first.isEmpty() || second.isEmpty())
                                 return notFound(QStringLiteral("no such channel"));
                             // Without this check the call would be taken out of the map below,
                             // and the lookup after it would create an empty one in its place.
                             if (first == second)
                                 return badRequest(QStringLiteral("both channels are in the same call"));
                             // The second call is removed before the reference to the first is
                             // taken, so no reference is held across a change to the map. Its
                             // local channel goes with it, and later requests naming that channel
                             // get 404.
                             DemoCall other = state.calls.take(second);
                             DemoCall& into = state.calls[first];
                             // The remaining call collects the parties of both: one party in each
                             // makes two in the merged call.
                             for (const QJsonValue& party : qAsConst(other.remote))
                                 into.remote.append(party);
                             into.holdSince = QDateTime();
                             callsChanged(state, now, events);
                             return ok();
                         });
                     });

    // Checks that the channel and the user exist and changes nothing, so it uses locked() directly
    // and raises no event.
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/waiton/{userId}"),
                     [c](const Request& request) {
                         return c->locked([&](DemoState& state) {
                             if (callOf(state, request.arg.value(QStringLiteral("channelId"))).isEmpty())
                                 return notFound(QStringLiteral("no such channel"));
                             if (indexOf(state.users, request.arg.value(QStringLiteral("userId"))) < 0)
                                 return notFound(QStringLiteral("no such user"));
                             return ok();
                         });
                     });

    service.addRoute(QStringLiteral("POST"), QStringLiteral("/user/pickup/{userId}"), [s, c](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events, const QDateTime& now) {
            const QString userId = request.arg.value(QStringLiteral("userId"));
            for (int i = 0; i < state.colleagueCalls.size(); ++i) {
                // A copy, not a reference, because the entry is removed from the list below while
                // its number, name and time are still needed.
                const QJsonObject ringing = state.colleagueCalls.at(i);
                if (text(ringing, "pbx_user_id") != userId)
                    continue;
                // Tested before the entry is removed, so a refused pickup leaves the colleague's
                // call ringing.
                if (state.accounts.isEmpty())
                    return Reply::error(409, QStringLiteral("conflict"), QStringLiteral("no phone to take it on"));
                state.colleagueCalls.removeAt(i);
                DemoCall call;
                call.id = state.newId(QStringLiteral("call-"));
                call.direction = QStringLiteral("IN");
                // Keeps the time the colleague's call came in, while answered is the pickup: added
                // at 10:00:00 and picked up at 10:00:12, it shows twelve seconds of ringing.
                call.added = parseIso(text(ringing, "added"));
                call.answered = now;
                DemoChannel channel;
                channel.id = state.newId(QStringLiteral("ch-"));
                // The call is taken on the first account in the list; the check above guarantees
                // that there is one.
                channel.accountId = text(state.accounts.first(), "id");
                call.local.append(channel);
                QJsonObject party = remoteParty(state, text(ringing, "number"));
                // The name from the ringing call is only a fallback for a number that remoteParty
                // gives no name.
                if (text(party, "name").isEmpty())
                    party.insert(QStringLiteral("name"), text(ringing, "name"));
                call.remote.append(party);
                state.calls.insert(call.id, call);
                callsChanged(state, now, events);
                return jsonReply(QJsonObject{{QStringLiteral("id"), call.id}});
            }
            return notFound(QStringLiteral("nothing rings for that user"));
        });
    });

    // Validates a single key and keeps no trace of it: neither the call nor the events are
    // touched, so nothing is published. Lower-case letters are refused.
    channelRoute(service, company, QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/dtmf"),
                 [](DemoState&, DemoCall&, const Request& request, const QDateTime&, DemoEvents&) {
                     static const QRegularExpression digit(QStringLiteral("^[0-9*#A-D]$"));
                     if (!digit.match(request.form.value(QStringLiteral("digit"))).hasMatch())
                         return badRequest(QStringLiteral("digit must be one of 0-9, *, #, A-D"));
                     return ok();
                 });

    channelRoute(
        service, company, QStringLiteral("POST"), QStringLiteral("/channel/{channelId}/move-to/account"),
        [](DemoState& state, DemoCall& call, const Request& request, const QDateTime& now, DemoEvents& events) {
            const QString accountId = request.form.value(QStringLiteral("pbx_account_id"));
            // Checked before the loop, so an unknown account leaves the channel where it is. Only
            // the named channel moves; the call and its other channels stay as they are.
            if (!ownAccount(state, accountId))
                return notFound(QStringLiteral("no such phone account"));
            for (DemoChannel& channel : call.local)
                if (channel.id == request.arg.value(QStringLiteral("channelId")))
                    channel.accountId = accountId;
            callsChanged(state, now, events);
            return ok();
        });
}

} // namespace ravuservice
