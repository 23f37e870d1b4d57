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
        emit dataChanged();
}

void recordItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        emit dataChanged();
}

void recordItem::setTime(const QString& value)
{
    if (changeField(m_time, value))
        emit dataChanged();
}

void recordItem::setDownloaded(const QString& value)
{
    if (changeField(m_downloaded, value))
        emit dataChanged();
}

void recordItem::setChannelId(const QString& value)
{
    if (changeField(m_channelId, value))
        emit dataChanged();
}

void recordItem::setCdrId(const QString& value)
{
    if (changeField(m_cdrId, value))
        emit dataChanged();
}

void recordItem::setDirection(const QString& value)
{
    if (changeField(m_direction, value))
        emit dataChanged();
}

void recordItem::setCallerId(const QString& value)
{
    if (changeField(m_callerId, value))
        emit dataChanged();
}

void recordItem::setDate(const QDateTime& value)
{
    m_date = value;
}

void recordItem::setIsHeader(bool value)
{
    if (changeField(m_isHeader, value))
        emit dataChanged();
}

void recordItem::setRead(bool value)
{
    if (changeField(m_read, value))
        emit dataChanged();
}

void recordItem::setCollapsed(bool value)
{
    if (changeField(m_collapsed, value))
        emit dataChanged();
}

void recordItem::setExistsInContacts(bool value)
{
    if (changeField(m_existsInContacts, value))
        emit dataChanged();
}

void recordItem::setPlayingState(bool value)
{
    if (changeField(m_playingState, value))
        emit dataChanged();
}

void recordItem::setDuration(qint64 value)
{
    if (changeField(m_duration, value))
        emit dataChanged();
}

void recordItem::setPosition(qint64 value)
{
    if (changeField(m_position, value))
        emit dataChanged();
}

bool recordItem::matches(const QString& text) const
{
    if (text.isEmpty() || m_isHeader)
        return true;
    return m_name.contains(text, Qt::CaseInsensitive) || m_callerId.contains(text, Qt::CaseInsensitive);
}
