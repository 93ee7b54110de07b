/*
 * Checks how budgets are followed: summing this month's spending per category, turning sums and
 * budgets into states and a monthly history, the exact percent and over rules at the limit, and
 * BudgetWatch, which tells each 80 % and 100 % crossing once. BudgetLedger builds each ledger with
 * the same four categories, three rules and the given budgets, all judged against the fixed
 * kToday. A watch learns its starting sums from the reset that LedgerInternal::announceReset
 * sends. So each watch test builds the watch, subscribes it to the ledger's changes, announces the
 * reset and only then saves entries.
 */
#include "ledger/setup/budget_status.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_internal.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = CategoryKind;
using Match = CategoryRule::Match;
// 三餐 and 咖啡 have kFood as parent. Id 0 serves both as "no parent" and, in budgets and spentOn, as
// all expense.
constexpr qint64 kFood = 1, kMeals = 2, kCoffee = 3, kFun = 4;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Fields in order are date, category side, reason, amount and remark; the remark is always "x"
// because no test looks at it.
LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount) {
    return {QString::fromLatin1(date), u(category), u(reason), QString::fromLatin1(amount), QStringLiteral("x")};
}

// A ledger with 餐饮 (三餐, 咖啡) and 娱乐, rules for 午饭, 咖啡 and 电影, and the given budgets.
struct BudgetLedger {
    QTemporaryDir dir;
    Ledger ledger{KeyCost::FastForTests};
    // The ledger's own categories are dropped first, so only these four exist and the rules alone
    // decide where an entry goes. Entries and setup go in through one append, which fails the make
    // on any status but Ok.
    bool make(const QList<Budget>& budgets, const QList<LedgerEntry>& entries) {
        const QString path = dir.filePath(QStringLiteral("l.edb"));
        if (ledger.create(path) != LedgerStatus::Ok || ledger.open(path, QString()) != LedgerStatus::Ok)
            return false;
        SetupChange change;
        for (const Category& c : ledger.setup().categories)
            change.dropCategories.append(c.id);
        change.putCategories = {{kFood, 0, Kind::Expense, u("餐饮"), QString()},
                                {kMeals, kFood, Kind::Expense, u("三餐"), QString()},
                                {kCoffee, kFood, Kind::Expense, u("咖啡"), QString()},
                                {kFun, 0, Kind::Expense, u("娱乐"), QString()}};
        change.putRules = {{1, Kind::Expense, Match::Exact, u("午饭"), kMeals},
                           {2, Kind::Expense, Match::Keyword, u("咖啡"), kCoffee},
                           {3, Kind::Expense, Match::Exact, u("电影"), kFun}};
        change.putBudgets = budgets;
        return ledger.append(entries, change) == LedgerStatus::Ok;
    }
};

// A fixed day in December, so that "this month", the history months and the days left are the same
// on every run.
const QDate kToday(2026, 12, 14);

} // namespace

class BudgetStatusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monthSpendingFollowsTheTotalsRules();
    void statesOfTheMonth();
    void history();
    void percentAndOverAroundTheLimit_data();
    void percentAndOverAroundTheLimit();
    void crossingsAreToldOnce_data();
    void crossingsAreToldOnce();
    void watchFollowsModifyRemoveAndImport();
    void nothingWithoutBudgets();
};

// 午饭 on 1 and 31 December gives 30.005 + 0.005 = 30.010 for 三餐. The November entry, the income,
// the 不计收支 entry and the 记帐 note are left out. 瑞幸咖啡 reaches 咖啡 through the keyword rule, and 房租
// matches no rule.
void BudgetStatusTest::monthSpendingFollowsTheTotalsRules() {
    BudgetLedger l;
    QVERIFY(l.make({}, {entry("2026-12-01", "支出", "午饭", "30.005"), entry("2026-12-31", "支出", "午饭", "0.005"),
                        entry("2026-11-30", "支出", "午饭", "99"),     // last month
                        entry("2026-12-02", "收入", "午饭", "50"),     // income
                        entry("2026-12-02", "不计收支", "午饭", "50"), // no side
                        entry("2026-12-02", "支出", "记帐", "50"),     // a note
                        entry("2026-12-03", "支出", "瑞幸咖啡", "20"), entry("2026-12-03", "支出", "房租", "3000")}));
    MonthSpending spending;
    QVERIFY(SumMonthSpending(l.ledger, kToday, spending));
    const LedgerSetup& setup = l.ledger.setup();
    QCOMPARE(spending.spentOn(setup, kMeals).exactText(), QStringLiteral("30.010")); // every typed digit kept
    QCOMPARE(spending.spentOn(setup, kCoffee).toText(), QStringLiteral("20.00"));
    // 30.01 from 三餐 plus 20 from 咖啡; toText shows two digits while exactText keeps the typed ones.
    QCOMPARE(spending.spentOn(setup, kFood).toText(), QStringLiteral("50.01")); // a 大类 takes its 小类 in
    QCOMPARE(spending.spentOn(setup, kFun).toText(), QStringLiteral("0.00"));
    // 3000 uncategorized rent plus 50.01 of 餐饮; the 50 of the 记帐 note is not in it.
    QCOMPARE(spending.spentOn(setup, 0).toText(), QStringLiteral("3050.01")); // 未分类 counts in all expense
}

// Spent is 60 on 三餐 and 20 on 咖啡, so 餐饮 has 80 against 100, all expense 80 against 1000 (8 %), and
// 咖啡 20 against 15.
void BudgetStatusTest::statesOfTheMonth() {
    BudgetLedger l;
    QVERIFY(l.make({{1, kFood, QStringLiteral("100")}, {2, 0, QStringLiteral("1000")}, {3, kCoffee, QStringLiteral("15")}},
                   {entry("2026-12-01", "支出", "午饭", "60"), entry("2026-12-03", "支出", "咖啡", "20")}));
    MonthSpending spending;
    QVERIFY(SumMonthSpending(l.ledger, kToday, spending));
    const QList<BudgetState> states = BudgetStates(l.ledger.setup(), spending, kToday);
    QCOMPARE(states.size(), 3);
    // An empty name marks the all-expense budget; sub-category budgets are named parent/child.
    QCOMPARE(states[0].name, QString()); // all expense first
    QCOMPARE(states[0].percent, 8);
    QCOMPARE(states[1].name, u("餐饮"));
    QCOMPARE(states[1].left.toText(), QStringLiteral("20.00"));
    QCOMPARE(states[1].percent, 80);
    QVERIFY(!states[1].over());
    QCOMPARE(states[2].name, u("餐饮/咖啡"));
    QVERIFY(states[2].over());
    QCOMPARE(states[2].left.toText(), QStringLiteral("-5.00"));
    // The count includes today: from the 14th through the 31st is 18 days.
    QCOMPARE(states[2].daysLeft, 18); // the 14th to the 31st
}

// Three months are asked for, ending before kToday's month: December's 7 and the 2025 entry stay
// out.
void BudgetStatusTest::history() {
    BudgetLedger l;
    QVERIFY(l.make({{1, kFood, QStringLiteral("100")}, {2, 0, QStringLiteral("1000")}},
                   {entry("2026-10-05", "支出", "午饭", "10"), entry("2026-11-30", "支出", "咖啡", "20"),
                    entry("2026-11-01", "支出", "房租", "500"), entry("2026-12-01", "支出", "午饭", "7"),
                    entry("2025-11-01", "支出", "午饭", "7")}));
    BudgetHistory h;
    QVERIFY(SumBudgetHistory(l.ledger, kToday, 3, h));
    QCOMPARE(h.months, (QList<QDate>{QDate(2026, 9, 1), QDate(2026, 10, 1), QDate(2026, 11, 1)}));
    // The first index is the month. The second follows the budgets here: 0 is 餐饮 (0, 10, 20 by
    // month) and 1 is all expense, where November's 20 of coffee and 500 of rent make 520.
    QCOMPARE(h.spent[0][0].toText(), QStringLiteral("0.00"));
    QCOMPARE(h.spent[1][0].toText(), QStringLiteral("10.00"));
    QCOMPARE(h.spent[2][0].toText(), QStringLiteral("20.00"));
    QCOMPARE(h.spent[2][1].toText(), QStringLiteral("520.00"));
}

// The one definition, exact to the last typed digit: at the amount is 100 % and not over.
void BudgetStatusTest::percentAndOverAroundTheLimit_data() {
    QTest::addColumn<QString>("spent");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("over");
    // Percent is spent/limit rounded down (99.99 gives 99, 80.007/100.01 gives 79), a refund gives
    // 0, and over means strictly above the limit.
    QTest::newRow("nothing spent") << "0" << "100" << 0 << false;
    QTest::newRow("a cent below") << "99.99" << "100" << 99 << false;
    QTest::newRow("exactly at") << "100" << "100" << 100 << false;
    QTest::newRow("exactly at, other digits") << "100.000" << "100.00" << 100 << false;
    QTest::newRow("a cent over") << "100.01" << "100" << 100 << true;
    QTest::newRow("a thousandth over") << "100.001" << "100" << 100 << true;
    QTest::newRow("small amounts") << "0.29" << "0.01" << 2900 << true;
    // A double with a little slack would call this 100 %, while it is not at the amount.
    QTest::newRow("a hair below") << "99.99999999999" << "100" << 99 << false;
    QTest::newRow("80% of an odd amount") << "80.008" << "100.01" << 80 << false;
    QTest::newRow("just under 80%") << "80.007" << "100.01" << 79 << false;
    QTest::newRow("a refund") << "-5" << "100" << 0 << false;
    QTest::newRow("far over") << "1000000" << "1" << 100000000 << true;
}

void BudgetStatusTest::percentAndOverAroundTheLimit() {
    QFETCH(QString, spent);
    QFETCH(QString, limit);
    QFETCH(int, percent);
    QFETCH(bool, over);
    const MoneySum s = MoneySum::fromText(spent);
    const MoneySum l = MoneySum::fromText(limit);
    QCOMPARE(BudgetPercent(s, l), percent);
    QCOMPARE(BudgetOver(s, l), over);
    // Reached at a threshold agrees row by row with the percent, so both use the same exact
    // rounding.
    QCOMPARE(BudgetReached(s, l, 100), percent >= 100);
    QCOMPARE(BudgetReached(s, l, 80), percent >= 80);
    BudgetState state;
    state.spent = s;
    state.limit = l;
    QCOMPARE(state.over(), over);
    // The braces fill category 0, no name, threshold 100 and the two sums, so a crossing's over()
    // judges like a state's.
    QCOMPARE((BudgetCrossing{0, QString(), 100, s, l}.over()), over);
}

void BudgetStatusTest::crossingsAreToldOnce_data() {
    // One 100 budget on 三餐: 50 + 30 reaches exactly 80, and 120 passes both thresholds at once yet
    // tells only 100. 90, then −20, then 20 returns to 90, but 80 stays told for the month.
    QTest::addColumn<QStringList>("amounts"); // saved one after another, all 午饭 this month
    QTest::addColumn<QStringList>("told");    // "threshold" per save that told something, "-" otherwise
    QTest::newRow("below 80%") << QStringList{"10", "69.99"} << QStringList{"-", "-"};
    QTest::newRow("exactly 80% is past it") << QStringList{"50", "30"} << QStringList{"-", "80"};
    QTest::newRow("80 then 100") << QStringList{"85", "15"} << QStringList{"80", "100"};
    QTest::newRow("one save past both tells 100 only") << QStringList{"120", "5"} << QStringList{"100 over", "-"};
    QTest::newRow("a cent below the limit tells 80") << QStringList{"50", "49.99"} << QStringList{"-", "80"};
    QTest::newRow("exactly at the limit is 100, not over") << QStringList{"50", "50"} << QStringList{"-", "100"};
    QTest::newRow("a cent over") << QStringList{"50", "50.01"} << QStringList{"-", "100 over"};
    QTest::newRow("at the limit, then over") << QStringList{"100", "0.01"} << QStringList{"100", "100 over"};
    QTest::newRow("a refund and a new crossing are not told again")
        << QStringList{"90", "-20", "20"} << QStringList{"80", "-", "-"};
}

void BudgetStatusTest::crossingsAreToldOnce() {
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, told);
    BudgetLedger l;
    // The 500 of November is last month, so the watch starts December at nothing spent.
    QVERIFY(l.make({{1, kMeals, QStringLiteral("100")}}, {entry("2026-11-20", "支出", "午饭", "500")}));
    BudgetWatch watch(l.ledger);
    QStringList seen;
    // Each change reaches this callback. The reset is not an Appended change, so only saves add to
    // seen and it lines up with told.
    l.ledger.changes().subscribe([&](const LedgerChange& change) {
        const QList<BudgetCrossing> crossings = watch.after(change, kToday);
        // With a single budget, one save can cross at most one threshold.
        QVERIFY(crossings.size() <= 1);
        if (change.kind == LedgerChange::Kind::Appended)
            seen << (crossings.isEmpty() ? QStringLiteral("-")
                                         : QString::number(crossings.first().threshold) +
                                               (crossings.first().over() ? QStringLiteral(" over") : QString()));
        for (const BudgetCrossing& c : crossings)
            QCOMPARE(c.name, u("餐饮/三餐"));
    });
    LedgerInternal::announceReset(l.ledger); // as an open does: the watch starts from the ledger as it is
    for (const QString& amount : amounts)
        QCOMPARE(l.ledger.append(LedgerEntry{QStringLiteral("2026-12-10"), u("支出"), u("午饭"), amount, u("x")}),
                 LedgerStatus::Ok);
    QCOMPARE(seen, told);
}

// 餐饮 has a 100 budget, 娱乐 a 50 one, and the ledger starts with 10 on 午饭.
void BudgetStatusTest::watchFollowsModifyRemoveAndImport() {
    BudgetLedger l;
    QVERIFY(l.make({{1, kFood, QStringLiteral("100")}, {2, kFun, QStringLiteral("50")}},
                   {entry("2026-12-01", "支出", "午饭", "10")}));
    BudgetWatch watch(l.ledger);
    QList<BudgetCrossing> last;
    l.ledger.changes().subscribe([&](const LedgerChange& change) { last = watch.after(change, kToday); });
    LedgerInternal::announceReset(l.ledger);
    QVERIFY(last.isEmpty()); // already-spent money is no crossing

    // A modify that moves an entry into this month and up to 90 tells 80%.
    QCOMPARE(l.ledger.modify(1, entry("2026-12-01", "支出", "午饭", "90")), LedgerStatus::Ok);
    QCOMPARE(last.size(), 1);
    QCOMPARE(last.first().category, kFood);
    QCOMPARE(last.first().threshold, 80);
    QCOMPARE(last.first().spent.toText(), QStringLiteral("90.00"));
    // Removing it and importing two entries (one transaction, a reset) is seen through a new sum.
    QCOMPARE(l.ledger.remove({1}), LedgerStatus::Ok);
    QVERIFY(last.isEmpty());
    // 60 on 电影 puts 娱乐 over its 50, while 40 on 午饭 brings 餐饮 only to 40 %, so one crossing is
    // told.
    QCOMPARE(l.ledger.append({entry("2026-12-02", "支出", "电影", "60"), entry("2026-12-02", "支出", "午饭", "40")}),
             LedgerStatus::Ok);
    QCOMPARE(last.size(), 1);
    QCOMPARE(last.first().category, kFun);
    QCOMPARE(last.first().threshold, 100);
    // A new month starts the thresholds again.
    QCOMPARE(l.ledger.append(entry("2027-01-02", "支出", "电影", "60")), LedgerStatus::Ok);
    QVERIFY(last.isEmpty()); // told on 2026-12-14: January's entry is not this month's
    // The first watch stays subscribed and keeps setting last. The second judges by 3 January.
    BudgetWatch januaryWatch(l.ledger);
    QList<BudgetCrossing> january;
    l.ledger.changes().subscribe([&](const LedgerChange& c) { january = januaryWatch.after(c, QDate(2027, 1, 3)); });
    QCOMPARE(l.ledger.append(entry("2027-01-02", "支出", "电影", "1")), LedgerStatus::Ok);
    // January already has 61 on 娱乐, above its 50, but a watch's first look sets its start and
    // tells nothing.
    QVERIFY(january.isEmpty()); // the first look at January is its start line
    // 85 of 100 on 餐饮 in January crosses 80.
    QCOMPARE(l.ledger.append(entry("2027-01-03", "支出", "午饭", "85")), LedgerStatus::Ok);
    QCOMPARE(january.size(), 1);
    QCOMPARE(january.first().threshold, 80);
}

// With no budget at all, even 100000 on 午饭 tells nothing.
void BudgetStatusTest::nothingWithoutBudgets() {
    BudgetLedger l;
    QVERIFY(l.make({}, {}));
    BudgetWatch watch(l.ledger);
    int told = 0;
    l.ledger.changes().subscribe([&](const LedgerChange& change) { told += int(watch.after(change, kToday).size()); });
    LedgerInternal::announceReset(l.ledger);
    QCOMPARE(l.ledger.append(entry("2026-12-02", "支出", "午饭", "100000")), LedgerStatus::Ok);
    QCOMPARE(told, 0);
}

QTEST_GUILESS_MAIN(BudgetStatusTest)
#include "test_budget_status.moc"
