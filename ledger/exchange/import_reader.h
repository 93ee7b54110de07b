#pragma once

#include "ledger/exchange/csv_format.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// Reading a file that is to be imported into rows of cells: its size, what kind of file it is,
// its text encoding, and the table in it. What the rows mean is for the import to decide.

// Files larger than this are refused before they are read.
inline constexpr qint64 kImportMaxBytes = 200LL * 1024 * 1024;

// What a file is, by its first bytes.
enum class ImportFileKind {
    Text,     // anything else: CSV or tab-separated text in some encoding, or not text at all
    Zip,      // an Excel workbook (.xlsx), or a plain zip archive
    Compound, // an OLE compound file: an old Excel workbook (.xls), or an encrypted .xlsx
};
ImportFileKind ImportFileKindOf(QByteArrayView bytes);

// A file's rows as read, before a header is looked for.
struct ImportTable {
    QString encoding;  // as shown to the user: "UTF-8", "GB18030/GBK", "Excel 工作簿（.xlsx）", "Excel 97-2003 工作簿（.xls）"
    QChar separator;   // ',' or '\t'; ',' for a workbook
    QList<csv::Row> rows;
};

// The bytes of the file at path, at most kImportMaxBytes of them. False with a sentence for the
// user when it is missing, not a plain file, too large or cannot be read.
bool ReadImportFileBytes(const QString& path, QByteArray& bytes, QString& why);

enum class ImportReadResult {
    Read,     // `table` holds the rows `accept` took
    NoHeader, // the file gave rows (split by comma into cells, or by tab), and `accept` took none of them
    Refused,  // `why` says why the file cannot be read, in a sentence for the user
};
// The rows of a file: the first sheet of a workbook (.xlsx or .xls), or a CSV text split by comma and, when
// `accept` refuses those rows, by tab. The bytes are taken by value so that a caller who
// passes them on (std::move) frees them once the text is decoded. Never ends the program for
// lack of memory: a file too large to hold is refused like any other.
ImportReadResult ReadImportTable(QByteArray bytes, const std::function<bool(const QList<csv::Row>&)>& accept,
                                 ImportTable& table, QString& why);
