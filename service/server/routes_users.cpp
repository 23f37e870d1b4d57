// The own user and other users, presence profiles, the profile patch and the
// password, avatars and user fields.
#include "demomedia.h"
#include "routes.h"

namespace ravuservice {

namespace {

// The types a user field may have, shared by the routes that create and edit one. The comparison
// is exact, so "Email" is not accepted for "email".
const QStringList kFieldTypes{QStringLiteral("email"),      QStringLiteral("mobile"),   QStringLiteral("work"),
                              QStringLiteral("home"),       QStringLiteral("number"),   QStringLiteral("tag"),
                              QStringLiteral("custom"),     QStringLiteral("twitter"),  QStringLiteral("facebook"),
                              QStringLiteral("googleplus"), QStringLiteral("instagram")};

// The one password rule, used by both the test route and the password change so that they agree.
// "12345" is too short, "123456" has only digits, "12345a" passes.
bool tooSimple(const QString& password)
{
    // Stays true for an empty password, which the length test refuses anyway.
    bool digitsOnly = true;
    // isDigit() also accepts decimal digits of other scripts, so these do not count as letters.
    for (const QChar c : password)
        digitsOnly = digitsOnly && c.isDigit();
    return password.size() < 6 || digitsOnly;
}

// Stored records mark "no active avatar" with an empty string, while clients get JSON null for it.
QJsonValue avatarValue(const QString& id)
{
    return id.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(id);
}

// A user-update event that reports an avatar change.
DemoEvent avatarEvent(const DemoState& state, const QJsonObject& user, const QDateTime& now)
{
    QJsonObject object = userUpdateEvent(state, user, now);
    // Call this after the user has been changed: the id is read from the record now, and a cleared
    // avatar becomes null in the event.
    object.insert(QStringLiteral("pbx_avatar_id"), avatarValue(text(user, "pbx_avatar_id")));
    return {QString(), QStringLiteral("UserUpdate"), object};
}

// Returns an empty object when the user has no such avatar. Callers test isEmpty(), which works
// because a match holds at least its id. A user without an "avatars" list gives an empty array and
// so no match.
QJsonObject findAvatar(const QJsonObject& user, const QString& avatarId)
{
    for (const QJsonValue& value : user.value(QStringLiteral("avatars")).toArray())
        if (text(value.toObject(), "id") == avatarId)
            return value.toObject();
    return QJsonObject();
}

} // namespace

// Handlers that change a user follow one order: collect events while the state is locked, publish
// them after locked() has returned, then send the reply. A refused request returns before it
// appends an event, so nothing is announced for it. Changes to fields, to the profile and
// deletions of avatars compare the id in the path with request.userId; the other avatar changes
// use request.userId directly.
void addUserRoutes(LocalService& service, DemoCompany& company)
{
    // Copied into the handlers, which run long after this function; both objects must outlive the
    // routes.
    LocalService* s = &service;
    DemoCompany* c = &company;

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user"), [c](const Request&) {
        return c->locked(
            [](DemoState& state) { return jsonReply(ownUserObject(state, QDateTime::currentDateTime())); });
    });

    // Only judges the password and changes nothing, so it needs no lock. The result is true when
    // the password is too simple.
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/user/testpassword"), [](const Request& request) {
        return jsonReply(
            QJsonObject{{QStringLiteral("result"), tooSimple(request.form.value(QStringLiteral("password")))}});
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/profile/{profileId}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.profiles, request.arg.value(QStringLiteral("profileId")));
            if (index < 0)
                return notFound(QStringLiteral("no such profile"));
            // The profile is built for the user who asks, hence the request's user id.
            return jsonReply(profileObject(state, state.profiles.at(index), request.userId));
        });
    });

    // Stores a picture for the asking user. The new avatar is not made active and no event is
    // added; the PATCH below does both.
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/user/avatar"), [s, c](const Request& request) {
        DemoEvents events;
        const Reply reply = c->locked([&](DemoState& state) {
            // Points into request.parts, which lives as long as the request, so the content is not
            // copied. If several parts are named "avatar", the last one wins.
            const FormPart* picture = nullptr;
            for (const FormPart& part : request.parts)
                if (part.name == QLatin1String("avatar"))
                    picture = &part;
            // The null test must come first. A part without content is refused because an empty
            // picture would later be taken for one that was never uploaded.
            if (!picture || picture->content.isEmpty())
                return badRequest(QStringLiteral("no avatar part"));
            const int index = indexOf(state.users, request.userId);
            if (index < 0)
                return notFound(QStringLiteral("no such user"));
            // Taken only after the checks, so a refused upload uses up no id.
            const QString id = state.newId(QStringLiteral("av"));
            // The bytes are kept apart from the user record, under the avatar id. The image route
            // reads them there and the DELETE route must remove them there.
            state.uploadedAvatars.insert(id, picture->content);
            // toArray() returns a copy, so the extended list has to be inserted into the user
            // again; appending alone would change nothing.
            QJsonArray avatars = state.users.at(index).value(QStringLiteral("avatars")).toArray();
            avatars.append(QJsonObject{{QStringLiteral("id"), id}});
            state.users[index].insert(QStringLiteral("avatars"), avatars);
            return jsonReply(QJsonObject{
                {QStringLiteral("avatar"),
                 QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("active"), QJsonValue(QJsonValue::Null)}}}});
        });
        publish(*s, events);
        return reply;
    });

    // Makes an avatar active with "1" or inactive with "0". A user has one active id, so
    // activating another avatar replaces the old one without a separate step.
    service.addRoute(
        QStringLiteral("PATCH"), QStringLiteral("/user/avatar/{avatarId}"), [s, c](const Request& request) {
            DemoEvents events;
            const Reply reply = c->locked([&](DemoState& state) {
                const int index = indexOf(state.users, request.userId);
                const QString avatarId = request.arg.value(QStringLiteral("avatarId"));
                // The index is tested first, so at() is not reached with a negative one.
                if (index < 0 || findAvatar(state.users.at(index), avatarId).isEmpty())
                    return notFound(QStringLiteral("no such avatar"));
                const QString active = request.form.value(QStringLiteral("active"));
                // A form without "active" yields an empty string and is refused here too.
                if (active != QLatin1String("1") && active != QLatin1String("0"))
                    return badRequest(QStringLiteral("active must be 1 or 0"));
                // A reference into the state, so the inserts below change the stored user
                // directly.
                QJsonObject& user = state.users[index];
                if (active == QLatin1String("1"))
                    user.insert(QStringLiteral("pbx_avatar_id"), avatarId);
                else if (text(user, "pbx_avatar_id") == avatarId)
                    user.insert(QStringLiteral("pbx_avatar_id"), QString());
                // Built after the change so that it carries the new id. It is sent even if the
                // request changed nothing.
                events.append(avatarEvent(state, user, QDateTime::currentDateTime()));
                return jsonReply(QJsonObject{{QStringLiteral("id"), avatarId},
                                             {QStringLiteral("active"), active == QLatin1String("1")
                                                                            ? QJsonValue(QStringLiteral("1"))
                                                                            : QJsonValue(QJsonValue::Null)}});
            });
            publish(*s, events);
            return reply;
        });

    // Lists the avatars of any user, not only the caller's own.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/{userId}/avatar"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.users, request.arg.value(QStringLiteral("userId")));
            if (index < 0)
                return notFound(QStringLiteral("no such user"));
            const QJsonObject& user = state.users.at(index);
            QJsonArray avatars;
            for (const QJsonValue& value : user.value(QStringLiteral("avatars")).toArray()) {
                const QString id = text(value.toObject(), "id");
                // No active flag is stored per avatar. It is derived by comparing each id with the
                // user's active one, which is why at most one distinct id can be marked.
                avatars.append(QJsonObject{{QStringLiteral("id"), id},
                                           {QStringLiteral("active"), id == text(user, "pbx_avatar_id")
                                                                          ? QJsonValue(QStringLiteral("1"))
                                                                          : QJsonValue(QJsonValue::Null)}});
            }
            return jsonReply(avatars);
        });
    });

    // Serves the uploaded bytes if there are any, and otherwise a picture generated from the
    // avatar's hue.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/{userId}/avatar/{avatarId}/image"),
                     [c](const Request& request) {
                         const QString avatarId = request.arg.value(QStringLiteral("avatarId"));
                         // Filled in under the lock and used after it, so drawing the picture does
                         // not hold up other requests.
                         int hue = -1;
                         QByteArray uploaded;
                         const bool found = c->locked([&](DemoState& state) {
                             const int index = indexOf(state.users, request.arg.value(QStringLiteral("userId")));
                             if (index < 0)
                                 return false;
                             const QJsonObject avatar = findAvatar(state.users.at(index), avatarId);
                             if (avatar.isEmpty())
                                 return false;
                             // An avatar that was not uploaded has no entry here and yields an
                             // empty array, which selects the generated picture below.
                             uploaded = state.uploadedAvatars.value(avatarId);
                             // Uploaded avatars are stored with an id only, so their hue reads as
                             // 0 and is not used.
                             hue = avatar.value(QStringLiteral("hue")).toInt();
                             return true;
                         });
                         if (!found)
                             return notFound(QStringLiteral("no such avatar"));
                         // The type of an uploaded picture is not recorded, so it goes out as
                         // plain bytes.
                         return uploaded.isEmpty() ? bytesReply(demoPng(hue), "image/png")
                                                   : bytesReply(uploaded, "application/octet-stream");
                     });

    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/user/{userId}/avatar/{avatarId}"),
                     [s, c](const Request& request) {
                         DemoEvents events;
                         const Reply reply = c->locked([&](DemoState& state) {
                             const QString userId = request.arg.value(QStringLiteral("userId"));
                             // Tested before any lookup, so another user's id gets the same
                             // refusal whether or not it exists.
                             if (userId != request.userId)
                                 return forbidden(QStringLiteral("only your own avatars"));
                             const int index = indexOf(state.users, userId);
                             const QString avatarId = request.arg.value(QStringLiteral("avatarId"));
                             if (index < 0 || findAvatar(state.users.at(index), avatarId).isEmpty())
                                 return notFound(QStringLiteral("no such avatar"));
                             QJsonObject& user = state.users[index];
                             // The list is rebuilt without the avatar and then put back, since the
                             // array read from the user is a copy.
                             QJsonArray kept;
                             for (const QJsonValue& value : user.value(QStringLiteral("avatars")).toArray())
                                 if (text(value.toObject(), "id") != avatarId)
                                     kept.append(value);
                             user.insert(QStringLiteral("avatars"), kept);
                             // Does nothing for an avatar without uploaded bytes.
                             state.uploadedAvatars.remove(avatarId);
                             // Only the loss of the active avatar is announced. The id is cleared
                             // first so that the event reports null; otherwise the user would go
                             // on naming a deleted avatar.
                             if (text(user, "pbx_avatar_id") == avatarId) {
                                 user.insert(QStringLiteral("pbx_avatar_id"), QString());
                                 events.append(avatarEvent(state, user, QDateTime::currentDateTime()));
                             }
                             return jsonReply(QJsonObject());
                         });
                         publish(*s, events);
                         return reply;
                     });

    // Adds a field to the caller's own record, then announces and returns it with its new id.
    service.addRoute(QStringLiteral("POST"), QStringLiteral("/user/{userId}/field"), [s, c](const Request& request) {
        DemoEvents events;
        const Reply reply = c->locked([&](DemoState& state) {
            const QString userId = request.arg.value(QStringLiteral("userId"));
            if (userId != request.userId)
                return forbidden(QStringLiteral("only your own fields"));
            const int index = indexOf(state.users, userId);
            if (index < 0)
                return notFound(QStringLiteral("no such user"));
            const QString type = request.form.value(QStringLiteral("type"));
            const QString value = request.form.value(QStringLiteral("field"));
            // Both parts are required; a missing one reads as an empty string, which is neither a
            // known type nor a value.
            if (!kFieldTypes.contains(type) || value.isEmpty())
                return badRequest(QStringLiteral("a field needs a known type and a value"));
            const QJsonObject field{{QStringLiteral("id"), state.newId(QStringLiteral("f"))},
                                    {QStringLiteral("type"), type},
                                    {QStringLiteral("field"), value},
                                    {QStringLiteral("label"), QString()}};
            // The array is a copy here as well and must be inserted again after the append.
            QJsonArray fields = state.users.at(index).value(QStringLiteral("fields")).toArray();
            fields.append(field);
            state.users[index].insert(QStringLiteral("fields"), fields);
            // The event is the stored field plus the id of its user, so a listener can tell whose
            // field it is; the reply leaves that id out.
            QJsonObject event = field;
            event.insert(QStringLiteral("pbx_user_id"), userId);
            events.append({QString(), QStringLiteral("UserFieldCreate"), event});
            return jsonReply(field);
        });
        publish(*s, events);
        return reply;
    });

    // A field edited elsewhere (the web portal of the hosted service).
    service.addRoute(
        QStringLiteral("PATCH"), QStringLiteral("/user/{userId}/field/{fieldId}"), [s, c](const Request& request) {
            DemoEvents events;
            const Reply reply = c->locked([&](DemoState& state) {
                const QString userId = request.arg.value(QStringLiteral("userId"));
                if (userId != request.userId)
                    return forbidden(QStringLiteral("only your own fields"));
                const int index = indexOf(state.users, userId);
                if (index < 0)
                    return notFound(QStringLiteral("no such user"));
                const QString fieldId = request.arg.value(QStringLiteral("fieldId"));
                // Filled in by editField() when it refuses the edit, and returned only then.
                Reply refusal;
                // editField() gets the stored user, not a copy, and the same list of types as the
                // creation. An empty result means refusal.
                const QJsonObject field =
                    editField(state.users[index], fieldId, request, kFieldTypes, &refusal);
                if (field.isEmpty())
                    return refusal;
                // Takes type and value from the edited field, not from the form. Unlike the
                // creation event it has no label.
                events.append({QString(), QStringLiteral("UserFieldUpdate"),
                               QJsonObject{{QStringLiteral("pbx_user_id"), userId},
                                           {QStringLiteral("id"), fieldId},
                                           {QStringLiteral("type"), field.value(QStringLiteral("type"))},
                                           {QStringLiteral("field"), field.value(QStringLiteral("field"))}}});
                return jsonReply(field);
            });
            publish(*s, events);
            return reply;
        });

    service.addRoute(
        QStringLiteral("DELETE"), QStringLiteral("/user/{userId}/field/{fieldId}"), [s, c](const Request& request) {
            DemoEvents events;
            const Reply reply = c->locked([&](DemoState& state) {
                const QString userId = request.arg.value(QStringLiteral("userId"));
                if (userId != request.userId)
                    return forbidden(QStringLiteral("only your own fields"));
                const int index = indexOf(state.users, userId);
                const QString fieldId = request.arg.value(QStringLiteral("fieldId"));
                if (index < 0)
                    return notFound(QStringLiteral("no such user"));
                // Copies every field but the one to delete, and notes whether it was there, as the
                // copy alone would not show that.
                QJsonArray kept;
                bool found = false;
                for (const QJsonValue& value : state.users.at(index).value(QStringLiteral("fields")).toArray()) {
                    if (text(value.toObject(), "id") == fieldId)
                        found = true;
                    else
                        kept.append(value);
                }
                // Returns before the list is written back, so an unknown id leaves the user
                // unchanged and sends no event.
                if (!found)
                    return notFound(QStringLiteral("no such field"));
                state.users[index].insert(QStringLiteral("fields"), kept);
                events.append({QString(), QStringLiteral("UserFieldDelete"),
                               QJsonObject{{QStringLiteral("pbx_user_id"), userId}, {QStringLiteral("id"), fieldId}}});
                return jsonReply(QJsonObject());
            });
            publish(*s, events);
            return reply;
        });

    // The profile patch and the password change share the path.
    service.addRoute(QStringLiteral("PATCH"), QStringLiteral("/user/{userId}"), [s, c](const Request& request) {
        DemoEvents events;
        const Reply reply = c->locked([&](DemoState& state) {
            const QString userId = request.arg.value(QStringLiteral("userId"));
            // Covers both uses of this route, so neither the profile nor the password of another
            // user can be changed through it.
            if (userId != request.userId)
                return forbidden(QStringLiteral("only your own record"));
            const int index = indexOf(state.users, userId);
            if (index < 0)
                return notFound(QStringLiteral("no such user"));
            // The presence of "password" decides which request this is. It then counts as a
            // password change alone: a name in the same form is not applied, and no event is sent.
            if (request.form.contains(QStringLiteral("password"))) {
                if (tooSimple(request.form.value(QStringLiteral("password"))))
                    return Reply::error(400, QStringLiteral("weak_password"),
                                        QStringLiteral("Use at least 6 characters, not only digits."));
                // Set only once the password has passed the rule; a weak one leaves the expiry
                // mark as it was.
                state.passwordExpired = QStringLiteral("0");
                return jsonReply(QJsonObject{{QStringLiteral("id"), userId}});
            }
            QJsonObject& user = state.users[index];
            // Only these three keys can be changed; others in the form are ignored. A missing key
            // keeps the stored value, while one sent empty overwrites it, which is how a note is
            // removed.
            for (const char* key : {"name", "surname", "note_text"})
                if (request.form.contains(QLatin1String(key)))
                    user.insert(QLatin1String(key), request.form.value(QLatin1String(key)));
            // One time for both the event and the reply, so that the two are computed for the same
            // moment.
            const QDateTime now = QDateTime::currentDateTime();
            events.append({QString(), QStringLiteral("UserUpdate"), userUpdateEvent(state, user, now)});
            return jsonReply(userObject(state, user, now));
        });
        publish(*s, events);
        return reply;
    });

    // Last: the fixed paths of /user/<word> above and in the other files come first.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/{userId}"), [c](const Request& request) {
        // Works for any user id, including the caller's own. A word that no fixed route took ends
        // up here as an id and is answered with not found.
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.users, request.arg.value(QStringLiteral("userId")));
            if (index < 0)
                return notFound(QStringLiteral("no such user"));
            return jsonReply(userObject(state, state.users.at(index), QDateTime::currentDateTime()));
        });
    });
}

} // namespace ravuservice
