#pragma once

#include "ledger/setup/category_rules.h"
#include "ledger/book/ledger.h"

// Rules for tests, naming the default categories by their identity.

// The default category with this identity in the ledger's tree; -1 when it is not there.
inline qint64 DefaultCategoryId(const Ledger& ledger, const char* identity) {
    const Category* c = ledger.setup().byIdentity(QString::fromLatin1(identity));
    return c ? c->id : -1;
}

// Puts one rule into the ledger: reason (or keyword) -> the default category of that identity.
inline bool AddCategoryRule(Ledger& ledger, CategoryKind kind, CategoryRule::Match match, const char* text,
                            const char* identity) {
    SetupChange change;
    change.putRules = {{ledger.newSetupId(SetupRules), kind, match, QString::fromUtf8(text),
                        DefaultCategoryId(ledger, identity)}};
    return ledger.changeSetup(change) == LedgerStatus::Ok;
}

// An exact rule for an expense reason, the common case.
inline bool AddExpenseRule(Ledger& ledger, const char* reason, const char* identity) {
    return AddCategoryRule(ledger, CategoryKind::Expense, CategoryRule::Match::Exact, reason, identity);
}

// A new ledger holds the default tree; a build whose file does not keep it yet gets it here.
inline bool EnsureDefaultCategories(Ledger& ledger) {
    if (!ledger.setup().categories.isEmpty())
        return true;
    SetupChange defaults;
    defaults.putCategories = DefaultCategories(1);
    return ledger.changeSetup(defaults) == LedgerStatus::Ok;
}
