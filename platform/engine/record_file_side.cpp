/*
 * Loads, writes and mirrors the side tables beside the records. loadSideRows fills one sorted
 * vector per table from the file, unsealing rows when a key is set, folding each row's tag into
 * the MAC accumulator and setting sideNext one past the highest id. writeChanges checks every
 * record number first, then in one immediate transaction rewrites, removes and inserts records and
 * calls storeSideWrites, which swaps each row's old tag term for its new one in a copy of the
 * accumulator. Only after commit are the mirror, nextId and the side vectors (through
 * applySideWrites) updated. resealSideRows runs every in-memory side row back through
 * storeSideWrites for a target key and format.
 */
#include "platform/engine/record_file_engine_impl.h"

// The side tables: categories, rules, budgets and templates beside the records. Small (hundreds
// of rows), so they are read whole at the open and kept in the clear in memory like the records.

namespace {

// The order in which tables are loaded and resealed.
constexpr std::array<SideTable, kSideTableCount> kSideTables = {
    SideTable::Categories, SideTable::Rules,      SideTable::Budgets,      SideTable::Templates,
    SideTable::Accounts,   SideTable::Tombstones, SideTable::Installations};

QByteArray tableName(SideTable table) {
    return QByteArray(LedgerFormat::sideTableName(table));
}

// Guards every index into side and sideNext against values outside the enum's range.
bool validTable(SideTable table) {
    return int(table) >= 0 && int(table) < kSideTableCount;
}

// The serialized values back into a list; false unless the bytes are exactly one record's form.
bool deserializeValues(const unsigned char* p, std::size_t size, RecordValues& out) {
    out.clear();
    const unsigned char* end = p + size;
    std::uint64_t count = 0;
    // Each value needs at least one length byte, so a count larger than the byte count can never
    // fit: size 3 with count 5 fails here before the loop starts.
    if (!getVarint(p, end, count) || count > size)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t length = 0;
        // A length running past the end fails instead of being read.
        if (!getVarint(p, end, length) || length > std::uint64_t(end - p))
            return false;
        out.append(QByteArray(reinterpret_cast<const char*>(p), qsizetype(length)));
        p += length;
    }
    // Trailing bytes after the last value also fail.
    return p == end;
}

} // namespace

bool RecordFileEngine::Impl::loadSideRows() {
    // Both are reset so a reload starts from empty tables; ids start at 1.
    for (auto& rows : side)
        rows.clear();
    sideNext.fill(1);
    // A format without side tables loads successfully with all tables empty.
    if (!sideTablesIn(formatVersion))
        return true;
    for (const SideTable table : kSideTables) {
        if (!sideTableIn(table, formatVersion))
            continue;
        const QByteArray name = tableName(table);
        auto& rows = side[std::size_t(table)];
        // Sorted by id: applySideWrites searches these vectors with lower_bound, and rows.back()
        // is then the highest id.
        SqliteStatement select(db, QByteArray("SELECT id, data FROM " + name + " ORDER BY id").constData());
        while (select.step()) {
            const std::int64_t id = select.columnInt(0);
            int size = 0;
            const unsigned char* data = select.columnBlob(1, &size);
            // Ids outside 1..kMaxRecordId, or a null blob claiming bytes, mark the file damaged.
            if (id <= 0 || id > kMaxRecordId || (!data && size != 0))
                return fail(EngineError::Damaged, QStringLiteral("%1 row %2 is malformed").arg(name).arg(id));
            SideRow row{id, {}, {}};
            bool readable = false;
            // Unkeyed files hold the serialized values directly.
            if (!key) {
                readable = deserializeValues(data, std::size_t(size), row.values);
            } else if (std::size_t(size) >= kNonceBytes + kTagBytes) {
                // The clear form is the blob less its nonce and tag.
                ClearBytes plain(std::size_t(size) - kNonceBytes - kTagBytes);
                readable = unsealSideRow(key->data(), name, id, data, std::size_t(size), plain.data()) &&
                           deserializeValues(plain.data(), plain.size(), row.values);
                // Only a row that unsealed and parsed adds its tag (the blob's last kTagBytes) to
                // the accumulator.
                if (readable && macKey)
                    toggleSideTerm(macAcc, macKey->data(), int(table), id, data + size - kTagBytes);
            }
            // From format 5 on a row's first value is its identity.
            if (readable && identitiesIn(formatVersion)) {
                // The identity must be exactly kIdentityBytes long and is taken off, so row.values
                // holds only the caller's values.
                readable = !row.values.isEmpty() && row.values.first().size() == kIdentityBytes;
                if (readable)
                    row.identity = row.values.takeFirst();
            }
            if (!readable)
                return fail(EngineError::Damaged, QStringLiteral("%1 row %2 fails its check").arg(name).arg(id));
            rows.push_back(std::move(row));
        }
        // step() stops on both the end and an error; done() tells them apart.
        if (!select.done())
            return failOpen(select.resultCode());
        // An empty table keeps its next id at 1.
        if (!rows.empty())
            sideNext[std::size_t(table)] = rows.back().id + 1;
    }
    return true;
}

bool RecordFileEngine::Impl::storeSideWrites(const QList<SideWrite>& writes, const SecretKey* withKey,
                                             const SecretKey* oldMacKey, const SecretKey* newMacKey, Digest& acc,
                                             std::int64_t targetVersion) {
    // Zero stands for the file's current format.
    if (targetVersion == 0)
        targetVersion = formatVersion;
    // One buffer serves every row and is wiped after each seal.
    ClearBytes plain;
    for (const SideWrite& w : writes) {
        if (!validTable(w.table) || w.id <= 0 || w.id > kMaxRecordId)
            return fail(EngineError::WriteFailed, QStringLiteral("no such side row: %1").arg(w.id));
        if (!sideTableIn(w.table, targetVersion))
            return fail(EngineError::WriteFailed, QStringLiteral("no table %1 in format %2")
                                                      .arg(QLatin1String(tableName(w.table)))
                                                      .arg(targetVersion));
        const QByteArray name = tableName(w.table);
        // The row as the file holds it now (within this transaction): its tag leaves the MAC.
        SqliteStatement old(db, QByteArray("SELECT substr(data, -16) FROM " + name + " WHERE id = ?").constData());
        old.bindInt(1, w.id);
        // Whether the row exists decides between UPDATE and INSERT below and whether a delete has
        // anything to do.
        const bool exists = old.step();
        if (!exists && !old.done())
            return failSqlite(old.resultCode(), EngineError::WriteFailed);
        // Toggling with the old key takes the existing row's term out of acc; resealSideRows
        // passes no old key because its acc holds no old terms.
        if (exists && oldMacKey) {
            int size = 0;
            const unsigned char* tag = old.columnBlob(0, &size);
            if (!tag || std::size_t(size) != kTagBytes)
                return fail(EngineError::Damaged, QStringLiteral("%1 row %2 is malformed").arg(name).arg(w.id));
            toggleSideTerm(acc, oldMacKey->data(), int(w.table), w.id, tag);
        }
        // The read is reset before the same row is changed.
        old.reset();
        // A write without values is a removal; removing an absent row does nothing.
        if (!w.values) {
            if (!exists)
                continue;
            SqliteStatement remove(db, QByteArray("DELETE FROM " + name + " WHERE id = ?").constData());
            remove.bindInt(1, w.id);
            if (!remove.run())
                return failSqlite(remove.resultCode(), EngineError::WriteFailed);
            continue;
        }
        if (identitiesIn(targetVersion)) {
            RecordValues withIdentity = *w.values;
            // A supplied identity of the right length is kept, anything else is replaced by a
            // random one, so every stored row in such a format carries one.
            withIdentity.prepend(w.identity.size() == kIdentityBytes ? w.identity : randomIdentity());
            serialize(withIdentity, plain);
        } else {
            serialize(*w.values, plain);
        }
        // Without a key the clear serialized bytes are stored as they are.
        const QByteArray stored =
            withKey ? sealSideRow(withKey->data(), name, w.id, plain.data(), plain.size())
                    : QByteArray(reinterpret_cast<const char*>(plain.data()), qsizetype(plain.size()));
        sodium_memzero(plain.data(), plain.size());
        const QByteArray sql = exists ? QByteArray("UPDATE " + name + " SET data = ? WHERE id = ?")
                                      : QByteArray("INSERT INTO " + name + "(data, id) VALUES(?, ?)");
        SqliteStatement put(db, sql.constData());
        put.bindBlob(1, stored);
        put.bindInt(2, w.id);
        if (!put.run())
            return failSqlite(put.resultCode(), EngineError::WriteFailed);
        // The new tag goes into acc, so acc ends with exactly one term per row.
        if (newMacKey)
            toggleSideTerm(acc, newMacKey->data(), int(w.table), w.id, tagOf(stored));
    }
    return true;
}

bool RecordFileEngine::Impl::resealSideRows(const Target& t, Digest& acc, const QByteArray& identity) {
    if (!sideTablesIn(formatVersion))
        return true;
    // gains holds only when going from a format without identities to one with them; each row then
    // gets an identity derived from the file identity, table and id, otherwise it keeps its own.
    const bool gains = !identitiesIn(formatVersion) && identitiesIn(t.version);
    QList<SideWrite> all;
    for (const SideTable table : kSideTables)
        for (const SideRow& row : side[std::size_t(table)])
            all.append({table, row.id, row.values, gains ? derivedSideIdentity(identity, table, row.id) : row.identity});
    // acc was started afresh for the target, without the old terms: only the new ones go in.
    return storeSideWrites(all, t.key, nullptr, t.macKey, acc, t.version);
}

// Replays writes that are already committed onto the in-memory vectors, keeping each sorted by id.
void RecordFileEngine::Impl::applySideWrites(const QList<SideWrite>& writes) {
    for (const SideWrite& w : writes) {
        auto& rows = side[std::size_t(w.table)];
        auto it = std::lower_bound(rows.begin(), rows.end(), w.id,
                                   [](const SideRow& r, std::int64_t id) { return r.id < id; });
        const bool found = it != rows.end() && it->id == w.id;
        if (!w.values) {
            if (found)
                rows.erase(it);
        } else if (found) {
            it->values = *w.values;
            it->identity = w.identity;
        } else {
            rows.insert(it, SideRow{w.id, *w.values, w.identity});
        }
        auto& next = sideNext[std::size_t(w.table)];
        // Keeps newSideId past any id a caller wrote directly: next 5 and a write to id 9 leave
        // next at 10.
        next = std::max(next, w.id + 1);
    }
}

bool RecordFileEngine::hasSideTables() const {
    // False when no database is open.
    return d->db && d->sideTablesIn(d->formatVersion);
}

QList<SideRow> RecordFileEngine::sideRows(SideTable table) const {
    if (!hasSideTables() || !validTable(table))
        return {};
    const auto& rows = d->side[std::size_t(table)];
    // The caller gets a copy; later writes don't change it.
    return QList<SideRow>(rows.begin(), rows.end());
}

std::int64_t RecordFileEngine::newSideId(SideTable table) {
    if (!validTable(table))
        return 0;
    auto& next = d->sideNext[std::size_t(table)];
    // Ids never drop below 1; with next at 7 this returns 7 and leaves 8. An id handed out is not
    // stored until written.
    next = std::max<std::int64_t>(next, 1);
    return next++;
}

bool RecordFileEngine::writeSide(const QList<SideWrite>& writes, const QList<RecordValues>& appended) {
    // With no side writes only records are appended, which also works in files without side
    // tables.
    if (writes.isEmpty()) {
        if (!d->requireWritable())
            return false;
        return appendRecords(appended);
    }
    return writeChanges(writes, {appended, {}, {}});
}

bool RecordFileEngine::writeChanges(const QList<SideWrite>& writes, const RecordChanges& records) {
    if (!d->requireWritable())
        return false;
    if (!writes.isEmpty() && !hasSideTables())
        return d->fail(EngineError::WriteFailed, QStringLiteral("this file has no side tables yet"));
    // Every number is checked before anything is written: all of the change or none of it.
    std::vector<std::int64_t> removedIds;
    // Numbers are 1-based positions and shift on removal, so they are turned into stable ids
    // before anything changes.
    for (const int number : records.removed) {
        if (!d->requireRecord(number))
            return false;
        removedIds.push_back(d->mirror.idAt(std::size_t(number - 1)));
    }
    // Sorted and deduplicated: binary_search below and mirror.remove need ascending ids, and a
    // number given twice removes once.
    std::sort(removedIds.begin(), removedIds.end());
    removedIds.erase(std::unique(removedIds.begin(), removedIds.end()), removedIds.end());
    std::vector<std::pair<std::size_t, ClearBytes>> rewrites;
    for (const auto& [number, values] : records.rewritten) {
        if (!d->requireRecord(number))
            return false;
        const std::size_t index = std::size_t(number - 1);
        if (std::binary_search(removedIds.begin(), removedIds.end(), d->mirror.idAt(index)))
            return d->fail(EngineError::WriteFailed, QStringLiteral("record %1 is both changed and removed").arg(number));
        ClearBytes plain;
        // Each rewrite is serialized before the transaction opens.
        const RecordValues kept = d->annexAt(index);
        d->serializeStored(values, &kept, plain);
        rewrites.emplace_back(index, std::move(plain));
    }
    ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
    if (!tx.begun())
        return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    const std::size_t recordsBefore = d->mirror.size();
    const std::size_t bytesBefore = d->mirror.bytes();
    // undo trims the mirror back to its size before the attempt, dropping anything appended during
    // it.
    auto undo = [&](bool result) {
        d->mirror.truncate(recordsBefore, bytesBefore);
        return result;
    };
    // A copy: d->macAcc changes only through macWritten after a successful commit.
    Digest acc = d->macAcc;
    // With no active MAC, no tag terms are kept and no MAC is stored.
    const SecretKey* mac = d->macActive() ? d->macKey.get() : nullptr;
    // The same list is written and later applied in memory, so the identities in memory match
    // those in the file.
    const QList<SideWrite> stored = d->withIdentities(writes);
    for (const auto& [index, plain] : rewrites)
        if (!d->rewriteRecord(d->mirror.idAt(index), plain, acc))
            return false;
    if (!removedIds.empty() && !d->deleteRecords(removedIds, acc))
        return false;
    if (!d->insertRecords(records.appended.constData(), records.appended.size(), acc) ||
        !d->storeSideWrites(stored, d->key.get(), mac, mac, acc) || (mac && !d->storeMac(acc)))
        return undo(false);
    if (!tx.commit())
        return undo(d->failSqlite(tx.resultCode(), EngineError::WriteFailed));
    // In-memory state follows only after the commit succeeded.
    d->macWritten(acc);
    d->nextId += records.appended.size();
    // Replacements go before removal because their indexes are positions from before the removal
    // would close them up.
    for (const auto& [index, plain] : rewrites)
        d->mirror.replace(index, plain);
    d->mirror.remove(removedIds);
    d->applySideWrites(stored);
    d->succeed();
    return true;
}
