#include "ui/ledger_list_routines.h"

#include "ledger/app_state.h"
#include "ledger/ledger_filter.h"
#include "platform/conversions.h"
#include "platform/record_file_engine.h"
#include "ui/ledger_list.h"
#include "ui/ledger_list_model.h"
#include "ui/list_filter.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/totals_bar.h"

#include <algorithm>
#include <vector>

namespace {

// Most rows a restore puts back one by one; more, and one refill is cheaper.
constexpr qsizetype kMaxRowsRestoredSingly = 64;

// What every refill ends with, and every incremental change too.
void finishListChange(Program& p) {
    AutoSizeListColumns(p);
    UpdateTotalsBar(p);
    UpdateFilterStatus(p);
}

bool filtering(const Program& p) {
    return p.state.listFilter.isActive();
}

// Whether the list shows this record: always without a filter, otherwise when it matches.
bool shows(const Program& p, const QList<QByteArrayView>& values) {
    if (!filtering(p))
        return true;
    LedgerEntry entry;
    for (int c = 0; c < kLedgerColumnCount && c < values.size(); ++c)
        entry.text(LedgerColumn(c)) = conv::bytesToText(values[c].toByteArray());
    return p.state.listFilter.matches(entry);
}

// The row showing the record, or where it would go: rows run by record number downwards.
int rowFor(const LedgerListView& list, int recordNumber) {
    int low = 0;
    int high = list.rowCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (list.rowData(mid) > recordNumber)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// A refill ticks and selects nothing; an incremental change must leave the same.
void finishIncrementalChange(Program& p) {
    LedgerListView& list = p.window.list();
    list.uncheckAll();
    list.setCurrentRow(-1);
    finishListChange(p);
}

} // namespace

void BuildListColumns(Program& p) {
    LedgerListView& list = p.window.list();
    list.removeAllColumns();
    const int fieldCount = p.engine.fieldCount();
    for (int i = 1; i <= fieldCount; ++i) {
        const QString name = p.engine.fieldName(i);
        list.appendColumn(name, 10 * conv::byteLength(name));
    }
}

void ListReadsFromFile(Program& p) {
    const RecordFileEngine& engine = p.engine;
    p.window.list().ledgerModel().setRecordReader(
        [&engine](int number, QList<QByteArrayView>& cells) { return engine.recordValueViews(number, cells); });
}

void RefillLedgerList(Program& p) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    ListReadsFromFile(p);
    {
        // The view hears of the new rows once, not once per row.
        LedgerListView::BulkUpdate bulk(list);
        list.deleteAllRows();
        const int recordCount = p.engine.recordCount();
        model.reserveRows(recordCount);
        // Each row shows its record's values where the file's copy holds them; the row's title
        // is its first cell, the date, and its data value the record number.
        // Numbers 1..N always exist while the file is open; with none open there are none.
        const bool everyRecord = !filtering(p);
        QList<QByteArrayView> values;
        for (int n = recordCount; n >= 1; --n) {
            if (everyRecord || (p.engine.recordValueViews(n, values) && shows(p, values)))
                model.appendRecordRow(n);
        }
    }
    finishListChange(p);
}

void AutoSizeListColumns(Program& p) {
    LedgerListView& list = p.window.list();
    const int columnCount = list.columnCount();
    for (int c = 0; c < columnCount; ++c)
        list.sendMessage(kListSetColumnWidth, c, kAutoSizeUseHeader);
}

void ListAppendEntry(Program& p, int recordNumber) {
    LedgerListView& list = p.window.list();
    QList<QByteArrayView> values;
    if ((!filtering(p) && recordNumber != list.rowCount() + 1) || recordNumber != p.engine.recordCount() ||
        !p.engine.recordValueViews(recordNumber, values))
        return RefillLedgerList(p);
    if (shows(p, values))
        list.ledgerModel().insertRecordRow(0, recordNumber);
    finishIncrementalChange(p);
}

namespace {

// The row that shows the record, or -1.
int shownRow(const LedgerListView& list, int recordNumber) {
    const int row = rowFor(list, recordNumber);
    return row < list.rowCount() && list.rowData(row) == recordNumber ? row : -1;
}

} // namespace

void ListWithdrawEntry(Program& p, int recordNumber) {
    LedgerListView& list = p.window.list();
    list.ledgerModel().withdrawRecordShare(shownRow(list, recordNumber));
}

void ListKeepEntry(Program& p, int recordNumber) {
    LedgerListView& list = p.window.list();
    list.ledgerModel().restoreRecordShare(shownRow(list, recordNumber));
}

void ListUpdateEntry(Program& p, int recordNumber) {
    LedgerListView& list = p.window.list();
    const int row = rowFor(list, recordNumber);
    const bool shown = row < list.rowCount() && list.rowData(row) == recordNumber;
    QList<QByteArrayView> values;
    if ((!filtering(p) && (list.rowCount() != p.engine.recordCount() || !shown)) ||
        !p.engine.recordValueViews(recordNumber, values))
        return RefillLedgerList(p);
    // Under a filter an entry changed out of it leaves the list, and one changed into it joins.
    LedgerListModel& model = list.ledgerModel();
    const bool show = shows(p, values);
    if (shown && model.showsRecord(row)) {
        // A record row already shows the new values; only its share was out while they changed.
        if (!model.recordShareWithdrawn(row))
            return RefillLedgerList(p);
        model.restoreRecordShare(row);
        if (!show)
            list.removeListRow(row);
    } else if (shown && show) {
        model.replaceRowBytes(row, values);
    } else if (shown) {
        list.removeListRow(row);
    } else if (show) {
        model.insertRecordRow(row, recordNumber);
    }
    finishIncrementalChange(p);
}

void ListRemoveRecords(Program& p, const QList<int>& purged) {
    LedgerListView& list = p.window.list();
    std::vector<int> numbers(purged.begin(), purged.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    list.ledgerModel().renumberAfterPurge(numbers);
    const int count = list.rowCount();
    const bool inStep = filtering(p) ? count <= p.engine.recordCount() && (count == 0 || list.rowData(0) <= p.engine.recordCount())
                                     : count == p.engine.recordCount() &&
                                           (count == 0 || (list.rowData(0) == count && list.rowData(count - 1) == 1));
    if (!inStep)
        return RefillLedgerList(p);
    finishIncrementalChange(p);
}

void ListRestoreRecords(Program& p, const QList<int>& recordNumbers) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    std::vector<int> numbers(recordNumbers.begin(), recordNumbers.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (qsizetype(numbers.size()) > kMaxRowsRestoredSingly ||
        (!filtering(p) && list.rowCount() + int(numbers.size()) != p.engine.recordCount()))
        return RefillLedgerList(p);
    QList<QByteArrayView> values;
    for (const int n : numbers) {
        // Rows run by number downwards: the new row goes above the first row with a lower one.
        const int low = rowFor(list, n);
        if ((low < list.rowCount() && list.rowData(low) == n) || !p.engine.recordValueViews(n, values))
            return RefillLedgerList(p);
        model.insertRecordRow(low, n);
    }
    finishIncrementalChange(p);
}
