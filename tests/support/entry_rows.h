#pragma once

#include "ledger/ledger_entry.h"

// A ledger fixture written as a table: date, category, reason and amount; the remark is "r".
struct EntryRow {
    const char* date;
    const char* category;
    const char* reason;
    const char* amount;
};

inline LedgerEntry toEntry(const EntryRow& r) {
    return {QString::fromUtf8(r.date), QString::fromUtf8(r.category), QString::fromUtf8(r.reason),
            QString::fromUtf8(r.amount), QStringLiteral("r")};
}
