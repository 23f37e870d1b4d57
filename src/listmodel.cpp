#include "listmodel.h"

#include <QGlobalStatic>
#include <QMetaMethod>
#include <QPointer>
#include <QVarLengthArray>
#include <algorithm>
#include <iterator>
#include <vector>

namespace {
// How many places in live models hold each row, so that a row is not deleted
// while another model still shows it, without searching every model (every
// directory row has models of its own). Keyed by address only: a model that
// goes away never touches its rows. A global static, so that a model that
// outlives it at exit finds it gone instead of touching a destroyed table.
using holderCounts = QHash<const listItem*, int>;
Q_GLOBAL_STATIC(holderCounts, holders)

void hold(const listItem* item)
{
    if (item && !holders.isDestroyed())
        ++(*holders())[item];
}

void unhold(const listItem* item)
{
    if (!item || holders.isDestroyed())
        return;
    const auto it = holders()->find(item);
    if (it == holders()->end())
        return;
    if (--it.value() <= 0)
        holders()->erase(it);
}

bool isHeld(const listItem* item)
{
    return !holders.isDestroyed() && holders()->contains(item);
}

// The models that follow each row's changes (see m_followsRows), as a
// connection from the row would: from the row's first coming into the model
// until the row or the model is destroyed. Dead models are dropped when the
// row changes or another model comes; a row leaves the table when it is
// destroyed.
using followingModels = QVarLengthArray<QPointer<listModel>, 1>;
using followerTable = QHash<const listItem*, followingModels>;
Q_GLOBAL_STATIC(followerTable, followers)

void dropDead(followingModels& models)
{
    models.erase(
        std::remove_if(models.begin(), models.end(), [](const QPointer<listModel>& model) { return model.isNull(); }),
        models.end());
}

void follow(const listItem* item, listModel* model)
{
    if (!item || followers.isDestroyed())
        return;
    followingModels& models = (*followers())[item];
    dropDead(models);
    for (const QPointer<listModel>& known : qAsConst(models))
        if (known == model)
            return;
    models.append(model);
}
} // namespace

listItem::~listItem()
{
    if (!followers.isDestroyed())
        followers()->remove(this);
}

void listItem::changed()
{
    if (!followers.isDestroyed()) {
        const auto it = followers()->find(this);
        if (it != followers()->end()) {
            followingModels& models = it.value();
            dropDead(models);
            if (models.isEmpty()) {
                followers()->erase(it);
            } else {
                // A copy: a refresh can reach code that changes the table.
                const QVarLengthArray<QPointer<listModel>, 4> told(models.cbegin(), models.cend());
                for (const QPointer<listModel>& model : told)
                    if (model)
                        model->refresh(this);
            }
        }
    }
    emit dataChanged(QPrivateSignal());
}

listModel::listModel(listItem* prototype, QObject* parent) : QAbstractListModel(parent)
{
    // Only the role names are kept: the prototype goes at once, as a model
    // per directory row would otherwise keep a row object for nothing.
    if (prototype) {
        m_roles = prototype->roleNames();
        delete prototype;
    }
}

listModel::~listModel()
{
    for (const listItem* item : qAsConst(m_rows))
        leave(item);
}

int listModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, or tree views would nest it forever.
    return parent.isValid() ? 0 : m_rows.size();
}

QModelIndex listModel::index(int row, int column, const QModelIndex& parent) const
{
    m_observed = true;
    return QAbstractListModel::index(row, column, parent);
}

bool listModel::beginInsert(int first, int last)
{
    if (m_observed)
        beginInsertRows(QModelIndex(), first, last);
    return m_observed;
}

bool listModel::beginRemove(int first, int last)
{
    if (m_observed)
        beginRemoveRows(QModelIndex(), first, last);
    return m_observed;
}

QVariant listModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row))
        return QVariant();
    return m_rows.at(row)->data(role);
}

QHash<int, QByteArray> listModel::roleNames() const
{
    return m_roles;
}

void listModel::enter(const listItem* item)
{
    hold(item);
    if (m_followsRows)
        follow(item, this);
}

void listModel::leave(const listItem* item)
{
    // Still followed, as a connection would stay: a filter lists most rows
    // again soon, and a refresh of a row no longer held finds nothing.
    unhold(item);
}

void listModel::connectNotify(const QMetaMethod& signal)
{
    static const QMetaMethod changed = QMetaMethod::fromSignal(&QAbstractItemModel::dataChanged);
    m_observed = true;
    if (!m_followsRows && signal == changed) {
        m_followsRows = true;
        for (const listItem* item : qAsConst(m_rows))
            follow(item, this);
    }
    QAbstractListModel::connectNotify(signal);
}

void listModel::releaseItem(listItem* item)
{
    if (!item || isHeld(item))
        return;
    delete item;
}

void listModel::appendRow(listItem* item)
{
    appendRows({item});
}

void listModel::appendRows(const QList<listItem*>& items)
{
    if (!items.isEmpty()) {
        const int n = m_rows.size();
        const bool announced = beginInsert(n, n + items.size() - 1);
        for (listItem* item : items) {
            enter(item);
            m_rows.append(item);
        }
        if (announced)
            endInsertRows();
    }
    emit countChanged();
    emit rowsAppended();
}

void listModel::prependRow(listItem* item)
{
    const bool announced = beginInsert(0, 0);
    enter(item);
    m_rows.prepend(item);
    if (announced)
        endInsertRows();
    emit countChanged();
    emit rowPrepended();
}

void listModel::insertItem(int row, listItem* item)
{
    row = qBound(0, row, m_rows.size());
    const bool announced = beginInsert(row, row);
    enter(item);
    m_rows.insert(row, item);
    if (announced)
        endInsertRows();
    emit countChanged();
}

listItem* listModel::find(const QString& id) const
{
    for (listItem* item : m_rows)
        if (item && item->id() == id)
            return item;
    return nullptr;
}

listItem* listModel::getRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row);
}

QModelIndex listModel::indexFromItem(const listItem* item) const
{
    const int row = m_rows.indexOf(const_cast<listItem*>(item));
    return row < 0 ? QModelIndex() : index(row, 0);
}

void listModel::replaceRows(const QList<listItem*>& items)
{
    // A filter lists most of the same rows again: registering each anew (a
    // holder counted and its changes followed per row) was most of a
    // keystroke over a large directory. Sorted by address, the two lists'
    // differences are the occurrences that come and go.
    std::vector<listItem*> before(m_rows.cbegin(), m_rows.cend());
    std::vector<listItem*> after(items.cbegin(), items.cend());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<listItem*> coming;
    std::vector<listItem*> going;
    std::set_difference(after.cbegin(), after.cend(), before.cbegin(), before.cend(), std::back_inserter(coming));
    std::set_difference(before.cbegin(), before.cend(), after.cbegin(), after.cend(), std::back_inserter(going));

    if (!m_rows.isEmpty()) {
        const bool announced = beginRemove(0, m_rows.size() - 1);
        m_rows.clear();
        if (announced)
            endRemoveRows();
        emit countChanged();
    }
    for (listItem* item : going)
        leave(item);
    for (listItem* item : coming)
        enter(item);
    if (!items.isEmpty()) {
        const bool announced = beginInsert(0, items.size() - 1);
        m_rows = items;
        if (announced)
            endInsertRows();
    }
    emit countChanged();
    emit rowsAppended();
}

void listModel::clear(bool deleteItems)
{
    if (m_rows.isEmpty())
        return;
    const bool announced = beginRemove(0, m_rows.size() - 1);
    const QList<listItem*> removed = m_rows;
    m_rows.clear();
    for (const listItem* item : removed)
        leave(item);
    if (announced)
        endRemoveRows();
    if (deleteItems) {
        QList<listItem*> seen;
        for (listItem* item : removed)
            if (!seen.contains(item)) {
                seen.append(item);
                releaseItem(item);
            }
    }
    emit countChanged();
}

bool listModel::removeRow(int row, bool deleteItem)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const bool announced = beginRemove(row, row);
    listItem* item = m_rows.takeAt(row);
    leave(item);
    if (announced)
        endRemoveRows();
    if (deleteItem)
        releaseItem(item);
    emit countChanged();
    return true;
}

bool listModel::removeItem(const QString& id, bool deleteItem)
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row) && m_rows.at(row)->id() == id)
            return removeRow(row, deleteItem);
    return false;
}

void listModel::removeAllById(const QString& id, bool deleteItems)
{
    for (int row = m_rows.size() - 1; row >= 0; --row)
        if (row < m_rows.size() && m_rows.at(row) && m_rows.at(row)->id() == id)
            removeRow(row, deleteItems);
}

bool listModel::removeRows(int row, int count, const QModelIndex&)
{
    if (row < 0 || count < 1 || row + count > m_rows.size())
        return false;
    const bool announced = beginRemove(row, row + count - 1);
    QList<listItem*> removed;
    for (int i = 0; i < count; ++i) {
        removed.append(m_rows.takeAt(row));
        leave(removed.last());
    }
    if (announced)
        endRemoveRows();
    QList<listItem*> seen;
    for (listItem* item : qAsConst(removed))
        if (!seen.contains(item)) {
            seen.append(item);
            releaseItem(item);
        }
    emit countChanged();
    return true;
}

listItem* listModel::takeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const bool announced = beginRemove(row, row);
    listItem* item = m_rows.takeAt(row);
    leave(item);
    if (announced)
        endRemoveRows();
    emit countChanged();
    return item;
}

void listModel::sortBy(const std::function<bool(listItem*, listItem*)>& lessThan)
{
    QList<listItem*> sorted = m_rows;
    clear(false);
    // A merge sort stays within the list even when a comparator is not a
    // strict weak ordering; std::sort does not.
    std::stable_sort(sorted.begin(), sorted.end(), lessThan);
    appendRows(sorted);
}

void listModel::handleItemChange()
{
    if (const auto* item = qobject_cast<const listItem*>(sender()))
        refresh(item);
}

void listModel::refresh(const listItem* item)
{
    // Every row holding the item is refreshed, not just the first.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row) == item) {
            const QModelIndex idx = index(row, 0);
            emit QAbstractListModel::dataChanged(idx, idx, {});
        }
}
