/*
 * Keeps the income and expense sums and each column's widest shown text current as rows are added
 * or taken away, without a pass over every row. Each row's amount is added to or subtracted from
 * the side the ledger names for it, and widths are held as a count of cells per whole-pixel width
 * per column, so losing the widest cell finds the next widest by stepping down. Widths are built
 * lazily: setColumnCount, setMeasuringFont and clear mark them stale, the next widestTextPixels
 * rebuilds them from every row, and addRecord and addEntry touch only widths already valid. Text
 * widths come from per-character advances cached in 1/64 pixel.
 */
#include "ui/list/ledger_list_shares.h"

#include "ledger/book/book.h"
#include "ui/window/window.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Wider texts clip to this key, which bounds each column's count vector to kMaxWidthKey + 1
// entries.
constexpr int kMaxWidthKey = 1 << 15; // widths count up to this many pixels
constexpr int kAmountColumn = columnIndex(LedgerColumn::Amount);

} // namespace

void ListShares::setColumnCount(int columns) {
    m_columns = columns;
    m_widthsValid = false;
}

void ListShares::setMeasuringFont(const QFont& font) {
    m_font = font;
    // The cached advances belong to the old font, so the cache is dropped and filled again
    // character by character on demand.
    m_advances.clear();
    m_widthsValid = false;
}

void ListShares::clear() {
    m_income = MoneySum();
    m_expense = MoneySum();
    m_widthsValid = false;
}

bool ListShares::countsTotals() const {
    // The totals read the category, reason and amount columns; without them a row counts nowhere.
    return m_columns > kAmountColumn;
}

void ListShares::recountTotals(const std::vector<int>& numbers) {
    m_income = MoneySum();
    m_expense = MoneySum();
    if (!countsTotals() || !m_ledger)
        return;
    for (const int number : numbers) {
        const TotalsSide side = m_ledger->totalsSide(number, m_scratch); // before m_scratch is viewed
        addTotal(side, m_scratch, +1);
    }
}

void ListShares::addTotal(TotalsSide side, QStringView amount, int sign) {
    if (side == TotalsSide::None || !countsTotals())
        return;
    MoneySum& sum = side == TotalsSide::Income ? m_income : m_expense;
    if (sign > 0)
        sum.add(amount);
    else
        sum.subtract(amount);
}

void ListShares::addRecord(int number, int sign) {
    if (!m_ledger)
        return;
    if (countsTotals()) {
        const TotalsSide side = m_ledger->totalsSide(number, m_scratch); // before m_scratch is viewed
        addTotal(side, m_scratch, sign);
    }
    if (m_widthsValid)
        for (int column = 0; column < m_columns; ++column)
            addWidth(column, recordWidthKey(number, column), sign);
}

void ListShares::addEntry(const LedgerEntry& entry, int sign) {
    addTotal(entry.sideInTotals(), entry.amount, sign);
    if (!m_widthsValid)
        return;
    for (int column = 0; column < m_columns; ++column) {
        // Columns past the ledger's own are measured as empty text.
        QString text = column < kLedgerColumnCount ? entry.text(LedgerColumn(column)) : QString();
        if (showsTranslatedWords(column))
            text = ShownWord(text);
        // Only the first kShownChars characters are measured, with an ellipsis added when the text
        // is longer, matching what the list draws.
        addWidth(column, widthKey(QStringView(text).left(kShownChars), text.size() > kShownChars), sign);
    }
}

void ListShares::addWidth(int column, int key, int sign) {
    std::vector<std::int32_t>& counts = m_widthCounts[size_t(column)];
    counts[size_t(key)] += sign;
    int& widest = m_widest[size_t(column)];
    if (sign > 0) {
        widest = std::max(widest, key);
    } else if (key == widest && counts[size_t(key)] == 0) {
        while (widest >= 0 && counts[size_t(widest)] == 0)
            --widest;
    }
}

// The category column is measured as the list shows it, with the program's own words in the
// interface's language; in Chinese they show as stored, and the lookup is skipped.
bool ListShares::showsTranslatedWords(int column) {
    return column == columnIndex(LedgerColumn::Category) && CurrentUiLanguage() != UiLanguage::Chinese;
}

double ListShares::textPixels(QStringView text) {
    if (m_advances.empty())
        m_advances.assign(0x10000, -1);
    // Metrics are made only when a character is new: building them costs more than the sum.
    std::optional<QFontMetricsF> metrics;
    const auto measure = [&](QStringView chars) {
        if (!metrics)
            metrics.emplace(m_font);
        // Advances are whole 1/64-pixel units, so summing many characters adds no rounding drift;
        // a 7.3 px character is stored as 467.
        return std::int64_t(std::lround(metrics->horizontalAdvance(chars.toString()) * 64));
    };
    std::int64_t sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        // A surrogate pair is measured whole on every call, never cached, because the cache is
        // indexed by single 16-bit code units.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            sum += measure(text.sliced(i, 2));
            ++i;
            continue;
        }
        std::int32_t& advance = m_advances[ch];
        if (advance < 0)
            advance = std::int32_t(measure(text.sliced(i, 1)));
        sum += advance;
    }
    return double(sum) / 64;
}

int ListShares::widthKey(QStringView shown, bool cut) {
    double pixels = textPixels(shown);
    if (cut)
        pixels += textPixels(QStringView(u"\u2026"));
    // Pixels round up, so 12.2 px gives key 13 and the column is never too narrow for its text.
    return std::min(kMaxWidthKey, int(std::ceil(pixels)));
}

int ListShares::recordWidthKey(int number, int column) {
    bool cut = false;
    if (column < kLedgerColumnCount)
        cut = m_ledger->readCell(number, LedgerColumn(column), kShownChars, m_scratch);
    else
        m_scratch.resize(0);
    // A cut text stays as read; only a whole text is looked up as a translated word.
    if (!cut && showsTranslatedWords(column))
        m_scratch = ShownWord(m_scratch);
    return widthKey(m_scratch, cut);
}

void ListShares::rebuildWidths(const std::vector<int>& numbers) {
    const auto columns = size_t(m_columns);
    // Each column gets one zeroed counter per whole-pixel width, from 0 up to kMaxWidthKey.
    m_widthCounts.assign(columns, std::vector<std::int32_t>(size_t(kMaxWidthKey) + 1, 0));
    m_widest.assign(columns, -1);
    m_widthsValid = true;
    if (!m_ledger)
        return;
    for (const int number : numbers)
        for (int column = 0; column < m_columns; ++column)
            addWidth(column, recordWidthKey(number, column), +1);
}

int ListShares::widestTextPixels(int column, const std::vector<int>& numbers) {
    if (column < 0 || column >= m_columns)
        return -1;
    if (!m_widthsValid)
        rebuildWidths(numbers);
    return m_widest[size_t(column)];
}
