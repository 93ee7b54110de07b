#include "bench/bench_budget.h"

#include "bench/bench_ledger.h"
#include "ledger/setup/budget_status.h"
#include "ledger/book/ledger.h"

#include <QSet>

namespace {

// Exact rules for the first reasons met and a budget on each category they lead to, plus one
// for all expense, as a household might set them up.
SetupChange rulesAndBudgets(Ledger& ledger) {
    SetupChange change;
    QList<Category> categories = ledger.setup().categories;
    if (categories.isEmpty()) {
        categories = DefaultCategories(ledger.newSetupId(SetupCategories) + 1000);
        change.putCategories = categories;
    }
    QList<qint64> expense;
    for (const Category& c : categories)
        if (c.kind == CategoryKind::Expense)
            expense.append(c.id);
    QSet<QString> seen;
    LedgerEntry entry;
    for (int n = 1; n <= std::min(ledger.count(), 500) && seen.size() < 40; ++n) {
        if (!ledger.readEntry(n, entry) || !entry.isExpense() || seen.contains(entry.reason))
            continue;
        seen.insert(entry.reason);
        change.putRules.append({ledger.newSetupId(SetupRules), CategoryKind::Expense, CategoryRule::Match::Exact,
                                entry.reason, expense[seen.size() % expense.size()]});
    }
    change.putBudgets.append({ledger.newSetupId(SetupBudgets), 0, QStringLiteral("100000")});
    for (int i = 0; i < 8 && i < expense.size(); ++i)
        change.putBudgets.append({ledger.newSetupId(SetupBudgets), expense[i], QStringLiteral("500")});
    return change;
}

} // namespace

void BenchBudgetCheck(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("budget_check", records, -1);
    Ledger& ledger = bp.ledger;
    LedgerEntry newest;
    QDate today;
    if (!ledger.readEntry(ledger.count(), newest) || !newest.readDate(today) ||
        ledger.changeSetup(rulesAndBudgets(ledger)) != LedgerStatus::Ok)
        return printFigure("budget_check", records, -1);
    bp.toolkit.now = QDateTime(today, QTime(12, 0));

    BudgetWatch watch(ledger);
    // The month's spending summed over the whole ledger, as the program learns it at open when a
    // budget is set (budget_month_sum); from then on each save only adds.
    LedgerChange reset;
    const double sumMs = timeRuns(runs, [] { return true; }, [&] {
        watch.after(reset, today);
        return true;
    });
    printFigure("budget_month_sum", records, sumMs);
    LedgerChange saved;
    saved.kind = LedgerChange::Kind::Appended;
    int n = 0;
    const double ms = timeRuns(
        runs,
        [&] {
            saved.entry = newest;
            saved.entry.amount = QString::number(++n * 7) + QStringLiteral(".5");
            return ledger.append(saved.entry) == LedgerStatus::Ok;
        },
        [&] {
            saved.recordNumber = ledger.count();
            watch.after(saved, today);
            return true;
        });
    printFigure("budget_check", records, ms);
}
