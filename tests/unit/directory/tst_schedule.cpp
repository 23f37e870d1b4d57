// The active and next schedule event of a directory row, computed at a given
// moment from its entries and their repetitions.
#include "contactitem.h"
#include "core.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "scheduleitem.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// One schedule entry as a test writes it down, before rowWith turns it into a scheduleItem. The
// defaults describe a single occurrence of priority 1, so a case sets only what it is about.
struct plannedEntry {
    QString id;
    int priority = 1;
    QDateTime start;
    QDateTime end;
    QString repeat = QStringLiteral("no-repeat");
    int every = 0;
    // Null means the series has no end: cases that leave it unset still expect a next occurrence
    // years after the start.
    QDateTime repeatEnd;
};
using entryList = QList<plannedEntry>;

// The moment every case is computed at: a Wednesday, 10:00 local time.
const QDate kToday(2025, 3, 12);

// Counts days from kToday and takes the hour as local wall-clock time, so at(-14, 9) is 26
// February 2025, 09:00, whatever the daylight saving rules between the two dates.
QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute), Qt::LocalTime);
}

plannedEntry once(const QString& id, int priority, const QDateTime& start, const QDateTime& end)
{
    plannedEntry planned;
    planned.id = id;
    planned.priority = priority;
    planned.start = start;
    planned.end = end;
    return planned;
}

// Repeating entries have priority 1, so these cases turn on the dates alone. An omitted repeatEnd
// stays null.
plannedEntry repeating(const QString& id, const QDateTime& start, const QDateTime& end, const QString& repeat, int every,
                    const QDateTime& repeatEnd = QDateTime())
{
    plannedEntry planned = once(id, 1, start, end);
    planned.repeat = repeat;
    planned.every = every;
    planned.repeatEnd = repeatEnd;
    return planned;
}

} // namespace

// Lets QTest keep an entryList in a data column and QFETCH read it back. It specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(entryList)

class tst_directorySchedule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init and cleanup around every data row, not just every test function, so each
    // case gets a module of its own.
    void init();
    void cleanup();

    void activeAndNext_data();
    void activeAndNext();
    void instantsAcrossZones();
    void noEntriesEmptiesFields();
    void hoverRecomputesNamedRow();

private:
    contactItem* rowWith(const entryList& entries);

    contacts* m_module = nullptr;
};

void tst_directorySchedule::initTestCase()
{
    // Redirects the standard paths to test locations before any module is built, which keeps the
    // user's own files out of the run.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_directorySchedule::init()
{
    m_module = new contacts(nullptr, nullptr);
}

void tst_directorySchedule::cleanup()
{
    m_module->clean();
    delete m_module;
    m_module = nullptr;
}

// Builds a row but computes nothing: its active and next fields stay empty until a test calls one
// of the update methods. Label, icon and color derive from the id, so entry "a" carries "Ea",
// "icona" and "colora", and activeAndNext can rebuild the expected values from nextId alone.
contactItem* tst_directorySchedule::rowWith(const entryList& entries)
{
    auto* row = new contactItem(QStringLiteral("9_user"), m_module);
    // updateScheduleEvents is given only an id, so the row has to be in the shared contact list to
    // be found by it.
    core::instance()->allContacts().append(row);
    listModel* events = row->eventsModel();
    for (const plannedEntry& planned : entries) {
        auto* item = new scheduleItem(events);
        item->setId(planned.id);
        item->setLabel(QStringLiteral("E") + planned.id);
        item->setIcon(QStringLiteral("icon") + planned.id);
        item->setColor(QStringLiteral("color") + planned.id);
        item->setProfilePriority(planned.priority);
        item->setStartDate(planned.start);
        item->setEndDate(planned.end);
        item->setRepeatType(planned.repeat);
        item->setRepeatEvery(planned.every);
        item->setRepeatEndDate(planned.repeatEnd);
        events->appendRow(item);
    }
    return row;
}

// An empty string or null QDateTime in a row means that the field must end up empty. The active
// entry is named by its label ("Ea"), the next one by its bare id ("a").
void tst_directorySchedule::activeAndNext_data()
{
    QTest::addColumn<entryList>("entries");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("activeName");
    QTest::addColumn<QDateTime>("activeEnd");
    QTest::addColumn<QString>("nextId");
    QTest::addColumn<QDateTime>("nextStart");

    const QDateTime now = at(0, 10);
    // Both ends of an entry are inclusive: this one ends at exactly 10:00 and the following one
    // starts then, and both count as active.
    QTest::newRow("end equal to now is active")
        << entryList{once("a", 1, at(0, 9), now)} << now << "Ea" << now << QString() << QDateTime();
    QTest::newRow("start equal to now is active, not next")
        << entryList{once("a", 1, now, at(0, 11))} << now << "Ea" << at(0, 11) << QString() << QDateTime();
    // p2 is met first and holds the active place until p1, with the lower priority number, takes
    // it. p2 still runs until 13:00, so it is next from 11:00, when p1 ends.
    QTest::newRow("displaced first one that ends later becomes next from the winner's end")
        << entryList{once("p2", 2, at(0, 9), at(0, 13)), once("p1", 1, at(0, 9), at(0, 11))} << now << "Ep1"
        << at(0, 11) << "p2" << at(0, 11);
    // The same two entries in the opposite order. p2 never held the active place, so it does not
    // become next: the order of the list matters here.
    QTest::newRow("a losing second one is ignored")
        << entryList{once("p1", 1, at(0, 9), at(0, 11)), once("p2", 2, at(0, 9), at(0, 13))} << now << "Ep1"
        << at(0, 11) << QString() << QDateTime();
    // Ids compare as text, so "9" beats "10". The loser also ends at 11:00, which leaves nothing
    // of it to be next.
    QTest::newRow("equal priority: the greater id as text is active")
        << entryList{once("10", 1, at(0, 9), at(0, 11)), once("9", 1, at(0, 9), at(0, 11))} << now << "E9" << at(0, 11)
        << QString() << QDateTime();
    QTest::newRow("earliest future one is next")
        << entryList{once("b", 1, at(0, 14), at(0, 15)), once("a", 1, at(0, 12), at(0, 13))} << now << QString()
        << QDateTime() << "a" << at(0, 12);
    // Priority is compared first and drops "7"; between the two of priority 1 the text order again
    // picks "9" over "10".
    QTest::newRow("future at the same instant: lower priority, then greater id")
        << entryList{once("7", 2, at(0, 12), at(0, 13)), once("10", 1, at(0, 12), at(0, 13)),
                     once("9", 1, at(0, 12), at(0, 13))}
        << now << QString() << QDateTime() << "9" << at(0, 12);
    // b starts at 12:00 while a is still active, so the reported start is moved to 14:00, the end
    // of a.
    QTest::newRow("next after an active one that ends later starts at its end")
        << entryList{once("a", 1, at(0, 9), at(0, 14)), once("b", 1, at(0, 12), at(0, 13))} << now << "Ea" << at(0, 14)
        << "b" << at(0, 14);
    QTest::newRow("ended entries count for nothing") << entryList{once("a", 1, at(-1, 9), at(-1, 10))} << now
                                                     << QString() << QDateTime() << QString() << QDateTime();

    // Occurrences fall on day -10, -8 and so on to 0 and 2. Today's runs from 08:00 to 09:00, so
    // at 10:00 it is over and day 2 is next.
    const entryList everyOtherDay{repeating("d", at(-10, 8), at(-10, 9), "daily", 2)};
    QTest::newRow("daily every 2 days, between occurrences")
        << everyOtherDay << at(0, 10) << QString() << QDateTime() << "d" << at(2, 8);
    QTest::newRow("daily every 2 days, during today's occurrence")
        << everyOtherDay << at(0, 8, 30) << "Ed" << at(0, 9) << "d" << at(2, 8);
    QTest::newRow("weekly") << entryList{repeating("w", at(-14, 9), at(-14, 11), "weekly", 1)} << now << "Ew"
                            << at(0, 11) << "w" << at(7, 9);
    // The repeat end is exclusive: an occurrence must start before it. Today's 09:00 start equals
    // it and is dropped, and yesterday's occurrence is long over.
    QTest::newRow("repeat end equal to an occurrence's start stops the series")
        << entryList{repeating("d", at(-3, 9), at(-3, 11), "daily", 1, at(0, 9))} << now << QString() << QDateTime()
        << QString() << QDateTime();
    // A step of 0 would never move forward, so the entry counts once, on day -3, and that is over.
    QTest::newRow("every 0 is a single occurrence") << entryList{repeating("d", at(-3, 9), at(-3, 11), "daily", 0)}
                                                    << now << QString() << QDateTime() << QString() << QDateTime();
    // Repeat types are case-sensitive: "Daily" is not "daily".
    QTest::newRow("unknown repeat type is a single occurrence")
        << entryList{repeating("d", at(-3, 9), at(-3, 11), "Daily", 1)} << now << QString() << QDateTime() << QString()
        << QDateTime();
    // "workdays" does not repeat either: yesterday's entry yields nothing for today, a Wednesday.
    // The next case shows that its own start still counts when it lies ahead.
    QTest::newRow("workdays that ended yesterday") << entryList{repeating("w", at(-1, 9), at(-1, 11), "workdays", 1)}
                                                   << now << QString() << QDateTime() << QString() << QDateTime();
    QTest::newRow("workdays that starts tomorrow") << entryList{repeating("w", at(1, 9), at(1, 11), "workdays", 1)}
                                                   << now << QString() << QDateTime() << "w" << at(1, 9);

    // Series that began long ago: the occurrences around now are the same
    // however many came before.
    QTest::newRow("daily started ten years ago, during today's occurrence")
        << entryList{repeating("d", at(-3650, 9), at(-3650, 11), "daily", 1)} << now << "Ed" << at(0, 11) << "d"
        << at(1, 9);
    // 1820 days are exactly 130 steps of 14, so an occurrence falls on today.
    QTest::newRow("every two weeks, started five years ago")
        << entryList{repeating("w", at(-1820, 9), at(-1820, 11), "weekly", 2)} << now << "Ew" << at(0, 11) << "w"
        << at(14, 9);
    // Each occurrence lasts 28 hours, so at 10:00 both yesterday's, until 12:00 today, and
    // today's, since 08:00, are running. The expected end of 12:00 today shows that the earlier
    // one is kept.
    QTest::newRow("daily entry longer than a day, started years ago: the earlier one stays active")
        << entryList{repeating("l", at(-1000, 8), at(-999, 12), "daily", 1)} << now << "El" << at(0, 12) << "l"
        << at(1, 8);
    QTest::newRow("a long series whose repeat end passed years ago")
        << entryList{repeating("d", at(-3650, 9), at(-3650, 11), "daily", 1, at(-3000, 0))} << now << QString()
        << QDateTime() << QString() << QDateTime();
    // at(1, 0) is the coming midnight: today's 09:00 start lies before it and tomorrow's after it,
    // so there is an active occurrence but no next.
    QTest::newRow("a long series whose repeat end is tonight")
        << entryList{repeating("d", at(-3650, 9), at(-3650, 11), "daily", 1, at(1, 0))} << now << "Ed" << at(0, 11)
        << QString() << QDateTime();
    // February 2025 is 241 months after the first occurrence, and its day is cut to the 28th. The
    // next, at 242 months, is back on the 31st.
    QTest::newRow("monthly on the 31st, twenty years on")
        << entryList{repeating("m", QDateTime(QDate(2005, 1, 31), QTime(9, 0), Qt::LocalTime),
                               QDateTime(QDate(2005, 1, 31), QTime(11, 0), Qt::LocalTime), "monthly", 1)}
        << QDateTime(QDate(2025, 2, 28), QTime(10, 0), Qt::LocalTime) << "Em"
        << QDateTime(QDate(2025, 2, 28), QTime(11, 0), Qt::LocalTime) << "m"
        << QDateTime(QDate(2025, 3, 31), QTime(9, 0), Qt::LocalTime);

    // Each occurrence counts from the first: 31 January, 28 February, 31 March.
    const auto monthEnd = [](int month, int day, int hour) {
        return QDateTime(QDate(2025, month, day), QTime(hour, 0), Qt::LocalTime);
    };
    const entryList monthly{repeating("m", monthEnd(1, 31, 9), monthEnd(1, 31, 11), "monthly", 1)};
    QTest::newRow("monthly on the 31st falls on the last day of February")
        << monthly << monthEnd(2, 28, 10) << "Em" << monthEnd(2, 28, 11) << "m" << monthEnd(3, 31, 9);
    // Stepping from the shortened February date would put an occurrence on 28 March from 09:00 to
    // 11:00 and make it active here. Nothing may be active.
    QTest::newRow("monthly on the 31st is back on the 31st in March")
        << monthly << monthEnd(3, 28, 10) << QString() << QDateTime() << "m" << monthEnd(3, 31, 9);
    QTest::newRow("yearly on 29 February")
        << entryList{repeating("y", QDateTime(QDate(2024, 2, 29), QTime(9, 0), Qt::LocalTime),
                               QDateTime(QDate(2024, 2, 29), QTime(11, 0), Qt::LocalTime), "yearly", 1)}
        << QDateTime(QDate(2025, 2, 28), QTime(10, 0), Qt::LocalTime) << "Ey"
        << QDateTime(QDate(2025, 2, 28), QTime(11, 0), Qt::LocalTime) << "y"
        << QDateTime(QDate(2026, 2, 28), QTime(9, 0), Qt::LocalTime);
}

void tst_directorySchedule::activeAndNext()
{
    QFETCH(entryList, entries);
    QFETCH(QDateTime, now);
    QFETCH(QString, activeName);
    QFETCH(QDateTime, activeEnd);
    QFETCH(QString, nextId);
    QFETCH(QDateTime, nextStart);

    contactItem* row = rowWith(entries);
    // Taken before the update, as the reference for the two size checks at the end.
    const int before = row->eventsModel()->size();
    m_module->updateContactEvents(row, now);

    QCOMPARE(row->activeEventName(), activeName);
    QCOMPARE(row->activeEventEndTime(), activeEnd);
    QCOMPARE(row->nextEventId(), nextId);
    QCOMPARE(row->nextEventStartTime(), nextStart);
    QCOMPARE(row->nextEventName(), nextId.isEmpty() ? QString() : QStringLiteral("E") + nextId);
    QCOMPARE(row->nextEventIcon(), nextId.isEmpty() ? QString() : QStringLiteral("icon") + nextId);
    QCOMPARE(row->nextEventColor(), nextId.isEmpty() ? QString() : QStringLiteral("color") + nextId);
    // The occurrences walked are gone again.
    QCOMPARE(row->eventsModel()->size(), before);
    // The model's size covers only its rows. This also catches an occurrence left parented to the
    // model without being one of them.
    QCOMPARE(row->eventsModel()->findChildren<scheduleItem*>().size(), before);
}

void tst_directorySchedule::instantsAcrossZones()
{
    // 08:00 to 09:00 UTC, seen from a local time written with an offset.
    const QDateTime start(kToday, QTime(8, 0), Qt::UTC);
    contactItem* row = rowWith({once("z", 1, start, start.addSecs(3600))});
    // 10:30 at an offset of two hours is 08:30 UTC, inside the entry, although the clock reading
    // alone would fall outside 08:00 to 09:00. An hour later it is 09:30 UTC and the entry is
    // over.
    const QDateTime inside = QDateTime(kToday, QTime(10, 30), Qt::OffsetFromUTC, 2 * 3600);
    m_module->updateContactEvents(row, inside);
    QCOMPARE(row->activeEventName(), QStringLiteral("Ez"));
    m_module->updateContactEvents(row, inside.addSecs(3600));
    QCOMPARE(row->activeEventName(), QString());
}

void tst_directorySchedule::noEntriesEmptiesFields()
{
    contactItem* row = rowWith({once("a", 1, at(0, 9), at(0, 11)), once("b", 1, at(0, 12), at(0, 13))});
    m_module->updateContactEvents(row, at(0, 10));
    // Proves that the fields were filled first; otherwise the empty values checked below would
    // show nothing.
    QCOMPARE(row->nextEventId(), QStringLiteral("b"));
    row->eventsModel()->clear(true);
    m_module->updateContactEvents(row, at(0, 10));
    QCOMPARE(row->activeEventName(), QString());
    QVERIFY(row->activeEventEndTime().isNull());
    QCOMPARE(row->nextEventId(), QString());
    QCOMPARE(row->nextEventName(), QString());
    QCOMPARE(row->nextEventIcon(), QString());
    QCOMPARE(row->nextEventColor(), QString());
    QVERIFY(row->nextEventStartTime().isNull());
}

void tst_directorySchedule::hoverRecomputesNamedRow()
{
    // updateScheduleEvents takes no moment, so this case uses the real clock, with a minute of
    // margin before and an hour after.
    const QDateTime now = QDateTime::currentDateTime();
    contactItem* row = rowWith({once("a", 1, now.addSecs(-60), now.addSecs(3600))});
    QCOMPARE(row->activeEventName(), QString());
    QSignalSpy changed(row, &listItem::dataChanged);
    // Both ids share the number with "9_user" but must not match it: the row is found by its whole
    // id.
    m_module->updateScheduleEvents(QStringLiteral("9_contact"));
    m_module->updateScheduleEvents(QStringLiteral("9"));
    QCOMPARE(changed.count(), 0);
    m_module->updateScheduleEvents(QStringLiteral("9_user"));
    QCOMPARE(row->activeEventName(), QStringLiteral("Ea"));
    // Values that did not change notify nothing.
    const int notified = changed.count();
    m_module->updateScheduleEvents(QStringLiteral("9_user"));
    QCOMPARE(changed.count(), notified);
}

// Generates main(), which runs the slots. The moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(tst_directorySchedule)
#include "tst_schedule.moc"
