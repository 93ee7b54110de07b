#pragma once

#include "ledger/book/ledger_entry.h"

#include <QList>

#include <cstddef>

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

template <std::size_t N> QList<LedgerEntry> toEntries(const EntryRow (&rows)[N]) {
    QList<LedgerEntry> entries;
    for (const EntryRow& r : rows)
        entries.append(toEntry(r));
    return entries;
}
