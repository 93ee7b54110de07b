#include "ledger/ledger_records.h"

#include "platform/record_file_engine.h"

namespace {

LedgerEntry entryOf(RecordValues values) {
    values.resize(kLedgerColumnCount); // a file with fewer fields reads the rest as absent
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
    return engine.writeRecord(recordNumber, EntryToValues(entry));
}

bool ReadEntry(RecordFileEngine& engine, int recordNumber, LedgerEntry& entry) {
    std::optional<RecordValues> values = engine.readRecord(recordNumber);
    if (!values)
        return false;
    entry = entryOf(std::move(*values));
    return true;
}

QList<LedgerEntry> ReadAllEntries(RecordFileEngine& engine) {
    QList<LedgerEntry> entries;
    const int count = engine.recordCount();
    entries.reserve(count);
    for (int n = 1; n <= count; ++n) {
        // Numbers 1..count always exist while the file is open.
        std::optional<RecordValues> values = engine.readRecord(n);
        if (!values)
            break;
        entries.append(entryOf(std::move(*values)));
    }
    return entries;
}
