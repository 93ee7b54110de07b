#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as spreadsheet programs and payment apps write it (RFC 4180): fields
// holding the separator, a quote or a line break are quoted, and a quote inside is doubled.
namespace csv {

// One record of a file: its fields and the line it starts on (from 1).
struct Row {
    int line = 0;
    QStringList fields;
};

// Limits on what a file may hold, far above any real bill or our own export (whose remarks may
// run to tens of millions of characters), so that a hostile file is refused before it can take
// the memory of the machine. Spreadsheet programs stop at 16,384 columns themselves.
inline constexpr qsizetype kMaxFieldChars = qsizetype(64) << 20;
inline constexpr int kMaxFieldsPerRow = 16384;
inline constexpr int kMaxRows = 2'000'000;
inline constexpr qsizetype kMaxCells = qsizetype(12) << 20;
// All the cells of a workbook together, each use of a shared string counted: a million rows of
// real bills take under 200 million characters. A text file's own size keeps it below this.
inline constexpr qsizetype kMaxTextChars = qsizetype(256) << 20;
// A cell of a preview table shows at most this many characters; the rest is cut off with an
// ellipsis (laying out a cell of millions of characters takes the window down).
inline constexpr int kPreviewCellChars = 256;

// The limits a reading keeps; tests try the rules with smaller ones.
struct Limits {
    qsizetype fieldChars = kMaxFieldChars;
    int fieldsPerRow = kMaxFieldsPerRow;
    int rows = kMaxRows;
    qsizetype cells = kMaxCells;
    qsizetype textChars = kMaxTextChars;
};

// Why a table could not be read, and where.
enum class ParseFault { None, OpenQuote, FieldTooLong, TooManyFields, TooManyRows, TooManyCells, TooMuchText };
struct ParseError {
    ParseFault fault = ParseFault::None;
    int line = 0;        // the line (CSV) or row (sheet) to blame, from 1; 0 when none
    qsizetype limit = 0; // the limit passed
};
// A sentence for the user naming the line: "第 3 行的引号不配对（CSV 格式有误）。"
QString ParseErrorText(const ParseError& error);

// The text of a file, decoded: UTF-8 with or without byte-order mark, UTF-16 with one, or
// GB18030 (which covers GBK and GB2312). UTF-8 is tried before GB18030, since many UTF-8 texts
// are also valid GB18030 bytes. False when the bytes are none of these, or hold control bytes
// no text file has; `encoding` then stays empty.
bool DecodeText(const QByteArray& bytes, QString& text, QString& encoding);

// Splits text into records as spreadsheet programs read it. A field that starts with a quote
// may hold separators and line breaks; blanks and tabs between its closing quote and the next
// separator or line end are dropped, and other text there is kept after it. A quote inside a
// field that does not start with one is an ordinary character. Line ends are CRLF, LF or CR.
// Cells are not trimmed. An empty line is one record with a single empty field. False when a
// quoted field never closes or a limit above is passed, with the line in `error`.
bool ParseRows(const QString& text, QChar separator, QList<Row>& rows, ParseError& error,
               const Limits& limits = Limits());
// The same, giving only the line of the fault.
bool ParseRows(const QString& text, QChar separator, QList<Row>& rows, int& errorLine);

// The field as it goes into a file with this separator: quoted when it has to be.
void AppendField(QString& out, const QString& field, QChar separator);
// One record, fields joined by the separator, ended by CRLF.
void AppendRow(QString& out, const QStringList& fields, QChar separator);

// Spreadsheet programs run a cell that starts with =, +, -, @ (or the full-width ＝ and ＠),
// tab or CR as a formula. Such a text cell is written with a leading apostrophe, which makes it
// plain text there; plain numbers ("-25.50") are left as they are. Texts that already start
// with apostrophes followed by such a character get one more, so that UnescapeFormula gives
// back exactly what was stored.
QString EscapeFormula(const QString& text);
QString UnescapeFormula(const QString& text);

} // namespace csv
