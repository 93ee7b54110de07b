#pragma once

#include "ledger/exchange/csv_format.h"
#include "ledger/exchange/import_reader.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/book/ledger_texts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// A bill file read and split, its header found: what the preview shows and the mapping works on.
struct ImportSource {
    QString path;
    QString encoding;     // as shown to the user: "UTF-8", "GB18030/GBK", ...
    QChar separator;      // ',' or '\t'
    int headerLine = 0;   // the line the header row is on (from 1)
    QStringList header;   // its column names, trimmed
    QList<csv::Row> preamble; // every record before the header (a bill's title and summary)
    QList<csv::Row> rows; // every record after the header
};

// For each of the five ledger fields, the file column it comes from; -1 for none.
using ImportMapping = std::array<int, kLedgerColumnCount>;

// Reads path (CSV text or the first sheet of an .xlsx or .xls workbook) and finds its header
// row, keeping what comes before it as the preamble. False with a sentence for the user when the
// file is missing, too large, not text, empty, has malformed quoting or is past a limit (with
// the line), is a password-protected workbook, a plain zip or a broken workbook, or has no
// recognisable header.
bool ReadImportFile(const QString& path, ImportSource& source, QString& error);
// The same on bytes already in memory; `path` only names the file in messages.
bool ReadImportBytes(const QByteArray& bytes, const QString& path, ImportSource& source, QString& error);

// The header names known for each field, in order of preference: where several are present,
// the first listed wins. Empty for a column the entry does not have.
const QStringList& KnownColumnNames(LedgerColumn column);
ImportMapping DetectMapping(const QStringList& header);
// A date and an amount column are needed; without them nothing can be imported.
bool IsUsableMapping(const ImportMapping& mapping);

struct SkippedRow {
    int line = 0;
    QString reason;
};


struct ImportRow;
// Every row after the header read through the mapping, for a file read as a plain table: the
// generic rules (收入/支出 words, the sign of the amount without a category column).
QList<ImportRow> ReadMappedRows(const ImportSource& source, const ImportMapping& mapping);
