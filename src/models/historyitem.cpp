/*
 * Holds one call, or a day's header row, and serves it to the history views by role. The setters,
 * apart from the one for the date, call changed() when changeField returns true. A row can also be
 * filled in one go from another row, without signals, and matches() decides whether it passes a
 * search text.
 */
#include "historyitem.h"

#include "rowfield.h"

historyItem::historyItem(QObject* parent) : listItem(parent) {}

historyItem::historyItem(const historyItem* other, QObject* parent) : listItem(parent)
{
    // A null source gives a row with default values: empty texts, an invalid date and all three
    // flags false.
    if (!other)
        return;
    // Members are assigned directly because nothing can be connected to a row still under
    // construction. A field added to the class must be added here too, or copies will silently
    // lack it.
    m_identifier = other->m_identifier;
    m_recordingId = other->m_recordingId;
    m_name = other->m_name;
    m_srcNumber = other->m_srcNumber;
    m_dstNumber = other->m_dstNumber;
    m_srcUserId = other->m_srcUserId;
    m_dstUserId = other->m_dstUserId;
    m_time = other->m_time;
    m_duration = other->m_duration;
    m_disposition = other->m_disposition;
    m_direction = other->m_direction;
    m_date = other->m_date;
    m_isHeader = other->m_isHeader;
    m_collapsed = other->m_collapsed;
    m_existsInContacts = other->m_existsInContacts;
}

QVariant historyItem::data(int role) const
{
    // The recording id, both user ids and the date have no role, so a view asking by role cannot
    // get them; code reads them through the getters.
    switch (role) {
    case IdentifierRole: return m_identifier;
    case NameRole: return m_name;
    case SrcNumberRole: return m_srcNumber;
    case DstNumberRole: return m_dstNumber;
    case TimeRole: return m_time;
    case DurationRole: return m_duration;
    case DirectionRole: return m_direction;
    case DispositionRole: return m_disposition;
    case IsHeaderRole: return m_isHeader;
    case CollapsedRole: return m_collapsed;
    case ExistsInContactsRole: return m_existsInContacts;
    default: return QVariant();
    }
}

QHash<int, QByteArray> historyItem::roleNames() const
{
    return {{IdentifierRole, "identifier"},
            {NameRole, "name"},
            {SrcNumberRole, "srcNumber"},
            {DstNumberRole, "dstNumber"},
            {TimeRole, "time"},
            {DurationRole, "duration"},
            {DirectionRole, "direction"},
            {DispositionRole, "disposition"},
            {IsHeaderRole, "isHeader"},
            {CollapsedRole, "collapsed"},
            {ExistsInContactsRole, "existsInContacts"}};
}

void historyItem::setIdentifier(const QString& value)
{
    // id() returns this member, so the row's id changes with it.
    if (changeField(m_identifier, value))
        changed();
}

void historyItem::setRecordingId(const QString& value)
{
    // No role carries this value, yet a change still notifies, unlike setDate.
    if (changeField(m_recordingId, value))
        changed();
}

void historyItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void historyItem::setSrcNumber(const QString& value)
{
    if (changeField(m_srcNumber, value))
        changed();
}

void historyItem::setDstNumber(const QString& value)
{
    if (changeField(m_dstNumber, value))
        changed();
}

void historyItem::setSrcUserId(const QString& value)
{
    if (changeField(m_srcUserId, value))
        changed();
}

void historyItem::setDstUserId(const QString& value)
{
    if (changeField(m_dstUserId, value))
        changed();
}

void historyItem::setTime(const QString& value)
{
    if (changeField(m_time, value))
        changed();
}

void historyItem::setDuration(const QString& value)
{
    if (changeField(m_duration, value))
        changed();
}

void historyItem::setDisposition(const QString& value)
{
    if (changeField(m_disposition, value))
        changed();
}

void historyItem::setDirection(const QString& value)
{
    if (changeField(m_direction, value))
        changed();
}

void historyItem::setDate(const QDateTime& value)
{
    m_date = value;
}

void historyItem::setIsHeader(bool value)
{
    if (changeField(m_isHeader, value))
        changed();
}

void historyItem::setCollapsed(bool value)
{
    if (changeField(m_collapsed, value))
        changed();
}

void historyItem::setExistsInContacts(bool value)
{
    if (changeField(m_existsInContacts, value))
        changed();
}

bool historyItem::matches(const QString& text) const
{
    // Headers pass whatever the text is, so a day's header matches even when none of its calls do.
    // The collapsed flag plays no part here.
    if (text.isEmpty() || m_isHeader)
        return true;
    // The text may sit anywhere in a field: "ann" finds "Joanna" and "555" finds "0155512".
    // Numbers are compared as written, so "55 5" does not find "0155512".
    return m_name.contains(text, Qt::CaseInsensitive) || m_srcNumber.contains(text, Qt::CaseInsensitive) ||
           m_dstNumber.contains(text, Qt::CaseInsensitive);
}
