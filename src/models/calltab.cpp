/*
 * Holds the row of one call: its plain values, three device lists and a fired flag per trigger
 * code. A write goes through a setter, which calls changed() only when changeField() reports a
 * difference; a view then reads the value back through data() under the names of roleNames(). The
 * device lists are made in the constructor, so canAnswer() and moveToDevice() use them without a
 * null check. The answer of canAnswer() is worked out at each read and has no setter, so refresh()
 * is the way to announce that it may have changed.
 */
#include "calltab.h"

#include "deviceitem.h"
#include "localchannelcontainer.h"
#include "rowfield.h"
#include "yodtypes.h"

namespace {
// Taking the list as QObject* makes the upcast happen at the call, so the variant holds a QObject*
// and not a pointer to the subclass, a type QML can use without registration.
QVariant modelValue(QObject* model)
{
    return QVariant::fromValue(model);
}
} // namespace

// Each list gets a deviceItem of its own and this tab as parent, which ties the lifetime of the
// lists to the tab.
callTab::callTab(QObject* parent) : listItem(parent)
{
    // Seeds the codes 356 to 361, both ends included, as not fired. A code outside this range also
    // reads as false in fired() and can still be added with setFired().
    for (int code = 356; code <= 361; ++code)
        m_fired.insert(code, false);
    m_localDevices = new localChannelContainer(new deviceItem, this);
    m_ringingDevices = new localChannelContainer(new deviceItem, this);
    m_moveDevices = new localChannelContainer(new deviceItem, this);
}

// The list roles hand out the same list object at each read, so a view follows later row changes
// through that list itself. An unknown role gives an invalid QVariant.
QVariant callTab::data(int role) const
{
    switch (role) {
    case IdRole: return m_id;
    case NameRole: return m_name;
    case CallNumberRole: return m_callNumber;
    case ExistsOnListRole: return m_existsOnList;
    case CallDirectionRole: return m_callDirection;
    case ChannelStatusRole: return m_channelStatus;
    case ChannelIdRole: return m_channelId;
    case RecordingIdRole: return m_recordingId;
    case DidRole: return m_did;
    case DiversionRole: return m_diversion;
    case LocalDevicesModelRole: return modelValue(m_localDevices);
    case MoveDevicesModelRole: return modelValue(m_moveDevices);
    case RingingDevicesModelRole: return modelValue(m_ringingDevices);
    case CanAnswerRole: return canAnswer();
    case CallDurationRole: return m_callDuration;
    case CallTalkTimeRole: return m_callTalkTime;
    case CallHoldDurationRole: return m_callHoldDuration;
    case RemoteCountRole: return m_remoteCount;
    case CallRecordingDurationRole: return m_callRecordingDuration;
    case CallRecordingIdRole: return m_callRecordingId;
    case AtxferIdRole: return m_atxferId;
    case TransferBlockedRole: return m_transferBlocked;
    case AvatarRole: return m_avatar;
    case NoteTextRole: return m_noteText;
    case AccountIdRole: return m_accountId;
    case HoldRole: return m_hold;
    case InternalMuteRole: return m_internalMute;
    case ForcedHoldRole: return m_forcedHold;
    case PjsipCallIdRole: return m_pjsipCallId;
    case LastCallNumberRole: return m_lastCallNumber;
    default: return QVariant();
    }
}

// These names are what QML delegates bind to. Each role listed here needs a case in data(), or the
// name would read as undefined.
QHash<int, QByteArray> callTab::roleNames() const
{
    return {{IdRole, "tabId"},
            {NameRole, "tabName"},
            {CallNumberRole, "tabCallNumber"},
            {ExistsOnListRole, "tabExistsOnList"},
            {CallDirectionRole, "tabCallDirection"},
            {ChannelStatusRole, "tabChannelStatus"},
            {ChannelIdRole, "tabChannelId"},
            {RecordingIdRole, "tabRecordingId"},
            {DidRole, "tabDid"},
            {DiversionRole, "tabDiversion"},
            {LocalDevicesModelRole, "tabLocalDevicesModel"},
            {MoveDevicesModelRole, "tabMoveDevicesModel"},
            {RingingDevicesModelRole, "tabRingingDevicesModel"},
            {CanAnswerRole, "tabCanAnswer"},
            {CallDurationRole, "tabCallDuration"},
            {CallTalkTimeRole, "tabCallTalkTime"},
            {CallHoldDurationRole, "tabCallHoldDuration"},
            {RemoteCountRole, "tabRemoteCount"},
            {CallRecordingDurationRole, "tabCallRecordingDuration"},
            {CallRecordingIdRole, "tabCallRecordingId"},
            {AtxferIdRole, "tabAtxferId"},
            {TransferBlockedRole, "tabTransferBlocked"},
            {AvatarRole, "tabAvatar"},
            {NoteTextRole, "tabNoteText"},
            {AccountIdRole, "tabAccountId"},
            {HoldRole, "tabHold"},
            {InternalMuteRole, "tabInternalMute"},
            {ForcedHoldRole, "tabForcedHold"},
            {PjsipCallIdRole, "tabPjsipCallId"},
            {LastCallNumberRole, "tabLastCallNumber"}};
}

void callTab::setId(const QString& value)
{
    if (changeField(m_id, value))
        changed();
}

void callTab::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void callTab::setAdded(const QString& value)
{
    if (changeField(m_added, value))
        changed();
}

void callTab::setCallNumber(const QString& value)
{
    // Kept before changed() runs, so a view that reads the row on that notification finds both
    // numbers up to date. After "123" and then "", callNumber is empty while lastCallNumber stays
    // "123". A repeated non-empty number alters neither, so leaving out the notification loses
    // nothing.
    if (!value.isEmpty())
        m_lastCallNumber = value;
    if (changeField(m_callNumber, value))
        changed();
}

void callTab::setChannelId(const QString& value)
{
    if (changeField(m_channelId, value))
        changed();
}

void callTab::setAccountId(const QString& value)
{
    if (changeField(m_accountId, value))
        changed();
}

void callTab::setRecordingId(const QString& value)
{
    if (changeField(m_recordingId, value))
        changed();
}

void callTab::setDid(const QString& value)
{
    if (changeField(m_did, value))
        changed();
}

void callTab::setDiversion(const QString& value)
{
    if (changeField(m_diversion, value))
        changed();
}

void callTab::setAtxferId(const QString& value)
{
    if (changeField(m_atxferId, value))
        changed();
}

void callTab::setAvatar(const QString& value)
{
    if (changeField(m_avatar, value))
        changed();
}

void callTab::setNoteText(const QString& value)
{
    if (changeField(m_noteText, value))
        changed();
}

void callTab::setCallDirection(int value)
{
    if (changeField(m_callDirection, value))
        changed();
}

void callTab::setChannelStatus(int value)
{
    // An equal value ends here, so setting the same status twice emits channelStatusChanged() once
    // at the most.
    if (!changeField(m_channelStatus, value))
        return;
    // The row is announced before the signal, and the field already holds the new status in both
    // cases.
    changed();
    emit channelStatusChanged();
}

void callTab::setCallDuration(int value)
{
    if (changeField(m_callDuration, value))
        changed();
}

void callTab::setCallTalkTime(int value)
{
    if (changeField(m_callTalkTime, value))
        changed();
}

void callTab::setCallHoldDuration(int value)
{
    if (changeField(m_callHoldDuration, value))
        changed();
}

void callTab::setRemoteCount(int value)
{
    if (changeField(m_remoteCount, value))
        changed();
}

void callTab::setPjsipCallId(const QString& value)
{
    if (changeField(m_pjsipCallId, value))
        changed();
}

void callTab::setCallRecordingDuration(int value)
{
    if (changeField(m_callRecordingDuration, value))
        changed();
}

void callTab::setCallRecordingId(const QString& value)
{
    if (changeField(m_callRecordingId, value))
        changed();
}

void callTab::setExistsOnList(bool value)
{
    if (changeField(m_existsOnList, value))
        changed();
}

void callTab::setHold(bool value)
{
    if (changeField(m_hold, value))
        changed();
}

void callTab::setInternalMute(bool value)
{
    if (changeField(m_internalMute, value))
        changed();
}

void callTab::setForcedHold(bool value)
{
    if (changeField(m_forcedHold, value))
        changed();
}

void callTab::setTransferBlocked(bool value)
{
    if (changeField(m_transferBlocked, value))
        changed();
}

// value() with a default looks the code up without inserting it, so asking never adds an entry.
bool callTab::fired(int triggerCode) const
{
    return m_fired.value(triggerCode, false);
}

void callTab::setFired(int triggerCode, bool value)
{
    m_fired.insert(triggerCode, value);
}

// Meant for values that data() derives, such as canAnswer(): a device that starts to ring changes
// the answer without passing through a setter of the tab.
void callTab::refresh()
{
    changed();
}

// Reads the local devices alone, not the ringing list. The first ringing device settles the
// answer, and an empty list gives false.
bool callTab::canAnswer() const
{
    for (listItem* item : m_localDevices->rows()) {
        // The static cast relies on the list holding deviceItem rows only. A null row stays null
        // through the cast, which is why the check comes after it.
        auto* device = static_cast<deviceItem*>(item);
        if (device && device->state() == YODTypes::ChannelRinging)
            return true;
    }
    return false;
}

QVariant callTab::moveToDevice(const QString& accountId) const
{
    // Has to come first: the fallback below takes row 0, which exists only in a list with rows.
    if (m_moveDevices->size() == 0)
        return QVariant();
    // With candidates of the accounts "a" and "b", asking for "b" gives the second one, and asking
    // for "x" finds none and falls back to the first.
    deviceItem* device = m_moveDevices->findByAccountId(accountId);
    if (!device)
        device = static_cast<deviceItem*>(m_moveDevices->getRow(0));
    // The variant carries a plain pointer and does not own the device, so it must not be used
    // after the row has been deleted.
    return QVariant::fromValue(static_cast<QObject*>(device));
}

// A null model is accepted and nothing happens. An empty id equals that of a tab without a
// softphone call, so it would take out the first such tab.
void dropTabByPjsipCallId(listModel* model, const QString& pjsipCallId)
{
    if (!model)
        return;
    for (int row = 0; row < model->size(); ++row) {
        // Gives null for a row of another type as well as for a missing row, and both are passed
        // over.
        auto* tab = qobject_cast<callTab*>(model->getRow(row));
        if (tab && tab->pjsipCallId() == pjsipCallId) {
            // Taking a row shifts the ones behind it, so the loop must not go on with its old
            // index; the return right after also limits the removal to one tab.
            model->takeRow(row);
            return;
        }
    }
}
