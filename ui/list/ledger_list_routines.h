#pragma once

#include <QList>

struct Program;

void BuildListColumns(Program& p);
// The list's rows read their cells from the program's ledger from now on.
void ListReadsFromFile(Program& p);
// Rebuilds every row from the file, newest first (or in the list's sorted order), then fits the
// columns and the totals.
void RefillLedgerList(Program& p);
void AutoSizeListColumns(Program& p);

// From now on the list follows the ledger's change channel: after each change it is brought to
// what RefillLedgerList would leave (the same rows, data values, cells, widths and totals; no
// check, no selection, no current row) by changing only the rows concerned, so a command costs
// the same whatever the ledger's size. A change that does not line up with the list refills
// it; a reset is left to whoever made it. In a sorted list a saved or modified entry takes its place in the order and
// the list scrolls to it.
void ListFollowsLedger(Program& p);
// Rows that the delete command took out of the list but whose records stayed come back.
void ListRestoreRecords(Program& p, const QList<int>& recordNumbers);
// 查看 → 恢复默认顺序: the described order again, newest entry first.
void RestoreDefaultListOrder(Program& p);
