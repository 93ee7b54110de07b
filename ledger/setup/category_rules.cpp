/*
 * Turns rules into an entry's category. KeywordIndex collects keywords with add, ranks them in
 * finish and answers find, which must only be called after finish. CategoryResolver splits the
 * rules of each kind by origin into the user's exact rules, the user's keywords, names plus
 * built-in exact lines, and built-in keywords; categoryOf asks those four in that order. The
 * default tree's tables feed DefaultCategories, whose ids from 1 also let DefaultCategoryPath map
 * an identity to its path and ShownCategoryName decide whether a name is shown translated.
 */
#include "ledger/setup/category_rules.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/setup/default_rules.h"
#include "ledger/setup/ledger_setup.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// A keyword with any upper- or lower-case letter is matched ignoring case; one made only of
// caseless characters, such as Chinese or digits, is compared as stored, where case could not
// differ anyway.
bool hasCasedLetter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isUpper() || c.isLower(); });
}

// One 大类 of the default tree with its 小类: identity and Chinese name, and each child as an
// (identity, name) pair likewise.
struct DefaultNode {
    const char* identity;
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> children;
};

// The names are marked for the translation, which shows them (ShownCategoryName); the file
// stores the Chinese.
const DefaultNode kExpenseDefaults[] = {
    {"expense.food", QT_TRANSLATE_NOOP("DefaultCategories", "餐饮"),
     {{"expense.food.meals", QT_TRANSLATE_NOOP("DefaultCategories", "三餐")},
      {"expense.food.drinks", QT_TRANSLATE_NOOP("DefaultCategories", "咖啡饮品")},
      {"expense.food.snacks", QT_TRANSLATE_NOOP("DefaultCategories", "零食水果")}}},
    {"expense.transport", QT_TRANSLATE_NOOP("DefaultCategories", "交通"),
     {{"expense.transport.transit", QT_TRANSLATE_NOOP("DefaultCategories", "公交地铁")},
      {"expense.transport.taxi", QT_TRANSLATE_NOOP("DefaultCategories", "打车")},
      {"expense.transport.car", QT_TRANSLATE_NOOP("DefaultCategories", "加油停车")},
      {"expense.transport.travel", QT_TRANSLATE_NOOP("DefaultCategories", "火车飞机")}}},
    {"expense.shopping", QT_TRANSLATE_NOOP("DefaultCategories", "购物"),
     {{"expense.shopping.daily", QT_TRANSLATE_NOOP("DefaultCategories", "日用")},
      {"expense.shopping.clothes", QT_TRANSLATE_NOOP("DefaultCategories", "服饰")},
      {"expense.shopping.digital", QT_TRANSLATE_NOOP("DefaultCategories", "数码")},
      {"expense.shopping.home", QT_TRANSLATE_NOOP("DefaultCategories", "家居")}}},
    {"expense.housing", QT_TRANSLATE_NOOP("DefaultCategories", "居住"),
     {{"expense.housing.rent", QT_TRANSLATE_NOOP("DefaultCategories", "房租房贷")},
      {"expense.housing.utilities", QT_TRANSLATE_NOOP("DefaultCategories", "水电燃气")},
      {"expense.housing.property", QT_TRANSLATE_NOOP("DefaultCategories", "物业")},
      {"expense.housing.phone", QT_TRANSLATE_NOOP("DefaultCategories", "话费网费")}}},
    {"expense.fun", QT_TRANSLATE_NOOP("DefaultCategories", "娱乐"), {}},
    {"expense.medical", QT_TRANSLATE_NOOP("DefaultCategories", "医疗"), {}},
    {"expense.education", QT_TRANSLATE_NOOP("DefaultCategories", "教育"), {}},
    {"expense.gifts", QT_TRANSLATE_NOOP("DefaultCategories", "人情"),
     {{"expense.gifts.redpacket", QT_TRANSLATE_NOOP("DefaultCategories", "红包")},
      {"expense.gifts.presents", QT_TRANSLATE_NOOP("DefaultCategories", "礼物")}}},
    {"expense.other", QT_TRANSLATE_NOOP("DefaultCategories", "其他"), {}},
};

// Income 大类 have no 小类, so DefaultCategories gives these 大类 ids only.
const DefaultNode kIncomeDefaults[] = {
    {"income.salary", QT_TRANSLATE_NOOP("DefaultCategories", "工资"), {}},
    {"income.bonus", QT_TRANSLATE_NOOP("DefaultCategories", "奖金"), {}},
    {"income.investment", QT_TRANSLATE_NOOP("DefaultCategories", "理财收益"), {}},
    {"income.parttime", QT_TRANSLATE_NOOP("DefaultCategories", "兼职"), {}},
    {"income.redpacket", QT_TRANSLATE_NOOP("DefaultCategories", "红包"), {}},
    {"income.reimbursement", QT_TRANSLATE_NOOP("DefaultCategories", "报销"), {}},
    {"income.other", QT_TRANSLATE_NOOP("DefaultCategories", "其他"), {}},
};

} // namespace

// An entry that is neither yields nothing, and CategoryResolver::categoryOf then answers 0.
std::optional<CategoryKind> KindOfEntry(const LedgerEntry& entry) {
    if (entry.isExpense())
        return CategoryKind::Expense;
    if (entry.isIncome())
        return CategoryKind::Income;
    return std::nullopt;
}

// The case rule is fixed per keyword here, so find compares each keyword with its own sensitivity.
void KeywordIndex::add(const QString& text, qint64 id, qint64 category) {
    if (text.isEmpty())
        return; // found everywhere, it would say nothing
    m_keywords.push_back({text, id, category, hasCasedLetter(text) ? Qt::CaseInsensitive : Qt::CaseSensitive});
}

namespace {

// Folding both the keywords' first characters and the text's characters lets a case-insensitive
// keyword be reached through the first-character tables whatever case the text uses: 'K' and 'k'
// both look up 'k'.
char16_t folded(QChar c) {
    return c.toCaseFolded().unicode();
}

} // namespace

void KeywordIndex::finish() {
    // Rank order: longer keywords first, and between equal lengths the lower id, the older rule.
    std::stable_sort(m_keywords.begin(), m_keywords.end(), [](const Keyword& a, const Keyword& b) {
        if (a.text.size() != b.text.size())
            return a.text.size() > b.text.size();
        return a.id < b.id;
    });
    m_byFirst.clear();
    // One flag per UTF-16 code unit lets find pass over most characters with a single index; an
    // empty index keeps no table, and find returns before touching it.
    m_firsts.assign(m_keywords.empty() ? 0 : 0x10000, false);
    for (int rank = 0; rank < int(m_keywords.size()); ++rank) {
        const char16_t first = folded(m_keywords[size_t(rank)].text.front());
        // Ranks are pushed in ascending order, so each first character's list is in rank order,
        // which the early break in find relies on.
        m_byFirst[first].push_back(rank);
        m_firsts[first] = true;
    }
}

// Scans every position of every text; at each, the first matching keyword in rank order is the
// longest there. Example: keywords 'kfc宅急送' (rank 0) and 'KFC' (rank 1), reason 'kfc午餐': at
// position 0 the longer one does not fit in five characters, 'KFC' matches ignoring case, no other
// position starts a keyword, and the category of 'KFC' is returned.
qint64 KeywordIndex::find(std::initializer_list<const QString*> texts) const {
    if (m_keywords.empty())
        return 0;
    // The best found so far: longest first, then the earlier text, then the lower rank.
    int bestRank = -1;
    // Index of the text the best was found in; a later text's match replaces it only when strictly
    // longer.
    int bestText = 0;
    int textIndex = 0;
    for (const QString* text : texts) {
        const qsizetype size = text->size();
        for (qsizetype at = 0; at < size; ++at) {
            const char16_t first = folded(text->at(at));
            // A character that starts no keyword costs only this look-up.
            if (!m_firsts[first])
                continue;
            // The keywords starting here come by rank: the first that matches is this place's best.
            for (const int rank : *m_byFirst.constFind(first)) {
                const Keyword& k = m_keywords[size_t(rank)];
                if (bestRank >= 0 && k.text.size() < m_keywords[size_t(bestRank)].text.size())
                    break; // shorter than what was found: no better one follows here
                // A keyword running past the text's end cannot match; otherwise the slice of its
                // length is compared with the keyword's own case rule.
                if (k.text.size() > size - at ||
                    QStringView(*text).sliced(at, k.text.size()).compare(k.text, k.sensitivity) != 0)
                    continue;
                // An equal length found in a later text never wins, so the reason beats the
                // remark; within one text the lower rank, the older rule, wins.
                const bool better = bestRank < 0 || k.text.size() > m_keywords[size_t(bestRank)].text.size() ||
                                    (textIndex == bestText && rank < bestRank);
                if (better) {
                    bestRank = rank;
                    bestText = textIndex;
                }
                // A match ends this position, better or not, since the remaining ranks here are no
                // longer.
                break;
            }
        }
        ++textIndex;
    }
    return bestRank < 0 ? 0 : m_keywords[size_t(bestRank)].category;
}

CategoryResolver::CategoryResolver(const LedgerSetup& setup) : CategoryResolver(ResolvingRules(setup)) {}

// m_rules keeps the list exactly as given, for rules(); the indexes below take only rules with
// text and a category.
CategoryResolver::CategoryResolver(const QList<CategoryRule>& rules) : m_rules(rules) {
    using Origin = CategoryRule::Origin;
    // The names go in before the built-in exact lines, so a name outranks a line of its text.
    QList<const CategoryRule*> ordered;
    for (const Origin origin : {Origin::User, Origin::CategoryName, Origin::BuiltIn})
        for (const CategoryRule& rule : rules)
            if (rule.origin == origin)
                ordered.append(&rule);
    for (const CategoryRule* rule : ordered) {
        RuleSet& set = m_sets[int(rule->kind)];
        // Such a rule could place nothing: category 0 is 未分类.
        if (rule->text.isEmpty() || rule->category == 0)
            continue;
        const bool exact = rule->match == CategoryRule::Match::Exact;
        if (rule->origin != Origin::User) {
            if (!exact)
                set.builtIn.add(rule->text, rule->id, rule->category);
            else if (!set.named.contains(rule->text))
                set.named.insert(rule->text, rule->category);
            continue;
        }
        if (exact) {
            // Two exact rules for one reason: the older one stands.
            auto it = set.exact.find(rule->text);
            if (it == set.exact.end())
                set.exact.insert(rule->text, {rule->id, rule->category});
            else if (rule->id < it->first)
                *it = {rule->id, rule->category};
            continue;
        }
        set.keywords.add(rule->text, rule->id, rule->category);
    }
    // Both indexes of each kind must be finished before categoryOf can reach find.
    for (RuleSet& set : m_sets) {
        set.keywords.finish();
        set.builtIn.finish();
    }
}

qint64 CategoryResolver::categoryOf(const LedgerEntry& entry) const {
    const std::optional<CategoryKind> kind = KindOfEntry(entry);
    return kind ? categoryOf(*kind, entry.reason, entry.remark) : 0;
}

qint64 CategoryResolver::categoryOf(CategoryKind kind, const QString& reason, const QString& remark) const {
    const RuleSet& rules = set(kind);
    if (auto it = rules.exact.constFind(reason); it != rules.exact.cend())
        return it->second;
    if (const qint64 found = rules.keywords.find({&reason, &remark}))
        return found;
    if (auto it = rules.named.constFind(reason); it != rules.named.cend())
        return *it;
    return rules.builtIn.find({&reason});
}

// Example: firstId 1 gives 餐饮 id 1, its 小类 三餐, 咖啡饮品 and 零食水果 ids 2 to 4, and 交通 id 5; the income
// 大类 follow after every expense node.
QList<Category> DefaultCategories(qint64 firstId) {
    QList<Category> out;
    qint64 id = firstId;
    const auto add = [&](CategoryKind kind, const DefaultNode& node) {
        // The 大类 takes the next id first so its 小类 can name it as parent.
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

QString DefaultCategoryPath(const QString& identity) {
    // Built once, on the first call. The tree starts at id 1 and ids run in list order, so a
    // node's id minus one is its index, and a parent id finds its 大类 directly.
    static const QHash<QString, QString> paths = [] {
        QHash<QString, QString> out;
        const QList<Category> tree = DefaultCategories(1);
        for (const Category& c : tree) {
            const Category* top = c.parent == 0 ? nullptr : &tree[c.parent - 1];
            out.insert(c.identity, top ? top->name + u'/' + c.name : c.name);
        }
        return out;
    }();
    // An identity the default tree never had gives an empty path.
    return paths.value(identity);
}

QString ShownCategoryName(const Category& category) {
    if (category.identity.isEmpty())
        return category.name;
    const QString path = DefaultCategoryPath(category.identity);
    // lastIndexOf gives -1 for a 大类's path, so mid(0) takes the path whole.
    const QString defaultName = path.mid(path.lastIndexOf(u'/') + 1);
    // The stored Chinese name is the translation's source text, so only an unchanged default name
    // is looked up for translation; a renamed node shows the user's text.
    return category.name == defaultName
               ? QCoreApplication::translate("DefaultCategories", category.name.toUtf8().constData())
               : category.name;
}
