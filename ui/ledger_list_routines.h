#pragma once

struct Program;

void BuildListColumns(Program& p);
// Rebuilds every row from the file, newest first, then fits the columns and the totals.
void RefillLedgerList(Program& p);
void AutoSizeListColumns(Program& p);
