#include "ledger/setup/category_rules.h"

#include "ledger/book/ledger_texts.h"

#include <algorithm>

namespace {

bool hasCasedLetter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isUpper() || c.isLower(); });
}

struct DefaultNode {
    const char* identity;
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> children;
};

const DefaultNode kExpenseDefaults[] = {
    {"expense.food", "餐饮", {{"expense.food.meals", "三餐"}, {"expense.food.drinks", "咖啡饮品"}, {"expense.food.snacks", "零食水果"}}},
    {"expense.transport", "交通",
     {{"expense.transport.transit", "公交地铁"}, {"expense.transport.taxi", "打车"},
      {"expense.transport.car", "加油停车"}, {"expense.transport.travel", "火车飞机"}}},
    {"expense.shopping", "购物",
     {{"expense.shopping.daily", "日用"}, {"expense.shopping.clothes", "服饰"}, {"expense.shopping.digital", "数码"},
      {"expense.shopping.home", "家居"}}},
    {"expense.housing", "居住",
     {{"expense.housing.rent", "房租房贷"}, {"expense.housing.utilities", "水电燃气"},
      {"expense.housing.property", "物业"}, {"expense.housing.phone", "话费网费"}}},
    {"expense.fun", "娱乐", {}},
    {"expense.medical", "医疗", {}},
    {"expense.education", "教育", {}},
    {"expense.gifts", "人情", {{"expense.gifts.redpacket", "红包"}, {"expense.gifts.presents", "礼物"}}},
    {"expense.other", "其他", {}},
};

const DefaultNode kIncomeDefaults[] = {
    {"income.salary", "工资", {}},    {"income.bonus", "奖金", {}},         {"income.investment", "理财收益", {}},
    {"income.parttime", "兼职", {}},  {"income.redpacket", "红包", {}},     {"income.reimbursement", "报销", {}},
    {"income.other", "其他", {}},
};

} // namespace

std::optional<CategoryKind> KindOfEntry(const LedgerEntry& entry) {
    if (entry.isExpense())
        return CategoryKind::Expense;
    if (entry.isIncome())
        return CategoryKind::Income;
    return std::nullopt;
}

CategoryResolver::CategoryResolver(const QList<CategoryRule>& rules) {
    for (const CategoryRule& rule : rules) {
        RuleSet& set = m_sets[int(rule.kind)];
        if (rule.text.isEmpty() || rule.category == 0)
            continue;
        if (rule.match == CategoryRule::Match::Exact) {
            // Two exact rules for one reason: the older one stands.
            auto it = set.exact.find(rule.text);
            if (it == set.exact.end())
                set.exact.insert(rule.text, {rule.id, rule.category});
            else if (rule.id < it->first)
                *it = {rule.id, rule.category};
            continue;
        }
        set.keywords.push_back({rule.text, rule.id, rule.category,
                                hasCasedLetter(rule.text) ? Qt::CaseInsensitive : Qt::CaseSensitive});
    }
    for (RuleSet& set : m_sets)
        std::stable_sort(set.keywords.begin(), set.keywords.end(), [](const Keyword& a, const Keyword& b) {
            if (a.text.size() != b.text.size())
                return a.text.size() > b.text.size();
            return a.id < b.id;
        });
}

qint64 CategoryResolver::categoryOf(const LedgerEntry& entry) const {
    const std::optional<CategoryKind> kind = KindOfEntry(entry);
    return kind ? categoryOf(*kind, entry.reason, entry.remark) : 0;
}

qint64 CategoryResolver::categoryOf(CategoryKind kind, const QString& reason, const QString& remark) const {
    const RuleSet& rules = set(kind);
    if (auto it = rules.exact.constFind(reason); it != rules.exact.cend())
        return it->second;
    // Keywords come longest first; within one length the reason is searched before the remark.
    const auto& keywords = rules.keywords;
    for (std::size_t from = 0; from < keywords.size();) {
        std::size_t to = from;
        while (to < keywords.size() && keywords[to].text.size() == keywords[from].text.size())
            ++to;
        for (const QString* text : {&reason, &remark})
            for (std::size_t i = from; i < to; ++i)
                if (text->contains(keywords[i].text, keywords[i].sensitivity))
                    return keywords[i].category;
        from = to;
    }
    return 0;
}

QList<Category> DefaultCategories(qint64 firstId) {
    QList<Category> out;
    qint64 id = firstId;
    const auto add = [&](CategoryKind kind, const DefaultNode& node) {
        const qint64 top = id++;
        out.append({top, 0, kind, QString::fromUtf8(node.name), QString::fromLatin1(node.identity)});
        for (const auto& [identity, name] : node.children)
            out.append({id++, top, kind, QString::fromUtf8(name), QString::fromLatin1(identity)});
    };
    for (const DefaultNode& node : kExpenseDefaults)
        add(CategoryKind::Expense, node);
    for (const DefaultNode& node : kIncomeDefaults)
        add(CategoryKind::Income, node);
    return out;
}
