#pragma once

#include "ledger/money.h"
#include "ledger/gb18030_text.h"
#include "ui/packed_row.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QFont>
#include <QStringList>
#include <QVarLengthArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>


// The rows of the ledger list. A row that shows a record of the open file holds only the record's
// number and reads the file's GB18030 bytes from the engine's copy when it is drawn, so each entry
// is held in memory once. Other rows keep their cells as bytes, packed per row into large shared
// blocks. Either way cells are turned into text only when shown or read. The model keeps what the
// list shows derived from its cells up to date as rows come and go: the income and expense sums
// of the totals bar, and per column how many cells need each width.
class LedgerListModel final : public QAbstractTableModel {
public:
    // A cell is drawn and measured from this many characters at most; a longer text is shown
    // cut, with an ellipsis. The stored text stays whole.
    static constexpr int kShownChars = 400;

    explicit LedgerListModel(QObject* parent = nullptr);
    ~LedgerListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Reads every value of a record by its number (from 1), as views that stay valid until the
    // file next changes; false when there is no such record.
    using RecordReader = std::function<bool(int number, QList<QByteArrayView>& cells)>;
    void setRecordReader(RecordReader reader) { m_reader = std::move(reader); }

    // Inside a bulk change the view hears of it once, as a reset, at the end.
    void beginBulk();
    void endBulk();

    void removeAllColumns();
    int appendColumn(const QString& title);
    QString columnTitle(int column) const;

    void deleteAllRows();
    void reserveRows(int count);
    int appendRow(const QString& title, int dataValue);
    // A row whose title is its first cell, from the GB18030 bytes of its cells.
    int appendRowBytes(int dataValue, const QList<QByteArrayView>& cells);
    void insertRowBytes(int row, int dataValue, const QList<QByteArrayView>& cells);
    void replaceRowBytes(int row, const QList<QByteArrayView>& cells);
    // A row that shows record `number`, its data value the number, its title the first cell.
    void insertRecordRow(int row, int number);
    void appendRecordRow(int number);
    bool showsRecord(int row) const;
    // A record row's share of the totals and widths comes from its record's values, so it is
    // taken out before the record is rewritten and put back from the new values afterwards (or
    // from the same ones, should the write fail); the row is redrawn then.
    void withdrawRecordShare(int row);
    void restoreRecordShare(int row);
    bool recordShareWithdrawn(int row) const;
    void removeRow(int row);

    QString rowTitle(int row) const;
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const; // the whole text
    QString shownCell(int row, int column) const; // what the list draws

    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    int checkedCount() const { return m_checkedCount; }
    void uncheckAll();
    int nextCheckedRow(int from) const; // -1 when none at or after from
    int rowData(int row) const;
    void setRowData(int row, int dataValue);
    // After a purge: every row's data value drops by the number of purged records below it.
    // purged holds record numbers in ascending order.
    void renumberAfterPurge(const std::vector<int>& purged);

    // Sums of the amount cells of the rows that count in the totals (category and reason cells
    // as the totals bar reads them).
    const MoneySum& incomeTotal() const { return m_income; }
    const MoneySum& expenseTotal() const { return m_expense; }

    // Widths: the widest shown text of a column in whole pixels of the given font.
    void setMeasuringFont(const QFont& font);
    int widestTextPixels(int column);
    double textPixels(QStringView text); // from cached character advances

private:
    struct Row {
        std::uint32_t chunk = 0;  // block that holds the packed texts
        std::uint32_t offset = 0; // where in the block
        std::int32_t dataValue = 0;
        std::uint8_t flags = 0;
    };
    struct Chunk {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;
        std::size_t live = 0; // bytes still in use by a row
    };
    struct Contribution;

    bool validRow(int row) const { return row >= 0 && size_t(row) < m_rows.size(); }
    bool inBulk() const { return m_bulkDepth > 0; }
    PackedRow packed(const Row& r) const;
    int cellCount(const Row& r) const;
    QByteArrayView cellBytes(const Row& r, int column) const;
    using Cells = QVarLengthArray<QByteArrayView, 8>;
    // Every cell of the row at once (a record is read once, not once per cell); the views stay
    // valid while neither the row nor the file changes.
    void cellsOf(const Row& r, Cells& cells) const;
    QString segmentText(const Row& r, QByteArrayView bytes, qsizetype maxChars, bool* cut) const;
    Row makeRow(int dataValue, bool ownTitle, bool wide, const QVarLengthArray<QByteArrayView, 8>& parts);
    void releaseRow(const Row& r);
    void repackRow(int row, const QString* title, const QStringList& cells);
    void account(const Row& r, int sign); // totals and widths of the row's cells
    Contribution contribution(const Row& r, const Cells& cells) const;
    int widthKey(const Row& r, QByteArrayView bytes);
    void rebuildWidths();
    void compactIfWasteful();

    QStringList m_titles;
    RecordReader m_reader;
    mutable QList<QByteArrayView> m_recordCells; // reused by every read of a record row
    std::vector<Row> m_rows;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    int m_openChunk = -1; // the block new small rows go into
    std::size_t m_garbage = 0;
    std::size_t m_live = 0;
    int m_bulkDepth = 0;
    int m_checkedCount = 0;

    MoneySum m_income;
    MoneySum m_expense;
    QByteArray m_incomeBytes;
    QByteArray m_expenseBytes;
    QByteArray m_bookkeepingBytes;

    mutable QString m_amountScratch; // reused, so reading a row allocates nothing
    QString m_widthScratch;
    QFont m_font;
    bool m_widthsValid = false;
    std::vector<std::vector<std::int32_t>> m_widthCounts; // per column: cells per whole-pixel width
    std::vector<int> m_widest;                            // per column: highest width with a cell
    std::vector<std::int32_t> m_advances;                 // per BMP character, 1/64 px; -1 unmeasured
};
