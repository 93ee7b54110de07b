#pragma once

#include "ledger/setup/ledger_setup.h"
#include "ledger/views/ledger_statistics.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <map>

class Ledger;

// The period's income and expense per category, by the totals bar's rules (收入 and 支出 only,
// never a reason of exactly 记帐, every typed digit kept). Sums are kept per category an entry
// resolves to, per reason within it and per month, so the tree (大类, 小类, reasons) is made
// from them for whatever the category tree looks like when it is shown: a rename or a move costs
// no pass over the entries, only a change of the rules does.
class CategoryStatistics {
public:
    // `category` is the entry's category by the rules (0: 未分类).
    void add(const LedgerEntry& entry, qint64 category);
    void remove(const LedgerEntry& entry, qint64 category); // undoes an earlier add

    struct Bucket {
        ReasonTotals total;
        QHash<QString, ReasonTotals> reasons;
        std::map<int, ReasonTotals> months; // year * 100 + month; entries without a readable date in none
    };
    // Per kind, keyed by the category the rules gave (0: 未分类).
    const QHash<qint64, Bucket>& buckets(CategoryKind kind) const { return m_buckets[int(kind)]; }

    friend bool operator==(const CategoryStatistics& a, const CategoryStatistics& b);

private:
    void apply(const LedgerEntry& entry, qint64 category, bool adding);

    QHash<qint64, Bucket> m_buckets[2];
};

// One row of the tree 按分类 shows: a 大类 (or 未分类), a 小类, or a reason.
struct CategoryRow {
    enum class Level { Top, Sub, Reason };
    Level level = Level::Top;
    qint64 category = 0; // the 大类 or 小类 (0: 未分类); for a reason, the category it sits under
    QString label;       // the category's name as shown (ShownCategoryName), 未分类, or the reason as typed
    MoneySum amount;
    qint64 count = 0;
    // A 大类: its 小类, then the reasons the rules put under the 大类 itself; a 小类: its reasons.
    QList<CategoryRow> children;
};

// The kind's tree by the categories as they stand: largest amount first at each level (equal
// ones by name). A sum whose category no longer exists counts as 未分类, which is one more 大类
// row (category 0) with its reasons below it.
QList<CategoryRow> CategoryTree(const CategoryStatistics& stats, const LedgerSetup& setup, CategoryKind kind);

// The months of one category (a 大类 with its 小类; 0: 未分类), oldest first.
std::map<int, MoneySum> CategoryMonths(const CategoryStatistics& stats, const LedgerSetup& setup, CategoryKind kind,
                                        qint64 category);

// The sums over months, years and reasons and the sums per category, in one pass over the
// selected entries (ForEachEntry), categories by the ledger's rules. False when the pass stopped
// early; the sums are then incomplete.
bool SumStatistics(const Ledger& ledger, const StatSelection& selection, LedgerStatistics& out,
                   CategoryStatistics& byCategory, const std::atomic<bool>* cancel = nullptr);
// The entries (record numbers, ascending) whose category may differ between the rules `before`
// (a CategoryResolver's rules(), names and built-in lines among them) and the ledger's now: those where a rule that came, went or changed could match (its
// text in the reason or the remark). Found by the stored bytes, so an entry no changed text can
// be in is never decoded. False when bytes cannot tell (a text with cased letters matches in
// either case, or one the file cannot hold): then any entry may have moved.
bool EntriesTouchedByRuleChange(const Ledger& ledger, const QList<CategoryRule>& before, QList<int>& numbers);
// Moves the touched entries' sums from their category by the rules `before` to their category
// now. False when EntriesTouchedByRuleChange cannot tell: the sums are then made again.
bool FollowRuleChange(CategoryStatistics& stats, const Ledger& ledger, const QList<CategoryRule>& before,
                      const StatSelection& selection);
// Takes one change of entries into the category sums, as FollowChange does for the others; the
// categories by the rules as they stand. False when it cannot (a reset, a change of the rules, a
// change reported without the entries as they stood): the sums are then made again.
bool FollowCategoryChange(CategoryStatistics& stats, const LedgerChange& change, const StatSelection& selection,
                          const CategoryResolver& rules);
