/*
 * Keeps one LedgerSnapshot per main window in step with the ledger. The holder loads every entry
 * when it is made, subscribes to the ledger's change feed, and turns each change into a Delta that
 * it emits through changed. A change the snapshot cannot apply leads to a full reload, which is
 * emitted as a reset delta carrying all entries. SharedSnapshot finds the holder among the
 * window's direct children by object name, or makes one. ReleaseSnapshotIfUnused deletes it once
 * no active filter, visible filter window or statistics window remains.
 */
#include "ui/snapshot_holder.h"

#include "ledger/app_state.h"
#include "ledger/ledger.h"
#include "ui/filter_dialog.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/statistics_window.h"

namespace {
// SharedSnapshot and ReleaseSnapshotIfUnused find the one holder by this object name, and both
// look only at the main window's direct children.
const QString kHolderName = QStringLiteral("ledgerSnapshot");
} // namespace

SnapshotHolder::SnapshotHolder(Ledger& ledger, QObject* parent)
    : QObject(parent), m_ledger(ledger) {
    setObjectName(kHolderName);
    m_snapshot.load(m_ledger.entries());
    m_subscription = m_ledger.changes().subscribe([this](const LedgerChange& change) { take(change); });
}

SnapshotHolder::~SnapshotHolder() {
    // The subscription's callback captures this, so it must be removed before the holder goes
    // away.
    m_ledger.changes().unsubscribe(m_subscription);
}

void SnapshotHolder::reload() {
    m_snapshot.load(m_ledger.entries());
    LedgerSnapshot::Delta delta;
    delta.reset = true;
    delta.after = m_snapshot.entries();
    // The reset delta carries the whole entry list, so listeners rebuild from scratch.
    Q_EMIT changed(delta);
}

void SnapshotHolder::take(const LedgerChange& change) {
    LedgerSnapshot::Delta delta;
    // A change that does not fit (or a reset) is taken from the file itself.
    if (!m_snapshot.apply(change, delta)) {
        reload();
        return;
    }
    Q_EMIT changed(delta);
}

SnapshotHolder& SharedSnapshot(Program& p) {
    if (auto* holder = p.window.findChild<SnapshotHolder*>(kHolderName, Qt::FindDirectChildrenOnly))
        return *holder;
    return *new SnapshotHolder(p.ledger, &p.window);
}

void ReleaseSnapshotIfUnused(Program& p) {
    auto* holder = p.window.findChild<SnapshotHolder*>(kHolderName, Qt::FindDirectChildrenOnly);
    if (!holder || p.state.listFilter.isActive())
        return;
    const auto* filter = p.window.findChild<FilterDialog*>(QString(), Qt::FindDirectChildrenOnly);
    const auto* statistics = p.window.findChild<StatisticsWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if ((filter && filter->isVisible()) || statistics)
        return;
    delete holder;
}
