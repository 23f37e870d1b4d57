#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

class callTab;
class listModel;

// Every call tab the user can see: at most three visible, the rest hidden,
// plus the tabs that have an incoming-call pop-up. A tab is held by the
// service side, the softphone side or both, and goes when the service lets
// go while the softphone does not hold it, or when the softphone lets go.
// Created by QML as "CallsTabViewModel"; the tabs are its QObject children.
class callsTabView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant visibleTabs READ visibleTabs CONSTANT)
    Q_PROPERTY(QVariant hiddenTabs READ hiddenTabs CONSTANT)
    Q_PROPERTY(QVariant incommingCalls READ incommingCalls CONSTANT)
    Q_PROPERTY(int allTabsCount READ allTabsCount WRITE setAllTabsCount NOTIFY allTabsCountChanged)
public:
    explicit callsTabView(QObject* parent = nullptr);
    ~callsTabView() override;

    QVariant visibleTabs() const;
    QVariant hiddenTabs() const;
    QVariant incommingCalls() const;
    int allTabsCount() const { return m_allTabsCount; }
    void setAllTabsCount(int count);

    listModel* visibleModel() const { return m_visible; }
    listModel* hiddenModel() const { return m_hidden; }
    listModel* incomingCallsModel() const { return m_incoming; }
    callTab* currentTab() const { return m_current; }

    Q_INVOKABLE void activateTab(int index, bool unhold = false);
    Q_INVOKABLE void activateTab(const QString& tabId, bool unhold = false);
    Q_INVOKABLE void hangupAllCalls(const QString& id);
    Q_INVOKABLE QString getDefaultRingingChannelId(const QString& id) const;
    Q_INVOKABLE bool isSoftPhoneChannel(const QString& id) const;
    Q_INVOKABLE bool isAnswered(int index) const;
    Q_INVOKABLE bool isCallTransfered(const QString& channelId) const;
    Q_INVOKABLE void setTransferBlocked(const QString& channelId, bool yes);
    Q_INVOKABLE QString tabId(int index) const;
    Q_INVOKABLE QString channelId(int index) const;
    Q_INVOKABLE void forceHoldCall(const QString& guid, bool yes);
    Q_INVOKABLE QVariant getMoveToDevice(int tabIndex) const;

    void appendTabByApi(callTab* tab);
    void appendTabByPjsip(callTab* tab);
    void removeTabByApi(callTab* tab);
    void removeTabByPjsip(callTab* tab);
    void removeTabByPjsip(int internalCallId);
    void clearExcept(const QVector<callTab*>& keep);
    void removeSipTabs();
    void setTabContactName(const QString& callId, const QString& name);

    void setCurrentTab(callTab* tab, bool unhold);
    void activate(callTab* tab, bool unhold);
    void removeTab(callTab* tab);
    void removeVisibleTab(int row);
    void removeHiddenTab(int row);
    void hangupTab(callTab* tab);
    void holdInactiveIn(listModel* model, bool unholdCurrent);

    callTab* getTabById(const QString& id) const;
    callTab* getTabByPjsipCallId(const QString& pjsipCallId) const;
    callTab* getTabByPjsipCallId(int internalCallId) const;
    callTab* getTabByIdOrPjsipCallId(const QString& id) const;
    callTab* getTabByChannelId(const QString& channelId) const;
    callTab* getTabByIndex(int index) const;

public slots:
    void holdInactiveCalls(bool unholdTheCurrentOne = false);

signals:
    void allTabsCountChanged();
    void activationFinished(int tabIndex);

private:
    void appendTab(callTab* tab);
    void releaseTab(callTab* tab);

    QVector<callTab*> m_byApi;
    QVector<callTab*> m_byPjsip;
    listModel* m_visible;
    listModel* m_hidden;
    listModel* m_incoming;
    callTab* m_current = nullptr;
    int m_allTabsCount = 0;
};
