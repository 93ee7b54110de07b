/*
 * Keeps one record number per row in m_numbers and a parallel tick byte in m_checks, with
 * m_checkedCount counting the ticks; cells are not stored but read from the ledger whenever the
 * view asks. On every row insert or removal, and on each column or ledger change, m_shares gets
 * the row's record added or taken away or recounted over all rows. Outside a bulk each change
 * tells the view itself; between beginBulk and endBulk, one model reset covers them all. Without a
 * sort, rows run by record number downwards, so lookups can search by binary halving.
 */
#include "ui/list/ledger_list_model.h"

#include "ledger/book/book.h"

#include <algorithm>

LedgerListModel::LedgerListModel(QObject* parent) : QAbstractTableModel(parent) {}

LedgerListModel::~LedgerListModel() = default;

int LedgerListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no rows under it.
    return parent.isValid() ? 0 : int(m_numbers.size());
}

int LedgerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant LedgerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row()) || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return shownCell(index.row(), index.column());
    // Only the first column carries the tick box.
    if (role == Qt::CheckStateRole && index.column() == 0)
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool LedgerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only a tick in column 0 may change; anything else the view tries to set is refused.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0 || !validRow(index.row()))
        return false;
    // Any state but Qt::Checked, partial included, unticks the row.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags LedgerListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LedgerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ShownFieldName(m_titles.value(section));
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LedgerListModel::setLedger(const Ledger* ledger) {
    // Setting the same ledger again costs no reset or recount.
    if (ledger == m_ledger)
        return;
    beginResetModel();
    m_ledger = ledger;
    m_shares.setLedger(ledger);
    m_shares.setColumnCount(columnCount());
    // The shares are rebuilt over the rows already listed, which now read from the new ledger.
    m_shares.recountTotals(m_numbers);
    endResetModel();
}

void LedgerListModel::beginBulk() {
    // Bulks nest: only the outermost begins the reset, and inner row changes skip their own
    // notices because inBulk() is true.
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void LedgerListModel::endBulk() {
    if (--m_bulkDepth == 0) {
        // The sort runs once over the finished rows, before the view hears the reset.
        if (sorted())
            sortRows();
        endResetModel();
    }
}

void LedgerListModel::removeAllColumns() {
    // Nothing to remove, so the view is not reset for nothing.
    if (m_titles.isEmpty())
        return;
    if (!inBulk())
        beginResetModel();
    m_titles.clear();
    m_shares.setColumnCount(0);
    m_shares.recountTotals(m_numbers);
    if (!inBulk())
        endResetModel();
}

int LedgerListModel::appendColumn(const QString& title) {
    const int column = int(m_titles.size());
    if (!inBulk())
        beginInsertColumns(QModelIndex(), column, column);
    m_titles.append(title);
    m_shares.setColumnCount(column + 1);
    m_shares.recountTotals(m_numbers);
    if (!inBulk())
        endInsertColumns();
    return column;
}

QString LedgerListModel::columnTitle(int column) const {
    return m_titles.value(column);
}

void LedgerListModel::deleteAllRows() {
    if (m_numbers.empty())
        return;
    if (!inBulk())
        beginResetModel();
    // Swapping with an empty vector gives back the memory as well, where clear would keep the
    // capacity.
    std::vector<int>().swap(m_numbers);
    std::vector<std::uint8_t>().swap(m_checks);
    m_checkedCount = 0;
    m_shares.clear();
    if (!inBulk())
        endResetModel();
}

void LedgerListModel::reserveRows(int count) {
    // A negative count reserves nothing.
    m_numbers.reserve(size_t(std::max(0, count)));
    m_checks.reserve(size_t(std::max(0, count)));
}

void LedgerListModel::appendRecordRow(int number) {
    insertRecordRow(int(m_numbers.size()), number);
}

void LedgerListModel::insertRecordRow(int row, int number) {
    // Out-of-range rows are clamped: row 7 on a list of 5 rows becomes row 5, the end.
    row = std::clamp(row, 0, int(m_numbers.size()));
    if (!inBulk())
        beginInsertRows(QModelIndex(), row, row);
    m_numbers.insert(m_numbers.begin() + row, number);
    m_checks.insert(m_checks.begin() + row, 0);
    m_shares.addRecord(number, +1);
    if (!inBulk())
        endInsertRows();
}

void LedgerListModel::removeRow(int row) {
    if (!validRow(row))
        return;
    if (!inBulk())
        beginRemoveRows(QModelIndex(), row, row);
    // The share goes out while the row's number can still be read, before the erase.
    m_shares.addRecord(m_numbers[size_t(row)], -1);
    if (m_checks[size_t(row)])
        --m_checkedCount;
    m_numbers.erase(m_numbers.begin() + row);
    m_checks.erase(m_checks.begin() + row);
    if (!inBulk())
        endRemoveRows();
}

void LedgerListModel::removeRowHolding(int row, const LedgerEntry& held) {
    if (!validRow(row))
        return;
    // Its share as the record held it; the removal below then takes away the share of nothing.
    m_shares.addEntry(held, -1);
    m_shares.addRecord(m_numbers[size_t(row)], +1);
    removeRow(row);
}

int LedgerListModel::rowOfRecord(int number) const {
    // Under a sort the numbers are in no order by value, so only a linear search finds one.
    if (sorted()) {
        const auto it = std::find(m_numbers.begin(), m_numbers.end(), number);
        return it == m_numbers.end() ? -1 : int(it - m_numbers.begin());
    }
    const int row = placeOfRecord(number);
    return validRow(row) && m_numbers[size_t(row)] == number ? row : -1;
}

int LedgerListModel::placeOfRecord(int number) const {
    // Without a ledger the sorted case falls through to the number order below.
    if (sorted() && m_ledger) {
        return int(PlaceInOrder(
            *m_ledger, m_numbers.size(), [this](std::size_t row) { return m_numbers[row]; }, number,
            m_order));
    }
    // The described order runs by record number downwards.
    return int(std::lower_bound(m_numbers.begin(), m_numbers.end(), number, std::greater<int>()) -
               m_numbers.begin());
}

int LedgerListModel::insertInPlace(int number) {
    const int row = placeOfRecord(number);
    insertRecordRow(row, number);
    return row;
}

void LedgerListModel::recordRewritten(int row, const LedgerEntry& before) {
    if (!validRow(row))
        return;
    // The entry's old values leave the totals and the record's current values join them.
    m_shares.addEntry(before, -1);
    m_shares.addRecord(m_numbers[size_t(row)], +1);
    rowChanged(row);
}

void LedgerListModel::rowChanged(int row) {
    // Inside a bulk the closing reset covers the row; with no columns there is no range to report.
    if (!inBulk() && columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

QString LedgerListModel::rowTitle(int row) const {
    QString text;
    if (validRow(row) && m_ledger)
        m_ledger->readCell(m_numbers[size_t(row)], LedgerColumn::Date, -1, text);
    return text;
}

QString LedgerListModel::cell(int row, int column) const {
    QString text;
    if (validRow(row) && m_ledger && column >= 0 && column < columnCount() && column < kLedgerColumnCount)
        m_ledger->readCell(m_numbers[size_t(row)], LedgerColumn(column), -1, text);
    return text;
}

QString LedgerListModel::shownCell(int row, int column) const {
    QString text;
    if (!validRow(row) || !m_ledger || column < 0 || column >= columnCount() || column >= kLedgerColumnCount)
        return text;
    // When readCell returns true the text gets an ellipsis; a trailing high surrogate is dropped
    // first so half a pair never shows.
    if (m_ledger->readCell(m_numbers[size_t(row)], LedgerColumn(column), kShownChars, text)) {
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        text.append(QChar(0x2026));
    }
    // The program's own category words show in the interface's language; the ledger keeps them.
    return column == columnIndex(LedgerColumn::Category) ? ShownWord(text) : text;
}

bool LedgerListModel::isChecked(int row) const {
    return validRow(row) && m_checks[size_t(row)];
}

void LedgerListModel::setChecked(int row, bool checked) {
    // An unchanged tick neither moves the count nor sends a signal.
    if (!validRow(row) || isChecked(row) == checked)
        return;
    m_checks[size_t(row)] = checked ? 1 : 0;
    m_checkedCount += checked ? 1 : -1;
    if (!inBulk())
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void LedgerListModel::uncheckAll() {
    // Jumps from ticked row to ticked row rather than visiting every row.
    for (int row = nextCheckedRow(0); row >= 0; row = nextCheckedRow(row + 1))
        setChecked(row, false);
}

int LedgerListModel::nextCheckedRow(int from) const {
    // With nothing ticked, the scan is skipped.
    if (m_checkedCount == 0)
        return -1;
    for (size_t r = size_t(std::max(0, from)); r < m_checks.size(); ++r)
        if (m_checks[r])
            return int(r);
    return -1;
}

int LedgerListModel::rowData(int row) const {
    // A row out of range gives 0.
    return validRow(row) ? m_numbers[size_t(row)] : 0;
}

void LedgerListModel::renumberAfterPurge(const std::vector<int>& purged) {
    // An empty purge leaves every number as it is.
    if (purged.empty())
        return;
    for (int& number : m_numbers)
        number -= int(std::lower_bound(purged.begin(), purged.end(), number) - purged.begin());
}
