/*
 * Keeps exact sums of ledger entries per month, year and reason, plus a bucket for unreadable
 * dates, where each add has a matching remove so the sums can follow a change without another
 * pass. SumStatistics builds them from nothing with one pass over the ledger. FollowChange routes
 * a change through TakeChangedEntries, which reports the old entries as taken away and the new
 * ones as added, and applies the selection to each. PeriodRange and DateRange decide which days a
 * period covers.
 */
#include "ledger/views/ledger_statistics.h"

#include "ledger/book/ledger_pass.h"

#include <algorithm>

namespace {

// Anything that is not income lands in expense; apply only gets here for entries that
// countsInTotals accepts.
void applyTotals(StatTotals& totals, const LedgerEntry& entry, bool adding) {
    MoneySum& sum = entry.isIncome() ? totals.income : totals.expense;
    if (adding) {
        sum.add(entry.amount);
        ++totals.count;
    } else {
        sum.subtract(entry.amount);
        --totals.count;
    }
}

template <typename Key>
void applyTo(std::map<Key, StatTotals>& buckets, const Key& key, const LedgerEntry& e, bool adding) {
    // operator[] makes an empty bucket on first use, so the first add needs no separate insert.
    StatTotals& totals = buckets[key];
    applyTotals(totals, e, adding);
    // A bucket that lost its last entry is back to exact zero; it leaves the table.
    if (totals.count <= 0)
        buckets.erase(key);
}

} // namespace

void LedgerStatistics::add(const LedgerEntry& entry) {
    apply(entry, true);
}

void LedgerStatistics::remove(const LedgerEntry& entry) {
    apply(entry, false);
}

void LedgerStatistics::apply(const LedgerEntry& entry, bool adding) {
    // Entries outside the totals bar's rules change nothing on add and remove alike, so remove
    // stays the inverse of add.
    if (!entry.countsInTotals())
        return;
    applyTotals(m_total, entry, adding);
    QDate date;
    if (entry.readDate(date)) {
        // A date of 2026-03-15 goes to month key 202603 and year 2026.
        applyTo(m_months, date.year() * 100 + date.month(), entry, adding);
        applyTo(m_years, date.year(), entry, adding);
    } else {
        applyTotals(m_unreadable, entry, adding);
    }
    auto& reasons = entry.isIncome() ? m_incomeReasons : m_expenseReasons;
    ReasonTotals& reason = reasons[entry.reason];
    if (adding) {
        reason.amount.add(entry.amount);
        ++reason.count;
    } else {
        reason.amount.subtract(entry.amount);
        // The reason leaves the table once its count reaches zero, just as months and years do in
        // applyTo.
        if (--reason.count <= 0)
            reasons.remove(entry.reason);
    }
}

QList<ReasonRow> LedgerStatistics::reasonRows(bool income) const {
    const auto& reasons = income ? m_incomeReasons : m_expenseReasons;
    QList<ReasonRow> rows;
    rows.reserve(reasons.size());
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        rows.append(ReasonRow{it.key(), it->amount, it->count});
    std::sort(rows.begin(), rows.end(), [](const ReasonRow& a, const ReasonRow& b) {
        const int order = a.amount.compare(b.amount);
        // A positive compare puts the larger amount first, so 50 comes before 30; equal amounts go
        // in ascending reason order.
        return order != 0 ? order > 0 : a.reason < b.reason;
    });
    return rows;
}

QString MonthLabel(int monthKey) {
    // 202603 becomes "2026-03"; the year is padded to four digits and the month to two.
    return QStringLiteral("%1-%2").arg(monthKey / 100, 4, 10, QLatin1Char('0')).arg(monthKey % 100, 2, 10, QLatin1Char('0'));
}

bool DateRange::contains(const LedgerEntry& entry) const {
    // Only an open range takes entries whose date cannot be read.
    if (isOpen())
        return true;
    QDate date;
    if (!entry.readDate(date))
        return false;
    return (!from || date >= *from) && (!to || date <= *to);
}

DateRange PeriodRange(StatPeriod period, QDate today, QDate customFrom, QDate customTo) {
    const QDate monthStart(today.year(), today.month(), 1);
    switch (period) {
    case StatPeriod::ThisMonth:
        // With today 2026-02-10 this gives 2026-02-01 to 2026-03-01 minus one day, which is
        // 2026-02-28.
        return {monthStart, monthStart.addMonths(1).addDays(-1)};
    case StatPeriod::LastMonth:
        return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case StatPeriod::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case StatPeriod::LastYear:
        return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    case StatPeriod::All:
        return {};
    case StatPeriod::Custom:
        break;
    }
    // The swap lets Custom take its two days in either order.
    if (customTo < customFrom)
        std::swap(customFrom, customTo);
    return {customFrom, customTo};
}

bool StatSelection::includes(const LedgerEntry& entry) const {
    return range.contains(entry) && (!filter || filter->matches(entry));
}

bool SumStatistics(const Ledger& ledger, const StatSelection& selection, LedgerStatistics& out,
                   const std::atomic<bool>* cancel) {
    // Clearing first keeps an earlier pass's sums from mixing into this one.
    out = LedgerStatistics();
    return ForEachEntry(ledger, false, cancel, [&](int, const LedgerEntry& entry) {
        if (selection.includes(entry))
            out.add(entry);
    });
}

bool TakeChangedEntries(const LedgerChange& change, const std::function<void(const LedgerEntry&, bool)>& take) {
    switch (change.kind) {
    case LedgerChange::Kind::Appended:
        take(change.entry, true);
        return true;
    case LedgerChange::Kind::Modified:
        // Undoing the old entry needs it as it stood; without it the caller has to make the sums
        // again.
        if (!change.beforeKnown)
            return false;
        take(change.before, false);
        take(change.entry, true);
        return true;
    case LedgerChange::Kind::Removed:
        // Differing sizes mean not every removed number came with its entry.
        if (change.removedEntries.size() != change.removedNumbers.size())
            return false;
        for (const LedgerEntry& entry : change.removedEntries)
            take(entry, false);
        return true;
    case LedgerChange::Kind::SetupChanged:
        return true; // categories, rules, budgets: no entry changed
    case LedgerChange::Kind::Reset:
        break;
    }
    return false;
}

bool FollowChange(LedgerStatistics& statistics, const LedgerChange& change, const StatSelection& selection) {
    return TakeChangedEntries(change, [&](const LedgerEntry& entry, bool adding) {
        // The selection is tested on the old and the new entry separately, so an edit that moves
        // an entry out of the period only takes it away.
        if (!selection.includes(entry))
            return;
        if (adding)
            statistics.add(entry);
        else
            statistics.remove(entry);
    });
}
