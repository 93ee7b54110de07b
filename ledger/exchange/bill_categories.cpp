#include "ledger/exchange/bill_categories.h"

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_texts.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// What a bill's own category means, one line each. The default categories are named by
// identity, so a renamed default keeps its mapping and a deleted one gets none. Whatever is not
// here makes no rule: 退款 (a refund's reason is its purchase's), 转账红包 and 投资理财 (money
// moved, not spent), 充值缴费 and 生活服务 (too mixed to say), and 微信's 商户消费, 转账,
// 扫二维码付款, which say nothing about what was bought.
struct BillMapping {
    ImportKind app;
    const char* billCategory;
    CategoryKind kind;
    const char* identity;
};

constexpr BillMapping kBillMappings[] = {
    {ImportKind::Alipay, "餐饮美食", CategoryKind::Expense, "expense.food"},
    {ImportKind::Alipay, "交通出行", CategoryKind::Expense, "expense.transport"},
    {ImportKind::Alipay, "爱车养车", CategoryKind::Expense, "expense.transport.car"},
    {ImportKind::Alipay, "日用百货", CategoryKind::Expense, "expense.shopping.daily"},
    {ImportKind::Alipay, "服饰装扮", CategoryKind::Expense, "expense.shopping.clothes"},
    {ImportKind::Alipay, "数码电器", CategoryKind::Expense, "expense.shopping.digital"},
    {ImportKind::Alipay, "家居家装", CategoryKind::Expense, "expense.shopping.home"},
    {ImportKind::Alipay, "住房物业", CategoryKind::Expense, "expense.housing"},
    {ImportKind::Alipay, "医疗健康", CategoryKind::Expense, "expense.medical"},
    {ImportKind::Alipay, "文化休闲", CategoryKind::Expense, "expense.fun"},
    {ImportKind::Alipay, "运动户外", CategoryKind::Expense, "expense.fun"},
    {ImportKind::Alipay, "酒店旅游", CategoryKind::Expense, "expense.fun"},
    {ImportKind::Alipay, "教育培训", CategoryKind::Expense, "expense.education"},
    {ImportKind::JingDong, "日用百货", CategoryKind::Expense, "expense.shopping.daily"},
    {ImportKind::JingDong, "数码电器", CategoryKind::Expense, "expense.shopping.digital"},
    {ImportKind::JingDong, "服饰内衣", CategoryKind::Expense, "expense.shopping.clothes"},
    {ImportKind::JingDong, "家居家装", CategoryKind::Expense, "expense.shopping.home"},
    {ImportKind::JingDong, "食品酒饮", CategoryKind::Expense, "expense.food"},
    {ImportKind::JingDong, "医疗健康", CategoryKind::Expense, "expense.medical"},
    {ImportKind::WeChat, "微信红包", CategoryKind::Expense, "expense.gifts.redpacket"},
    {ImportKind::WeChat, "微信红包", CategoryKind::Income, "income.redpacket"},
};

// 微信 writes 微信红包（单发） and 微信红包（群红包）: what is in brackets does not change the meaning.
QStringView withoutBrackets(const QString& text) {
    qsizetype cut = text.indexOf(u'（');
    if (const qsizetype ascii = text.indexOf(u'('); ascii >= 0 && (cut < 0 || ascii < cut))
        cut = ascii;
    return QStringView(text).left(cut < 0 ? text.size() : cut).trimmed();
}

// The bill categories one reason met among the rows taken in, in the order first met.
struct Tally {
    CategoryKind kind;
    QString reason;
    std::vector<std::pair<int, int>> counts; // (index into the plan's billCategories, rows)

    void count(int billCategory) {
        const auto at = std::find_if(counts.begin(), counts.end(),
                                     [&](const std::pair<int, int>& c) { return c.first == billCategory; });
        if (at != counts.end())
            ++at->second;
        else
            counts.push_back({billCategory, 1});
    }
    // The most frequent; on a tie the one met first.
    int winner() const {
        const auto best = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        return best->first;
    }
};

std::vector<Tally> tallyReasons(const ImportPlan& plan) {
    std::vector<Tally> tallies;
    QHash<QString, size_t> at[2]; // per kind: reason -> index into tallies
    for (const PlannedRow& row : plan.rows) {
        if (row.billCategory < 0 || row.entry.reason.isEmpty() || !IsChosenRow(row, plan.choices))
            continue;
        const std::optional<CategoryKind> kind = KindOfEntry(row.entry);
        if (!kind)
            continue;
        auto& index = at[int(*kind)];
        auto found = index.constFind(row.entry.reason);
        if (found == index.cend()) {
            found = index.insert(row.entry.reason, tallies.size());
            tallies.push_back({*kind, row.entry.reason, {}});
        }
        tallies[*found].count(row.billCategory);
    }
    return tallies;
}

} // namespace

QString BillCategoryIdentity(ImportKind kind, const QString& billCategory, CategoryKind entryKind) {
    const QStringView name = withoutBrackets(billCategory);
    for (const BillMapping& m : kBillMappings)
        if (m.app == kind && m.kind == entryKind && name == QString::fromUtf8(m.billCategory))
            return QString::fromLatin1(m.identity);
    return QString();
}

QList<CategoryRule> RulesFromBill(const ImportPlan& plan, const LedgerSetup& setup) {
    QList<CategoryRule> rules;
    const CategoryResolver existing(setup.rules);
    for (const Tally& tally : tallyReasons(plan)) {
        const QString& billCategory = plan.billCategories[tally.winner()];
        const QString identity = BillCategoryIdentity(plan.kind, billCategory, tally.kind);
        const Category* category = identity.isEmpty() ? nullptr : setup.byIdentity(identity);
        if (!category || category->kind != tally.kind)
            continue;
        // A rule the user has (exact, or a keyword the reason holds) stays the one that counts.
        if (setup.exactRule(tally.kind, tally.reason) || existing.categoryOf(tally.kind, tally.reason, QString()))
            continue;
        rules.append({0, tally.kind, CategoryRule::Match::Exact, tally.reason, category->id});
    }
    return rules;
}

SetupChange BillRulesChange(Ledger& ledger, const ImportPlan& plan) {
    SetupChange change;
    if (!ledger.setupAvailable())
        return change;
    for (CategoryRule rule : RulesFromBill(plan, ledger.setup())) {
        rule.id = ledger.newSetupId(SetupRules);
        change.putRules.append(rule);
    }
    return change;
}

CategoryResolver ResolverAfterImport(const ImportPlan& plan) {
    if (!plan.setup)
        return CategoryResolver();
    // The setup as the import leaves it, so the names and the built-in lines decide as they will.
    LedgerSetup after = *plan.setup;
    qint64 next = 1;
    for (const CategoryRule& rule : after.rules)
        next = std::max(next, rule.id + 1);
    for (CategoryRule rule : plan.newRules) {
        rule.id = next++; // newer than every rule the ledger has, as they will be
        after.rules.append(rule);
    }
    return CategoryResolver(after);
}

QString PlannedCategoryText(const ImportPlan& plan, const CategoryResolver& resolver, const LedgerEntry& entry) {
    if (!plan.setup || !KindOfEntry(entry))
        return QString();
    const qint64 id = resolver.categoryOf(entry);
    const QString path = id ? plan.setup->shownPath(id) : QString();
    return path.isEmpty() ? ShownWord(QString::fromUtf8(kUncategorisedName)) : path;
}
