#include "platform/engine/record_file_engine_impl.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

// Creating and opening a ledger file, and telling what an unopened file is.

namespace {

// The side tables' seed rows of a new file, in the clear (a new file has no password yet).
int writeSeed(SqlConnection& db, const QList<SideWrite>& seed, std::int64_t version) {
    ClearBytes plain;
    for (const SideWrite& w : seed) {
        if (!w.values || w.id <= 0 || version < SideTableFormat(w.table))
            continue;
        SqliteStatement insert(
            db, QByteArray("INSERT INTO " + QByteArray(LedgerFormat::sideTableName(w.table)) + "(id, data) VALUES(?, ?)")
                    .constData());
        if (version >= kFirstFormatWithIdentities) {
            RecordValues withIdentity = *w.values;
            withIdentity.prepend(w.identity.size() == kIdentityBytes ? w.identity : randomIdentity());
            serialize(withIdentity, plain);
        } else {
            serialize(*w.values, plain);
        }
        insert.bindInt(1, w.id);
        insert.bindBlob(2, QByteArray(reinterpret_cast<const char*>(plain.data()), qsizetype(plain.size())));
        if (!insert.run())
            return insert.resultCode();
    }
    return SQLITE_OK;
}

} // namespace

// Writes a new ledger's tables, meta row, fields and seed rows in one transaction.
int enginedetail::writeNewLedger(SqlConnection& db, const QList<FieldDescriptor>& fields, std::int64_t version,
                   const QList<SideWrite>& seed, const QByteArray& identity) {
    ScopedTransaction tx(db, ScopedTransaction::Immediate);
    if (!tx.begun())
        return tx.resultCode();
    int rc = db.execute(kSchemaV1);
    if (rc == SQLITE_OK && LedgerFormat::tablesOf(version) >= 2)
        rc = db.execute(kSchemaV2Addition);
    if (rc == SQLITE_OK && LedgerFormat::tablesOf(version) >= 3)
        rc = db.execute(kSchemaV4Addition);
    if (rc == SQLITE_OK && LedgerFormat::tablesOf(version) >= 4)
        rc = db.execute(kSchemaV5Addition);
    if (rc == SQLITE_OK && LedgerFormat::tablesOf(version) >= 3)
        rc = writeSeed(db, seed, version);
    if (rc == SQLITE_OK && LedgerFormat::tablesOf(version) >= 4) {
        SqliteStatement insert(db, "INSERT INTO ledger_identity(identity) VALUES(?)");
        insert.bindBlob(1, identity.isEmpty() ? newLedgerIdentity() : identity);
        if (!insert.run())
            rc = insert.resultCode();
    }
    if (rc != SQLITE_OK)
        return rc;
    SqliteStatement meta(db, "INSERT INTO meta(magic, format_version) VALUES(?, ?)");
    meta.bindText(1, kMagic);
    meta.bindInt(2, version);
    if (!meta.run())
        return meta.resultCode();
    SqliteStatement field(db, "INSERT INTO fields(position, name, type, max_length) VALUES(?, ?, ?, ?)");
    for (int i = 0; i < fields.size(); ++i) {
        field.reset();
        field.bindInt(1, i + 1);
        field.bindBlob(2, conv::textToBytes(fields[i].name));
        field.bindInt(3, fields[i].typeCode);
        field.bindInt(4, fields[i].maxLength);
        if (!field.run())
            return field.resultCode();
    }
    return tx.commit() ? SQLITE_OK : tx.resultCode();
}

QString enginedetail::unusedTemporaryName(const QString& path) {
    QString temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + QStringLiteral(".creating-%1").arg(randombytes_uniform(1000000000u));
        if (!QFileInfo::exists(temp))
            break;
    }
    return temp;
}

bool RecordFileEngine::createFile(const QString& path, const QList<FieldDescriptor>& fields,
                                  const QList<SideWrite>& seed) {
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess, QStringLiteral("a file already exists at ") + path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return d->fail(EngineError::CannotAccess, QStringLiteral("no such folder: ") + folder.filePath());

    // Build the file under a temporary name and move it into place only when complete, so a
    // ledger path never holds a half-made file.
    const QString temp = unusedTemporaryName(path);
    if (!createPrivateFile(temp))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create a file in ") + folder.filePath());
    SqlConnection db;
    int rc = db.open(temp, connectionOptions(ConnectionUse::NewFile, d->vfs, d->synchronous));
    if (rc == SQLITE_OK)
        rc = db.execute("PRAGMA application_id=1330796108");
    static_assert(LedgerFormat::kApplicationId == 1330796108);
    if (rc == SQLITE_OK)
        rc = writeNewLedger(db, fields, d->writeFormat, seed);
    const QString message = db.errorMessage(rc);
    const int closed = db.close();
    if (rc == SQLITE_OK)
        rc = closed;
    if (rc != SQLITE_OK) {
        // Tidying only: the failure is reported below whatever these return, and a leftover
        // temporary file under an unused name harms no ledger.
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        return d->fail(errorForSqlite(rc, EngineError::WriteFailed), message);
    }
    // Qt refuses to rename over an existing file, so a file that appeared meanwhile survives.
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp); // tidying only; the failure is reported either way
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot move the new file to ") + path);
    }
    // The rename lives in the folder: without this a power cut could take the new ledger away.
    flushFolder(folder.absoluteFilePath());
    d->succeed();
    return true;
}

bool RecordFileEngine::openFile(const QString& path, const QString& password) {
    d->close();
    return d->finishOpen(d->openGuarded(path, password));
}

bool RecordFileEngine::reopenFile() {
    if (!d->requireOpen())
        return false;
    const QString path = d->path;
    std::unique_ptr<SecretKey> kept;
    if (d->key) {
        kept = std::make_unique<SecretKey>();
        if (!kept->valid())
            return d->fail(EngineError::CannotAccess, QStringLiteral("out of memory for the key"));
        std::memcpy(kept->data(), d->key->data(), kKeyBytes);
    }
    d->close();
    d->knownKey = kept.get();
    const bool opened = d->openGuarded(path, QString());
    d->knownKey = nullptr;
    return d->finishOpen(opened);
}

bool RecordFileEngine::Impl::finishOpen(bool opened) {
    if (opened) {
        stampFile();
        succeed();
        return true;
    }
    const EngineError e = error;
    const QString savedDetail = detail;
    close();
    mirror.clear(); // what a failed open read is nobody's to show
    error = e;
    detail = savedDetail;
    return false;
}

bool RecordFileEngine::Impl::openGuarded(const QString& filePath, const QString& password) {
    // Nothing of the open reserves memory from a size or count the file states, but a hostile
    // file can still make a value or the list of records too large for memory: such a file is
    // damaged, and the program goes on.
    try {
        return openAndLoad(filePath, password);
    } catch (const std::bad_alloc&) {
        return fail(EngineError::Damaged, QStringLiteral("the file needs more memory than there is"));
    }
}

bool RecordFileEngine::Impl::openAndLoad(const QString& filePath, const QString& password) {
    const QFileInfo info(filePath);
    if (info.isDir())
        return fail(EngineError::CannotAccess, QStringLiteral("a folder is at ") + filePath);
    if (!info.exists())
        return fail(EngineError::CannotAccess, QStringLiteral("no such file: ") + filePath);
    if (!info.isFile()) // a device or a pipe could block the open for ever
        return fail(EngineError::CannotAccess, QStringLiteral("not a regular file: ") + filePath);

    path = filePath;
    OpenDeadline deadline(db);
    // A missing file is an error, not a new empty database. The settings may read the schema, so
    // the file's own faults can show here already.
    const int rc = db.open(filePath, connectionOptions(ConnectionUse::Ledger, vfs, synchronous));
    if (rc != SQLITE_OK)
        return failOpen(rc);
    readOnly = db.isReadOnly();
    // The EXCLUSIVE transaction of the load takes the write lock at once, so from there on no
    // other process can read or write the file.
    if (!loadContents(password))
        return false;
    // Our files are created in rollback-journal mode; undo a WAL switch made by another tool,
    // so the file stays one self-contained file between writes.
    // The result is not checked on purpose: a file still in WAL mode reads and writes correctly,
    // so a switch that does not happen must not refuse a ledger that has just opened.
    if (!readOnly) {
        SqliteStatement mode(db, "PRAGMA journal_mode=DELETE");
        mode.step();
    }
    return true;
}

bool RecordFileEngine::Impl::checkSchema(int& version) {
    SchemaRows rows;
    const int rc = readSchema(db, rows);
    if (rc != SQLITE_OK)
        return failOpen(rc);
    version = schemaVersion(rows);
    if (version != 0)
        return true;
    // Perhaps a newer program's file: its meta table, if it is a plain table, is safe to read.
    const bool hasMetaTable = std::any_of(rows.begin(), rows.end(), [](const auto& r) {
        return r[0] == "table" && r[1] == "meta";
    });
    if (hasMetaTable) {
        SqliteStatement meta(db, "SELECT magic, format_version FROM meta LIMIT 1");
        if (meta.step() && meta.columnBytes(0) == QByteArray(kMagic) && meta.columnInt(1) > kFormatVersion)
            return fail(EngineError::TooNew, QStringLiteral("format version %1, this program knows %2")
                                                 .arg(meta.columnInt(1))
                                                 .arg(kFormatVersion));
    }
    return fail(classifyBadFile(path), QStringLiteral("the tables are not those of a ledger"));
}

bool RecordFileEngine::Impl::loadMeta(int schemaVersion) {
    SqliteStatement meta(db, "SELECT magic, format_version, salt, opslimit, memlimit, key_check FROM meta");
    if (!meta.step())
        return meta.done() ? fail(classifyBadFile(path), QStringLiteral("the meta row is missing"))
                           : failOpen(meta.resultCode());
    if (meta.columnBytes(0) != QByteArray(kMagic))
        return fail(classifyBadFile(path), QStringLiteral("not an Orvandel ledger"));
    const std::int64_t version = meta.columnInt(1);
    if (version > kFormatVersion)
        return fail(EngineError::TooNew,
                    QStringLiteral("format version %1, this program knows %2").arg(version).arg(kFormatVersion));
    if (version < 1)
        return fail(EngineError::Damaged, QStringLiteral("bad format version %1").arg(version));
    if (LedgerFormat::tablesOf(version) != schemaVersion)
        return fail(EngineError::Damaged, QStringLiteral("format version %1 with the tables of %2")
                                              .arg(version)
                                              .arg(schemaVersion));
    formatVersion = version;
    const int nulls = int(meta.isNull(2)) + int(meta.isNull(3)) + int(meta.isNull(4)) + int(meta.isNull(5));
    if (nulls != 0 && nulls != 4)
        return fail(EngineError::Damaged, QStringLiteral("the protection settings are incomplete"));
    if (nulls == 0) {
        Protection p;
        p.salt = meta.columnBytes(2);
        const std::int64_t ops = meta.columnInt(3);
        const std::int64_t mem = meta.columnInt(4);
        p.keyCheck = meta.columnBytes(5);
        if (std::size_t(p.salt.size()) != kSaltBytes || !costAcceptable(ops, mem) ||
            std::size_t(p.keyCheck.size()) != kKeyCheckBytes)
            return fail(EngineError::Damaged, QStringLiteral("the protection settings are out of range"));
        p.opsLimit = static_cast<unsigned long long>(ops);
        p.memLimit = static_cast<std::size_t>(mem);
        protection = p;
    }
    if (meta.step() || !meta.done())
        return meta.done() ? fail(EngineError::Damaged, QStringLiteral("more than one meta row"))
                           : failOpen(meta.resultCode());
    return true;
}

bool RecordFileEngine::Impl::loadFields() {
    SqliteStatement rows(db, "SELECT position, name, type, max_length FROM fields ORDER BY position");
    crypto_generichash_state digest;
    crypto_generichash_init(&digest, nullptr, 0, kMacBytes);
    while (rows.step()) {
        if (rows.columnInt(0) != fieldNames.size() + 1)
            return fail(EngineError::Damaged, QStringLiteral("the field list has a gap"));
        const QByteArray name = rows.columnBytes(1);
        fieldNames.append(conv::bytesToText(name));
        this->fields.append({fieldNames.last(), int(rows.columnInt(2)), int(rows.columnInt(3))});
        unsigned char numbers[24];
        putInt64(numbers, name.size());
        putInt64(numbers + 8, rows.columnInt(2));
        putInt64(numbers + 16, rows.columnInt(3));
        crypto_generichash_update(&digest, numbers, sizeof numbers);
        crypto_generichash_update(&digest, reinterpret_cast<const unsigned char*>(name.constData()),
                                  std::size_t(name.size()));
    }
    crypto_generichash_final(&digest, fieldListDigest.data(), fieldListDigest.size());
    fieldsDigest = fieldListDigest;
    return rows.done() ? true : failOpen(rows.resultCode());
}

bool RecordFileEngine::Impl::unlock(const QString& password) {
    if (!isProtected())
        return true;
    key = std::make_unique<SecretKey>();
    macKey = std::make_unique<SecretKey>();
    if (!key->valid() || !macKey->valid())
        return fail(EngineError::CannotAccess, QStringLiteral("out of memory for the key"));
    if (knownKey)
        std::memcpy(key->data(), knownKey->data(), kKeyBytes);
    else if (!deriveKey(password, protection, key->data()))
        return fail(EngineError::CannotAccess, QStringLiteral("key derivation failed (memory)"));
    if (!keyCheckPasses(key->data(), protection.keyCheck, formatVersion)) {
        // The right key for another format version: someone changed the version to strip the MAC.
        for (std::int64_t v = 1; v <= kFormatVersion; ++v)
            if (v != formatVersion && keyCheckPasses(key->data(), protection.keyCheck, v))
                return fail(EngineError::Tampered, QStringLiteral("the format version was changed"));
        return fail(EngineError::WrongPassword, QStringLiteral("the key check does not match"));
    }
    deriveMacKey(key->data(), macKey->data());
    return true;
}

bool RecordFileEngine::Impl::loadRecords() {
    // The mirror grows as records come; nothing is reserved from a count or size the file states
    // (a sparse file can claim gigabytes in a few kilobytes of disk).
    mirror.clear();
    mirrorFieldCount = int(fieldNames.size());
    SqliteStatement records(db, "SELECT id, deleted, data FROM records ORDER BY id");
    while (records.step()) {
        const std::int64_t id = records.columnInt(0);
        const std::int64_t deleted = records.columnInt(1);
        int size = 0;
        const unsigned char* data = records.columnBlob(2, &size);
        if (id <= 0 || id > kMaxRecordId || (deleted != 0 && deleted != 1) || (!data && size != 0))
            return fail(EngineError::Damaged, QStringLiteral("record %1 is malformed").arg(id));
        // A deleted flag left by an older program is no mark: nothing unconfirmed is deleted.
        if (!loadRecord(id, data, std::size_t(size))) {
            if (sealedForOtherFormat(id, data, std::size_t(size)))
                return fail(EngineError::Tampered, QStringLiteral("record %1 belongs to another format version; "
                                                                  "the version was changed").arg(id));
            return fail(EngineError::Damaged, QStringLiteral("record %1 fails its check").arg(id));
        }
    }
    if (!records.done())
        return failOpen(records.resultCode());
    if (mirror.size() > std::size_t(std::numeric_limits<int>::max()))
        return fail(EngineError::Damaged, QStringLiteral("too many records"));
    nextId = mirror.empty() ? 1 : mirror.lastId() + 1;
    // The sequence keeps ids of deleted records from coming back, where it can be believed.
    SqliteStatement seq(db, "SELECT seq FROM sqlite_sequence WHERE name = 'records'");
    while (seq.step()) {
        const std::int64_t last = seq.columnInt(0);
        if (last > 0 && last < kMaxTrustedSequence)
            nextId = std::max(nextId, last + 1);
    }
    if (!seq.done())
        return failOpen(seq.resultCode());
    if (nextId > kMaxRecordId - kIdsKeptFree)
        return fail(EngineError::Damaged, QStringLiteral("record ids near the limit: %1").arg(nextId - 1));
    return true;
}

bool RecordFileEngine::Impl::sealedForOtherFormat(std::int64_t id, const unsigned char* data,
                                                  std::size_t size) const {
    if (!key || size < kNonceBytes + kTagBytes)
        return false;
    // Both kinds of seal are tried: records sealed anew in a file that says it is older, or
    // records of an older copy put into a file moved on.
    ClearBytes scratch(size - kNonceBytes - kTagBytes);
    const std::int64_t other = formatVersion >= kResealedFormat ? kResealedFormat - 1 : kResealedFormat;
    return unsealRecord(key->data(), id, data, size, scratch.data(), other); // wiped when freed
}

bool RecordFileEngine::Impl::checkLedgerMac() {
    if (!macKey || formatVersion < 2)
        return true;
    SqliteStatement row(db, "SELECT write_counter, mac FROM ledger_mac");
    if (!row.step())
        return row.done() ? fail(EngineError::Tampered, QStringLiteral("the ledger MAC is missing"))
                          : failOpen(row.resultCode());
    writeCounter = row.columnInt(0);
    const QByteArray stored = row.columnBytes(1);
    const Digest expected = ledgerMac(macKey->data(), fieldsDigest, macAcc, writeCounter, formatVersion);
    if (writeCounter < 0 || writeCounter >= kMaxRecordId || std::size_t(stored.size()) != kMacBytes ||
        sodium_memcmp(stored.constData(), expected.data(), kMacBytes) != 0)
        return fail(EngineError::Tampered, QStringLiteral("the ledger MAC does not match"));
    if (row.step() || !row.done())
        return fail(EngineError::Tampered, QStringLiteral("more than one ledger MAC"));
    return true;
}

bool RecordFileEngine::Impl::loadContents(const QString& password) {
    ScopedTransaction tx(db, readOnly ? ScopedTransaction::Deferred : ScopedTransaction::Exclusive);
    if (!tx.begun())
        return failOpen(tx.resultCode());
    int version = 0;
    if (!checkSchema(version) || !checkFileSize() || !loadMeta(version) || !loadFields() || !loadLedgerIdentity() || !unlock(password) ||
        !loadRecords() || !loadSideRows() || !checkLedgerMac())
        return false;
    if (!tx.commit())
        return failSqlite(tx.resultCode(), EngineError::CannotAccess);
    // A writer killed before its journal was synced leaves one that is not hot: SQLite ignores it,
    // yet it holds the pages as they were, which may be entries from before the ledger was
    // protected, and a restore would leave it beside another file. Nothing needs it, and the
    // write lock is ours until the close, so nobody else can be writing one.
    if (!readOnly)
        db.removeUnusedJournal();
    return true;
}

// SQLite rounds a short last page up and reads the missing bytes as zeros, so a file cut a few
// bytes short opens without complaint when the bytes lost happened to be zeros. The ledger never
// writes part of a page, so a size that is not whole pages is damage, whatever the bytes were.
// Nor is a file longer than its header says (or with a header that leaves SQLite to go by the
// size): a sparse file can claim gigabytes in a few kilobytes of disk. Checked inside the open
// transaction: a hot journal has been rolled back by then.
bool RecordFileEngine::Impl::checkFileSize() {
    SqliteStatement pageSize(db, "PRAGMA page_size");
    if (!pageSize.step())
        return failOpen(pageSize.resultCode());
    const std::int64_t page = pageSize.columnInt(0);
    // Read through the connection's own file: opening the file a second time and closing it
    // would drop the locks the connection holds (POSIX locks belong to the process).
    std::int64_t size = -1;
    unsigned char head[100];
    const bool headRead = db.readMainFile(size, head, sizeof head);
    if (size < 0)
        return fail(EngineError::CannotAccess, QStringLiteral("cannot read the size of ") + path);
    if (page > 0 && size % page != 0)
        return fail(EngineError::Damaged, QStringLiteral("the file is %1 bytes, not whole pages of %2").arg(size).arg(page));
    if (!headRead)
        return fail(EngineError::Damaged, QStringLiteral("the header is cut short"));
    const auto word = [&head](int at) {
        const unsigned char* h = head + at;
        return std::uint32_t(h[0]) << 24 | std::uint32_t(h[1]) << 16 | std::uint32_t(h[2]) << 8 | std::uint32_t(h[3]);
    };
    // In WAL mode (only another tool switches to it) the file alone may lag behind its log.
    const bool wal = head[18] == 2 && head[19] == 2;
    const bool headerSizeValid = word(28) != 0 && word(24) == word(92);
    if (!wal && (!headerSizeValid || qint64(word(28)) * page != size))
        return fail(EngineError::Damaged, QStringLiteral("the file is %1 bytes, its header says %2 pages of %3")
                                              .arg(size)
                                              .arg(headerSizeValid ? qint64(word(28)) : -1)
                                              .arg(page));
    return true;
}

bool RecordFileEngine::isProtected(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    // Read-only first. A file left with a hot journal by a crash can only be read after SQLite
    // has rolled the unfinished transaction back, which needs write access; that restores the
    // last committed state and changes no committed data.
    for (const ConnectionUse use : {ConnectionUse::Look, ConnectionUse::LookRecovering}) {
        SqlConnection db;
        OpenDeadline deadline(db);
        if (db.open(path, connectionOptions(use, d->vfs, d->synchronous)) != SQLITE_OK)
            return false;
        int rc = SQLITE_OK;
        bool result = false;
        {
            SchemaRows rows;
            rc = readSchema(db, rows);
            if (rc == SQLITE_OK && schemaVersion(rows) != 0) {
                // A cost out of range counts as no password here, so the open that follows
                // refuses the file as damaged before anybody is asked for a password.
                SqliteStatement meta(db, "SELECT magic, salt, opslimit, memlimit FROM meta");
                if (meta.step())
                    result = meta.columnBytes(0) == QByteArray(kMagic) && !meta.isNull(1) &&
                             costAcceptable(meta.columnInt(2), meta.columnInt(3));
                rc = meta.resultCode();
            }
        }
        db.close();
        if (rc != SQLITE_READONLY_ROLLBACK)
            return result;
    }
    return false;
}
