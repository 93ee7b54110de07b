#pragma once

#include <QString>

// Import of a bank statement as an old Excel workbook (.xls), as 建设银行 and 中信银行 hand them
// out, of 65,000 rows (a BIFF8 sheet holds at most 65,536) whatever the ledger's size, against a
// copy of the seed ledger: read, recognise, plan, append. Line import_xls.
inline constexpr int kXlsStatementRows = 65000;
void BenchXlsImport(const QString& work, const QString& seed, int runs);
