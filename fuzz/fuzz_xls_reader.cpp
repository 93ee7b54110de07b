// Reads arbitrary bytes as an old Excel workbook (.xls): with the real limits and with tiny ones,
// and through the whole reader. Nothing may crash, leak or hang, a refusal leaves no rows and says
// why, and rows read keep the limits. Inputs that do not start as a compound file are given its
// signature, so that every run reaches the container and the workbook behind it.

#include "ledger/exchange/import_reader.h"
#include "ledger/exchange/xls_reader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkSheet(const QByteArray& bytes, const csv::Limits& limits) {
    QList<csv::Row> rows;
    csv::ParseError error;
    const xls::ReadResult result = xls::ReadFirstSheet(bytes, rows, error, limits);
    if (result != xls::ReadResult::Done) {
        if (!rows.isEmpty() || (result == xls::ReadResult::TooMany && error.fault == csv::ParseFault::None))
            std::abort();
        return;
    }
    if (rows.size() > limits.rows)
        std::abort();
    for (const csv::Row& row : rows)
        if (row.fields.isEmpty() || row.fields.size() > limits.fieldsPerRow)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith(signature))
        bytes.prepend(signature);
    checkSheet(bytes, csv::Limits());
    checkSheet(bytes, {8, 3, 4, 10});
    ImportTable table;
    QString why;
    const ImportReadResult read = ReadImportTable(
        bytes, [](const QList<csv::Row>& rows) { return rows.size() > 1; }, table, why);
    if ((read == ImportReadResult::Refused) != !why.isEmpty())
        std::abort();
    if (read != ImportReadResult::Read && !table.rows.isEmpty())
        std::abort();
    return 0;
}
