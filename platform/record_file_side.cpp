/*
 * Keeps the side tables in the engine's state as per-table rows sorted by id. Reads return a copy,
 * new ids come from a per-table counter, and writeSide appends records before it applies the row
 * changes.
 */
#include "platform/record_file_engine_impl.h"

// The side tables: categories, rules, budgets and templates beside the records.

bool RecordFileEngine::hasSideTables() const {
    return d->db && d->formatVersion >= kFirstFormatWithSideTables;
}

QList<SideRow> RecordFileEngine::sideRows(SideTable table) const {
    if (!hasSideTables())
        return {};
    const auto& rows = d->side[std::size_t(table)];
    return QList<SideRow>(rows.begin(), rows.end());
}

// The counter is raised past the largest id present and to at least 1, so no new id matches an
// existing row. For example, rows 3 and 7 with the counter at 0 give 8 and leave the counter at 9.
std::int64_t RecordFileEngine::newSideId(SideTable table) {
    auto& next = d->sideNext[std::size_t(table)];
    for (const SideRow& row : d->side[std::size_t(table)])
        next = std::max(next, row.id + 1);
    next = std::max<std::int64_t>(next, 1);
    return next++;
}

bool RecordFileEngine::writeSide(const QList<SideWrite>& writes, const QList<RecordValues>& appended) {
    if (!d->requireWritable())
        return false;
    if (!writes.isEmpty() && !hasSideTables())
        return d->fail(EngineError::WriteFailed, QStringLiteral("this file has no side tables yet"));
    // Records go in first; if appending them fails, no side row is touched.
    if (!appendRecords(appended))
        return false;
    for (const SideWrite& w : writes) {
        auto& rows = d->side[std::size_t(w.table)];
        auto it = std::find_if(rows.begin(), rows.end(), [&](const SideRow& r) { return r.id == w.id; });
        // A write without values deletes the row with that id; an id that is not there is ignored.
        if (!w.values) {
            if (it != rows.end())
                rows.erase(it);
        } else if (it != rows.end()) {
            it->values = *w.values;
        } else {
            rows.push_back({w.id, *w.values});
            std::sort(rows.begin(), rows.end(), [](const SideRow& a, const SideRow& b) { return a.id < b.id; });
        }
    }
    d->succeed();
    return true;
}
