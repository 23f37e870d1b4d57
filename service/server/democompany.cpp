/*
 * Builds the demo company's state from a JSON fixture and turns it into the JSON objects and
 * events that clients see. DemoCompany keeps that state behind a mutex, and a reset replaces it as
 * a whole. The free functions work on a DemoState handed to them and take no lock, so whoever
 * passes the shared state must hold the mutex. Presence, waiting times and call durations are
 * worked out from the "now" argument on each request instead of being stored. Functions that
 * change calls, recordings or voicemails also append the matching events, in the order they should
 * be seen.
 */
#include "democompany.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void initDemoResources()
{
    Q_INIT_RESOURCE(demodata);
}

namespace ravuservice {

namespace {

const char* const kUserCalls = "UserCalls";

// A value that is not an array gives an empty list. An element that is not an object becomes an
// empty object, so positions match the array.
QList<QJsonObject> objects(const QJsonValue& value)
{
    QList<QJsonObject> list;
    for (const QJsonValue& element : value.toArray())
        list.append(element.toObject());
    return list;
}

// Local wall-clock time without an offset, the format of a recording's "added". Other times use
// isoText, which carries the offset.
QString localText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Reduces a number to comparable digits: "+48 12 345" and "004812345" both become "4812345". A
// single leading zero stays, so a national form does not match the international one.
QString digitsOf(const QString& number)
{
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits.append(c);
    if (digits.startsWith(QLatin1String("00")))
        digits.remove(0, 2);
    return digits;
}

// A fixture time: days from today at a wall-clock time, or minutes from now.
QDateTime fixtureTime(const QJsonObject& object, const char* dayKey, const char* timeKey, const QDateTime& now)
{
    // A missing day key reads as 0, which is today, and a missing or malformed time falls back to
    // midnight.
    const QTime time = QTime::fromString(text(object, timeKey), QStringLiteral("hh:mm"));
    return QDateTime(now.date().addDays(object.value(QLatin1String(dayKey)).toInt()),
                     time.isValid() ? time : QTime(0, 0));
}

// A missing key counts as 0 and gives now itself. The product is computed in 64 bits so that a
// large number of minutes cannot overflow an int.
QDateTime minutesAgo(const QJsonObject& object, const QDateTime& now)
{
    return now.addSecs(-60 * qint64(object.value(QStringLiteral("minutesAgo")).toInt()));
}

// Works on its own copy, so the caller's object keeps its keys. Keys that are absent are ignored.
QJsonObject without(QJsonObject object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        object.remove(QLatin1String(key));
    return object;
}

// Builds a complete state in which the fixture's relative times have become absolute ones, all
// measured from the same now. The helper keys such as "minutesAgo" are removed once converted, so
// they do not reach clients.
DemoState load(const QDateTime& now)
{
    // Must come before the file is opened, since the ":/" path exists only once the resource is
    // registered.
    initDemoResources();
    QFile file(QStringLiteral(":/ravuservice/demodata.json"));
    file.open(QIODevice::ReadOnly);
    const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();

    DemoState state;
    state.company = text(fixture, "company");
    state.ownUserId = text(fixture, "ownUserId");
    state.mailboxId = text(fixture, "mailboxId");
    state.colors = fixture.value(QStringLiteral("colors")).toArray();
    state.icons = fixture.value(QStringLiteral("icons")).toArray();
    state.profiles = objects(fixture.value(QStringLiteral("profiles")));
    state.calendars = objects(fixture.value(QStringLiteral("calendars")));
    state.users = objects(fixture.value(QStringLiteral("users")));
    state.contacts = objects(fixture.value(QStringLiteral("contacts")));
    state.accounts = objects(fixture.value(QStringLiteral("accounts")));
    state.cids = objects(fixture.value(QStringLiteral("cids")));
    state.provisioning = fixture.value(QStringLiteral("provisioning")).toObject();
    state.updates = fixture.value(QStringLiteral("updates")).toObject();
    // New ids stay clear of the fixture's numeric ones (messages, contacts).
    state.nextId = qMax(1000, fixture.value(QStringLiteral("nextFieldId")).toInt());

    for (QJsonObject schedule : objects(fixture.value(QStringLiteral("schedules")))) {
        QDateTime start, end;
        // Two ways to place a schedule: relative to the current minute, or on a day counted from
        // today at a fixed time. The first keeps a schedule running or about to start at whatever
        // hour the state is loaded.
        if (schedule.contains(QStringLiteral("startMinutes"))) {
            start = now.addSecs(60 * qint64(schedule.value(QStringLiteral("startMinutes")).toInt()));
            // Drops the seconds so that the schedule starts on a full minute. At 10:07:42 a
            // startMinutes of -30 gives 09:37:00, and a duration of 60 then ends it at 10:37:00.
            start.setTime(QTime(start.time().hour(), start.time().minute()));
            end = start.addSecs(60 * qint64(schedule.value(QStringLiteral("durationMinutes")).toInt()));
        } else {
            start = fixtureTime(schedule, "startDay", "startTime", now);
            end = fixtureTime(schedule, "endDay", "endTime", now);
        }
        schedule.insert(QStringLiteral("start"), isoText(start));
        schedule.insert(QStringLiteral("end"), isoText(end));
        // The limit is late on the last day because occursWithin compares it with an occurrence's
        // start, so one at 15:00 on that day still counts. Without repeatEndDay the text is empty,
        // which occursWithin takes as repeating without an end.
        schedule.insert(
            QStringLiteral("repeat_every_end"),
            schedule.contains(QStringLiteral("repeatEndDay"))
                ? isoText(QDateTime(now.date().addDays(schedule.value(QStringLiteral("repeatEndDay")).toInt()),
                                    QTime(23, 59)))
                : QString());
        state.schedules.append(without(schedule, {"startMinutes", "durationMinutes", "startDay", "startTime", "endDay",
                                                  "endTime", "repeatEndDay"}));
    }
    for (QJsonObject cdr : objects(fixture.value(QStringLiteral("history")))) {
        cdr.insert(QStringLiteral("calldate"), isoText(minutesAgo(cdr, now)));
        state.history.append(without(cdr, {"minutesAgo"}));
    }
    for (QJsonObject recording : objects(fixture.value(QStringLiteral("recordings")))) {
        recording.insert(QStringLiteral("added"), localText(minutesAgo(recording, now)));
        state.recordings.append(without(recording, {"minutesAgo"}));
    }
    for (QJsonObject voicemail : objects(fixture.value(QStringLiteral("voicemails")))) {
        voicemail.insert(QStringLiteral("datetime"), isoText(minutesAgo(voicemail, now)));
        state.voicemails.append(without(voicemail, {"minutesAgo"}));
    }
    for (QJsonObject message : objects(fixture.value(QStringLiteral("messages")))) {
        message.insert(QStringLiteral("created"), isoText(minutesAgo(message, now)));
        state.messages.append(without(message, {"minutesAgo"}));
    }
    // Runs after the messages are loaded, because each room points to its last message.
    for (QJsonObject room : objects(fixture.value(QStringLiteral("rooms")))) {
        QString last;
        // The last match in list order wins, whatever its "created" time, so the fixture must list
        // a room's messages oldest first. A room without messages gets an empty id.
        for (const QJsonObject& message : qAsConst(state.messages))
            if (text(message, "pbx_chat_room_id") == text(room, "id"))
                last = text(message, "id");
        room.insert(QStringLiteral("last_pbx_message_id"), last);
        state.rooms.append(room);
    }
    // Members and callers are rewritten inside their queue. Only the time a caller joined is
    // stored, and callerObjects derives the growing wait from it.
    for (QJsonObject queue : objects(fixture.value(QStringLiteral("queues")))) {
        QJsonArray members;
        for (QJsonObject member : objects(queue.value(QStringLiteral("members")))) {
            member.insert(
                QStringLiteral("last_call"),
                isoText(now.addSecs(-60 * qint64(member.value(QStringLiteral("lastCallMinutesAgo")).toInt()))));
            members.append(without(member, {"lastCallMinutesAgo"}));
        }
        QJsonArray callers;
        for (QJsonObject caller : objects(queue.value(QStringLiteral("callers")))) {
            caller.insert(QStringLiteral("added"),
                          isoText(now.addSecs(-qint64(caller.value(QStringLiteral("waitSeconds")).toInt()))));
            callers.append(without(caller, {"waitSeconds"}));
        }
        queue.insert(QStringLiteral("members"), members);
        queue.insert(QStringLiteral("callers"), callers);
        state.queues.append(queue);
    }
    for (QJsonObject call : objects(fixture.value(QStringLiteral("colleagueCalls")))) {
        // Every colleague call appears to have begun nine seconds before the load.
        call.insert(QStringLiteral("added"), isoText(now.addSecs(-9)));
        state.colleagueCalls.append(call);
    }
    return state;
}

// The first remote party stands for the whole call here, as in endCall and finishRecording. A call
// without one gives an empty number.
QString remoteNumber(const DemoCall& call)
{
    return call.remote.isEmpty() ? QString() : text(call.remote.first().toObject(), "number");
}

} // namespace

// Goes through reset, so a new company and a reset one are built by the same steps.
DemoCompany::DemoCompany()
{
    reset();
}

namespace {
// Users "g1" to "g<count>" with names, an extension from 20000 on, a mobile
// number and an e-mail address; presence spread over the usual states.
void addGeneratedUsers(DemoState& state, int count)
{
    static const char* const first[] = {"Anna", "Bartosz", "Cecilia", "Dawid", "Elin", "Filip", "Greta", "Henrik",
                                        "Ida", "Jakub", "Karin", "Lukas", "Maja", "Nils", "Olga", "Piotr"};
    static const char* const last[] = {"Nowak", "Berg", "Wiśniewska", "Holm", "Zielińska", "Lund", "Kowalska",
                                       "Strand", "Mazur", "Ek", "Krawczyk", "Sjöberg", "Wójcik", "Falk"};
    // Repeating "0" sets the mix: of every seven users in a row, four get "0" and one each gets
    // "1", "8" and "-1".
    static const char* const statuses[] = {"0", "0", "0", "1", "8", "0", "-1"};
    // For i = 17 the user is "g17", Bartosz Berg17, with extension 20017, mobile 0048600000017 and
    // status "1". The number at the end of the surname keeps full names distinct once the name
    // lists repeat.
    for (int i = 1; i <= count; ++i) {
        const QString id = QStringLiteral("g%1").arg(i);
        // The names are UTF-8 because of letters such as "ś", which a Latin-1 conversion would
        // garble.
        const QString name = QString::fromUtf8(first[i % 16]);
        const QString surname = QString::fromUtf8(last[(i / 16) % 14]) + QString::number(i);
        const QString email = QStringLiteral("user%1@nordhaven.example").arg(i);
        QJsonArray fields{QJsonObject{{QStringLiteral("id"), id + QStringLiteral("e")},
                                      {QStringLiteral("type"), QStringLiteral("email")},
                                      {QStringLiteral("field"), email},
                                      {QStringLiteral("label"), QString()}},
                          QJsonObject{{QStringLiteral("id"), id + QStringLiteral("m")},
                                      {QStringLiteral("type"), QStringLiteral("mobile")},
                                      {QStringLiteral("field"), QStringLiteral("00486%1").arg(i, 8, 10, QLatin1Char('0'))},
                                      {QStringLiteral("label"), QString()}}};
        state.users.append(QJsonObject{{QStringLiteral("id"), id},
                                       {QStringLiteral("name"), name},
                                       {QStringLiteral("surname"), surname},
                                       {QStringLiteral("extension"), QString::number(20000 + i)},
                                       {QStringLiteral("note_text"), QString()},
                                       {QStringLiteral("status"), QLatin1String(statuses[i % 7])},
                                       {QStringLiteral("default_pbx_profile_id"), QStringLiteral("1")},
                                       {QStringLiteral("force_pbx_profile_id"), QString()},
                                       {QStringLiteral("favorite"), QStringLiteral("0")},
                                       {QStringLiteral("pbx_folders_ids"), QJsonArray()},
                                       {QStringLiteral("fields"), fields},
                                       {QStringLiteral("email"), email},
                                       {QStringLiteral("avatars"), QJsonArray()},
                                       {QStringLiteral("pbx_avatar_id"), QString()}});
    }
}
} // namespace

// Changing the count rebuilds the whole state, so changes made since the last reset are lost. A
// negative count means none.
void DemoCompany::setGeneratedUsers(int count)
{
    m_generatedUsers = std::max(0, count);
    reset();
}

// Returns to the fixture, with its times measured from the present moment. The SIP password and
// the pacing are kept outside m_state and therefore survive.
void DemoCompany::reset()
{
    // The fixture is read and parsed before the lock is taken, so other threads wait only for the
    // final move and never see a half-built state.
    DemoState fresh = load(QDateTime::currentDateTime());
    addGeneratedUsers(fresh, m_generatedUsers);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = std::move(fresh);
}

// Returns a copy taken under the lock, since a reset on another thread may replace the state right
// afterwards.
QString DemoCompany::ownUserId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.ownUserId;
}

// Stored beside the state, not in it, so that a reset does not clear it.
void DemoCompany::setSipPassword(const QString& password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sipPassword = password;
}

QString DemoCompany::sipPassword() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sipPassword;
}

void DemoCompany::setPacing(const DemoPacing& pacing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pacing = pacing;
}

// Hands out a copy, so a later setPacing does not alter values the caller is already working with.
DemoPacing DemoCompany::pacing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pacing;
}

// Gives the first entry with this id, or -1, which callers must check before using it as an index.
// The index holds only until the list changes: recordings, voicemails and history grow at the
// front, which shifts every position.
int indexOf(const QList<QJsonObject>& list, const QString& id)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

// Gives an empty string both for a missing key and for a value that is not a JSON string. Numbers
// in the state must therefore be stored as strings: a priority written as a bare 5 would read as
// empty, and then as 0.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// The time is given an explicit offset because Qt::ISODate writes none for plain local time. 14:00
// in a zone two hours ahead of UTC ends in "T14:00:00+02:00". Milliseconds are dropped.
QString isoText(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// Empty or malformed text gives an invalid time, so callers test isValid before relying on the
// result.
QDateTime parseIso(const QString& text)
{
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

// Accepts "now" in any letter case, a relative time that starts with "+", or an ISO time. Text
// that fits none of these gives an invalid QDateTime.
QDateTime parseWhen(const QString& value, const QDateTime& now)
{
    const QString trimmed = value.trimmed();
    if (trimmed.compare(QLatin1String("now"), Qt::CaseInsensitive) == 0)
        return now;
    // Adds up each amount with its unit: "+2 hours 30 minutes" is 7200 + 1800 = 9000 seconds from
    // now. Text between the matches is skipped.
    if (trimmed.startsWith(QLatin1Char('+'))) {
        static const QRegularExpression part(QStringLiteral("(\\d*)\\s*(hours?|minutes?)"));
        qint64 seconds = 0;
        bool any = false;
        auto it = part.globalMatch(trimmed);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const qint64 amount = match.captured(1).toLongLong();
            seconds += match.captured(2).startsWith(QLatin1String("hour")) ? amount * 3600 : amount * 60;
            any = true;
        }
        // The flag tells "+0 minutes", which is a valid now, from text without any unit, which is
        // invalid.
        return any ? now.addSecs(seconds) : QDateTime();
    }
    return parseIso(trimmed);
}

// Tells whether an occurrence overlaps the half-open span from "from" to "to". One that ends
// exactly at "from", or starts exactly at "to", does not count.
bool occursWithin(const QJsonObject& schedule, const QDateTime& from, const QDateTime& to)
{
    // Local time matters for the repeats: adding days to it keeps the wall-clock hour across a
    // daylight saving change, while a fixed offset would move the occurrence by an hour.
    const QDateTime first = parseIso(text(schedule, "start")).toLocalTime();
    const QDateTime firstEnd = parseIso(text(schedule, "end")).toLocalTime();
    if (!first.isValid() || !firstEnd.isValid())
        return false;
    const qint64 length = first.msecsTo(firstEnd);
    const QString repeat = text(schedule, "repeat");
    const int every = text(schedule, "repeat_every").toInt();
    const QDateTime repeatEnd = parseIso(text(schedule, "repeat_every_end"));
    static const QStringList repeating{QStringLiteral("daily"), QStringLiteral("weekly"), QStringLiteral("monthly"),
                                       QStringLiteral("yearly"), QStringLiteral("workdays")};
    // An unknown repeat, or one without a positive interval, is treated as a single event.
    // "workdays" is exempt because it does not use the interval.
    if (!repeating.contains(repeat) || (every <= 0 && repeat != QLatin1String("workdays")))
        return first < to && firstEnd > from;
    // Walks the occurrences in time order. The limit keeps the loop finite for a schedule without
    // an end; a daily one with interval 1 is followed for about 54 years.
    for (int k = 0; k < 20000; ++k) {
        QDateTime start;
        if (repeat == QLatin1String("daily"))
            start = first.addDays(qint64(k) * every);
        else if (repeat == QLatin1String("weekly"))
            start = first.addDays(qint64(k) * 7 * every);
        else if (repeat == QLatin1String("monthly"))
            start = first.addMonths(k * every);
        else if (repeat == QLatin1String("yearly"))
            start = first.addYears(k * every);
        else
            start = first.addDays(k);
        // Starts only grow with k, so the first one past the span or past the repeat end settles
        // the answer.
        if (start >= to || (repeatEnd.isValid() && start > repeatEnd))
            return false;
        // Days 6 and 7 are Saturday and Sunday. This comes after the check above, so a weekend day
        // can still end the search.
        if (repeat == QLatin1String("workdays") && start.date().dayOfWeek() > 5)
            continue;
        // The start is already known to lie before "to", so an end after "from" is enough for an
        // overlap. This also finds an occurrence that began before the span.
        if (start.addMSecs(length) > from)
            return true;
    }
    return false;
}

// Gives the user's schedule in force at now, or an empty object. The lowest priority number wins,
// and between equals the one listed first.
QJsonObject activeSchedule(const DemoState& state, const QString& userId, const QDateTime& now)
{
    QJsonObject best;
    int bestPriority = 0;
    for (const QJsonObject& schedule : state.schedules) {
        // A span of one millisecond stands for the instant: a schedule starting exactly now is
        // active, one ending exactly now is not.
        if (text(schedule, "pbx_user_id") != userId || !occursWithin(schedule, now, now.addMSecs(1)))
            continue;
        const int profile = indexOf(state.profiles, text(schedule, "pbx_profile_id"));
        // A schedule whose profile is not in the list ranks as 1000, behind profiles with smaller
        // numbers, but it is still chosen when nothing else is active.
        const int priority = profile < 0 ? 1000 : text(state.profiles.at(profile), "priority").toInt();
        if (best.isEmpty() || priority < bestPriority) {
            best = schedule;
            bestPriority = priority;
        }
    }
    return best;
}

// Copies the profile's icon, color and priority into the schedule. If the profile is not found
// these become empty strings, and the keys are still present.
QJsonObject scheduleObject(const DemoState& state, const QJsonObject& schedule)
{
    QJsonObject entry = schedule;
    const int index = indexOf(state.profiles, text(schedule, "pbx_profile_id"));
    const QJsonObject profile = index < 0 ? QJsonObject() : state.profiles.at(index);
    entry.insert(QStringLiteral("pbx_icon_id"), text(profile, "pbx_icon_id"));
    entry.insert(QStringLiteral("pbx_color_id"), text(profile, "pbx_color_id"));
    entry.insert(QStringLiteral("pbx_profile_priority"), text(profile, "priority"));
    entry.insert(QStringLiteral("pbx_calendar_type"), QStringLiteral("profile"));
    return entry;
}

namespace {

// The profile in effect and where it comes from. The schedule fields are filled even when a forced
// profile overrides the schedule, so both can be reported.
struct presence {
    QString type = QStringLiteral("default");
    QString profileId;
    QString scheduleProfileId;
    QString scheduleId;
};

// A forced profile beats an active schedule, which beats the default. With profile "3" forced
// during a schedule for profile "2", the type is "forced", profileId is "3" and scheduleProfileId
// stays "2".
presence presenceOf(const DemoState& state, const QJsonObject& user, const QDateTime& now)
{
    presence result;
    const QJsonObject schedule = activeSchedule(state, text(user, "id"), now);
    result.scheduleProfileId = text(schedule, "pbx_profile_id");
    result.scheduleId = text(schedule, "id");
    if (!text(user, "force_pbx_profile_id").isEmpty()) {
        result.type = QStringLiteral("forced");
        result.profileId = text(user, "force_pbx_profile_id");
    } else if (!schedule.isEmpty()) {
        result.type = QStringLiteral("calendar");
        result.profileId = result.scheduleProfileId;
    } else {
        result.profileId = text(user, "default_pbx_profile_id");
    }
    return result;
}

} // namespace

// The user as listed for others, with presence worked out at now. It can therefore change as time
// passes without any change to the state.
QJsonObject userObject(const DemoState& state, const QJsonObject& user, const QDateTime& now)
{
    const presence current = presenceOf(state, user, now);
    QJsonArray schedules;
    // Lists all of the user's schedules, not just the active one.
    for (const QJsonObject& schedule : state.schedules)
        if (text(schedule, "pbx_user_id") == text(user, "id"))
            schedules.append(scheduleObject(state, schedule));
    // The forced caller id is withheld here; ownUserObject puts it back for the own user.
    QJsonObject object = without(user, {"avatars", "force_callerid_pbx_did_id"});
    object.insert(QStringLiteral("pbx_profile_type"), current.type);
    object.insert(QStringLiteral("pbx_profile_id"), current.profileId);
    object.insert(QStringLiteral("schedule_pbx_profile_id"), current.scheduleProfileId);
    object.insert(QStringLiteral("schedule_pbx_profile"), schedules);
    return object;
}

// Extends userObject with fields for the logged-in user alone. Gives an empty object if the own
// user is not in the list.
QJsonObject ownUserObject(const DemoState& state, const QDateTime& now)
{
    const int index = indexOf(state.users, state.ownUserId);
    if (index < 0)
        return QJsonObject();
    const QJsonObject user = state.users.at(index);
    // Uses the same now as userObject below, so both parts describe the same presence.
    const presence current = presenceOf(state, user, now);
    QJsonObject object = userObject(state, user, now);
    object.insert(QStringLiteral("active_pbx_profile_id"), current.profileId);
    object.insert(QStringLiteral("profile_pbx_calendar_schedule_id"), current.scheduleId);
    object.insert(QStringLiteral("force_callerid_pbx_did_id"), text(user, "force_callerid_pbx_did_id"));
    object.insert(QStringLiteral("password_expired"), state.passwordExpired);
    return object;
}

QJsonObject userUpdateEvent(const DemoState& state, const QJsonObject& user, const QDateTime& now)
{
    const presence current = presenceOf(state, user, now);
    return QJsonObject{{QStringLiteral("id"), text(user, "id")},
                       {QStringLiteral("name"), text(user, "name")},
                       {QStringLiteral("surname"), text(user, "surname")},
                       {QStringLiteral("note_text"), text(user, "note_text")},
                       {QStringLiteral("force_pbx_profile_id"), text(user, "force_pbx_profile_id")},
                       {QStringLiteral("schedule_pbx_profile_id"), current.scheduleProfileId},
                       {QStringLiteral("default_pbx_profile_id"), text(user, "default_pbx_profile_id")},
                       {QStringLiteral("profile_pbx_calendar_schedule_id"), current.scheduleId},
                       {QStringLiteral("force_callerid_pbx_did_id"), text(user, "force_callerid_pbx_did_id")}};
}

// Attaches just the calendars that belong to both this profile and the given user, so the same
// profile looks different for different users.
QJsonObject profileObject(const DemoState& state, const QJsonObject& profile, const QString& userId)
{
    QJsonArray calendars;
    for (const QJsonObject& calendar : state.calendars)
        if (text(calendar, "pbx_user_id") == userId && text(calendar, "pbx_profile_id") == text(profile, "id"))
            calendars.append(QJsonObject{{QStringLiteral("pbx_calendar_id"), text(calendar, "id")},
                                         {QStringLiteral("origin"), text(calendar, "origin")}});
    QJsonObject object = profile;
    object.insert(QStringLiteral("pbx_calendar"), calendars);
    return object;
}

QJsonObject contactObject(const QJsonObject& contact)
{
    return contact;
}

// Leaves out the two keys that finishRecording stores for internal use. The stored entry keeps
// them.
QJsonObject recordingObject(const QJsonObject& recording)
{
    return without(recording, {"seconds", "tone"});
}

QJsonObject voicemailObject(const QJsonObject& voicemail)
{
    return without(voicemail, {"tone"});
}

// The state holds a room's users as plain ids, while clients get objects: ["2"] becomes
// [{"pbx_user_id": "2"}].
QJsonObject roomObject(const QJsonObject& room)
{
    QJsonArray users;
    for (const QJsonValue& user : room.value(QStringLiteral("users")).toArray())
        users.append(QJsonObject{{QStringLiteral("pbx_user_id"), user.toString()}});
    QJsonObject object = room;
    object.insert(QStringLiteral("users"), users);
    return object;
}

QJsonObject messageObject(const QJsonObject& message)
{
    return message;
}

// A summary with counts in place of the lists; memberObjects and callerObjects give the details.
// Counts are strings like the other numbers.
QJsonObject queueObject(const QJsonObject& queue)
{
    const QJsonArray members = queue.value(QStringLiteral("members")).toArray();
    int available = 0;
    for (const QJsonValue& member : members)
        if (text(member.toObject(), "paused") == QLatin1String("0"))
            ++available;
    QJsonObject object = without(queue, {"members", "callers"});
    object.insert(QStringLiteral("waiting"), QString::number(queue.value(QStringLiteral("callers")).toArray().size()));
    object.insert(QStringLiteral("member_total"), QString::number(members.size()));
    object.insert(QStringLiteral("member_available"), QString::number(available));
    return object;
}

QJsonArray memberObjects(const QJsonObject& queue)
{
    QJsonArray members;
    for (const QJsonValue& value : queue.value(QStringLiteral("members")).toArray()) {
        QJsonObject member = value.toObject();
        member.insert(QStringLiteral("pbx_queue_id"), text(queue, "id"));
        member.insert(QStringLiteral("remote_name"), text(member, "membername"));
        // Makes sure the key exists, without overwriting a number the member already has.
        if (!member.contains(QStringLiteral("remote_number")))
            member.insert(QStringLiteral("remote_number"), QString());
        members.append(member);
    }
    return members;
}

QJsonArray callerObjects(const QJsonObject& queue, const QDateTime& now)
{
    QJsonArray callers;
    for (const QJsonValue& value : queue.value(QStringLiteral("callers")).toArray()) {
        QJsonObject caller = value.toObject();
        caller.insert(QStringLiteral("pbx_queue_id"), text(queue, "id"));
        // A caller loaded with waitSeconds 75 shows "85" ten seconds later. The lower bound keeps
        // the wait from going negative if the clock is set back.
        caller.insert(QStringLiteral("wait_time"),
                      QString::number(qMax<qint64>(0, parseIso(text(caller, "added")).secsTo(now))));
        callers.append(caller);
    }
    return callers;
}

// The counts and both lists come from the same queue and moment, so they agree with each other.
QJsonObject queueEvent(const QJsonObject& queue, const QDateTime& now)
{
    return QJsonObject{{QStringLiteral("queue"), queueObject(queue)},
                       {QStringLiteral("members"), memberObjects(queue)},
                       {QStringLiteral("callers"), callerObjects(queue, now)}};
}

// A full snapshot keyed by call id, not a list of changes: a call that is absent has ended, and no
// calls at all gives an empty "calls" object. Durations are whole seconds up to now.
QJsonObject callsObject(const DemoState& state, const QDateTime& now)
{
    QJsonObject calls;
    for (const DemoCall& call : state.calls) {
        QJsonArray local;
        for (const DemoChannel& channel : call.local)
            local.append(
                QJsonObject{{QStringLiteral("id"), channel.id},
                            {QStringLiteral("pbx_account_id"), channel.accountId},
                            {QStringLiteral("pjsip_callid"), channel.pjsipCallId},
                            {QStringLiteral("state"), QString::number(channel.state)},
                            {QStringLiteral("state_text"), channel.stateText},
                            {QStringLiteral("answer"), channel.canAnswer ? QStringLiteral("1") : QStringLiteral("0")}});
        QJsonObject object{
            {QStringLiteral("added"), isoText(call.added)},
            {QStringLiteral("did"), call.did},
            {QStringLiteral("diversion"), call.diversion},
            {QStringLiteral("duration"), QString::number(call.added.secsTo(now))},
            {QStringLiteral("talktime"), QString::number(call.answered.isValid() ? call.answered.secsTo(now) : 0)},
            {QStringLiteral("direction"), call.direction},
            {QStringLiteral("local"), local},
            {QStringLiteral("remote"), call.remote}};
        // The keys for hold, recording and attended transfer exist only while they apply, so their
        // presence is itself the information.
        if (call.holdSince.isValid())
            object.insert(QStringLiteral("hold"),
                          QJsonObject{{QStringLiteral("duration"), QString::number(call.holdSince.secsTo(now))},
                                      {QStringLiteral("id"), call.holdId}});
        if (!call.recordingId.isEmpty())
            object.insert(QStringLiteral("recording"),
                          QJsonObject{{QStringLiteral("duration"), QString::number(call.recordingSince.secsTo(now))},
                                      {QStringLiteral("id"), call.recordingId}});
        if (!call.atxferId.isEmpty())
            object.insert(QStringLiteral("atxfer"), QJsonObject{{QStringLiteral("id"), call.atxferId}});
        calls.insert(call.id, object);
    }
    return QJsonObject{{QStringLiteral("calls"), calls}};
}

// Resolves a number to a colleague or a contact. Extensions are compared exactly and come first,
// so a colleague wins over a contact with the same number. Without a match the number remains and
// the other fields are empty.
QJsonObject remoteParty(const DemoState& state, const QString& number)
{
    QJsonObject party{{QStringLiteral("number"), number},
                      {QStringLiteral("name"), QString()},
                      {QStringLiteral("pbx_user_id"), QString()},
                      {QStringLiteral("pbx_contact_id"), QString()}};
    for (const QJsonObject& user : state.users) {
        if (text(user, "extension") == number) {
            party.insert(QStringLiteral("name"), text(user, "name") + QLatin1Char(' ') + text(user, "surname"));
            party.insert(QStringLiteral("pbx_user_id"), text(user, "id"));
            return party;
        }
    }
    const QString digits = digitsOf(number);
    // Without this, a caller such as "anonymous" would match any phone field that contains no
    // digits.
    if (digits.isEmpty())
        return party;
    for (const QJsonObject& contact : state.contacts) {
        for (const QJsonValue& value : contact.value(QStringLiteral("fields")).toArray()) {
            const QJsonObject field = value.toObject();
            static const QStringList phones{QStringLiteral("mobile"), QStringLiteral("work"), QStringLiteral("home"),
                                            QStringLiteral("number")};
            // The type check keeps e-mail fields out; otherwise the digits of "anna12@..." would
            // match a call from 12.
            if (phones.contains(text(field, "type")) && digitsOf(text(field, "field")) == digits) {
                party.insert(QStringLiteral("name"), text(contact, "name"));
                party.insert(QStringLiteral("pbx_contact_id"), text(contact, "id"));
                return party;
            }
        }
    }
    return party;
}

// Derives one status from all of the own user's calls together and reports it only when it differs
// from the stored one.
void updateOwnStatus(DemoState& state, DemoEvents& events)
{
    int status = 0;
    bool up = false, ringing = false, held = false;
    for (const DemoCall& call : qAsConst(state.calls)) {
        for (const DemoChannel& channel : call.local) {
            // Channel state 6 counts as up and 5 as ringing. One such channel in any call is
            // enough.
            up = up || channel.state == 6;
            ringing = ringing || channel.state == 5;
        }
        held = held || call.holdSince.isValid();
    }
    // Hold takes precedence over the other cases. Without it, one channel up and another ringing
    // gives 9, up alone 1, ringing alone 8, and no calls 0.
    if (held)
        status = up ? 17 : 16;
    else if (up)
        status = ringing ? 9 : 1;
    else if (ringing)
        status = 8;
    const int index = indexOf(state.users, state.ownUserId);
    if (index < 0 || text(state.users.at(index), "status") == QString::number(status))
        return;
    state.users[index].insert(QStringLiteral("status"), QString::number(status));
    // The first field is empty here, whereas the call events name the own user in it.
    events.append({QString(), QStringLiteral("UserStatus"),
                   QJsonObject{{QStringLiteral("pbx_user_id"), state.ownUserId},
                               {QStringLiteral("status"), QString::number(status)}}});
}

// Must run after state.calls has been changed, since both the snapshot and the status are read
// from it. The call list is announced before the status that follows from it.
void callsChanged(DemoState& state, const QDateTime& now, DemoEvents& events)
{
    events.append({state.ownUserId, QLatin1String(kUserCalls), callsObject(state, now)});
    updateOwnStatus(state, events);
}

// Turns a running recording into a stored one and links it to the call. Does nothing if the call
// is not being recorded, so it can be called on any call that ends.
void finishRecording(DemoState& state, DemoCall& call, const QDateTime& now, DemoEvents& events)
{
    if (call.recordingId.isEmpty())
        return;
    const QJsonObject party = call.remote.isEmpty() ? QJsonObject() : call.remote.first().toObject();
    const QString id = state.newId(QStringLiteral("r"));
    const QJsonObject recording{
        {QStringLiteral("id"), id},
        {QStringLiteral("channel_id"), call.local.isEmpty() ? QString() : call.local.first().id},
        {QStringLiteral("pbx_cdr_id"), QString()},
        {QStringLiteral("downloaded"), QStringLiteral("0")},
        {QStringLiteral("added"), localText(call.recordingSince)},
        {QStringLiteral("direction"), call.direction},
        {QStringLiteral("remote_pbx_user_id"), text(party, "pbx_user_id")},
        {QStringLiteral("remote_pbx_contact_id"), text(party, "pbx_contact_id")},
        {QStringLiteral("remote_name"), text(party, "name")},
        {QStringLiteral("remote_callerid"), text(party, "number")},
        {QStringLiteral("seconds"), int(qBound<qint64>(1, call.recordingSince.secsTo(now), 10))},
        {QStringLiteral("tone"), 440}};
    // Newest first, as for voicemails and history.
    state.recordings.prepend(recording);
    call.storedRecordingId = id;
    // Clearing the running id removes "recording" from the next snapshot and prevents the same
    // recording from being stored twice. The stored id remains for the history entry.
    call.recordingId.clear();
    events.append({state.ownUserId, QStringLiteral("Recording"), recordingObject(recording)});
}

// Removes a call and writes its history entry, plus a voicemail if it was incoming and missed. An
// unknown id is ignored, so ending a call twice leaves one entry. The new call list and status are
// not announced here; that is the work of callsChanged.
void endCall(DemoState& state, const QString& callId, const QDateTime& now, DemoEvents& events)
{
    auto it = state.calls.find(callId);
    if (it == state.calls.end())
        return;
    // Copied before the erase, which destroys the stored call while its data is still needed
    // below.
    DemoCall call = it.value();
    state.calls.erase(it);
    // Must precede the history entry, which takes the recording's id from storedRecordingId. It
    // also puts the Recording event ahead of the Cdr event.
    finishRecording(state, call, now, events);
    const QJsonObject party = call.remote.isEmpty() ? QJsonObject() : call.remote.first().toObject();
    // Any direction other than "IN" is treated as outgoing. It decides which side is source and
    // which is destination in the entry below.
    const bool incoming = call.direction == QLatin1String("IN");
    const int own = indexOf(state.users, state.ownUserId);
    const QString ownExtension = own < 0 ? QString() : text(state.users.at(own), "extension");
    const QString number = remoteNumber(call);
    // Empty when the other side is a contact or an unknown number, and then the entry's user id
    // for that side is empty too.
    const QString colleague = text(party, "pbx_user_id");
    const QJsonObject cdr{
        {QStringLiteral("id"), state.newId(QStringLiteral("h"))},
        {QStringLiteral("calldate"), isoText(call.added)},
        {QStringLiteral("direction"), call.direction},
        {QStringLiteral("src"), incoming ? number : ownExtension},
        {QStringLiteral("dst"), incoming ? ownExtension : number},
        {QStringLiteral("src_pbx_user_id"), incoming ? colleague : state.ownUserId},
        {QStringLiteral("dst_pbx_user_id"), incoming ? state.ownUserId : colleague},
        {QStringLiteral("remote_pbx_contact_id"), text(party, "pbx_contact_id")},
        {QStringLiteral("disposition"),
         call.answered.isValid() ? QStringLiteral("ANSWER") : QStringLiteral("NO ANSWER")},
        {QStringLiteral("billsec"), QString::number(call.answered.isValid() ? call.answered.secsTo(now) : 0)},
        {QStringLiteral("pbx_recording_id"), call.storedRecordingId}};
    state.history.prepend(cdr);
    events.append({state.ownUserId, QStringLiteral("Cdr"), cdr});
    // An incoming call nobody answered goes to the mailbox.
    if (incoming && !call.answered.isValid()) {
        const QString name = text(party, "name");
        // With a known name the caller reads "Anna Berg" <201>, quotes included; otherwise just
        // the number.
        const QString callerId = name.isEmpty() ? number : QStringLiteral("\"%1\" <%2>").arg(name, number);
        leaveVoicemail(state, callerId, text(party, "pbx_contact_id"), now, QStringLiteral("VoicemailWaiting"), events);
    }
}

// Adds a voicemail in front of the others and announces it under the event type the caller
// chooses. The returned object is the stored one and still contains "tone", which the event leaves
// out.
QJsonObject leaveVoicemail(DemoState& state, const QString& callerId, const QString& contactId, const QDateTime& now,
                           const QString& eventType, DemoEvents& events)
{
    const QJsonObject voicemail{{QStringLiteral("id"), state.newId(QStringLiteral("v"))},
                                {QStringLiteral("callerid"), callerId},
                                {QStringLiteral("duration"), QStringLiteral("3")},
                                {QStringLiteral("remote_pbx_contact_id"), contactId},
                                {QStringLiteral("datetime"), isoText(now)},
                                {QStringLiteral("tone"), 523}};
    state.voicemails.prepend(voicemail);
    events.append({state.ownUserId, eventType, voicemailObject(voicemail)});
    return voicemail;
}

} // namespace ravuservice
