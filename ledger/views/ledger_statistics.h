#pragma once

#include "ledger/book/ledger_changes.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/views/ledger_filter.h"
#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <optional>

class Ledger;

// Income, expense and the number of entries behind them, summed exactly.
struct StatTotals {
    MoneySum income;
    MoneySum expense;
    qint64 count = 0;

    MoneySum balance() const { return income - expense; }
    friend bool operator==(const StatTotals&, const StatTotals&) = default;
};

struct ReasonTotals {
    MoneySum amount;
    qint64 count = 0;

    friend bool operator==(const ReasonTotals&, const ReasonTotals&) = default;
};

struct ReasonRow {
    QString reason;
    MoneySum amount;
    qint64 count = 0;
};

// The ledger summed per month, per year and per reason, by the totals bar's rules: only entries
// whose category is exactly "收入" or "支出" count, entries whose reason is exactly "记帐" do not,
// and amounts are read by the text-to-number conversion and summed exactly. An entry whose date
// cannot be read counts in the total and in a bucket of its own, never in a month.
// Entries can be added and taken away one at a time, so a change to the ledger costs only the
// entries it touches.
class LedgerStatistics {
public:
    void add(const LedgerEntry& entry);
    void remove(const LedgerEntry& entry); // undoes an earlier add of an equal entry

    // Keyed year * 100 + month (202612), and year.
    const std::map<int, StatTotals>& months() const { return m_months; }
    const std::map<int, StatTotals>& years() const { return m_years; }
    const StatTotals& unreadableDates() const { return m_unreadable; }
    const StatTotals& total() const { return m_total; }
    // Largest amount first; equal amounts by reason text.
    QList<ReasonRow> reasonRows(bool income) const;

    friend bool operator==(const LedgerStatistics&, const LedgerStatistics&) = default;

private:
    void apply(const LedgerEntry& entry, bool adding);

    std::map<int, StatTotals> m_months;
    std::map<int, StatTotals> m_years;
    StatTotals m_unreadable;
    StatTotals m_total;
    QHash<QString, ReasonTotals> m_incomeReasons;
    QHash<QString, ReasonTotals> m_expenseReasons;
};

QString MonthLabel(int monthKey); // "2026-12"

// The periods the statistics offer, in the order they are offered.
enum class StatPeriod { ThisMonth = 0, LastMonth, ThisYear, LastYear, All, Custom };

// An inclusive range of days; an open range (全部) also takes entries whose date cannot be read.
struct DateRange {
    std::optional<QDate> from;
    std::optional<QDate> to;

    bool isOpen() const { return !from && !to; }
    bool contains(const LedgerEntry& entry) const;
};

// The days a period covers on the given day; Custom takes the two given days (in either order).
DateRange PeriodRange(StatPeriod period, QDate today, QDate customFrom = {}, QDate customTo = {});

// The entries the statistics count: those in the period and, when a filter is given, that the
// filter lets through.
struct StatSelection {
    DateRange range;
    std::optional<LedgerFilter> filter;

    bool includes(const LedgerEntry& entry) const;
};

// Sums the selected entries, read from the ledger entry by entry (ForEachEntry). False when the
// pass stopped early; `out` is then incomplete.
bool SumStatistics(const Ledger& ledger, const StatSelection& selection, LedgerStatistics& out,
                   const std::atomic<bool>* cancel = nullptr);
// Calls take(entry, adding) for each entry a change took away (false) and added (true). False
// when the change does not tell them: a reset, or a modification or removal reported without
// the entries as they stood. A change of the setup touches no entry.
bool TakeChangedEntries(const LedgerChange& change, const std::function<void(const LedgerEntry&, bool)>& take);
// Takes one change into sums of the selected entries, costing only the entries it touched.
// False when the change cannot be followed that way (a reset, or a modification or removal
// reported without the entries as they stood): the sums are then to be made again.
bool FollowChange(LedgerStatistics& statistics, const LedgerChange& change, const StatSelection& selection);
