#pragma once

#include "ledger/exchange/csv_format.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The first sheet of an Excel workbook (.xlsx) read into rows of cell texts, as a spreadsheet
// program shows them: shared and inline strings as they are, numbers to 15 significant digits
// without trailing zeros (25.899999999999999 is 25.9), numbers in a date format as
// "yyyy-MM-dd HH:mm:ss" (or "yyyy-MM-dd" for a whole day in a format without a time).
namespace xlsx {

// All parts of a workbook together inflate to no more than this; a file that would is refused
// as a zip bomb. A sheet of several hundred thousand of our own rows stays below it, and the
// XML reader may hold one token of up to this size (twice as many bytes as text).
inline constexpr qint64 kMaxInflatedBytes = qint64(256) << 20;
// The most rows a sheet has; a row numbered past it, or counted on past it, breaks the workbook.
inline constexpr int kMaxRowNumber = 1 << 20;

enum class ReadResult {
    Done,
    NotWorkbook,    // a zip without a workbook in it (payment apps send their bills in such a zip)
    Broken,         // not a zip that opens, or a workbook with a part missing or malformed
    TooLarge,       // inflates past kMaxInflatedBytes
    TooMany,        // past one of the table limits of csv_format.h (see `error`)
    TooManyStrings, // claims or holds more shared strings than the cell limit
    OutOfMemory,    // the machine could not hold it
};

// Reads the first sheet of the workbook in bytes. Rows carry their row number as their line;
// rows the sheet leaves out are not made up, and neither are cells to the right of a row's
// last one. On TooMany, `error` names the limit and the row. The text of all cells together,
// each use of a shared string counted, stays within limits.textChars. Never ends the program
// for lack of memory.
ReadResult ReadFirstSheet(const QByteArray& bytes, QList<csv::Row>& rows, csv::ParseError& error,
                          const csv::Limits& limits = csv::Limits(),
                          qint64 maxInflatedBytes = kMaxInflatedBytes);

// How a cell format shows a number: as itself, as a day, or as a day and a time. Excel's own
// formats go by their number; a format code shows a date when, outside quoted text, brackets
// and escaped characters, its first section has a year, month, day, hour or second letter
// ("yyyy-mm-dd", "[$-804]m月d日"). The .xls reader decides its cells the same way.
enum class StyleKind : quint8 { Number, Date, DateTime };
StyleKind BuiltInFormatKind(int id);
StyleKind CustomFormatKind(const QString& code);

// A number cell's value as a spreadsheet shows it in its general format: 15 significant digits,
// no trailing zeros, no exponent ("25.9", "-0.1", "100000000000000000000").
QString NumberText(double value);
// An Excel serial date (days since 1899-12-30, or since 1904-01-01 in the 1904 system, the
// fraction the time of day) as "yyyy-MM-dd HH:mm:ss"; withTime false gives "yyyy-MM-dd" when the
// time is midnight. Empty when the serial is outside the years 1900 to 9999.
QString SerialToDateText(double serial, bool date1904, bool withTime = true);

} // namespace xlsx
