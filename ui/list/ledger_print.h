#pragma once

#include "ui/list/print_sheet.h"

struct AppState;
struct LedgerFilter;
struct Program;

// The ledger list as shown (its rows in their order, after the filter) with the totals bar's
// figures, as a printout: the ledger's file, the filter or 全部账目, and the date printed.
PrintSheet LedgerListSheet(Program& p);
// The ledger's file as a printout names it: "账本：" and the path in the desktop's form.
QString PrintedLedgerNote(const AppState& state);
// How a filter reads on paper, for example "关键字“午饭”，类别：支出，日期：2026-01-01 至 2026-03-31".
QString DescribeFilter(const LedgerFilter& filter);

// 数据 → 打印…: the print preview, printing from there.
void PrintLedgerList(Program& p);
// 数据 → 导出 PDF…: asks for the file, then writes it with a progress window and 取消.
void ExportLedgerListPdf(Program& p);
// The same to a named file, without asking; a failure is said in a message box.
PdfResult ExportLedgerListPdf(Program& p, const QString& path);
// The name the PDF is written as: the chosen one, with ".pdf" added when it has none.
QString PdfFileName(const QString& chosen);
