#pragma once

#include <QString>

// The whole list written as an A4 PDF, as 数据 → 导出 PDF… does it (layout, every page, the
// file moved into place): line print_pdf.
void BenchPrintPdf(const QString& work, const QString& seed, int records, int runs);
