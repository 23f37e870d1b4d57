/*
 * Declares the tab model that C++ fills through appendTab() and QML drives through the invokable
 * methods, both working on the same two lists. QML follows the result through the three signals.
 */
#pragma once

#include <QObject>
#include <QVariant>

class listModel;
class roomTab;

// The chat room tabs, created by QML as "RoomsTabViewModel": at most five
// visible tabs, the rest in an overflow list.
class roomsTabView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant visibleTabs READ visibleTabsVariant CONSTANT)
    Q_PROPERTY(QVariant hiddenTabs READ hiddenTabsVariant CONSTANT)
    Q_PROPERTY(QString currentTabId READ currentTabId WRITE setCurrentTabId NOTIFY currentTabIdChanged)
    Q_PROPERTY(int allTabsCount READ allTabsCount WRITE setAllTabsCount NOTIFY allTabsCountChanged)
    Q_PROPERTY(int maxVisibleTabsCount READ maxVisibleTabsCount CONSTANT)
public:
    explicit roomsTabView(QObject* parent = nullptr);

    listModel* visibleTabs() const { return m_visibleTabs; }
    listModel* hiddenTabs() const { return m_hiddenTabs; }
    // Wraps the list as a QObject pointer for QML. The property is CONSTANT because the list
    // object stays the same while its rows change.
    QVariant visibleTabsVariant() const;
    QVariant hiddenTabsVariant() const;
    QString currentTabId() const { return m_currentTabId; }
    int allTabsCount() const { return m_allTabsCount; }
    void setAllTabsCount(int value);
    int maxVisibleTabsCount() const { return 5; }

    Q_INVOKABLE void removeTab(const QString& id);
    Q_INVOKABLE void activateTab(const QString& id, bool show);
    Q_INVOKABLE QString tabId(int index) const;
    Q_INVOKABLE void setCurrentTabId(const QString& id);

    void appendTab(roomTab* tab);
    void clear();
    roomTab* findTab(const QString& id) const;
    roomTab* tabAt(int index) const;

public slots:
    void removeMember(const QString& roomId, const QString& userId);

signals:
    void allTabsCountChanged();
    // Carries a row of the visible list, even when the tab was hidden before the call.
    void activationFinished(int tabIndex);
    void currentTabIdChanged();

private:
    // Both lists are children of this object and are deleted with it.
    listModel* m_visibleTabs;
    listModel* m_hiddenTabs;
    QString m_currentTabId;
    // Kept apart from the lists, so it is right only after setAllTabsCount() has been called with
    // their sum.
    int m_allTabsCount = 0;
};
