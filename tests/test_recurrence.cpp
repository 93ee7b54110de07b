/*
 * Checks the date arithmetic of recurring schedules with table-driven Qt tests. Each `_data`
 * function builds rows from the schedule helpers and `d()`, and the matching slot fetches a row
 * and compares `DueOccurrences` or `NextOccurrence` with the expected dates. A third test runs
 * malformed schedules through both functions and checks that they yield nothing. It also checks
 * that a daily schedule years behind is listed in full and sorted.
 */
#include "ledger/setup/recurrence.h"
#include "tests/support/schedules.h"

#include <QtTest>

// Without this registration `Schedule` cannot be a test column type or be read back with `QFETCH`.
Q_DECLARE_METATYPE(Schedule)

using namespace schedules;

namespace {

// Turns ISO date texts into dates in the given order, so each expected row reads as a literal
// list.
QList<QDate> dates(std::initializer_list<const char*> texts) {
    QList<QDate> out;
    for (const char* t : texts)
        out.append(d(t));
    return out;
}

} // namespace

class RecurrenceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dueOccurrences_data();
    void dueOccurrences();
    void nextOccurrence_data();
    void nextOccurrence();
    void invalidSchedulesGiveNothing();
};

void RecurrenceTest::dueOccurrences_data() {
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QDate>("settled");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<QDate>>("expected");

    // Day 31 is clamped to each month's last day, so February 2024 yields the 29th and April
    // yields the 30th.
    QTest::newRow("31st falls on month ends, leap February")
        << monthly(31, "2024-01-01") << QDate() << d("2024-04-30")
        << dates({"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"});
    QTest::newRow("31st in a common February")
        << monthly(31, "2025-01-31") << QDate() << d("2025-03-01") << dates({"2025-01-31", "2025-02-28"});
    // The first date, 10 March, is already past the 5th, so the first occurrence is 5 April.
    QTest::newRow("day already past in the first month starts next month")
        << monthly(5, "2026-03-10") << QDate() << d("2026-05-31") << dates({"2026-04-05", "2026-05-05"});
    // Weekdays follow `QDate::dayOfWeek`: 3 is Wednesday, and 2025-12-24 is the first Wednesday on
    // or after the first date.
    QTest::newRow("weekly across a year end")
        << weekly(3, "2025-12-20") << QDate() << d("2026-01-10")
        << dates({"2025-12-24", "2025-12-31", "2026-01-07"});
    QTest::newRow("yearly on 29 February")
        << yearly(2, 29, "2024-01-01") << QDate() << d("2028-12-31")
        << dates({"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"});
    // Counting starts on the first date itself: 1, 11, 21; the 31st is after today.
    QTest::newRow("every 10 days")
        << everyDays(10, "2026-01-01") << QDate() << d("2026-01-25")
        << dates({"2026-01-01", "2026-01-11", "2026-01-21"});
    // Settled through 1 February, so January and February are excluded and March and April remain
    // up to today.
    QTest::newRow("settled ones are not due again")
        << monthly(1, "2026-01-01") << d("2026-02-01") << d("2026-04-15") << dates({"2026-03-01", "2026-04-01"});
    // If today is before the settled day, the result is empty rather than an error.
    QTest::newRow("clock set back before the settled day")
        << monthly(1, "2026-01-01") << d("2026-06-01") << d("2026-03-01") << QList<QDate>{};
    QTest::newRow("nothing before the first date")
        << monthly(1, "2026-06-01") << QDate() << d("2026-05-31") << QList<QDate>{};
    // Today is inclusive.
    QTest::newRow("today itself is due")
        << everyDays(1, "2026-12-14") << QDate() << d("2026-12-14") << dates({"2026-12-14"});

    Schedule byDate = monthly(15, "2026-01-01");
    byDate.lastDay = d("2026-03-15");
    // 15 March equals `lastDay` and is still listed.
    QTest::newRow("ends on a date (inclusive)")
        << byDate << QDate() << d("2026-12-31") << dates({"2026-01-15", "2026-02-15", "2026-03-15"});
    // The count of 3 includes the settled 5 and 12 January, so only the 19th remains.
    Schedule byCount = weekly(1, "2026-01-05");
    byCount.times = 3;
    QTest::newRow("ends after a count, settled ones included")
        << byCount << d("2026-01-12") << d("2026-12-31") << dates({"2026-01-19"});
    // A count of zero gives nothing.
    Schedule none = byCount;
    none.times = 0;
    QTest::newRow("a count of nothing") << none << QDate() << d("2026-12-31") << QList<QDate>{};
}

void RecurrenceTest::dueOccurrences() {
    QFETCH(Schedule, schedule);
    QFETCH(QDate, settled);
    QFETCH(QDate, today);
    QFETCH(QList<QDate>, expected);
    QCOMPARE(DueOccurrences(schedule, settled, today), expected);
}

void RecurrenceTest::nextOccurrence_data() {
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QDate>("settled");
    QTest::addColumn<QDate>("expected"); // invalid: ended

    // 2026 is not a leap year, so day 31 becomes 28 February.
    QTest::newRow("first one") << monthly(31, "2026-02-01") << QDate() << d("2026-02-28");
    // 4 January 2026 is a Sunday (weekday 7), so the next one is a week later.
    QTest::newRow("after the settled day") << weekly(7, "2026-01-01") << d("2026-01-04") << d("2026-01-11");
    Schedule ended = everyDays(7, "2026-01-01");
    ended.times = 2;
    // Every 7 days from 1 January with two occurrences: 1 and 8 January, and the 8th is already
    // settled.
    QTest::newRow("ended by count") << ended << d("2026-01-08") << QDate();
    Schedule endedByDate = yearly(12, 25, "2020-01-01");
    endedByDate.lastDay = d("2025-12-31");
    // The next one would be 2026-12-25, past `lastDay`.
    QTest::newRow("ended by date") << endedByDate << d("2025-12-25") << QDate();
}

void RecurrenceTest::nextOccurrence() {
    QFETCH(Schedule, schedule);
    QFETCH(QDate, settled);
    QFETCH(QDate, expected);
    // An empty optional maps to an invalid date, so "ended" rows compare against `QDate()`.
    QCOMPARE(NextOccurrence(schedule, settled).value_or(QDate()), expected);
}

void RecurrenceTest::invalidSchedulesGiveNothing() {
    // Each entry breaks one rule: day 0 or 32, weekday 8, 30 February, a zero-day interval, and an
    // unparsable first date.
    const Schedule bad[] = {monthly(0, "2026-01-01"), monthly(32, "2026-01-01"), weekly(8, "2026-01-01"),
                            yearly(2, 30, "2026-01-01"), everyDays(0, "2026-01-01"), monthly(1, "not a date")};
    for (const Schedule& s : bad) {
        QVERIFY(!s.isValid());
        QVERIFY(DueOccurrences(s, QDate(), d("2030-01-01")).isEmpty());
        QVERIFY(!NextOccurrence(s, QDate()));
    }
    // A long pause: every day for years is listed oldest first, each once.
    const QList<QDate> many = DueOccurrences(everyDays(1, "2020-01-01"), QDate(), d("2026-12-14"));
    // Both ends are inclusive, hence the +1 on `daysTo`.
    QCOMPARE(many.size(), qsizetype(d("2020-01-01").daysTo(d("2026-12-14")) + 1));
    QVERIFY(std::is_sorted(many.begin(), many.end()));
}

QTEST_GUILESS_MAIN(RecurrenceTest)
#include "test_recurrence.moc"
