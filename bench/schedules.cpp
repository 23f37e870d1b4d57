// Schedule occurrences: a daily entry started years ago walked for a week,
// through the calendar page's occurrence list, the schedule views' model
// copy and a directory row's active and next event; then a directory whose
// users all carry schedules.
#include "benchutil.h"
#include "contactitem.h"
#include "core.h"
#include "directorydata.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "scheduleitem.h"

#include <QGuiApplication>

namespace {

// Takes a start in any time zone and writes both ends in UTC. The end is counted in elapsed time:
// a start at 08:00 with 240 minutes ends at 12:00. Profile 2 comes from addProfiles, while c1 and
// i1 are the color and icon that main registers.
QJsonObject entryObject(const QString& id, const QDateTime& start, int minutes, const QString& repeat,
                        int priority)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("pbx_calendar_id"), QStringLiteral("cal1")},
            {QStringLiteral("pbx_profile_id"), QStringLiteral("2")},
            {QStringLiteral("name"), QStringLiteral("Entry ") + id},
            {QStringLiteral("start"), start.toUTC().toString(Qt::ISODate)},
            {QStringLiteral("end"), start.addSecs(minutes * 60).toUTC().toString(Qt::ISODate)},
            {QStringLiteral("repeat"), repeat},
            {QStringLiteral("repeat_every"), QStringLiteral("1")},
            {QStringLiteral("pbx_profile_priority"), QString::number(priority)},
            {QStringLiteral("pbx_color_id"), QStringLiteral("c1")},
            {QStringLiteral("pbx_icon_id"), QStringLiteral("i1")}};
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QGuiApplication app(argc, argv);
    bench::quietMessages();
    bench::addProfiles();
    core* c = core::instance();
    // Color and icon go in before any import, under the ids that entryObject writes into every
    // entry.
    c->colors().insert(QStringLiteral("c1"), {QStringLiteral("c1"), QStringLiteral("#4CAF50")});
    c->icons().insert(QStringLiteral("i1"), {QStringLiteral("i1"), QStringLiteral("available.svg"),
                                             QStringLiteral("Available"), QStringLiteral("svg"),
                                             QStringLiteral("/icons/i1.svg")});
    contacts module(nullptr, nullptr);

    // Read once, so that all cases and runs work with the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // The week is today from local midnight and the six days after it, whatever weekday it is.
    const QDateTime weekStart(now.date(), QTime(0, 0));
    const QDateTime weekEnd = weekStart.addDays(7);
    // A working-day morning block, started at 08:00 some years back.
    const auto startedYearsAgo = [&](int years) { return QDateTime(now.date().addYears(-years), QTime(8, 0)); };

    // Without TZ the C library looks at the zone file on every local time
    // conversion, which dominates these figures; say which case was measured.
    std::printf("TZ %s\n", qEnvironmentVariableIsSet("TZ") ? "set" : "not set (zone file read per conversion)");
    bench::table out(QStringLiteral("Schedule occurrences: one daily entry started n years ago, a week's range"));
    for (const int years : {1, 5, 10}) {
        const QDateTime start = startedYearsAgo(years);
        // The same 08:00 to 12:00 daily entry is built again below as a schedule item and as reply
        // JSON, so the figures of one n describe the same schedule.
        const QVariantList entries{QVariantMap{{QStringLiteral("scheduleId"), QStringLiteral("s1")},
                                               {QStringLiteral("start"), start},
                                               {QStringLiteral("end"), start.addSecs(4 * 3600)},
                                               {QStringLiteral("repeat"), QStringLiteral("daily")},
                                               {QStringLiteral("repeat_every"), 1}}};
        int found = 0;
        const int repeats = 50;
        const auto page = bench::timeRuns([&] {
            // Each pass overwrites found, so it holds the occurrences of one call, not the sum of
            // 50.
            for (int i = 0; i < repeats; ++i)
                found = c->scheduleOccurrences(entries, weekStart, weekEnd).size();
        });
        out.row(QStringLiteral("calendar page occurrences"), years, page,
                QStringLiteral("%1 occurrences").arg(found), repeats);

        // New models for each n, so no row of the previous start date is left in the source or in
        // the copy.
        listModel in(new scheduleItem);
        listModel copies(new scheduleItem);
        auto* item = new scheduleItem(&in);
        item->setId(QStringLiteral("s1"));
        item->setStartDate(start);
        item->setEndDate(start.addSecs(4 * 3600));
        item->setRepeatType(QStringLiteral("daily"));
        item->setRepeatEvery(1);
        in.appendRow(item);
        // Every run writes into the same target model, and the row count in the notes is what the
        // last call left there. A run is a single call, so the figure is not divided.
        const auto views = bench::timeRuns([&] { c->updateModel2(&in, &copies, weekStart, weekEnd); });
        out.row(QStringLiteral("schedule view model copy"), years, views,
                QStringLiteral("%1 rows").arg(copies.size()));

        bench::generator g(3);
        int fieldId = 1;
        // Id 9 avoids the extras that userObject gives to multiples of 10 and 20, leaving a plain
        // user with one entry.
        QJsonObject user = bench::userObject(g, 9, fieldId);
        user.insert(QStringLiteral("schedule_pbx_profile"),
                    QJsonArray{entryObject(QStringLiteral("s1"), start, 240, QStringLiteral("daily"), 2)});
        module.importUser(user);
        // The key is the user's id 9 with _user added, so it has to follow the id passed to
        // userObject. The row must exist, as it is used below without a check.
        contactItem* row = c->contactById(QStringLiteral("9_user"));
        const int rowRepeats = 10;
        // With a minimum of one run, a slow case stops as soon as it has used the 1.5 second
        // budget; fast ones go on to nine.
        const auto events = bench::timeRuns(
            [&] {
                for (int i = 0; i < rowRepeats; ++i)
                    module.updateContactEvents(row, now);
            },
            {}, {}, 1, 9);
        // Reads the row, so it has to stay ahead of the clean below.
        out.row(QStringLiteral("directory row active/next event"), years, events,
                QStringLiteral("next at %1").arg(row->nextEventStartTime().toString(QStringLiteral("ddd hh:mm"))),
                rowRepeats);
        // Empties the directory, so that the next n imports user 9 anew instead of updating the
        // row with the older start.
        module.clean();
    }

    // Every user with a daily entry from a year back, a weekly one from five
    // years back and a one-off: the import recomputes each row's events.
    bench::table import(QStringLiteral("Directory users reply with schedules (3 entries a user)"));
    for (const int n : {50, 200}) {
        bench::generator g(11);
        int fieldId = 1;
        QJsonArray plain;
        QJsonArray scheduled;
        // Both replies are made from the same user object, so names, numbers and field ids agree
        // and the schedules are the only difference between the two timings.
        for (int i = 1; i <= n; ++i) {
            // Adding the user's number keeps entry ids apart across the reply: user 7 has d7, w7
            // and o7. The weekly entry starts five hours after 08:00, so it runs from 13:00 to
            // 14:00 and does not overlap the daily block, which ends at 12:00.
            const QJsonArray schedule{
                entryObject(QStringLiteral("d%1").arg(i), startedYearsAgo(1), 240, QStringLiteral("daily"), 2),
                entryObject(QStringLiteral("w%1").arg(i), startedYearsAgo(5).addSecs(3600 * 5), 60,
                            QStringLiteral("weekly"), 1),
                entryObject(QStringLiteral("o%1").arg(i), now.addDays(2), 30, QStringLiteral("no-repeat"), 1)};
            const QJsonObject user = bench::userObject(g, i, fieldId);
            plain.append(user);
            // Inserting into the copy leaves user, and the object already in plain, without a
            // schedule.
            QJsonObject withSchedule = user;
            withSchedule.insert(QStringLiteral("schedule_pbx_profile"), schedule);
            scheduled.append(withSchedule);
        }
        const QByteArray plainReply = QJsonDocument(plain).toJson(QJsonDocument::Compact);
        const QByteArray scheduledReply = QJsonDocument(scheduled).toJson(QJsonDocument::Compact);
        // The clean before each run makes every import create its rows; without it the second run
        // would meet the rows of the first.
        const auto without = bench::timeRuns([&] { module.browseUsersFinished(plainReply); },
                                             [&] { module.clean(); });
        import.row(QStringLiteral("users reply, no schedules"), n, without);
        // The setup also removes the rows of the plain reply, so the entry count below covers this
        // reply alone. Fewer runs are asked for than in the plain case, with one as the minimum.
        const auto with = bench::timeRuns([&] { module.browseUsersFinished(scheduledReply); },
                                          [&] { module.clean(); }, {}, 1, 5);
        // Counted from the rows after the last run, so it shows what the import stored rather than
        // what was sent, and has to come before the clean.
        int events = 0;
        for (const contactItem* row : qAsConst(c->allContacts()))
            events += row->eventsModel()->size();
        import.row(QStringLiteral("users reply, with schedules"), n, with,
                   QStringLiteral("%1 entries, %2 a user").arg(events).arg(bench::duration(double(bench::median(with)) / n)));
        module.clean();
    }
    return 0;
}
