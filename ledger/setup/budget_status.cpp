/*
 * Measures a calendar month's expense against budget amounts using exact MoneySum arithmetic.
 * MonthSpending::follow adds or takes out one entry at a time, and SumMonthSpending and
 * SumBudgetHistory feed it every entry from one ForEachEntry pass. BudgetStates turns one month's
 * sums into rows in the tab's order. BudgetWatch keeps the current month's sums, updates them for
 * each LedgerChange and compares each budget's spending before and after against the steps in
 * kSteps, remembering in m_told what it has already reported.
 */
#include "ledger/setup/budget_status.h"

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_pass.h"

#include <algorithm>

namespace {

// The steps a change is told at, highest first: beyond the amount, then 100 % and 80 % of it.
constexpr int kOverStep = 101;
// BudgetWatch::after walks these highest first, so the first step it finds crossed is the one
// reported; 101 is only a marker for "over" and is tested with BudgetOver, not as a percentage.
constexpr int kSteps[] = {kOverStep, 100, 80};

// sum added n times (n >= 0), by doubling: exact, and a few additions however large n is.
MoneySum times(MoneySum sum, qint64 n) {
    MoneySum out;
    // Binary doubling: for n = 5 (binary 101), out takes sum at bit 0, sum doubles twice to 4*sum,
    // and bit 2 adds it, giving 5*sum.
    for (; n > 0; n >>= 1, sum = sum + sum)
        if (n & 1)
            out += sum;
    return out;
}

// Zero or a negative limit fails here, so such a budget is never reached and never over.
bool positive(const MoneySum& sum) {
    return !sum.isZero() && !sum.isNegative();
}

bool atStep(const MoneySum& spent, const MoneySum& limit, int step) {
    return step == kOverStep ? BudgetOver(spent, limit) : BudgetReached(spent, limit, step);
}

} // namespace

// Both sides are multiplied so that nothing is divided: spent 40 against limit 50 at 80 % gives
// 4000 against 4000, which is not less, so it is reached; spent 39.99 gives 3999 and is not.
bool BudgetReached(const MoneySum& spent, const MoneySum& limit, int percent) {
    // spent * 100 against limit * percent, both as exact sums.
    return positive(limit) && !(times(spent, 100) < times(limit, percent));
}

// Strict: spent equal to the limit is 100 % reached but not over.
bool BudgetOver(const MoneySum& spent, const MoneySum& limit) {
    return positive(limit) && limit < spent;
}

int BudgetPercent(const MoneySum& spent, const MoneySum& limit) {
    // Below 1 %, and for no spending, negative spending or no positive limit, the result is 0.
    if (!BudgetReached(spent, limit, 1))
        return 0;
    // The largest whole percent reached: found by doubling, then halving the gap.
    constexpr int kMost = 1 << 30;
    // Spent 45, limit 100: low doubles 1, 2, 4, 8, 16, 32 (64 fails), then steps 16, 8, 4, 2, 1
    // try 48 (no), 40, 44, 46 (no), 45, giving 45. kMost caps the doubling so low never overflows
    // int.
    int low = 1;
    while (low < kMost && BudgetReached(spent, limit, low * 2))
        low *= 2;
    for (int step = low / 2; step > 0; step /= 2)
        if (low + step <= kMost && BudgetReached(spent, limit, low + step))
            low += step;
    return low;
}

QDate FirstOfMonth(const QDate& day) {
    // An invalid day gives an invalid date, which never equals a valid month, so follow counts
    // nothing against it.
    return day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
}

void MonthSpending::follow(const LedgerEntry& entry, qint64 category, int sign) {
    if (entry.sideInTotals() != TotalsSide::Expense)
        return;
    QDate date;
    // Entries with an unreadable date, or dated in another month, are left out.
    if (!entry.readDate(date) || FirstOfMonth(date) != month)
        return;
    // operator[] creates a zero slot the first time a category is seen, even when subtracting.
    MoneySum& slot = byCategory[category];
    // Any sign that is not above zero takes the entry out.
    if (sign > 0) {
        slot.add(entry.amount);
        total.add(entry.amount);
    } else {
        slot.subtract(entry.amount);
        total.subtract(entry.amount);
    }
}

MoneySum MonthSpending::spentOn(const LedgerSetup& setup, qint64 category) const {
    if (category == 0)
        return total;
    MoneySum sum = byCategory.value(category);
    const Category* node = setup.category(category);
    // Only a top-level category (parent 0) takes in its 小类; a 小类's budget counts its own slot
    // only, and value() gives zero for a category with no spending.
    if (node && node->parent == 0)
        for (const Category& child : setup.childrenOf(node->kind, node->id))
            sum += byCategory.value(child.id);
    return sum;
}

bool SumMonthSpending(const Ledger& ledger, const QDate& month, MonthSpending& into) {
    // Reset first, so a pass that is cut short leaves partial sums and the false result tells the
    // caller so.
    into = MonthSpending();
    into.month = FirstOfMonth(month);
    const CategoryResolver& rules = ledger.categories();
    return ForEachEntry(ledger, false, nullptr, [&](int, const LedgerEntry& entry) {
        into.follow(entry, rules.categoryOf(entry), 1);
    });
}

namespace {

// The budgets in the order the tab shows them: all expense, then each 大类 followed by its 小类.
QList<Budget> orderedBudgets(const LedgerSetup& setup) {
    QList<Budget> out;
    QHash<qint64, Budget> byCategory;
    // All-expense budgets (category 0) come first, in setup order.
    for (const Budget& b : setup.budgets) {
        if (b.category == 0)
            out.append(b);
        else
            byCategory.insert(b.category, b);
    }
    for (const Category& top : setup.childrenOf(CategoryKind::Expense, 0)) {
        // take() removes each budget as it is placed, so none can be appended twice.
        if (byCategory.contains(top.id))
            out.append(byCategory.take(top.id));
        for (const Category& child : setup.childrenOf(CategoryKind::Expense, top.id))
            if (byCategory.contains(child.id))
                out.append(byCategory.take(child.id));
    }
    return out; // a budget whose category is gone shows nowhere
}

} // namespace

QList<BudgetState> BudgetStates(const LedgerSetup& setup, const MonthSpending& spending, const QDate& today) {
    QList<BudgetState> out;
    // Today the 30th of a 31-day month gives 31 - 30 + 1 = 2; an invalid today gives 0.
    const int daysLeft = today.isValid() ? today.daysInMonth() - today.day() + 1 : 0;
    for (const Budget& b : orderedBudgets(setup)) {
        BudgetState s;
        s.budget = b;
        s.name = setup.shownPath(b.category);
        s.limit = MoneySum::fromText(b.amount);
        s.spent = spending.spentOn(setup, b.category);
        s.left = s.limit - s.spent;
        s.percent = BudgetPercent(s.spent, s.limit);
        s.daysLeft = daysLeft;
        out.append(s);
    }
    return out;
}

bool SumBudgetHistory(const Ledger& ledger, const QDate& today, int months, BudgetHistory& into) {
    into = BudgetHistory();
    QList<MonthSpending> sums;
    const QDate current = FirstOfMonth(today);
    // months = 3 with today in May gives February, March and April, oldest first; current is May 1
    // and is itself excluded.
    for (int i = months; i >= 1; --i) {
        into.months.append(current.addMonths(-i));
        sums.append(MonthSpending{current.addMonths(-i), {}, {}});
    }
    // Zero or negative months leave both lists empty and skip the pass.
    if (sums.isEmpty())
        return true;
    const QDate first = sums.first().month;
    const CategoryResolver& rules = ledger.categories();
    const bool whole = ForEachEntry(ledger, false, nullptr, [&](int, const LedgerEntry& entry) {
        QDate date;
        // Only dates from first up to the day before current pass, so index runs from 0 to months
        // - 1.
        if (entry.sideInTotals() != TotalsSide::Expense || !entry.readDate(date) || date < first || date >= current)
            return;
        // First = February 2024, date = April 2024: 0 * 12 + 4 - 2 = 2, the third slot.
        const int index = (date.year() - first.year()) * 12 + date.month() - first.month();
        sums[index].follow(entry, rules.categoryOf(entry), 1);
    });
    const LedgerSetup& setup = ledger.setup();
    for (const MonthSpending& month : sums) {
        QList<MoneySum> row;
        // Rows follow setup.budgets' order, not the order BudgetStates shows.
        for (const Budget& b : setup.budgets)
            row.append(month.spentOn(setup, b.category));
        into.spent.append(row);
    }
    // The rows are built even when the pass was cut short; whole tells whether they are complete.
    return whole;
}

bool BudgetWatch::resum(const QDate& month) {
    return SumMonthSpending(m_ledger, month, m_spending);
}

QHash<qint64, MoneySum> BudgetWatch::budgetSpending() const {
    QHash<qint64, MoneySum> out;
    for (const Budget& b : m_ledger.setup().budgets)
        out.insert(b.category, m_spending.spentOn(m_ledger.setup(), b.category));
    return out;
}

QList<BudgetCrossing> BudgetWatch::after(const LedgerChange& change, const QDate& today) {
    const LedgerSetup& setup = m_ledger.setup();
    const QDate month = FirstOfMonth(today);
    // With no budgets, or no valid today, the sums are dropped, so the next call resums before it
    // compares anything.
    if (setup.budgets.isEmpty() || !month.isValid()) {
        m_spending = MonthSpending(); // summed again once a budget is set
        return {};
    }
    // Only sums for today's month can serve as the "before"; otherwise before stays empty and this
    // call only lays the baseline.
    const bool known = m_spending.month == month;
    const QHash<qint64, MoneySum> before = known ? budgetSpending() : QHash<qint64, MoneySum>();
    const CategoryResolver& rules = m_ledger.categories();
    using Kind = LedgerChange::Kind;
    // Updating in place needs the old values: a Modified change must carry its earlier entry, and
    // a Removed change one entry per removed number; anything else is summed again from the
    // ledger.
    const bool incremental = known && (change.kind == Kind::Appended || (change.kind == Kind::Modified && change.beforeKnown) ||
                                       (change.kind == Kind::Removed && change.removedEntries.size() == change.removedNumbers.size()));
    if (incremental) {
        // The old form is taken out before the new one is added; follow ignores either one when it
        // falls in another month.
        if (change.kind == Kind::Modified)
            m_spending.follow(change.before, rules.categoryOf(change.before), -1);
        for (const LedgerEntry& gone : change.removedEntries)
            m_spending.follow(gone, rules.categoryOf(gone), -1);
        if (change.kind != Kind::Removed)
            m_spending.follow(change.entry, rules.categoryOf(change.entry), 1);
    } else if (!resum(month)) {
        // A cut-short resum would leave partial sums marked with this month, so clearing them
        // makes the next call sum again.
        m_spending = MonthSpending();
        return {};
    }
    // A change of the setup itself moves no money: the sums start again from here.
    if (!known || change.kind == Kind::SetupChanged)
        return {};

    QList<BudgetCrossing> out;
    const QHash<qint64, MoneySum> now = budgetSpending();
    for (const Budget& b : setup.budgets) {
        const MoneySum limit = MoneySum::fromText(b.amount);
        // A higher step says more than a lower one: when one change crossed both, only the higher is told.
        bool toldOne = false;
        for (const int step : kSteps) {
            // A step counts only when the spending was below it before and is at or past it now; a
            // change that lowers spending tells nothing. Limit 100, before 70, now 105: all three
            // steps are crossed, 101 is told and 100 and 80 are only recorded.
            if (atStep(before.value(b.category), limit, step) || !atStep(now.value(b.category), limit, step))
                continue;
            // The month in the key lets each step be told again in a new month; m_told is never
            // emptied.
            const QString key = month.toString(Qt::ISODate) + u'|' + QString::number(b.category) + u'|' +
                                QString::number(step);
            if (m_told.contains(key))
                continue;
            m_told.insert(key);
            if (!toldOne)
                out.append({b.category, setup.shownPath(b.category), std::min(step, 100), now.value(b.category), limit});
            toldOne = true;
        }
    }
    return out;
}
