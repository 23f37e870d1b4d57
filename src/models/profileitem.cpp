/*
 * Holds one presence profile and a nested list of its calendars. Most roles answer from a field,
 * but the first-API-calendar role is worked out on each read by walking that list, which
 * addCalendar() fills. Apart from the id, the setters call changed() when changeField returns
 * true.
 */
#include "profileitem.h"

#include "calendaritem.h"
#include "rowfield.h"

profileItem::profileItem(QObject* parent) : listItem(parent)
{
    // The calendarItem made here is the prototype the list is built with, not a calendar of the
    // profile. The list has this item as its parent, so Qt deletes it along with the profile.
    m_calendars = new listModel(new calendarItem, this);
}

QVariant profileItem::data(int role) const
{
    switch (role) {
    case ProfileIdRole: return m_profileId;
    case ProfileNameRole: return m_profileName;
    case ProfilePriorityRole: return m_profilePriority;
    case ProfileIconRole: return m_profileIcon;
    case ProfileColorRole: return m_profileColor;
    case ProfileIsForcedRole: return m_profileIsForced;
    case ProfileIsDNDRole: return m_profileIsDND;
    case ProfileTypeRole: return m_profileType;
    case ProfileFirstApiCalendarIdRole: return firstApiCalendarId();
    default: return QVariant();
    }
}

QHash<int, QByteArray> profileItem::roleNames() const
{
    return {{ProfileIdRole, "profileId"},
            {ProfileNameRole, "profileName"},
            {ProfilePriorityRole, "profilePriority"},
            {ProfileIconRole, "profileIcon"},
            {ProfileColorRole, "profileColor"},
            {ProfileIsForcedRole, "profileIsForced"},
            {ProfileIsDNDRole, "profileIsDND"},
            {ProfileTypeRole, "profileType"},
            {ProfileFirstApiCalendarIdRole, "profileFirstApiCalendarId"}};
}

// Skips changeField and changed(), so a view that has already read the id is not told of a new
// one.
void profileItem::setProfileId(const QString& value)
{
    m_profileId = value;
}

void profileItem::setProfileName(const QString& value)
{
    if (changeField(m_profileName, value))
        changed();
}

void profileItem::setProfileIcon(const QString& value)
{
    if (changeField(m_profileIcon, value))
        changed();
}

void profileItem::setProfilePriority(const QString& value)
{
    if (changeField(m_profilePriority, value))
        changed();
}

void profileItem::setProfileColor(const QString& value)
{
    if (changeField(m_profileColor, value))
        changed();
}

void profileItem::setProfileType(const QString& value)
{
    if (changeField(m_profileType, value))
        changed();
}

void profileItem::setProfileIsForced(bool value)
{
    if (changeField(m_profileIsForced, value))
        changed();
}

void profileItem::setProfileIsDND(bool value)
{
    if (changeField(m_profileIsDND, value))
        changed();
}

// Fills in the calendar before appending it, so the list takes in a row that already has its id
// and origin. The profile's own changed() is not called here.
void profileItem::addCalendar(const QString& identifier, const QString& origin)
{
    auto* calendar = new calendarItem(m_calendars);
    calendar->setIdentifier(identifier);
    calendar->setOrigin(origin);
    m_calendars->appendRow(calendar);
}

// Order of appending decides: with calendars "7" (origin "local"), "8" ("api") and "9" ("api"),
// the result is "8".
QString profileItem::firstApiCalendarId() const
{
    for (listItem* item : m_calendars->rows()) {
        auto* calendar = static_cast<calendarItem*>(item);
        if (calendar && calendar->origin() == QLatin1String("api"))
            return calendar->identifier();
    }
    return QString();
}
