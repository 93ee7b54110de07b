/*
 * Tests the category-editing calls, each of which reads a setup and returns a CategoryEdit holding
 * either an error or a SetupChange. Most tests apply that change to a copy of a small in-memory
 * setup with ApplySetupChange and inspect paths, rules and budgets. A refused edit must carry an
 * error and an empty change. The last three tests build a temporary ledger that holds only the
 * small setup, then check the uncategorised-reason tallies and how many reasons a deletion would
 * leave without a category. They also check that one setup change is reported once and
 * re-categorises stored entries. New ids come from a counter closure or from the ledger itself.
 */
#include "ledger/setup/category_edits.h"
#include "ledger/book/ledger.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = CategoryKind;
using Match = CategoryRule::Match;
using Error = CategoryEditError;

// A small tree: 餐饮 (三餐, 咖啡), 交通 (打车), 娱乐; 收入: 工资.
constexpr qint64 kFood = 1, kMeals = 2, kCoffee = 3, kTraffic = 4, kTaxi = 5, kFun = 6, kSalary = 7;

// Category fields are id, parent, kind, name and identity. A parent of 0 makes a 大类, and only 餐饮
// carries an identity, which addAndRename relies on.
LedgerSetup smallSetup() {
    LedgerSetup s;
    s.categories = {{kFood, 0, Kind::Expense, QString::fromUtf8("餐饮"), QStringLiteral("expense.food")},
                    {kMeals, kFood, Kind::Expense, QString::fromUtf8("三餐"), QString()},
                    {kCoffee, kFood, Kind::Expense, QString::fromUtf8("咖啡"), QString()},
                    {kTraffic, 0, Kind::Expense, QString::fromUtf8("交通"), QString()},
                    {kTaxi, kTraffic, Kind::Expense, QString::fromUtf8("打车"), QString()},
                    {kFun, 0, Kind::Expense, QString::fromUtf8("娱乐"), QString()},
                    {kSalary, 0, Kind::Income, QString::fromUtf8("工资"), QString()}};
    // Rule fields are id, kind, match, text and category. Rules 2 and 4 share the keyword 咖啡 for
    // different categories, and the merge and delete tests depend on that overlap.
    s.rules = {{1, Kind::Expense, Match::Exact, QString::fromUtf8("午饭"), kMeals},
               {2, Kind::Expense, Match::Keyword, QString::fromUtf8("咖啡"), kCoffee},
               {3, Kind::Expense, Match::Exact, QString::fromUtf8("滴滴"), kTaxi},
               {4, Kind::Expense, Match::Keyword, QString::fromUtf8("咖啡"), kFun},
               {5, Kind::Income, Match::Exact, QString::fromUtf8("工资"), kSalary}};
    // 餐饮 has 1500 and 咖啡 has 200, while 三餐 has no budget, so a merge of 咖啡 into 三餐 can hand its
    // budget over.
    s.budgets = {{1, kFood, QStringLiteral("1500")}, {2, kCoffee, QStringLiteral("200")}};
    return s;
}

// The count lives in a shared_ptr, so every copy of the returned NewSetupId draws from one
// sequence: counter(50) yields 50, 51 and so on, whatever SetupPart is asked for.
NewSetupId counter(qint64 from = 100) {
    auto next = std::make_shared<qint64>(from);
    return [next](SetupPart) { return (*next)++; };
}

// The edit is applied to a copy, so one starting setup can be tried against several edits in turn.
LedgerSetup applied(const LedgerSetup& setup, const CategoryEdit& edit) {
    LedgerSetup after = setup;
    ApplySetupChange(after, edit.change);
    return after;
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Fields are date, category (the entry's kind text), reason, amount and remark. The amount is read
// as Latin-1.
LedgerEntry entry(const char* category, const char* reason, const char* amount, const char* remark = "x") {
    return {QStringLiteral("2026-12-01"), u(category), u(reason), QString::fromLatin1(amount), u(remark)};
}

// A ledger on a temporary file holding the small setup (and no other) and some entries.
struct SetupLedger {
    QTemporaryDir dir;
    Ledger ledger{KeyCost::FastForTests};
    // Returns false as soon as create, open or append gives a status other than Ok.
    bool make(const QList<LedgerEntry>& entries) {
        const QString path = dir.filePath(QStringLiteral("l.edb"));
        if (ledger.create(path) != LedgerStatus::Ok || ledger.open(path, QString()) != LedgerStatus::Ok)
            return false;
        // Every category and rule the new ledger starts with is dropped, so the small setup's ids
        // 1–7 stand alone.
        SetupChange change;
        for (const Category& c : ledger.setup().categories)
            change.dropCategories.append(c.id);
        for (const CategoryRule& r : ledger.setup().rules)
            change.dropRules.append(r.id);
        const LedgerSetup s = smallSetup();
        change.putCategories = s.categories;
        change.putRules = s.rules;
        change.putBudgets = s.budgets;
        // The entries and the setup replacement are written by one append call.
        return ledger.append(entries, change) == LedgerStatus::Ok;
    }
};

} // namespace

class CategoryEditsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data();
    void refusals();
    void addAndRename();
    void move();
    void mergeGivesRulesAndBudget();
    void mergeOfTopCategories();
    void deleteTakesSubcategoriesRulesAndBudgets();
    void rulesAndAssignments();
    void budgets();
    void uncategorisedReasonsBiggestFirst();
    void deletionCountsReasonsFallingBack();
    void oneTransactionReCategorisesOldEntries();
};

// Each row carries an index into the results array in refusals() and the error expected for that
// call.
void CategoryEditsTest::refusals_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("expected");
    // edit: the row's number picks the call in refusals()
    QTest::newRow("blank name") << 0 << int(Error::EmptyName);
    QTest::newRow("slash in a name") << 1 << int(Error::BadName);
    QTest::newRow("未分类 is no name") << 2 << int(Error::BadName);
    QTest::newRow("a sibling has the name") << 3 << int(Error::NameTaken);
    // The trailing space must not make 咖啡 differ from the existing sibling 咖啡.
    QTest::newRow("rename to a sibling's name") << 4 << int(Error::NameTaken);
    QTest::newRow("a 小类 under a 收入 大类") << 5 << int(Error::KindsDiffer);
    // 餐饮 has 三餐 and 咖啡 below it, so it cannot be moved under 交通 and become a 小类 itself.
    QTest::newRow("a 大类 with 小类 cannot become one") << 6 << int(Error::HasSubcategories);
    QTest::newRow("merge into its own 小类") << 7 << int(Error::SameCategory);
    QTest::newRow("merge across kinds") << 8 << int(Error::KindsDiffer);
    QTest::newRow("a rule without text") << 9 << int(Error::EmptyText);
    QTest::newRow("a budget of letters") << 10 << int(Error::BadAmount);
    QTest::newRow("a budget of zero") << 11 << int(Error::BadAmount);
    QTest::newRow("a budget on income") << 12 << int(Error::NotExpense);
    QTest::newRow("a category that is gone") << 13 << int(Error::NotFound);
}

void CategoryEditsTest::refusals() {
    QFETCH(int, edit);
    QFETCH(int, expected);
    const LedgerSetup s = smallSetup();
    const NewSetupId id = counter();
    // All fourteen edits are built on every run, and only the one indexed by the row is checked.
    // The order must therefore match the row numbers 0–13.
    const CategoryEdit results[] = {
        AddCategory(s, Kind::Expense, 0, QStringLiteral("  "), id),
        AddCategory(s, Kind::Expense, 0, u("餐/饮"), id),
        RenameCategory(s, kFun, u("未分类")),
        AddCategory(s, Kind::Expense, kFood, u("咖啡"), id),
        RenameCategory(s, kMeals, u("咖啡 ")),
        AddCategory(s, Kind::Expense, kSalary, u("奖金"), id),
        MoveCategory(s, kFood, kTraffic),
        MergeCategory(s, kFood, kMeals),
        MergeCategory(s, kFun, kSalary),
        AddRule(s, Kind::Expense, Match::Keyword, QStringLiteral(" "), kFun, id),
        SetBudget(s, kFun, QStringLiteral("abc"), id),
        SetBudget(s, kFun, QStringLiteral("0.00"), id),
        SetBudget(s, kSalary, QStringLiteral("100"), id),
        RenameCategory(s, 99, u("新")),
    };
    QCOMPARE(int(results[edit].error), expected);
    // A refusal carries no change, so applying it would leave the setup as it was.
    QVERIFY(results[edit].change.isEmpty());
}

void CategoryEditsTest::addAndRename() {
    const LedgerSetup s = smallSetup();
    // The surrounding spaces are trimmed, and counter(50) makes 50 the new id, so the path becomes
    // 餐饮/零食.
    const CategoryEdit added = AddCategory(s, Kind::Expense, kFood, u(" 零食 "), counter(50));
    QVERIFY(added.ok());
    const LedgerSetup after = applied(s, added);
    QCOMPARE(after.categoryPath(50), u("餐饮/零食"));
    // The same name is fine under another 大类 and in the other kind.
    QVERIFY(AddCategory(s, Kind::Expense, kTraffic, u("三餐"), counter()).ok());
    QVERIFY(AddCategory(s, Kind::Income, 0, u("餐饮"), counter()).ok());

    const LedgerSetup renamed = applied(s, RenameCategory(s, kFood, u("吃喝")));
    QCOMPARE(renamed.categoryPath(kMeals), u("吃喝/三餐"));
    // A renamed default keeps its identity.
    QCOMPARE(renamed.byIdentity(QStringLiteral("expense.food"))->name, u("吃喝"));
}

void CategoryEditsTest::move() {
    const LedgerSetup s = smallSetup();
    // Moving to parent 0 makes a 大类, and topOf then returns the category itself.
    LedgerSetup after = applied(s, MoveCategory(s, kTaxi, kFood));
    QCOMPARE(after.categoryPath(kTaxi), u("餐饮/打车"));
    after = applied(s, MoveCategory(s, kCoffee, 0));
    QCOMPARE(after.categoryPath(kCoffee), u("咖啡"));
    QCOMPARE(after.topOf(kCoffee), kCoffee);
    // 娱乐 has no 小类, so unlike 餐饮 in the refusals it may become one.
    after = applied(s, MoveCategory(s, kFun, kTraffic));
    QCOMPARE(after.categoryPath(kFun), u("交通/娱乐"));
    // The rules stay with the moved category.
    QCOMPARE(after.exactRule(Kind::Expense, u("滴滴"))->category, kTaxi);
}

void CategoryEditsTest::mergeGivesRulesAndBudget() {
    const LedgerSetup s = smallSetup();
    // 咖啡 disappears and its rules point to 三餐. 瑞幸咖啡 now meets two 咖啡 keywords: rule 2 (now 三餐) and
    // rule 4 (娱乐). The older rule 2 wins, which gives 三餐.
    const CategoryEdit merged = MergeCategory(s, kCoffee, kMeals);
    QVERIFY(merged.ok());
    const LedgerSetup after = applied(s, merged);
    QVERIFY(!after.category(kCoffee));
    const CategoryResolver rules(after.rules);
    QCOMPARE(rules.categoryOf(Kind::Expense, u("瑞幸咖啡"), QString()), kMeals);
    // 三餐 had no budget: 咖啡's goes to it.
    QCOMPARE(after.budgets.size(), 2);
    QVERIFY(std::any_of(after.budgets.begin(), after.budgets.end(),
                        [](const Budget& b) { return b.category == kMeals && b.amount == QStringLiteral("200"); }));
}

void CategoryEditsTest::mergeOfTopCategories() {
    LedgerSetup s = smallSetup();
    // A second 咖啡 (id 8) under 交通 is given an exact rule and a keyword twin of rule 2. Merging 交通
    // into 餐饮 then brings two 咖啡 under one parent.
    s.categories.append({8, kTraffic, Kind::Expense, u("咖啡"), QString()});
    s.rules.append({6, Kind::Expense, Match::Exact, u("星巴克"), 8});
    s.rules.append({7, Kind::Expense, Match::Keyword, u("咖啡"), kFood});
    s.rules.append({9, Kind::Expense, Match::Keyword, u("咖啡"), 8});
    const LedgerSetup after = applied(s, MergeCategory(s, kTraffic, kFood));
    QVERIFY(!after.category(kTraffic));
    QCOMPARE(after.categoryPath(kTaxi), u("餐饮/打车")); // moved under the heir
    QVERIFY(!after.category(8));                          // joined the heir's own 咖啡
    // The 星巴克 rule, which pointed at 8, now points at the 咖啡 it joined.
    QCOMPARE(after.exactRule(Kind::Expense, u("星巴克"))->category, kCoffee);
    // Twin keyword rules of one category: the older one stays.
    int coffeeKeywords = 0;
    for (const CategoryRule& r : after.rules)
        coffeeKeywords += r.match == Match::Keyword && r.text == u("咖啡") && r.category == kCoffee;
    QCOMPARE(coffeeKeywords, 1);
    // 餐饮 keeps its own budget; 咖啡 (the heir) keeps its own too.
    QCOMPARE(after.budgets.size(), 2);
}

void CategoryEditsTest::deleteTakesSubcategoriesRulesAndBudgets() {
    const LedgerSetup s = smallSetup();
    // Deleting 餐饮 takes 三餐 and 咖啡 with it, along with the rules aimed at them (午饭, keyword 咖啡 rule
    // 2) and both budgets. Rule 4 still sends 咖啡 to 娱乐, and 交通's branch is untouched.
    const LedgerSetup after = applied(s, DeleteCategory(s, kFood));
    for (qint64 id : {kFood, kMeals, kCoffee})
        QVERIFY(!after.category(id));
    QVERIFY(after.budgets.isEmpty());
    QVERIFY(!after.exactRule(Kind::Expense, u("午饭")));
    const CategoryResolver rules(after.rules);
    QCOMPARE(rules.categoryOf(Kind::Expense, u("咖啡"), QString()), kFun); // 娱乐's own keyword stays
    QCOMPARE(after.categoryPath(kTaxi), u("交通/打车"));
}

void CategoryEditsTest::rulesAndAssignments() {
    const LedgerSetup s = smallSetup();
    // A second exact rule for 午饭 replaces the first, keeping its id (its age).
    CategoryEdit edit = AddRule(s, Kind::Expense, Match::Exact, u("午饭"), kFun, counter());
    QCOMPARE(edit.change.putRules.size(), 1);
    QCOMPARE(edit.change.putRules.first().id, qint64(1));
    // Refused, since 娱乐 is an expense category and the rule is for income.
    QVERIFY(!AddRule(s, Kind::Income, Match::Exact, u("午饭"), kFun, counter()).ok());

    // 滴滴 already has rule 3, which is re-pointed to 三餐. Only 早餐 and 晚饭 get new rules, so the rule
    // count grows by 2.
    edit = AssignReasons(s, Kind::Expense, {u("早餐"), u("晚饭"), u("滴滴")}, kMeals, counter(40));
    QVERIFY(edit.ok());
    const LedgerSetup after = applied(s, edit);
    for (const char* reason : {"早餐", "晚饭", "滴滴"})
        QCOMPARE(after.exactRule(Kind::Expense, u(reason))->category, kMeals);
    QCOMPARE(after.rules.size(), s.rules.size() + 2);

    const LedgerSetup dropped = applied(s, DropRule(s, 3));
    QVERIFY(!dropped.exactRule(Kind::Expense, u("滴滴")));
    QCOMPARE(int(DropRule(s, 77).error), int(Error::NotFound));
}

void CategoryEditsTest::budgets() {
    const LedgerSetup s = smallSetup();
    // 餐饮 already has a budget, so its amount is replaced and the count stays at 2.
    LedgerSetup after = applied(s, SetBudget(s, kFood, QStringLiteral("1800.50"), counter()));
    QCOMPARE(after.budgets.size(), 2);
    QCOMPARE(after.budgets.first().amount, QStringLiteral("1800.50"));
    // A budget on category 0 is accepted and added as a third.
    after = applied(s, SetBudget(s, 0, QStringLiteral("5000"), counter(9)));
    QCOMPARE(after.budgets.size(), 3);
    // An empty amount removes 咖啡's budget, leaving only 餐饮's.
    after = applied(s, SetBudget(s, kCoffee, QString(), counter()));
    QCOMPARE(after.budgets.size(), 1);
}

void CategoryEditsTest::uncategorisedReasonsBiggestFirst() {
    SetupLedger l;
    // 午饭 has an exact rule, and 下午 is caught through its remark by the keyword 咖啡. 不计收支 and 记帐 are
    // left out. That leaves 房租 3000, 奖金 500 and 早餐 8+7.5=15.50, ordered by total.
    QVERIFY(l.make({entry("支出", "房租", "3000"), entry("支出", "早餐", "8"), entry("支出", "早餐", "7.5"),
                    entry("支出", "午饭", "30"), entry("收入", "奖金", "500"), entry("不计收支", "转账", "9999"),
                    entry("支出", "记帐", "1"), entry("支出", "下午", "20", "一杯咖啡")}));
    QList<ReasonTally> reasons;
    QVERIFY(UncategorisedReasons(l.ledger, reasons));
    QStringList names;
    for (const ReasonTally& r : reasons)
        names << r.reason;
    QCOMPARE(names, (QStringList{u("房租"), u("奖金"), u("早餐")}));
    QCOMPARE(reasons[2].count, 2);
    QCOMPARE(reasons[2].total.toText(), QStringLiteral("15.50"));
    QCOMPARE(int(reasons[1].kind), int(Kind::Income));
}

void CategoryEditsTest::deletionCountsReasonsFallingBack() {
    SetupLedger l;
    QVERIFY(l.make({entry("支出", "午饭", "30"), entry("支出", "咖啡豆", "60"), entry("支出", "午饭", "25"),
                    entry("支出", "滴滴", "20"), entry("收入", "工资", "9000")}));
    // 午饭 and 咖啡豆 lose 餐饮; 咖啡豆 still meets 娱乐's keyword, so one reason falls back.
    QCOMPARE(ReasonsFallingToUncategorised(l.ledger, DeleteCategory(l.ledger.setup(), kFood).change), 1);
    QCOMPARE(ReasonsFallingToUncategorised(l.ledger, DeleteCategory(l.ledger.setup(), kTraffic).change), 1);
    QCOMPARE(ReasonsFallingToUncategorised(l.ledger, DeleteCategory(l.ledger.setup(), kFun).change), 0);
}

void CategoryEditsTest::oneTransactionReCategorisesOldEntries() {
    SetupLedger l;
    QVERIFY(l.make({entry("支出", "早餐", "8"), entry("支出", "早饭", "9")}));
    int setupReports = 0;
    // Only SetupChanged reports are counted.
    l.ledger.changes().subscribe([&](const LedgerChange& c) { setupReports += c.kind == LedgerChange::Kind::SetupChanged; });
    // Ids are drawn from the ledger itself, so new rules cannot reuse ids it already holds.
    const CategoryEdit edit = AssignReasons(l.ledger.setup(), Kind::Expense, {u("早餐"), u("早饭")}, kMeals,
                                            [&](SetupPart part) { return l.ledger.newSetupId(part); });
    QCOMPARE(l.ledger.changeSetup(edit.change), LedgerStatus::Ok);
    QCOMPARE(setupReports, 1);
    // Entries stored before the change resolve through the new rules, so no uncategorised reason
    // is left.
    QCOMPARE(l.ledger.categoryOf(entry("支出", "早餐", "8")), kMeals);
    QCOMPARE(l.ledger.categoryOf(entry("支出", "早饭", "9")), kMeals);
    QList<ReasonTally> reasons;
    QVERIFY(UncategorisedReasons(l.ledger, reasons));
    QVERIFY(reasons.isEmpty());
}

QTEST_GUILESS_MAIN(CategoryEditsTest)
#include "test_category_edits.moc"
