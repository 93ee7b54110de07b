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

// The text of a file, decoded: UTF-8 with or without byte-order mark, UTF-16 with one, or
// GB18030 (which covers GBK and GB2312). False when the bytes are none of these, or hold
// control bytes no text file has; `encoding` then stays empty.
bool DecodeText(const QByteArray& bytes, QString& text, QString& encoding);

// Splits text into records. Quoted fields may hold separators and line breaks; line ends are
// CRLF, LF or CR. False on malformed quoting (a quote left open, or text straight after a
// closing quote), with `errorLine` the line where it happened. An empty line is one record
// with a single empty field.
bool ParseRows(const QString& text, QChar separator, QList<Row>& rows, int& errorLine);

// The field as it goes into a file with this separator: quoted when it has to be.
void AppendField(QString& out, const QString& field, QChar separator);
// One record, fields joined by the separator, ended by CRLF.
void AppendRow(QString& out, const QStringList& fields, QChar separator);

// Spreadsheet programs run a cell that starts with =, +, -, @, tab or CR as a formula. Such a
// text cell is written with a leading apostrophe, which makes it plain text there; plain
// numbers ("-25.50") are left as they are. Texts that already start with apostrophes followed
// by such a character get one more, so that UnescapeFormula gives back exactly what was stored.
QString EscapeFormula(const QString& text);
QString UnescapeFormula(const QString& text);

} // namespace csv
