#pragma once

#include "ledger/book/ledger_entry.h"
#include "ledger/setup/ledger_setup.h"
#include "ledger/book/money.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class Ledger;

// Which categories a filter lets through. 其他 is every category text that is neither exactly
// "收入" nor exactly "支出" (the empty one included).
enum class CategoryChoice { All = 0, Income = 1, Expense = 2, Other = 3 };

// A category of the tree as a filter takes it: a 大类 takes its 小类 along, and 未分类 (0) takes
// the 收入 and 支出 entries that no rule puts under a category that exists. It holds the rules
// and the tree as they stood when it was made, so it can match on any thread; after they change,
// it is made again.
class TreeCategoryScope {
public:
    TreeCategoryScope(const LedgerSetup& setup, const CategoryResolver& rules, qint64 category);

    bool takes(const LedgerEntry& entry) const;
    bool exists() const { return m_exists; }
    // "支出：餐饮", "收入：红包", "未分类".
    const QString& label() const { return m_label; }
    // The rules it was made with.
    const QList<CategoryRule>& rules() const { return m_ruleList; }

private:
    QList<CategoryRule> m_ruleList;
    CategoryResolver m_rules;
    QSet<qint64> m_known; // every category of the tree: what 未分类 refuses
    QSet<qint64> m_takes;
    qint64 m_category = 0;
    bool m_exists = false;
    QString m_label;
};

// A filter over ledger entries, as the list and the statistics apply it. The default filter lets
// everything through and counts as off.
struct LedgerFilter {
    // Looked for in the reason, the remark, the date text and the amount text; Latin letters
    // match in either case. Empty matches everything.
    QString keyword;
    CategoryChoice category = CategoryChoice::All;
    // Inclusive bounds. A date that cannot be read never lies inside a range, so it is never
    // taken for some default day.
    std::optional<QDate> fromDate;
    std::optional<QDate> toDate;
    // Inclusive bounds, compared exactly. An amount that is not a number never lies inside one.
    std::optional<MoneySum> minAmount;
    std::optional<MoneySum> maxAmount;
    // A category of the tree (0: 未分类); none: any. Set with ChooseTreeCategory, which also
    // fills treeScope; two filters with the same choice are equal whatever their scopes.
    std::optional<qint64> treeCategory;
    std::shared_ptr<const TreeCategoryScope> treeScope;

    bool isActive() const;
    bool matches(const LedgerEntry& entry) const;

    friend bool operator==(const LedgerFilter& a, const LedgerFilter& b);
};

// Sets the filter's category of the tree (none: clears it), bound to the ledger's categories and
// rules as they stand. False when that category no longer exists: the choice is then cleared.
bool ChooseTreeCategory(LedgerFilter& filter, const Ledger& ledger, std::optional<qint64> category);

// True when the amount text reads as a number as a whole: blanks around it, an optional sign,
// digits, and an optional point with or without digits after it ("3." is how a typed "3" can
// end up).
bool IsNumericAmount(QStringView amountText);

// Record numbers of the entries the filter lets through, newest (highest number) first, read
// from the ledger entry by entry (ForEachEntry). False when the pass stopped early; `numbers`
// is then incomplete.
bool MatchRecordNumbers(const Ledger& ledger, const LedgerFilter& filter, QList<int>& numbers,
                        const std::atomic<bool>* cancel = nullptr);
// The same on the GUI thread, where no change can come in between.
QList<int> MatchingRecordNumbers(const Ledger& ledger, const LedgerFilter& filter);
