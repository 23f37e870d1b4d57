#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

// Base of every row that a listModel shows. Setters call changed() only on
// a real change: the models showing the item refresh its rows, and the item
// emits dataChanged().
class listItem : public QObject {
    Q_OBJECT
public:
    explicit listItem(QObject* parent = nullptr) : QObject(parent) {}
    ~listItem() override;
    virtual QString id() const = 0;
    virtual QVariant data(int role) const = 0;
    virtual QHash<int, QByteArray> roleNames() const = 0;

signals:
    // Private, so that only changed() emits it: a row emitting it itself
    // would leave its models' views stale.
    void dataChanged(QPrivateSignal);

protected:
    // The models are told directly, not through a connection from each row:
    // a connection cost some 290 bytes per row of a large directory.
    void changed();
};

class listModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    listModel(listItem* prototype, QObject* parent = nullptr);
    ~listModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    void appendRow(listItem* item);
    void appendRows(const QList<listItem*>& items);
    void prependRow(listItem* item);
    void insertItem(int row, listItem* item);

    listItem* find(const QString& id) const;
    listItem* getRow(int row) const;
    QModelIndex indexFromItem(const listItem* item) const;
    int count() const { return m_rows.size(); }
    int size() const { return m_rows.size(); }

    void clear(bool deleteItems);
    // clear(false) and appendRows(items), seen by views and listeners exactly
    // so; only the rows that come or go are (un)registered.
    void replaceRows(const QList<listItem*>& items);
    bool removeRow(int row, bool deleteItem);
    bool removeItem(const QString& id, bool deleteItem);
    void removeAllById(const QString& id, bool deleteItems);
    listItem* takeRow(int row);

    // Seen by views as the removal of every row and the insertion of every row.
    void sortBy(const std::function<bool(listItem*, listItem*)>& lessThan);

    // Rows in display order, for native readers.
    const QList<listItem*>& rows() const { return m_rows; }

signals:
    void countChanged();
    void rowPrepended();
    void rowsAppended();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private slots:
    // Refreshes the rows of the row that sent it, for a row's dataChanged()
    // connected to it; the rows the model holds tell it directly.
    void handleItemChange();

private:
    friend class listItem;
    // Refreshes every row that holds the item.
    void refresh(const listItem* item);
    // Row insertions and removals are announced once anything could know the
    // model's rows: a connection to any of its signals, or an index handed
    // out (a persistent index needs one). Before that no one could hear
    // them, and announcing leaves the model's change bookkeeping allocated
    // for good: some 300 bytes for a directory row's never shown nested
    // models, of which a large directory has thousands.
    bool beginInsert(int first, int last);
    bool beginRemove(int first, int last);
    // An occurrence of the item comes into or goes out of this model's rows.
    void enter(const listItem* item);
    void leave(const listItem* item);
    // Deletes an item that has left this model, once no other model holds it
    // and the removal notification has ended.
    void releaseItem(listItem* item);

    QHash<int, QByteArray> m_roles;
    QList<listItem*> m_rows;
    // The rows' changes are followed once anything listens to the model's
    // own change signal (a view, a proxy, a spy): until then a refresh would
    // reach no one, and a large directory's nested models are never shown.
    bool m_followsRows = false;
    mutable bool m_observed = false;
};
