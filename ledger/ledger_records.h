#pragma once

#include "ledger/ledger_entry.h"

#include <QList>

class RecordFileEngine;

// The ledger's entries on the open record file, by record number (1..N, oldest first).
// Each returns false when the engine refused; its lastError() says why.
bool AppendEntry(RecordFileEngine& engine, const LedgerEntry& entry);
// Appends the entries in order, as one change: all of them go in or none does.
bool AppendEntries(RecordFileEngine& engine, const QList<LedgerEntry>& entries);
bool WriteEntry(RecordFileEngine& engine, int recordNumber, const LedgerEntry& entry);
bool ReadEntry(RecordFileEngine& engine, int recordNumber, LedgerEntry& entry);
// Every entry in record-number order; empty when no file is open.
QList<LedgerEntry> ReadAllEntries(RecordFileEngine& engine);
