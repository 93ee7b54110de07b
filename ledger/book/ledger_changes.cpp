/*
 * Hands out listener ids and passes each ledger change to every subscribed listener.
 * LedgerChangeTeller builds one LedgerChange for each kind of report and hands it to
 * LedgerChanges::tell. tell calls the listeners in ascending id order, which is the order they
 * subscribed in.
 */
#include "ledger/book/ledger_changes.h"

#include "ledger/book/ledger_internal.h"

#include <algorithm>

// Ids start at 1 and only grow, so an id freed by unsubscribe is never handed out again.
int LedgerChanges::subscribe(Listener listener) {
    const int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void LedgerChanges::unsubscribe(int id) {
    // Erasing an id that is not subscribed, or is already gone, does nothing.
    m_listeners.erase(id);
}

void LedgerChangeTeller::appended(int recordNumber, const LedgerEntry& entry) {
    // The empty braces leave removedNumbers, removedEntries and before empty, and beforeKnown
    // false: only the entry as it now stands is reported.
    m_changes.tell(LedgerChange{LedgerChange::Kind::Appended, recordNumber, entry, {}, {}, {}, false});
}

void LedgerChangeTeller::modified(int recordNumber, const LedgerEntry& entry) {
    m_changes.tell(LedgerChange{LedgerChange::Kind::Modified, recordNumber, entry, {}, {}, {}, false});
}

void LedgerChangeTeller::modified(int recordNumber, const LedgerEntry& before, const LedgerEntry& after) {
    // The old entry goes into before and beforeKnown is true, so a listener can take the old
    // entry's share out of its sums without reading the ledger.
    LedgerChange change{LedgerChange::Kind::Modified, recordNumber, after, {}, {}, before, true};
    m_changes.tell(change);
}

void LedgerChangeTeller::removed(QList<int> recordNumbers, QList<LedgerEntry> entries) {
    LedgerChange change;
    change.kind = LedgerChange::Kind::Removed;
    change.removedNumbers = std::move(recordNumbers);
    change.removedEntries = std::move(entries);
    m_changes.tell(change);
}

void LedgerChangeTeller::removed(QList<int> recordNumbers) {
    // Sorting and dropping duplicates makes removedNumbers ascending and unique; e.g. {7, 3, 7} is
    // told as {3, 7}. removedEntries stays empty.
    std::sort(recordNumbers.begin(), recordNumbers.end());
    recordNumbers.erase(std::unique(recordNumbers.begin(), recordNumbers.end()), recordNumbers.end());
    LedgerChange change;
    change.kind = LedgerChange::Kind::Removed;
    change.removedNumbers = std::move(recordNumbers);
    m_changes.tell(change);
}

void LedgerChangeTeller::reset() {
    // A default-constructed LedgerChange has kind Reset and nothing else set.
    m_changes.tell(LedgerChange{});
}

void LedgerChangeTeller::setupChanged(int setupParts) {
    LedgerChange change;
    change.kind = LedgerChange::Kind::SetupChanged;
    change.setupParts = setupParts;
    m_changes.tell(change);
}

void LedgerChanges::tell(const LedgerChange& change) {
    // A listener may unsubscribe while it is told; walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, listener] : m_listeners)
        ids.push_back(id);
    for (int id : ids)
        if (auto it = m_listeners.find(id); it != m_listeners.end())
            it->second(change);
}
