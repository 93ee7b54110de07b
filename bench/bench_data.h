#pragma once

#include <QString>

inline constexpr char kDataPeakRssOption[] = "--data-peak-rss";
inline constexpr char kXlsxImportPeakRssOption[] = "--xlsx-import-peak-rss";

// Export to CSV and xlsx, and import of a CSV bill (preview included), on a copy of the seed
// ledger: lines export_csv, export_xlsx, import_csv_preview, import_csv and import_xlsx (with the
// peak memory of the xlsx preview in a process of its own); import_bill_csv, a 支付宝 bill of the
// same size into a copy of the full ledger (refund pairing, exact and likely duplicates); then the
// peak memory of one export and both imports in a child process of its own (data_peak_rss).
void BenchDataCommands(const QString& work, const QString& seed, int records, int runs);
// The child process's part: one CSV export, one xlsx export, one import and one bill import;
// prints its peak.
int DataPeakRssChild(const QString& seed, int records);
// Another child's part: the preview of an xlsx import of the workbook given; prints its peak.
int XlsxImportPeakRssChild(const QString& seed, int records, const QString& xlsxFile);
