#include "ledger/exchange/csv_format.h"

#include "ledger/book/money.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace csv {

namespace {

bool decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, QString& text) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Control characters other than tab and line ends: a handful may stray into a real file, many
// mean it is not text at all.
bool looksLikeText(const QString& text) {
    const qsizetype sample = std::min<qsizetype>(text.size(), 65536);
    qsizetype controls = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0)
            return false;
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            ++controls;
    }
    return controls * 100 <= sample;
}

bool startsFormula(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r' || c == u'＝' ||
           c == u'＠';
}

bool needsEscape(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'')
        ++i;
    if (i >= text.size() || !startsFormula(text[i]))
        return false;
    return !MoneySum::isPlainNumber(QStringView(text).mid(i));
}

} // namespace

bool DecodeText(const QByteArray& bytes, QString& text, QString& encoding) {
    text.clear();
    encoding.clear();
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        if (!decodeWith(QStringConverter::Utf8, view.sliced(3), text) || !looksLikeText(text))
            return false;
        encoding = QCoreApplication::translate("CsvFormat", "UTF-8（带 BOM）");
        return true;
    }
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        const bool little = view.startsWith("\xFF\xFE");
        if (!decodeWith(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, view.sliced(2),
                        text) ||
            !looksLikeText(text))
            return false;
        encoding = QStringLiteral("UTF-16");
        return true;
    }
    if (view.contains('\0'))
        return false;
    if (decodeWith(QStringConverter::Utf8, view, text)) {
        if (!looksLikeText(text))
            return false;
        encoding = QStringLiteral("UTF-8");
        return true;
    }
    QStringDecoder gb("GB18030", QStringConverter::Flag::Stateless);
    text = gb.decode(view);
    if (!gb.isValid() || gb.hasError() || !looksLikeText(text)) {
        text.clear();
        return false;
    }
    encoding = QStringLiteral("GB18030/GBK");
    return true;
}

namespace {

bool isBlank(QChar c, QChar separator) {
    return (c == u' ' || c == u'\t') && c != separator;
}

// One pass over the text; line counts the lines as an editor shows them, for error messages.
struct RowReader {
    const QChar* p;
    qsizetype n;
    QChar separator;
    const Limits& limits;
    qsizetype i = 0;
    int line = 1;
    qsizetype cells = 0;
    ParseError error;

    bool fail(ParseFault fault, int at, qsizetype limit) {
        error = {fault, at, limit};
        return false;
    }

    // A line end outside quotes: CRLF, LF or a lone CR. Returns its length, 0 when none.
    int lineEndAt(qsizetype at) const {
        if (at >= n)
            return 0;
        if (p[at] == u'\n')
            return 1;
        if (p[at] == u'\r')
            return at + 1 < n && p[at + 1] == u'\n' ? 2 : 1;
        return 0;
    }
    bool fieldEndsAt(qsizetype at) const { return at >= n || p[at] == separator || lineEndAt(at) > 0; }

    // Adds text to a field unless that takes it past the limit, which is checked before any
    // memory is taken for it.
    bool append(QString& field, const QChar* from, qsizetype count) {
        if (count > limits.fieldChars - field.size())
            return fail(ParseFault::FieldTooLong, line, limits.fieldChars);
        field.append(from, count);
        return true;
    }

    // The end of the plain text that starts at i: the next separator or line break.
    qsizetype plainEnd() const {
        qsizetype at = i;
        while (at < n && p[at] != separator && p[at] != u'\n' && p[at] != u'\r')
            ++at;
        return at;
    }

    // A field in quotes, from its opening quote. False when the quote never closes.
    bool readQuoted(QString& field) {
        const int openedOn = line;
        ++i;
        for (;;) {
            qsizetype run = i;
            while (run < n && p[run] != u'"' && p[run] != u'\n' && p[run] != u'\r')
                ++run;
            if (!append(field, p + i, run - i))
                return false;
            i = run;
            if (i >= n)
                return fail(ParseFault::OpenQuote, openedOn, 0);
            if (p[i] != u'"') { // a line break inside the quotes
                if (p[i] == u'\n' || !(i + 1 < n && p[i + 1] == u'\n'))
                    ++line;
                if (!append(field, p + i, 1))
                    return false;
                ++i;
            } else if (i + 1 < n && p[i + 1] == u'"') {
                if (!append(field, p + i, 1))
                    return false;
                i += 2;
            } else {
                ++i;
                break;
            }
        }
        // Payment apps pad a quoted cell with a tab before the separator; spreadsheet programs
        // drop such blanks and keep any other text after the closing quote.
        qsizetype after = i;
        while (after < n && isBlank(p[after], separator))
            ++after;
        if (fieldEndsAt(after)) {
            i = after;
            return true;
        }
        const qsizetype end = plainEnd();
        const bool ok = append(field, p + i, end - i);
        i = end;
        return ok;
    }

    bool readPlain(QString& field) {
        const qsizetype end = plainEnd();
        if (end - i > limits.fieldChars)
            return fail(ParseFault::FieldTooLong, line, limits.fieldChars);
        field = QString(p + i, end - i);
        i = end;
        return true;
    }

    // The fields up to the end of the row, and past its line end.
    bool readRow(Row& row) {
        // Blank lines share one list, so that a file of nothing but line ends stays small.
        static const QStringList emptyLine{QString()};
        if (const int end = lineEndAt(i); end > 0) {
            row.fields = emptyLine;
            i += end;
            ++line;
            return ++cells <= limits.cells || fail(ParseFault::TooManyCells, row.line, limits.cells);
        }
        for (;;) {
            QString field;
            if (i < n && p[i] == u'"' ? !readQuoted(field) : !readPlain(field))
                return false;
            if (row.fields.size() >= limits.fieldsPerRow)
                return fail(ParseFault::TooManyFields, row.line, limits.fieldsPerRow);
            if (++cells > limits.cells)
                return fail(ParseFault::TooManyCells, row.line, limits.cells);
            row.fields.append(std::move(field));
            if (i < n && p[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        const int end = lineEndAt(i);
        i += end;
        if (end > 0)
            ++line;
        return true;
    }
};

} // namespace

QString ParseErrorText(const ParseError& error) {
    // Each fault says where it is as part of a whole sentence: with the line when one is known.
    const bool atLine = error.line > 0;
    switch (error.fault) {
    case ParseFault::None:
        return QString();
    case ParseFault::OpenQuote:
        return atLine ? QCoreApplication::translate("CsvFormat", "第 %1 行的引号不配对（CSV 格式有误）。")
                            .arg(error.line)
                      : QCoreApplication::translate("CsvFormat", "文件中的引号不配对（CSV 格式有误）。");
    case ParseFault::FieldTooLong:
        return atLine ? QCoreApplication::translate("CsvFormat", "第 %1 行有一格长于 %2 个字符，不像是账单。")
                            .arg(error.line)
                            .arg(error.limit)
                      : QCoreApplication::translate("CsvFormat", "文件中有一格长于 %1 个字符，不像是账单。")
                            .arg(error.limit);
    case ParseFault::TooManyFields:
        return atLine ? QCoreApplication::translate("CsvFormat", "第 %1 行多于 %2 列，不像是账单。")
                            .arg(error.line)
                            .arg(error.limit)
                      : QCoreApplication::translate("CsvFormat", "文件中多于 %1 列，不像是账单。")
                            .arg(error.limit);
    case ParseFault::TooManyRows:
        return QCoreApplication::translate("CsvFormat", "文件多于 %1 行（到第 %2 行为止），不像是账单。")
            .arg(error.limit)
            .arg(error.line);
    case ParseFault::TooManyCells:
        return QCoreApplication::translate("CsvFormat", "文件多于 %1 格（到第 %2 行为止），不像是账单。")
            .arg(error.limit)
            .arg(error.line);
    case ParseFault::TooMuchText:
        return QCoreApplication::translate("CsvFormat", "文件里的文字合计多于 %1 个字符（到第 %2 行为止），不像是账单。")
            .arg(error.limit)
            .arg(error.line);
    }
    return QString();
}

bool ParseRows(const QString& text, QChar separator, QList<Row>& rows, ParseError& error, const Limits& limits) {
    rows.clear();
    error = ParseError();
    RowReader reader{text.constData(), text.size(), separator, limits, 0, 1, 0, {}};
    while (reader.i < reader.n) {
        if (rows.size() >= limits.rows) {
            error = {ParseFault::TooManyRows, reader.line, limits.rows};
            rows.clear();
            return false;
        }
        Row row;
        row.line = reader.line;
        if (!reader.readRow(row)) {
            error = reader.error;
            rows.clear();
            return false;
        }
        rows.append(std::move(row));
    }
    return true;
}

bool ParseRows(const QString& text, QChar separator, QList<Row>& rows, int& errorLine) {
    ParseError error;
    const bool ok = ParseRows(text, separator, rows, error);
    errorLine = error.line;
    return ok;
}

void AppendField(QString& out, const QString& field, QChar separator) {
    bool quote = false;
    for (const QChar c : field) {
        if (c == separator || c == u'"' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += field;
        return;
    }
    out += u'"';
    // Runs between quotes are copied whole; each quote inside is doubled.
    qsizetype from = 0;
    for (qsizetype at = field.indexOf(u'"'); at >= 0; at = field.indexOf(u'"', at + 1)) {
        out.append(field.constData() + from, at + 1 - from);
        out += u'"';
        from = at + 1;
    }
    out.append(field.constData() + from, field.size() - from);
    out += u'"';
}

void AppendRow(QString& out, const QStringList& fields, QChar separator) {
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (f > 0)
            out += separator;
        AppendField(out, fields[f], separator);
    }
    out += QLatin1String("\r\n");
}

QString EscapeFormula(const QString& text) {
    return needsEscape(text) ? QLatin1Char('\'') + text : text;
}

QString UnescapeFormula(const QString& text) {
    if (text.startsWith(u'\'') && needsEscape(text.mid(1)))
        return text.mid(1);
    return text;
}

} // namespace csv
