/*
 * Keeps every ledger entry in record order and follows the ledger through change notifications:
 * load replaces the whole list, and apply edits it in place and reports in a Delta what left and
 * what came in. Both raise the revision. A change whose record numbers do not fit is refused
 * before anything moves; a Reset change is always refused, so the caller loads the snapshot again.
 */
#include "ledger/ledger_snapshot.h"

void LedgerSnapshot::load(QList<LedgerEntry> entries) {
    m_entries = std::move(entries);
    ++m_revision;
}

bool LedgerSnapshot::apply(const LedgerChange& change, Delta& delta) {
    delta = Delta();
    // Raised before any check, so even a refused change marks older work as stale.
    ++m_revision;
    const qsizetype count = m_entries.size();
    switch (change.kind) {
    case LedgerChange::Kind::Appended:
        // Only the next number fits: with 3 entries held, only record 4 can be appended.
        if (change.recordNumber != count + 1)
            return false;
        m_entries.append(change.entry);
        delta.after.append(change.entry);
        return true;
    case LedgerChange::Kind::Modified: {
        const qsizetype index = change.recordNumber - 1;
        if (index < 0 || index >= count)
            return false;
        delta.before.append(m_entries[index]);
        m_entries[index] = change.entry;
        delta.after.append(change.entry);
        return true;
    }
    case LedgerChange::Kind::Removed: {
        // The numbers come sorted and unique; one pass closes the gaps, as the purge does.
        for (int number : change.removedNumbers)
            if (number < 1 || number > count)
                return false;
        qsizetype next = 0; // index into removedNumbers
        qsizetype kept = 0;
        // Example: 5 entries, removed {2,4}: records 1, 3 and 5 slide to indices 0, 1 and 2, kept
        // ends at 3, and the removed two land in delta.before. All numbers were checked above, so
        // a refusal leaves the list untouched.
        for (qsizetype i = 0; i < count; ++i) {
            if (next < change.removedNumbers.size() && change.removedNumbers[next] == i + 1) {
                delta.before.append(std::move(m_entries[i]));
                ++next;
            } else if (kept != i) {
                m_entries[kept++] = std::move(m_entries[i]);
            } else {
                ++kept;
            }
        }
        m_entries.resize(kept);
        return true;
    }
    case LedgerChange::Kind::Reset:
        break;
    }
    return false;
}
