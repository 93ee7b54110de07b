#pragma once

#include "ledger/ledger_changes.h"
#include "ledger/ledger_entry.h"

#include <QList>

// Every entry of the ledger in record order (entry n - 1 is record n), for the views that need
// entries the list does not show: the filter, which must find rows a narrower filter hid, and
// the statistics. It follows the ledger through the change notifications.
class LedgerSnapshot {
public:
    // What one change took out of the ledger and what it put in.
    struct Delta {
        QList<LedgerEntry> before;
        QList<LedgerEntry> after;
        bool reset = false; // anything may have changed; `after` is the whole ledger
    };

    void load(QList<LedgerEntry> entries);
    // False when the change does not fit the entries held (a record number out of range); the
    // snapshot then needs loading again.
    bool apply(const LedgerChange& change, Delta& delta);

    const QList<LedgerEntry>& entries() const { return m_entries; }
    // Grows with every change, so work started on an older state can tell it is stale.
    quint64 revision() const { return m_revision; }

private:
    QList<LedgerEntry> m_entries;
    quint64 m_revision = 0;
};
