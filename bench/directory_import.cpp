// Directory import and join: the users and contacts replies through the
// module's reply slots, as the REST client hands them over.
#include "benchutil.h"
#include "contactitem.h"
#include "core.h"
#include "directorydata.h"
#include "listmodel.h"
#include "modules/contacts.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QGuiApplication app(argc, argv);
    bench::quietMessages();
    bench::addProfiles();
    core* c = core::instance();
    contacts module(nullptr, nullptr);
    const auto loadBoth = [&module](const QByteArray& users, const QByteArray& list) {
        module.browseUsersFinished(users);
        module.browseContactsFinished(list);
    };

    // Warm-up: the first request and the first rows set up lazily made state.
    loadBoth(bench::usersReply(10), bench::contactsReply(10));
    module.clean();

    // The join's follow-up requests are only queued: no event loop runs, so
    // none leaves the process and none of their replies lands in a timing.
    bench::table out(QStringLiteral("Directory import: users and contacts replies of n rows each"));
    for (const int n : {100, 1000, 8000}) {
        const QByteArray users = bench::usersReply(n);
        const QByteArray list = bench::contactsReply(n);

        // Memory first, from a trimmed heap, before the timings reuse it.
        module.clean();
        bench::trimHeap();
        const qint64 before = bench::rssKiB();
        const bool peakReset = bench::resetPeakRss();
        const auto once = bench::timeRuns([&] { loadBoth(users, list); }, {}, {}, 1, 1);
        const qint64 after = bench::rssKiB();
        out.row(QStringLiteral("both replies, first load"), n, once,
                QStringLiteral("%1 rows; RSS +%2, peak +%3%4")
                    .arg(c->allContacts().size())
                    .arg(bench::mib(after - before), bench::mib(bench::peakRssKiB() - before),
                         peakReset ? QString() : QStringLiteral(" (process peak)")));

        // Fewer runs of the largest case keep the program within its time.
        const int minRuns = n >= 5000 ? 1 : 3;
        const int maxRuns = n >= 5000 ? 2 : 9;
        const auto fresh = bench::timeRuns([&] { module.browseUsersFinished(users); }, [&] { module.clean(); }, {},
                                           minRuns, maxRuns);
        out.row(QStringLiteral("users reply, empty directory"), n, fresh,
                QStringLiteral("reply %1 KiB").arg(users.size() / 1024));

        const auto join = bench::timeRuns(
            [&] { module.browseContactsFinished(list); },
            [&] {
                module.clean();
                module.browseUsersFinished(users);
            },
            {}, minRuns, maxRuns);
        out.row(QStringLiteral("contacts reply + join"), n, join,
                QStringLiteral("shown rows %1").arg(c->contactsModel()->size()));

        // One user read again while the whole directory is loaded: the path of
        // a user reply and of a user update event.
        bench::generator g(7);
        int fieldId = 1;
        const QByteArray one = QJsonDocument(bench::userObject(g, n / 2, fieldId)).toJson(QJsonDocument::Compact);
        const int repeats = n >= 5000 ? 3 : 20;
        const auto single = bench::timeRuns(
            [&] {
                for (int i = 0; i < repeats; ++i)
                    module.userFinished(one);
            },
            {}, {}, minRuns, maxRuns);
        out.row(QStringLiteral("one user again (+ display refresh)"), n, single, QString(), repeats);

        // Both replies again onto the rows they made: the reload after a
        // reconnect.
        const auto again = bench::timeRuns([&] { loadBoth(users, list); }, {}, {}, 1, n >= 5000 ? 2 : 5);
        out.row(QStringLiteral("both replies again, rows exist"), n, again);

        // Sign-out: every row and its lists deleted; each run loads anew.
        module.clean();
        const auto cleaned = bench::timeRuns([&] { module.clean(); }, [&] { loadBoth(users, list); }, {}, 1, 3);
        out.row(QStringLiteral("clean, whole directory"), n, cleaned);
    }
    return 0;
}
