#pragma once

#include "ledger/views/views.h"
#include "ui/list/ledger_list_shares.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <vector>

class Ledger;

// The rows of the ledger list: a view of the ledger. A row is a record number and a check box;
// its cells are read from the ledger's one copy of the entries when drawn, so each entry is held
// in memory once. The rows run in the described order (newest entry first), or sorted by a
// column; a filter shows some of the records. The totals and the column widths come from
// ListShares, kept up to date as rows come and go.
class LedgerListModel final : public QAbstractTableModel {
public:
    static constexpr int kShownChars = ListShares::kShownChars;

    explicit LedgerListModel(QObject* parent = nullptr);
    ~LedgerListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The ledger whose records the rows show.
    void setLedger(const Ledger* ledger);
    const Ledger* ledger() const { return m_ledger; }

    // Inside a bulk change the view hears of it once, as a reset, at the end; a sorted list is
    // sorted then.
    void beginBulk();
    void endBulk();

    void removeAllColumns();
    int appendColumn(const QString& title);
    QString columnTitle(int column) const;

    void deleteAllRows();
    void reserveRows(int count);
    // A row that shows record `number`: its data value the number, its title the first cell.
    void appendRecordRow(int number);
    void insertRecordRow(int row, int number);
    void removeRow(int row);
    // The same for a row whose record has gone from the ledger: its share goes by the texts it held.
    void removeRowHolding(int row, const LedgerEntry& held);
    // The row that shows the record, or -1.
    int rowOfRecord(int number) const;
    // Where a row for the record goes in the list's order; a row put there, its index returned.
    int placeOfRecord(int number) const;
    int insertInPlace(int number);
    // The row's record was overwritten: its share of the totals and widths changes from the
    // values it had (before) to the ones it has, and it is redrawn.
    void recordRewritten(int row, const LedgerEntry& before);

    QString rowTitle(int row) const;
    QString cell(int row, int column) const;      // the whole text
    QString shownCell(int row, int column) const; // what the list draws

    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    int checkedCount() const { return m_checkedCount; }
    void uncheckAll();
    int nextCheckedRow(int from) const; // -1 when none at or after from
    int rowData(int row) const;
    // After a purge: every row's record number drops by the number of purged records below it.
    // purged holds record numbers in ascending order.
    void renumberAfterPurge(const std::vector<int>& purged);

    const MoneySum& incomeTotal() const { return m_shares.income(); }
    const MoneySum& expenseTotal() const { return m_shares.expense(); }

    // Widths: the widest shown text of a column in whole pixels of the given font.
    void setMeasuringFont(const QFont& font) { m_shares.setMeasuringFont(font); }
    int widestTextPixels(int column) { return m_shares.widestTextPixels(column, m_numbers); }
    double textPixels(QStringView text) { return m_shares.textPixels(text); }

    // The order: by a column (-1: the described order, newest first), rows moved, checks and
    // the current row kept with their records.
    void sortByColumn(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order.descending ? Qt::DescendingOrder : Qt::AscendingOrder; }
    void setOrderLanguage(const QLocale& language) { m_order.language = language; }

private:
    bool validRow(int row) const { return row >= 0 && size_t(row) < m_numbers.size(); }
    bool inBulk() const { return m_bulkDepth > 0; }
    bool sorted() const { return m_sortColumn >= 0; }
    void sortRows(); // the rows into the current order, no signals
    void rowChanged(int row);

    const Ledger* m_ledger = nullptr;
    QStringList m_titles;
    std::vector<int> m_numbers;        // per row: the record it shows
    std::vector<std::uint8_t> m_checks; // per row: ticked or not
    int m_checkedCount = 0;
    int m_bulkDepth = 0;
    int m_sortColumn = -1;
    LedgerOrder m_order;
    ListShares m_shares;
};
