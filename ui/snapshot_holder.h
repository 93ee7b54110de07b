#pragma once

#include "ledger/ledger_snapshot.h"

#include <QObject>

struct AppState;
struct Program;
class Ledger;

// The one snapshot of all entries that the filter and the statistics share. It lives only while
// one of them needs it (a big ledger's entries cost memory), as a child of the main window, and
// follows every change the commands report.
class SnapshotHolder final : public QObject {
    Q_OBJECT
public:
    SnapshotHolder(Ledger& ledger, QObject* parent);
    ~SnapshotHolder() override;

    const LedgerSnapshot& snapshot() const { return m_snapshot; }
    void reload(); // reads every entry from the file again

Q_SIGNALS:
    // After the snapshot took in a change.
    void changed(const LedgerSnapshot::Delta& delta);
    // After the list's filter changed (the list already shows it).
    void filterChanged();

private:
    void take(const LedgerChange& change);

    Ledger& m_ledger;
    LedgerSnapshot m_snapshot;
    int m_subscription = 0;
};

// The program's snapshot, read from the file the first time it is asked for.
SnapshotHolder& SharedSnapshot(Program& p);
// Lets the snapshot go when neither a filter nor an open statistics window needs it any more.
void ReleaseSnapshotIfUnused(Program& p);
