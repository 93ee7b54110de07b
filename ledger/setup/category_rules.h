#pragma once

#include "ledger/book/ledger_entry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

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
    qint64 id = 0; // also the rule's age: a lower id is an older rule
    CategoryKind kind = CategoryKind::Expense;
    Match match = Match::Exact;
    QString text;
    qint64 category = 0;

    friend bool operator==(const CategoryRule&, const CategoryRule&) = default;
};

// The kind whose rules an entry follows: 收入 or 支出 exactly; nothing for any other category
// text (不计收支 and the like have no place in the totals, so none among the categories).
std::optional<CategoryKind> KindOfEntry(const LedgerEntry& entry);

// Finds an entry's category by the rules: the exact rule for its reason wins, then the longest
// keyword found in the reason or the remark (Latin letters in either case, as the filter
// matches); between keywords of one length, one found in the reason beats one found in the
// remark, then the older rule. 0 means 未分类, which is no category.
class CategoryResolver {
public:
    CategoryResolver() = default;
    explicit CategoryResolver(const QList<CategoryRule>& rules);

    qint64 categoryOf(const LedgerEntry& entry) const;
    qint64 categoryOf(CategoryKind kind, const QString& reason, const QString& remark) const;

private:
    struct Keyword {
        QString text;
        qint64 id = 0;
        qint64 category = 0;
        Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
    };
    struct RuleSet {
        QHash<QString, std::pair<qint64, qint64>> exact; // reason -> (rule id, category)
        std::vector<Keyword> keywords; // longest first, then oldest first
    };
    const RuleSet& set(CategoryKind kind) const { return m_sets[int(kind)]; }

    RuleSet m_sets[2];
};

// The default tree in the interface's language of the run that makes it; ids from firstId on,
// a 大类 before its 小类. From then on the names are the user's data.
QList<Category> DefaultCategories(qint64 firstId = 1);
