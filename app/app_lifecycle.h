#pragma once

struct Program;

// The window's created event: focus, ledger file, list columns and rows.
void InitialiseMainWindow(Program& p);
// The window's close query. Never lets the window close by itself: a confirmed close ends
// the program from here. Returns false.
bool ConfirmWindowClose(Program& p);
void ExitProgram(Program& p);
void CloseLedgerOnDestroy(Program& p);
