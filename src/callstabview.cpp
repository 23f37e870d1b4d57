/*
 * Keeps the call tabs in a visible and a hidden list, while two vectors record whether the
 * service, the softphone or both hold a tab. The first holder to append a tab lists and counts it;
 * later removal passes through releaseTab(), which runs the last automations and clears the
 * holders before the row is deleted. activate() brings a hidden tab into view and lets
 * setCurrentTab() inform sipProxy and core. As automations may let the event loop run, release
 * passes use guarded pointers and rows are looked up again.
 */
#include "callstabview.h"

#include "accessmanager.h"
#include "automations.h"
#include "core.h"
#include "listmodel.h"
#include "logcategories.h"
#include "models/calltab.h"
#include "models/deviceitem.h"
#include "models/localchannelcontainer.h"
#include "sip/sipproxy.h"
#include "yodtypes.h"

#include <QPointer>

namespace {

QString holderSizes(const QVector<callTab*>& byPjsip, const QVector<callTab*>& byApi)
{
    return QStringLiteral("%1/%2").arg(byPjsip.size()).arg(byApi.size());
}

// Null when the row holds no callTab, so callers test the result.
callTab* tabAt(const listModel* model, int row)
{
    return qobject_cast<callTab*>(model->getRow(row));
}

// Rows from the last to the first, hidden before visible: the order in which
// a release pass looks at the tabs. Guarded, since a pass deletes tabs.
QList<QPointer<callTab>> releaseOrder(const listModel* hidden, const listModel* visible)
{
    // Built whole before the pass begins, so a hidden tab that moves up into a freed visible place
    // is neither skipped nor met twice.
    QList<QPointer<callTab>> tabs;
    for (const listModel* model : {hidden, visible})
        for (int row = model->size() - 1; row >= 0; --row)
            if (callTab* tab = tabAt(model, row))
                tabs.append(tab);
    return tabs;
}

} // namespace

callsTabView::callsTabView(QObject* parent)
    : QObject(parent), m_visible(new listModel(new callTab, this)), m_hidden(new listModel(new callTab, this)),
      m_incoming(new listModel(new callTab, this))
{
}

callsTabView::~callsTabView() = default;

QVariant callsTabView::visibleTabs() const
{
    // The variant is given the base type QObject*, which QML can use as an object without knowing
    // listModel.
    return QVariant::fromValue<QObject*>(m_visible);
}
QVariant callsTabView::hiddenTabs() const
{
    return QVariant::fromValue<QObject*>(m_hidden);
}
QVariant callsTabView::incommingCalls() const
{
    return QVariant::fromValue<QObject*>(m_incoming);
}

// The count is kept by hand, not taken from the lists: appendTab() adds one and the two row
// removals subtract one. Code that lists or deletes a tab in another way has to adjust it too.
void callsTabView::setAllTabsCount(int count)
{
    if (count == m_allTabsCount)
        return;
    m_allTabsCount = count;
    emit allTabsCountChanged();
}

// QML invokables ------------------------------------------------------------

void callsTabView::activateTab(int index, bool unhold)
{
    if (callTab* tab = getTabByIndex(index))
        activate(tab, unhold);
}

void callsTabView::activateTab(const QString& tabId, bool unhold)
{
    if (callTab* tab = getTabById(tabId))
        activate(tab, unhold);
}

// id: the tab's id, or its softphone id when it has none (see the lookups).
void callsTabView::hangupAllCalls(const QString& id)
{
    if (callTab* tab = getTabByIdOrPjsipCallId(id))
        hangupTab(tab);
}

// Prefers the ringing device on the default account and otherwise takes the first one in the list.
// The result is empty when the tab is unknown or nothing rings.
QString callsTabView::getDefaultRingingChannelId(const QString& id) const
{
    callTab* tab = getTabByIdOrPjsipCallId(id);
    if (!tab || tab->ringingDevices()->size() == 0)
        return QString();
    if (deviceItem* device = tab->ringingDevices()->findByAccountId(core::instance()->defaultAccountId()))
        return device->channelId();
    return static_cast<deviceItem*>(tab->ringingDevices()->getRow(0))->channelId();
}

bool callsTabView::isSoftPhoneChannel(const QString& id) const
{
    callTab* tab = getTabByChannelId(id);
    const QString softphoneAccount = sipProxy::instance()->accountId();
    // Without a provisioned softphone no channel is its, even one whose
    // account the service left empty.
    if (!tab || softphoneAccount.isEmpty())
        return false;
    // Finding the tab is not enough, as it may list several devices: the row with this very
    // channel id has to be on the softphone's account.
    for (listItem* row : tab->localDevices()->rows()) {
        auto* device = static_cast<deviceItem*>(row);
        if (device && device->id() == id && device->accountId() == softphoneAccount)
            return true;
    }
    return false;
}

bool callsTabView::isAnswered(int index) const
{
    callTab* tab = getTabByIndex(index);
    return tab && tab->channelStatus() == YODTypes::ChannelUp;
}

bool callsTabView::isCallTransfered(const QString& channelId) const
{
    callTab* tab = getTabByChannelId(channelId);
    return tab && !tab->atxferId().isEmpty();
}

void callsTabView::setTransferBlocked(const QString& channelId, bool yes)
{
    if (callTab* tab = getTabByChannelId(channelId))
        tab->setTransferBlocked(yes);
}

QString callsTabView::tabId(int index) const
{
    callTab* tab = getTabByIndex(index);
    return tab ? tab->id() : QString();
}

QString callsTabView::channelId(int index) const
{
    callTab* tab = getTabByIndex(index);
    return tab ? tab->channelId() : QString();
}

// Sends a request only when the wanted state differs from hold(). The forced mark is set first,
// since holdInactiveIn() reads it to leave such a tab alone.
void callsTabView::forceHoldCall(const QString& guid, bool yes)
{
    callTab* tab = getTabById(guid);
    if (!tab)
        return;
    if (!tab->hold() && yes) {
        tab->setForcedHold(true);
        accessManager::instance()->callHoldRequest(*tab, true);
    } else if (tab->hold() && !yes) {
        tab->setForcedHold(false);
        accessManager::instance()->callHoldRequest(*tab, false);
    }
}

QVariant callsTabView::getMoveToDevice(int tabIndex) const
{
    callTab* tab = getTabByIndex(tabIndex);
    if (!tab)
        return QVariant();
    return tab->moveToDevice(core::instance()->lastSelectedAccountId());
}

// The two holders ------------------------------------------------------------

void callsTabView::appendTabByApi(callTab* tab)
{
    // A repeated append by the same side changes nothing.
    if (!tab || m_byApi.contains(tab))
        return;
    m_byApi.append(tab);
    qCDebug(lcCore).noquote() << QStringLiteral("CREATED BY pjsip/api ") + holderSizes(m_byPjsip, m_byApi);
    // The softphone side has already listed this tab, so noting the second holder is enough;
    // another appendTab() would list and count it twice.
    if (m_byPjsip.contains(tab))
        return;
    qCDebug(lcCore).noquote() << "APPEND: appendTabByApi";
    appendTab(tab);
}

void callsTabView::appendTabByPjsip(callTab* tab)
{
    if (!tab || m_byPjsip.contains(tab))
        return;
    m_byPjsip.append(tab);
    qCDebug(lcCore).noquote() << QStringLiteral("CREATED BY pjsip/api ") + holderSizes(m_byPjsip, m_byApi);
    qCDebug(lcCore).noquote() << QStringLiteral("TAB: %1 pjsip %2").arg(tab->id(), tab->pjsipCallId());
    if (m_byApi.contains(tab))
        return;
    qCDebug(lcCore).noquote() << "APPEND: appendTabByPjsip";
    appendTab(tab);
}

void callsTabView::appendTab(callTab* tab)
{
    // With three tabs visible, the fourth goes to the hidden list. If it is activated further
    // down, activate() swaps it into view.
    if (m_visible->size() > 2)
        m_hidden->appendRow(tab);
    else
        m_visible->appendRow(tab);
    qCDebug(lcCore).noquote() << QStringLiteral("APPEND: appendTab ") + tab->id();
    setAllTabsCount(m_allTabsCount + 1);
    // Tested after the count was raised, so 1 means this is the only tab. It becomes current
    // whatever its direction.
    if (m_allTabsCount == 1) {
        activate(tab, false);
    } else if (m_current && m_current->accountId() == tab->accountId() &&
               tab->callDirection() == YODTypes::CallOutgoing) {
        // A call the user places on the account in use comes to the front;
        // an incoming one waits for the user.
        activate(tab, false);
    }
}

// Does not choose a new current tab when the removed one was current; clearExcept() does that
// once, after its whole pass.
void callsTabView::removeTabByApi(callTab* tab)
{
    qCDebug(lcCore).noquote() << "REMOVE: removeTabByApi";
    if (!tab) {
        qCDebug(lcCore).noquote() << "Couldn't remove tab by api removeTabByApi";
        return;
    }
    m_byApi.removeAll(tab);
    if (!m_byPjsip.contains(tab))
        removeTab(tab);
}

void callsTabView::removeTabByPjsip(callTab* tab)
{
    qCDebug(lcCore).noquote() << "REMOVE: removeTabByPjsip";
    if (!tab) {
        qCDebug(lcCore).noquote() << "Couldn't remove tab by pjsipId";
        return;
    }
    m_byPjsip.removeAll(tab);
    // The end of the softphone call ends the tab, listed by the service or not.
    removeTab(tab);
    // The tab may be deleted by now and must not be touched. Removing the current tab has set
    // m_current to null, and then the first visible tab takes over, or core's number and channel
    // are cleared if there is none.
    if (!m_current) {
        if (m_visible->size() > 0)
            activate(tabAt(m_visible, 0), false);
        else
            setCurrentTab(nullptr, false);
    }
}

// An id that no tab has gives null, which the other overload logs and ignores.
void callsTabView::removeTabByPjsip(int internalCallId)
{
    qCDebug(lcCore).noquote() << QStringLiteral("REMOVE: removeTabByPjsip callId: %1").arg(internalCallId);
    removeTabByPjsip(getTabByPjsipCallId(internalCallId));
}

void callsTabView::clearExcept(const QVector<callTab*>& keep)
{
    qCDebug(lcCore).noquote() << "clearExcept";
    // A tab missing from keep loses only its service holder. It stays listed while the softphone
    // holds it.
    for (const QPointer<callTab>& tab : releaseOrder(m_hidden, m_visible))
        if (tab && !keep.contains(tab.data()))
            removeTabByApi(tab);
    if (!m_current) {
        if (m_visible->size() > 0)
            activate(tabAt(m_visible, 0), false);
        else
            setCurrentTab(nullptr, false);
    } else {
        // The current tab has survived; setting it again hands its present number and channel to
        // core.
        setCurrentTab(m_current, false);
    }
}

// Such a tab goes even if the service still holds it. When the current one is removed, the first
// visible tab becomes current and may itself go later in the same pass.
void callsTabView::removeSipTabs()
{
    for (const QPointer<callTab>& tab : releaseOrder(m_hidden, m_visible))
        if (tab && !tab->pjsipCallId().isEmpty())
            removeTabByPjsip(tab);
}

void callsTabView::setTabContactName(const QString& callId, const QString& name)
{
    callTab* tab = getTabByIdOrPjsipCallId(callId);
    if (!tab)
        return;
    tab->setName(name);
    tab->setExistsOnList(true);
}

// Current tab and activation ------------------------------------------------

void callsTabView::setCurrentTab(callTab* tab, bool unhold)
{
    // Set before anything else, because holdInactiveCalls() below works on m_current.
    m_current = tab;
    core* state = core::instance();
    if (tab) {
        if (!tab->pjsipCallId().isEmpty())
            sipProxy::instance()->changeCurrentCallId(tab->pjsipCallId().toInt());
        state->setCurrentPhoneNumber(tab->callNumber());
        state->setCurrentChannelId(tab->channelId());
        // holdInactiveCalls() ends by activating the current tab with unhold false, which leads
        // back here but not into this branch, so the recursion stops after one round.
        // activationFinished is then emitted twice for one activation, first by the inner call. A
        // tab still waiting for its id skips the step.
        if (unhold && !tab->id().isEmpty())
            holdInactiveCalls(true);
    } else {
        sipProxy::instance()->changeCurrentCallId(-1);
        state->setCurrentChannelId(QString());
        state->setCurrentPhoneNumber(QString());
    }
}

// With A, B, C visible and D, E hidden, activating D leaves B, C, D visible and E, A hidden, and
// reports index 2. The lists are changed before setCurrentTab() runs, so the nested activation it
// may cause finds the tab already visible.
void callsTabView::activate(callTab* tab, bool unhold)
{
    // Stays -1 when the tab is null, and is -1 too when the tab is in neither list.
    int index = -1;
    const int hiddenRow = m_hidden->rows().indexOf(tab);
    if (tab && hiddenRow >= 0) {
        // Swap with the first visible tab: the activated one goes last.
        m_hidden->takeRow(hiddenRow);
        listItem* first = m_visible->takeRow(0);
        m_visible->appendRow(tab);
        if (first)
            m_hidden->appendRow(first);
        index = m_visible->size() - 1;
    } else if (tab) {
        index = m_visible->rows().indexOf(tab);
    }
    setCurrentTab(tab, unhold);
    emit activationFinished(index);
}

// Removal ---------------------------------------------------------------------

void callsTabView::removeTab(callTab* tab)
{
    for (int row = m_visible->size() - 1; row >= 0; --row)
        if (m_visible->getRow(row) == tab) {
            // Returns at once, since the call deletes the tab and may refill the visible list,
            // which makes the loop's row numbers stale.
            removeVisibleTab(row);
            return;
        }
    for (int row = m_hidden->size() - 1; row >= 0; --row)
        if (m_hidden->getRow(row) == tab) {
            removeHiddenTab(row);
            return;
        }
}

// Everything a tab leaves behind before its row goes: its last automations,
// its pop-up and both holders.
void callsTabView::releaseTab(callTab* tab)
{
    // Both events are offered while the tab still has its data. An outgoing call that never came
    // up can run 361 and then 360; for other calls only 360 holds.
    triggerCallEvent(361, tab);
    triggerCallEvent(360, tab);
    // The row is only taken out, not deleted: the tab itself goes with its row in the visible or
    // hidden list.
    for (int row = m_incoming->size() - 1; row >= 0; --row)
        if (m_incoming->getRow(row) == tab)
            m_incoming->takeRow(row);
    // Both holders must forget the pointer before the tab is deleted, or later contains() checks
    // would compare against a dead address.
    m_byApi.removeAll(tab);
    m_byPjsip.removeAll(tab);
}

void callsTabView::removeVisibleTab(int row)
{
    callTab* tab = tabAt(m_visible, row);
    if (!tab)
        return;
    releaseTab(tab);
    // Cleared before the row is deleted, so m_current never points to a deleted tab. The callers
    // choose the next one.
    if (m_current == tab)
        m_current = nullptr;
    // The row again: an automation may have let the event loop run.
    if (!m_visible->removeRow(m_visible->rows().indexOf(tab), true))
        return;
    // Reached only if this call removed the row, so a tab that a nested pass has already removed
    // is not subtracted twice.
    setAllTabsCount(qMax(0, m_allTabsCount - 1));
    // Fills the free place with the oldest row of the hidden list: removing B from A, B, C with D,
    // E hidden gives A, C, D visible and E hidden.
    if (m_hidden->size() > 0)
        m_visible->appendRow(m_hidden->takeRow(0));
}

// The visible list keeps its size here, so nothing has to move up.
void callsTabView::removeHiddenTab(int row)
{
    callTab* tab = tabAt(m_hidden, row);
    if (!tab)
        return;
    releaseTab(tab);
    // Never current while hidden; guarded all the same, as it is deleted now.
    if (m_current == tab)
        m_current = nullptr;
    if (!m_hidden->removeRow(m_hidden->rows().indexOf(tab), true))
        return;
    setAllTabsCount(qMax(0, m_allTabsCount - 1));
}

// Calls ---------------------------------------------------------------------

void callsTabView::hangupTab(callTab* tab)
{
    if (!tab)
        return;
    // A softphone call is ended through sipProxy alone, with no request to the service. The tab is
    // not removed here; it goes when its holders let go.
    if (!tab->pjsipCallId().isEmpty()) {
        sipProxy::instance()->hangupCall(tab->pjsipCallId().toInt());
        return;
    }
    // The channel ids are copied first, so the requests do not depend on the device list staying
    // as it is.
    QStringList channels;
    for (listItem* row : tab->localDevices()->rows())
        if (row)
            channels.append(row->id());
    for (const QString& channel : qAsConst(channels))
        accessManager::instance()->hangupCallRequest(channel);
}

void callsTabView::holdInactiveCalls(bool unholdTheCurrentOne)
{
    if (!m_current)
        return;
    holdInactiveIn(m_visible, unholdTheCurrentOne);
    holdInactiveIn(m_hidden, unholdTheCurrentOne);
    // Passing false keeps this from starting another round of holding. It also means that
    // activationFinished is emitted each time this slot runs with a current tab.
    activate(m_current, false);
}

void callsTabView::holdInactiveIn(listModel* model, bool unholdCurrent)
{
    if (!model || !m_current)
        return;
    for (int row = model->size() - 1; row >= 0; --row) {
        callTab* tab = tabAt(model, row);
        // Only calls that are up and on the current tab's account are considered, so a call on
        // another account keeps its state.
        if (!tab || tab->channelId().isEmpty() || tab->channelStatus() != YODTypes::ChannelUp ||
            tab->accountId() != m_current->accountId())
            continue;
        // Only calls on an SCCP phone, on the softphone, on a device of no
        // known type, or on a channel without a device row are held here.
        if (auto* device = static_cast<deviceItem*>(tab->localDevices()->find(tab->channelId()))) {
            // A "SIP" device with softphone call id 0 passes, one with -1 is skipped, and an empty
            // type goes on to the hold step.
            const QString type = device->deviceType();
            const bool softphoneCall = type == QLatin1String("SIP") && device->pjsipCallId() >= 0;
            if (!type.isEmpty() && type != QLatin1String("SCCP") && !softphoneCall)
                continue;
        }
        // The forced mark is tested as well, so a tab that forceHoldCall() has asked to hold gets
        // no second request. The current tab is never held here, only released, and that only when
        // unholdCurrent is set.
        if (tab != m_current && !tab->hold() && !tab->forcedHold())
            accessManager::instance()->callHoldRequest(*tab, true);
        else if (tab == m_current && unholdCurrent && tab->hold())
            accessManager::instance()->callHoldRequest(*tab, false);
    }
}

// Lookups ---------------------------------------------------------------------

// An empty key names no tab: tabs without a softphone call all have an empty
// pjsip call id, and a tab may wait for its id (an outgoing softphone call the
// service has not matched, an INVITE without "X-GUID"), so an empty lookup
// must never join two unrelated calls. Hence every hang-up path names a tab
// without an id by its softphone id: the call tab, the pop-up and the strip
// pass tabPjsipCallId when tabId is empty, and hangupAllCalls finds either.
callTab* callsTabView::getTabById(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    if (auto* tab = qobject_cast<callTab*>(m_visible->find(id)))
        return tab;
    return qobject_cast<callTab*>(m_hidden->find(id));
}

callTab* callsTabView::getTabByPjsipCallId(const QString& pjsipCallId) const
{
    if (pjsipCallId.isEmpty())
        return nullptr;
    for (listModel* model : {m_visible, m_hidden})
        for (listItem* row : model->rows())
            if (auto* tab = qobject_cast<callTab*>(row); tab && tab->pjsipCallId() == pjsipCallId)
                return tab;
    return nullptr;
}

callTab* callsTabView::getTabByPjsipCallId(int internalCallId) const
{
    return getTabByPjsipCallId(QString::number(internalCallId));
}

// The tab's id wins: "3" is compared with softphone ids only if no tab has the id "3".
callTab* callsTabView::getTabByIdOrPjsipCallId(const QString& id) const
{
    if (callTab* tab = getTabById(id))
        return tab;
    return getTabByPjsipCallId(id);
}

// Searches the device rows and not the tab's own channelId(), so a channel without a device row is
// not found.
callTab* callsTabView::getTabByChannelId(const QString& channelId) const
{
    if (channelId.isEmpty())
        return nullptr;
    for (listModel* model : {m_visible, m_hidden})
        for (listItem* row : model->rows())
            if (auto* tab = qobject_cast<callTab*>(row); tab && tab->localDevices()->find(channelId))
                return tab;
    return nullptr;
}

// Indexes run through the visible tabs and on into the hidden ones: with three visible, index 4 is
// hidden row 1. An index therefore names another tab once activate() or a removal has moved rows.
callTab* callsTabView::getTabByIndex(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < m_visible->size())
        return tabAt(m_visible, index);
    return tabAt(m_hidden, index - m_visible->size());
}
