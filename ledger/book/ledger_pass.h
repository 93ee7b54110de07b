#pragma once

#include "ledger/book/ledger.h"

#include <atomic>

// A pass over the ledger's entries, one at a time, each decoded into one reused entry: the pass
// never holds more than one entry's texts. Off the GUI thread it runs under a Ledger::ReadLock;
// it stops early, returning false, when a change waits for the ledger (what it found would be
// stale by then) or when `cancel` is set. visit(number, entry) sees every entry otherwise.
template <typename Visit>
bool ForEachEntry(const Ledger& ledger, bool newestFirst, const std::atomic<bool>* cancel, Visit&& visit) {
    // Often enough that a waiting change is let through within a millisecond or so.
    constexpr int kStride = 1024;
    LedgerEntry entry;
    const int count = ledger.count();
    for (int i = 0; i < count; ++i) {
        if (i % kStride == 0 && (ledger.stopRequested() || (cancel && cancel->load(std::memory_order_relaxed))))
            return false;
        const int number = newestFirst ? count - i : i + 1;
        if (ledger.readEntry(number, entry))
            visit(number, entry);
    }
    return true;
}
