#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <climits>

#include "replyfence.h"

class historyItem;
class listModel;

// The user's call records: paged from the service, grown by live events,
// shown newest first under one header per day.
class history : public QObject {
    Q_OBJECT
public:
    history(QObject* qmlRoot, QObject* parent);

    void clean();

    // For native readers (tests, the recent-calls logic).
    listModel* view() const { return m_view; }
    const QList<historyItem*>& entries() const { return m_entries; }
    bool loading() const { return m_loading; }
    int page() const { return m_pageNumber; }

signals:
    void restoreContentY(QVariant oldContentY);

private slots:
    void websocketCdrFinished(const QJsonObject& reply);
    void browseHistoryFinished(const QByteArray& buff);
    void moduleReady();
    void loadNextData(int oldContentY);
    void searchTextChanged(const QString& text);
    void typeModelChanged(int pos);
    void removeAll();
    void removeEntry(const QString& id);
    void removeHistoryEntryFinished(const QString& id);
    void clearHistoryFinished();
    void collapse(const QString& id);

private:
    historyItem* importCdr(const QJsonObject& cdr);
    void rebuildView();
    void addRecentCall(const historyItem* entry);
    void fillRecentCalls();
    bool keptByFilter(const historyItem* entry) const;
    void appendHeader(const historyItem* entry, const QString& title);
    void clearView();

    QObject* m_root;
    QObject* m_page = nullptr;
    QObject* m_list = nullptr;
    QList<historyItem*> m_entries;
    listModel* m_view;
    QString m_searchText;
    int m_typeFilter = 0;
    int m_pageNumber = 0;
    bool m_loading = false;
    int m_savedContentY = INT_MIN;
    // Pages asked for before the last clean() belong to data that is gone,
    // whoever asked for them (the directory asks for the first).
    replyFence m_replies;
    // A clearing asked for since the last clean(): only its answer empties
    // the list.
    bool m_clearPending = false;
};
