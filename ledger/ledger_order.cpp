/*
 * Orders ledger record numbers by one column. Dates compare by day number, amounts by MoneySum,
 * and other texts by locale collation that keeps case apart, with at most kOrderedChars characters
 * read per cell. SortRecordNumbers orders a whole list, reading each record once and sorting by
 * the stored values. PlaceInOrder binary-searches where one record belongs in a list already in
 * that order, reading values afresh at each comparison. Both break ties with the higher record
 * number first.
 */
#include "ledger/ledger_order.h"

#include "ledger/ledger.h"
#include "ledger/money.h"
#include "platform/conversions.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// A text is ordered by this many characters at most: a 64 MB remark must not make a sort key of
// its size. Texts alike that far keep the described order.
constexpr qsizetype kOrderedChars = 4096;
// The smallest qint64, so an unreadable date sorts before every real day when ascending and after
// them when descending.
constexpr qint64 kUnreadableDay = std::numeric_limits<qint64>::min();

// The caller's scratch string is reused for each read, so the date text is never allocated anew
// per record.
qint64 dayOf(const Ledger& ledger, int number, QString& scratch) {
    ledger.readCell(number, LedgerColumn::Date, kOrderedChars, scratch);
    QDate date;
    return conv::tryTextToDate(scratch, date) ? date.toJulianDay() : kUnreadableDay;
}

MoneySum amountOf(const Ledger& ledger, int number, QString& scratch) {
    ledger.readCell(number, LedgerColumn::Amount, -1, scratch);
    return MoneySum::fromText(scratch);
}

// Case-sensitive collation makes "a" and "A" compare as different rather than tie, so their order
// does not depend on input order.
QCollator collatorFor(const QLocale& language) {
    QCollator collator(language);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

// Sorts positions 0..n-1 (in the described order) by compare(a, b) < 0, ties kept.
template <typename Compare>
std::vector<int> orderOf(std::size_t n, bool descending, Compare compare) {
    std::vector<int> positions(n);
    std::iota(positions.begin(), positions.end(), 0);
    // Descending swaps the arguments rather than reversing the result, so equal values still keep
    // their input order. For example, values [2, 1, 2] sorted descending give positions 0, 2, 1.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return descending ? compare(b, a) < 0 : compare(a, b) < 0;
    });
    return positions;
}

template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Each record's value is computed once into a vector, and the sort compares indices into it. Cells
// are therefore read n times, not once per comparison.
std::vector<int> positionsInOrder(const Ledger& ledger, const std::vector<int>& numbers, const LedgerOrder& order) {
    QString scratch;
    const std::size_t n = numbers.size();
    if (order.column == LedgerColumn::Date) {
        std::vector<qint64> days(n);
        for (std::size_t i = 0; i < n; ++i)
            days[i] = dayOf(ledger, numbers[i], scratch);
        return orderOf(n, order.descending, [&](int a, int b) { return threeWay(days[size_t(a)], days[size_t(b)]); });
    }
    if (order.column == LedgerColumn::Amount) {
        std::vector<MoneySum> amounts;
        amounts.reserve(n);
        for (const int number : numbers)
            amounts.push_back(amountOf(ledger, number, scratch));
        return orderOf(n, order.descending,
                       [&](int a, int b) { return amounts[size_t(a)].compare(amounts[size_t(b)]); });
    }
    // Text columns compare through sort keys made once per record, which is cheaper than collating
    // the two strings at each comparison.
    const QCollator collator = collatorFor(order.language);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (const int number : numbers) {
        ledger.readCell(number, order.column, kOrderedChars, scratch);
        keys.push_back(collator.sortKey(scratch));
    }
    return orderOf(n, order.descending, [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
}

// The same comparison for two records, reading their values afresh.
int compareRecords(const Ledger& ledger, int a, int b, const LedgerOrder& order, const QCollator& collator) {
    // Both records are read anew at every call. This suits the binary search, which makes only
    // about log2(count) comparisons.
    QString first;
    QString second;
    if (order.column == LedgerColumn::Date)
        return threeWay(dayOf(ledger, a, first), dayOf(ledger, b, second));
    if (order.column == LedgerColumn::Amount)
        return amountOf(ledger, a, first).compare(amountOf(ledger, b, second));
    ledger.readCell(a, order.column, kOrderedChars, first);
    ledger.readCell(b, order.column, kOrderedChars, second);
    return collator.compare(first, second);
}

} // namespace

void SortRecordNumbers(const Ledger& ledger, std::vector<int>& numbers, const LedgerOrder& order) {
    // Equal values keep the described order: newest (highest number) first.
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());
    // positionsInOrder returns indices into the now-descending list. Those are mapped back to
    // record numbers here, and the result replaces the list.
    const std::vector<int> positions = positionsInOrder(ledger, numbers, order);
    std::vector<int> sorted(numbers.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        sorted[i] = numbers[size_t(positions[i])];
    numbers.swap(sorted);
}

// The rows must already be in the order SortRecordNumbers gives. The result is the first row that
// does not come before the new record, from 0 to count.
std::size_t PlaceInOrder(const Ledger& ledger, std::size_t count, const std::function<int(std::size_t)>& numberAt,
                         int number, const LedgerOrder& order) {
    const QCollator collator = collatorFor(order.language);
    // True when the row's record comes before the new one.
    const auto before = [&](std::size_t row) {
        const int other = numberAt(row);
        // Negating the comparison for descending order matches the argument swap used in orderOf.
        int c = compareRecords(ledger, other, number, order, collator);
        if (order.descending)
            c = -c;
        // Ties go to the higher record number first, as in SortRecordNumbers. For example, with
        // records 7 and 3 on the same date, record 5 is placed between them.
        return c != 0 ? c < 0 : other > number;
    };
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        // Writing the midpoint as low + (high - low) / 2 keeps it from overflowing when low and
        // high are large.
        const std::size_t mid = low + (high - low) / 2;
        if (before(mid))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}
