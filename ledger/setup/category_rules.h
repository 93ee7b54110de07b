#pragma once

#include "ledger/book/ledger_entry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

struct LedgerSetup;

// Categories sit above the reasons: a rule maps a reason to a category, and an entry's category
// is derived from its reason (and remark) whenever it is asked for, never stored in the entry,
// so changing a rule re-categorises old entries too and the ledger never holds two truths.

enum class CategoryKind { Expense = 0, Income = 1 };

// A node of the two-level tree: a 大类 has parent 0, a 小类 its 大类's id.
struct Category {
    qint64 id = 0;
    qint64 parent = 0;
    CategoryKind kind = CategoryKind::Expense;
    QString name;
    // The default set's own name for the node ("expense.food.coffee"), kept through renames so
    // tables in code (the bill import's mapping) still find it; empty for a node the user made.
    QString identity;

    friend bool operator==(const Category&, const Category&) = default;
};

struct CategoryRule {
    enum class Match { Exact, Keyword };
    // Where a rule comes from, which is also its rank: every rule of the user comes before a
    // category's own name, which comes before a built-in line (DefaultRuleLines). Only the
    // user's rules are stored; the others follow from the tree and the table whenever asked.
    enum class Origin { User, CategoryName, BuiltIn };
    qint64 id = 0; // also the rule's age: a lower id is an older rule
    CategoryKind kind = CategoryKind::Expense;
    Match match = Match::Exact;
    QString text;
    qint64 category = 0;
    Origin origin = Origin::User;

    friend bool operator==(const CategoryRule&, const CategoryRule&) = default;
};

// The kind whose rules an entry follows: 收入 or 支出 exactly; nothing for any other category
// text (不计收支 and the like have no place in the totals, so none among the categories).
std::optional<CategoryKind> KindOfEntry(const LedgerEntry& entry);

// Keywords looked for in texts: the longest found wins, then the one found in an earlier text,
// then the older rule. Latin letters match in either case, as the filter matches. Each text
// costs one look-up per character, however many keywords there are, so a long table of them
// (the built-in lines) costs a pass over the ledger next to nothing.
class KeywordIndex {
public:
    void add(const QString& text, qint64 id, qint64 category);
    // After the adds, before any find.
    void finish();
    // The category of the best keyword found in the texts, in their order of precedence; 0: none.
    qint64 find(std::initializer_list<const QString*> texts) const;
    bool isEmpty() const { return m_keywords.empty(); }

private:
    struct Keyword {
        QString text;
        qint64 id = 0;
        qint64 category = 0;
        Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
    };
    std::vector<Keyword> m_keywords; // longest first, then oldest first: the rank
    // The keywords (by rank) starting with each first character, case-folded.
    QHash<char16_t, std::vector<int>> m_byFirst;
    std::vector<bool> m_firsts; // 65,536 bits: is any keyword starting with this character
};

// Finds an entry's category by the rules: the user's exact rule for its reason wins, then the
// user's longest keyword found in the reason or the remark (between keywords of one length, one
// found in the reason beats one found in the remark, then the older rule). Only when no rule of
// the user says anything: a reason that is a category's whole name (小类 or 大类) of the entry's
// kind, then the built-in lines, exact before keyword, looked for in the reason alone (a remark
// says too little about where money went to act on a guess). 0 means 未分类, which is no
// category.
class CategoryResolver {
public:
    CategoryResolver() = default;
    // The user's rules, the categories' names and the built-in lines that are on and whose
    // category still stands as the default tree made it (ResolvingRules).
    explicit CategoryResolver(const LedgerSetup& setup);
    // Exactly these rules, each ranked by its origin.
    explicit CategoryResolver(const QList<CategoryRule>& rules);

    qint64 categoryOf(const LedgerEntry& entry) const;
    qint64 categoryOf(CategoryKind kind, const QString& reason, const QString& remark) const;
    // What it decides by: compare two of them to know which texts may have moved.
    const QList<CategoryRule>& rules() const { return m_rules; }

private:
    struct RuleSet {
        QHash<QString, std::pair<qint64, qint64>> exact; // the user's: reason -> (rule id, category)
        KeywordIndex keywords;                           // the user's
        QHash<QString, qint64> named;                    // names first, then built-in exact lines
        KeywordIndex builtIn;                            // built-in keyword lines
    };
    const RuleSet& set(CategoryKind kind) const { return m_sets[int(kind)]; }

    QList<CategoryRule> m_rules;
    RuleSet m_sets[2];
};

// The default tree, its names stored in Chinese whatever the interface's language (shown
// translated by ShownCategoryName); ids from firstId on, a 大类 before its 小类. From then on the
// names are the user's data.
QList<Category> DefaultCategories(qint64 firstId = 1);
// "交通/打车": the path the default tree gives the node of that identity; empty for none.
QString DefaultCategoryPath(const QString& identity);
// A category's name in the interface's language: a default one still named as the default tree
// named it is shown translated; a name the user gave is shown as given.
QString ShownCategoryName(const Category& category);
