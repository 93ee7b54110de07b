// The list model's order: the described one (newest entry first) or sorted by a column.
#include "ui/list/ledger_list_model.h"

#include "ledger/book/book.h"

#include <algorithm>

// Rows are reordered by record number, so the ticks are first gathered as the record numbers of
// the checked rows, and the scan stops once m_checkedCount of them are found. After reordering, a
// row is ticked again when its number is in that sorted set, found by binary search; ticks on
// records 7 and 3 follow those records to whatever rows they land on.
void LedgerListModel::sortRows() {
    std::vector<int> checked;
    checked.reserve(size_t(m_checkedCount));
    for (size_t row = 0; row < m_numbers.size() && checked.size() < size_t(m_checkedCount); ++row)
        if (m_checks[row])
            checked.push_back(m_numbers[row]);
    std::sort(checked.begin(), checked.end());
    // Without a sort column or a ledger, the described order is descending record number: records
    // 1 to 5 give rows 5, 4, 3, 2, 1, newest first.
    if (sorted() && m_ledger)
        SortRecordNumbers(*m_ledger, m_numbers, m_order);
    else
        std::sort(m_numbers.begin(), m_numbers.end(), std::greater<int>());
    // Ticks stay with their records.
    std::fill(m_checks.begin(), m_checks.end(), std::uint8_t(0));
    if (checked.empty())
        return;
    for (size_t row = 0; row < m_numbers.size(); ++row)
        if (std::binary_search(checked.begin(), checked.end(), m_numbers[row]))
            m_checks[row] = 1;
}

void LedgerListModel::sortByColumn(int column, Qt::SortOrder order) {
    // A column past the shown ones or past the ledger's own falls back to the described order.
    if (column >= columnCount() || column >= kLedgerColumnCount)
        column = -1;
    m_sortColumn = std::max(-1, column);
    // m_order.column must still name a real column, so -1 is stored there as column 0, and
    // m_sortColumn alone tells that no sort is active.
    m_order.column = LedgerColumn(std::max(0, column));
    m_order.descending = order == Qt::DescendingOrder;
    if (inBulk())
        return; // the bulk change sorts as it ends
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The current row and the selection stay with their records.
    const QModelIndexList before = persistentIndexList();
    // Each persistent index's record number is read before sortRows moves the rows, since
    // afterwards its row holds another record.
    std::vector<int> numbersBefore;
    numbersBefore.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        numbersBefore.push_back(rowData(index.row()));
    sortRows();
    QModelIndexList after;
    if (!before.isEmpty()) {
        const int highest = m_numbers.empty() ? 0 : *std::max_element(m_numbers.begin(), m_numbers.end());
        // rowOf maps each record number to its new row, sized by the highest shown number; a
        // number no longer shown maps to -1 and its index becomes invalid.
        std::vector<int> rowOf(size_t(highest) + 1, -1);
        for (size_t row = 0; row < m_numbers.size(); ++row)
            rowOf[size_t(m_numbers[row])] = int(row);
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int number = numbersBefore[size_t(i)];
            const int row = number >= 0 && number <= highest ? rowOf[size_t(number)] : -1;
            after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
        }
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
