#pragma once

class DataDialogs;
struct Program;

// The commands of the 数据 menu. The first form uses the desktop's dialogs; tests pass their own.
void ExportLedger(Program& p);
void ExportLedger(Program& p, DataDialogs& dialogs);
void ImportBills(Program& p);
void ImportBills(Program& p, DataDialogs& dialogs);
void RestoreFromBackup(Program& p);
void RestoreFromBackup(Program& p, DataDialogs& dialogs);
