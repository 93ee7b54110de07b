#pragma once

#include <QTableView>

class LedgerListModel;
class QHeaderView;

// Message and parameter with which the ledger list asks for a column to be fitted to the
// wider of its header and its cells (the last column is stretched to fill the list).
inline constexpr unsigned kListSetColumnWidth = 0x101E;
inline constexpr long kAutoSizeUseHeader = -2;

// The check-box list that shows the ledger: a table view over our own model, made to look and
// behave like a report list (no grid, whole rows selected, uniform rows). A table view keeps no
// per-row items, so a million rows are laid out at once and one row comes or goes in constant
// time. It offers the list operations the program's routines use; rows and columns count from 0,
// and a current row of -1 means none.
class LedgerListView final : public QTableView {
    Q_OBJECT
public:
    explicit LedgerListView(QWidget* parent = nullptr);
    ~LedgerListView() override;

    QHeaderView* header() const; // the column header
    LedgerListModel& ledgerModel() const { return *m_model; }

    // Columns.
    void removeAllColumns();
    int appendColumn(const QString& title, int width);
    int columnCount() const;
    QString columnTitle(int column) const;
    int columnWidthAt(int column) const;

    // Rows. A row shows a record of the ledger: its data value is the record's number, its title
    // and cells the record's texts (a cell changes when the record does, through the ledger).
    void deleteAllRows();
    int appendRow(int recordNumber); // returns the new row's index
    int rowCount() const;
    void removeListRow(int row); // later rows move up by one
    QString rowTitle(int row) const;

    // Cells; a field the record lacks reads as the empty text.
    QString cell(int row, int column) const;

    // Per row.
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    int rowData(int row) const;
    void uncheckAll();

    int currentRow() const;
    void setCurrentRow(int row); // -1 clears the current row and the selection

    // Fits the column to the wider of its header and its widest cell over all rows;
    // the last column is also stretched to fill the rest of the list's width.
    void autoSizeColumn(int column);
    // The order of the rows: a click on a column's title sorts by it, a second click reverses it
    // and a third brings back the described order (newest entry first), as restoreDescribedOrder
    // does. The title shows the order's arrow.
    void sortRowsBy(int column, Qt::SortOrder order);
    void restoreDescribedOrder() { sortRowsBy(-1, Qt::AscendingOrder); }
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    // The window message the list understands: kListSetColumnWidth with kAutoSizeUseHeader.
    long sendMessage(unsigned message, long wParam, long lParam);

    // While one is alive, row changes are collected and the view is told once at the end.
    class BulkUpdate {
    public:
        explicit BulkUpdate(LedgerListView& list);
        ~BulkUpdate();
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        LedgerListView& m_list;
    };

Q_SIGNALS:
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void announceCurrentRow();
    void titleClicked(int column);
    void fontChanged();
    int cellPadding(int column); // what a cell adds to its text's width: margins, check box
    int availableWidth() const;  // room for the columns, less a vertical scroll bar

    LedgerListModel* m_model;
    int m_announcedRow = -1;
    int m_lastColumnFit = 0; // the last column's fitted width, before it was stretched
    bool m_quietCurrent = false; // while Qt picks a row we are about to drop again
};
