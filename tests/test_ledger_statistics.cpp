/*
 * Checks how ledger entries are summed into LedgerStatistics and shown as month, year and reason
 * tables, by folding entry lists through add and comparing rendered text rows with expected
 * tables. PeriodRange is checked for the date window of each StatPeriod and for which entries it
 * contains. A ledger on disk is summed once with SumStatistics and then kept current by handing
 * each notified LedgerChange to FollowChange; after every edit the followed sums must equal a
 * fresh SumStatistics. Further cases cover changes FollowChange refuses, a cancel flag, and a
 * listener leaving during a notification.
 */
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_changes.h"
#include "ledger/views/ledger_statistics.h"
#include "ledger/book/ledger_internal.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds an entry from UTF-8 literals in the order date, category, reason, amount; the fifth field
// is always an empty QString.
LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount) {
    return {QString::fromUtf8(date), QString::fromUtf8(category), QString::fromUtf8(reason),
            QString::fromUtf8(amount), QString()};
}

LedgerStatistics aggregate(const QList<LedgerEntry>& entries) {
    LedgerStatistics stats;
    for (const LedgerEntry& e : entries)
        stats.add(e);
    return stats;
}

// One table row as text: "label income expense balance count".
QString describe(const QString& label, const StatTotals& t) {
    // The multi-argument arg fills %1 to %4 with strings in one pass, and the integer count fills
    // %5 in a second call. Income 8000 and expense 30 in 2026-01 over 3 entries give "2026-01
    // 8000.00 30.00 7970.00 3", the balance being income minus expense.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(label, t.income.toText(), t.expense.toText(), t.balance().toText())
        .arg(t.count);
}

// Months come in the order months() iterates its keys, each labelled by MonthLabel (key 202604
// holds the April 2026 entries), then the unreadable-dates row only if some entry fell into it,
// then the total row, so an empty ledger renders just the zero total.
QStringList monthRows(const LedgerStatistics& s) {
    QStringList rows;
    for (const auto& [key, totals] : s.months())
        rows << describe(MonthLabel(key), totals);
    if (s.unreadableDates().count > 0)
        rows << describe(QString::fromUtf8(kUnreadableDateLabel), s.unreadableDates());
    rows << describe(QStringLiteral("total"), s.total());
    return rows;
}

QStringList yearRows(const LedgerStatistics& s) {
    QStringList rows;
    for (const auto& [key, totals] : s.years())
        rows << describe(QString::number(key), totals);
    return rows;
}

// Renders expense reasons (income false) or income reasons (income true) in the order reasonRows
// returns them; the expected tables list them by amount, largest first.
QStringList reasonRows(const LedgerStatistics& s, bool income) {
    QStringList rows;
    for (const ReasonRow& r : s.reasonRows(income))
        rows << QStringLiteral("%1 %2 %3").arg(r.reason, r.amount.toText()).arg(r.count);
    return rows;
}

} // namespace

// Registers the entry list with Qt's meta-type system so addColumn and QFETCH can carry it as test
// data.
Q_DECLARE_METATYPE(QList<LedgerEntry>)

class LedgerStatisticsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aggregation_data();
    void aggregation();
    void exactCentsMatchTheTotalsRule();
    void removingUndoesAdding();
    void periods_data();
    void periods();
    void followsTheLedgerEntryByEntry();
    void refusesWhatItCannotFollow();
    void sumStopsWhenCancelled();
    void listenersCanLeaveWhileTold();
};

void LedgerStatisticsTest::aggregation_data() {
    QTest::addColumn<QList<LedgerEntry>>("entries");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<QStringList>("expenseReasons");

    QTest::newRow("empty") << QList<LedgerEntry>{} << QStringList{"total 0.00 0.00 0.00 0"} << QStringList{}
                           << QStringList{};
    // The 2025-12-31 entry lands in 2025 and the rest in January 2026, the date written 2026年1月20日
    // included. January: income 8000, expense 25.5 + 4.5 = 30, balance 7970, 3 entries; the two 午饭
    // lines merge into one reason row of 30.00 with count 2.
    QTest::newRow("months across years")
        << QList<LedgerEntry>{entry("2025-12-31", "支出", "房租", "3000"), entry("2026-01-01", "收入", "工资", "8000"),
                              entry("2026-01-15", "支出", "午饭", "25.5"), entry("2026年1月20日", "支出", "午饭", "4.5")}
        << QStringList{"2025-12 0.00 3000.00 -3000.00 1", "2026-01 8000.00 30.00 7970.00 3",
                       "total 8000.00 3030.00 4970.00 4"}
        << QStringList{"2025 0.00 3000.00 -3000.00 1", "2026 8000.00 30.00 7970.00 3"}
        << QStringList{"房租 3000.00 1", "午饭 30.00 2"};
    // Only two of six entries count: 记帐 rows under exactly 收入 or 支出 are left out, and a category
    // that is neither, such as 收入 with a trailing space or an empty one, counts in no table.
    // Reasons that only resemble 记帐 count as ordinary expenses: 7 + 3 = 10.
    QTest::newRow("bookkeeping rows and near-miss categories are left out")
        << QList<LedgerEntry>{entry("2026-02-01", "收入", "记帐", "100"), entry("2026-02-01", "支出", "记帐", "100"),
                              entry("2026-02-02", "收入 ", "奖金", "100"), entry("2026-02-02", "", "奖金", "100"),
                              entry("2026-02-03", "支出", " 记帐", "7"), entry("2026-02-03", "支出", "记帐本", "3")}
        << QStringList{"2026-02 0.00 10.00 -10.00 2", "total 0.00 10.00 -10.00 2"}
        << QStringList{"2026 0.00 10.00 -10.00 2"} << QStringList{" 记帐 7.00 1", "记帐本 3.00 1"};
    // 昨天 and the empty date fill the unreadable-dates row (income 200, expense 30, 2 entries) and
    // still count in the total and the reasons, where 打车 sums 30 + 1 = 31 over 2 entries, but in
    // no year row.
    QTest::newRow("unreadable dates get their own row")
        << QList<LedgerEntry>{entry("昨天", "支出", "打车", "30"), entry("", "收入", "红包", "200"),
                              entry("2000-01-01", "支出", "打车", "1")}
        << QStringList{"2000-01 0.00 1.00 -1.00 1", QString::fromUtf8("日期无法识别 200.00 30.00 170.00 2"),
                       "total 200.00 31.00 169.00 3"}
        << QStringList{"2000 0.00 1.00 -1.00 1"} << QStringList{"打车 31.00 2"};
    // Every entry counts, even an unreadable amount: abc adds 0, 12元 reads as 12 and " 0.5" as
    // 0.5, so expense is -20 + 0 + 12 = -8 and the balance 0.5 - (-8) = 8.5.
    QTest::newRow("non-numeric and negative amounts")
        << QList<LedgerEntry>{entry("2026-03-01", "支出", "退款", "-20"), entry("2026-03-01", "支出", "杂项", "abc"),
                              entry("2026-03-02", "支出", "杂项", "12元"), entry("2026-03-02", "收入", "利息", " 0.5")}
        << QStringList{"2026-03 0.50 -8.00 8.50 4", "total 0.50 -8.00 8.50 4"}
        << QStringList{"2026 0.50 -8.00 8.50 4"} << QStringList{"杂项 12.00 2", "退款 -20.00 1"};
}

void LedgerStatisticsTest::aggregation() {
    QFETCH(QList<LedgerEntry>, entries);
    const LedgerStatistics stats = aggregate(entries);
    QTEST(monthRows(stats), "months");
    QTEST(yearRows(stats), "years");
    QTEST(reasonRows(stats, false), "expenseReasons");
}

void LedgerStatisticsTest::exactCentsMatchTheTotalsRule() {
    // Summed as doubles, these drift; the exact sum keeps every digit and rounds once, as the
    // totals bar does.
    const QList<LedgerEntry> entries{
        entry("2026-04-01", "收入", "a", "0.1"),   entry("2026-04-01", "收入", "a", "0.2"),
        entry("2026-04-02", "支出", "b", "19.99"), entry("2026-04-02", "支出", "b", "19.99"),
        entry("2026-04-02", "支出", "b", "19.99"), entry("2026-04-03", "支出", "c", "0.125"),
        entry("2026-04-03", "支出", "c", "0.125"), entry("2026-04-04", "收入", "d", "1e5"),
        entry("2026-04-04", "收入", "d", "100000.005")};
    const LedgerStatistics stats = aggregate(entries);
    // The expected sum shows 1e5 read as 1, not 100000: 0.1 + 0.2 + 1 + 100000.005 = 100001.305,
    // which toText rounds to .31.
    QCOMPARE(stats.total().income.exactText(), QStringLiteral("100001.305"));
    QCOMPARE(stats.total().income.toText(), QStringLiteral("100001.31"));
    QVERIFY(stats.total().expense == MoneySum::fromText(u"60.22"));
    QCOMPARE(stats.months().at(202604), stats.total());
    QCOMPARE(reasonRows(stats, false), (QStringList{"b 59.97 3", "c 0.25 2"}));
    // Reason d is 1 + 100000.005 = 100001.005, shown rounded up to 100001.01; reason a is 0.1 +
    // 0.2 shown as 0.30.
    QCOMPARE(reasonRows(stats, true), (QStringList{"d 100001.01 2", "a 0.30 2"}));
}

void LedgerStatisticsTest::removingUndoesAdding() {
    const QList<LedgerEntry> entries{entry("2026-05-01", "收入", "工资", "0.1"), entry("昨天", "支出", "午饭", "0.2"),
                                     entry("2026-06-01", "支出", "午饭", "3"), entry("2026-06-01", "支出", "记帐", "3")};
    LedgerStatistics stats = aggregate(entries);
    stats.add(entry("2027-01-01", "支出", "新", "9.99"));
    stats.remove(entry("2027-01-01", "支出", "新", "9.99"));
    QVERIFY(stats == aggregate(entries));
    for (const LedgerEntry& e : entries)
        stats.remove(e);
    // Removing every entry must give back a default-constructed object, so a bucket left with no
    // entries has to disappear rather than stay as a zero row.
    QVERIFY(stats == LedgerStatistics());
    QVERIFY(stats.months().empty());
    QVERIFY(stats.reasonRows(false).isEmpty());
}

void LedgerStatisticsTest::periods_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const QDate today(2026, 3, 31);
    Q_UNUSED(today)
    QTest::newRow("this month") << int(StatPeriod::ThisMonth) << QDate(2026, 3, 1) << QDate(2026, 3, 31);
    QTest::newRow("last month, February") << int(StatPeriod::LastMonth) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("this year") << int(StatPeriod::ThisYear) << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    QTest::newRow("last year") << int(StatPeriod::LastYear) << QDate(2025, 1, 1) << QDate(2025, 12, 31);
    // periods() passes the custom ends later first, 2026-02-07 then 2026-01-05; the range still
    // runs from the earlier to the later.
    QTest::newRow("custom, given backwards") << int(StatPeriod::Custom) << QDate(2026, 1, 5) << QDate(2026, 2, 7);
}

void LedgerStatisticsTest::periods() {
    QFETCH(int, period);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const DateRange range = PeriodRange(StatPeriod(period), QDate(2026, 3, 31), QDate(2026, 2, 7), QDate(2026, 1, 5));
    QCOMPARE(*range.from, from);
    QCOMPARE(*range.to, to);
    // Both ends are inclusive: the first day is in, the day after the last is out, and an entry
    // whose date cannot be read is out.
    QVERIFY(range.contains(entry(qPrintable(from.toString(Qt::ISODate)), "", "", "")));
    QVERIFY(!range.contains(entry(qPrintable(to.addDays(1).toString(Qt::ISODate)), "", "", "")));
    QVERIFY(!range.contains(entry("unreadable", "", "", "")));

    // The All period is open and, unlike a bounded range, contains entries with unreadable dates.
    const DateRange all = PeriodRange(StatPeriod::All, QDate(2026, 3, 31));
    QVERIFY(all.isOpen());
    QVERIFY(all.contains(entry("unreadable", "", "", "")));
    // January 31st: last month is December of the year before.
    const DateRange december = PeriodRange(StatPeriod::LastMonth, QDate(2026, 1, 31));
    QCOMPARE(*december.from, QDate(2025, 12, 1));
    QCOMPARE(*december.to, QDate(2025, 12, 31));
}

// Sums kept by following the ledger's changes equal sums made again over the ledger, with a
// period and a filter choosing the entries on both ways.
void LedgerStatisticsTest::followsTheLedgerEntryByEntry() {
    QTemporaryDir dir;
    Ledger ledger(KeyCost::FastForTests);
    QCOMPARE(ledger.create(dir.filePath(QStringLiteral("l.edb"))), LedgerStatus::Ok);
    QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.edb")), QString()), LedgerStatus::Ok);
    LedgerFilter lunch;
    lunch.keyword = QString::fromUtf8("饭");
    // Of the four appended entries, 午饭 and 饭补 match 饭 within 2026; 晚饭 falls in 2025 and 打车 lacks
    // the keyword, so the first sum counts 2.
    const StatSelection selection{PeriodRange(StatPeriod::ThisYear, QDate(2026, 6, 1)), lunch};
    QCOMPARE(ledger.append(QList<LedgerEntry>{entry("2026-01-05", "支出", "午饭", "20"),
                                             entry("2025-12-31", "支出", "晚饭", "30"),
                                             entry("2026-02-01", "收入", "饭补", "100"),
                                             entry("2026-02-02", "支出", "打车", "15")}),
             LedgerStatus::Ok);
    LedgerStatistics followed;
    QVERIFY(SumStatistics(ledger, selection, followed));
    QCOMPARE(followed.total().count, 2);
    int refused = 0;
    // Subscribed only after the first full sum, so each later change is applied once; a change
    // FollowChange cannot apply is counted as refused.
    ledger.changes().subscribe([&](const LedgerChange& change) {
        if (!FollowChange(followed, change, selection))
            ++refused;
    });
    const auto sameAsAgain = [&] {
        LedgerStatistics again;
        return SumStatistics(ledger, selection, again) && again == followed;
    };
    QCOMPARE(ledger.append(entry("2026-03-01", "支出", "早饭", "7.5")), LedgerStatus::Ok);
    QVERIFY(sameAsAgain());
    QCOMPARE(ledger.modify(1, entry("2026-01-05", "支出", "午饭", "22.25")), LedgerStatus::Ok);
    QVERIFY(sameAsAgain());
    QCOMPARE(ledger.modify(4, entry("2026-02-02", "支出", "午饭", "15")), LedgerStatus::Ok); // into the filter
    QVERIFY(sameAsAgain());
    // Removes 早饭 (5), 午饭 (1) and the out-of-range 晚饭 (2), ids given out of order; 饭补 with income
    // 100 and record 4's expense of 15 remain, hence 2 entries and 15.00.
    QCOMPARE(ledger.remove({5, 1, 2}), LedgerStatus::Ok);
    QVERIFY(sameAsAgain());
    QCOMPARE(refused, 0);
    QCOMPARE(followed.total().count, 2);
    QCOMPARE(followed.total().expense.toText(), QStringLiteral("15.00"));
}

// FollowChange returns false for changes it lacks the data to apply, a default-constructed change
// among them, and a refused change leaves the sums as they were.
void LedgerStatisticsTest::refusesWhatItCannotFollow() {
    LedgerStatistics stats;
    const LedgerEntry e = entry("2026-01-01", "支出", "a", "1");
    stats.add(e);
    const LedgerStatistics before = stats;
    const StatSelection all;
    LedgerChange reset;
    QVERIFY(!FollowChange(stats, reset, all));
    LedgerChange modified{LedgerChange::Kind::Modified, 1, e, {}, {}, {}, false};
    QVERIFY(!FollowChange(stats, modified, all)); // no entry as it stood
    LedgerChange removed{LedgerChange::Kind::Removed, 0, {}, {1}, {}, {}, false};
    QVERIFY(!FollowChange(stats, removed, all));
    QVERIFY(stats == before);
}

void LedgerStatisticsTest::sumStopsWhenCancelled() {
    QTemporaryDir dir;
    Ledger ledger(KeyCost::FastForTests);
    QCOMPARE(ledger.create(dir.filePath(QStringLiteral("l.edb"))), LedgerStatus::Ok);
    QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.edb")), QString()), LedgerStatus::Ok);
    QCOMPARE(ledger.append(entry("2026-01-01", "支出", "a", "1")), LedgerStatus::Ok);
    // The flag is already set, so SumStatistics returns false with nothing counted; the same
    // object then sums fully to one entry, so the cancelled run leaves nothing to count twice.
    const std::atomic<bool> cancel{true};
    LedgerStatistics stats;
    QVERIFY(!SumStatistics(ledger, StatSelection(), stats, &cancel));
    QCOMPARE(stats.total().count, 0);
    QVERIFY(SumStatistics(ledger, StatSelection(), stats));
    QCOMPARE(stats.total().count, 1);
}

// A listener that unsubscribes itself while being told hears only the first reset, and the other
// listener still hears both.
void LedgerStatisticsTest::listenersCanLeaveWhileTold() {
    LedgerChanges changes;
    int first = 0;
    int second = 0;
    // Declared before the lambda so it can be captured by reference and hold the value subscribe
    // returns.
    int id = 0;
    id = changes.subscribe([&](const LedgerChange&) {
        ++first;
        changes.unsubscribe(id);
    });
    changes.subscribe([&](const LedgerChange&) { ++second; });
    LedgerChangeTeller(changes).reset();
    LedgerChangeTeller(changes).reset();
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
}

QTEST_GUILESS_MAIN(LedgerStatisticsTest)
#include "test_ledger_statistics.moc"
