#pragma once

#include "ledger/book/ledger_entry.h"

#include <QList>
#include <QString>

#include <functional>

enum class ExportFormat { Csv, Xlsx };

// The format a file name asks for (.csv or .xlsx, any case); false for any other name.
bool ExportFormatForPath(const QString& path, ExportFormat& format);

// Told how many entries are written so far; returning false cancels the export.
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

enum class ExportResult { Done, Cancelled, Failed };

// Writes the entries, in the order given (oldest first), to path: a header row 发生时间, 收支类别,
// 原因, 金额, 备注 and one row per entry.
// - CSV: UTF-8 with byte-order mark, comma, RFC 4180 quoting, CRLF; text cells that a spreadsheet
//   would run as a formula get a leading apostrophe (csv::EscapeFormula).
// - xlsx: an amount that is a plain number is a number cell with two decimals, a readable date a
//   date cell, everything else a text cell exactly as stored; the header row bold and frozen.
// The file is written under a temporary name beside the target, readable by its owner only (or
// with the mode of the file it replaces), synced and renamed into place only when complete, so a
// failure, a cancel or a kill leaves no half file and any earlier file at path untouched. When
// path is a link, the file it points to is replaced and the link stays.
// On Failed, error says why in a sentence for the user.
ExportResult ExportEntries(const QList<LedgerEntry>& entries, const QString& path, ExportFormat format,
                           QString& error, const ExportProgress& progress = {});
