/*
 * Spreads room tabs over two list models: new tabs fill the visible list up to its limit, then go
 * to the hidden one. Activating a hidden tab swaps it with the first visible one, and removing a
 * visible tab pulls up the first hidden one, so these methods keep the hidden list empty until the
 * visible list is full. Code that adds or removes tabs must refresh the total count afterwards.
 */
#include "roomstabview.h"

#include "listmodel.h"
#include "models/roomtab.h"

namespace {
// Gives the first row with that id, or -1, which callers test before they touch the list.
int indexOfTab(const listModel* list, const QString& id)
{
    const auto& rows = list->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->id() == id)
            return i;
    return -1;
}
} // namespace

roomsTabView::roomsTabView(QObject* parent)
    : QObject(parent), m_visibleTabs(new listModel(new roomTab, this)), m_hiddenTabs(new listModel(new roomTab, this))
{
}

QVariant roomsTabView::visibleTabsVariant() const
{
    return QVariant::fromValue(static_cast<QObject*>(m_visibleTabs));
}

QVariant roomsTabView::hiddenTabsVariant() const
{
    return QVariant::fromValue(static_cast<QObject*>(m_hiddenTabs));
}

void roomsTabView::setAllTabsCount(int value)
{
    value = qMax(0, value);
    if (m_allTabsCount == value)
        return;
    m_allTabsCount = value;
    emit allTabsCountChanged();
}

void roomsTabView::setCurrentTabId(const QString& id)
{
    if (m_currentTabId == id)
        return;
    m_currentTabId = id;
    emit currentTabIdChanged();
}

void roomsTabView::appendTab(roomTab* tab)
{
    if (!tab)
        return;
    if (m_visibleTabs->count() < maxVisibleTabsCount())
        m_visibleTabs->appendRow(tab);
    else
        m_hiddenTabs->appendRow(tab);
    setAllTabsCount(m_visibleTabs->count() + m_hiddenTabs->count());
}

roomTab* roomsTabView::findTab(const QString& id) const
{
    if (auto* tab = m_visibleTabs->find(id))
        return static_cast<roomTab*>(tab);
    return static_cast<roomTab*>(m_hiddenTabs->find(id));
}

// Numbers both lists as one row: with 5 visible tabs, index 6 becomes row 1 of the hidden list.
// Negative or too large gives nullptr.
roomTab* roomsTabView::tabAt(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < m_visibleTabs->count())
        return static_cast<roomTab*>(m_visibleTabs->getRow(index));
    index -= m_visibleTabs->count();
    if (index < m_hiddenTabs->count())
        return static_cast<roomTab*>(m_hiddenTabs->getRow(index));
    return nullptr;
}

QString roomsTabView::tabId(int index) const
{
    const roomTab* tab = tabAt(index);
    return tab ? tab->identifier() : QString();
}

void roomsTabView::activateTab(const QString& id, bool show)
{
    // Set before the lookup, so the id becomes current even if no tab has it.
    setCurrentTabId(id);
    const int hidden = indexOfTab(m_hiddenTabs, id);
    if (hidden >= 0) {
        // Both rows are taken out before either goes back, so the visible list stays within its
        // limit. With A to E visible and F, G hidden, activating F leaves B C D E F and G A, and
        // reports row 4.
        listItem* activated = m_hiddenTabs->takeRow(hidden);
        listItem* displaced = m_visibleTabs->count() > 0 ? m_visibleTabs->takeRow(0) : nullptr;
        m_visibleTabs->appendRow(activated);
        if (displaced)
            m_hiddenTabs->appendRow(displaced);
        if (show)
            emit activationFinished(m_visibleTabs->count() - 1);
        return;
    }
    const int visible = indexOfTab(m_visibleTabs, id);
    if (visible >= 0 && show)
        emit activationFinished(visible);
}

void roomsTabView::removeTab(const QString& id)
{
    const int visible = indexOfTab(m_visibleTabs, id);
    if (visible >= 0) {
        m_visibleTabs->removeRow(visible, true);
        if (m_hiddenTabs->count() > 0)
            m_visibleTabs->appendRow(m_hiddenTabs->takeRow(0));
        setAllTabsCount(m_visibleTabs->count() + m_hiddenTabs->count());
        // The first visible tab becomes current whichever one was removed. With no tabs left
        // tabId() gives an empty string, so the current id is emptied and no activation is
        // reported.
        activateTab(tabId(0), true);
        return;
    }
    const int hidden = indexOfTab(m_hiddenTabs, id);
    if (hidden >= 0) {
        m_hiddenTabs->removeRow(hidden, true);
        setAllTabsCount(m_visibleTabs->count() + m_hiddenTabs->count());
    }
}

void roomsTabView::removeMember(const QString& roomId, const QString& userId)
{
    if (roomTab* tab = findTab(roomId)) {
        const int row = indexOfTab(tab->users(), userId);
        if (row >= 0)
            tab->users()->removeRow(row, true);
    }
}

void roomsTabView::clear()
{
    m_visibleTabs->clear(true);
    m_hiddenTabs->clear(true);
    setAllTabsCount(0);
}
