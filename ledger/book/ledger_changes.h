#pragma once

#include "ledger/book/ledger_entry.h"

#include <QList>

#include <functional>
#include <map>

// One change to the ledger's entries, as the commands that made it report it.
struct LedgerChange {
    enum class Kind { Appended, Modified, Removed, Reset, SetupChanged };
    Kind kind = Kind::Reset;
    int recordNumber = 0;      // Appended: the new record's number; Modified: the record's number
    LedgerEntry entry;         // Appended and Modified: the entry as it now stands
    QList<int> removedNumbers; // Removed: the numbers the records had before the purge, ascending
    QList<LedgerEntry> removedEntries; // Removed: those entries, in the same order (when known)
    LedgerEntry before;        // Modified: the entry as it stood (when the reporter knew it)
    bool beforeKnown = false;
    int setupParts = 0; // SetupChanged: the SetupPart flags of what changed (categories, rules, ...)
};

// Tells whoever listens what changed in the ledger, so views that keep their own sums (the
// statistics) follow a command without reading the whole ledger again. Reset means "anything
// may have changed": read everything again.
class LedgerChanges {
public:
    using Listener = std::function<void(const LedgerChange&)>;

    int subscribe(Listener listener);
    void unsubscribe(int id);

private:
    // Only the ledger reports its changes (LedgerChangeTeller, ledger/ledger_internal.h).
    friend class LedgerChangeTeller;
    void tell(const LedgerChange& change);

    std::map<int, Listener> m_listeners;
    int m_nextId = 1;
};
