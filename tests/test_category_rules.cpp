/*
 * Checks how CategoryResolver picks a category for an entry and the shape of DefaultCategories.
 * The data rows pin down the order of precedence. An exact rule on the whole reason wins first,
 * then the longest keyword found in the reason or remark. At equal length the reason beats the
 * remark, and after that the older rule (lower id) wins. Latin keywords match in either case,
 * rules only apply within the entry's kind, and 0 stands for 未分类. The tree test checks that ids
 * and identities are unique, that there are two levels, and that parents come first with matching
 * kinds.
 */
#include "ledger/setup/category_rules.h"

#include <QSet>
#include <QtTest>

namespace {

constexpr qint64 kMeals = 10, kCoffee = 11, kLuckin = 12, kRent = 20, kSalary = 30, kDrinks = 13;

CategoryRule exact(qint64 id, const char* text, qint64 category, CategoryKind kind = CategoryKind::Expense) {
    return {id, kind, CategoryRule::Match::Exact, QString::fromUtf8(text), category};
}

CategoryRule keyword(qint64 id, const char* text, qint64 category, CategoryKind kind = CategoryKind::Expense) {
    return {id, kind, CategoryRule::Match::Keyword, QString::fromUtf8(text), category};
}

// The category text is the entry's kind, and the amount is always 1.
LedgerEntry entry(const char* category, const char* reason, const char* remark = "") {
    return {QStringLiteral("2026-12-14"), QString::fromUtf8(category), QString::fromUtf8(reason),
            QStringLiteral("1"), QString::fromUtf8(remark)};
}

} // namespace

class CategoryRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolves_data();
    void resolves();
    void defaultTree();
};

void CategoryRulesTest::resolves_data() {
    QTest::addColumn<QList<CategoryRule>>("rules");
    QTest::addColumn<LedgerEntry>("entry");
    QTest::addColumn<qint64>("expected");

    const QList<CategoryRule> common{exact(1, "午饭", kMeals),       keyword(2, "咖啡", kCoffee),
                                     keyword(3, "瑞幸咖啡", kLuckin), keyword(4, "coffee", kDrinks),
                                     exact(5, "工资", kSalary, CategoryKind::Income)};
    QTest::newRow("exact reason") << common << entry("支出", "午饭") << kMeals;
    // Exact rules compare the whole reason without trimming, so a trailing space finds nothing.
    QTest::newRow("exact is the whole text") << common << entry("支出", "午饭 ") << qint64(0);
    // The keyword 午 also occurs in 午饭, but the exact rule is chosen.
    QTest::newRow("exact beats a keyword") << (common + QList{keyword(6, "午", kRent)}) << entry("支出", "午饭")
                                           << kMeals;
    QTest::newRow("keyword in the reason") << common << entry("支出", "买咖啡豆") << kCoffee;
    // 瑞幸咖啡 (four characters) outranks 咖啡 (two) in the same reason.
    QTest::newRow("longest keyword wins") << common << entry("支出", "瑞幸咖啡 拿铁") << kLuckin;
    QTest::newRow("keyword in the remark") << common << entry("支出", "下午", "一杯咖啡") << kCoffee;
    // Lower-case coffee matches COFFEE.
    QTest::newRow("Latin keyword in either case") << common << entry("支出", "Starbucks COFFEE") << kDrinks;
    QTest::newRow("rules are per kind") << common << entry("收入", "午饭") << qint64(0);
    QTest::newRow("income rules") << common << entry("收入", "工资") << kSalary;
    QTest::newRow("no rule is 未分类") << common << entry("支出", "房租") << qint64(0);
    // Neither 不计收支 nor an empty kind has rules to consult.
    QTest::newRow("other categories have none") << common << entry("不计收支", "午饭") << qint64(0);
    QTest::newRow("empty category has none") << common << entry("", "午饭") << qint64(0);

    const QList<CategoryRule> ties{keyword(1, "饭", kMeals), keyword(2, "茶", kDrinks), keyword(3, "房", kRent)};
    // 茶 in the reason and 饭 in the remark are both one character long, so the reason decides and
    // gives kDrinks.
    QTest::newRow("same length: the reason beats the remark")
        << ties << entry("支出", "喝茶", "吃饭") << kDrinks;
    // Both keywords are in the reason, and rule 1 (饭) is older than rule 2 (茶).
    QTest::newRow("same length, both in the reason: the older rule")
        << ties << entry("支出", "茶饭") << kMeals;
    // 房租 in the remark is two characters against 饭's one in the reason, so length wins over
    // position.
    QTest::newRow("a longer keyword in the remark beats a shorter one in the reason")
        << (ties + QList{keyword(4, "房租", kRent)}) << entry("支出", "吃饭", "交房租") << kRent;
    // List order does not count, and id 1 wins although it is listed second.
    QTest::newRow("two exact rules for one reason: the older")
        << QList{exact(2, "午饭", kCoffee), exact(1, "午饭", kMeals)} << entry("支出", "午饭") << kMeals;
}

void CategoryRulesTest::resolves() {
    QFETCH(QList<CategoryRule>, rules);
    QFETCH(LedgerEntry, entry);
    QFETCH(qint64, expected);
    QCOMPARE(CategoryResolver(rules).categoryOf(entry), expected);
}

void CategoryRulesTest::defaultTree() {
    // Ids are assigned starting at 100.
    const QList<Category> tree = DefaultCategories(100);
    QSet<qint64> ids;
    QSet<QString> identities;
    QHash<qint64, Category> byId;
    // byId only holds categories already seen, so the parent check also requires each 大类 to appear
    // before its 小类.
    for (const Category& c : tree) {
        QVERIFY(!ids.contains(c.id));
        QVERIFY(!identities.contains(c.identity));
        ids.insert(c.id);
        identities.insert(c.identity);
        byId.insert(c.id, c);
        QVERIFY(c.id >= 100);
        QVERIFY(!c.name.isEmpty());
        if (c.parent != 0) {
            // Two levels only; a 小类 is of its 大类's kind and comes after it.
            QVERIFY(byId.contains(c.parent));
            QCOMPARE(byId[c.parent].parent, qint64(0));
            QCOMPARE(byId[c.parent].kind, c.kind);
        }
    }
    // Linear search by identity, returning an empty name when the identity is absent.
    const auto named = [&](const char* identity) {
        for (const Category& c : tree)
            if (c.identity == QLatin1String(identity))
                return c.name;
        return QString();
    };
    QCOMPARE(named("expense.food.drinks"), QString::fromUtf8("咖啡饮品"));
    QCOMPARE(named("income.salary"), QString::fromUtf8("工资"));
    // Refunds lower the expense; they are no income.
    for (const Category& c : tree)
        QVERIFY(c.name != QString::fromUtf8("退款"));
}

QTEST_GUILESS_MAIN(CategoryRulesTest)
#include "test_category_rules.moc"
