#include "ledger/views/category_statistics.h"
#include "ledger/book/ledger.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount,
                  const char* remark = "") {
    return {QString::fromUtf8(date), QString::fromUtf8(category), QString::fromUtf8(reason),
            QString::fromUtf8(amount), QString::fromUtf8(remark)};
}

const QList<LedgerEntry> kEntries{
    entry("2026-03-01", "支出", "午饭", "25.5"),          entry("2026-03-02", "支出", "午饭", "20"),
    entry("2026-03-02", "支出", "早餐", "6.5"),           entry("2026-03-03", "支出", "瑞幸咖啡", "18"),
    entry("2026-03-03", "支出", "下午茶", "30", "咖啡"),  entry("2026-03-04", "支出", "聚餐", "200"),
    entry("2026-03-05", "支出", "房东张三", "3000"),      entry("2026-04-01", "支出", "午饭", "22"),
    entry("2026-03-06", "收入", "工资", "8000"),          entry("2026-03-06", "收入", "午饭", "10"),
    entry("2026-03-07", "不计收支", "午饭", "99"),         entry("2026-03-07", "支出", "记帐", "1000"),
    entry("昨天", "支出", "咖啡", "12")};

// A new ledger (the default tree) with a few rules: 午饭 and 早餐 exactly under 餐饮/三餐, the
// keyword 咖啡 under 餐饮/咖啡饮品, 聚餐 exactly under 餐饮 itself, 工资 under 收入's 工资.
class Fixture {
public:
    Fixture() {
        const QString path = m_dir.filePath(QStringLiteral("l.edb"));
        // A new ledger is left open, with the default tree.
        m_ok = m_ledger.create(path) == LedgerStatus::Ok && m_ledger.setupAvailable();
        SetupChange change;
        change.putRules = {rule(CategoryKind::Expense, CategoryRule::Match::Exact, "午饭", "expense.food.meals"),
                           rule(CategoryKind::Expense, CategoryRule::Match::Exact, "早餐", "expense.food.meals"),
                           rule(CategoryKind::Expense, CategoryRule::Match::Keyword, "咖啡", "expense.food.drinks"),
                           rule(CategoryKind::Expense, CategoryRule::Match::Exact, "聚餐", "expense.food"),
                           rule(CategoryKind::Income, CategoryRule::Match::Exact, "工资", "income.salary")};
        m_ok = m_ok && m_ledger.changeSetup(change) == LedgerStatus::Ok;
    }

    bool ok() const { return m_ok; }
    // The sample entries in the ledger, summed.
    bool summed(const StatSelection& selection, CategoryStatistics& out, LedgerStatistics* sums = nullptr) {
        LedgerStatistics own;
        return m_ok && m_ledger.append(kEntries) == LedgerStatus::Ok &&
               SumStatistics(m_ledger, selection, sums ? *sums : own, out);
    }
    Ledger& ledger() { return m_ledger; }
    qint64 id(const char* identity) const {
        const Category* c = m_ledger.setup().byIdentity(QString::fromLatin1(identity));
        return c ? c->id : -1;
    }
    CategoryRule rule(CategoryKind kind, CategoryRule::Match match, const char* text, const char* identity) {
        return {m_ledger.newSetupId(SetupRules), kind, match, QString::fromUtf8(text), id(identity)};
    }

private:
    QTemporaryDir m_dir;
    Ledger m_ledger{KeyCost::FastForTests};
    bool m_ok = false;
};

// The tree as lines: "餐饮 52.50 4", with two spaces more per level.
void describe(const QList<CategoryRow>& rows, int depth, QStringList& out) {
    for (const CategoryRow& row : rows) {
        out << QStringLiteral("%1%2 %3 %4").arg(QString(depth * 2, u' '), row.label, row.amount.toText()).arg(row.count);
        describe(row.children, depth + 1, out);
    }
}

QStringList tree(Ledger& ledger, const CategoryStatistics& stats, CategoryKind kind) {
    QStringList out;
    describe(CategoryTree(stats, ledger.setup(), kind), 0, out);
    return out;
}

// Every row's figures are the sums of the rows below it.
bool rowsAddUp(const QList<CategoryRow>& rows) {
    for (const CategoryRow& row : rows) {
        if (row.children.isEmpty())
            continue;
        MoneySum amount;
        qint64 count = 0;
        for (const CategoryRow& child : row.children) {
            amount += child.amount;
            count += child.count;
        }
        if (!(amount == row.amount) || count != row.count || !rowsAddUp(row.children))
            return false;
    }
    return true;
}


} // namespace

class CategoryStatisticsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeOfCategoriesSubcategoriesAndReasons();
    void followsTheLedgerAndRefusesRuleChanges();
    void renamesAndMovesNeedNoNewSums();
    void ruleChangesMoveTheTouchedEntries_data();
    void ruleChangesMoveTheTouchedEntries();
    void monthsOfOneCategory();
};

void CategoryStatisticsTest::treeOfCategoriesSubcategoriesAndReasons() {
    Fixture f;
    CategoryStatistics byCategory;
    LedgerStatistics sums;
    QVERIFY(f.summed(StatSelection(), byCategory, &sums));
    // Largest first; reasons the rules put under the 大类 itself stand beside its 小类; a keyword
    // found in the remark counts; 不计收支 and 记帐 stay out, as from the totals.
    QCOMPARE(tree(f.ledger(), byCategory, CategoryKind::Expense),
             (QStringList{"未分类 3000.00 1", "  房东张三 3000.00 1", "餐饮 334.00 8", "  聚餐 200.00 1",
                          "  三餐 74.00 4", "    午饭 67.50 3", "    早餐 6.50 1", "  咖啡饮品 60.00 3",
                          "    下午茶 30.00 1", "    瑞幸咖啡 18.00 1", "    咖啡 12.00 1"}));
    // Rules are per kind: 午饭 as income is 未分类.
    QCOMPARE(tree(f.ledger(), byCategory, CategoryKind::Income),
             (QStringList{"工资 8000.00 1", "  工资 8000.00 1", "未分类 10.00 1", "  午饭 10.00 1"}));
    for (CategoryKind kind : {CategoryKind::Expense, CategoryKind::Income})
        QVERIFY(rowsAddUp(CategoryTree(byCategory, f.ledger().setup(), kind)));
    // Every 大类 together is the kind's total, as 按月 and 按原因 count it.
    MoneySum expense;
    for (const CategoryRow& row : CategoryTree(byCategory, f.ledger().setup(), CategoryKind::Expense))
        expense += row.amount;
    QVERIFY(expense == sums.total().expense);
    // The period chooses the entries: April's one lunch.
    const StatSelection april{PeriodRange(StatPeriod::ThisMonth, QDate(2026, 4, 9)), std::nullopt};
    QVERIFY(SumStatistics(f.ledger(), april, sums, byCategory));
    QCOMPARE(tree(f.ledger(), byCategory, CategoryKind::Expense),
             (QStringList{"餐饮 22.00 1", "  三餐 22.00 1", "    午饭 22.00 1"}));
}

// Sums kept by following the changes equal sums made again; a rule change is not followed but
// made again, and then puts old entries under their new category.
void CategoryStatisticsTest::followsTheLedgerAndRefusesRuleChanges() {
    Fixture f;
    const StatSelection selection{PeriodRange(StatPeriod::ThisYear, QDate(2026, 6, 1)), std::nullopt};
    LedgerStatistics sums;
    CategoryStatistics followed;
    QVERIFY(f.summed(selection, followed));
    QList<int> refusedKinds;
    f.ledger().changes().subscribe([&](const LedgerChange& change) {
        if (!FollowCategoryChange(followed, change, selection, f.ledger().categories())) {
            refusedKinds << int(change.kind);
            QVERIFY(SumStatistics(f.ledger(), selection, sums, followed));
        }
    });
    const auto sameAsAgain = [&] {
        LedgerStatistics s;
        CategoryStatistics again;
        return SumStatistics(f.ledger(), selection, s, again) && again == followed;
    };
    QCOMPARE(f.ledger().append(entry("2026-05-01", "支出", "咖啡豆", "88")), LedgerStatus::Ok);
    QVERIFY(sameAsAgain());
    QCOMPARE(f.ledger().modify(1, entry("2026-03-01", "支出", "房东张三", "25.5")), LedgerStatus::Ok);
    QVERIFY(sameAsAgain());
    QCOMPARE(f.ledger().remove({2, 4}), LedgerStatus::Ok);
    QVERIFY(sameAsAgain());
    QVERIFY(refusedKinds.isEmpty());

    SetupChange rent;
    rent.putRules = {f.rule(CategoryKind::Expense, CategoryRule::Match::Exact, "房东张三", "expense.housing.rent")};
    QCOMPARE(f.ledger().changeSetup(rent), LedgerStatus::Ok);
    QCOMPARE(refusedKinds, QList<int>{int(LedgerChange::Kind::SetupChanged)});
    QVERIFY(sameAsAgain());
    const QStringList rows = tree(f.ledger(), followed, CategoryKind::Expense);
    QCOMPARE(rows.first(), QStringLiteral("居住 3025.50 2"));
    QVERIFY(!rows.join(u'|').contains(QStringLiteral("未分类")));
}

void CategoryStatisticsTest::renamesAndMovesNeedNoNewSums() {
    Fixture f;
    CategoryStatistics byCategory;
    QVERIFY(f.summed(StatSelection(), byCategory));
    // 咖啡饮品 renamed and moved under 娱乐; 零食水果 deleted (its rules are none here).
    Category drinks = *f.ledger().setup().category(f.id("expense.food.drinks"));
    drinks.name = QString::fromUtf8("咖啡");
    drinks.parent = f.id("expense.fun");
    SetupChange change;
    change.putCategories = {drinks};
    change.dropCategories = {f.id("expense.food.snacks")};
    LedgerChange told;
    const int id = f.ledger().changes().subscribe([&](const LedgerChange& c) { told = c; });
    const QList<CategoryRule> rulesBefore = f.ledger().categories().rules();
    QCOMPARE(f.ledger().changeSetup(change), LedgerStatus::Ok);
    f.ledger().changes().unsubscribe(id);
    // Names decide too (a reason named as a category, the built-in lines of a default one), so a
    // change of the tree is followed as a rule change: only the entries those texts reach move.
    QVERIFY(!FollowCategoryChange(byCategory, told, StatSelection(), f.ledger().categories()));
    QVERIFY(FollowRuleChange(byCategory, f.ledger(), rulesBefore, StatSelection()));
    LedgerStatistics sums;
    QVERIFY(FollowChange(sums, told, StatSelection())); // no entry changed
    const QStringList rows = tree(f.ledger(), byCategory, CategoryKind::Expense);
    QVERIFY2(rows.contains(QStringLiteral("娱乐 60.00 3")), qPrintable(rows.join(u'|')));
    QVERIFY(rows.contains(QStringLiteral("  咖啡 60.00 3")));
    QVERIFY(rows.contains(QStringLiteral("餐饮 274.00 5")));

    // A category that is gone (its rules left behind) counts as 未分类.
    SetupChange drop;
    drop.dropCategories = {f.id("expense.food.meals")};
    QCOMPARE(f.ledger().changeSetup(drop), LedgerStatus::Ok);
    QVERIFY(tree(f.ledger(), byCategory, CategoryKind::Expense).contains(QStringLiteral("未分类 3074.00 5")));
}

void CategoryStatisticsTest::ruleChangesMoveTheTouchedEntries_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("followed"); // false: bytes cannot tell, the sums are made again
    QTest::addColumn<int>("touched");
    QTest::newRow("exact rule added") << 0 << true << 1;
    QTest::newRow("keyword added, found in a remark too") << 1 << true << 3;
    QTest::newRow("rule moved to another category, as a merge does") << 2 << true << 3;
    QTest::newRow("rule dropped") << 3 << true << 1;
    QTest::newRow("keyword with Latin letters") << 4 << false << 0;
    QTest::newRow("nothing of the rules") << 5 << true << 0;
}

// Following a rule change by the touched entries gives the sums a new pass gives.
void CategoryStatisticsTest::ruleChangesMoveTheTouchedEntries() {
    QFETCH(int, change);
    QFETCH(bool, followed);
    QFETCH(int, touched);
    Fixture f;
    const StatSelection selection{PeriodRange(StatPeriod::ThisYear, QDate(2026, 6, 1)), std::nullopt};
    CategoryStatistics stats;
    QVERIFY(f.summed(selection, stats));
    const QList<CategoryRule> before = f.ledger().categories().rules();
    SetupChange c;
    using M = CategoryRule::Match;
    const auto ruleOf = [&](const char* text) {
        for (const CategoryRule& r : before)
            if (r.origin == CategoryRule::Origin::User && r.text == QString::fromUtf8(text))
                return r;
        return CategoryRule();
    };
    switch (change) {
    case 0:
        c.putRules = {f.rule(CategoryKind::Expense, M::Exact, "房东张三", "expense.housing.rent")};
        break;
    case 1:
        c.putRules = {f.rule(CategoryKind::Expense, M::Keyword, "茶", "expense.fun"),
                      f.rule(CategoryKind::Expense, M::Keyword, "咖", "expense.fun")};
        break;
    case 2: {
        CategoryRule coffee = ruleOf("咖啡");
        coffee.category = f.id("expense.food.snacks");
        c.putRules = {coffee};
        break;
    }
    case 3:
        c.dropRules = {ruleOf("聚餐").id};
        break;
    case 4:
        c.putRules = {f.rule(CategoryKind::Expense, M::Keyword, "wifi", "expense.housing.phone")};
        break;
    default:
        c.putBudgets = {{f.ledger().newSetupId(SetupBudgets), 0, QStringLiteral("100")}};
    }
    QCOMPARE(f.ledger().changeSetup(c), LedgerStatus::Ok);
    QList<int> numbers;
    QCOMPARE(EntriesTouchedByRuleChange(f.ledger(), before, numbers), followed);
    QCOMPARE(int(numbers.size()), touched);
    QCOMPARE(FollowRuleChange(stats, f.ledger(), before, selection), followed);
    LedgerStatistics sums;
    CategoryStatistics again;
    QVERIFY(SumStatistics(f.ledger(), selection, sums, again));
    if (followed)
        QVERIFY(stats == again);
}

void CategoryStatisticsTest::monthsOfOneCategory() {
    Fixture f;
    CategoryStatistics byCategory;
    QVERIFY(f.summed(StatSelection(), byCategory));
    const auto months = [&](CategoryKind kind, qint64 category) {
        QStringList out;
        for (const auto& [key, amount] : CategoryMonths(byCategory, f.ledger().setup(), kind, category))
            out << MonthLabel(key) + u' ' + amount.toText();
        return out;
    };
    // A 大类 takes its 小类; an unreadable date is in no month.
    QCOMPARE(months(CategoryKind::Expense, f.id("expense.food")), (QStringList{"2026-03 300.00", "2026-04 22.00"}));
    QCOMPARE(months(CategoryKind::Expense, f.id("expense.food.meals")),
             (QStringList{"2026-03 52.00", "2026-04 22.00"}));
    QCOMPARE(months(CategoryKind::Expense, 0), QStringList{"2026-03 3000.00"});
    QCOMPARE(months(CategoryKind::Income, 0), QStringList{"2026-03 10.00"});
    QCOMPARE(months(CategoryKind::Expense, f.id("expense.medical")), QStringList{});
}

QTEST_GUILESS_MAIN(CategoryStatisticsTest)
#include "test_category_statistics.moc"
