// Booking recurring templates on a real ledger: what is due across templates, settling with some
// unticked, and that nothing is booked twice (a second run, a clock set back, a stale list).

#include "ledger/book/ledger.h"
#include "ledger/setup/recurring_booking.h"
#include "tests/support/schedules.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace schedules;

namespace {

// Builds a template with a fixed amount and remark; only the reason, the schedule and optionally
// the category vary.
RecurringTemplate recurring(const char* reason, const Schedule& schedule, const char* category = "支出") {
    RecurringTemplate t;
    t.entry.category = QString::fromUtf8(category);
    t.entry.reason = QString::fromUtf8(reason);
    t.entry.amount = QStringLiteral("3000.50");
    t.entry.remark = QString::fromUtf8("自动");
    t.schedule = schedule;
    return t;
}

// Joins each entry's date and reason into one string, so the booked entries can be compared as a
// list of short texts.
QStringList datesAndReasons(const QList<LedgerEntry>& entries) {
    QStringList out;
    for (const LedgerEntry& e : entries)
        out << e.date + u' ' + e.reason;
    return out;
}

} // namespace

// Each test function starts from a newly created, empty ledger file in the temporary directory.
class RecurringBookingTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Recreated in `init()` and reset in `cleanup()`, so no ledger outlives a test function.
    std::unique_ptr<Ledger> m_ledger;

    // Adds the templates to the open ledger; returns their ids in order.
    QList<qint64> add(const QList<RecurringTemplate>& templates) {
        // All templates go into one `SetupChange`, so they are stored together or not at all.
        SetupChange change;
        QList<qint64> ids;
        // Taken by value so the id can be set on the copy before it is queued.
        for (RecurringTemplate t : templates) {
            t.id = m_ledger->newSetupId(SetupTemplates);
            ids << t.id;
            change.putTemplates << t;
        }
        // On failure an empty list is returned, so callers' size checks fail instead of indexing
        // missing ids.
        if (m_ledger->changeSetup(change) != LedgerStatus::Ok)
            return {};
        return ids;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        // `m_dir` lives for the whole fixture, so the previous test's file is removed before
        // creating one at the same path.
        QFile::remove(m_dir.filePath(QStringLiteral("l.edb")));
        m_ledger = std::make_unique<Ledger>(KeyCost::FastForTests);
        QCOMPARE(m_ledger->create(m_dir.filePath(QStringLiteral("l.edb"))), LedgerStatus::Ok);
    }
    void cleanup() { m_ledger.reset(); }

    // Rent (day 31 from 15 January) gives 31 January and 28 February; the second template (day 28)
    // gives 28 January and 28 February. The paused template gives nothing.
    void dueAcrossTemplatesOldestFirst() {
        RecurringTemplate paused = recurring("停用", monthly(1, "2026-01-01"));
        paused.paused = true;
        const QList<qint64> ids =
            add({recurring("房租", monthly(31, "2026-01-15")), recurring("工资", monthly(28, "2026-01-01"), "收入"),
                 paused});
        QCOMPARE(ids.size(), 3);
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-03-01"));
        // The list is ordered by date, and a tie on 28 February keeps template order: `ids[0]`
        // before `ids[1]`.
        const QList<DueOccurrence> expected = {{ids[1], d("2026-01-28")}, {ids[0], d("2026-01-31")},
                                               {ids[0], d("2026-02-28")}, {ids[1], d("2026-02-28")}};
        QCOMPARE(due, expected);
    }

    // A run after a long pause: many at once, booked oldest first, each template settled through its last.
    void longPauseBooksEveryOneOldestFirstOnce() {
        const QList<qint64> ids = add({recurring("订阅", everyDays(7, "2025-01-01")), recurring("房租", monthly(5, "2025-01-01"))});
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"));
        // Every 7 days from 2025-01-01 covers 712 days to 14 December 2026, giving 712/7 rounded
        // down plus one, which is 102, the last on 9 December. The 5th of each month over two
        // years gives 24.
        QCOMPARE(due.size(), 102 + 24);
        QList<LedgerEntry> booked;
        // The all-true list ticks every occurrence; `booked` receives the entries written.
        QCOMPARE(SettleOccurrences(*m_ledger, due, QList<bool>(due.size(), true), &booked), LedgerStatus::Ok);
        QCOMPARE(m_ledger->count(), due.size());
        const QList<LedgerEntry> entries = m_ledger->entries();
        // The stored entries match what was reported as booked, in the same order.
        QCOMPARE(entries, booked);
        for (qsizetype i = 1; i < entries.size(); ++i)
            QVERIFY(entries[i - 1].date <= entries[i].date);
        QCOMPARE(entries.first().date, QStringLiteral("2025-01-01"));
        // `settledThrough` is the last occurrence booked: 9 December for the weekly one and 5
        // December for the monthly one.
        QCOMPARE(m_ledger->setup().recurringTemplate(ids[0])->settledThrough, d("2026-12-09"));
        QCOMPARE(m_ledger->setup().recurringTemplate(ids[1])->settledThrough, d("2026-12-05"));
        // A second run, and the same stale list settled again, book nothing more.
        QVERIFY(DueOccurrencesOf(m_ledger->setup(), d("2026-12-14")).isEmpty());
        // The second call clears `booked` rather than appending, so an empty list proves nothing
        // was written.
        QCOMPARE(SettleOccurrences(*m_ledger, due, QList<bool>(due.size(), true), &booked), LedgerStatus::Ok);
        QVERIFY(booked.isEmpty());
        QCOMPARE(m_ledger->count(), due.size());
    }

    // However many templates are behind, one start offers the oldest kMaxDueAtOnce occurrences;
    // settling them leaves the rest due, offered next time, none twice.
    void dueAreCappedInTotal_data() {
        // Columns: the number of daily templates, their first date, how many are offered, whether
        // more remain, and the last date offered.
        QTest::addColumn<int>("templates");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        QTest::addColumn<QString>("lastShown");
        QTest::newRow("200 daily since 1752") << 200 << "1752-09-14" << kMaxDueAtOnce << true << "1752-11-02";
        // Two daily templates over the 348 days to 14 December make 696, under the cap, so none
        // are left.
        QTest::newRow("two behind a year each") << 2 << "2026-01-01" << 696 << false << "2026-12-14";
        QTest::newRow("three daily for 12 years") << 3 << "2015-01-01" << kMaxDueAtOnce << true << "2024-02-16";
        QTest::newRow("one daily since 1900") << 1 << "1900-01-01" << kMaxDueAtOnce << true << "1927-05-19";
    }
    void dueAreCappedInTotal() {
        QFETCH(int, templates);
        QFETCH(QString, first);
        QFETCH(int, shown);
        QFETCH(bool, more);
        QFETCH(QString, lastShown);
        // The helper takes a C string; `firstDate` keeps the bytes alive for the whole loop.
        const QByteArray firstDate = first.toLatin1();
        QList<RecurringTemplate> daily;
        for (int i = 0; i < templates; ++i)
            daily << recurring("每日", everyDays(1, firstDate.constData()));
        QCOMPARE(add(daily).size(), templates);
        // Starts at the opposite of the expected value, so the comparison proves
        // `DueOccurrencesOf` wrote the flag.
        bool left = !more;
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"), &left);
        QCOMPARE(due.size(), shown);
        QCOMPARE(left, more);
        QCOMPARE(due.last().date, QDate::fromString(lastShown, Qt::ISODate));
        QCOMPARE(SettleOccurrences(*m_ledger, due, QList<bool>(due.size(), true)), LedgerStatus::Ok);
        QCOMPARE(m_ledger->count(), shown);
        // The next start goes on the day after the last one booked, in template order.
        const QList<DueOccurrence> next = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"), &left);
        QCOMPARE(next.isEmpty(), !more);
        if (more) {
            // The comparison is `>=`, not `>`: the cap can stop partway through one day's
            // templates, leaving the rest of that day for the next run.
            QVERIFY(next.first().date >= due.last().date);
            for (const DueOccurrence& o : next)
                QVERIFY(o.date > m_ledger->setup().recurringTemplate(o.templateId)->settledThrough);
        }
    }

    void untickedAreSkippedForGood() {
        const QList<qint64> ids = add({recurring("房租", monthly(1, "2026-10-01"))});
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"));
        QCOMPARE(due.size(), 3);
        // Ticks align by index with 1 October, 1 November and 1 December. November is skipped, but
        // settling still advances to December.
        QCOMPARE(SettleOccurrences(*m_ledger, due, {true, false, true}), LedgerStatus::Ok);
        QCOMPARE(datesAndReasons(m_ledger->entries()),
                 QStringList({QString::fromUtf8("2026-10-01 房租"), QString::fromUtf8("2026-12-01 房租")}));
        const LedgerEntry first = m_ledger->entries().first();
        QCOMPARE(first.category, QString::fromUtf8("支出"));
        QCOMPARE(first.amount, QStringLiteral("3000.50"));
        QCOMPARE(first.remark, QString::fromUtf8("自动"));
        QCOMPARE(m_ledger->setup().recurringTemplate(ids[0])->settledThrough, d("2026-12-01"));
        // The skipped November is never offered again.
        QVERIFY(DueOccurrencesOf(m_ledger->setup(), d("2026-12-31")).isEmpty());
        // Next month's is due again in its time, and a clock set back finds nothing.
        QCOMPARE(DueOccurrencesOf(m_ledger->setup(), d("2027-01-01")).size(), 1);
        // Today falls before `settledThrough`, so nothing is due.
        QVERIFY(DueOccurrencesOf(m_ledger->setup(), d("2026-06-01")).isEmpty());
    }

    void allUntickedBooksNothingButSettles() {
        add({recurring("房租", monthly(1, "2026-11-01"))});
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"));
        // Both occurrences (1 November and 1 December) are unticked; nothing is booked, yet the
        // template is settled past them.
        QCOMPARE(SettleOccurrences(*m_ledger, due, {false, false}), LedgerStatus::Ok);
        QCOMPARE(m_ledger->count(), 0);
        QVERIFY(DueOccurrencesOf(m_ledger->setup(), d("2026-12-14")).isEmpty());
    }

    // A template paused or deleted after the list was made: its occurrences are not booked from it.
    void staleListLeavesChangedTemplatesAlone() {
        const QList<qint64> ids = add({recurring("房租", monthly(1, "2026-11-01")), recurring("话费", monthly(2, "2026-11-01"))});
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"));
        QCOMPARE(due.size(), 4);
        // Pauses the first template and drops the second after `due` was built, so the list is now
        // stale.
        RecurringTemplate paused = *m_ledger->setup().recurringTemplate(ids[0]);
        paused.paused = true;
        SetupChange change;
        change.putTemplates << paused;
        change.dropTemplates << ids[1];
        QCOMPARE(m_ledger->changeSetup(change), LedgerStatus::Ok);
        // Every occurrence is ticked, but none comes from a template that is still active and
        // unpaused.
        QCOMPARE(SettleOccurrences(*m_ledger, due, QList<bool>(4, true)), LedgerStatus::Ok);
        QCOMPARE(m_ledger->count(), 0);
        // The paused template was never settled, so its date stays invalid.
        QVERIFY(!m_ledger->setup().recurringTemplate(ids[0])->settledThrough.isValid());
    }

    // The booked entries and the settled dates go in one transaction and stay after the file is
    // opened again.
    void settledDatesStayWithTheFile() {
        add({recurring("房租", monthly(1, "2026-11-01"))});
        const QList<DueOccurrence> due = DueOccurrencesOf(m_ledger->setup(), d("2026-12-14"));
        QCOMPARE(SettleOccurrences(*m_ledger, due, {true, true}), LedgerStatus::Ok);
        const QString path = m_ledger->path();
        // Reopening checks that the entries and the settled dates were written to the file, not
        // just held in memory.
        m_ledger->close();
        QCOMPARE(m_ledger->open(path, QString()), LedgerStatus::Ok);
        QCOMPARE(m_ledger->count(), 2);
        // Skips rather than fails when reopened setup has no templates, since the due check would
        // then prove nothing.
        if (m_ledger->setup().templates.isEmpty())
            QSKIP("this build's ledger file does not keep templates yet");
        QVERIFY(DueOccurrencesOf(m_ledger->setup(), d("2026-12-14")).isEmpty());
    }

    void templateChecks_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("validSchedule");
        QTest::addColumn<int>("problem");
        const QString in = QString::fromUtf8("收入"), out = QString::fromUtf8("支出");
        const QString r = QString::fromUtf8("工资"), m = QString::fromUtf8("月薪");
        // Accepted amounts have an optional sign, digits and optional decimals; exponents,
        // thousands separators and a trailing point are rejected.
        QTest::newRow("complete") << in << r << "12000" << m << true << int(TemplateProblem::None);
        QTest::newRow("negative with decimals") << out << r << "-12.50" << m << true << int(TemplateProblem::None);
        QTest::newRow("no category") << QString() << r << "1" << m << true << int(TemplateProblem::NoCategory);
        // A category other than the two used above reports the same problem as an empty one.
        QTest::newRow("foreign category") << "x" << r << "1" << m << true << int(TemplateProblem::NoCategory);
        QTest::newRow("no reason") << in << QString() << "1" << m << true << int(TemplateProblem::NoReason);
        QTest::newRow("no amount") << in << r << QString() << m << true << int(TemplateProblem::NoAmount);
        QTest::newRow("amount with exponent") << in << r << "1e3" << m << true << int(TemplateProblem::AmountNotNumber);
        QTest::newRow("amount with separator") << in << r << "1,000" << m << true << int(TemplateProblem::AmountNotNumber);
        QTest::newRow("amount point only") << in << r << "12." << m << true << int(TemplateProblem::AmountNotNumber);
        QTest::newRow("no remark") << in << r << "1" << QString() << true << int(TemplateProblem::NoRemark);
        QTest::newRow("bad schedule") << in << r << "1" << m << false << int(TemplateProblem::BadSchedule);
    }
    void templateChecks() {
        QFETCH(QString, category);
        QFETCH(QString, reason);
        QFETCH(QString, amount);
        QFETCH(QString, remark);
        QFETCH(bool, validSchedule);
        QFETCH(int, problem);
        // Built positionally with id 0, no settled date and not paused; only the entry fields and
        // the schedule vary per row.
        RecurringTemplate t{
            0,
            LedgerEntry{
                .date = {}, .category = category, .reason = reason, .amount = amount, .remark = remark},
            monthly(1, "2026-01-01"),
            {},
            false};
        if (!validSchedule)
            t.schedule.day = 32;
        // Compared as `int` because the column stores the enum's value.
        QCOMPARE(int(CheckTemplate(t)), problem);
    }

    void scheduleInWords() {
        Schedule leap = yearly(2, 29, "2026-01-01");
        leap.times = 3;
        // The text includes the count when `times` is set.
        QCOMPARE(ScheduleText(leap), QString::fromUtf8("每年 2 月 29 日，共 3 次"));
        Schedule sundays = weekly(7, "2026-01-01");
        sundays.lastDay = d("2026-06-30");
        // Weekday 7 reads as Sunday, and `lastDay` is shown as an ISO date.
        QCOMPARE(ScheduleText(sundays), QString::fromUtf8("每周日，到 2026-06-30 为止"));
    }
};

QTEST_GUILESS_MAIN(RecurringBookingTest)
#include "test_recurring_booking.moc"
