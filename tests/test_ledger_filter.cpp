/*
 * Checks LedgerFilter against single entries and against a whole ledger, covering keyword, kind,
 * date range, exact amount bounds and tree categories. Each `_data` slot builds a table of rows;
 * Qt Test then runs the slot of the same name once per row, fetching the columns by name.
 * treeSetup gives the tree-category tests one fixed category tree with its rules. The last two
 * tests work on a real ledger file: one reads it entry by entry and collects matching record
 * numbers, the other makes category choices from the ledger's own setup.
 */
#include "ledger/book/ledger.h"
#include "ledger/views/ledger_filter.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The remark defaults to empty because most rows here only need date, category, reason and amount.
LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount,
                  const char* remark = "") {
    return {QString::fromUtf8(date), QString::fromUtf8(category), QString::fromUtf8(reason),
            QString::fromUtf8(amount), QString::fromUtf8(remark)};
}

// Lets a table row write an amount bound as a UTF-8 literal, passing it straight to
// MoneySum::fromText.
std::optional<MoneySum> money(const char* text) {
    return MoneySum::fromText(QString::fromUtf8(text));
}

// The default tree, with 午饭 exactly under 餐饮/三餐, the keyword 咖啡 under 餐饮/咖啡饮品 and
// 房租 under a category that is gone; 工资 as income under 工资.
LedgerSetup treeSetup() {
    LedgerSetup setup;
    // The id lambda dereferences byIdentity's result without a check, so every identity named
    // below must exist in this default tree. Rule 3 points at 999, an id the tree does not hold;
    // this is how rules to a removed category are tested.
    setup.categories = DefaultCategories(1);
    const auto id = [&](const char* identity) { return setup.byIdentity(QString::fromLatin1(identity))->id; };
    using M = CategoryRule::Match;
    setup.rules = {{1, CategoryKind::Expense, M::Exact, QString::fromUtf8("午饭"), id("expense.food.meals")},
                   {2, CategoryKind::Expense, M::Keyword, QString::fromUtf8("咖啡"), id("expense.food.drinks")},
                   {3, CategoryKind::Expense, M::Exact, QString::fromUtf8("房租"), 999},
                   {4, CategoryKind::Income, M::Exact, QString::fromUtf8("工资"), id("income.salary")}};
    return setup;
}

} // namespace

// Both types are table columns, so they must be registered metatypes for addColumn and QFETCH to
// accept them.
Q_DECLARE_METATYPE(LedgerEntry)
Q_DECLARE_METATYPE(LedgerFilter)

class LedgerFilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matches_data();
    void matches();
    void amountRangeIsExact_data();
    void amountRangeIsExact();
    void defaultFilterIsOff();
    void numericAmounts_data();
    void numericAmounts();
    void matchesTheLedgerEntryByEntry();
    void treeCategory_data();
    void treeCategory();
    void treeCategoryChoice();
};

void LedgerFilterTest::matches_data() {
    QTest::addColumn<LedgerFilter>("filter");
    QTest::addColumn<LedgerEntry>("entry");
    QTest::addColumn<bool>("expected");

    // A single entry serves many rows: Latin and Chinese text in the reason, a remark with Latin
    // letters, and a two-decimal amount whose text contains "3.5".
    const LedgerEntry lunch = entry("2026-03-14", "支出", "Lunch 午饭", "23.50", "和同事 KFC");
    const auto keyword = [](const char* text) {
        LedgerFilter f;
        f.keyword = QString::fromUtf8(text);
        return f;
    };
    // Keyword rows show the search folds Latin case and looks at date, reason, amount and remark,
    // but not the category. Full-width letters do not fold to ASCII ones.
    QTest::newRow("keyword in reason, other case") << keyword("LUNCH") << lunch << true;
    QTest::newRow("Chinese keyword in reason") << keyword("午饭") << lunch << true;
    QTest::newRow("keyword in remark") << keyword("kfc") << lunch << true;
    QTest::newRow("keyword in date text") << keyword("03-14") << lunch << true;
    QTest::newRow("keyword in amount text") << keyword("3.5") << lunch << true;
    QTest::newRow("keyword not in category") << keyword("支出") << lunch << false;
    QTest::newRow("keyword nowhere") << keyword("晚饭") << lunch << false;
    QTest::newRow("full-width letters are not Latin") << keyword("ＬＵＮＣＨ") << lunch << false;

    const auto category = [](CategoryChoice c) {
        LedgerFilter f;
        f.category = c;
        return f;
    };
    QTest::newRow("income") << category(CategoryChoice::Income) << entry("2026-01-01", "收入", "工资", "1") << true;
    QTest::newRow("income is not expense") << category(CategoryChoice::Expense) << entry("2026-01-01", "收入", "工资", "1") << false;
    // Other takes any category that is not exactly one of the two known ones: a trailing blank or
    // an empty category both count.
    QTest::newRow("other: near-miss category") << category(CategoryChoice::Other) << entry("2026-01-01", "收入 ", "x", "1") << true;
    QTest::newRow("other: empty category") << category(CategoryChoice::Other) << entry("2026-01-01", "", "x", "1") << true;
    QTest::newRow("other excludes expense") << category(CategoryChoice::Other) << lunch << false;

    LedgerFilter closed;
    closed.fromDate = QDate(2026, 3, 1);
    closed.toDate = QDate(2026, 3, 14);
    // Both date bounds are inclusive. A date written in the Chinese year-month-day form is read. A
    // date that cannot be read fails any bound instead of being treated as some default date.
    QTest::newRow("closed range, last day inside") << closed << lunch << true;
    QTest::newRow("closed range, day after") << closed << entry("2026-03-15", "支出", "x", "1") << false;
    QTest::newRow("closed range, Chinese date form") << closed << entry("2026年3月1日", "支出", "x", "1") << true;
    QTest::newRow("closed range, unreadable date") << closed << entry("昨天", "支出", "x", "1") << false;
    LedgerFilter openEnd;
    openEnd.fromDate = QDate(2026, 3, 14);
    QTest::newRow("from only, same day") << openEnd << lunch << true;
    QTest::newRow("from only, before") << openEnd << entry("2025-12-31", "支出", "x", "1") << false;
    QTest::newRow("from only, unreadable date never in 2000") << openEnd << entry("", "支出", "x", "1") << false;
    LedgerFilter openStart;
    openStart.toDate = QDate(2000, 1, 1);
    // This row would pass if an unreadable date were stored as 2000-01-01. The next row shows the
    // real date does pass.
    QTest::newRow("to only, unreadable date is not 2000-01-01") << openStart << entry("abc", "支出", "x", "1") << false;
    QTest::newRow("to only, real 2000-01-01") << openStart << entry("2000-01-01", "支出", "x", "1") << true;

    LedgerFilter amounts;
    amounts.minAmount = money("10");
    amounts.maxAmount = money("23.5");
    // Amount bounds are inclusive. "10." reads as 10. Text that is not purely a number, or that
    // has text after the number, fails the range.
    QTest::newRow("amount at the upper bound") << amounts << lunch << true;
    QTest::newRow("amount a cent above") << amounts << entry("2026-01-01", "支出", "x", "23.51") << false;
    QTest::newRow("amount at the lower bound, typed 10.") << amounts << entry("2026-01-01", "支出", "x", "10.") << true;
    QTest::newRow("non-numeric amount") << amounts << entry("2026-01-01", "支出", "x", "十元") << false;
    QTest::newRow("number then text") << amounts << entry("2026-01-01", "支出", "x", "12元") << false;
    QTest::newRow("empty amount") << amounts << entry("2026-01-01", "支出", "x", "") << false;
    LedgerFilter negative;
    negative.maxAmount = money("0");
    QTest::newRow("negative amount under zero") << negative << entry("2026-01-01", "支出", "x", "-5") << true;
    QTest::newRow("non-numeric is not zero") << negative << entry("2026-01-01", "支出", "x", "abc") << false;
    // An immediately called lambda builds this filter inside the row. The bound compares exactly,
    // so 0.1 is above 0.09999.
    QTest::newRow("exact: 0.1 beyond max 0.09999") << [] {
        LedgerFilter f;
        f.maxAmount = money("0.09999");
        return f;
    }() << entry("2026-01-01", "支出", "x", "0.1") << false;

    LedgerFilter all = keyword("饭");
    all.category = CategoryChoice::Expense;
    all.fromDate = QDate(2026, 3, 1);
    all.minAmount = money("20");
    QTest::newRow("every condition holds") << all << lunch << true;
    // This row meets the keyword, kind and date conditions; only 19.99 below the minimum of 20
    // makes it fail.
    QTest::newRow("one condition fails") << all << entry("2026-03-20", "支出", "晚饭", "19.99") << false;
}

void LedgerFilterTest::matches() {
    QFETCH(LedgerFilter, filter);
    QFETCH(LedgerEntry, entry);
    QFETCH(bool, expected);
    // Every row sets at least one condition. This check keeps a row from passing only because the
    // filter is off.
    QVERIFY(filter.isActive());
    QCOMPARE(filter.matches(entry), expected);
}

void LedgerFilterTest::amountRangeIsExact_data() {
    // The amount box takes any number of digits; at 17 significant digits and beyond, neighbouring
    // amounts read as the same double, so only an exact comparison keeps them apart.
    QTest::addColumn<QString>("minAmount"); // empty: no bound
    QTest::addColumn<QString>("maxAmount");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("expected");
    // The text is "0." followed by 400 zeros and a 1, which is 10^-401. Its value is far below
    // what a double can hold, so only exact decimal comparison sets it apart from 0.
    const QString tiny = QStringLiteral("0.") + QString(400, u'0') + u'1';
    QTest::newRow("17 digits, just above max") << "" << "1.0000000000000002" << "1.0000000000000003" << false;
    QTest::newRow("17 digits, at max") << "" << "1.0000000000000002" << "1.00000000000000020" << true;
    QTest::newRow("17 digits, just under min") << "100000000000000.02" << "" << "100000000000000.01" << false;
    QTest::newRow("18 digits, a cent under min") << "1234567890123456.79" << "" << "1234567890123456.78" << false;
    QTest::newRow("18 digits, at min") << "1234567890123456.79" << "" << "1234567890123456.790" << true;
    QTest::newRow("21 digits, one above max") << "" << "99999999999999999999" << "100000000000000000000" << false;
    QTest::newRow("21 digits, inside both") << "99999999999999999999" << "100000000000000000000"
                                            << "99999999999999999999.5" << true;
    QTest::newRow("10^-401 is above max 0") << "" << "0" << tiny << false;
    QTest::newRow("-10^-401 is under min 0") << "0" << "" << QString(u'-' + tiny) << false;
    // Here there are 399 zeros before the 1, making the maximum 10^-400: ten times the amount.
    QTest::newRow("10^-401 inside [0, 10^-400]") << "0" << QStringLiteral("0.") + QString(399, u'0') + u'1'
                                                 << tiny << true;
    // 9007199254740993 is odd and above 2^53, so it has no exact double. Only an exact comparison
    // puts 9007199254740992 below it.
    QTest::newRow("min above 2^53, odd amount under it") << "9007199254740993" << "" << "9007199254740992"
                                                         << false;
}

void LedgerFilterTest::amountRangeIsExact() {
    QFETCH(QString, minAmount);
    QFETCH(QString, maxAmount);
    QFETCH(QString, amount);
    QFETCH(bool, expected);
    LedgerFilter filter;
    if (!minAmount.isEmpty())
        filter.minAmount = MoneySum::fromText(minAmount);
    if (!maxAmount.isEmpty())
        filter.maxAmount = MoneySum::fromText(maxAmount);
    // Only the amount changes between rows, so the amount bounds alone decide the result.
    QCOMPARE(filter.matches(LedgerEntry{"2026-12-13", "支出", "导入", amount, ""}), expected);
}

void LedgerFilterTest::defaultFilterIsOff() {
    LedgerFilter f;
    QVERIFY(!f.isActive());
    // A default filter matches even an entry whose fields are all empty.
    QVERIFY(f.matches(entry("", "", "", "")));
    f.category = CategoryChoice::All;
    f.keyword = QString();
    QVERIFY(!f.isActive());
    // The keyword is not trimmed: a single blank already turns the filter on.
    f.keyword = QStringLiteral(" ");
    QVERIFY(f.isActive());
}

void LedgerFilterTest::numericAmounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    // Leading zeros, a trailing point, a minus sign and surrounding blanks are all accepted. An
    // empty text, a lone sign, an exponent, letters and a lone point are refused.
    QTest::newRow("whole") << "12" << true;
    QTest::newRow("cents") << "0012.50" << true;
    QTest::newRow("trailing point") << "3." << true;
    QTest::newRow("negative") << "-25.5" << true;
    QTest::newRow("blanks around") << " 7 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign only") << "-" << false;
    QTest::newRow("exponent") << "1e5" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("point only") << "." << false;
}

void LedgerFilterTest::numericAmounts() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumericAmount(text), numeric);
}

// The ledger read entry by entry into one reused entry gives every entry as it reads alone, long
// texts after short ones and short after long included; the matches come newest first.
void LedgerFilterTest::matchesTheLedgerEntryByEntry() {
    QTemporaryDir dir;
    Ledger ledger(KeyCost::FastForTests);
    QCOMPARE(ledger.create(dir.filePath(QStringLiteral("l.edb"))), LedgerStatus::Ok);
    QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.edb")), QString()), LedgerStatus::Ok);
    // The texts vary in length, including a long remark and characters beyond the Basic
    // Multilingual Plane, and there is an all-empty entry. Reading them into one reused entry
    // shows that each read replaces every field, so no text from an earlier entry is left behind.
    const QList<LedgerEntry> entries{
        entry("2026-03-01", "支出", "午饭", "23.50", "公司楼下"),
        entry("2026-03-02", "支出", "Lunch 𠀀𠀁 饭", "8", "a long remark, longer than any other text here"),
        entry("", "", "", "", ""),
        entry("2026-03-04", "收入", "工资", "8000", "€ 与 ©"),
        entry("昨天", "支出", "晚饭", "19.99", "x"),
    };
    QCOMPARE(ledger.append(entries), LedgerStatus::Ok);
    LedgerEntry reused;
    for (int n = 1; n <= entries.size(); ++n) {
        // Record numbers run from 1 to the count. Each read must equal both the appended entry and
        // the one entry() returns.
        QVERIFY(ledger.readEntry(n, reused));
        QCOMPARE(reused, entries[n - 1]);
        QCOMPARE(reused, *ledger.entry(n));
    }
    // Numbers 0 and count + 1 are outside the ledger and must fail.
    QVERIFY(!ledger.readEntry(0, reused));
    QVERIFY(!ledger.readEntry(int(entries.size()) + 1, reused));

    LedgerFilter meal;
    meal.keyword = QString::fromUtf8("饭");
    // Entries 1, 2 and 5 contain the keyword in their reasons; the result lists them newest first.
    QCOMPARE(MatchingRecordNumbers(ledger, meal), (QList<int>{5, 2, 1}));
    meal.keyword = QStringLiteral("LUNCH");
    QCOMPARE(MatchingRecordNumbers(ledger, meal), QList<int>{2});
    QCOMPARE(MatchingRecordNumbers(ledger, LedgerFilter()), (QList<int>{5, 4, 3, 2, 1}));
    // The cancel flag is already set, so the scan stops and reports failure.
    const std::atomic<bool> cancel{true};
    QList<int> numbers;
    QVERIFY(!MatchRecordNumbers(ledger, LedgerFilter(), numbers, &cancel));
}

void LedgerFilterTest::treeCategory_data() {
    // An empty identity turns into category id 0 in treeCategory below.
    QTest::addColumn<QString>("identity"); // empty: 未分类
    QTest::addColumn<LedgerEntry>("entry");
    QTest::addColumn<bool>("expected");
    const LedgerEntry lunch = entry("2026-03-01", "支出", "午饭", "20");
    const LedgerEntry latte = entry("2026-03-01", "支出", "下午茶", "30", "咖啡");
    const LedgerEntry rent = entry("2026-03-01", "支出", "房租", "3000");
    const LedgerEntry gift = entry("2026-03-01", "支出", "礼金", "500");
    // A main category takes entries its subcategories take. A keyword rule also matches text in
    // the remark. A subcategory takes only its own entries.
    QTest::newRow("a 大类 takes its 小类") << "expense.food" << lunch << true;
    QTest::newRow("a 大类 takes a keyword in the remark") << "expense.food" << latte << true;
    QTest::newRow("a 小类 is only itself") << "expense.food.meals" << latte << false;
    QTest::newRow("a 小类 takes its own") << "expense.food.drinks" << latte << true;
    // Rules apply per kind, so an expense rule never places an income entry.
    QTest::newRow("rules are per kind: 午饭 as income") << "expense.food" << entry("2026-03-01", "收入", "午饭", "20")
                                                        << false;
    QTest::newRow("income by its own rules") << "income.salary" << entry("2026-03-01", "收入", "工资", "8000") << true;
    // Uncategorised takes entries no rule covers, including entries whose rule points at a missing
    // category, but not entries a rule does cover. Entries outside both kinds are in no category
    // at all.
    QTest::newRow("未分类: no rule") << "" << gift << true;
    QTest::newRow("未分类: income without a rule") << "" << entry("2026-03-01", "收入", "奖金", "1") << true;
    QTest::newRow("未分类: a rule to a category that is gone") << "" << rent << true;
    QTest::newRow("未分类 is not a covered reason") << "" << lunch << false;
    QTest::newRow("不计收支 has no category, not even 未分类") << "" << entry("2026-03-01", "不计收支", "礼金", "1") << false;
    QTest::newRow("不计收支 is never under a category") << "expense.food" << entry("2026-03-01", "不计收支", "午饭", "1")
                                                          << false;
}

void LedgerFilterTest::treeCategory() {
    QFETCH(QString, identity);
    QFETCH(LedgerEntry, entry);
    QFETCH(bool, expected);
    const LedgerSetup setup = treeSetup();
    // byIdentity is dereferenced unchecked, so every non-empty identity in the table must exist in
    // treeSetup.
    const qint64 category = identity.isEmpty() ? 0 : setup.byIdentity(identity)->id;
    LedgerFilter filter;
    filter.treeCategory = category;
    // A tree-category filter needs both the chosen id and a scope built from the setup, a resolver
    // over its rules and that id.
    filter.treeScope = std::make_shared<const TreeCategoryScope>(setup, CategoryResolver(setup.rules), category);
    QVERIFY(filter.isActive());
    QCOMPARE(filter.matches(entry), expected);
    // Together with the other conditions, all must hold.
    filter.category = CategoryChoice::Income;
    // Adding the kind condition means only income entries can still match.
    QCOMPARE(filter.matches(entry), expected && entry.isIncome());
}

// The choice made on a ledger holds the tree as it stood; filters are equal by what was chosen.
void LedgerFilterTest::treeCategoryChoice() {
    QTemporaryDir dir;
    Ledger ledger(KeyCost::FastForTests);
    QCOMPARE(ledger.create(dir.filePath(QStringLiteral("l.edb"))), LedgerStatus::Ok);
    const qint64 food = ledger.setup().byIdentity(QStringLiteral("expense.food"))->id;
    LedgerFilter a;
    LedgerFilter b;
    // Each call builds its own scope from the ledger's current setup. The filters compare equal by
    // the chosen id even though their scope objects differ.
    QVERIFY(ChooseTreeCategory(a, ledger, food));
    QVERIFY(ChooseTreeCategory(b, ledger, food));
    QVERIFY(a == b);
    QVERIFY(a.treeScope != b.treeScope);
    QCOMPARE(a.treeScope->label(), QString::fromUtf8("支出：餐饮"));
    // Id 0 chooses the uncategorised scope.
    QVERIFY(ChooseTreeCategory(b, ledger, 0));
    QCOMPARE(b.treeScope->label(), QString::fromUtf8("未分类"));
    QVERIFY(a != b);
    // Id 12345 is not in the tree: the choice fails and clears both id and scope, so the filter is
    // off again.
    QVERIFY(!ChooseTreeCategory(a, ledger, 12345));
    QVERIFY(!a.treeCategory && !a.treeScope);
    QVERIFY(!a.isActive());
    // A null choice clears the tree category and leaves a filter equal to the default one.
    QVERIFY(ChooseTreeCategory(b, ledger, std::nullopt));
    QVERIFY(b == LedgerFilter());
}

// Runs the tests without a GUI application. The .moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(LedgerFilterTest)
#include "test_ledger_filter.moc"
