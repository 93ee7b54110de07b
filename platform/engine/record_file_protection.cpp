/*
 * Password changes and format upgrades both go through moveTo, which runs rewriteProtection inside
 * one immediate transaction and changes the Impl's in-memory state only after the commit succeeds.
 * rewriteProtection adds the tables the target format gains and rewrites the meta row. When the
 * key, the sealing or the identity layout changes, it stores every record and side row again. It
 * then seeds newly gained side tables and writes a fresh ledger MAC with the write counter one
 * higher. setPassword derives a new key from a fresh salt, upgradeFormat keeps salt and key, and
 * verifyPassword only tests a password against the stored key check.
 */
#include "platform/engine/record_file_engine_impl.h"

// Protection: setting, changing and removing the password, the key check, the format upgrade.

QList<SideWrite> RecordFileEngine::Impl::seedMadeBy(const QList<SideWrite>& seed, std::int64_t version,
                                                    const QByteArray& identity) const {
    // Only side tables the current format lacks and the target has are seeded, so a table already
    // present is never seeded twice. Rows without values are skipped.
    QList<SideWrite> out;
    for (const SideWrite& w : seed)
        if (w.values && !sideTableIn(w.table, formatVersion) && sideTableIn(w.table, version)) {
            out.append(w);
            // Two copies moved on two computers seed the same rows: they get the same identities.
            if (identitiesIn(version) && out.last().identity.isEmpty())
                out.last().identity = derivedSideIdentity(identity, w.table, w.id);
        }
    return out;
}

bool RecordFileEngine::Impl::addTablesFor(std::int64_t version) {
    int rc = SQLITE_OK;
    // Each addition runs only when the current format lacks it and the target has it, so calling
    // this again for the same version adds nothing.
    if (LedgerFormat::tablesOf(formatVersion) < 2 && LedgerFormat::tablesOf(version) >= 2)
        rc = db.execute(kSchemaV2Addition);
    if (rc == SQLITE_OK && !sideTablesIn(formatVersion) && sideTablesIn(version))
        rc = db.execute(kSchemaV4Addition);
    if (rc == SQLITE_OK && !identitiesIn(formatVersion) && identitiesIn(version))
        rc = db.execute(kSchemaV5Addition);
    return rc == SQLITE_OK ? true : failSqlite(rc, EngineError::WriteFailed);
}

bool RecordFileEngine::Impl::rewriteProtection(const Target& t, const EngineProgress& progress, Digest& acc,
                                               Moved& moved) {
    if (!addTablesFor(t.version))
        return false;
    // formatVersion still holds the old version throughout this method, because moveTo replaces it
    // only after the commit.
    const bool gainsIdentities = !identitiesIn(formatVersion) && identitiesIn(t.version);
    moved.identity = ledgerId;
    moved.fieldsDigest = fieldsDigest;
    // The new identity and the rebound field digest travel in moved, so a failed transaction
    // leaves ledgerId and fieldsDigest as they were.
    if (gainsIdentities) {
        moved.identity = derivedLedgerIdentity(protection.salt, mirror);
        moved.fieldsDigest = boundFields(fieldListDigest, moved.identity);
        if (!storeLedgerIdentity(moved.identity))
            return false;
    }
    SqliteStatement meta(db, "UPDATE meta SET format_version = ?, salt = ?, opslimit = ?, memlimit = ?,"
                             " key_check = ?");
    meta.bindInt(1, t.version);
    if (t.key) {
        meta.bindBlob(2, t.protection.salt);
        meta.bindInt(3, std::int64_t(t.protection.opsLimit));
        meta.bindInt(4, std::int64_t(t.protection.memLimit));
        meta.bindBlob(5, t.protection.keyCheck);
    } else {
        // Without a key all four protection columns become NULL together, which is the only
        // partial pattern loadMeta accepts besides none.
        for (int i = 2; i <= 5; ++i)
            meta.bindNull(i);
    }
    if (!meta.run())
        return failSqlite(meta.resultCode(), EngineError::WriteFailed);
    // The accumulator is rebuilt term by term from the records stored below; when nothing is
    // stored again it takes macAcc unchanged.
    acc = Digest{};
    // Stored again when the stored form changes: another key, or a move to sealed-anew records.
    const bool resealed = t.key && (formatVersion >= kResealedFormat) != (t.version >= kResealedFormat);
    // This compares pointers: setPassword always passes a newly made key (or null), while
    // upgradeFormat passes the current key itself.
    if (t.key != key.get() || resealed || gainsIdentities) {
        SqliteStatement update(db, "UPDATE records SET data = ?, deleted = 0 WHERE id = ?");
        const std::size_t total = mirror.size();
        ClearBytes plain;
        RecordValues values;
        const int fields = int(fieldNames.size());
        if (gainsIdentities) {
            moved.mirror.reserve(total);
            // Space is reserved from the mirror's own count and bytes, never from anything the
            // file states.
            moved.mirror.reserveBytes(mirror.bytes() + total * (kIdentityBytes + 2));
        }
        for (std::size_t i = 0; i < total; ++i) {
            // Progress is reported at records 0, 4096, 8192 and so on; moveTo reports the full
            // total at the end.
            if (progress && i % 4096 == 0)
                progress(qint64(i), qint64(total));
            const std::int64_t id = mirror.idAt(i);
            update.reset();
            const unsigned char* data = mirror.data(i);
            std::size_t size = mirror.length(i);
            if (gainsIdentities) {
                // Older formats keep nothing past the fields: the record's identity goes there.
                values.clear();
                // Fields are numbered from 1, and the absent flag is ignored. The record identity
                // is appended after the last field.
                for (int field = 1; field <= fields; ++field) {
                    bool absent = false;
                    values.append(mirror.value(i, field, absent));
                }
                values.append(derivedRecordIdentity(moved.identity, id));
                serialize(values, plain);
                // The clear values are wiped as soon as they are serialized.
                for (QByteArray& v : values)
                    sodium_memzero(v.data(), std::size_t(v.size()));
                moved.mirror.append(id, plain);
                data = plain.data();
                size = plain.size();
            }
            // The stored form is made for the target key and version, not the current ones.
            const QByteArray stored = storedData(id, data, size, t.key, t.version);
            update.bindBlob(1, stored);
            update.bindInt(2, id);
            if (!update.run())
                return failSqlite(update.resultCode(), EngineError::WriteFailed);
            // Each record's tag is toggled into the accumulator, so the MAC covers exactly the
            // records written here.
            if (t.macKey)
                toggleTerm(acc, t.macKey->data(), id, tagOf(stored));
        }
        // Side rows are resealed into the same accumulator, under the same identity as the
        // records.
        if (!resealSideRows(t, acc, moved.identity))
            return false;
    } else {
        acc = macAcc;
    }
    // Seed rows are stored after the records, so their terms also enter acc before the MAC is
    // computed.
    if (t.seed && !storeSideWrites(seedMadeBy(*t.seed, t.version, moved.identity), t.key, nullptr, t.macKey, acc, t.version))
        return false;
    moved.recordsChanged = gainsIdentities;
    // The old MAC row always goes. Without a MAC key none is written, and checkLedgerMac accepts
    // that because it returns early when there is no macKey.
    if (const int rc = db.execute("DELETE FROM ledger_mac"); rc != SQLITE_OK)
        return failSqlite(rc, EngineError::WriteFailed);
    if (t.macKey) {
        SqliteStatement insert(db, "INSERT INTO ledger_mac(write_counter, mac) VALUES(?, ?)");
        // The counter written here is writeCounter + 1, which moveTo matches by incrementing after
        // the commit.
        const Digest mac = ledgerMac(t.macKey->data(), moved.fieldsDigest, acc, writeCounter + 1, t.version);
        insert.bindInt(1, writeCounter + 1);
        insert.bindBlob(2, mac.data(), mac.size());
        if (!insert.run())
            return failSqlite(insert.resultCode(), EngineError::WriteFailed);
    }
    return true;
}

bool RecordFileEngine::Impl::moveTo(const Target& target, const EngineProgress& progress) {
    Digest acc{};
    Moved moved;
    {
        // Any failure returns before the commit, leaving every in-memory field below untouched.
        ScopedTransaction tx(db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!rewriteProtection(target, progress, acc, moved))
            return false;
        if (!tx.commit())
            return failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    // This runs before formatVersion is replaced, so it selects the same rows that
    // rewriteProtection stored.
    const QList<SideWrite> seeded =
        target.seed ? seedMadeBy(*target.seed, target.version, moved.identity) : QList<SideWrite>();
    if (moved.recordsChanged) {
        // The mirror is swapped only when identities were added; otherwise its clear contents are
        // unchanged.
        mirror.swap(moved.mirror); // the old one is wiped as it goes
        for (int table = 0; table < kSideTableCount; ++table)
            for (SideRow& row : side[std::size_t(table)])
                row.identity = derivedSideIdentity(moved.identity, SideTable(table), row.id);
    }
    ledgerId = moved.identity;
    fieldsDigest = moved.fieldsDigest;
    stampFile();
    protection = target.protection;
    macAcc = acc;
    writeCounter += 1;
    formatVersion = target.version;
    applySideWrites(seeded);
    if (progress)
        progress(qint64(mirror.size()), qint64(mirror.size()));
    return true;
}

bool RecordFileEngine::setPassword(const QString& password) {
    if (!d->requireWritable())
        return false;
    std::unique_ptr<SecretKey> newKey;
    std::unique_ptr<SecretKey> newMacKey;
    Protection p;
    // An empty password leaves p default and both keys null, which removes protection.
    if (!password.isEmpty()) {
        newKey = std::make_unique<SecretKey>();
        newMacKey = std::make_unique<SecretKey>();
        if (!newKey->valid() || !newMacKey->valid())
            return d->fail(EngineError::WriteFailed, QStringLiteral("out of memory for the key"));
        // A fresh random salt gives a new key even when the password is unchanged.
        p.salt = QByteArray(qsizetype(kSaltBytes), Qt::Uninitialized);
        randombytes_buf(p.salt.data(), kSaltBytes);
        p.opsLimit = d->cost.opsLimit;
        p.memLimit = d->cost.memLimitBytes;
        if (!deriveKey(password, p, newKey->data()))
            return d->fail(EngineError::WriteFailed, QStringLiteral("key derivation failed (memory)"));
        // The key check is bound to writeFormat, the same version the move below targets.
        p.keyCheck = makeKeyCheck(newKey->data(), d->writeFormat);
        deriveMacKey(newKey->data(), newMacKey->data());
    }
    // In exclusive locking mode SQLite keeps the rollback journal, header zeroed, until the file
    // is closed, and it still holds the pages as they were: the values in the clear. TRUNCATE
    // for this one transaction empties it at the commit. Neither switch is checked: SQLite refuses
    // a journal mode only inside a transaction, and none is open before or after this one; should
    // the way back fail anyway, the file keeps TRUNCATE, which is as safe, only an empty journal.
    struct JournalTruncated {
        SqlConnection& db;
        explicit JournalTruncated(SqlConnection& db) : db(db) { db.execute("PRAGMA journal_mode=TRUNCATE"); }
        ~JournalTruncated() { db.execute("PRAGMA journal_mode=DELETE"); }
    } journalTruncated(d->db);
    if (!d->moveTo({p, newKey.get(), newMacKey.get(), d->writeFormat}, {}))
        return false;
    // The keys are replaced only after the move has committed, so on failure the old keys still
    // match the file.
    d->key = std::move(newKey);
    d->macKey = std::move(newMacKey);
    d->succeed();
    return true;
}

bool RecordFileEngine::formatUpgradeDue() const {
    // This is false when no file is open or the file is read-only.
    return d->db && !d->readOnly && d->formatVersion < kFormatVersion;
}

bool RecordFileEngine::upgradeFormat(const EngineProgress& progress, const QList<SideWrite>& seed) {
    if (!d->requireWritable())
        return false;
    // A file already at the current format succeeds without writing anything.
    if (d->formatVersion >= kFormatVersion) {
        d->succeed();
        return true;
    }
    // The salt stays, and with it the key of the password: only the key check, the records'
    // seals and the MAC change, all bound to the new version.
    Protection p = d->protection;
    // keyCheckPasses checks a version along with the key, so the check must be remade for the new
    // version.
    if (d->key)
        p.keyCheck = makeKeyCheck(d->key->data(), kFormatVersion);
    if (!d->moveTo({p, d->key.get(), d->macKey.get(), kFormatVersion, &seed}, progress))
        return false;
    d->succeed();
    return true;
}

bool RecordFileEngine::isCurrentProtected() const {
    return d->db && d->isProtected();
}

bool RecordFileEngine::verifyPassword(const QString& password) const {
    if (!d->requireOpen())
        return false;
    if (!d->isProtected()) {
        d->succeed();
        return true;
    }
    // The key is derived from the stored salt and cost; nothing in the file or the Impl changes
    // either way.
    SecretKey key;
    if (!key.valid() || !deriveKey(password, d->protection, key.data()))
        return d->fail(EngineError::CannotAccess, QStringLiteral("key derivation failed (memory)"));
    // The key check is compared against the file's current format version, as unlock does.
    if (!keyCheckPasses(key.data(), d->protection.keyCheck, d->formatVersion))
        return d->fail(EngineError::WrongPassword, QStringLiteral("the key check does not match"));
    d->succeed();
    return true;
}
