#pragma once

#include "ledger/book/book.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

class Ledger;

// What the list shows derived from its rows' cells, in one place: the income and expense sums of
// the totals bar (by the one totals rule, SideInTotals) and, per column, how many cells need
// each width. Kept up to date as rows come and go, so neither costs a pass over every row. A
// row's share is read from its record in the ledger, or from an entry's texts when the record
// no longer holds them (the values before a change).
class ListShares {
public:
    // A cell is drawn and measured from this many characters at most; a longer text is shown
    // cut, with an ellipsis. The stored text stays whole.
    static constexpr int kShownChars = 400;

    void setLedger(const Ledger* ledger) { m_ledger = ledger; }
    // Widths are made again, from every row, when next asked for.
    void setColumnCount(int columns);
    void setMeasuringFont(const QFont& font);
    // No rows any more.
    void clear();
    // The totals again from every row: a column that just appeared may complete their reading.
    void recountTotals(const std::vector<int>& numbers);

    // Adds (sign +1) or takes away (-1) the share of the record numbered number.
    void addRecord(int number, int sign);
    // The same for an entry's texts.
    void addEntry(const LedgerEntry& entry, int sign);

    const MoneySum& income() const { return m_income; }
    const MoneySum& expense() const { return m_expense; }

    // The widest shown text of a column over the rows, in whole pixels; -1 for no row.
    int widestTextPixels(int column, const std::vector<int>& numbers);
    double textPixels(QStringView text); // from cached character advances
    static bool showsTranslatedWords(int column);

private:
    void addTotal(TotalsSide side, QStringView amount, int sign);
    void addWidth(int column, int key, int sign);
    int widthKey(QStringView shown, bool cut);
    int recordWidthKey(int number, int column);
    void rebuildWidths(const std::vector<int>& numbers);
    bool countsTotals() const;

    const Ledger* m_ledger = nullptr;
    int m_columns = 0;
    MoneySum m_income;
    MoneySum m_expense;
    QString m_scratch; // reused, so reading a row allocates nothing
    QFont m_font;
    bool m_widthsValid = false;
    std::vector<std::vector<std::int32_t>> m_widthCounts; // per column: cells per whole-pixel width
    std::vector<int> m_widest;                            // per column: highest width with a cell
    std::vector<std::int32_t> m_advances;                 // per BMP character, 1/64 px; -1 unmeasured
};
