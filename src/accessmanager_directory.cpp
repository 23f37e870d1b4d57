// Request builders: the directory, favourites, contacts, presence profiles
// with their calendars and schedules, and the profile colours and icons.
#include "accessmanager.h"

#include "functions.h"

#include <QDebug>
#include <QJsonObject>

namespace {

// Builds the paths and form bodies for people, profiles and schedules and passes them on with a
// number and, often, a property map. Input arrives as loose maps and JSON, so small helpers read
// the values, shorten a schedule's name and keep the order of its pairs the same for creation and
// edit. A missing map key reads as empty text and does not stop the request. Ids put in the
// property map are there for the reply's handler, and a data entry repeats the body's bytes.
const QString kData = QStringLiteral("data");

// The first limit bytes of text's UTF-8, never half a character: a
// character that straddles the cut is left out whole.
QString firstBytes(const QString& text, int limit)
{
    // The limit counts UTF-8 bytes, not characters, so the text is measured after conversion. Text
    // that fits, including text of exactly limit bytes, comes back unchanged.
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() <= limit)
        return text;
    // With limit 30, take 29 plain letters and one two-byte character, 31 bytes in all. Byte 30 is
    // that character's second half, so cut steps back to 29, where its first byte stands, and 29
    // bytes are kept.
    int cut = limit;
    // Bytes of the form 10xxxxxx continue a character. Reading at cut stays inside the array
    // because the text is longer than limit here.
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(bytes.left(cut));
}

QString entry(const QVariantMap& data, const char* key)
{
    return data.value(QLatin1String(key)).toString();
}

// The pairs a schedule's creation and edit share, in their order.
QByteArray scheduleHead(const QVariantMap& data)
{
    // The map's keys differ from the names sent: repeatType goes out as repeat and description as
    // name. The 30-byte limit applies before escaping, so the escaped name may be longer.
    return "start=" + percentEncode(entry(data, "start")) + "&end=" + percentEncode(entry(data, "end")) +
           "&repeat_every=" + percentEncode(entry(data, "repeatEvery")) +
           "&repeat=" + percentEncode(entry(data, "repeatType")) +
           "&name=" + percentEncode(firstBytes(entry(data, "description"), 30));
}

// Leaves the pair out when no end is set, unlike scheduleHead, which sends empty values. The
// leading & lets the result be appended to a body that already has pairs.
QByteArray repeatEnd(const QVariantMap& data)
{
    const QString end = entry(data, "repeatEnd");
    return end.isEmpty() ? QByteArray() : "&repeat_every_end=" + percentEncode(end);
}

} // namespace

void accessManager::browseContactsRequest()
{
    apiGet(QStringLiteral("/user/contacts?limit=5000"), 3);
}

void accessManager::browseUsersRequest()
{
    apiGet(QStringLiteral("/company/users"), 4);
}

void accessManager::contactRequest(const QString& contactId)
{
    apiGet(QStringLiteral("/contact/") + pathSegment(contactId), 56);
}

void accessManager::createContactRequest(const QString& name, const QString& ownerId, const QJsonArray& fields,
                                         const QString& callId)
{
    // Every pair ends with &, and the last one is chopped at the end. Since the name pair is
    // always there, chop(1) can only remove a separator.
    QByteArray body = "name=" + percentEncode(name) + '&';
    if (!ownerId.isEmpty())
        body += "pbx_user_id=" + ownerId.toUtf8() + '&';
    // The index ties a field's type to its value: one phone field gives
    // fields[0][type]=phone&fields[0][field]=123. Both must be JSON strings, as toString() turns a
    // JSON number into empty text.
    for (int i = 0; i < fields.size(); ++i) {
        const QJsonObject field = fields.at(i).toObject();
        const QByteArray index = QByteArray::number(i);
        body += "fields[" + index + "][type]=" + percentEncode(field.value(QStringLiteral("type")).toString()) + '&';
        body += "fields[" + index + "][field]=" + percentEncode(field.value(QStringLiteral("field")).toString()) + '&';
    }
    body.chop(1);
    apiPost(QStringLiteral("/contact"), body, 20,
            {{kData, body}, {QStringLiteral("callId"), callId}, {QStringLiteral("contactName"), name}});
}

// Only the name entry of data is sent; other keys are ignored.
void accessManager::patchContactRequest(const QString& contactId, const QVariantMap& data)
{
    const QByteArray body = "name=" + percentEncode(entry(data, "name"));
    apiPatch(QStringLiteral("/contact/") + pathSegment(contactId), body, 73, {{kData, body}});
}

void accessManager::removeContactRequest(const QString& contactId)
{
    apiDelete(QStringLiteral("/contact/") + pathSegment(contactId), 24);
}

void accessManager::addUserToFavouritesRequest(const QString& userId)
{
    apiPost(QStringLiteral("/user/%1/favorite").arg(pathSegment(userId)), QByteArray(), 94,
            {{QStringLiteral("userId"), userId}, {kData, QByteArray()}});
}

void accessManager::addContactToFavouritesRequest(const QString& contactId)
{
    apiPost(QStringLiteral("/contact/%1/favorite").arg(pathSegment(contactId)), QByteArray(), 93,
            {{QStringLiteral("contactId"), contactId}, {kData, QByteArray()}});
}

void accessManager::removeUserFromFavouritesRequest(const QString& userId)
{
    apiDelete(QStringLiteral("/user/%1/favorite").arg(pathSegment(userId)), 95, {{QStringLiteral("userId"), userId}});
}

void accessManager::removeContactFromFavouritesRequest(const QString& contactId)
{
    apiDelete(QStringLiteral("/contact/%1/favorite").arg(pathSegment(contactId)), 96,
              {{QStringLiteral("contactId"), contactId}});
}

void accessManager::browseProfilesRequest()
{
    apiGet(QStringLiteral("/user/profiles"), 38);
}

void accessManager::activateProfileRequest(const QString& profileId)
{
    apiPost(QStringLiteral("/user/profile/") + pathSegment(profileId), QByteArray(), 1, {{kData, QByteArray()}});
}

void accessManager::browseSchedulesRequest(const QString& userId, const QDateTime& startDate, const QDateTime& endDate)
{
    // The three values must go into one arg() call, which fills all markers in a single pass. An
    // escaped time such as 08%3A00 contains %3, and with chained arg() calls the end date would be
    // put there too.
    const QString path =
        QStringLiteral("/user/%1/profile/schedule?start=%2&end=%3")
            .arg(pathSegment(userId), QString::fromLatin1(percentEncode(startDate.toString(Qt::ISODate))),
                 QString::fromLatin1(percentEncode(endDate.toString(Qt::ISODate))));
    // The dates go along as QDateTime values, so the reply can be matched to the range asked for
    // without parsing the path.
    apiGet(path, 39,
           {{QStringLiteral("userId"), userId},
            {QStringLiteral("startDate"), startDate},
            {QStringLiteral("endDate"), endDate}});
}

// scheduleData is not part of the body. It only travels with the request, to be at hand when the
// calendar has been created.
void accessManager::createCalendarRequest(const QString& profileId, const QString& name, const QVariant& scheduleData)
{
    const QByteArray body = "name=" + percentEncode(name);
    apiPost(QStringLiteral("/profile/%1/calendar").arg(pathSegment(profileId)), body, 71,
            {{QStringLiteral("scheduleData"), scheduleData}, {kData, body}});
}

// If data does not hold a map, toMap() gives an empty one and the pairs go out with empty values.
void accessManager::addScheduleRequest(const QString& calendarId, const QString& profileId, const QVariant& data)
{
    Q_UNUSED(profileId) // the calendar belongs to the profile already
    const QVariantMap map = data.toMap();
    const QByteArray body = scheduleHead(map) + repeatEnd(map);
    apiPost(QStringLiteral("/calendar/%1/schedule").arg(pathSegment(calendarId)), body, 42, {{kData, body}});
}

void accessManager::patchScheduleRequest(const QString& oldCalendarId, const QString& newCalendarId,
                                         const QString& profileId, const QString& scheduleId, const QVariantMap& data)
{
    // The path names the calendar that holds the schedule now, the body the one it shall belong
    // to. Passing the same id twice edits it in place; two different ids move it.
    const QByteArray body = scheduleHead(data) + "&pbx_calendar_id=" + percentEncode(newCalendarId) + repeatEnd(data);
    apiPatch(QStringLiteral("/calendar/%1/schedule/%2").arg(pathSegment(oldCalendarId), pathSegment(scheduleId)), body,
             72,
             {{QStringLiteral("calendarId"), oldCalendarId}, {QStringLiteral("profileId"), profileId}, {kData, body}},
             false);
}

void accessManager::removeScheduleRequest(const QString& calendarId, const QString& scheduleId)
{
    qDebug() << "removeScheduleRequest" << calendarId << scheduleId;
    apiDelete(QStringLiteral("/calendar/%1/schedule/%2").arg(pathSegment(calendarId), pathSegment(scheduleId)), 40);
}

// Needs no calendar id, unlike removeScheduleRequest, and uses a separate path.
void accessManager::deleteScheduleAt(const QString& scheduleId)
{
    apiDelete(QStringLiteral("/schedule/%1/at-timestamp").arg(pathSegment(scheduleId)), 107);
}

void accessManager::browseColorsRequest()
{
    apiGet(QStringLiteral("/color"), 97);
}

void accessManager::browseIconsRequest()
{
    apiGet(QStringLiteral("/icons/svg"), 98);
}

// Takes a complete url instead of a service path, so it goes through imageGet. The iconId property
// tells which icon the image belongs to.
void accessManager::iconDownloadRequest(const QString& url, const QString& iconId)
{
    imageGet(url, 99, {{QStringLiteral("iconId"), iconId}});
}

void accessManager::profileUserIconRequest(const QString& profileId)
{
    apiGet(QStringLiteral("/user/profile/%1/icon?iconType=svg").arg(pathSegment(profileId)), 44,
           {{QStringLiteral("profileId"), profileId}});
}
