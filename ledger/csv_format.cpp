/*
 * Turns file bytes into rows and rows back into file text. DecodeText tries a byte-order mark
 * first, then plain UTF-8, then GB18030, and rejects bytes with a NUL or too many control
 * characters. ParseRows walks the decoded text once with a RowReader, whose position and line
 * count are shared by its quoted, plain and row readers. AppendField and AppendRow write the other
 * way, quoting only when needed. EscapeFormula and UnescapeFormula make a text cell plain text for
 * a spreadsheet and undo it, leaving plain numbers untouched.
 */
#include "ledger/csv_format.h"

#include "ledger/money.h"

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
    // Only the first 65536 characters are examined, so a large file costs no more than that.
    const qsizetype sample = std::min<qsizetype>(text.size(), 65536);
    qsizetype controls = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0)
            return false;
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            ++controls;
    }
    // At most one control character per hundred: 200 characters with 2 controls pass (200 <= 200),
    // with 3 they fail. Empty text passes.
    return controls * 100 <= sample;
}

bool startsFormula(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool needsEscape(const QString& text) {
    qsizetype i = 0;
    // Apostrophes already in front are skipped, so "'=1" counts as escapable and gets a second
    // one, and unescaping gives back exactly "'=1".
    while (i < text.size() && text[i] == u'\'')
        ++i;
    if (i >= text.size() || !startsFormula(text[i]))
        return false;
    // "-25.50" is a plain number and stays as it is; "-x" or "=SUM(A1)" needs the apostrophe.
    return !MoneySum::isPlainNumber(QStringView(text).mid(i));
}

} // namespace

bool DecodeText(const QByteArray& bytes, QString& text, QString& encoding) {
    text.clear();
    encoding.clear();
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        // The three mark bytes are cut off before decoding, so the text does not begin with the
        // mark's character.
        if (!decodeWith(QStringConverter::Utf8, view.sliced(3), text) || !looksLikeText(text))
            return false;
        encoding = QStringLiteral("UTF-8（带 BOM）");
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
    // Without a UTF-16 mark, a NUL byte means the data is not text; neither UTF-8 nor GB18030 is
    // tried on it.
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
    // isValid is false when the Qt build offers no GB18030 codec. The text is cleared so the
    // caller is not left with a partial decode.
    if (!gb.isValid() || gb.hasError() || !looksLikeText(text)) {
        text.clear();
        return false;
    }
    encoding = QStringLiteral("GB18030/GBK");
    return true;
}

namespace {

// One pass over the text; line counts the lines as an editor shows them, for error messages.
struct RowReader {
    const QChar* p;
    qsizetype n;
    QChar separator;
    qsizetype i = 0;
    int line = 1;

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

    // A field in quotes, from its opening quote. False, with the line to blame, when the quote
    // never closes or something other than a separator or a line end follows it.
    bool readQuoted(QString& field, int& errorLine) {
        const int openedOn = line;
        ++i;
        for (;;) {
            if (i >= n) {
                // An unclosed quote is blamed on the line where it opened, not on the end of the
                // file.
                errorLine = openedOn;
                return false;
            }
            if (p[i] == u'"') {
                if (i + 1 < n && p[i + 1] == u'"') {
                    field += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            // A CRLF inside quotes is counted once, at its LF.
            if (p[i] == u'\n' || (p[i] == u'\r' && !(i + 1 < n && p[i + 1] == u'\n')))
                ++line;
            field += p[i++];
        }
        // After a closing quote only a separator, a line end or the end of text may follow: "ab"c
        // fails here.
        if (i < n && p[i] != separator && lineEndAt(i) == 0) {
            errorLine = line;
            return false;
        }
        return true;
    }

    void readPlain(QString& field) {
        const qsizetype start = i;
        while (i < n && p[i] != separator && p[i] != u'\n' && p[i] != u'\r')
            ++i;
        // Quotes after the first character of a plain field are kept as typed.
        field = QString(p + start, i - start);
    }

    // The fields up to the end of the row, and past its line end.
    bool readRow(Row& row, int& errorLine) {
        QString field;
        for (;;) {
            field.clear();
            if (i < n && p[i] == u'"') {
                if (!readQuoted(field, errorLine))
                    return false;
            } else {
                readPlain(field);
            }
            row.fields.append(field);
            if (i < n && p[i] == separator) {
                ++i;
                // A separator at the end of a line makes one more empty field: "a,\n" reads as "a"
                // and "".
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

bool ParseRows(const QString& text, QChar separator, QList<Row>& rows, int& errorLine) {
    rows.clear();
    errorLine = 0;
    RowReader reader{text.constData(), text.size(), separator};
    // A final line end starts no further row, and empty text gives no rows at all.
    while (reader.i < reader.n) {
        Row row;
        row.line = reader.line;
        if (!reader.readRow(row, errorLine))
            return false;
        rows.append(std::move(row));
    }
    return true;
}

void AppendField(QString& out, const QString& field, QChar separator) {
    bool quote = false;
    for (const QChar c : field) {
        // Only the separator, a quote or a line break forces quoting; blanks and apostrophes do
        // not.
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
    for (const QChar c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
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
    // The apostrophe is removed only when the rest would itself be escaped, so a user's own
    // "'hello" is kept whole.
    if (text.startsWith(u'\'') && needsEscape(text.mid(1)))
        return text.mid(1);
    return text;
}

} // namespace csv
