#include "ledger/ledger_changes.h"
#include "ledger/ledger_snapshot.h"
#include "ledger/ledger_statistics.h"

#include <QTest>

namespace {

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
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(label, t.income.toText(), t.expense.toText(), t.balance().toText())
        .arg(t.count);
}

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

QStringList reasonRows(const LedgerStatistics& s, bool income) {
    QStringList rows;
    for (const ReasonRow& r : s.reasonRows(income))
        rows << QStringLiteral("%1 %2 %3").arg(r.reason, r.amount.toText()).arg(r.count);
    return rows;
}

} // namespace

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
    void snapshotFollowsChanges();
    void snapshotRefusesWhatDoesNotFit();
    void listenersCanLeaveWhileTold();
};

void LedgerStatisticsTest::aggregation_data() {
    QTest::addColumn<QList<LedgerEntry>>("entries");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<QStringList>("expenseReasons");

    QTest::newRow("empty") << QList<LedgerEntry>{} << QStringList{"total 0.00 0.00 0.00 0"} << QStringList{}
                           << QStringList{};
    QTest::newRow("months across years")
        << QList<LedgerEntry>{entry("2025-12-31", "支出", "房租", "3000"), entry("2026-01-01", "收入", "工资", "8000"),
                              entry("2026-01-15", "支出", "午饭", "25.5"), entry("2026年1月20日", "支出", "午饭", "4.5")}
        << QStringList{"2025-12 0.00 3000.00 -3000.00 1", "2026-01 8000.00 30.00 7970.00 3",
                       "total 8000.00 3030.00 4970.00 4"}
        << QStringList{"2025 0.00 3000.00 -3000.00 1", "2026 8000.00 30.00 7970.00 3"}
        << QStringList{"房租 3000.00 1", "午饭 30.00 2"};
    QTest::newRow("bookkeeping rows and near-miss categories are left out")
        << QList<LedgerEntry>{entry("2026-02-01", "收入", "记帐", "100"), entry("2026-02-01", "支出", "记帐", "100"),
                              entry("2026-02-02", "收入 ", "奖金", "100"), entry("2026-02-02", "", "奖金", "100"),
                              entry("2026-02-03", "支出", " 记帐", "7"), entry("2026-02-03", "支出", "记帐本", "3")}
        << QStringList{"2026-02 0.00 10.00 -10.00 2", "total 0.00 10.00 -10.00 2"}
        << QStringList{"2026 0.00 10.00 -10.00 2"} << QStringList{" 记帐 7.00 1", "记帐本 3.00 1"};
    QTest::newRow("unreadable dates get their own row")
        << QList<LedgerEntry>{entry("昨天", "支出", "打车", "30"), entry("", "收入", "红包", "200"),
                              entry("2000-01-01", "支出", "打车", "1")}
        << QStringList{"2000-01 0.00 1.00 -1.00 1", QString::fromUtf8("日期无法识别 200.00 30.00 170.00 2"),
                       "total 200.00 31.00 169.00 3"}
        << QStringList{"2000 0.00 1.00 -1.00 1"} << QStringList{"打车 31.00 2"};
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
    QCOMPARE(stats.total().income.exactText(), QStringLiteral("100001.305"));
    QCOMPARE(stats.total().income.toText(), QStringLiteral("100001.31"));
    QVERIFY(stats.total().expense == MoneySum::fromText(u"60.22"));
    QCOMPARE(stats.months().at(202604), stats.total());
    QCOMPARE(reasonRows(stats, false), (QStringList{"b 59.97 3", "c 0.25 2"}));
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
    QTest::newRow("custom, given backwards") << int(StatPeriod::Custom) << QDate(2026, 1, 5) << QDate(2026, 2, 7);
}

void LedgerStatisticsTest::periods() {
    QFETCH(int, period);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const DateRange range = PeriodRange(StatPeriod(period), QDate(2026, 3, 31), QDate(2026, 2, 7), QDate(2026, 1, 5));
    QCOMPARE(*range.from, from);
    QCOMPARE(*range.to, to);
    QVERIFY(range.contains(entry(qPrintable(from.toString(Qt::ISODate)), "", "", "")));
    QVERIFY(!range.contains(entry(qPrintable(to.addDays(1).toString(Qt::ISODate)), "", "", "")));
    QVERIFY(!range.contains(entry("unreadable", "", "", "")));

    const DateRange all = PeriodRange(StatPeriod::All, QDate(2026, 3, 31));
    QVERIFY(all.isOpen());
    QVERIFY(all.contains(entry("unreadable", "", "", "")));
    // January 31st: last month is December of the year before.
    const DateRange december = PeriodRange(StatPeriod::LastMonth, QDate(2026, 1, 31));
    QCOMPARE(*december.from, QDate(2025, 12, 1));
    QCOMPARE(*december.to, QDate(2025, 12, 31));
}

void LedgerStatisticsTest::snapshotFollowsChanges() {
    LedgerSnapshot snapshot;
    const auto e = [](const char* reason) { return entry("2026-01-01", "支出", reason, "1"); };
    snapshot.load({e("a"), e("b"), e("c"), e("d")});
    LedgerChanges changes;
    QList<LedgerSnapshot::Delta> deltas;
    changes.subscribe([&](const LedgerChange& change) {
        LedgerSnapshot::Delta delta;
        QVERIFY(snapshot.apply(change, delta));
        deltas.append(delta);
    });
    changes.appended(5, e("e"));
    changes.modified(2, e("B"));
    changes.removed({4, 1, 4});
    QCOMPARE(snapshot.entries(), (QList<LedgerEntry>{e("B"), e("c"), e("e")}));
    QCOMPARE(deltas.size(), 3);
    QCOMPARE(deltas[0].after, QList<LedgerEntry>{e("e")});
    QCOMPARE(deltas[1].before, QList<LedgerEntry>{e("b")});
    QCOMPARE(deltas[1].after, QList<LedgerEntry>{e("B")});
    QCOMPARE(deltas[2].before, (QList<LedgerEntry>{e("a"), e("d")}));
    QVERIFY(deltas[2].after.isEmpty());
}

void LedgerStatisticsTest::snapshotRefusesWhatDoesNotFit() {
    LedgerSnapshot snapshot;
    snapshot.load({entry("2026-01-01", "支出", "a", "1")});
    const quint64 before = snapshot.revision();
    LedgerSnapshot::Delta delta;
    QVERIFY(!snapshot.apply(LedgerChange{LedgerChange::Kind::Appended, 5, {}, {}}, delta));
    QVERIFY(!snapshot.apply(LedgerChange{LedgerChange::Kind::Modified, 0, {}, {}}, delta));
    QVERIFY(!snapshot.apply(LedgerChange{LedgerChange::Kind::Removed, 0, {}, {2}}, delta));
    QVERIFY(!snapshot.apply(LedgerChange{}, delta));
    QCOMPARE(snapshot.entries().size(), 1);
    QVERIFY(snapshot.revision() > before);
}

void LedgerStatisticsTest::listenersCanLeaveWhileTold() {
    LedgerChanges changes;
    int first = 0;
    int second = 0;
    int id = 0;
    id = changes.subscribe([&](const LedgerChange&) {
        ++first;
        changes.unsubscribe(id);
    });
    changes.subscribe([&](const LedgerChange&) { ++second; });
    changes.reset();
    changes.reset();
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
}

QTEST_GUILESS_MAIN(LedgerStatisticsTest)
#include "test_ledger_statistics.moc"
