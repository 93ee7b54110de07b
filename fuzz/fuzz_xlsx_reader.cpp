// Reads arbitrary bytes as a file to import: as an .xlsx workbook (with the real limits and with
// tiny ones) and through the whole reader, which also tells zips, OLE files and text apart.
// Nothing may crash or leak, a refusal leaves no rows and says why, and rows read keep the limits.

#include "ledger/exchange/import_reader.h"
#include "ledger/exchange/xlsx_reader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkSheet(const QByteArray& bytes, const csv::Limits& limits, qint64 budget) {
    QList<csv::Row> rows;
    csv::ParseError error;
    const xlsx::ReadResult result = xlsx::ReadFirstSheet(bytes, rows, error, limits, budget);
    if (result != xlsx::ReadResult::Done) {
        if (!rows.isEmpty() || (result == xlsx::ReadResult::TooMany && error.fault == csv::ParseFault::None))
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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkSheet(bytes, csv::Limits(), 1 << 20);
    checkSheet(bytes, {8, 3, 4, 10}, 4096);
    ImportTable table;
    QString why;
    const ImportReadResult read = ReadImportTable(bytes, [](const QList<csv::Row>& rows) { return rows.size() > 1; },
                                                  table, why);
    if ((read == ImportReadResult::Refused) != !why.isEmpty())
        std::abort();
    if (read != ImportReadResult::Read && !table.rows.isEmpty())
        std::abort();
    return 0;
}
