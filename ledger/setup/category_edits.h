#pragma once

#include "ledger/setup/ledger_setup.h"
#include "ledger/book/money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class Ledger;

// The edits the 分类与预算 window makes, each turned into one SetupChange (one transaction) from
// the setup as it stands. Nothing here writes: the window hands the change to the ledger.

enum class CategoryEditError {
    None,
    EmptyName,       // a name of blanks only
    BadName,         // a name with '/', or 未分类, which is no category
    NameTaken,       // a sibling of the same kind already has the name
    NotFound,        // the category (or rule) no longer exists
    KindsDiffer,     // a 支出 category and a 收入 one
    SameCategory,    // merging or moving a category into itself or its own 小类
    HasSubcategories, // a 大类 with 小类 cannot become a 小类: the tree has two levels
    EmptyText,       // a rule without text
    BadAmount,       // a budget that is not a positive decimal number
    NotExpense,      // budgets are for 支出 categories only
};

struct CategoryEdit {
    SetupChange change;
    CategoryEditError error = CategoryEditError::None;
    bool ok() const { return error == CategoryEditError::None; }
};

// Hands out ids for new rows of one part (Ledger::newSetupId in the program).
using NewSetupId = std::function<qint64(SetupPart)>;

CategoryEdit AddCategory(const LedgerSetup& setup, CategoryKind kind, qint64 parent, const QString& name,
                         const NewSetupId& newId);
CategoryEdit RenameCategory(const LedgerSetup& setup, qint64 id, const QString& name);
// A 小类 under another 大类 of its kind, or up as a 大类 (newParent 0); a 大类 without 小类 under
// another 大类.
CategoryEdit MoveCategory(const LedgerSetup& setup, qint64 id, qint64 newParent);
// `from` goes; its rules (and budget, when `into` has none) go to `into`. A 大类's 小类 move under
// `into` when it is a 大类 (joining one of the same name), or give their rules to it when it is a 小类.
CategoryEdit MergeCategory(const LedgerSetup& setup, qint64 from, qint64 into);
// The category goes with its 小类, their rules and budgets; their reasons fall back to 未分类.
CategoryEdit DeleteCategory(const LedgerSetup& setup, qint64 id);

// A rule of a kind; an exact rule for a reason that has one already replaces it (keeping its age).
CategoryEdit AddRule(const LedgerSetup& setup, CategoryKind kind, CategoryRule::Match match, const QString& text,
                     qint64 category, const NewSetupId& newId);
CategoryEdit DropRule(const LedgerSetup& setup, qint64 ruleId);
// A built-in line (by its kind and text) switched off or on again.
CategoryEdit SwitchBuiltInRule(const LedgerSetup& setup, CategoryKind kind, const QString& text, bool on,
                               const NewSetupId& newId);
// Exact rules putting each reason under the category, all in one change.
CategoryEdit AssignReasons(const LedgerSetup& setup, CategoryKind kind, const QStringList& reasons, qint64 category,
                           const NewSetupId& newId);

// The monthly budget of an expense category (0: all expense); an empty amount removes it.
CategoryEdit SetBudget(const LedgerSetup& setup, qint64 category, const QString& amount, const NewSetupId& newId);

// A reason with the entries that carry it.
struct ReasonTally {
    CategoryKind kind = CategoryKind::Expense;
    QString reason;
    int count = 0;
    MoneySum total;
};

// The reasons of 收入 and 支出 entries that no rule covers, biggest total first (then most entries,
// then the reason). False when the pass was cut short (a change waiting, or `cancel` set).
bool UncategorisedReasons(const Ledger& ledger, QList<ReasonTally>& into, const std::atomic<bool>* cancel = nullptr);

// How many reasons (per kind) have an entry that has a category now and would be 未分类 after
// the change: what a deletion asks the user to accept.
int ReasonsFallingToUncategorised(const Ledger& ledger, const SetupChange& change);
