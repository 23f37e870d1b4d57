// The list model every view reads: appending, finding by id, removing,
// one row's change, and clearing, with plain field rows.
#include "benchutil.h"
#include "fielditem.h"
#include "listmodel.h"

#include <QGuiApplication>

#include <memory>
#include <vector>

namespace {

// Gives rows and lookups the same ids, so idOf(i) finds a row for any i below n.
QString idOf(int i)
{
    return QStringLiteral("row") + QString::number(i);
}

// The rows belong to parent from the start but are in no model yet; a caller still has to append
// them.
QList<listItem*> makeRows(int n, QObject* parent)
{
    QList<listItem*> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append(new fieldItem(idOf(i), QStringLiteral("0701") + QString::number(i), QStringLiteral("mobile"),
                                  QString(), parent));
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QGuiApplication app(argc, argv);
    bench::quietMessages();

    bench::table out(QStringLiteral("listModel with n field rows"));
    for (const int n : {100, 1000, 10000}) {
        std::unique_ptr<listModel> model;
        QList<listItem*> pending;
        // Creates the rows outside the timing and leaves them waiting in pending. Assigning the
        // new model destroys the previous one, also untimed, and any pointer to it or its rows is
        // dead afterwards.
        const auto fresh = [&] {
            model = std::make_unique<listModel>(new fieldItem);
            pending = makeRows(n, model.get());
        };
        const auto filled = [&] {
            fresh();
            model->appendRows(pending);
        };

        // Needs the new model before every run, as the body would otherwise append the same row
        // objects a second time.
        const auto oneByOne = bench::timeRuns(
            [&] {
                for (listItem* row : qAsConst(pending))
                    model->appendRow(row);
            },
            fresh);
        out.row(QStringLiteral("appendRow, one at a time"), n, oneByOne);

        const auto batch = bench::timeRuns([&] { model->appendRows(pending); }, fresh);
        out.row(QStringLiteral("appendRows, all at once"), n, batch);

        // Ids spread over the whole list, the same ones every run.
        bench::generator g(5);
        QStringList ids;
        // With n = 100 some of the 200 ids must repeat, which does no harm to lookups.
        for (int i = 0; i < 200; ++i)
            ids << idOf(g.below(n));
        // Filled once by hand: lookups change nothing, so the find cases share this model and need
        // no setup.
        filled();
        int hits = 0;
        const auto finds = bench::timeRuns([&] {
            for (const QString& id : qAsConst(ids))
                hits += model->find(id) ? 1 : 0;
        });
        out.row(QStringLiteral("find by id"), n, finds, QString(), ids.size());

        // Does as many lookups as the case before, so the two per-operation times compare
        // directly.
        const auto missing = bench::timeRuns([&] {
            for (int i = 0; i < ids.size(); ++i)
                hits += model->find(QStringLiteral("absent")) ? 1 : 0;
        });
        out.row(QStringLiteral("find by id, not there"), n, missing, QString(), ids.size());

        QStringList distinct = ids;
        // A row can be removed just once; a repeated id would time a failed search instead of a
        // removal.
        distinct.removeDuplicates();
        const int removals = std::min<int>(distinct.size(), 50);
        distinct = distinct.mid(0, removals);
        // Each run takes rows out, so the setup builds a full model again before the next.
        const auto removed = bench::timeRuns(
            [&] {
                for (const QString& id : qAsConst(distinct))
                    model->removeItem(id, true);
            },
            filled);
        out.row(QStringLiteral("removeItem, row deleted"), n, removed, QString(), removals);

        // As in the program, where every directory row has lists of its own:
        // a deleted row is looked for in every model alive.
        {
            // The extra models live only in this block, so the later cases do not pay for them.
            // Ids and setup are those of the case above, which leaves the other models as the
            // difference between the two figures.
            std::vector<std::unique_ptr<listModel>> others;
            for (int i = 0; i < 20000; ++i)
                others.push_back(std::make_unique<listModel>(nullptr));
            const auto crowded = bench::timeRuns(
                [&] {
                    for (const QString& id : qAsConst(distinct))
                        model->removeItem(id, true);
                },
                filled);
            out.row(QStringLiteral("removeItem, 20000 other models alive"), n, crowded, QString(), removals);
        }

        // One row changes while a view listens to the model.
        filled();
        int notified = 0;
        // Has to follow filled(), which replaces the model and would drop the connection. The case
        // below has no setup for the same reason: model and row must stay the same through all
        // runs.
        QObject::connect(model.get(), &QAbstractItemModel::dataChanged, [&notified] { ++notified; });
        // The cast holds because makeRows creates nothing but fieldItem rows.
        auto* middle = static_cast<fieldItem*>(model->getRow(n / 2));
        const int changes = 200;
        const auto changed = bench::timeRuns([&] {
            // Every call sets a value different from the current one: a run starts with 0702 and,
            // after an even 200 changes, ends on 0701, so the next run starts with a change too.
            for (int i = 0; i < changes; ++i)
                middle->setField(i % 2 ? QStringLiteral("0701") : QStringLiteral("0702"));
        });
        // The counter adds up over all runs, hence the division by runs times changes: 1800
        // notifications in 9 runs of 200 give 1.
        out.row(QStringLiteral("dataChanged of one row"), n, changed,
                QStringLiteral("%1 notification(s) a change").arg(double(notified) / (changed.size() * changes)),
                changes);

        const auto cleared = bench::timeRuns([&] { model->clear(true); }, filled);
        out.row(QStringLiteral("clear, rows deleted"), n, cleared);
        model.reset();
        // The count only grows, so this never ends the program; it gives the lookup results a use.
        if (hits < 0)
            return 1;
    }
    return 0;
}
