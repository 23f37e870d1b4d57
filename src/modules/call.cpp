/*
 * Turns two sources of call news, the service's user-calls list and the softphone's signals, into
 * one set of call tabs, and fills the account and caller-id models from network replies. The
 * constructor wires both sources to the slots. A user-calls list passes call by call through
 * applyCall, which finds or makes a tab, fills it, announces it and adds it to the view;
 * afterwards the view is cleared of tabs the list did not name. Softphone slots find their tab by
 * the softphone call id, kept as decimal text in the tab and as a number in device rows. Tab work
 * needs the view that the constructor registers in core.
 */
#include "call.h"

#include "accessmanager.h"
#include "automations.h"
#include "callstabview.h"
#include "core.h"
#include "functions.h"
#include "listmodel.h"
#include "logcategories.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "models/ciditem.h"
#include "models/contactitem.h"
#include "models/deviceitem.h"
#include "models/localchannelcontainer.h"
#include "sip/sipproxy.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>

namespace {

// Compares the whole text without regard to case: "anonymous" matches, "Anonymous caller" does
// not. applyCall leaves matching values out of the tab's number and name.
bool isAnonymous(const QString& value)
{
    return value.compare(QLatin1String("Anonymous"), Qt::CaseInsensitive) == 0;
}

// Builds the key for contactById. The suffix keeps equal ids of the two kinds apart: user 12 gives
// "12_user", contact 12 gives "12_contact", and a party with both ids counts as a user. An empty
// result makes applyCall use the name sent with the call.
QString directoryKey(const QJsonObject& party)
{
    const QString userId = jsonText(party, QStringLiteral("pbx_user_id"));
    if (!userId.isEmpty())
        return userId + QStringLiteral("_user");
    const QString contactId = jsonText(party, QStringLiteral("pbx_contact_id"));
    if (!contactId.isEmpty())
        return contactId + QStringLiteral("_contact");
    return QString();
}

// Gives null when no call-mode row is found for the account; callers then leave the device's name
// and type alone or skip the channel.
callModeItem* callModeOf(const QString& accountId)
{
    return qobject_cast<callModeItem*>(core::instance()->callModesModel()->find(accountId));
}

// Matches by channel id. A row made for an outgoing softphone call has none yet, so applyCall
// follows a miss with a search by softphone call id.
deviceItem* deviceOf(const listModel* devices, const QString& channelId)
{
    return qobject_cast<deviceItem*>(devices->find(channelId));
}

// Compares addresses. A held pointer whose tab was deleted reads as null and is passed over.
bool contains(const QVector<QPointer<callTab>>& tabs, const callTab* tab)
{
    for (const QPointer<callTab>& held : tabs)
        if (held && held.data() == tab)
            return true;
    return false;
}

// Also drops the pointers of tabs the model has deleted meanwhile.
void keepOnly(QVector<QPointer<callTab>>& tabs, const QVector<QPointer<callTab>>& seen)
{
    // Runs backwards so that removeAt does not shift entries still to be checked.
    for (int i = tabs.size() - 1; i >= 0; --i)
        if (!tabs.at(i) || !contains(seen, tabs.at(i)))
            tabs.removeAt(i);
}

} // namespace

// m_qmlRoot stays null when the root object is not a QQuickWindow, which is why later uses test it
// first.
call::call(QObject* qmlRoot, QObject* parent) : QObject(parent), m_qmlRoot(qobject_cast<QQuickWindow*>(qmlRoot))
{
    core* state = core::instance();
    auto* view = qmlRoot ? qmlRoot->findChild<callsTabView*>(QStringLiteral("callTabsModel")) : nullptr;
    if (!view)
        qCWarning(lcCore) << "No call-tab model in the main window; calls will not be shown";
    // Registered even when null, so slots that work on tabs must test callsTabView() before using
    // it.
    state->setCallsTabView(view);

    // With a unique connection Qt refuses a second identical link between the same two objects, so
    // one signal cannot run a slot twice.
    const auto unique = Qt::UniqueConnection;
    // Queued slots run later from this object's event loop, not inside the emitting call. The
    // state may have moved on by then, so such a slot must cope with a tab that is already gone or
    // already made.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    accessManager* network = accessManager::instance();
    connect(network, &accessManager::createContactFinished, this, &call::createContactFinished, unique);
    connect(network, &accessManager::userAccountsFinished, this, &call::userAccountsFinished, queued);
    connect(network, &accessManager::cidListFinished, this, &call::cidListFinished, queued);
    connect(network, &accessManager::startRecordingFinished, this, &call::startRecordingFinished, unique);
    connect(network, &accessManager::browseUserCallsFinished, this, &call::browseUserCallsFinished, unique);
    // The websocket has to be set in core before this object is built for these two connections to
    // be made. Without it the list still comes in through browseUserCallsFinished.
    if (state->websocket) {
        connect(state->websocket, &websocket::websocketUserCallsFinished, this, &call::websocketUserCallsFinished,
                unique);
        connect(state->websocket, &websocket::websocketAccountStatusChanged, this, &call::websocketAccountStatusChanged,
                unique);
    }
    sipProxy* sip = sipProxy::instance();
    connect(sip, &sipProxy::sigRestarted, this, &call::sipRestarted, queued);
    connect(sip, &sipProxy::sigHangupCall, this, &call::sipHangupCall, queued);
    connect(sip, &sipProxy::sigIncomingCall, this, &call::sipCreateInCallTab, queued);
    connect(sip, &sipProxy::sigOutgoingCall, this, &call::sipCreateOutCallTab, queued);
    connect(sip, &sipProxy::sigStatusChanged, this, &call::sipStatusChanged, queued);
    connect(sip, &sipProxy::sigInCallAnswered, this, &call::sipSetCallAnswered, queued);
    connect(sip, &sipProxy::sigOutCallAnswered, this, &call::sipSetCallAnswered, queued);
    // A rejected call, in either direction, ends like one that was answered and hung up: through
    // sipSetEnded.
    connect(sip, &sipProxy::sigInCallRejected, this, &call::sipSetEnded, queued);
    connect(sip, &sipProxy::sigOutCallRejected, this, &call::sipSetEnded, queued);
    connect(sip, &sipProxy::sigCallEnded, this, &call::sipSetEnded, queued);
}

// Tabs ------------------------------------------------------------------------

callTab* call::newTab() const
{
    // The new tab is not in the view's list yet. The caller fills it first and then passes it to
    // appendTabByApi or appendTabByPjsip. The view must exist, which callers check beforehand.
    callsTabView* view = core::instance()->callsTabView();
    auto* tab = new callTab(view);
    // holdInactiveCalls has a default argument; only the string form can
    // connect an argument-less signal to it.
    connect(tab, SIGNAL(channelStatusChanged()), view, SLOT(holdInactiveCalls()), Qt::UniqueConnection);
    return tab;
}

// Reuses a tab that a user-calls list may already have made for the same call, so one call does
// not get two tabs. The channel id is tried first, then the softphone call id, then the GUID. An
// empty channel id is skipped because it identifies no channel.
callTab* call::findOrCreateTab(int internalCallId, const QString& callGuid, const QString& channelId)
{
    callsTabView* view = core::instance()->callsTabView();
    callTab* tab = nullptr;
    if (!channelId.isEmpty())
        tab = view->getTabByChannelId(channelId);
    if (!tab)
        tab = view->getTabByPjsipCallId(QString::number(internalCallId));
    if (!tab)
        tab = view->getTabById(callGuid);
    return tab ? tab : newTab();
}

// Returns the first local softphone call id that a tab already holds, not simply the first one
// sent. With local ids "" and "3" the result is "3" if some tab has call 3, otherwise empty. The
// caller must have checked that the view exists.
QString call::localPjsipCallId(const QJsonObject& callObject) const
{
    callsTabView* view = core::instance()->callsTabView();
    const QJsonArray local = callObject.value(QStringLiteral("local")).toArray();
    for (const QJsonValue& channel : local) {
        const QString id = jsonText(channel.toObject(), QStringLiteral("pjsip_callid"));
        if (!id.isEmpty() && view->getTabByPjsipCallId(id))
            return id;
    }
    return QString();
}

// The user-calls list -----------------------------------------------------------

void call::websocketUserCallsFinished(QJsonObject object)
{
    // Treats the object as the complete state, not as a change. One without "calls" is read as no
    // calls at all, and clearExcept then gets an empty list.
    core* state = core::instance();
    callsTabView* view = state->callsTabView();
    if (!view)
        return;

    // Guarded pointers, because handling one call can let the event loop run and delete a tab
    // collected earlier. Such a tab reads as null below and is left out of the list for
    // clearExcept.
    QVector<QPointer<callTab>> seen;
    const QJsonObject calls = object.value(QStringLiteral("calls")).toObject();
    for (auto it = calls.constBegin(); it != calls.constEnd(); ++it)
        applyCall(it.key(), it.value().toObject(), seen);

    QVector<callTab*> keep;
    for (const QPointer<callTab>& tab : qAsConst(seen))
        if (tab)
            keep.append(tab.data());
    view->clearExcept(keep);
    // Calls still listed stay marked as announced, so the next list does not announce them again;
    // marks of finished calls are dropped.
    keepOnly(m_raisedTabs, seen);
    keepOnly(m_trayNotifiedTabs, seen);

    // Counted after the calls are applied, since applyCall enables the phone rows when a call has
    // local channels.
    int enabled = 0;
    for (listItem* row : state->phoneDevicesModel()->rows())
        if (auto* device = qobject_cast<deviceItem*>(row); device && device->enabled())
            ++enabled;
    state->setAvailableDevicesCount(enabled);
}

// Brings one tab in line with one entry of the list. A tab is sought by call id, then by channel
// id, then by softphone call id, and made if none fits. Filling comes first, then the announcement
// and the automations, and a new tab joins the view last. Code run along the way can delete the
// tab, so the guard is tested before the tab is used again.
void call::applyCall(const QString& callId, const QJsonObject& callObject, QVector<QPointer<callTab>>& seen)
{
    core* state = core::instance();
    callsTabView* view = state->callsTabView();
    sipProxy* sip = sipProxy::instance();

    const QString added = jsonText(callObject, QStringLiteral("added"));
    const QString did = jsonText(callObject, QStringLiteral("did"));
    const QString diversion = jsonText(callObject, QStringLiteral("diversion"));
    const int duration = jsonTextToInt(callObject, QStringLiteral("duration"));
    const int talkTime = jsonTextToInt(callObject, QStringLiteral("talktime"));
    // Outgoing is the default; just the exact text "IN" makes the call incoming.
    int direction = YODTypes::CallOutgoing;
    if (callObject.contains(QStringLiteral("direction")) &&
        jsonText(callObject, QStringLiteral("direction")) == QLatin1String("IN"))
        direction = YODTypes::CallIncoming;
    const QJsonArray local = callObject.value(QStringLiteral("local")).toArray();
    const QJsonArray remote = callObject.value(QStringLiteral("remote")).toArray();

    bool isNew = false;
    callTab* tab = view->getTabById(callId);
    for (int i = 0; !tab && i < local.size(); ++i) {
        const QString channelId = jsonText(local.at(i).toObject(), QStringLiteral("id"));
        if (!channelId.isEmpty())
            tab = view->getTabByChannelId(channelId);
    }
    // Catches a tab made by sipCreateOutCallTab, which has neither the service's call id nor a
    // channel id, so both searches above miss it.
    if (!tab) {
        const QString pjsipCallId = localPjsipCallId(callObject);
        if (!pjsipCallId.isEmpty())
            tab = view->getTabByPjsipCallId(pjsipCallId);
    }
    if (!tab) {
        tab = newTab();
        isNew = true;
    }
    // Recorded at once, so that the tab counts as seen even if this method returns early.
    QPointer<callTab> guard(tab);
    seen.append(guard);

    // However the tab was matched this time, the next list finds it directly by this id.
    tab->setId(callId);
    tab->setAdded(added);
    tab->setCallDuration(duration);
    tab->setCallTalkTime(talkTime);
    tab->setDid(did);
    tab->setDiversion(diversion);

    // The presence of "hold" is what marks a held call. A duration of -1 stands for no hold, which
    // keeps it distinct from a hold that has just begun at 0 seconds. Recording below follows the
    // same rule.
    if (callObject.contains(QStringLiteral("hold"))) {
        tab->setCallHoldDuration(
            jsonTextToInt(callObject.value(QStringLiteral("hold")).toObject(), QStringLiteral("duration")));
        tab->setForcedHold(false);
        tab->setHold(true);
    } else {
        tab->setCallHoldDuration(-1);
        tab->setHold(false);
    }

    if (callObject.contains(QStringLiteral("recording"))) {
        const QJsonObject recording = callObject.value(QStringLiteral("recording")).toObject();
        tab->setCallRecordingDuration(jsonTextToInt(recording, QStringLiteral("duration")));
        tab->setCallRecordingId(jsonText(recording, QStringLiteral("id")));
    } else {
        tab->setCallRecordingDuration(-1);
        tab->setCallRecordingId(QString());
    }

    // The block is lifted just when a transfer id is stored, so a block set without one is left as
    // it is.
    if (callObject.contains(QStringLiteral("atxfer"))) {
        tab->setTransferBlocked(true);
        tab->setAtxferId(jsonText(callObject.value(QStringLiteral("atxfer")).toObject(), QStringLiteral("id")));
    } else if (!tab->atxferId().isEmpty()) {
        tab->setTransferBlocked(false);
        tab->setAtxferId(QString());
    }

    // With no local channels in the entry, the devices, direction and status set by the softphone
    // slots stay untouched.
    if (!local.isEmpty()) {
        for (listItem* row : state->phoneDevicesModel()->rows())
            if (auto* device = qobject_cast<deviceItem*>(row))
                device->setEnabled(true);

        localChannelContainer* devices = tab->localDevices();
        localChannelContainer* ringing = tab->ringingDevices();
        // Guarded: pruning deletes a main device whose account is unknown.
        QPointer<deviceItem> mainDevice;
        // Rows gathered here survive the pruning after the loop; a row whose channel has left the
        // call is not gathered and goes.
        QList<deviceItem*> keptLocal;
        QList<deviceItem*> keptRinging;
        for (const QJsonValue& value : local) {
            const QJsonObject channel = value.toObject();
            const QString channelId = jsonText(channel, QStringLiteral("id"));
            const QString accountId = jsonText(channel, QStringLiteral("pbx_account_id"));
            const QString pjsipText = jsonText(channel, QStringLiteral("pjsip_callid"));
            const int channelState = jsonTextToInt(channel, QStringLiteral("state"));
            bool valid = false;
            // toInt gives 0 for text that is not a number, but 0 counts as a real call id here, so
            // failure becomes -1: "7" gives 7, while "" and "abc" give -1.
            int softphoneId = pjsipText.toInt(&valid, 10);
            if (pjsipText.isEmpty() || !valid)
                softphoneId = -1;

            deviceItem* device = deviceOf(devices, channelId);
            // Finds the row a softphone slot made before the channel id was known. setChannelId
            // below then lets the next list match it by channel.
            if (!device && softphoneId >= 0)
                device = devices->findByPjsipCallId(softphoneId);

            // A channel of an unknown account gets no new row, and a row it already had is not
            // kept, so it is pruned.
            if (callModeItem* account = callModeOf(accountId)) {
                const bool newDevice = !device;
                if (newDevice)
                    device = new deviceItem(devices);
                keptLocal.append(device);
                device->setDeviceName(account->label());
                device->setAccountId(accountId);
                device->setChannelId(channelId);
                device->setDeviceType(account->deviceType());
                // A softphone call's state comes from the softphone itself.
                if (device->pjsipCallId() < 0) {
                    device->setStateText(jsonText(channel, QStringLiteral("state_text")));
                    device->setState(channelState);
                }

                deviceItem* ringingRow = deviceOf(ringing, channelId);
                if (!ringingRow && softphoneId >= 0)
                    ringingRow = ringing->findByPjsipCallId(softphoneId);
                // A ringing state alone is not enough: the channel must also have "answer" set to
                // "1", belong to a softphone call, or be on the softphone's account. A channel
                // that rings on another account without "answer" gets no ringing row.
                const bool rings = channelState == YODTypes::ChannelRinging &&
                                   (jsonText(channel, QStringLiteral("answer")) == QLatin1String("1") ||
                                    device->pjsipCallId() >= 0 || accountId == sip->accountId());
                bool newRingingRow = false;
                if (rings) {
                    if (!ringingRow) {
                        // The ringing row is a separate copy of the device row, which is why an
                        // existing one has to be refreshed with copyFrom on each list.
                        ringingRow = device->clone(ringing);
                        newRingingRow = true;
                    } else {
                        ringingRow->copyFrom(device);
                    }
                    keptRinging.append(ringingRow);
                }
                // Rows join their models after they are filled, so a view is not handed a blank
                // row.
                if (newDevice)
                    devices->appendRow(device);
                if (newRingingRow)
                    ringing->appendRow(ringingRow);
            }

            // The channel on the default account speaks for the whole call; if several are on it,
            // the last one wins.
            if (accountId == state->defaultAccountId())
                mainDevice = device;
        }
        // With no channel on the default account, the first device row supplies the tab's account,
        // channel and status.
        if (!mainDevice && devices->size() > 0)
            mainDevice = qobject_cast<deviceItem*>(devices->getRow(0));
        if (mainDevice) {
            tab->setAccountId(mainDevice->accountId());
            tab->setChannelId(mainDevice->channelId());
            tab->setChannelStatus(mainDevice->state());
        }
        // setChannelStatus can run the view's holdInactiveCalls through the connection made in
        // newTab. Should the tab be deleted on the way, its containers must not be touched.
        if (!guard)
            return;
        devices->pruneExcept(keptLocal);
        ringing->pruneExcept(keptRinging);
        tab->setCallDirection(direction);
        if (mainDevice) {
            if (remote.isEmpty() && mainDevice->state() == YODTypes::ChannelOffHook)
                tab->setName(tr("Off-hook"));
            // The id is taken over while the softphone still has the call, so that the tab is not
            // tied to one that has ended.
            if (mainDevice->pjsipCallId() >= 0 && sip->hasCall(mainDevice->pjsipCallId()))
                tab->setPjsipCallId(QString::number(mainDevice->pjsipCallId()));
        }
        // Rebuilt on each list as copies of the phone rows, without the account the call is on:
        // with phones A, B and C and a call on A, the list holds B and C.
        localChannelContainer* move = tab->moveDevices();
        move->clear(true);
        const QString mainAccount = mainDevice ? mainDevice->accountId() : QString();
        for (listItem* row : state->phoneDevicesModel()->rows())
            if (auto* device = qobject_cast<deviceItem*>(row); device && device->accountId() != mainAccount)
                move->appendCopy(device);
    }

    // Both texts are gathered with a trailing ", " that is cut off by two characters at the end:
    // "100, 200, " becomes "100, 200".
    QString numbers;
    QString names;
    QString avatar;
    QString note;
    for (const QJsonValue& value : remote) {
        const QJsonObject party = value.toObject();
        const QString partyNumber = jsonText(party, QStringLiteral("number"));
        if (!partyNumber.isEmpty() && !isAnonymous(partyNumber))
            numbers += partyNumber + QStringLiteral(", ");
        // The directory's name takes precedence over the one sent with the call, which is used for
        // a party without any directory id.
        const QString key = directoryKey(party);
        if (!key.isEmpty()) {
            if (contactItem* contact = state->contactById(key)) {
                tab->setExistsOnList(true);
                names += contact->contactName() + QLatin1Char(' ') + contact->contactSurname() + QStringLiteral(", ");
                avatar = contact->contactAvatar();
                note = contact->textNote();
            }
        } else {
            const QString partyName = jsonText(party, QStringLiteral("name"));
            if (!partyName.isEmpty() && !isAnonymous(partyName))
                names += partyName + QStringLiteral(", ");
        }
    }
    tab->setRemoteCount(remote.size());
    // When no party has a usable number, the tab keeps the number it had; the name below is
    // treated the same way.
    if (!numbers.isEmpty())
        tab->setCallNumber(numbers.left(numbers.size() - 2));
    if (!names.isEmpty())
        tab->setName(names.left(names.size() - 2));
    // An avatar and a note belong to one person. With several parties the variables hold those of
    // the last contact found, so they are shown for a single party and cleared otherwise.
    if (remote.size() == 1) {
        tab->setAvatar(avatar);
        tab->setNoteText(note);
    } else {
        tab->setAvatar(QString());
        tab->setNoteText(QString());
    }

    // Comes after the name and number are set, because the tray message shows them.
    announce(tab);

    for (int code = 356; code <= 359 && guard; ++code)
        triggerCallEvent(code, tab);
    // An automation may have let the event loop run and the tab be deleted.
    if (!guard)
        return;
    // A tab that was found came from the view and is already in it, so just a new one is appended.
    if (isNew)
        view->appendTabByApi(tab);
    tab->refresh();
}

// Runs for every call on every list, so two lists remember what was done and keep a ringing call
// from being announced again. The tray message is tracked apart from the window because it may
// have to wait for a number: a call first listed without one is not marked and can still get its
// message from a later list.
void call::announce(callTab* tab)
{
    core* state = core::instance();
    const bool ringingIn =
        tab->channelStatus() == YODTypes::ChannelRinging && tab->callDirection() == YODTypes::CallIncoming;
    if (!ringingIn)
        return;
    if (!contains(m_trayNotifiedTabs, tab) && state->tipWhenIncomingCall() && !tab->callNumber().isEmpty()) {
        state->showTrayMessage(tr("Incoming call"), tab->name().isEmpty() ? tab->callNumber() : tab->name());
        m_trayNotifiedTabs.append(tab);
    }
    if (!contains(m_raisedTabs, tab)) {
        if (state->raiseOnIncomingCall())
            state->raiseWindow(m_qmlRoot);
        // The active state is read after the raise above, so a window that has become active gets
        // no pop-up. A missing window counts as inactive.
        if ((!m_qmlRoot || !m_qmlRoot->isActive()) && state->showPopupOnIncomingCall())
            state->callsTabView()->incomingCallsModel()->appendRow(tab);
        // Marked even when both settings are off, so turning one on while the call rings has no
        // effect on that call.
        m_raisedTabs.append(tab);
    }
}

// Feeds the fetched list through the same path as the websocket's. The window is shown afterwards,
// so it opens with its tabs in place, and content is marked as loaded last.
void call::browseUserCallsFinished(QByteArray buff)
{
    websocketUserCallsFinished(jsonObjectOf(buff));
    if (m_qmlRoot)
        m_qmlRoot->show();
    core::instance()->setContentLoaded(true);
}

// Softphone -----------------------------------------------------------------------

void call::sipCreateInCallTab(int internalCallId, QString callGuid, QString channelId)
{
    // A user-calls list may have arrived before this queued slot runs. The tab, device row and
    // ringing row are therefore looked up first and updated when found, so that nothing is
    // doubled.
    core* state = core::instance();
    callsTabView* view = state->callsTabView();
    if (!view)
        return;
    callTab* tab = findOrCreateTab(internalCallId, callGuid, channelId);
    const QString accountId = sipProxy::instance()->accountId();
    // An INVITE without a GUID must not wipe the id the service gave the tab.
    if (!callGuid.isEmpty() || tab->id().isEmpty())
        tab->setId(callGuid);
    tab->setPjsipCallId(QString::number(internalCallId));
    tab->setAccountId(accountId);
    tab->setChannelStatus(YODTypes::ChannelRinging);
    tab->setCallDirection(YODTypes::CallIncoming);

    localChannelContainer* devices = tab->localDevices();
    deviceItem* device = deviceOf(devices, channelId);
    const bool newDevice = !device;
    if (newDevice)
        device = new deviceItem(devices);
    device->setPjsipCallId(internalCallId);
    device->setAccountId(accountId);
    // Lets applyCall match this tab and row by channel when the service lists the call.
    device->setChannelId(channelId);
    device->setStateText(QStringLiteral("Ringing"));
    device->setState(tab->channelStatus());
    // If the account is not in the model yet, the row goes without name and type until applyCall
    // fills them from a later list.
    if (callModeItem* account = callModeOf(accountId)) {
        device->setDeviceType(account->deviceType());
        device->setDeviceName(account->label());
    }

    localChannelContainer* ringing = tab->ringingDevices();
    deviceItem* ringingRow = deviceOf(ringing, channelId);
    const bool newRingingRow = !ringingRow;
    if (ringingRow)
        ringingRow->copyFrom(device);
    else
        ringingRow = device->clone(ringing);
    if (newDevice)
        devices->appendRow(device);
    if (newRingingRow)
        ringing->appendRow(ringingRow);
    view->appendTabByPjsip(tab);
}

// A repeated signal for a call that already has a tab is ignored. Neither GUID nor channel id is
// known here, so a later list finds this tab through the "pjsip_callid" of its local channel. No
// ringing row is made, since the call is not ringing on this side.
void call::sipCreateOutCallTab(int internalCallId)
{
    callsTabView* view = core::instance()->callsTabView();
    if (!view || view->getTabByPjsipCallId(QString::number(internalCallId)))
        return;
    const QString accountId = sipProxy::instance()->accountId();
    callTab* tab = newTab();
    tab->setPjsipCallId(QString::number(internalCallId));
    tab->setAccountId(accountId);
    tab->setChannelStatus(YODTypes::ChannelRing);
    tab->setCallDirection(YODTypes::CallOutgoing);

    localChannelContainer* devices = tab->localDevices();
    deviceItem* device = devices->findByPjsipCallId(internalCallId);
    if (!device) {
        device = new deviceItem(devices);
        device->setPjsipCallId(internalCallId);
        device->setAccountId(accountId);
        device->setStateText(QStringLiteral("Ring"));
        device->setState(tab->channelStatus());
        if (callModeItem* account = callModeOf(accountId)) {
            device->setDeviceType(account->deviceType());
            device->setDeviceName(account->label());
        }
        devices->appendRow(device);
    }
    view->appendTabByPjsip(tab);
    view->activate(tab, false);
}

// Sets the device state here because applyCall leaves the state of softphone rows alone; without
// this the row would stay at "Ringing" or "Ring".
void call::sipSetCallAnswered(int internalCallId)
{
    callsTabView* view = core::instance()->callsTabView();
    callTab* tab = view ? view->getTabByPjsipCallId(QString::number(internalCallId)) : nullptr;
    if (!tab)
        return;
    tab->setChannelStatus(YODTypes::ChannelUp);
    localChannelContainer* devices = tab->localDevices();
    for (int row = devices->size() - 1; row >= 0; --row) {
        auto* device = qobject_cast<deviceItem*>(devices->getRow(row));
        if (device && device->pjsipCallId() == internalCallId) {
            device->setStateText(QStringLiteral("Up"));
            device->setState(YODTypes::ChannelUp);
            break;
        }
    }
    localChannelContainer* ringing = tab->ringingDevices();
    for (int row = ringing->size() - 1; row >= 0; --row) {
        auto* device = qobject_cast<deviceItem*>(ringing->getRow(row));
        if (device && device->pjsipCallId() == internalCallId) {
            // The loop ends right after the removal, as row numbers have shifted by then.
            ringing->removeRow(row, true);
            break;
        }
    }
}

// Negative ids stand for no call. The entry in the incoming-calls model is dropped before the tab
// itself, so that the model is not left pointing at a removed tab.
void call::sipSetEnded(int internalCallId)
{
    callsTabView* view = core::instance()->callsTabView();
    if (internalCallId < 0 || !view)
        return;
    dropTabByPjsipCallId(view->incomingCallsModel(), QString::number(internalCallId));
    view->removeTabByPjsip(internalCallId);
}

// Does nothing for a call without a tab, such as one whose end was already handled by an earlier
// signal.
void call::sipHangupCall(int internalCallId)
{
    callsTabView* view = core::instance()->callsTabView();
    if (internalCallId == -1 || !view || !view->getTabByPjsipCallId(QString::number(internalCallId)))
        return;
    sipSetEnded(internalCallId);
}

void call::sipRestarted()
{
    if (callsTabView* view = core::instance()->callsTabView())
        view->removeSipTabs();
}

// Replies ---------------------------------------------------------------------------

void call::startRecordingFinished(QByteArray buff, QString channelId)
{
    // The channel id comes back with the reply and leads to the tab. If the call has ended
    // meanwhile, no tab is found and the id is dropped.
    const QString id = jsonText(jsonObjectOf(buff), QStringLiteral("id"));
    if (id.isEmpty()) {
        qDebug() << "something is wrong, recording id is empty";
        return;
    }
    callsTabView* view = core::instance()->callsTabView();
    if (callTab* tab = view ? view->getTabByChannelId(channelId) : nullptr)
        tab->setRecordingId(id);
}

void call::createContactFinished(QByteArray buff, QString contactName, QString callId)
{
    // Without an id there is nothing to fetch; an empty id would name the
    // whole collection.
    const QString contactId = jsonText(jsonObjectOf(buff), QStringLiteral("id"));
    if (!contactId.isEmpty())
        accessManager::instance()->contactRequest(contactId);
    // The name is set on the tab whether or not the reply had an id, and without waiting for the
    // contact to be fetched.
    callsTabView* view = core::instance()->callsTabView();
    if (!callId.isEmpty() && view)
        view->setTabContactName(callId, contactName);
}

// Phone accounts and caller ids -------------------------------------------------------

void call::userAccountsFinished(QByteArray buff)
{
    // Rebuilds the call modes and the phone devices side by side, one row in each per account id,
    // then settles the default account. applyCall depends on both models: it skips channels of
    // accounts missing from the first and builds the move list from the second.
    core* state = core::instance();
    listModel* callModes = state->callModesModel();
    listModel* phoneDevices = state->phoneDevicesModel();
    callModes->clear(true);
    phoneDevices->clear(true);

    const QJsonArray accounts = jsonArrayOf(buff);
    const QString storedDefault = state->defaultAccountId();
    QString firstAccountId;
    state->setDefaultAccountFound(false);
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        const QString id = jsonText(account, QStringLiteral("id"));
        const QString name = jsonText(account, QStringLiteral("name"));
        const QString label = jsonText(account, QStringLiteral("label"));
        const QString deviceType = jsonText(account, QStringLiteral("device_type"));
        const int status = jsonTextToInt(account, QStringLiteral("status"));

        // The model was cleared above, so a hit means the id is repeated within this reply. Ids 5,
        // 7, 5 give two rows, with the last status and type on the call-mode row of 5.
        auto* row = qobject_cast<callModeItem*>(callModes->find(id));
        const bool isNew = !row;
        if (isNew)
            row = new callModeItem(id, name, label, callModes);
        row->setStatus(status);
        row->setDeviceType(deviceType);
        if (!isNew)
            continue;
        callModes->appendRow(row);
        auto* device = new deviceItem(phoneDevices);
        device->setAccountId(id);
        device->setDeviceName(label);
        device->setState(status);
        device->setDeviceType(deviceType);
        phoneDevices->appendRow(device);
        if (id == storedDefault)
            state->setDefaultAccountFound(true);
        if (firstAccountId.isEmpty())
            firstAccountId = id;
    }
    // A stored default that is not in the reply gives way to the first account: stored 9 with
    // accounts 5 and 7 becomes 5. An empty reply leaves an empty default.
    if (!state->defaultAccountFound())
        state->setDefaultAccountId(firstAccountId);
    if (callModes->size() > 0)
        accessManager::instance()->sipSettingsRequest();
}

// Rebuilds the caller-id choices. The fixed row "0" goes in before the service's rows and so stays
// on top. A row is checked when its id equals the stored choice; if no id matches, none is
// checked.
void call::cidListFinished(QByteArray buff)
{
    core* state = core::instance();
    listModel* cids = state->cidModel();
    cids->clear(true);

    const QJsonArray list = jsonArrayOf(buff);
    const QString selected = state->forceCalleridPbxDidId();
    if (!cids->find(QStringLiteral("0"))) {
        auto* profileRow = new cidItem(cids);
        profileRow->setIdentifier(QStringLiteral("0"));
        profileRow->setName(tr("As profile"));
        profileRow->setRadioChecked(selected == QLatin1String("0"));
        cids->appendRow(profileRow);
    }
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        const QString id = jsonText(object, QStringLiteral("id"));
        const QString label = jsonText(object, QStringLiteral("label"));
        const QString e164 = jsonText(object, QStringLiteral("e164"));
        // An id that occurs twice updates its first row instead of adding another; this also holds
        // for a listed id "0".
        auto* row = qobject_cast<cidItem*>(cids->find(id));
        const bool isNew = !row;
        if (isNew)
            row = new cidItem(cids);
        row->setIdentifier(id);
        // A number without a label is shown by its E.164 form.
        row->setName(label.isEmpty() ? e164 : label);
        row->setUserId(jsonText(object, QStringLiteral("pbx_user_id")));
        row->setType(jsonText(object, QStringLiteral("type")));
        row->setLanguage(jsonText(object, QStringLiteral("ast_language_id")));
        row->setE164(e164);
        row->setRadioChecked(id == selected);
        if (isNew)
            cids->appendRow(row);
    }
}

// A status for an account not in the model is ignored; userAccountsFinished sets the status itself
// when it adds the account.
void call::websocketAccountStatusChanged(QJsonObject object)
{
    if (callModeItem* account = callModeOf(jsonText(object, QStringLiteral("pbx_account_id"))))
        account->setStatus(jsonTextToInt(object, QStringLiteral("status")));
}

void call::sipStatusChanged(int status)
{
    // Runs queued, so the status goes to the account the softphone has now, not necessarily the
    // one it had when the signal was sent.
    if (callModeItem* account = callModeOf(sipProxy::instance()->accountId()))
        account->setStatus(status);
}
