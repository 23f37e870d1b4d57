/*
 * Holds one row of a recordings list in which day headers and recordings share a type and isHeader
 * tells them apart. Views read the fields by role, and the setters of those fields call changed()
 * when changeField returns true, which is also how playback position and state get to the view.
 * matches() is the search test and depends on the header flag as well as on the name and number.
 */
#include "recorditem.h"

#include "rowfield.h"

recordItem::recordItem(QObject* parent) : listItem(parent) {}

QVariant recordItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case TimeRole: return m_time;
    case NameRole: return m_name;
    case DownloadedRole: return m_downloaded;
    case ChannelIdRole: return m_channelId;
    case CdrIdRole: return m_cdrId;
    case DirectionRole: return m_direction;
    case CallerIdRole: return m_callerId;
    case IsHeaderRole: return m_isHeader;
    case ReadRole: return m_read;
    case PositionRole: return m_position;
    case PlayingStateRole: return m_playingState;
    case DurationRole: return m_duration;
    case CollapsedRole: return m_collapsed;
    case ExistsInContactsRole: return m_existsInContacts;
    default: return QVariant();
    }
}

QHash<int, QByteArray> recordItem::roleNames() const
{
    return {{IdentifierRole, "identifier"},
            {TimeRole, "time"},
            {NameRole, "name"},
            {DownloadedRole, "downloaded"},
            {ChannelIdRole, "channelId"},
            {CdrIdRole, "cdrId"},
            {DirectionRole, "direction"},
            {CallerIdRole, "callerId"},
            {IsHeaderRole, "isHeader"},
            {ReadRole, "read"},
            {PositionRole, "position"},
            {PlayingStateRole, "playingState"},
            {DurationRole, "duration"},
            {CollapsedRole, "collapsed"},
            {ExistsInContactsRole, "existsInContacts"}};
}

void recordItem::setIdentifier(const QString& value)
{
    if (changeField(m_identifier, value))
        changed();
}

void recordItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void recordItem::setTime(const QString& value)
{
    if (changeField(m_time, value))
        changed();
}

void recordItem::setDownloaded(const QString& value)
{
    if (changeField(m_downloaded, value))
        changed();
}

void recordItem::setChannelId(const QString& value)
{
    if (changeField(m_channelId, value))
        changed();
}

void recordItem::setCdrId(const QString& value)
{
    if (changeField(m_cdrId, value))
        changed();
}

void recordItem::setDirection(const QString& value)
{
    if (changeField(m_direction, value))
        changed();
}

void recordItem::setCallerId(const QString& value)
{
    if (changeField(m_callerId, value))
        changed();
}

// Views get the separate time text, so a new date shows nothing until setTime() is called with
// matching text.
void recordItem::setDate(const QDateTime& value)
{
    m_date = value;
}

// Also affects searching, since matches() accepts a header whatever the text is.
void recordItem::setIsHeader(bool value)
{
    if (changeField(m_isHeader, value))
        changed();
}

void recordItem::setRead(bool value)
{
    if (changeField(m_read, value))
        changed();
}

// Marks this row alone; no other row is touched here.
void recordItem::setCollapsed(bool value)
{
    if (changeField(m_collapsed, value))
        changed();
}

void recordItem::setExistsInContacts(bool value)
{
    if (changeField(m_existsInContacts, value))
        changed();
}

void recordItem::setPlayingState(bool value)
{
    if (changeField(m_playingState, value))
        changed();
}

// Stored without a lower limit, so the caller must not pass 0: the initial 1 covers just the time
// before the first call.
void recordItem::setDuration(qint64 value)
{
    if (changeField(m_duration, value))
        changed();
}

// Not checked against the duration, so the two may arrive in either order.
void recordItem::setPosition(qint64 value)
{
    if (changeField(m_position, value))
        changed();
}

bool recordItem::matches(const QString& text) const
{
    // Headers pass first, so a day keeps its header even when none of its recordings match.
    if (text.isEmpty() || m_isHeader)
        return true;
    // Plain substring test on the text as stored: "12" finds the number "4123", but "41 23" does
    // not, because spaces are not stripped.
    return m_name.contains(text, Qt::CaseInsensitive) || m_callerId.contains(text, Qt::CaseInsensitive);
}
