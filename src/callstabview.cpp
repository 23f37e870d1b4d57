#include "callstabview.h"

#include "listmodel.h"
#include "models/calltab.h"
#include "models/localchannelcontainer.h"

// The behaviour lands with the call-tab work; this keeps the program building.
callsTabView::callsTabView(QObject* parent)
    : QObject(parent), m_visible(new listModel(new callTab, this)), m_hidden(new listModel(new callTab, this)),
      m_incoming(new listModel(new callTab, this))
{
}

callsTabView::~callsTabView() = default;

QVariant callsTabView::visibleTabs() const { return QVariant::fromValue<QObject*>(m_visible); }
QVariant callsTabView::hiddenTabs() const { return QVariant::fromValue<QObject*>(m_hidden); }
QVariant callsTabView::incommingCalls() const { return QVariant::fromValue<QObject*>(m_incoming); }

void callsTabView::setAllTabsCount(int count)
{
    if (count == m_allTabsCount)
        return;
    m_allTabsCount = count;
    emit allTabsCountChanged();
}

void callsTabView::activateTab(int, bool) {}
void callsTabView::activateTab(const QString&, bool) {}
void callsTabView::hangupAllCalls(const QString&) {}
QString callsTabView::getDefaultRingingChannelId(const QString&) const { return {}; }
bool callsTabView::isSoftPhoneChannel(const QString&) const { return false; }
bool callsTabView::isAnswered(int) const { return false; }
bool callsTabView::isCallTransfered(const QString&) const { return false; }
void callsTabView::setTransferBlocked(const QString&, bool) {}
QString callsTabView::tabId(int) const { return {}; }
QString callsTabView::channelId(int) const { return {}; }
void callsTabView::forceHoldCall(const QString&, bool) {}
QVariant callsTabView::getMoveToDevice(int) const { return {}; }
void callsTabView::appendTabByApi(callTab*) {}
void callsTabView::appendTabByPjsip(callTab*) {}
void callsTabView::removeTabByApi(callTab*) {}
void callsTabView::removeTabByPjsip(callTab*) {}
void callsTabView::removeTabByPjsip(int) {}
void callsTabView::clearExcept(const QVector<callTab*>&) {}
void callsTabView::removeSipTabs() {}
void callsTabView::setTabContactName(const QString&, const QString&) {}
void callsTabView::setCurrentTab(callTab*, bool) {}
void callsTabView::activate(callTab*, bool) {}
void callsTabView::removeTab(callTab*) {}
void callsTabView::removeVisibleTab(int) {}
void callsTabView::removeHiddenTab(int) {}
void callsTabView::hangupTab(callTab*) {}
void callsTabView::holdInactiveIn(listModel*, bool) {}
callTab* callsTabView::getTabById(const QString& id) const
{
    if (auto* tab = qobject_cast<callTab*>(m_visible->find(id)))
        return tab;
    return qobject_cast<callTab*>(m_hidden->find(id));
}

callTab* callsTabView::getTabByPjsipCallId(const QString& pjsipCallId) const
{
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

callTab* callsTabView::getTabByIdOrPjsipCallId(const QString& id) const
{
    if (callTab* tab = getTabById(id))
        return tab;
    return getTabByPjsipCallId(id);
}

callTab* callsTabView::getTabByChannelId(const QString& channelId) const
{
    for (listModel* model : {m_visible, m_hidden})
        for (listItem* row : model->rows())
            if (auto* tab = qobject_cast<callTab*>(row); tab && tab->localDevices() && tab->localDevices()->find(channelId))
                return tab;
    return nullptr;
}
callTab* callsTabView::getTabByIndex(int) const { return nullptr; }
void callsTabView::appendTab(callTab*) {}
void callsTabView::holdInactiveCalls(bool) {}
