#pragma once

#include "ledger/ledger_entry.h"
#include "ledger/money.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <optional>

class Ledger;

// Which categories a filter lets through. 其他 is every category text that is neither exactly
// "收入" nor exactly "支出" (the empty one included).
enum class CategoryChoice { All = 0, Income = 1, Expense = 2, Other = 3 };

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

    bool isActive() const;
    bool matches(const LedgerEntry& entry) const;

    friend bool operator==(const LedgerFilter&, const LedgerFilter&) = default;
};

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
