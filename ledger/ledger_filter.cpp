/*
 * Decides whether one ledger entry passes a LedgerFilter and collects the record numbers of the
 * entries that do. `matches` rejects on category first, then on the date bounds, then on the
 * amount bounds, and checks the keyword last. It reads a date or an amount only when a bound on it
 * is set. `MatchRecordNumbers` runs `matches` over the ledger through ForEachEntry with an
 * optional cancel flag, and `MatchingRecordNumbers` wraps it without one.
 */
#include "ledger/ledger_filter.h"

#include "ledger/ledger_pass.h"

#include <algorithm>

namespace {

bool containsKeyword(const LedgerEntry& entry, const QString& keyword) {
    // Qt folds the case of Latin letters (and other scripts' cases) and leaves Chinese as it is.
    // A keyword without any cased letter (Chinese, digits, a date) needs no folding, which is
    // several times faster over a large ledger.
    const bool cased = std::any_of(keyword.cbegin(), keyword.cend(), [](QChar c) { return c.isUpper() || c.isLower(); });
    const Qt::CaseSensitivity sensitivity = cased ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The search stops at the first of the four texts that holds the keyword. For example, "Taxi"
    // has cased letters, so it also finds "taxi fare" in a remark, while "2024" is searched
    // case-sensitively.
    for (const QString* text : {&entry.reason, &entry.remark, &entry.date, &entry.amount})
        if (text->contains(keyword, sensitivity))
            return true;
    return false;
}

// Other is not answered inside the switch. It falls through to the last line, where an entry
// passes only when it is neither income nor expense.
bool categoryMatches(const LedgerEntry& entry, CategoryChoice choice) {
    switch (choice) {
    case CategoryChoice::All:
        return true;
    case CategoryChoice::Income:
        return entry.isIncome();
    case CategoryChoice::Expense:
        return entry.isExpense();
    case CategoryChoice::Other:
        break;
    }
    return !entry.isIncome() && !entry.isExpense();
}

} // namespace

// Blanks around the text are trimmed and one trailing point is dropped before the number check.
// For example, " 3. " is checked as "3".
bool IsNumericAmount(QStringView amountText) {
    QStringView text = amountText.trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    return MoneySum::isPlainNumber(text);
}

// The defaulted == compares every field with a default-made filter, so setting any single bound,
// keyword or category makes the filter active.
bool LedgerFilter::isActive() const {
    return *this != LedgerFilter();
}

bool LedgerFilter::matches(const LedgerEntry& entry) const {
    if (!categoryMatches(entry, category))
        return false;
    // The date is parsed only when a bound is set. With a bound set, an entry whose date cannot be
    // read fails even if the range is otherwise open on that side.
    if (fromDate || toDate) {
        QDate date;
        if (!entry.readDate(date))
            return false;
        if ((fromDate && date < *fromDate) || (toDate && date > *toDate))
            return false;
    }
    if (minAmount || maxAmount) {
        // The numeric check comes first, so MoneySum::fromText only ever sees text that reads as a
        // number.
        if (!IsNumericAmount(entry.amount))
            return false;
        const MoneySum amount = MoneySum::fromText(entry.amount);
        if ((minAmount && amount < *minAmount) || (maxAmount && *maxAmount < amount))
            return false;
    }
    // The keyword is checked last, so the text search runs only for entries that already passed
    // every other test.
    return keyword.isEmpty() || containsKeyword(entry, keyword);
}

bool MatchRecordNumbers(const Ledger& ledger, const LedgerFilter& filter, QList<int>& numbers,
                        const std::atomic<bool>* cancel) {
    // The list is cleared first, so a list reused from an earlier pass never mixes old numbers
    // with new ones.
    numbers.clear();
    // The return value is ForEachEntry's own; whatever numbers were appended before it stopped
    // stay in the list.
    return ForEachEntry(ledger, true, cancel, [&](int number, const LedgerEntry& entry) {
        if (filter.matches(entry))
            numbers.append(number);
    });
}

QList<int> MatchingRecordNumbers(const Ledger& ledger, const LedgerFilter& filter) {
    QList<int> numbers;
    // No cancel flag is passed here, and the pass's return value is ignored.
    MatchRecordNumbers(ledger, filter, numbers);
    return numbers;
}
