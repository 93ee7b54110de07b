#pragma once

#include "ledger/csv_format.h"
#include "ledger/ledger_entry.h"
#include "ledger/ledger_texts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Files larger than this are refused before they are read.
inline constexpr qint64 kImportMaxBytes = 200LL * 1024 * 1024;

// A bill file read and split, its header found: what the preview shows and the mapping works on.
struct ImportSource {
    QString path;
    QString encoding;     // as shown to the user: "UTF-8", "GB18030/GBK", ...
    QChar separator;      // ',' or '\t'
    int headerLine = 0;   // the line the header row is on (from 1)
    QStringList header;   // its column names, trimmed
    QList<csv::Row> preamble; // the rows before the header (a bill's own summary is there)
    QList<csv::Row> rows; // every record after the header
};

// For each of the five ledger fields, the file column it comes from; -1 for none.
using ImportMapping = std::array<int, kLedgerColumnCount>;

// Reads path and finds its header row, skipping any preamble. False with a sentence for the
// user when the file is missing, too large, not text, empty, has malformed quoting (with the
// line) or no recognisable header.
bool ReadImportFile(const QString& path, ImportSource& source, QString& error);
// The same on bytes already in memory; `path` only names the file in messages.
bool ReadImportBytes(const QByteArray& bytes, const QString& path, ImportSource& source, QString& error);

// The header names known for each field, in order of preference: where several are present,
// the first listed wins.
const QStringList& KnownColumnNames(LedgerColumn column);
ImportMapping DetectMapping(const QStringList& header);
// A date and an amount column are needed; without them nothing can be imported.
bool IsUsableMapping(const ImportMapping& mapping);

struct SkippedRow {
    int line = 0;
    QString reason;
};

// The amount as it will be stored: currency signs, 元, blanks and thousands separators gone.
// False when what is left is not a decimal number.
bool NormaliseAmount(const QString& raw, QString& amount);

struct ImportRow;
// Every row after the header read through the mapping, for a file read as a plain table: the
// generic rules (收入/支出 words, the sign of the amount without a category column).
QList<ImportRow> ReadMappedRows(const ImportSource& source, const ImportMapping& mapping);
