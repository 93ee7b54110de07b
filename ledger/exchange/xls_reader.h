#pragma once

#include "ledger/exchange/csv_format.h"

#include <QByteArray>
#include <QList>

// The first sheet of a legacy Excel workbook (.xls: BIFF8, or BIFF5, in an OLE compound file)
// read into rows of cell texts as the .xlsx reader gives them (xlsx_reader.h): texts as they
// are, numbers to 15 significant digits without trailing zeros, cells in a date format as
// "yyyy-MM-dd" or, in a format with a time, "yyyy-MM-dd HH:mm:ss".
namespace xls {

enum class ReadResult {
    Done,
    NotWorkbook, // a compound file without a workbook stream (a Word document, say)
    Encrypted,   // a workbook with a password, or an .xlsx encrypted into a compound file
    Broken,      // a compound file or workbook stream that does not hold together
    TooMany,     // past one of the table limits of csv_format.h (see `error`)
    OutOfMemory, // the machine could not hold it
};

// Reads the first sheet of the workbook in bytes. Rows carry their row number as their line;
// rows without a cell are left out, and so are cells to the right of a row's last one. On
// TooMany, `error` names the limit and the row (for a workbook whose sheets declare more cells
// than the limit, the row by which they do). Never ends the program for lack of memory.
ReadResult ReadFirstSheet(const QByteArray& bytes, QList<csv::Row>& rows, csv::ParseError& error,
                          const csv::Limits& limits = csv::Limits());

} // namespace xls
