#pragma once

class DataDialogs;
struct Program;

inline constexpr char kExportClearQuestion[] =
    "账本设有密码，但导出的文件不加密，任何拿到文件的人都能看到其中的账目。确定要导出吗？";

// The commands of the 数据 menu. The first form uses the desktop's dialogs; tests pass their own.
void ExportLedger(Program& p);
void ExportLedger(Program& p, DataDialogs& dialogs);
void ImportBills(Program& p);
void ImportBills(Program& p, DataDialogs& dialogs);
void RestoreFromBackup(Program& p);
void RestoreFromBackup(Program& p, DataDialogs& dialogs);
