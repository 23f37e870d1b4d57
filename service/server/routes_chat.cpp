// Chat rooms, their members and messages.
#include "routes.h"

namespace ravuservice {

namespace {

QStringList membersOf(const QJsonObject& room)
{
    // The ids live in the room's "users" array, and this builds a fresh list on each call.
    // Changing the result does not change the room: a caller that edits the list has to insert it
    // back under "users".
    QStringList members;
    for (const QJsonValue& value : room.value(QStringLiteral("users")).toArray())
        members.append(value.toString());
    return members;
}

// Gives the room's position in state.rooms, or -1 both when the room is unknown and when the user
// is not in it. Routes built on it therefore answer "no such room" in both cases and don't reveal
// that a room exists. The position holds only while the state stays locked and no room is removed.
int memberRoom(const DemoState& state, const QString& roomId, const QString& userId)
{
    const int index = indexOf(state.rooms, roomId);
    return index >= 0 && membersOf(state.rooms.at(index)).contains(userId) ? index : -1;
}

// Queues one event per member, each addressed to that member's id. The events are only collected
// here; change() publishes them later.
void toMembers(const QStringList& members, const QString& type, const QJsonObject& object, DemoEvents& events)
{
    for (const QString& member : members)
        events.append({member, type, object});
}

// Runs work under the company's lock and publishes the collected events once locked() has
// returned, so publishing is not part of the locked step. The handlers below append events only
// after their last check, so a refused request publishes an empty list.
Reply change(LocalService& service, DemoCompany& company, const std::function<Reply(DemoState&, DemoEvents&)>& work)
{
    DemoEvents events;
    const Reply reply = company.locked([&](DemoState& state) { return work(state, events); });
    publish(service, events);
    return reply;
}

} // namespace

void addChatRoutes(LocalService& service, DemoCompany& company)
{
    // The handlers run after this function has returned, so they copy these pointers rather than
    // refer to its locals. The service and the company must outlive the routes.
    LocalService* s = &service;
    DemoCompany* c = &company;

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/chat/rooms"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            // A user who is in no room gets an empty array, not an error.
            QJsonArray rooms;
            for (const QJsonObject& room : qAsConst(state.rooms))
                if (membersOf(room).contains(request.userId))
                    rooms.append(roomObject(room));
            return jsonReply(rooms);
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/chat/room/{roomId}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = memberRoom(state, request.arg.value(QStringLiteral("roomId")), request.userId);
            return index < 0 ? notFound(QStringLiteral("no such room")) : jsonReply(roomObject(state.rooms.at(index)));
        });
    });

    service.addRoute(
        QStringLiteral("GET"), QStringLiteral("/chat/room/{roomId}/messages"), [c](const Request& request) {
            return c->locked([&](DemoState& state) {
                const QString roomId = request.arg.value(QStringLiteral("roomId"));
                if (memberRoom(state, roomId, request.userId) < 0)
                    return notFound(QStringLiteral("no such room"));
                // Messages are appended as they are sent, so prepending while walking the list
                // puts the latest one first, which is the order page() receives.
                QList<QJsonObject> newestFirst;
                for (const QJsonObject& message : qAsConst(state.messages))
                    if (text(message, "pbx_chat_room_id") == roomId)
                        newestFirst.prepend(message);
                // The count is taken from the whole list before page() picks its part, so a client
                // can tell how many messages the room holds. It is sent as a string.
                return jsonReply(QJsonObject{{QStringLiteral("count"), QString::number(newestFirst.size())},
                                             {QStringLiteral("messages"), page(newestFirst, request, messageObject)}});
            });
        });

    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/chat/room/{roomId}/message"), [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const QString roomId = request.arg.value(QStringLiteral("roomId"));
                const int index = memberRoom(state, roomId, request.userId);
                if (index < 0)
                    return notFound(QStringLiteral("no such room"));
                // This local hides the helper text() for the rest of the handler, so JSON values
                // below are read with value() instead.
                const QString text = request.form.value(QStringLiteral("message"));
                // Trimming serves only this test. A message of three spaces is refused, while " hi
                // " is stored with its spaces.
                if (text.trimmed().isEmpty())
                    return badRequest(QStringLiteral("the message is empty"));
                const QJsonObject message{{QStringLiteral("id"), state.newId(QString())},
                                          {QStringLiteral("pbx_chat_room_id"), roomId},
                                          {QStringLiteral("pbx_user_id"), request.userId},
                                          {QStringLiteral("message"), text},
                                          {QStringLiteral("created"), isoText(QDateTime::currentDateTime())}};
                // The message is stored and the room's last message id moved on within the same
                // locked call, so no other locked reader sees one without the other.
                state.messages.append(message);
                state.rooms[index].insert(QStringLiteral("last_pbx_message_id"), message.value(QStringLiteral("id")));
                // The sender is a member too and so gets the event as well as the reply, both with
                // the same message object.
                toMembers(membersOf(state.rooms.at(index)), QStringLiteral("ChatMessageCreate"), messageObject(message),
                          events);
                return jsonReply(messageObject(message));
            });
        });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/chat/room/with/{userId}"),
                     [c](const Request& request) {
                         return c->locked([&](DemoState& state) {
                             const QString other = request.arg.value(QStringLiteral("userId"));
                             // Asking for a room with oneself is refused here. The search below
                             // relies on the two ids being different: only then do two members
                             // that contain both ids mean exactly this pair.
                             if (indexOf(state.users, other) < 0 || other == request.userId)
                                 return notFound(QStringLiteral("no such colleague"));
                             for (const QJsonObject& room : qAsConst(state.rooms)) {
                                 const QStringList members = membersOf(room);
                                 // The order of the ids does not matter, and a larger room that
                                 // holds both people is passed over. With users a and b, [b, a]
                                 // matches but [a, b, c] does not.
                                 if (members.size() == 2 && members.contains(other) && members.contains(request.userId))
                                     return jsonReply(roomObject(room));
                             }
                             // When the pair has no room yet, this GET creates one, with an empty
                             // name and no last message. A second call, from either side, finds
                             // the room just appended and returns the same id. The handler uses
                             // locked() directly, so no event is raised.
                             const QJsonObject room{{QStringLiteral("id"), state.newId(QStringLiteral("room"))},
                                                    {QStringLiteral("name"), QString()},
                                                    {QStringLiteral("pbx_user_id"), request.userId},
                                                    {QStringLiteral("users"), QJsonArray{request.userId, other}},
                                                    {QStringLiteral("last_pbx_message_id"), QString()}};
                             state.rooms.append(room);
                             return jsonReply(roomObject(room));
                         });
                     });

    // Registers POST (join) and DELETE (leave) on the same path with one handler. The flag is
    // captured by value because the loop variable is gone when a request arrives.
    for (const bool join : {true, false}) {
        service.addRoute(
            join ? QStringLiteral("POST") : QStringLiteral("DELETE"),
            QStringLiteral("/chat/room/{roomId}/user/{userId}"), [s, c, join](const Request& request) {
                return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                    const QString roomId = request.arg.value(QStringLiteral("roomId"));
                    const QString userId = request.arg.value(QStringLiteral("userId"));
                    const int index = memberRoom(state, roomId, request.userId);
                    if (index < 0)
                        return notFound(QStringLiteral("no such room"));
                    if (indexOf(state.users, userId) < 0)
                        return notFound(QStringLiteral("no such user"));
                    QStringList members = membersOf(state.rooms.at(index));
                    // Refuses a change that would have no effect: joining when already a member
                    // (true == true) or leaving when not one (false == false). Past this point a
                    // join adds a missing id and a leave removes one that is present.
                    if (join == members.contains(userId))
                        return Reply::error(409, QStringLiteral("conflict"),
                                            join ? QStringLiteral("already in the room")
                                                 : QStringLiteral("not in the room"));
                    // The person concerned is told in both cases. In room [a, b], adding c tells
                    // a, b and c; removing b also tells a and b, although only a stays. For a
                    // leave, this copy must be taken before the id is removed below.
                    const QStringList told = join ? members + QStringList{userId} : members;
                    if (join)
                        members.append(userId);
                    else
                        members.removeAll(userId);
                    state.rooms[index].insert(QStringLiteral("users"), QJsonArray::fromStringList(members));
                    toMembers(told, join ? QStringLiteral("ChatRoomUserCreate") : QStringLiteral("ChatRoomUserDelete"),
                              QJsonObject{{QStringLiteral("pbx_chat_room_id"), roomId},
                                          {QStringLiteral("pbx_user_id"), userId}},
                              events);
                    return jsonReply(QJsonObject());
                });
            });
    }
}

} // namespace ravuservice
