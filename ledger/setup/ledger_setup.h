#pragma once

#include "ledger/setup/category_rules.h"
#include "ledger/setup/recurrence.h"
#include "ledger/book/ledger_entry.h"

#include <QDate>
#include <QList>
#include <QString>

// What the user sets up for a ledger beside its entries, kept in the ledger file itself: the
// category tree, the rules that put reasons under categories, monthly budgets and recurring
// templates. Entries never copy any of it: an entry's category is derived from its reason.

struct Budget {
    qint64 id = 0;
    qint64 category = 0; // an expense category (大类 or 小类); 0: all expense together
    QString amount;      // the monthly amount, a decimal number as the amount box takes it

    friend bool operator==(const Budget&, const Budget&) = default;
};

// An entry booked by a schedule. The texts are those 保存记录 needs; its category follows from its
// reason by the rules, like any entry's.
struct RecurringTemplate {
    qint64 id = 0;
    // The entry each occurrence books, its date left empty: each occurrence brings its own. Its
    // category is 收入 or 支出.
    LedgerEntry entry;
    Schedule schedule;
    QDate settledThrough; // every occurrence up to this day is booked or skipped; invalid: none yet
    bool paused = false;

    friend bool operator==(const RecurringTemplate&, const RecurringTemplate&) = default;
};

// A built-in line (DefaultRuleLines) the user switched off, known by its kind and text. Kept as
// a row of the rules' table of a kind of its own, so it lasts as long as the ledger.
struct DefaultRuleOff {
    qint64 id = 0; // an id of the rules' table
    CategoryKind kind = CategoryKind::Expense;
    QString text;

    friend bool operator==(const DefaultRuleOff&, const DefaultRuleOff&) = default;
};

// Which parts a change touched, for the views that follow the change channel.
enum SetupPart : int {
    SetupCategories = 1,
    SetupRules = 2,
    SetupBudgets = 4,
    SetupTemplates = 8,
    SetupEverything = 15,
};

struct LedgerSetup {
    QList<Category> categories; // a 大类 before its 小类 is not promised: use the queries below
    QList<CategoryRule> rules;  // oldest first
    QList<Budget> budgets;
    QList<RecurringTemplate> templates;
    QList<DefaultRuleOff> defaultRulesOff;

    const Category* category(qint64 id) const;
    // "餐饮/三餐" for a 小类, "餐饮" for a 大类; empty for 0 or an unknown id (未分类).
    QString categoryPath(qint64 id) const;
    // The same in the interface's language (ShownCategoryName): what windows show.
    QString shownPath(qint64 id) const;
    // The 大类 of a category (itself for a 大类); 0 for 0 or an unknown id.
    qint64 topOf(qint64 id) const;
    // The 大类 of a kind (parent 0), or the 小类 of one 大类, in the order they were made.
    QList<Category> childrenOf(CategoryKind kind, qint64 parent) const;
    // The default category with this identity, when it still exists.
    const Category* byIdentity(const QString& identity) const;
    const CategoryRule* exactRule(CategoryKind kind, const QString& reason) const;
    const RecurringTemplate* recurringTemplate(qint64 id) const;
    // The switched-off marker of a built-in line, if it is off.
    const DefaultRuleOff* defaultRuleOff(CategoryKind kind, const QString& text) const;
};

// A built-in line as it stands in a setup: the category it puts its reasons under, and whether
// the user left it on.
struct BuiltInRule {
    CategoryRule rule; // origin BuiltIn, id the line's place in the table
    bool on = true;
};
// The built-in lines whose category still stands as the default tree made it (found by its
// identity, with its default name, a 小类 under its default 大类): a line whose category is gone,
// renamed or moved does nothing and is left out.
QList<BuiltInRule> BuiltInRules(const LedgerSetup& setup);
// Every rule that decides a category in this setup, by rank: the user's rules, one exact rule
// per category name (a 大类's before a 小类's, then the older), the built-in lines that are on.
QList<CategoryRule> ResolvingRules(const LedgerSetup& setup);

// Rows to store or remove, all in one transaction. A row whose id is new is added; a known id is
// replaced. New ids come from Ledger::newSetupId.
struct SetupChange {
    QList<Category> putCategories;
    QList<qint64> dropCategories;
    QList<CategoryRule> putRules;
    QList<qint64> dropRules;
    QList<Budget> putBudgets;
    QList<qint64> dropBudgets;
    QList<RecurringTemplate> putTemplates;
    QList<qint64> dropTemplates;
    QList<DefaultRuleOff> putDefaultRulesOff; // part of the rules
    QList<qint64> dropDefaultRulesOff;

    bool isEmpty() const;
    int parts() const; // SetupPart flags of what it touches
};

// Applies a change to a copy in memory, as the file will hold it after the change.
void ApplySetupChange(LedgerSetup& setup, const SetupChange& change);
