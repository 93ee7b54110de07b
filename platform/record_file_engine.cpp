/*
 * Carries out RecordFileEngine's calls on a private Impl, d, that holds the one open connection,
 * its keys and MAC state, and a mirror of every record's clear bytes. Counts, fields and record
 * views are answered from the mirror; writes build each row's stored bytes with storedData and
 * change the records table, inside a transaction when several statements or the MAC are involved.
 * The mirror, macAcc and the write counter move only once that change has committed. Failures are
 * reported through Impl::fail or failSqlite and successes through succeed; lastError and
 * lastErrorDetail read d->error and d->detail.
 */
#include "platform/record_file_engine_impl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

KeyDerivationCost KeyDerivationCost::shippedDefault() {
    // 64 MiB, 5 passes: about 0.24 s on the development machine (ops 4: 0.21 s, ops 3: 0.18 s).
    return {5, std::size_t(64) << 20};
}

KeyDerivationCost KeyDerivationCost::fastForTests() {
    // libsodium's smallest Argon2id limits, so tests derive keys quickly at a cost far below
    // shippedDefault.
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}


RecordFileEngine::RecordFileEngine(KeyDerivationCost cost) : d(std::make_unique<Impl>()) {
    ensureSodium();
    d->cost = cost;
}

RecordFileEngine::~RecordFileEngine() {
    d->close();
}

void RecordFileEngine::setStorageForTests(const QByteArray& vfsName, const QByteArray& synchronous) {
    d->vfs = vfsName;
    static const QList<QByteArray> levels = {"OFF", "NORMAL", "FULL", "EXTRA"};
    d->synchronous = levels.contains(synchronous) ? synchronous : QByteArray("EXTRA");
}

void RecordFileEngine::setWriteFormatForTests(int version) {
    d->writeFormat = std::clamp<std::int64_t>(version, LedgerFormat::kOldestReadable, kFormatVersion);
}

QByteArray RecordFileEngine::connectionSettingForTests(const QByteArray& pragma) const {
    static const QList<QByteArray> readable = {"synchronous", "journal_mode", "locking_mode", "secure_delete",
                                               "journal_size_limit"};
    if (!d->db || !readable.contains(pragma))
        return QByteArray();
    SqliteStatement read(d->db, QByteArray("PRAGMA " + pragma).constData());
    return read.step() ? read.columnBytes(0) : QByteArray();
}

QString RecordFileEngine::findFile(const QString& path) const {
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.fileName() : QString();
}

bool RecordFileEngine::looksLikeLedgerFile(const QString& path) {
    const QFileInfo info(path);
    // Symlinks and files under 100 bytes, the size of SQLite's header, are refused before reading,
    // so of the files classifyBadFile calls Damaged only those with a full header carrying the
    // ledger application id pass.
    if (!info.isFile() || info.isSymLink() || info.size() < 100)
        return false;
    return classifyBadFile(path) == EngineError::Damaged;
}

bool RecordFileEngine::flushFolder(const QString& folderPath) const {
    // SQLite's own layer knows how to make a folder durable on each platform: deleting a file
    // with the sync flag flushes its folder where the platform needs that.
    sqlite3_vfs* vfs = sqlite3_vfs_find(d->vfs.isEmpty() ? nullptr : d->vfs.constData());
    if (!vfs)
        return false;
    // A random name below 10^9 keeps clear of a probe left from earlier; createPrivateFile refuses
    // an existing file, so a clash makes this call return false.
    const QString probe = QDir(folderPath).filePath(
        QStringLiteral(".orvandel-sync-%1").arg(randombytes_uniform(1000000000u)));
    if (!createPrivateFile(probe))
        return false;
    return vfs->xDelete(vfs, sqlitePath(probe).constData(), 1) == SQLITE_OK;
}

void RecordFileEngine::closeCurrentFile() {
    d->close();
}

void RecordFileEngine::closeAllFiles() {
    d->close();
}

bool RecordFileEngine::isOpen() const {
    return d->db.handle() != nullptr;
}

QString RecordFileEngine::currentPath() const {
    return d->path;
}

int RecordFileEngine::fieldCount() const {
    if (!d->requireOpen())
        return 0;
    return int(d->fieldNames.size());
}

QString RecordFileEngine::fieldName(int index) const {
    if (!d->requireOpen())
        return QString();
    if (index < 1 || index > d->fieldNames.size())
        return QString();
    return d->fieldNames[index - 1];
}

int RecordFileEngine::recordCount() const {
    if (!d->requireOpen())
        return 0;
    return int(d->mirror.size());
}

bool RecordFileEngine::goToRecord(int number) {
    if (!d->requireOpen())
        return false;
    // Record numbers are positions 1 to mirror.size() in the mirror, not the ids stored in the
    // records table.
    if (number < 1 || std::size_t(number) > d->mirror.size())
        return d->fail(EngineError::NoSuchRecord, QStringLiteral("no record %1").arg(number));
    d->current = number;
    return true;
}

int RecordFileEngine::currentRecordNumber() const {
    return d->db ? d->current : 0;
}

FieldValue RecordFileEngine::readField(int index) const {
    if (!d->requireCurrent())
        return FieldValue();
    if (index < 1 || index > d->fieldNames.size())
        return FieldValue();
    bool absent = false;
    const QByteArray value = d->mirror.value(std::size_t(d->current - 1), index, absent);
    // Absent: null, unlike a stored empty value.
    return FieldValue{kByteStringField, absent ? QByteArray() : value};
}

// Appends count records under ids nextId, nextId+1 and so on; a count of zero or less succeeds
// without touching the file.
bool RecordFileEngine::Impl::appendAll(const RecordValues* records, qsizetype count) {
    if (!requireWritable())
        return false;
    if (count <= 0) {
        succeed();
        return true;
    }
    // Written as a subtraction so nextId + count is never computed past the limit: with
    // kMaxRecordId M, nextId M-2 and count 2 passes (ids M-2 and M-1, nextId then M), while count
    // 3 fails.
    if (nextId > kMaxRecordId - count)
        return fail(EngineError::WriteFailed, QStringLiteral("no record ids are left"));
    // One statement commits by itself; several records, or one with the MAC, need a transaction.
    std::optional<ScopedTransaction> tx;
    if (count > 1 || macActive()) {
        tx.emplace(db, ScopedTransaction::Immediate);
        if (!tx->begun())
            return failSqlite(tx->resultCode(), EngineError::WriteFailed);
    }
    // The mirror grows as the rows go in and is cut back if the transaction does not commit.
    const std::size_t recordsBefore = mirror.size();
    const std::size_t bytesBefore = mirror.bytes();
    // undo runs on every failure after the mirror may have grown, so the mirror never keeps
    // records the file did not commit.
    auto undo = [&](bool result) {
        mirror.truncate(recordsBefore, bytesBefore);
        return result;
    };
    // acc is a working copy: macAcc changes only through macWritten after a commit, so a failed
    // write leaves it matching the file.
    Digest acc = macAcc;
    ClearBytes plain;
    SqliteStatement insert(db, "INSERT INTO records(id, deleted, data) VALUES(?, 0, ?)");
    for (qsizetype i = 0; i < count; ++i) {
        const std::int64_t id = nextId + i;
        serialize(records[i], plain);
        const QByteArray stored = storedData(id, plain.data(), plain.size(), key.get(), formatVersion);
        // reset also clears the previous record's bindings before this record's id and data are
        // bound.
        insert.reset();
        insert.bindInt(1, id);
        insert.bindBlob(2, stored);
        if (!insert.run()) {
            sodium_memzero(plain.data(), plain.size());
            return undo(failSqlite(insert.resultCode(), EngineError::WriteFailed));
        }
        if (macActive())
            toggleTerm(acc, macKey->data(), id, tagOf(stored));
        mirror.append(id, plain);
    }
    sodium_memzero(plain.data(), plain.size());
    // The MAC row is written inside the same transaction, so the records and the MAC commit or
    // roll back together.
    if (macActive() && !storeMac(acc))
        return undo(false);
    if (tx && !tx->commit())
        return undo(failSqlite(tx->resultCode(), EngineError::WriteFailed));
    macWritten(acc);
    nextId += count;
    // The last appended record becomes current: 3 records plus 2 appended makes it 5.
    current = int(mirror.size());
    succeed();
    return true;
}

bool RecordFileEngine::appendRecord(const RecordValues& values) {
    return d->appendAll(&values, 1);
}

bool RecordFileEngine::appendRecords(const QList<RecordValues>& records) {
    return d->appendAll(records.constData(), records.size());
}

// Takes the old row's tag out of acc, updates the row and folds the new tag in, then stores the
// MAC; the caller must hold the transaction so the MAC and the row change together.
bool RecordFileEngine::Impl::rewriteRecord(std::int64_t id, const ClearBytes& plain, Digest& acc) const {
    if (macActive()) {
        unsigned char oldTag[kTagBytes];
        if (!storedTag(id, oldTag))
            return false;
        toggleTerm(acc, macKey->data(), id, oldTag);
    }
    const QByteArray stored = storedData(id, plain.data(), plain.size(), key.get(), formatVersion);
    SqliteStatement update(db, "UPDATE records SET data = ? WHERE id = ?");
    update.bindBlob(1, stored);
    update.bindInt(2, id);
    if (!update.run())
        return failSqlite(update.resultCode(), EngineError::WriteFailed);
    // A run that changed no row means the id is no longer in the file, which is reported as
    // Damaged.
    if (sqlite3_changes(db) != 1)
        return fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(id));
    if (macActive()) {
        toggleTerm(acc, macKey->data(), id, tagOf(stored));
        return storeMac(acc);
    }
    return true;
}

// Deletes each id in turn, taking its current tag out of acc first, and stores the MAC once after
// all the deletions.
bool RecordFileEngine::Impl::deleteRecords(const std::vector<std::int64_t>& ids, Digest& acc) const {
    SqliteStatement purge(db, "DELETE FROM records WHERE id = ?");
    for (const std::int64_t id : ids) {
        if (macActive()) {
            unsigned char tag[kTagBytes];
            if (!storedTag(id, tag))
                return false;
            toggleTerm(acc, macKey->data(), id, tag);
        }
        purge.reset();
        purge.bindInt(1, id);
        if (!purge.run())
            return failSqlite(purge.resultCode(), EngineError::WriteFailed);
        if (sqlite3_changes(db) != 1)
            return fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(id));
    }
    return macActive() ? storeMac(acc) : true;
}

// Without an active MAC neither the accumulator nor the write counter moves; with one, each
// committed write adds one to the counter.
void RecordFileEngine::Impl::macWritten(const Digest& acc) {
    if (macActive()) {
        macAcc = acc;
        ++writeCounter;
    }
}

bool RecordFileEngine::writeRecord(const RecordValues& values) {
    if (!d->requireWritable() || !d->requireCurrent())
        return false;
    const std::size_t index = std::size_t(d->current - 1);
    ClearBytes plain;
    serialize(values, plain);
    Digest acc = d->macAcc;
    {
        // One statement commits by itself; with the MAC it needs a transaction.
        std::optional<ScopedTransaction> tx;
        if (d->macActive()) {
            tx.emplace(d->db, ScopedTransaction::Immediate);
            if (!tx->begun())
                return d->failSqlite(tx->resultCode(), EngineError::WriteFailed);
        }
        // On failure tx is destroyed on return and rolls back, while the mirror and macAcc are
        // still untouched.
        if (!d->rewriteRecord(d->mirror.idAt(index), plain, acc))
            return false;
        if (tx && !tx->commit())
            return d->failSqlite(tx->resultCode(), EngineError::WriteFailed);
    }
    d->macWritten(acc);
    d->mirror.replace(index, plain);
    d->succeed();
    return true;
}

bool RecordFileEngine::markDeleted() {
    if (!d->requireWritable() || !d->requireCurrent())
        return false;
    // Marking touches only the mirror; the file changes when purgeDeleted runs.
    d->mirror.mark(std::size_t(d->current - 1));
    d->succeed();
    return true;
}

bool RecordFileEngine::isMarkedDeleted() const {
    if (!d->requireCurrent())
        return false;
    return d->mirror.marked(std::size_t(d->current - 1));
}

void RecordFileEngine::unmarkAll() {
    d->mirror.unmarkAll();
}

bool RecordFileEngine::purgeDeleted() {
    const std::vector<std::int64_t> ids = d->mirror.markedIds();
    // Marks last for one purge only, whatever its outcome.
    unmarkAll();
    if (!d->requireWritable())
        return false;
    if (ids.empty()) {
        d->succeed();
        return true;
    }
    Digest acc = d->macAcc;
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!d->deleteRecords(ids, acc))
            return false;
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    d->macWritten(acc);
    // The file has changed; now the mirror follows. Numbers close up, order stays.
    const std::int64_t currentId = d->current > 0 ? d->mirror.idAt(std::size_t(d->current - 1)) : 0;
    d->mirror.remove(ids);
    d->current = currentId ? d->mirror.numberOf(currentId) : 0;
    d->succeed();
    return true;
}

bool RecordFileEngine::recordValueViews(int number, QList<QByteArrayView>& values) const {
    if (!d->requireOpen()) {
        values.clear();
        return false;
    }
    if (!peekRecordValueViews(number, values))
        return d->fail(EngineError::NoSuchRecord, QStringLiteral("no record %1").arg(number));
    d->succeed();
    return true;
}

bool RecordFileEngine::peekRecordValueViews(int number, QList<QByteArrayView>& values) const {
    // Sets no error; recordValueViews wraps it to report a missing record.
    values.clear();
    if (number < 1 || std::size_t(number) > d->mirror.size())
        return false;
    // The values are QByteArrayView, so they refer to bytes held by the mirror and copy nothing.
    d->mirror.valueViews(std::size_t(number - 1), d->mirrorFieldCount, values);
    return true;
}

bool RecordFileEngine::checkIntegrity() const {
    if (!d->requireOpen())
        return false;
    // A clean file yields exactly one row, "ok"; otherwise each row names a problem, so a second
    // row or a first row other than "ok" is Damaged with the first row as detail.
    SqliteStatement check(d->db, "PRAGMA integrity_check");
    if (!check.step())
        return d->failSqlite(check.resultCode(), EngineError::Damaged);
    const QByteArray first = check.columnBytes(0);
    if (first != "ok" || check.step())
        return d->fail(EngineError::Damaged, QString::fromUtf8(first));
    d->succeed();
    return true;
}

bool RecordFileEngine::backupTo(const QString& destinationPath) {
    if (!d->requireOpen())
        return false;
    const QFileInfo info(destinationPath);
    // exists() follows links, so a dangling link reports false there; isSymLink refuses it as
    // well.
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess,
                       QStringLiteral("a file already exists at ") + destinationPath);
    // Made readable by the owner only before anything is in it.
    if (!createPrivateFile(destinationPath))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create ") + destinationPath);
    LedgerDatabase dest;
    // No create flag is needed: the empty owner-only file made above is what SQLite opens.
    int rc = dest.open(destinationPath, SQLITE_OPEN_READWRITE, d->vfs);
    if (rc == SQLITE_OK)
        rc = dest.configure(d->synchronous, false, false);
    if (rc == SQLITE_OK) {
        // The source is our own connection, which already holds the file's lock.
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", d->db, "main");
        if (!backup) {
            rc = sqlite3_extended_errcode(dest);
        } else {
            // -1 copies all pages in one step; finish's code counts only when the step reached
            // SQLITE_DONE.
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    // The message is read before close(), while dest still has the handle whose error it
    // describes.
    QString message = rc == SQLITE_OK ? QString() : QString::fromUtf8(dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc));
    const int closed = dest.close();
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        message = QString::fromUtf8(sqlite3_errstr(closed));
    }
    if (rc != SQLITE_OK) {
        // An incomplete copy must not pass for a backup; removing it is tidying, and the failure
        // is reported whatever these return.
        QFile::remove(destinationPath);
        QFile::remove(destinationPath + QStringLiteral("-journal"));
        return d->fail(errorForSqlite(rc, EngineError::WriteFailed), message);
    }
    d->succeed();
    return true;
}

EngineError RecordFileEngine::lastError() const {
    return d->error;
}

QString RecordFileEngine::lastErrorDetail() const {
    return d->detail;
}
