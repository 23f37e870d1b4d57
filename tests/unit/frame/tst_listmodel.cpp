/*
 * Checks a list model that holds pointers to row objects: which notifications a change sends and
 * in what order, who deletes the rows, and how a row's own change reaches the views. A setter in
 * the test row reports a change, the model passes it on as dataChanged, and a recorder turns the
 * notifications into text. Most tests therefore act, take the recorded texts and compare. Rows
 * usually live on the heap and are freed by clear(true), since destroying a model leaves its rows
 * alone. Some tests start without a listener, because a model follows its rows once something
 * listens.
 */
#include "listmodel.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

namespace {

// A small row type: an id and one name role.
class testRow : public listItem {
    Q_OBJECT
public:
    // One above Qt::UserRole, which is 256, so the roles cannot clash with Qt's own.
    enum Roles { IdRole = 257, NameRole };
    // The defaults allow a bare testRow to serve as the prototype from which a model takes its
    // role names. No parent is set, so nothing but a model or the test deletes a row.
    explicit testRow(const QString& id = QString(), const QString& name = QString()) : m_id(id), m_name(name) {}
    QString id() const override { return m_id; }
    QVariant data(int role) const override
    {
        switch (role) {
        case IdRole: return m_id;
        case NameRole: return m_name;
        // An unknown role gives an invalid QVariant, which dataBounds() relies on.
        default: return QVariant();
        }
    }
    // The names by which QML reaches the values: the delegate in viewOf() reads model.name.
    QHash<int, QByteArray> roleNames() const override { return {{IdRole, "rowId"}, {NameRole, "name"}}; }
    QString name() const { return m_name; }
    void setName(const QString& name)
    {
        // Setting the same name again reports nothing, so a test that wants a refresh has to use a
        // new name.
        if (m_name == name)
            return;
        m_name = name;
        // Must follow the assignment, because listeners read the new name while this call is still
        // running.
        changed();
    }

private:
    QString m_id;
    QString m_name;
};

// Every notification of a model as text, in the order it came.
class recorder : public QObject {
public:
    // Connecting makes the recorder a listener, so from here on the model also follows the changes
    // of its rows.
    explicit recorder(listModel* model) : m_model(model)
    {
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int a, int b) { add(QStringLiteral("aboutToInsert %1-%2").arg(a).arg(b)); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int a, int b) { add(QStringLiteral("inserted %1-%2").arg(a).arg(b)); });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int a, int b) { add(QStringLiteral("aboutToRemove %1-%2").arg(a).arg(b)); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int a, int b) { add(QStringLiteral("removed %1-%2").arg(a).arg(b)); });
        connect(
            model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b, const QVector<int>& roles) {
                // An empty role list means that any role may have changed. A model that named
                // roles would add " roles" and fail the comparisons in the tests.
                add(QStringLiteral("changed %1-%2%3").arg(a.row()).arg(b.row()).arg(roles.isEmpty() ? "" : " roles"));
            });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { add(QStringLiteral("reset")); });
        // The count is read while the signal is being delivered, so the text also proves that
        // count() is already up to date by then.
        connect(model, &listModel::countChanged, this,
                [this] { add(QStringLiteral("count %1").arg(m_model->count())); });
        connect(model, &listModel::rowsAppended, this, [this] { add(QStringLiteral("appended")); });
        connect(model, &listModel::rowPrepended, this, [this] { add(QStringLiteral("prepended")); });
    }
    // Hands over the events and starts afresh, so each call covers just what has happened since
    // the last one. Tests also call it to throw away the events of their setup.
    QStringList take()
    {
        const QStringList out = m_events;
        m_events.clear();
        return out;
    }

private:
    void add(const QString& event) { m_events.append(event); }
    listModel* m_model;
    QStringList m_events;
};

// A model with its consistency checker.
struct checkedModel {
    // The tester listens to the model from the start and turns an inconsistent notification or
    // index into a failure of the running test.
    checkedModel()
        : model(new listModel(new testRow)),
          tester(new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest)),
          events(model.get())
    {
    }
    // Must stay the first member: the other two are built from this pointer, and members are
    // destroyed in reverse order, so both are gone before the model.
    std::unique_ptr<listModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    recorder events;
};

// Makes rows on the heap whose name equals their id. They belong to the caller until a model is
// told to delete them.
QList<listItem*> makeRows(const QStringList& ids)
{
    QList<listItem*> rows;
    for (const QString& id : ids)
        rows.append(new testRow(id, id));
    return rows;
}

// A QML view of the model: one object per row, showing its name.
QObject* viewOf(QQmlEngine& engine, listModel* model)
{
    QQmlComponent component(&engine);
    // The address only names the inline source in messages; no such file is read.
    component.setData("import QtQml 2.15\nimport QtQml.Models 2.15\n"
                      "Instantiator { delegate: QtObject { property string shown: model.name } }",
                      QUrl(QStringLiteral("file:///listview.qml")));
    // The caller owns the view and must destroy it before the engine. The tests do so by declaring
    // the engine first.
    QObject* view = component.create();
    if (!view) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // Set after creation, and Instantiator then makes its objects at once, so objectAt() works
    // without running an event loop.
    view->setProperty("model", QVariant::fromValue<QObject*>(model));
    return view;
}

// Reads through getRow(), so it shows the rows in model order, with a row held twice listed twice.
QStringList idsOf(const listModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.size(); ++row)
        ids.append(model.getRow(row)->id());
    return ids;
}

} // namespace

class tst_listModel : public QObject {
    Q_OBJECT
private slots:
    void rowChangesReachListenersThatCameLater();
    void rolesComeFromPrototype();
    void appendNotifications();
    void appendEmptyList();
    void prependAndInsertNotifications();
    void dataBounds();
    void findGetRowIndexFromItem();
    void clearEmptyIsSilent();
    void clearDeletesAfterNotification();
    void removeRowBounds();
    void removeRows_data();
    void removeRows();
    void duplicateIds();
    void changeRefreshesOneRow();
    void rowAppendedTwiceRefreshesBothIndexes();
    void rowInTwoModels();
    void takeRowDetaches();
    void sortEmpty();
    void sortNotificationsAndOrder();
    void sortWithBrokenComparatorKeepsRows();
    void destroyingModelKeepsRows();
    void refreshThatDeletesAnotherModel();
    void rowConnectedByName();
    void rowsChangedUnseenReachLaterViews();
    void indexHandedOutFollowsInsertions();
    void replaceRowsIsClearThenAppend_data();
    void replaceRowsIsClearThenAppend();

private:
    QList<listItem*> m_keep;
};

void tst_listModel::rolesComeFromPrototype()
{
    // The model takes over the prototype and deletes it at its own end, as
    // destroyingModelKeepsRows() shows.
    listModel model(new testRow);
    const QHash<int, QByteArray> roles = model.roleNames();
    // Exactly the two roles of the prototype: Qt's default names, such as "display", are not mixed
    // in.
    QCOMPARE(roles.size(), 2);
    QCOMPARE(roles.value(257), QByteArray("rowId"));
    QCOMPARE(roles.value(258), QByteArray("name"));
    QCOMPARE(model.rowCount(), 0);
    // Read as a property, the way QML sees it.
    QCOMPARE(model.property("count").toInt(), 0);
}

void tst_listModel::appendNotifications()
{
    checkedModel m;
    const auto rows = makeRows({"a", "b"});
    m.model->appendRows(rows);
    // Two rows make one range and one count, not a pair of each. The model's own signals come
    // after Qt's, when the rows are already in place.
    QCOMPARE(m.events.take(), (QStringList{"aboutToInsert 0-1", "inserted 0-1", "count 2", "appended"}));
    auto* c = new testRow("c", "c");
    m.model->appendRow(c);
    QCOMPARE(m.events.take(), (QStringList{"aboutToInsert 2-2", "inserted 2-2", "count 3", "appended"}));
    QCOMPARE(idsOf(*m.model), (QStringList{"a", "b", "c"}));
    QCOMPARE(m.model->data(m.model->index(2), testRow::NameRole).toString(), QString("c"));
    // The model's destructor does not delete rows, so the test has to ask for it.
    m.model->clear(true);
}

void tst_listModel::appendEmptyList()
{
    checkedModel m;
    m.model->appendRows({});
    // An empty list sends no insert notification, as there is no valid range for it, but the
    // model's own two signals still go out.
    QCOMPARE(m.events.take(), (QStringList{"count 0", "appended"}));
}

void tst_listModel::prependAndInsertNotifications()
{
    checkedModel m;
    m.model->appendRows(makeRows({"a", "b"}));
    m.events.take();
    m.model->prependRow(new testRow("p"));
    // Prepending reports "prepended" in place of "appended"; the insertion below ends with the
    // count and reports neither.
    QCOMPARE(m.events.take(), (QStringList{"aboutToInsert 0-0", "inserted 0-0", "count 3", "prepended"}));
    // The new row takes the given index and pushes the rest down: p a b becomes p a i b.
    m.model->insertItem(2, new testRow("i"));
    QCOMPARE(m.events.take(), (QStringList{"aboutToInsert 2-2", "inserted 2-2", "count 4"}));
    QCOMPARE(idsOf(*m.model), (QStringList{"p", "a", "i", "b"}));
    m.model->clear(true);
}

void tst_listModel::dataBounds()
{
    listModel model(new testRow);
    testRow row("a", "Anna");
    model.appendRow(&row);
    QCOMPARE(model.data(model.index(0), testRow::NameRole).toString(), QString("Anna"));
    QCOMPARE(model.data(model.index(0), testRow::IdRole).toString(), QString("a"));
    // A valid row with a role the row does not know.
    QVERIFY(!model.data(model.index(0), 300).isValid());
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(-1), testRow::NameRole).isValid());
    // An index kept from before a removal points at the row count itself.
    testRow second("b", "Bo");
    model.appendRow(&second);
    // A plain QModelIndex is not adjusted by the model. After the removal it still says row 1
    // while rowCount() is 1, so a bounds check must refuse row == count as well.
    const QModelIndex stale = model.index(1);
    QVERIFY(model.removeRow(1, false));
    QCOMPARE(stale.row(), model.rowCount());
    QVERIFY(!model.data(stale, testRow::NameRole).isValid());
    // The rows are on the stack and were declared after the model, so they die first. The model
    // has to let go of them, and must not delete them.
    model.clear(false);
}

void tst_listModel::findGetRowIndexFromItem()
{
    listModel model(new testRow);
    // The third row shares the id of the first on purpose and never joins the model.
    testRow a("a"), b("b"), stranger("a");
    model.appendRows({&a, &b});
    QCOMPARE(model.find("b"), &b);
    // Ids are compared with regard to case.
    QCOMPARE(model.find("A"), nullptr);
    QCOMPARE(model.find("x"), nullptr);
    QCOMPARE(model.getRow(1), &b);
    // Row 2 equals the size and is the first one out of range; it gives a null pointer, as does
    // -1.
    QCOMPARE(model.getRow(2), nullptr);
    QCOMPARE(model.getRow(-1), nullptr);
    QCOMPARE(model.indexFromItem(&b).row(), 1);
    QCOMPARE(model.indexFromItem(&b).column(), 0);
    // Same id, other object: found by identity only.
    QVERIFY(!model.indexFromItem(&stranger).isValid());
    model.clear(false);
}

void tst_listModel::clearEmptyIsSilent()
{
    checkedModel m;
    // Clearing an empty model sends nothing, not even a count, whichever way the flag is set.
    // Appending an empty list does send signals.
    m.model->clear(true);
    m.model->clear(false);
    QCOMPARE(m.events.take(), QStringList());
}

void tst_listModel::clearDeletesAfterNotification()
{
    checkedModel m;
    auto* a = new testRow("a");
    auto* b = new testRow("b");
    // A QPointer turns null when its object is deleted, so the test can ask after a row without
    // touching freed memory.
    QPointer<testRow> pa(a), pb(b);
    m.model->appendRows({a, b});
    m.events.take();
    bool aliveWhenRemoved = false;
    // Runs in the middle of clear(). Views may still read the rows during this signal, so both
    // must be alive at that moment.
    connect(m.model.get(), &QAbstractItemModel::rowsRemoved, this, [&] { aliveWhenRemoved = pa && pb; });
    m.model->clear(true);
    QCOMPARE(m.events.take(), (QStringList{"aboutToRemove 0-1", "removed 0-1", "count 0"}));
    QVERIFY2(aliveWhenRemoved, "rows must outlive the removal notification");
    // No event loop has run since, so the rows are deleted before clear() returns and not at some
    // later time.
    QVERIFY(!pa);
    QVERIFY(!pb);
}

void tst_listModel::removeRowBounds()
{
    checkedModel m;
    m.model->appendRows(makeRows({"a", "b"}));
    m.events.take();
    // One past the end: refused with false and without any notification.
    QVERIFY(!m.model->removeRow(2, true));
    QVERIFY(!m.model->removeRow(-1, true));
    QCOMPARE(m.events.take(), QStringList());
    QPointer<listItem> last = m.model->getRow(1);
    QVERIFY(m.model->removeRow(1, true));
    QCOMPARE(m.events.take(), (QStringList{"aboutToRemove 1-1", "removed 1-1", "count 1"}));
    QVERIFY(!last);
    // Fetched before the removal, since the model gives no access to the row afterwards.
    listItem* first = m.model->getRow(0);
    QVERIFY(m.model->removeRow(0, false));
    QCOMPARE(first->id(), QString("a")); // kept alive
    // A removal with false hands the row back, and freeing it is up to the caller.
    delete first;
}

void tst_listModel::removeRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("last row") << 2 << 1 << true << QStringList{"a", "b"};
    // Row 2 and a count of 2 would reach beyond the three rows. The call is refused as a whole,
    // not cut down to the one row that exists.
    QTest::newRow("past the end") << 2 << 2 << false << QStringList{"a", "b", "c"};
    QTest::newRow("negative row") << -1 << 1 << false << QStringList{"a", "b", "c"};
    // Removing nothing counts as a refusal too: false, and no notification.
    QTest::newRow("zero count") << 0 << 0 << false << QStringList{"a", "b", "c"};
    QTest::newRow("negative count") << 1 << -1 << false << QStringList{"a", "b", "c"};
    QTest::newRow("middle two") << 1 << 2 << true << QStringList{"a"};
    QTest::newRow("all") << 0 << 3 << true << QStringList{};
}

void tst_listModel::removeRows()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(QStringList, left);
    checkedModel m;
    const auto rows = makeRows({"a", "b", "c"});
    QList<QPointer<listItem>> watch;
    for (listItem* item : rows)
        watch.append(item);
    m.model->appendRows(rows);
    m.events.take();
    // There is no flag for keeping the rows here: what removeRows() takes out, it deletes.
    QCOMPARE(m.model->removeRows(row, count), result);
    QCOMPARE(idsOf(*m.model), left);
    if (result) {
        // The last index is row + count - 1: "middle two" has row 1 and count 2, which gives 1-2
        // and leaves a count of 1.
        QCOMPARE(m.events.take(), (QStringList{QStringLiteral("aboutToRemove %1-%2").arg(row).arg(row + count - 1),
                                               QStringLiteral("removed %1-%2").arg(row).arg(row + count - 1),
                                               QStringLiteral("count %1").arg(left.size())}));
        for (int i = row; i < row + count; ++i)
            QVERIFY2(!watch.at(i), "removeRows deletes what it removes");
    } else {
        QCOMPARE(m.events.take(), QStringList());
    }
    // Frees the rows still in the model; for "all" it is an empty clear.
    m.model->clear(true);
}

void tst_listModel::duplicateIds()
{
    checkedModel m;
    auto* low = new testRow("x", "low");
    auto* other = new testRow("y");
    auto* high = new testRow("x", "high");
    QPointer<testRow> pLow(low), pHigh(high);
    m.model->appendRows({low, other, high});
    m.events.take();
    // Of several rows with one id, find() gives the lowest, and removeItem() below takes out that
    // one alone.
    QCOMPARE(m.model->find("x"), low);
    QVERIFY(m.model->removeItem("x", false));
    QCOMPARE(m.events.take(), (QStringList{"aboutToRemove 0-0", "removed 0-0", "count 2"}));
    QCOMPARE(idsOf(*m.model), (QStringList{"y", "x"}));
    // Works because the removal kept the row alive. The order is now x y x, with the doubles at 0
    // and 2.
    m.model->prependRow(low);
    m.events.take();
    // Going from the top down keeps the lower index valid: taking out row 2 does not move row 0.
    m.model->removeAllById("x", true);
    // The higher row goes first, one notification and count per row.
    QCOMPARE(m.events.take(), (QStringList{"aboutToRemove 2-2", "removed 2-2", "count 2", "aboutToRemove 0-0",
                                           "removed 0-0", "count 1"}));
    QVERIFY(!pLow);
    QVERIFY(!pHigh);
    // No match is left, so the answer is false.
    QVERIFY(!m.model->removeItem("x", true));
    m.model->clear(true);
}

void tst_listModel::changeRefreshesOneRow()
{
    checkedModel m;
    auto* a = new testRow("a");
    auto* b = new testRow("b");
    m.model->appendRows({a, b});
    m.events.take();
    b->setName("Bea");
    // The notification covers the changed row's index alone, so a view need not redraw its
    // neighbour.
    QCOMPARE(m.events.take(), QStringList{"changed 1-1"});
    b->setName("Bea"); // no real change, no refresh
    QCOMPARE(m.events.take(), QStringList());
    m.model->clear(true);
}

void tst_listModel::rowAppendedTwiceRefreshesBothIndexes()
{
    checkedModel m;
    auto* twice = new testRow("t");
    m.model->appendRow(twice);
    m.model->appendRow(new testRow("o"));
    // The same pointer once more: the order is t o t, and one object fills rows 0 and 2.
    m.model->appendRow(twice);
    m.events.take();
    twice->setName("new");
    // Followed once, but every index holding the row is refreshed.
    QCOMPARE(m.events.take(), (QStringList{"changed 0-0", "changed 2-2"}));
    QPointer<testRow> watch(twice);
    // Deletion is asked for, but row 0 still shows the object. Deleting it now would leave a
    // dangling pointer there.
    QVERIFY(m.model->removeRow(2, true));
    QVERIFY2(watch, "still shown in row 0");
    twice->setName("newer");
    m.events.take();
    twice->setName("newest");
    // Losing one of its two places must not stop the model from following the row in the other.
    QCOMPARE(m.events.take(), QStringList{"changed 0-0"});
    m.model->clear(true);
    QVERIFY(!watch);
}

void tst_listModel::rowInTwoModels()
{
    checkedModel all;
    checkedModel mine;
    auto* shared = new testRow("p");
    QPointer<testRow> watch(shared);
    // The shared row sits at 1 here and at 0 in the other model, so each must report its own
    // index.
    all.model->appendRows({new testRow("q"), shared});
    mine.model->appendRow(shared);
    all.events.take();
    mine.events.take();
    shared->setName("renamed");
    QCOMPARE(all.events.take(), QStringList{"changed 1-1"});
    QCOMPARE(mine.events.take(), QStringList{"changed 0-0"});

    // A deleting removal leaves the row alive while the other model shows it.
    QVERIFY(all.model->removeItem("p", true));
    // Whether a row may be deleted depends on all models that show it, not just on the one asked
    // to remove it.
    QVERIFY(watch);
    QCOMPARE(mine.model->data(mine.model->index(0), testRow::NameRole).toString(), QString("renamed"));
    all.events.take();
    shared->setName("again");
    QCOMPARE(mine.events.take(), QStringList{"changed 0-0"});
    // The model that let the row go no longer hears of its changes.
    QCOMPARE(all.events.take(), QStringList());

    // This was the last model showing the row, so the request to delete now takes effect.
    mine.model->clear(true);
    QVERIFY(!watch);
    all.model->clear(true);
}

void tst_listModel::takeRowDetaches()
{
    checkedModel first;
    checkedModel second;
    first.model->appendRows(makeRows({"a", "b"}));
    first.events.take();
    // A bad index gives a null pointer and sends nothing, so callers have to check the result.
    QCOMPARE(first.model->takeRow(2), nullptr);
    QCOMPARE(first.model->takeRow(-1), nullptr);
    QCOMPARE(first.events.take(), QStringList());
    // The cast holds because makeRows() creates nothing but testRow objects. Until another model
    // takes the row, the test owns it.
    auto* taken = static_cast<testRow*>(first.model->takeRow(0));
    QVERIFY(taken);
    QCOMPARE(taken->id(), QString("a"));
    QCOMPARE(first.events.take(), (QStringList{"aboutToRemove 0-0", "removed 0-0", "count 1"}));
    taken->setName("moved");
    // A taken row is cut off from its old model at once, although the object lives on.
    QCOMPARE(first.events.take(), QStringList());
    second.model->appendRow(taken);
    second.events.take();
    taken->setName("moved again");
    QCOMPARE(second.events.take(), QStringList{"changed 0-0"});
    QCOMPARE(first.events.take(), QStringList());
    second.model->clear(true);
    first.model->clear(true);
}

void tst_listModel::sortEmpty()
{
    checkedModel m;
    // Amounts to a silent clear of an empty model followed by appending an empty list, hence the
    // two signals.
    m.model->sortBy([](listItem* a, listItem* b) { return a->id() < b->id(); });
    QCOMPARE(m.events.take(), (QStringList{"count 0", "appended"}));
    QCOMPARE(m.model->size(), 0);
}

void tst_listModel::sortNotificationsAndOrder()
{
    checkedModel m;
    const auto rows = makeRows({"c", "a", "b"});
    m.model->appendRows(rows);
    m.events.take();
    m.model->sortBy([](listItem* a, listItem* b) { return a->id() < b->id(); });
    // A sort shows itself as the removal of all rows and their return, not as a move. Persistent
    // indexes into the model become invalid, and a view builds its rows anew.
    QCOMPARE(m.events.take(), (QStringList{"aboutToRemove 0-2", "removed 0-2", "count 0", "aboutToInsert 0-2",
                                           "inserted 0-2", "count 3", "appended"}));
    QCOMPARE(idsOf(*m.model), (QStringList{"a", "b", "c"}));
    // Sorting neither deletes nor copies rows; changes still arrive.
    static_cast<testRow*>(rows.at(0))->setName("C");
    // The row created first, c, now stands at index 2.
    QCOMPARE(m.events.take(), QStringList{"changed 2-2"});
    // All rows equal: the same rows come back, in some order.
    m.model->sortBy([](listItem*, listItem*) { return false; });
    // Both sides are compared in sorted form, because the order of equal rows is not promised.
    QStringList ids = idsOf(*m.model);
    ids.sort();
    QCOMPARE(ids, (QStringList{"a", "b", "c"}));
    m.model->clear(true);
}

void tst_listModel::sortWithBrokenComparatorKeepsRows()
{
    // A comparator that is not a strict weak ordering must not make the sort
    // run outside the list.
    listModel model(new testRow);
    QStringList ids;
    // The numbers serve as distinct ids, so a lost or doubled row would show in the comparison at
    // the end.
    for (int i = 0; i < 200; ++i)
        ids.append(QString::number(i));
    model.appendRows(makeRows(ids));
    // Claims both a < b and b < a for any pair. No order is right then, so the test checks that
    // the rows survive and not how they are arranged.
    model.sortBy([](listItem*, listItem*) { return true; });
    QStringList after = idsOf(model);
    QCOMPARE(after.size(), 200);
    // Sorted as text, so "10" comes before "2"; this does no harm, as both lists are sorted the
    // same way.
    after.sort();
    ids.sort();
    QCOMPARE(after, ids);
    model.clear(true);
}

void tst_listModel::destroyingModelKeepsRows()
{
    auto* prototype = new testRow;
    QPointer<testRow> watchPrototype(prototype);
    // On the stack: a model that deleted its rows at its end would free memory that is not from
    // the heap.
    testRow row("kept");
    {
        // The inner block ends the model's life while the row goes on.
        listModel model(prototype);
        model.appendRow(&row);
        // Followed, so the row has a model to tell of its changes.
        QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
        row.setName("seen");
        QCOMPARE(spy.count(), 1);
    }
    QVERIFY(!watchPrototype);
    QCOMPARE(row.id(), QString("kept"));
    row.setName("no model left"); // must not reach a dead model
}

// By name, as the meta-object offers them: the row's dataChanged() and the
// model's handleItemChange().
void tst_listModel::rowConnectedByName()
{
    listModel model(new testRow);
    testRow row("n");
    model.appendRow(&row);
    // The spy is also the listener that makes the model follow its rows.
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    // Names in SIGNAL() and SLOT() are looked up at run time, so a renamed or hidden slot would
    // not stop the build; the check of the result catches it.
    QVERIFY(QObject::connect(&row, SIGNAL(dataChanged()), &model, SLOT(handleItemChange())));
    row.setName("twice");
    // Once from the row held, once through the connection.
    QCOMPARE(spy.count(), 2);
    // The slot gets no argument, yet the second notification still names the right row.
    QCOMPARE(spy.at(1).at(0).toModelIndex().row(), 0);
    model.clear(false);
}

// A view's refresh can delete another model that shows the same row.
void tst_listModel::refreshThatDeletesAnotherModel()
{
    testRow row("r");
    auto* first = new listModel(new testRow);
    auto* second = new listModel(new testRow);
    first->appendRow(&row);
    second->appendRow(&row);
    // Guarded pointers, because one of the two models is gone halfway through the test.
    QPointer<listModel> watchFirst(first);
    QPointer<listModel> watchSecond(second);
    int refreshes = 0;
    // Each listener deletes the other model. Whichever is told first removes the second, so the
    // row must not go on to tell a model that has just died.
    connect(first, &QAbstractItemModel::dataChanged, [&] {
        ++refreshes;
        delete watchSecond.data();
    });
    connect(second, &QAbstractItemModel::dataChanged, [&] {
        ++refreshes;
        delete watchFirst.data();
    });
    QSignalSpy rowSpy(&row, &listItem::dataChanged);
    row.setName("once");
    // One refresh in all: the deleted model never got to report. The test does not ask which of
    // them survived, since that depends on the order of telling.
    QCOMPARE(refreshes, 1);
    QCOMPARE(int(!watchFirst) + int(!watchSecond), 1);
    // The row's own signal goes out once, however many models show the row.
    QCOMPARE(rowSpy.count(), 1);
    // One of the two pointers is null by now, and deleting null does nothing; the other frees the
    // surviving model.
    delete watchFirst.data();
    delete watchSecond.data();
    row.setName("none left");
    QCOMPARE(refreshes, 1);
}

// A model follows its rows' changes only once something listens to it; rows
// appended before a view or a spy came must still refresh it afterwards.
void tst_listModel::rowChangesReachListenersThatCameLater()
{
    listModel model(new testRow);
    auto* early = new testRow("early", "a");
    model.appendRow(early);
    // The name is stored even though no notification goes out, and the view reads it when it
    // comes.
    early->setName("b"); // nobody listens yet

    // Declared before the view, so it is destroyed after it.
    QQmlEngine engine;
    std::unique_ptr<QObject> view(viewOf(engine, &model));
    QVERIFY(view);
    QObject* first = nullptr;
    // Called by name, which needs no C++ header for the QML type. Q_RETURN_ARG fills the pointer,
    // and it stays null if the call fails.
    QMetaObject::invokeMethod(view.get(), "objectAt", Q_RETURN_ARG(QObject*, first), Q_ARG(int, 0));
    QVERIFY(first);
    QCOMPARE(first->property("shown").toString(), QString("b"));
    early->setName("c");
    // The binding has picked up the new name, so the row appended before the view came is being
    // followed.
    QCOMPARE(first->property("shown").toString(), QString("c"));

    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    auto* late = new testRow("late", "x");
    // Appended while listeners are present, so the early and the late row come under watch by
    // different ways.
    model.appendRow(late);
    late->setName("y");
    early->setName("d");
    QCOMPARE(spy.count(), 2);
    // The spy lists signals as they came, each with its arguments: the late row at index 1 changed
    // first, then the early one at 0.
    QCOMPARE(spy.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(spy.at(1).at(0).toModelIndex().row(), 0);
    model.clear(true);
}

// Rows added and removed before anything listens to a model must still be
// exactly what a view shows when it comes, and what it sees change after.
void tst_listModel::rowsChangedUnseenReachLaterViews()
{
    listModel model(new testRow);
    // Traced: a b c d, then p a b c d, then p a i b c d. Row 4 is c, which leaves p a i b d;
    // taking out p and then a leaves i b d.
    model.appendRows(makeRows({"a", "b", "c", "d"}));
    model.prependRow(new testRow("p", "p"));
    model.insertItem(2, new testRow("i", "i"));
    QVERIFY(model.removeRow(4, true));                 // c
    QVERIFY(model.removeRows(0, 1));                   // p
    // A taken row belongs to the caller, so it goes straight into an owning pointer.
    std::unique_ptr<listItem> taken(model.takeRow(0)); // a
    QCOMPARE(idsOf(model), (QStringList{"i", "b", "d"}));

    QQmlEngine engine;
    std::unique_ptr<QObject> view(viewOf(engine, &model));
    QVERIFY(view);
    // Asks the view for the objects it really made, not the model for its rows, so a missed
    // notification shows up as a difference.
    const auto shown = [&view] {
        QStringList out;
        const int n = view->property("count").toInt();
        for (int i = 0; i < n; ++i) {
            QObject* object = nullptr;
            QMetaObject::invokeMethod(view.get(), "objectAt", Q_RETURN_ARG(QObject*, object), Q_ARG(int, i));
            // A missing object becomes a question mark, so the comparison fails with a readable
            // list instead of a crash.
            out.append(object ? object->property("shown").toString() : QStringLiteral("?"));
        }
        return out;
    };
    QCOMPARE(shown(), (QStringList{"i", "b", "d"}));

    recorder events(&model);
    // Joins a model that already holds rows, and checks the changes from here on.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The rows go from i b d to i x b d, so row 3 in the next step is d.
    model.insertItem(1, new testRow("x", "x"));
    QVERIFY(model.removeRow(3, true)); // d
    QCOMPARE(events.take(), (QStringList{"aboutToInsert 1-1", "inserted 1-1", "count 4", "aboutToRemove 3-3",
                                         "removed 3-3", "count 3"}));
    QCOMPARE(shown(), (QStringList{"i", "x", "b"}));
    model.clear(true);
    // The view drops its objects too when the model is cleared.
    QCOMPARE(shown(), QStringList());
}

// An index taken before anything connected can be made persistent; later
// insertions and removals must move it.
void tst_listModel::indexHandedOutFollowsInsertions()
{
    // An index can be had in two ways, by row or by item, and both have to be followed.
    for (const bool viaItem : {false, true}) {
        listModel model(new testRow);
        model.appendRows(makeRows({"a", "b"}));
        // Nothing is connected to the model at this point, so it cannot take the lack of listeners
        // as a sign that its indexes need no care.
        const QPersistentModelIndex b(viaItem ? model.indexFromItem(model.getRow(1)) : model.index(1));
        QCOMPARE(b.row(), 1);
        model.prependRow(new testRow("p"));
        model.insertItem(1, new testRow("i"));
        // From a b to p a b and on to p i a b: the row moves from 1 by way of 2 to 3.
        QCOMPARE(b.row(), 3);
        QVERIFY(model.removeRow(0, true));
        QCOMPARE(b.row(), 2);
        QCOMPARE(b.data(testRow::IdRole).toString(), QString("b"));
        QVERIFY(model.removeRow(2, true));
        // Now the row itself was removed. The index must become invalid rather than slide to a
        // neighbour.
        QVERIFY(!b.isValid());
        model.clear(true);
    }
}

void tst_listModel::replaceRowsIsClearThenAppend_data()
{
    // Rows by letter from one pool; a letter twice is one row shown twice.
    QTest::addColumn<QString>("before");
    // The row names describe the change from one column to the other, such as "abcd" to "bd" for a
    // filter that narrows.
    QTest::addColumn<QString>("after");
    // clang-format off
    QTest::newRow("same rows") << "abc" << "abc";
    QTest::newRow("narrowed") << "abcd" << "bd";
    QTest::newRow("widened") << "b" << "abcd";
    QTest::newRow("reordered") << "ab" << "ba";
    QTest::newRow("emptied") << "abc" << "";
    QTest::newRow("from empty") << "" << "ab";
    QTest::newRow("empty to empty") << "" << "";
    // This row and the next change how often one object is shown. The model must neither lose
    // track of it nor follow it twice.
    QTest::newRow("twice to once") << "aab" << "ab";
    QTest::newRow("once to twice") << "ab" << "aab";
    // clang-format on
}

void tst_listModel::replaceRowsIsClearThenAppend()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Holds the whole pool for the length of the test, so rows not shown in either model under
    // comparison still have a place that frees them.
    listModel owner(new testRow);
    const QList<listItem*> pool = makeRows({"a", "b", "c", "d"});
    owner.appendRows(pool);
    // The letter's distance from 'a' is the index into the pool: "bd" gives rows 1 and 3. Letters
    // after d would be out of range.
    const auto rowsOf = [&pool](const QString& letters) {
        QList<listItem*> rows;
        for (const QChar letter : letters)
            rows.append(pool.at(letter.unicode() - 'a'));
        return rows;
    };

    // On the heap, so that it can be destroyed before the test ends.
    auto expected = std::make_unique<checkedModel>();
    checkedModel replaced;
    expected->model->appendRows(rowsOf(before));
    replaced.model->appendRows(rowsOf(before));
    expected->events.take();
    replaced.events.take();

    // The reference model takes the two steps one by one, the other makes the single call, and
    // both logs must be equal. For "abc" to "" that is the removal of 0-2, count 0, count 0 again
    // and "appended".
    expected->model->clear(false);
    expected->model->appendRows(rowsOf(after));
    replaced.model->replaceRows(rowsOf(after));
    QCOMPARE(replaced.events.take(), expected->events.take());
    QCOMPARE(idsOf(*replaced.model), idsOf(*expected->model));

    // The rows shown now, and only they, pass their changes on.
    for (listItem* row : pool)
        static_cast<testRow*>(row)->setName(row->id() + "!");
    QCOMPARE(replaced.events.take(), expected->events.take());

    // The rows shown now, and only they, are kept when another model that
    // held them deletes its rows.
    expected.reset();
    // Guarded pointers, since some of the rows are deleted in the next step.
    QList<QPointer<listItem>> watched;
    for (listItem* row : pool)
        watched.append(row);
    // With the reference model gone, the replaced model is the only other holder, so what survives
    // here is exactly what it still counts as its own.
    owner.clear(true);
    QStringList alive;
    // qAsConst() keeps the loop from detaching, and so copying, the list.
    for (const QPointer<listItem>& row : qAsConst(watched))
        if (row)
            alive.append(row->id());
    // The survivors come in pool order, which is alphabetical and without doubles, so the shown
    // ids are brought into the same form: "ba" becomes a b, and "aab" becomes a b.
    QStringList shown = idsOf(*replaced.model);
    shown.removeDuplicates();
    std::sort(shown.begin(), shown.end());
    QCOMPARE(alive, shown);
    replaced.model->clear(true);
}

// Runs the tests with a QCoreApplication, so no display is needed; the QML used here creates plain
// objects and no windows.
QTEST_GUILESS_MAIN(tst_listModel)
#include "tst_listmodel.moc"
