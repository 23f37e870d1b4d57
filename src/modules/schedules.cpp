/*
 * Turns schedule data from the service into QVariantMaps for the QML calendar pages, and the
 * schedule editor's form into service requests. Fetched entries arrive through
 * browseSchedulesFinished, live ones through the websocket slots; both start from commonMap and
 * leave as signals that connectPage ties to the pages. The form travels the other way through
 * addScheduleClicked, which edits, adds, or first creates a calendar and lets
 * createCalendarFinished add the schedule. Replies to fetches and calendar creations are checked
 * against the fence that clean() raises; live events are not. Profiles, colours and the count of
 * pending fetches live in core.
 */
#include "schedules.h"

#include "accessmanager.h"
#include "core.h"
#include "functions.h"
#include "listmodel.h"
#include "profileitem.h"
#include "websocket.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>

#include <cmath>

namespace {

// Queued delivery keeps the order of emission, so a page sees the clear before the adds that
// follow it. Unique makes connecting the same page twice harmless: without it each entry would be
// delivered twice. The cast is needed because or-ing the two enumerators gives an int.
const auto queuedUnique = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);

// Ids arrive as text or as numbers; a number keeps all its digits (a
// six-digit exponent form would name another calendar). Other types read
// as empty text.
QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Below 9.0e15 a double holds each whole number exactly and the value fits a qint64, so
        // 1234567 becomes "1234567". Fractions and larger values fall through to the next return.
        if (std::floor(number) == number && std::fabs(number) < 9.0e15)
            return QString::number(qint64(number));
        // 17 significant digits are enough to tell any two doubles apart.
        return QString::number(number, 'g', 17);
    }
    return QString();
}

// Text with a UTC mark or an offset is converted to local time; text without one is already read
// as local. Missing or unparsable text gives an invalid QDateTime, so commonMap still inserts the
// key and a reader has to check validity.
QDateTime localDate(const QJsonObject& entry, const QString& key)
{
    const QString value = jsonText(entry, key);
    if (value.isEmpty())
        return QDateTime();
    const QDateTime date = QDateTime::fromString(value, Qt::ISODateWithMs);
    return date.isValid() ? date.toLocalTime() : QDateTime();
}

// Linear search over all profiles, comparing ids as text, which is why callers convert numeric ids
// first. The cast relies on that model holding profileItem rows only. The result still belongs to
// the model: use it at once and don't store it.
const profileItem* findProfile(const QString& profileId)
{
    if (profileId.isEmpty())
        return nullptr;
    for (const listItem* row : core::instance()->allProfilesModel()->rows())
        if (row->id() == profileId)
            return static_cast<const profileItem*>(row);
    return nullptr;
}

// The keys every schedule map has, whatever its source.
QVariantMap commonMap(const QJsonObject& entry)
{
    QVariantMap map;
    map.insert(QStringLiteral("scheduleId"), jsonText(entry, QStringLiteral("id")));
    map.insert(QStringLiteral("name"), jsonText(entry, QStringLiteral("name")));
    map.insert(QStringLiteral("repeat"), jsonText(entry, QStringLiteral("repeat")));
    map.insert(QStringLiteral("start"), localDate(entry, QStringLiteral("start")));
    map.insert(QStringLiteral("end"), localDate(entry, QStringLiteral("end")));
    map.insert(QStringLiteral("repeat_every_end"), localDate(entry, QStringLiteral("repeat_every_end")));
    map.insert(QStringLiteral("repeat_every"), jsonTextToInt(entry, QStringLiteral("repeat_every")));
    return map;
}

} // namespace

schedules::schedules(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot)
{
    // Without a QML root the page connections are skipped, but the service signals below are still
    // connected.
    if (m_root) {
        m_scheduler = m_root->findChild<QObject*>(QStringLiteral("scheduler"));
        connectPage(m_scheduler);
        connectQml(m_root, SIGNAL(userSchedulesReady()), this, SLOT(userSchedulesReady()));
        connectQml(m_root, SIGNAL(scheduleCreatorReady()), this, SLOT(scheduleCreatorReady()));
    }

    accessManager* network = accessManager::instance();
    connect(network, &accessManager::browseSchedulesFinished, this, &schedules::browseSchedulesFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::createCalendarFinished, this, &schedules::createCalendarFinished,
            Qt::UniqueConnection);

    // Live events are connected only here, so core's websocket has to exist before this object is
    // built.
    if (websocket* events = core::instance()->websocket) {
        connect(events, &websocket::websocketScheduleCreateFinished, this, &schedules::websocketScheduleCreateFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketScheduleRemoveFinished, this, &schedules::websocketScheduleRemoveFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketScheduleUpdateFinished, this, &schedules::websocketScheduleUpdateFinished,
                Qt::UniqueConnection);
    }
}

void schedules::clean()
{
    m_replies.raise();
}

// Both calendar pages get the same five signals, so each emission reaches both, with the user id
// as first argument. The signatures are matched as text at run time: renaming a slot or changing
// its parameters in QML breaks the link without a compile error.
void schedules::connectPage(QObject* page)
{
    connectQml(this, SIGNAL(addScheduleRequest(QVariant, QVariant, QVariant)), page,
               SLOT(addSchedule(QVariant, QVariant, QVariant)), queuedUnique);
    connectQml(this, SIGNAL(removeScheduleRequest(QVariant, QVariant)), page, SLOT(removeSchedule(QVariant, QVariant)),
               queuedUnique);
    connectQml(this, SIGNAL(editScheduleRequest(QVariant, QVariant)), page, SLOT(editSchedule(QVariant, QVariant)),
               queuedUnique);
    connectQml(this, SIGNAL(clearSchedulesRequest(QVariant)), page, SLOT(clearSchedules(QVariant)), queuedUnique);
    connectQml(this, SIGNAL(updateSchedulesRequest(QVariant)), page, SLOT(updateSchedules(QVariant)), queuedUnique);
}

void schedules::userSchedulesReady()
{
    // Looked up again on each ready signal, so a recreated page replaces the old one. The QPointer
    // turns null by itself when the page is destroyed.
    m_userSchedules = m_root ? m_root->findChild<QObject*>(QStringLiteral("userSchedules")) : nullptr;
    connectPage(m_userSchedules);
}

void schedules::scheduleCreatorReady()
{
    m_scheduleCreator = m_root ? m_root->findChild<QObject*>(QStringLiteral("scheduleCreator")) : nullptr;
    connectQml(m_scheduleCreator, SIGNAL(addScheduleClicked(QVariant)), this, SLOT(addScheduleClicked(QVariant)));
}

void schedules::browseSchedulesFinished(const QByteArray& buff, const QString& userId, const QDateTime& startDate,
                                        const QDateTime& endDate)
{
    Q_UNUSED(startDate)
    Q_UNUSED(endDate)
    if (m_replies.isStale()) {
        qDebug() << "schedules: entries from before the last clean dropped";
        return;
    }
    // Goes out before any add, so the reply replaces what the pages hold for this user. A reply
    // without a "schedules" array therefore just clears.
    emit clearSchedulesRequest(userId);

    core* c = core::instance();
    const QJsonArray entries = jsonObjectOf(buff).value(QStringLiteral("schedules")).toArray();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        QVariantMap map = commonMap(entry);
        const QString profileId = idText(entry.value(QStringLiteral("pbx_profile_id")));
        map.insert(QStringLiteral("pbx_profile_id"), profileId);
        map.insert(QStringLiteral("pbx_calendar_id"), idText(entry.value(QStringLiteral("pbx_calendar_id"))));
        if (const profileItem* profile = findProfile(profileId)) {
            map.insert(QStringLiteral("scheduleIcon"), profile->profileIcon());
            map.insert(QStringLiteral("backgroundColor"), profile->profileColor());
        } else {
            // With no known profile, the icon and colour come from the entry's own ids. An unknown
            // colour id leaves backgroundColor out of the map altogether. The profile is
            // requested, but this entry goes out now with these values.
            map.insert(QStringLiteral("scheduleIcon"), iconUrl(idText(entry.value(QStringLiteral("pbx_icon_id")))));
            const auto colour = c->colors().constFind(idText(entry.value(QStringLiteral("pbx_color_id"))));
            if (colour != c->colors().constEnd())
                map.insert(QStringLiteral("backgroundColor"), colour->color);
            if (!profileId.isEmpty())
                accessManager::instance()->userProfileRequest(userId, profileId, true);
        }
        // The last argument is true for the final entry only: three entries send false, false,
        // true.
        emit addScheduleRequest(userId, map, i == entries.size() - 1);
    }

    // A reference, so the decrement changes core's own counter. With 3 fetches pending, the
    // replies leave 2, 1 and 0, and only the third emits the update. The count doesn't drop below
    // zero here.
    int& pending = c->pendingScheduleRequests();
    if (pending > 0)
        --pending;
    if (pending < 1)
        emit updateSchedulesRequest(userId);
}

// Unlike the fetched entries, an unknown profile gives an empty icon and a grey background, and no
// profile is requested. Both keys are present either way.
QVariantMap schedules::liveEntryMap(const QJsonObject& entry) const
{
    QVariantMap map = commonMap(entry);
    const QString profileId = jsonText(entry, QStringLiteral("pbx_profile_id"));
    map.insert(QStringLiteral("pbx_profile_id"), profileId);
    map.insert(QStringLiteral("pbx_calendar_id"), jsonText(entry, QStringLiteral("pbx_calendar_id")));
    const profileItem* profile = findProfile(profileId);
    map.insert(QStringLiteral("scheduleIcon"), profile ? profile->profileIcon() : QString());
    map.insert(QStringLiteral("backgroundColor"), profile ? profile->profileColor() : QStringLiteral("#777777"));
    return map;
}

void schedules::websocketScheduleCreateFinished(const QJsonObject& entryObject)
{
    if (jsonText(entryObject, QStringLiteral("pbx_calendar_type")) != QLatin1String("profile"))
        return;
    emit addScheduleRequest(jsonText(entryObject, QStringLiteral("pbx_user_id")), liveEntryMap(entryObject), true);
}

void schedules::websocketScheduleUpdateFinished(const QJsonObject& entryObject)
{
    if (jsonText(entryObject, QStringLiteral("pbx_calendar_type")) != QLatin1String("profile"))
        return;
    QVariantMap map = liveEntryMap(entryObject);
    // Inserting under an existing key replaces the value, so an edit carries the calendar id as a
    // number where a live add carries text.
    map.insert(QStringLiteral("pbx_calendar_id"), jsonToInt(entryObject.value(QStringLiteral("pbx_calendar_id"))));
    map.insert(QStringLiteral("repeat_every"), jsonToInt(entryObject.value(QStringLiteral("repeat_every"))));
    emit editScheduleRequest(jsonText(entryObject, QStringLiteral("pbx_user_id")), map);
}

void schedules::websocketScheduleRemoveFinished(const QJsonObject& entryObject)
{
    // No calendar type check here, unlike create and update. The id is the same field that
    // commonMap stores as scheduleId.
    emit removeScheduleRequest(jsonText(entryObject, QStringLiteral("pbx_user_id")),
                               jsonText(entryObject, QStringLiteral("id")));
}

QString schedules::isoWithLocalOffset(const QString& localText)
{
    QDateTime date = QDateTime::fromString(localText, QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    if (!date.isValid())
        return QString();
    date.setTimeSpec(Qt::LocalTime);
    // Qt::ISODate prints no offset for a local time, so the same date and time are rebuilt with a
    // fixed one. In a zone two hours ahead of UTC in July, 09:30:00 ends in +02:00; if the zone is
    // one hour ahead in January, it ends in +01:00. A zero offset prints as Z.
    const QDateTime fixed(date.date(), date.time(), Qt::OffsetFromUTC, date.offsetFromUtc());
    return fixed.toString(Qt::ISODate);
}

void schedules::addScheduleClicked(const QVariant& vmap)
{
    const QVariantMap form = vmap.toMap();
    QVariantMap request;
    request.insert(QStringLiteral("start"), isoWithLocalOffset(form.value(QStringLiteral("fromDateTime")).toString()));
    request.insert(QStringLiteral("end"), isoWithLocalOffset(form.value(QStringLiteral("toDateTime")).toString()));
    // The key is always sent; empty text stands for a repeat without an end.
    request.insert(QStringLiteral("repeatEnd"),
                   form.value(QStringLiteral("repeatEndEnable")).toBool()
                       ? isoWithLocalOffset(form.value(QStringLiteral("endDateTime")).toString())
                       : QString());
    request.insert(QStringLiteral("repeatType"), form.value(QStringLiteral("repeatType")).toString());
    request.insert(QStringLiteral("repeatEvery"), form.value(QStringLiteral("repeatEvery")).toString());
    request.insert(QStringLiteral("description"), form.value(QStringLiteral("description")).toString());

    bool indexOk = false;
    const int index = form.value(QStringLiteral("profileIndex")).toInt(&indexOk);
    const listModel* profiles = core::instance()->userProfilesModel();
    // toInt() returns 0 on failure, which would pick the first profile, so the flag decides and
    // not the number. The index counts rows of the user's own profiles, not of the model
    // findProfile searches.
    const listItem* row = indexOk ? profiles->getRow(index) : nullptr;
    if (!row) {
        qDebug() << "schedules: no own profile at index" << form.value(QStringLiteral("profileIndex"));
        return;
    }
    const auto* profile = static_cast<const profileItem*>(row);
    const QString profileId = profile->profileId();
    const QString apiCalendar = profile->firstApiCalendarId();

    accessManager* network = accessManager::instance();
    if (form.value(QStringLiteral("edit")).toBool()) {
        network->patchScheduleRequest(form.value(QStringLiteral("calendarId")).toString(), apiCalendar, profileId,
                                      form.value(QStringLiteral("scheduleId")).toString(), request);
    } else if (!apiCalendar.isEmpty()) {
        network->addScheduleRequest(apiCalendar, profileId, request);
    } else {
        // Added only on this path: createCalendarFinished has nothing but its scheduleData to
        // learn the profile from.
        request.insert(QStringLiteral("profileId"), profileId);
        network->createCalendarRequest(profileId, profile->profileName(), request);
    }
}

// Second step of adding a schedule to a profile that had no calendar: the new calendar's id, text
// or number, completes the request. If clean() came in between, or the reply has no id, no
// schedule is added.
void schedules::createCalendarFinished(const QByteArray& buff, const QVariant& scheduleData)
{
    if (m_replies.isStale()) {
        qDebug() << "schedules: calendar reply from before the last clean dropped";
        return;
    }
    const QVariantMap data = scheduleData.toMap();
    const QString calendarId = idText(jsonObjectOf(buff).value(QStringLiteral("id")));
    if (calendarId.isEmpty()) {
        qWarning() << "schedules: the calendar reply names no calendar";
        return;
    }
    accessManager::instance()->addScheduleRequest(calendarId, data.value(QStringLiteral("profileId")).toString(), data);
}
