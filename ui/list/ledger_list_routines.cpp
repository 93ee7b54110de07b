#include "ui/list/ledger_list_routines.h"

#include "ledger/book/book.h"
#include "ledger/views/views.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/list/list_filter.h"
#include "ui/window/window.h"
#include "ui/list/totals_bar.h"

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

// Whether the list shows this entry: always without a filter, otherwise when it matches.
bool shows(const Program& p, const LedgerEntry& entry) {
    return !filtering(p) || p.state.listFilter.matches(entry);
}

std::vector<int> ascendingUnique(const QList<int>& numbers) {
    std::vector<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// A refill ticks and selects nothing; an incremental change must leave the same. In a sorted
// list the row just saved or changed may be anywhere: the list shows it.
void finishIncrementalChange(Program& p, int changedRow = -1) {
    LedgerListView& list = p.window.list();
    list.uncheckAll();
    list.setCurrentRow(-1);
    finishListChange(p);
    if (changedRow >= 0 && list.sortColumn() >= 0)
        list.scrollTo(list.model()->index(changedRow, 0));
}

// The record just appended at the end of the file: its row goes on top, or to its place in a
// sorted list.
void listAppendEntry(Program& p, int recordNumber, const LedgerEntry& entry) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    if ((!filtering(p) && recordNumber != list.rowCount() + 1) || recordNumber != p.ledger.count())
        return RefillLedgerList(p);
    finishIncrementalChange(p, shows(p, entry) ? model.insertInPlace(recordNumber) : -1);
}

// The record's values were overwritten. Under a filter an entry changed out of it leaves the
// list, and one changed into it joins.
void listUpdateEntry(Program& p, const LedgerChange& change) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    const int number = change.recordNumber;
    int row = model.rowOfRecord(number);
    if ((!filtering(p) && (list.rowCount() != p.ledger.count() || row < 0)) || (row >= 0 && !change.beforeKnown))
        return RefillLedgerList(p);
    const bool show = shows(p, change.entry);
    const bool sorted = list.sortColumn() >= 0;
    if (row >= 0) {
        // The row already reads the new values; its share still holds the old ones.
        model.recordRewritten(row, change.before);
        // In a sorted list the entry may have a new place.
        if (!show || sorted)
            model.removeRow(row);
        if (!show)
            row = -1;
        else if (sorted)
            row = model.insertInPlace(number);
    } else if (show) {
        row = model.insertInPlace(number);
    }
    finishIncrementalChange(p, row);
}

// After a purge. The delete command has taken the checked rows out of the list already; a row
// that still shows a purged record takes its share away by the texts the record had.
void listRemoveRecords(Program& p, const LedgerChange& change) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    const std::vector<int> numbers = ascendingUnique(change.removedNumbers);
    const bool entriesKnown = change.removedEntries.size() == qsizetype(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int row = model.rowOfRecord(numbers[i]);
        if (row < 0)
            continue;
        if (!entriesKnown)
            return RefillLedgerList(p);
        model.removeRowHolding(row, change.removedEntries[qsizetype(i)]);
    }
    model.renumberAfterPurge(numbers);
    const int count = list.rowCount();
    const int records = p.ledger.count();
    bool inStep = filtering(p) ? count <= records : count == records;
    if (inStep && !filtering(p) && list.sortColumn() < 0)
        inStep = count == 0 || (list.rowData(0) == count && list.rowData(count - 1) == 1);
    if (!inStep)
        return RefillLedgerList(p);
    finishIncrementalChange(p);
}

void followChange(Program& p, const LedgerChange& change) {
    // Before start-up has built the columns, its first refill is still to come.
    if (p.window.list().columnCount() == 0)
        return;
    switch (change.kind) {
    case LedgerChange::Kind::Appended:
        return listAppendEntry(p, change.recordNumber, change.entry);
    case LedgerChange::Kind::Modified:
        return listUpdateEntry(p, change);
    case LedgerChange::Kind::Removed:
        return listRemoveRecords(p, change);
    case LedgerChange::Kind::Reset:
        // Not refilled here: a password change keeps the list as it stands (its ticks and its
        // current row), and whoever else resets (import, restore, a failed write) refills.
        break;
    }
}

} // namespace

void BuildListColumns(Program& p) {
    LedgerListView& list = p.window.list();
    list.removeAllColumns();
    for (const QString& name : p.ledger.fieldNames())
        list.appendColumn(name, 10 * Gb18030Length(name));
}

void ListReadsFromFile(Program& p) {
    p.window.list().ledgerModel().setLedger(&p.ledger);
}

void RefillLedgerList(Program& p) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    ListReadsFromFile(p);
    {
        // The view hears of the new rows once, not once per row; a sorted list sorts them then.
        LedgerListView::BulkUpdate bulk(list);
        list.deleteAllRows();
        const int recordCount = p.ledger.count();
        model.reserveRows(recordCount);
        // Each row shows its record by number, newest first; the row's title is its first cell,
        // the date, and its data value the record number.
        const bool everyRecord = !filtering(p);
        for (int n = recordCount; n >= 1; --n) {
            if (everyRecord)
                model.appendRecordRow(n);
            else if (const std::optional<LedgerEntry> entry = p.ledger.entry(n); entry && shows(p, *entry))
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

void ListFollowsLedger(Program& p) {
    LedgerChanges& changes = p.ledger.changes();
    const int id = changes.subscribe([own = Program(p)](const LedgerChange& change) mutable { followChange(own, change); });
    // The window goes before the ledger: the list stops listening as it goes.
    QObject::connect(&p.window.list(), &QObject::destroyed, [&changes, id] { changes.unsubscribe(id); });
}

void ListRestoreRecords(Program& p, const QList<int>& recordNumbers) {
    LedgerListView& list = p.window.list();
    LedgerListModel& model = list.ledgerModel();
    const std::vector<int> numbers = ascendingUnique(recordNumbers);
    if (qsizetype(numbers.size()) > kMaxRowsRestoredSingly ||
        (!filtering(p) && list.rowCount() + int(numbers.size()) != p.ledger.count()))
        return RefillLedgerList(p);
    for (const int n : numbers) {
        if (model.rowOfRecord(n) >= 0 || n < 1 || n > p.ledger.count())
            return RefillLedgerList(p);
        model.insertInPlace(n);
    }
    finishIncrementalChange(p);
}

void RestoreDefaultListOrder(Program& p) {
    p.window.list().restoreDescribedOrder();
}
