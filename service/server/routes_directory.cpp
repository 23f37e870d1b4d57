// The directory: colleagues and contacts, favourites, contact fields;
// presence profiles with their calendars and schedules; colours and icons.
#include "routes.h"

#include <QRegularExpression>

namespace ravuservice {

namespace {

// The field types a client may give, compared exactly, so "Email" is refused. Creating a contact,
// adding a field and editing one all check against this list.
const QStringList kContactFieldTypes{QStringLiteral("email"), QStringLiteral("mobile"), QStringLiteral("work"),
                                     QStringLiteral("home"),  QStringLiteral("number"), QStringLiteral("tag"),
                                     QStringLiteral("custom")};

// A contact the user may see: shared with the company, or the user's own.
bool visibleTo(const QJsonObject& contact, const QString& userId)
{
    const QString owner = text(contact, "pbx_user_id");
    return owner.isEmpty() || owner == userId;
}

// Position in state.contacts, or -1 both for an unknown id and for another user's private contact,
// so the routes answer "no such contact" either way and don't reveal that it exists. Use the
// position only within the same locked call, before a contact is removed.
int visibleContact(const DemoState& state, const QString& contactId, const QString& userId)
{
    const int index = indexOf(state.contacts, contactId);
    return index >= 0 && visibleTo(state.contacts.at(index), userId) ? index : -1;
}

// Contact events go to the owner of a private contact, else to everyone.
QString audience(const QJsonObject& contact)
{
    // The owner id doubles as the event's recipient. It is empty for a shared contact, and an
    // event with an empty recipient is meant for everyone.
    return text(contact, "pbx_user_id");
}

// Stricter than the rule for contacts: the calendar must carry exactly this user's id. Another
// user's calendar gives -1, just as an unknown one does.
int ownCalendar(const DemoState& state, const QString& calendarId, const QString& userId)
{
    const int index = indexOf(state.calendars, calendarId);
    return index >= 0 && text(state.calendars.at(index), "pbx_user_id") == userId ? index : -1;
}

// The schedule's keys from a creation or edit form; an error text when one
// is missing or unreadable.
QString readSchedule(const Request& request, const QDateTime& now, QJsonObject* schedule)
{
    // Both ends are read against the same now, which the caller also uses for its presence
    // comparison.
    const QDateTime start = parseWhen(request.form.value(QStringLiteral("start")), now);
    const QDateTime end = parseWhen(request.form.value(QStringLiteral("end")), now);
    // An empty span is refused as well: 10:00 to 10:00 fails, 10:00 to 10:01 passes.
    if (!start.isValid() || !end.isValid() || end <= start)
        return QStringLiteral("start and end must be times, end after start");
    // The defaults here and for repeat_every make a form without repeat fields describe a single
    // entry: "no-repeat" with an interval of 0.
    const QString repeat = request.form.value(QStringLiteral("repeat"), QStringLiteral("no-repeat"));
    bool number = false;
    // The default applies only when the field is absent. A field sent empty, as "x" or as "-1" is
    // refused.
    const int every = request.form.value(QStringLiteral("repeat_every"), QStringLiteral("0")).toInt(&number);
    if (!number || every < 0)
        return QStringLiteral("repeat_every must be a number");
    QString repeatEnd;
    // Tests for presence first, so that a form without an end of the series is accepted while one
    // with an unreadable end is refused. Without the field, repeatEnd stays empty.
    if (request.form.contains(QStringLiteral("repeat_every_end"))) {
        const QDateTime until = parseWhen(request.form.value(QStringLiteral("repeat_every_end")), now);
        if (!until.isValid())
            return QStringLiteral("repeat_every_end must be a time");
        repeatEnd = isoText(until);
    }
    // Nothing is written until the checks above have passed, so a refused form leaves the caller's
    // object as it was. All six keys are then overwritten, also on an edit: a form that omits
    // "name" or "repeat_every_end" clears the earlier value, and one that omits "repeat" turns a
    // series into a single entry.
    schedule->insert(QStringLiteral("start"), isoText(start));
    schedule->insert(QStringLiteral("end"), isoText(end));
    schedule->insert(QStringLiteral("repeat"), repeat);
    schedule->insert(QStringLiteral("repeat_every"), QString::number(every));
    schedule->insert(QStringLiteral("repeat_every_end"), repeatEnd);
    schedule->insert(QStringLiteral("name"), request.form.value(QStringLiteral("name")));
    // An empty string means success; callers test for it before they store the schedule.
    return QString();
}

// Second half of a pair with presenceBefore(): call that one, change the state, then call this one
// with the same now. It builds the user's update again and queues it for everyone only if it
// differs from before, so a change that leaves the presence as it was raises no UserUpdate. With
// two different times, a difference could come from the clock instead of the change.
void presenceEvent(const DemoState& state, const QString& userId, const QJsonObject& before, const QDateTime& now,
                   DemoEvents& events)
{
    const int index = indexOf(state.users, userId);
    if (index < 0)
        return;
    const QJsonObject after = userUpdateEvent(state, state.users.at(index), now);
    if (after != before)
        events.append({QString(), QStringLiteral("UserUpdate"), after});
}

// Captures the user's update as it stands, for presenceEvent() to compare with. It must run before
// the state is changed, otherwise both sides are equal and no event is raised. An unknown user
// gives an empty object.
QJsonObject presenceBefore(const DemoState& state, const QString& userId, const QDateTime& now)
{
    const int index = indexOf(state.users, userId);
    return index < 0 ? QJsonObject() : userUpdateEvent(state, state.users.at(index), now);
}

// Events carry a schedule in the same form as the replies, so a listener can read both alike.
QJsonObject scheduleEvent(const DemoState& state, const QJsonObject& schedule)
{
    return scheduleObject(state, schedule);
}

using Work = std::function<Reply(DemoState&, DemoEvents&)>;

// Runs work on the locked state, then raises its events.
Reply change(LocalService& service, DemoCompany& company, const Work& work)
{
    // The events belong to this one call: work fills them under the lock, and they are published
    // once locked() has returned. The handlers below append only after their last check, so a
    // refused request publishes an empty list.
    DemoEvents events;
    const Reply reply = company.locked([&](DemoState& state) { return work(state, events); });
    publish(service, events);
    return reply;
}

} // namespace

void addDirectoryRoutes(LocalService& service, DemoCompany& company)
{
    // The handlers run after this function has returned, so they copy these pointers rather than
    // refer to its locals. The service and the company must outlive the routes.
    LocalService* s = &service;
    DemoCompany* c = &company;

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/contacts"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            QList<QJsonObject> visible;
            for (const QJsonObject& contact : qAsConst(state.contacts))
                if (visibleTo(contact, request.userId))
                    visible.append(contact);
            // The count covers the contacts visible to this user, before page() picks its part,
            // and is sent as a string.
            return jsonReply(QJsonObject{{QStringLiteral("count"), QString::number(visible.size())},
                                         {QStringLiteral("contacts"), page(visible, request, contactObject)}});
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/company/users"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            // One time for the whole list, so that the users are described as of the same moment.
            const QDateTime now = QDateTime::currentDateTime();
            QJsonArray users;
            for (const QJsonObject& user : qAsConst(state.users))
                users.append(userObject(state, user, now));
            return jsonReply(users);
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/contact/{contactId}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = visibleContact(state, request.arg.value(QStringLiteral("contactId")), request.userId);
            return index < 0 ? notFound(QStringLiteral("no such contact"))
                             : jsonReply(contactObject(state.contacts.at(index)));
        });
    });

    service.addRoute(QStringLiteral("POST"), QStringLiteral("/contact"), [s, c](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
            const QString name = request.form.value(QStringLiteral("name"));
            if (name.trimmed().isEmpty())
                return badRequest(QStringLiteral("a contact needs a name"));
            // Decides who will see the contact. No owner makes it shared with the company, the
            // caller's own id makes it private, and another user's id is refused.
            const QString owner = request.form.value(QStringLiteral("pbx_user_id"));
            if (!owner.isEmpty() && owner != request.userId)
                return forbidden(QStringLiteral("private contacts belong to their creator"));
            // Collects the two halves of each field under its number. The map sorts by number, so
            // fields[2] comes before fields[10], although the form keys would sort the other way
            // as text.
            QMap<int, QJsonObject> byIndex;
            // Matches form keys such as fields[0][type] and fields[0][field], capturing the number
            // and the half. Other keys, such as "name", don't match and are skipped. Being static,
            // the pattern is built once.
            static const QRegularExpression key(QStringLiteral("^fields\\[(\\d+)\\]\\[(type|field)\\]$"));
            for (auto it = request.form.constBegin(); it != request.form.constEnd(); ++it) {
                const QRegularExpressionMatch match = key.match(it.key());
                // The first half to arrive creates the entry and the second completes it:
                // fields[0][type]=email and fields[0][field]=x become one object with the keys
                // "type" and "field".
                if (match.hasMatch())
                    byIndex[match.captured(1).toInt()].insert(match.captured(2), it.value());
            }
            QJsonArray fields;
            // Gaps in the numbering do no harm: fields 0 and 5 give two fields. A number with only
            // one of its halves is refused, and since the contact is appended further down, such a
            // request adds no contact.
            for (const QJsonObject& given : qAsConst(byIndex)) {
                if (!kContactFieldTypes.contains(text(given, "type")) || text(given, "field").isEmpty())
                    return badRequest(QStringLiteral("a field needs a known type and a value"));
                fields.append(QJsonObject{{QStringLiteral("id"), state.newId(QStringLiteral("f"))},
                                          {QStringLiteral("type"), text(given, "type")},
                                          {QStringLiteral("field"), text(given, "field")},
                                          {QStringLiteral("label"), QString()}});
            }
            const QJsonObject contact{{QStringLiteral("id"), state.newId(QString())},
                                      {QStringLiteral("name"), name},
                                      {QStringLiteral("pbx_user_id"), owner},
                                      {QStringLiteral("creator_pbx_user_id"), request.userId},
                                      // made through the API, so its creator may edit it
                                      {QStringLiteral("origin"), QStringLiteral("api")},
                                      {QStringLiteral("favorite"), QStringLiteral("0")},
                                      {QStringLiteral("pbx_folders_ids"), QJsonArray()},
                                      {QStringLiteral("fields"), fields}};
            // From here on the contact is visible to other requests once the lock is released. The
            // event and the reply are both built from this same object.
            state.contacts.append(contact);
            events.append({audience(contact), QStringLiteral("ContactCreate"), contactObject(contact)});
            return jsonReply(contactObject(contact));
        });
    });

    service.addRoute(QStringLiteral("PATCH"), QStringLiteral("/contact/{contactId}"), [s, c](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
            const int index = visibleContact(state, request.arg.value(QStringLiteral("contactId")), request.userId);
            if (index < 0)
                return notFound(QStringLiteral("no such contact"));
            // The name is the one thing this route changes, so a form without it is refused like a
            // blank one. Fields and the favourite flag have routes of their own.
            const QString name = request.form.value(QStringLiteral("name"));
            if (name.trimmed().isEmpty())
                return badRequest(QStringLiteral("a contact needs a name"));
            // Index access with [] changes the stored contact in place; the event and the reply
            // then read it back, so both show the new name.
            state.contacts[index].insert(QStringLiteral("name"), name);
            events.append({audience(state.contacts.at(index)), QStringLiteral("ContactUpdate"),
                           contactObject(state.contacts.at(index))});
            return jsonReply(contactObject(state.contacts.at(index)));
        });
    });

    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/contact/{contactId}"), [s, c](const Request& request) {
        return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
            const QString id = request.arg.value(QStringLiteral("contactId"));
            const int index = visibleContact(state, id, request.userId);
            if (index < 0)
                return notFound(QStringLiteral("no such contact"));
            // The contact is taken out as a copy because its owner is still needed to address the
            // event. After this line the index no longer refers to it; it may be the next
            // contact's or past the end.
            const QJsonObject contact = state.contacts.takeAt(index);
            // The deletion event carries just the id, enough for a client to drop its own copy.
            events.append(
                {audience(contact), QStringLiteral("ContactDelete"), QJsonObject{{QStringLiteral("id"), id}}});
            return jsonReply(QJsonObject());
        });
    });

    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/contact/{contactId}/field"), [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const QString id = request.arg.value(QStringLiteral("contactId"));
                const int index = visibleContact(state, id, request.userId);
                if (index < 0)
                    return notFound(QStringLiteral("no such contact"));
                const QString type = request.form.value(QStringLiteral("type"));
                const QString value = request.form.value(QStringLiteral("field"));
                if (!kContactFieldTypes.contains(type) || value.isEmpty())
                    return badRequest(QStringLiteral("a field needs a known type and a value"));
                const QJsonObject field{{QStringLiteral("id"), state.newId(QStringLiteral("f"))},
                                        {QStringLiteral("type"), type},
                                        {QStringLiteral("field"), value},
                                        {QStringLiteral("label"), QString()}};
                // Qt's JSON values are copies, so the array is read, extended and then inserted
                // back. Without the insert the new field would be lost.
                QJsonArray fields = state.contacts.at(index).value(QStringLiteral("fields")).toArray();
                fields.append(field);
                state.contacts[index].insert(QStringLiteral("fields"), fields);
                // The contact's id is added to a copy, so it reaches the listeners but neither the
                // stored field nor the reply.
                QJsonObject event = field;
                event.insert(QStringLiteral("pbx_contact_id"), id);
                events.append({audience(state.contacts.at(index)), QStringLiteral("ContactFieldCreate"), event});
                return jsonReply(field);
            });
        });

    // A field edited elsewhere (the web portal of the hosted service).
    service.addRoute(
        QStringLiteral("PATCH"), QStringLiteral("/contact/{contactId}/field/{fieldId}"), [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const QString id = request.arg.value(QStringLiteral("contactId"));
                const QString fieldId = request.arg.value(QStringLiteral("fieldId"));
                const int index = visibleContact(state, id, request.userId);
                if (index < 0)
                    return notFound(QStringLiteral("no such contact"));
                // An empty object from editField() means the edit was refused, and refusal then
                // holds the reply to send. The contact is handed over from the state itself, not
                // as a copy, as this handler writes nothing back.
                Reply refusal;
                const QJsonObject field =
                    editField(state.contacts[index], fieldId, request, kContactFieldTypes, &refusal);
                if (field.isEmpty())
                    return refusal;
                events.append({audience(state.contacts.at(index)), QStringLiteral("ContactFieldUpdate"),
                               QJsonObject{{QStringLiteral("pbx_contact_id"), id},
                                           {QStringLiteral("id"), fieldId},
                                           {QStringLiteral("type"), field.value(QStringLiteral("type"))},
                                           {QStringLiteral("field"), field.value(QStringLiteral("field"))}}});
                return jsonReply(field);
            });
        });

    service.addRoute(
        QStringLiteral("DELETE"), QStringLiteral("/contact/{contactId}/field/{fieldId}"),
        [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const QString id = request.arg.value(QStringLiteral("contactId"));
                const QString fieldId = request.arg.value(QStringLiteral("fieldId"));
                const int index = visibleContact(state, id, request.userId);
                if (index < 0)
                    return notFound(QStringLiteral("no such contact"));
                // Builds the array again without the field and notes whether it was met. An
                // unknown id returns before the insert, so the contact stays untouched and no
                // event is raised.
                QJsonArray kept;
                bool found = false;
                for (const QJsonValue& value : state.contacts.at(index).value(QStringLiteral("fields")).toArray()) {
                    if (text(value.toObject(), "id") == fieldId)
                        found = true;
                    else
                        kept.append(value);
                }
                if (!found)
                    return notFound(QStringLiteral("no such field"));
                state.contacts[index].insert(QStringLiteral("fields"), kept);
                events.append({audience(state.contacts.at(index)), QStringLiteral("ContactFieldDelete"),
                               QJsonObject{{QStringLiteral("pbx_contact_id"), id}, {QStringLiteral("id"), fieldId}}});
                return jsonReply(QJsonObject());
            });
        });

    // Favourites.
    for (const bool add : {true, false}) {
        // Each pass registers a user route and a contact route: POST stores "1" and DELETE stores
        // "0". The flag is captured by value because it ends with the pass.
        const QString method = add ? QStringLiteral("POST") : QStringLiteral("DELETE");
        const QString flag = add ? QStringLiteral("1") : QStringLiteral("0");
        // Marking a colleague sets the flag without raising an event, hence locked() instead of
        // change(). Repeating the request just stores the same value again.
        service.addRoute(method, QStringLiteral("/user/{userId}/favorite"), [c, flag](const Request& request) {
            return c->locked([&](DemoState& state) {
                const int index = indexOf(state.users, request.arg.value(QStringLiteral("userId")));
                if (index < 0)
                    return notFound(QStringLiteral("no such user"));
                state.users[index].insert(QStringLiteral("favorite"), flag);
                return jsonReply(QJsonObject());
            });
        });
        // For a contact the flag is part of the contact object, so the change goes out as a
        // ContactUpdate to the contact's audience. The contact must be visible to the caller.
        service.addRoute(method, QStringLiteral("/contact/{contactId}/favorite"), [s, c, flag](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const int index = visibleContact(state, request.arg.value(QStringLiteral("contactId")), request.userId);
                if (index < 0)
                    return notFound(QStringLiteral("no such contact"));
                state.contacts[index].insert(QStringLiteral("favorite"), flag);
                events.append({audience(state.contacts.at(index)), QStringLiteral("ContactUpdate"),
                               contactObject(state.contacts.at(index))});
                return jsonReply(QJsonObject());
            });
        });
    }

    // Presence profiles.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/profiles"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            QJsonArray profiles;
            for (const QJsonObject& profile : qAsConst(state.profiles))
                profiles.append(profileObject(state, profile, request.userId));
            return jsonReply(QJsonObject{{QStringLiteral("profiles"), profiles}});
        });
    });

    service.addRoute(QStringLiteral("POST"), QStringLiteral("/user/profile/{profileId}"),
                     [s, c](const Request& request) {
                         return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                             const QString profileId = request.arg.value(QStringLiteral("profileId"));
                             // Profile "0" ends a forced profile.
                             if (profileId != QLatin1String("0") && indexOf(state.profiles, profileId) < 0)
                                 return notFound(QStringLiteral("no such profile"));
                             // The forced profile is stored in the caller's own user record, so
                             // that record must exist. The path names only the profile, never
                             // another user.
                             const int index = indexOf(state.users, request.userId);
                             if (index < 0)
                                 return notFound(QStringLiteral("no such user"));
                             const QDateTime now = QDateTime::currentDateTime();
                             // Taken before the forced profile is stored, as presenceEvent()
                             // compares against it.
                             const QJsonObject before = presenceBefore(state, request.userId, now);
                             // "0" is stored as an empty string, meaning that no profile is
                             // forced; another id is stored as given.
                             state.users[index].insert(QStringLiteral("force_pbx_profile_id"),
                                                       profileId == QLatin1String("0") ? QString() : profileId);
                             presenceEvent(state, request.userId, before, now, events);
                             return jsonReply(QJsonObject());
                         });
                     });

    service.addRoute(
        QStringLiteral("GET"), QStringLiteral("/user/profile/{profileId}/icon"), [c](const Request& request) {
            return c->locked([&](DemoState& state) {
                const int index = indexOf(state.profiles, request.arg.value(QStringLiteral("profileId")));
                if (index < 0)
                    return notFound(QStringLiteral("no such profile"));
                // Answers with the path of the icon, not the image. A profile with icon id "7"
                // gives "/icons/svg/7", which the last route of this function serves.
                return jsonReply(
                    QJsonObject{{QStringLiteral("url"),
                                 QStringLiteral("/icons/svg/") + text(state.profiles.at(index), "pbx_icon_id")}});
            });
        });

    // Schedules.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/{userId}/profile/schedule"),
                     [c](const Request& request) {
                         return c->locked([&](DemoState& state) {
                             const QString userId = request.arg.value(QStringLiteral("userId"));
                             if (indexOf(state.users, userId) < 0)
                                 return notFound(QStringLiteral("no such user"));
                             const QDateTime from = parseIso(request.query.value(QStringLiteral("start")));
                             const QDateTime to = parseIso(request.query.value(QStringLiteral("end")));
                             // A missing bound is accepted, but one that was sent and can't be
                             // read is refused. The validity of the time alone can't tell the two
                             // apart, so the query is asked too.
                             if ((request.query.contains(QStringLiteral("start")) && !from.isValid()) ||
                                 (request.query.contains(QStringLiteral("end")) && !to.isValid()))
                                 return badRequest(QStringLiteral("start and end must be ISO 8601 times"));
                             QJsonArray schedules;
                             for (const QJsonObject& schedule : qAsConst(state.schedules)) {
                                 if (text(schedule, "pbx_user_id") != userId)
                                     continue;
                                 // The window applies only when both bounds are present. With one
                                 // of them, or neither, the user's schedules are listed without a
                                 // time filter.
                                 if (from.isValid() && to.isValid() && !occursWithin(schedule, from, to))
                                     continue;
                                 schedules.append(scheduleObject(state, schedule));
                             }
                             return jsonReply(QJsonObject{{QStringLiteral("schedules"), schedules}});
                         });
                     });

    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/profile/{profileId}/calendar"), [c](const Request& request) {
            return c->locked([&](DemoState& state) {
                const QString profileId = request.arg.value(QStringLiteral("profileId"));
                if (indexOf(state.profiles, profileId) < 0)
                    return notFound(QStringLiteral("no such profile"));
                // The calendar belongs to the caller and is tied to one profile, which the
                // schedules put into it take over. An empty calendar affects nobody's presence,
                // and no event is raised.
                const QJsonObject calendar{{QStringLiteral("id"), state.newId(QStringLiteral("cal-"))},
                                           {QStringLiteral("pbx_user_id"), request.userId},
                                           {QStringLiteral("pbx_profile_id"), profileId},
                                           {QStringLiteral("origin"), QStringLiteral("api")},
                                           {QStringLiteral("name"), request.form.value(QStringLiteral("name"))}};
                state.calendars.append(calendar);
                return jsonReply(calendar);
            });
        });

    service.addRoute(
        QStringLiteral("POST"), QStringLiteral("/calendar/{calendarId}/schedule"), [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const int calendar =
                    ownCalendar(state, request.arg.value(QStringLiteral("calendarId")), request.userId);
                if (calendar < 0)
                    return notFound(QStringLiteral("no such calendar"));
                const QDateTime now = QDateTime::currentDateTime();
                // The profile id is copied from the calendar into the schedule. Moving a schedule
                // to another calendar must therefore copy it again, as the PATCH route does.
                QJsonObject schedule{
                    {QStringLiteral("id"), state.newId(QStringLiteral("s"))},
                    {QStringLiteral("pbx_user_id"), request.userId},
                    {QStringLiteral("pbx_calendar_id"), text(state.calendars.at(calendar), "id")},
                    {QStringLiteral("pbx_profile_id"), text(state.calendars.at(calendar), "pbx_profile_id")}};
                // Adds the times, repeat settings and name to the ids set above. An error returns
                // before the schedule is appended, so the state keeps no half-filled entry.
                const QString error = readSchedule(request, now, &schedule);
                if (!error.isEmpty())
                    return badRequest(error);
                // The order matters: capture the presence, store the schedule, then compare. A
                // schedule that covers this moment can change what others see of the user, and
                // then a UserUpdate follows the UserScheduleCreate.
                const QJsonObject before = presenceBefore(state, request.userId, now);
                state.schedules.append(schedule);
                events.append({QString(), QStringLiteral("UserScheduleCreate"), scheduleEvent(state, schedule)});
                presenceEvent(state, request.userId, before, now, events);
                return jsonReply(scheduleObject(state, schedule));
            });
        });

    service.addRoute(
        QStringLiteral("PATCH"), QStringLiteral("/calendar/{calendarId}/schedule/{scheduleId}"),
        [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const int index = indexOf(state.schedules, request.arg.value(QStringLiteral("scheduleId")));
                // The schedule must exist, sit in the calendar named in the path and belong to the
                // caller. A mismatch gets the same answer as an unknown id.
                if (index < 0 ||
                    text(state.schedules.at(index), "pbx_calendar_id") !=
                        request.arg.value(QStringLiteral("calendarId")) ||
                    text(state.schedules.at(index), "pbx_user_id") != request.userId)
                    return notFound(QStringLiteral("no such schedule in that calendar"));
                // Edits a copy, so a refusal over the target calendar or the form below leaves the
                // stored schedule as it was.
                QJsonObject schedule = state.schedules.at(index);
                const QString target = request.form.value(QStringLiteral("pbx_calendar_id"));
                // The move is optional: without a target the schedule keeps its calendar. The
                // target must be the caller's own, and calendar and profile ids change together so
                // that they stay in step.
                if (!target.isEmpty()) {
                    const int calendar = ownCalendar(state, target, request.userId);
                    if (calendar < 0)
                        return notFound(QStringLiteral("no such target calendar"));
                    schedule.insert(QStringLiteral("pbx_calendar_id"), target);
                    schedule.insert(QStringLiteral("pbx_profile_id"),
                                    text(state.calendars.at(calendar), "pbx_profile_id"));
                }
                const QDateTime now = QDateTime::currentDateTime();
                const QString error = readSchedule(request, now, &schedule);
                if (!error.isEmpty())
                    return badRequest(error);
                const QJsonObject before = presenceBefore(state, request.userId, now);
                // Replaces the whole entry at its old position, after the presence was captured
                // and before it is compared.
                state.schedules[index] = schedule;
                events.append({QString(), QStringLiteral("UserScheduleUpdate"), scheduleEvent(state, schedule)});
                presenceEvent(state, request.userId, before, now, events);
                return jsonReply(scheduleObject(state, schedule));
            });
        });

    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/calendar/{calendarId}/schedule/{scheduleId}"),
                     [s, c](const Request& request) {
                         return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                             const QString id = request.arg.value(QStringLiteral("scheduleId"));
                             const int index = indexOf(state.schedules, id);
                             if (index < 0 ||
                                 text(state.schedules.at(index), "pbx_calendar_id") !=
                                     request.arg.value(QStringLiteral("calendarId")) ||
                                 text(state.schedules.at(index), "pbx_user_id") != request.userId)
                                 return notFound(QStringLiteral("no such schedule in that calendar"));
                             const QDateTime now = QDateTime::currentDateTime();
                             // Must come before the removal, as it has to describe the user with
                             // the schedule still in place.
                             const QJsonObject before = presenceBefore(state, request.userId, now);
                             state.schedules.removeAt(index);
                             // The schedule is already gone here, so the event is built from the
                             // caller's id and the id in the path.
                             events.append({QString(), QStringLiteral("UserScheduleDelete"),
                                            QJsonObject{{QStringLiteral("pbx_user_id"), request.userId},
                                                        {QStringLiteral("id"), id}}});
                             presenceEvent(state, request.userId, before, now, events);
                             return jsonReply(QJsonObject());
                         });
                     });

    // Ends a schedule now: a single entry at this moment, a series before its
    // current occurrence.
    service.addRoute(
        QStringLiteral("DELETE"), QStringLiteral("/schedule/{scheduleId}/at-timestamp"),
        [s, c](const Request& request) {
            return change(*s, *c, [&](DemoState& state, DemoEvents& events) {
                const int index = indexOf(state.schedules, request.arg.value(QStringLiteral("scheduleId")));
                // This path names no calendar, so ownership alone decides.
                if (index < 0 || text(state.schedules.at(index), "pbx_user_id") != request.userId)
                    return notFound(QStringLiteral("no such schedule"));
                const QDateTime now = QDateTime::currentDateTime();
                const QJsonObject before = presenceBefore(state, request.userId, now);
                // A reference into the list, so the inserts below change the stored schedule
                // directly. The list must not gain or lose entries while it is in use.
                QJsonObject& schedule = state.schedules[index];
                const QString repeat = text(schedule, "repeat");
                // An empty repeat counts as a single entry, the same as "no-repeat".
                if (repeat.isEmpty() || repeat == QLatin1String("no-repeat")) {
                    // An entry that has not begun would end before its start, so the start is
                    // moved to one second ago. At 14:00:00, an entry from 15:00 to 16:00 becomes
                    // 13:59:59 to 14:00:00, which keeps the end after the start. One that began at
                    // 13:00 keeps its start.
                    if (parseIso(text(schedule, "start")) >= now)
                        schedule.insert(QStringLiteral("start"), isoText(now.addSecs(-1)));
                    schedule.insert(QStringLiteral("end"), isoText(now));
                } else {
                    // Moves the end of the series back by 86400 seconds, which is 24 hours: at
                    // 10:00 on Wednesday it becomes 10:00 on Tuesday.
                    schedule.insert(QStringLiteral("repeat_every_end"), isoText(now.addSecs(-86400)));
                    // Runs after the new end of the series is set, since occursWithin() reads the
                    // changed schedule. If the schedule has begun and still covers this moment,
                    // tested as a window of one millisecond, its own end is cut to now as well.
                    if (parseIso(text(schedule, "start")) <= now && occursWithin(schedule, now, now.addMSecs(1)))
                        schedule.insert(QStringLiteral("end"), isoText(now));
                }
                // The schedule stays in the list with its new times, so listeners get an update
                // and not a deletion.
                events.append({QString(), QStringLiteral("UserScheduleUpdate"), scheduleEvent(state, schedule)});
                presenceEvent(state, request.userId, before, now, events);
                return jsonReply(QJsonObject());
            });
        });

    // Colours and icons.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/color"), [c](const Request&) {
        return c->locked([](DemoState& state) { return jsonReply(state.colors); });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/icons/svg"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            QJsonArray icons;
            for (const QJsonValue& value : qAsConst(state.icons)) {
                // Works on a copy: the drawing is left out of the list and a path to fetch it is
                // put in, while the state keeps the drawing for the route below.
                QJsonObject icon = value.toObject();
                icon.remove(QStringLiteral("svg"));
                icon.insert(QStringLiteral("url"), QStringLiteral("/icons/svg/") + text(icon, "id"));
                icons.append(icon);
            }
            return jsonReply(icons);
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/icons/svg/{iconId}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            // The icons are a plain JSON array, so the id is searched for one by one. A match is
            // sent as the SVG itself with its own content type, not wrapped in JSON.
            for (const QJsonValue& value : qAsConst(state.icons))
                if (text(value.toObject(), "id") == request.arg.value(QStringLiteral("iconId")))
                    return bytesReply(text(value.toObject(), "svg").toUtf8(), "image/svg+xml");
            return notFound(QStringLiteral("no such icon"));
        });
    });
}

} // namespace ravuservice
