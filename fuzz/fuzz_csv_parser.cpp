// Splits arbitrary text as a CSV file, with the real limits and with tiny ones taken from the
// input's first bytes so that every limit is reached. Checks that a refusal leaves no rows and
// names a line inside the text, that no row holds more than the limits allow, and that what
// was read, written out again by our own writer, reads back the same.

#include "ledger/exchange/csv_format.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& text, QChar separator, const csv::Limits& limits) {
    QList<csv::Row> rows;
    csv::ParseError error;
    if (!csv::ParseRows(text, separator, rows, error, limits)) {
        if (!rows.isEmpty() || error.fault == csv::ParseFault::None || error.line < 1 ||
            csv::ParseErrorText(error).isEmpty())
            std::abort();
        return;
    }
    if (rows.size() > limits.rows)
        std::abort();
    QString written;
    int lastLine = 0;
    for (const csv::Row& row : rows) {
        if (row.fields.isEmpty() || row.fields.size() > limits.fieldsPerRow || row.line <= lastLine)
            std::abort();
        for (const QString& field : row.fields)
            if (field.size() > limits.fieldChars)
                std::abort();
        lastLine = row.line;
        csv::AppendRow(written, row.fields, separator);
    }
    QList<csv::Row> again;
    if (!csv::ParseRows(written, separator, again, error) || again.size() != rows.size())
        std::abort();
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (again[r].fields != rows[r].fields)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const csv::Limits tiny{1 + data[0] % 16, 1 + data[1] % 8, 1 + data[2] % 16, 1 + (data[0] ^ data[2]) % 64};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    for (const QChar separator : {QChar(u','), QChar(u'\t')}) {
        check(text, separator, csv::Limits());
        check(text, separator, tiny);
    }
    return 0;
}
