#pragma once

#include <QList>

struct Program;

void BuildListColumns(Program& p);
// The list's record rows read their cells from the open file's copy from now on.
void ListReadsFromFile(Program& p);
// Rebuilds every row from the file, newest first, then fits the columns and the totals.
void RefillLedgerList(Program& p);
void AutoSizeListColumns(Program& p);

// The list after one command, brought to what RefillLedgerList would leave (the same rows, data
// values, cells, widths and totals; no check, no selection, no current row) by changing only
// the rows concerned, so a command costs the same whatever the ledger's size. Each falls back to
// a whole refill when the list and the file do not line up as expected.
//
// The record just appended at the end of the file becomes the top row.
void ListAppendEntry(Program& p, int recordNumber);
// Before the record is overwritten: its row's share of the totals and widths is taken out, as
// the row reads its cells from the file's copy and would show the new values only.
void ListWithdrawEntry(Program& p, int recordNumber);
// The write failed: the row takes its share back from the values it still has.
void ListKeepEntry(Program& p, int recordNumber);
// The row of a record whose values were overwritten shows them.
void ListUpdateEntry(Program& p, int recordNumber);
// After a purge of the records numbered in purged, whose rows the delete command has already
// taken out of the list: the other rows take the numbers the purge gave their records.
void ListRemoveRecords(Program& p, const QList<int>& purged);
// Rows that the delete command took out of the list but whose records stayed come back.
void ListRestoreRecords(Program& p, const QList<int>& recordNumbers);
