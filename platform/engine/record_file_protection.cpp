#include "platform/engine/record_file_engine_impl.h"

// Protection: setting, changing and removing the password, the key check, the format upgrade.

bool RecordFileEngine::Impl::addTablesFor(std::int64_t version) {
    int rc = SQLITE_OK;
    if (LedgerFormat::tablesOf(formatVersion) < 2 && LedgerFormat::tablesOf(version) >= 2)
        rc = db.execute(kSchemaV2Addition);
    if (rc == SQLITE_OK && !sideTablesIn(formatVersion) && sideTablesIn(version))
        rc = db.execute(kSchemaV4Addition);
    return rc == SQLITE_OK ? true : failSqlite(rc, EngineError::WriteFailed);
}

bool RecordFileEngine::Impl::rewriteProtection(const Target& t, const EngineProgress& progress, Digest& acc) {
    if (!addTablesFor(t.version))
        return false;
    const bool sideTablesMade = !sideTablesIn(formatVersion) && sideTablesIn(t.version);
    SqliteStatement meta(db, "UPDATE meta SET format_version = ?, salt = ?, opslimit = ?, memlimit = ?,"
                             " key_check = ?");
    meta.bindInt(1, t.version);
    if (t.key) {
        meta.bindBlob(2, t.protection.salt);
        meta.bindInt(3, std::int64_t(t.protection.opsLimit));
        meta.bindInt(4, std::int64_t(t.protection.memLimit));
        meta.bindBlob(5, t.protection.keyCheck);
    } else {
        for (int i = 2; i <= 5; ++i)
            meta.bindNull(i);
    }
    if (!meta.run())
        return failSqlite(meta.resultCode(), EngineError::WriteFailed);
    acc = Digest{};
    // Stored again when the stored form changes: another key, or a move to sealed-anew records.
    const bool resealed = t.key && (formatVersion >= kResealedFormat) != (t.version >= kResealedFormat);
    if (t.key != key.get() || resealed) {
        SqliteStatement update(db, "UPDATE records SET data = ?, deleted = 0 WHERE id = ?");
        const std::size_t total = mirror.size();
        for (std::size_t i = 0; i < total; ++i) {
            if (progress && i % 4096 == 0)
                progress(qint64(i), qint64(total));
            const std::int64_t id = mirror.idAt(i);
            update.reset();
            const QByteArray stored = storedData(id, mirror.data(i), mirror.length(i), t.key, t.version);
            update.bindBlob(1, stored);
            update.bindInt(2, id);
            if (!update.run())
                return failSqlite(update.resultCode(), EngineError::WriteFailed);
            if (t.macKey)
                toggleTerm(acc, t.macKey->data(), id, tagOf(stored));
        }
        if (!resealSideRows(t, acc))
            return false;
    } else {
        acc = macAcc;
    }
    if (sideTablesMade && t.seed && !storeSideWrites(*t.seed, t.key, nullptr, t.macKey, acc))
        return false;
    if (const int rc = db.execute("DELETE FROM ledger_mac"); rc != SQLITE_OK)
        return failSqlite(rc, EngineError::WriteFailed);
    if (t.macKey) {
        SqliteStatement insert(db, "INSERT INTO ledger_mac(write_counter, mac) VALUES(?, ?)");
        const Digest mac = ledgerMac(t.macKey->data(), fieldsDigest, acc, writeCounter + 1, t.version);
        insert.bindInt(1, writeCounter + 1);
        insert.bindBlob(2, mac.data(), mac.size());
        if (!insert.run())
            return failSqlite(insert.resultCode(), EngineError::WriteFailed);
    }
    return true;
}

bool RecordFileEngine::Impl::moveTo(const Target& target, const EngineProgress& progress) {
    Digest acc{};
    {
        ScopedTransaction tx(db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!rewriteProtection(target, progress, acc))
            return false;
        if (!tx.commit())
            return failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    const bool sideTablesMade = !sideTablesIn(formatVersion) && sideTablesIn(target.version);
    stampFile();
    protection = target.protection;
    macAcc = acc;
    writeCounter += 1;
    formatVersion = target.version;
    if (sideTablesMade && target.seed)
        applySideWrites(*target.seed);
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
    if (!password.isEmpty()) {
        newKey = std::make_unique<SecretKey>();
        newMacKey = std::make_unique<SecretKey>();
        if (!newKey->valid() || !newMacKey->valid())
            return d->fail(EngineError::WriteFailed, QStringLiteral("out of memory for the key"));
        p.salt = QByteArray(qsizetype(kSaltBytes), Qt::Uninitialized);
        randombytes_buf(p.salt.data(), kSaltBytes);
        p.opsLimit = d->cost.opsLimit;
        p.memLimit = d->cost.memLimitBytes;
        if (!deriveKey(password, p, newKey->data()))
            return d->fail(EngineError::WriteFailed, QStringLiteral("key derivation failed (memory)"));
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
    d->key = std::move(newKey);
    d->macKey = std::move(newMacKey);
    d->succeed();
    return true;
}

bool RecordFileEngine::formatUpgradeDue() const {
    return d->db && !d->readOnly && d->formatVersion < kFormatVersion;
}

bool RecordFileEngine::upgradeFormat(const EngineProgress& progress, const QList<SideWrite>& seed) {
    if (!d->requireWritable())
        return false;
    if (d->formatVersion >= kFormatVersion) {
        d->succeed();
        return true;
    }
    // The salt stays, and with it the key of the password: only the key check, the records'
    // seals and the MAC change, all bound to the new version.
    Protection p = d->protection;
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
    SecretKey key;
    if (!key.valid() || !deriveKey(password, d->protection, key.data()))
        return d->fail(EngineError::CannotAccess, QStringLiteral("key derivation failed (memory)"));
    if (!keyCheckPasses(key.data(), d->protection.keyCheck, d->formatVersion))
        return d->fail(EngineError::WrongPassword, QStringLiteral("the key check does not match"));
    d->succeed();
    return true;
}
