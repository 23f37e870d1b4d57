/*
 * Checks how a repeating schedule row steps from one occurrence to the next, both through
 * occurrenceAt and through scheduleItem::nextOccurrence. Tables of cases cover step sizes, month
 * ends, the repeat bound, repeat types without a step and clock changes. Small helpers build
 * wall-clock times and rows, and follow a chain of occurrences up to a limit. main sets the
 * process time zone before Qt starts, because the summer-time cases hold only there; those cases
 * are skipped when the zone data is absent.
 */
#include "recurrence.h"
#include "scheduleitem.h"

#include <QTimeZone>
#include <QtTest>
#include <ctime>
#include <limits>
#include <memory>

namespace {
// With only a date this gives 08:00 local time, so the common pair local(2024, 1, 1) and
// local(2024, 1, 1, 9) is a one-hour entry.
QDateTime local(int y, int m, int d, int h = 8, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

bool haveStockholmZone()
{
    // A known zone name is not enough: the process itself must run in that zone. So local noon is
    // also checked in winter (+1 h, 3600 s) and in summer (+2 h, 7200 s).
    return QTimeZone(QByteArrayLiteral("Europe/Stockholm")).isValid() &&
           local(2024, 1, 15, 12).offsetFromUtc() == 3600 && local(2024, 7, 15, 12).offsetFromUtc() == 7200;
}

// Builds a row without a parent, owned by the caller. No repeat end is set, so a valid rule goes
// on without bound until the caller sets one.
std::unique_ptr<scheduleItem> entry(const QDateTime& start, const QDateTime& end, const QString& type, int every)
{
    auto row = std::make_unique<scheduleItem>();
    row->setStartDate(start);
    row->setEndDate(end);
    row->setRepeatType(type);
    row->setRepeatEvery(every);
    return row;
}

// Starts of the occurrences after the first, at most limit of them.
QList<QDateTime> laterStarts(const scheduleItem& first, int limit)
{
    QList<QDateTime> starts;
    std::unique_ptr<scheduleItem> current(first.nextOccurrence());
    // The limit is what ends the walk for a rule without a repeat end; a null row ends it earlier.
    while (current && starts.size() < limit) {
        starts.append(current->startDate());
        // The argument is evaluated before reset deletes the old row, so the next row is made
        // while its predecessor still exists.
        current.reset(current->nextOccurrence());
    }
    return starts;
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first,
// so a pair must keep matching names.
class tst_recurrence : public QObject {
    Q_OBJECT

private slots:
    void occurrenceK_data();
    void occurrenceK();
    void clampedPerOccurrenceThroughRows();
    void repeatEnd_data();
    void repeatEnd();
    void repeating_data();
    void repeating();
    void nextKeepsFields();
    void daylightSaving_data();
    void daylightSaving();
};

void tst_recurrence::occurrenceK_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("k");
    QTest::addColumn<QDateTime>("expectedStart");
    QTest::addColumn<QDateTime>("expectedEnd");

    // A null date time stands for two things in this table: an entry without an end, and a step
    // that has no occurrence at all.
    const QDateTime none;
    // The step is every times k: 2 * 5 = 10 days, from 1 to 11 January.
    QTest::newRow("daily every 2, k 5") << local(2024, 1, 1, 8) << local(2024, 1, 1, 9) << "daily" << 2 << 5
                                        << local(2024, 1, 11, 8) << local(2024, 1, 11, 9);
    QTest::newRow("weekly k 3") << local(2024, 1, 1, 8) << local(2024, 1, 1, 9) << "weekly" << 1 << 3
                                << local(2024, 1, 22, 8) << local(2024, 1, 22, 9);
    QTest::newRow("weekly every 2") << local(2024, 1, 1, 8) << local(2024, 1, 1, 9) << "weekly" << 2 << 1
                                    << local(2024, 1, 15, 8) << local(2024, 1, 15, 9);
    // February has no day 31, so the day is cut to the last one of the month, the 29th in the leap
    // year 2024.
    QTest::newRow("monthly 31 Jan k 1") << local(2024, 1, 31, 8) << local(2024, 1, 31, 9) << "monthly" << 1 << 1
                                        << local(2024, 2, 29, 8) << local(2024, 2, 29, 9);
    // Counted from 31 January and not from the clamped 29 February, so the day returns to 31 in
    // March.
    QTest::newRow("monthly 31 Jan k 2") << local(2024, 1, 31, 8) << local(2024, 1, 31, 9) << "monthly" << 1 << 2
                                        << local(2024, 3, 31, 8) << local(2024, 3, 31, 9);
    QTest::newRow("monthly 31 Jan k 3") << local(2024, 1, 31, 8) << local(2024, 1, 31, 9) << "monthly" << 1 << 3
                                        << local(2024, 4, 30, 8) << local(2024, 4, 30, 9);
    QTest::newRow("monthly 31 Jan 2023") << local(2023, 1, 31, 8) << local(2023, 1, 31, 9) << "monthly" << 1 << 1
                                         << local(2023, 2, 28, 8) << local(2023, 2, 28, 9);
    // Three months after 30 November would be 30 February 2025, which is cut to the 28th.
    QTest::newRow("monthly every 3") << local(2024, 11, 30, 8) << local(2024, 11, 30, 9) << "monthly" << 3 << 1
                                     << local(2025, 2, 28, 8) << local(2025, 2, 28, 9);
    // The end follows from the start plus the original 24 hours: 29 February 10:00 gives 1 March
    // 10:00. Clamping both dates on their own would put the end on 29 February too and leave no
    // duration.
    QTest::newRow("clamped start keeps duration") << local(2024, 1, 30, 10) << local(2024, 1, 31, 10) << "monthly" << 1
                                                  << 1 << local(2024, 2, 29, 10) << local(2024, 3, 1, 10);
    QTest::newRow("yearly 29 Feb k 1") << local(2024, 2, 29, 8) << local(2024, 2, 29, 9) << "yearly" << 1 << 1
                                       << local(2025, 2, 28, 8) << local(2025, 2, 28, 9);
    // Four years on is a leap year again, so the 29th comes back although k 1 gives the 28th.
    QTest::newRow("yearly 29 Feb k 4") << local(2024, 2, 29, 8) << local(2024, 2, 29, 9) << "yearly" << 1 << 4
                                       << local(2028, 2, 29, 8) << local(2028, 2, 29, 9);
    QTest::newRow("yearly every 2") << local(2024, 6, 1, 8) << local(2024, 6, 1, 9) << "yearly" << 2 << 1
                                    << local(2026, 6, 1, 8) << local(2026, 6, 1, 9);
    QTest::newRow("no end") << local(2024, 1, 1, 8) << none << "daily" << 1 << 1 << local(2024, 1, 2, 8) << none;
    QTest::newRow("workdays do not step")
        << local(2024, 1, 1) << local(2024, 1, 1, 9) << "workdays" << 1 << 1 << none << none;
    QTest::newRow("every 0") << local(2024, 1, 1) << local(2024, 1, 1, 9) << "daily" << 0 << 1 << none << none;
    QTest::newRow("negative k") << local(2024, 1, 1) << local(2024, 1, 1, 9) << "daily" << 1 << -1 << none << none;
    QTest::newRow("invalid start") << none << local(2024, 1, 1, 9) << "daily" << 1 << 1 << none << none;
    // Counts the service sends as text, too long for any calendar: the
    // products 7 N and 12 N do not fit an int.
    QTest::newRow("weekly every 400000000")
        << local(2024, 1, 1) << local(2024, 1, 1, 9) << "weekly" << 400000000 << 1 << none << none;
    // 12 * 400000000 is 4800000000 months, while an int ends at 2147483647; the step must be
    // refused rather than wrap to some other date.
    QTest::newRow("yearly every 400000000")
        << local(2024, 1, 1) << local(2024, 1, 1, 9) << "yearly" << 400000000 << 1 << none << none;
    // This count fits an int, but as days it reaches more than five million years ahead, so the
    // distance itself has to be refused.
    QTest::newRow("daily every INT_MAX")
        << local(2024, 1, 1) << local(2024, 1, 1, 9) << "daily" << std::numeric_limits<int>::max() << 1 << none
        << none;
    // 2000000 months are over 166000 years and give no occurrence, while the 100000 years of the
    // next case still do.
    QTest::newRow("monthly far beyond the bound")
        << local(2024, 1, 1) << local(2024, 1, 1, 9) << "monthly" << 1 << 2000000 << none << none;
    QTest::newRow("yearly near the bound") << local(2024, 1, 1) << local(2024, 1, 1, 9) << "yearly" << 100000 << 1
                                           << local(102024, 1, 1) << local(102024, 1, 1, 9);
}

void tst_recurrence::occurrenceK()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, type);
    QFETCH(int, every);
    QFETCH(int, k);
    QFETCH(QDateTime, expectedStart);
    QFETCH(QDateTime, expectedEnd);
    // Calling the function directly allows any k, also a negative one, which a walk through rows
    // could not ask for.
    const occurrenceSpan span = occurrenceAt(start, end, type, every, k);
    QCOMPARE(span.start, expectedStart);
    QCOMPARE(span.end, expectedEnd);
}

void tst_recurrence::clampedPerOccurrenceThroughRows()
{
    // Each step counts from the first occurrence, also through copies of
    // occurrences (as list filters make them): 31 Jan, 29 Feb, 31 Mar, ...
    auto first = entry(local(2024, 1, 31), local(2024, 1, 31, 9), QStringLiteral("monthly"), 1);
    const QList<QDateTime> expected{local(2024, 2, 29), local(2024, 3, 31), local(2024, 4, 30), local(2024, 5, 31),
                                    local(2024, 6, 30)};
    QList<QDateTime> starts;
    std::unique_ptr<scheduleItem> current(first->nextOccurrence());
    while (current && starts.size() < expected.size()) {
        starts.append(current->startDate());
        QCOMPARE(current->endDate(), current->startDate().addSecs(3600));
        scheduleItem copy(*current, nullptr);
        // The copy has to carry the first occurrence and the count along. Stepping from its own
        // date would turn 29 February into 29 March instead of 31 March.
        current.reset(copy.nextOccurrence());
    }
    QCOMPARE(starts, expected);
}

// The rule is daily from 1 January 08:00, and later counts the occurrences after that first one.
void tst_recurrence::repeatEnd_data()
{
    QTest::addColumn<QDateTime>("repeatEnd");
    QTest::addColumn<int>("later");
    // The bound is exclusive: 2 January counts, but the occurrence that starts exactly at the
    // bound on 3 January does not.
    QTest::newRow("at an occurrence's start") << local(2024, 1, 3) << 1;
    // 07:00 UTC is 08:00 in Stockholm in January, so the bound is compared as an instant and not
    // by its clock digits.
    QTest::newRow("same instant in UTC") << QDateTime(QDate(2024, 1, 3), QTime(7, 0), Qt::UTC) << 1;
    QTest::newRow("a minute later") << local(2024, 1, 3, 8, 1) << 2;
    QTest::newRow("before the second") << local(2024, 1, 1, 12) << 0;
    // The 20 is the limit that repeatEnd passes to laterStarts, not a property of the rule; the
    // two numbers must change together.
    QTest::newRow("no bound") << QDateTime() << 20;
}

void tst_recurrence::repeatEnd()
{
    QFETCH(QDateTime, repeatEnd);
    QFETCH(int, later);
    // A null date time reports local time, so this skips just the UTC case, whose count depends on
    // the zone.
    if (repeatEnd.timeSpec() == Qt::UTC && !haveStockholmZone())
        QSKIP("tzdata for Europe/Stockholm is missing");
    auto first = entry(local(2024, 1, 1), local(2024, 1, 1, 9), QStringLiteral("daily"), 1);
    first->setRepeatEndDate(repeatEnd);
    QCOMPARE(laterStarts(*first, 20).size(), later);
}

// Being a repeating row and having a next occurrence are separate answers. A positive count with a
// type other than no-repeat counts as repeating, even when the type has no step or the step leaves
// the date range.
void tst_recurrence::repeating_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("every");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<bool>("hasNext");
    QTest::newRow("daily") << "daily" << 1 << true << true;
    QTest::newRow("daily every 0") << "daily" << 0 << false << false;
    QTest::newRow("daily every -1") << "daily" << -1 << false << false;
    QTest::newRow("no-repeat") << "no-repeat" << 3 << false << false;
    QTest::newRow("workdays") << "workdays" << 1 << true << false;
    QTest::newRow("capital Daily") << "Daily" << 1 << true << false;
    QTest::newRow("unknown") << "hourly" << 1 << true << false;
    QTest::newRow("weekly every 400000000") << "weekly" << 400000000 << true << false;
}

void tst_recurrence::repeating()
{
    QFETCH(QString, type);
    QFETCH(int, every);
    QFETCH(bool, repeats);
    QFETCH(bool, hasNext);
    auto first = entry(local(2024, 1, 1), local(2024, 1, 1, 9), type, every);
    QCOMPARE(first->isRepeating(), repeats);
    // Must be set up before nextOccurrence runs. Qt Test also fails the case if the announced
    // message never comes, so the message is checked as well.
    if (type == QLatin1String("workdays"))
        QTest::ignoreMessage(QtDebugMsg, "doesn't work on www yet");
    std::unique_ptr<scheduleItem> next(first->nextOccurrence());
    QCOMPARE(next != nullptr, hasNext);
}

void tst_recurrence::nextKeepsFields()
{
    // Declared before the rows, so that they are destroyed first and leave their parent before it
    // goes.
    QObject owner;
    scheduleItem first(&owner);
    first.setId(QStringLiteral("9"));
    first.setStartDate(local(2024, 1, 1));
    first.setEndDate(local(2024, 1, 1, 9));
    first.setRepeatType(QStringLiteral("daily"));
    first.setRepeatEvery(3);
    first.setLabel(QStringLiteral("Lunch"));
    first.setProfileId(QStringLiteral("p"));
    first.setCalendarId(QStringLiteral("c"));
    first.setColor(QStringLiteral("#fff"));
    first.setIcon(QStringLiteral("file:///i.svg"));
    first.setProfilePriority(2);
    std::unique_ptr<scheduleItem> next(first.nextOccurrence());
    QVERIFY(next);
    QCOMPARE(next->parent(), &owner);
    QCOMPARE(next->startDate(), local(2024, 1, 4));
    QCOMPARE(next->endDate(), local(2024, 1, 4, 9));
    // These are the roles from 257 to 269 without 258 and 259, the start and end, which are meant
    // to differ.
    for (int role : {257, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269})
        QCOMPARE(next->data(role), first.data(role));
    QCOMPARE(first.startDate(), local(2024, 1, 1));

    // Moving the start makes the row a first occurrence again.
    next->setStartDate(local(2024, 2, 1));
    next->setEndDate(local(2024, 2, 1, 9));
    std::unique_ptr<scheduleItem> after(next->nextOccurrence());
    // Three days after the new start. Still counting from 1 January, the second step would have
    // given 7 January.
    QCOMPARE(after->startDate(), local(2024, 2, 4));
}

void tst_recurrence::daylightSaving_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDateTime>("expectedStart");
    QTest::addColumn<QDateTime>("expectedEnd");
    // QDateTime equality compares instants, so the time spec and the offset need columns of their
    // own.
    QTest::addColumn<int>("expectedSpec");
    QTest::addColumn<int>("expectedOffset");

    // The clocks change on 31 March 2024. The entry stays at 09:00 on the wall while its offset
    // goes from 3600 to 7200.
    QTest::newRow("local, into summer time")
        << local(2024, 3, 28, 9) << local(2024, 3, 28, 10) << "weekly" << local(2024, 4, 4, 9) << local(2024, 4, 4, 10)
        << int(Qt::LocalTime) << 7200;
    QTest::newRow("local, out of summer time")
        << local(2024, 10, 26, 9) << local(2024, 10, 26, 10) << "daily" << local(2024, 10, 27, 9)
        << local(2024, 10, 27, 10) << int(Qt::LocalTime) << 3600;
    const auto utc = [](int d, int h) { return QDateTime(QDate(2024, 3, d), QTime(h, 0), Qt::UTC); };
    // 08:00 UTC on 30 March is 09:00 local. A day later 09:00 local is 07:00 UTC, so the UTC hour
    // moves to hold the local one.
    QTest::newRow("UTC text keeps local 09:00")
        << utc(30, 8) << utc(30, 9) << "daily" << utc(31, 7) << utc(31, 8) << int(Qt::UTC) << 0;
    const auto offset = [](int d, int h, int seconds) {
        return QDateTime(QDate(2024, 10, d), QTime(h, 0), Qt::OffsetFromUTC, seconds);
    };
    // The offset of the text is not carried over: 09:00 stays, but after the change on 27 October
    // it is written with 3600 instead of 7200.
    QTest::newRow("offset text takes the local offset")
        << offset(26, 9, 7200) << offset(26, 10, 7200) << "daily" << offset(27, 9, 3600) << offset(27, 10, 3600)
        << int(Qt::OffsetFromUTC) << 3600;
    // 02:30 does not exist on 31 March, so the start moves to 03:30. The end is expected at its
    // own 03:30, so the two coincide.
    QTest::newRow("skipped hour") << local(2024, 3, 30, 2, 30) << local(2024, 3, 30, 3, 30) << "daily"
                                  << local(2024, 3, 31, 3, 30) << local(2024, 3, 31, 3, 30) << int(Qt::LocalTime)
                                  << 7200;
    // 29 March still lies before the change on the 31st, so the offset stays 3600.
    QTest::newRow("monthly across the change")
        << local(2024, 2, 29, 9) << local(2024, 2, 29, 9, 30) << "monthly" << local(2024, 3, 29, 9)
        << local(2024, 3, 29, 9, 30) << int(Qt::LocalTime) << 3600;
}

void tst_recurrence::daylightSaving()
{
    if (!haveStockholmZone())
        QSKIP("tzdata for Europe/Stockholm is missing");
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, type);
    QFETCH(QDateTime, expectedStart);
    QFETCH(QDateTime, expectedEnd);
    QFETCH(int, expectedSpec);
    QFETCH(int, expectedOffset);

    auto first = entry(start, end, type, 1);
    std::unique_ptr<scheduleItem> next(first->nextOccurrence());
    // Stops the case here if there is no next row, before the lines below use the pointer.
    QVERIFY(next);
    QCOMPARE(next->startDate(), expectedStart);
    QCOMPARE(next->endDate(), expectedEnd);
    QCOMPARE(int(next->startDate().timeSpec()), expectedSpec);
    QCOMPARE(next->startDate().offsetFromUtc(), expectedOffset);
    QCOMPARE(next->startDate().toLocalTime().time(), expectedStart.toLocalTime().time());
}

int main(int argc, char** argv)
{
    // Before anything reads the local zone: the summer-time cases assume it.
    qputenv("TZ", "Europe/Stockholm");
    // Makes the C library read the TZ value just set.
    tzset();
    QCoreApplication app(argc, argv);
    tst_recurrence test;
    // The result is nonzero when tests fail, which makes it usable as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recurrence.moc"
