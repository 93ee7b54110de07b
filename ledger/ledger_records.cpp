#include "ledger/ledger_records.h"

#include "platform/record_file_engine.h"

namespace {

LedgerEntry currentEntry(const RecordFileEngine& engine) {
    RecordValues values;
    values.reserve(kLedgerColumnCount);
    for (int f = 1; f <= kLedgerColumnCount; ++f)
        values.append(engine.readField(f).bytes);
    return EntryFromValues(values);
}

// Until the engine appends many records in one transaction: one append each, and on a failure the
// ones already in are taken out again, so the ledger ends as it began.
} // namespace

bool AppendEntry(RecordFileEngine& engine, const LedgerEntry& entry) {
    return engine.appendRecord(EntryToValues(entry));
}

bool AppendEntries(RecordFileEngine& engine, const QList<LedgerEntry>& entries) {
    QList<RecordValues> records;
    records.reserve(entries.size());
    for (const LedgerEntry& entry : entries)
        records.append(EntryToValues(entry));
    return engine.appendRecords(records); // one transaction: all go in, or none
}

bool WriteEntry(RecordFileEngine& engine, int recordNumber, const LedgerEntry& entry) {
    return engine.goToRecord(recordNumber) && engine.writeRecord(EntryToValues(entry));
}

bool ReadEntry(RecordFileEngine& engine, int recordNumber, LedgerEntry& entry) {
    if (!engine.goToRecord(recordNumber))
        return false;
    entry = currentEntry(engine);
    return true;
}

QList<LedgerEntry> ReadAllEntries(RecordFileEngine& engine) {
    QList<LedgerEntry> entries;
    const int count = engine.recordCount();
    entries.reserve(count);
    for (int n = 1; n <= count; ++n) {
        // Numbers 1..count always exist while the file is open.
        if (!engine.goToRecord(n))
            break;
        entries.append(currentEntry(engine));
    }
    return entries;
}
