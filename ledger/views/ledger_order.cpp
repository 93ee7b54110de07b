#include "ledger/views/ledger_order.h"

#include "ledger/book/ledger.h"
#include "ledger/book/money.h"
#include "platform/engine/conversions.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// A text is ordered by this many characters at most: a 64 MB remark must not make a sort key of
// its size. Texts alike that far keep the described order.
constexpr qsizetype kOrderedChars = 4096;
constexpr qint64 kUnreadableDay = std::numeric_limits<qint64>::min();

qint64 dayOf(const Ledger& ledger, int number, QString& scratch) {
    ledger.readCell(number, LedgerColumn::Date, kOrderedChars, scratch);
    QDate date;
    return conv::tryTextToDate(scratch, date) ? date.toJulianDay() : kUnreadableDay;
}

MoneySum amountOf(const Ledger& ledger, int number, QString& scratch) {
    ledger.readCell(number, LedgerColumn::Amount, -1, scratch);
    return MoneySum::fromText(scratch);
}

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
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return descending ? compare(b, a) < 0 : compare(a, b) < 0;
    });
    return positions;
}

template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Each distinct text of a column once, and per row the index of its text: most ledgers repeat
// their reasons and amounts, so a sort key is made once per distinct text, not per row.
struct DistinctTexts {
    std::vector<QString> texts;
    std::vector<int> ofRow;
};

DistinctTexts distinctTexts(const Ledger& ledger, const std::vector<int>& numbers, LedgerColumn column,
                            qsizetype maxChars) {
    DistinctTexts d;
    d.ofRow.resize(numbers.size());
    QHash<QString, int> seen;
    QString scratch;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ledger.readCell(numbers[i], column, maxChars, scratch);
        auto it = seen.constFind(scratch);
        if (it == seen.constEnd()) {
            it = seen.insert(scratch, int(d.texts.size()));
            d.texts.push_back(scratch);
        }
        d.ofRow[i] = *it;
    }
    return d;
}

// The rank of each of count values in their order; equal values share a rank.
template <typename Compare>
std::vector<int> ranksOf(std::size_t count, Compare compare) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> rank(count);
    int r = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && compare(order[k - 1], order[k]) != 0)
            ++r;
        rank[size_t(order[k])] = r;
    }
    return rank;
}

// Per distinct text its rank: amounts by value, other texts by the language's sort keys.
std::vector<int> textRanks(const std::vector<QString>& texts, const LedgerOrder& order) {
    if (order.column == LedgerColumn::Amount) {
        std::vector<MoneySum> amounts;
        amounts.reserve(texts.size());
        for (const QString& text : texts)
            amounts.push_back(MoneySum::fromText(text));
        return ranksOf(texts.size(), [&](int a, int b) { return amounts[size_t(a)].compare(amounts[size_t(b)]); });
    }
    const QCollator collator = collatorFor(order.language);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts)
        keys.push_back(collator.sortKey(text));
    return ranksOf(texts.size(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
}

std::vector<int> positionsInOrder(const Ledger& ledger, const std::vector<int>& numbers, const LedgerOrder& order) {
    const std::size_t n = numbers.size();
    std::vector<qint64> keys(n);
    if (order.column == LedgerColumn::Date) {
        QString scratch;
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = dayOf(ledger, numbers[i], scratch);
    } else {
        const qsizetype maxChars = order.column == LedgerColumn::Amount ? -1 : kOrderedChars;
        const DistinctTexts distinct = distinctTexts(ledger, numbers, order.column, maxChars);
        const std::vector<int> ranks = textRanks(distinct.texts, order);
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = ranks[size_t(distinct.ofRow[i])];
    }
    return orderOf(n, order.descending, [&](int a, int b) { return threeWay(keys[size_t(a)], keys[size_t(b)]); });
}

// The same comparison for two records, reading their values afresh.
int compareRecords(const Ledger& ledger, int a, int b, const LedgerOrder& order, const QCollator& collator) {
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
    const std::vector<int> positions = positionsInOrder(ledger, numbers, order);
    std::vector<int> sorted(numbers.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        sorted[i] = numbers[size_t(positions[i])];
    numbers.swap(sorted);
}

std::size_t PlaceInOrder(const Ledger& ledger, std::size_t count, const std::function<int(std::size_t)>& numberAt,
                         int number, const LedgerOrder& order) {
    const QCollator collator = collatorFor(order.language);
    // True when the row's record comes before the new one.
    const auto before = [&](std::size_t row) {
        const int other = numberAt(row);
        int c = compareRecords(ledger, other, number, order, collator);
        if (order.descending)
            c = -c;
        return c != 0 ? c < 0 : other > number;
    };
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (before(mid))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}
