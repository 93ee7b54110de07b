#pragma once

#include <QString>

// The budget check after one save (budget_check): a ledger with rules and budgets, the month's
// spending already known, one entry saved and the crossings looked for.
void BenchBudgetCheck(const QString& work, const QString& seed, int records, int runs);
