/*
 * The engine's public requests, each served by the Impl behind d. Reads come from the in-memory
 * mirror of the file's records, not from SQLite. A write changes the SQLite file first, inside one
 * transaction, and works on a copy of the MAC accumulator. The mirror, macAcc, writeCounter and
 * nextId only take the new state once the file has accepted it, so a failed write leaves them as
 * they were.
 */
#include "platform/engine/record_file_engine_impl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

KeyDerivationCost KeyDerivationCost::shippedDefault() {
    // 64 MiB, 5 passes: about 0.24 s on the development machine (ops 4: 0.21 s, ops 3: 0.18 s).
    return {5, std::size_t(64) << 20};
}

KeyDerivationCost KeyDerivationCost::fastForTests() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}


// The constructor calls ensureSodium before anything else, then stores the cost that new
// protection will use.
RecordFileEngine::RecordFileEngine(KeyDerivationCost cost) : d(std::make_unique<Impl>()) {
    ensureSodium();
    d->cost = cost;
}

RecordFileEngine::~RecordFileEngine() {
    d->close();
}

void RecordFileEngine::setStorageForTests(const QByteArray& vfsName, const QByteArray& synchronous) {
    d->vfs = vfsName; // in use from the next connection on
    static const QList<QByteArray> levels = {"OFF", "NORMAL", "FULL", "EXTRA"};
    // The match is exact and case-sensitive: "full" or "" is not in the list and gives EXTRA.
    d->synchronous = levels.contains(synchronous) ? synchronous : QByteArray("EXTRA");
}

void RecordFileEngine::setWriteFormatForTests(int version) {
    // Out-of-range versions are pulled into range: 0 becomes kOldestReadable (1), and 9 becomes
    // kFormatVersion.
    d->writeFormat = std::clamp<std::int64_t>(version, LedgerFormat::kOldestReadable, kFormatVersion);
}

QByteArray RecordFileEngine::connectionSettingForTests(const QByteArray& pragma) const {
    static const QList<QByteArray> readable = {"synchronous", "journal_mode", "locking_mode", "secure_delete",
                                               "journal_size_limit"};
    if (!d->db || !readable.contains(pragma))
        return QByteArray();
    SqliteStatement read(d->db, QByteArray("PRAGMA " + pragma).constData());
    // The setting is the first column of the first row; empty when the statement yields no row.
    return read.step() ? read.columnBytes(0) : QByteArray();
}

QString RecordFileEngine::findFile(const QString& path) const {
    const QFileInfo info(path);
    // A folder at the path counts as no file.
    return info.exists() && info.isFile() ? info.fileName() : QString();
}

bool RecordFileEngine::looksLikeLedgerFile(const QString& path) {
    const QFileInfo info(path);
    // Anything shorter than SQLite's 100-byte header cannot carry it; symlinks are refused
    // outright.
    if (!info.isFile() || info.isSymLink() || info.size() < 100)
        return false;
    // classifyBadFile says Damaged exactly when the header is ours, so that answer here means "a
    // ledger file".
    return classifyBadFile(path) == EngineError::Damaged;
}

KeyDerivationCost RecordFileEngine::keyDerivationCost() const {
    return d->cost;
}

bool RecordFileEngine::flushFolder(const QString& folderPath) const {
    // SQLite's own layer knows how to make a folder durable on each platform: deleting a file
    // with the sync flag flushes its folder where the platform needs that.
    const QString probe = QDir(folderPath).filePath(
        QStringLiteral(".orvandel-sync-%1").arg(randombytes_uniform(1000000000u)));
    if (!createPrivateFile(probe))
        return false;
    // The probe's synced deletion is what flushes the folder; its result is the result.
    return deleteFileSynced(d->vfs, probe);
}

void RecordFileEngine::closeCurrentFile() {
    d->close();
}

void RecordFileEngine::closeAllFiles() {
    d->close();
}

bool RecordFileEngine::isOpen() const {
    return d->db.isOpen();
}

QString RecordFileEngine::currentPath() const {
    return d->path;
}

int RecordFileEngine::fieldCount() const {
    // fieldCount tests the connection rather than the mirror, so after a close it reports 0 even
    // though the mirror may still hold rows.
    return d->db ? int(d->fieldNames.size()) : 0;
}

QString RecordFileEngine::fieldName(int index) const {
    if (!d->db || index < 1 || index > d->fieldNames.size())
        return QString();
    return d->fieldNames[index - 1];
}

int RecordFileEngine::recordCount() const {
    return d->db ? int(d->mirror.size()) : 0;
}

std::optional<RecordValues> RecordFileEngine::readRecord(int number) const {
    if (!d->db || number < 1 || std::size_t(number) > d->mirror.size())
        return std::nullopt;
    RecordValues values;
    values.reserve(d->fieldNames.size());
    // Only the first fieldNames.size() values are read; annex values past the fields stay out of
    // the result.
    for (int field = 1; field <= d->fieldNames.size(); ++field) {
        bool absent = false;
        const QByteArray value = d->mirror.value(std::size_t(number - 1), field, absent);
        values.append(absent ? QByteArray() : value);
    }
    return values;
}

bool RecordFileEngine::recordValueViews(int number, QList<QByteArrayView>& values) const {
    values.clear();
    // There is no open check here: the mirror outlives a close, so views can still be drawn from
    // the last file.
    if (number < 1 || std::size_t(number) > d->mirror.size())
        return false;
    d->mirror.valueViews(std::size_t(number - 1), d->mirrorFieldCount, values);
    return true;
}

bool RecordFileEngine::Impl::insertRecords(const RecordValues* records, qsizetype count, Digest& acc) {
    // The check is written as nextId > max - count, not nextId + count > max, so the sum cannot
    // overflow; the ids nextId .. nextId+count-1 must all fit.
    if (nextId > kMaxRecordId - count)
        return fail(EngineError::WriteFailed, QStringLiteral("no record ids are left"));
    ClearBytes plain;
    SqliteStatement insert(db, "INSERT INTO records(id, deleted, data) VALUES(?, 0, ?)");
    for (qsizetype i = 0; i < count; ++i) {
        const std::int64_t id = nextId + i;
        // The one plain buffer is reused for every record and wiped before each return.
        serializeStored(records[i], nullptr, plain);
        const QByteArray stored = storedData(id, plain.data(), plain.size(), key.get(), formatVersion);
        insert.reset();
        insert.bindInt(1, id);
        insert.bindBlob(2, stored);
        if (!insert.run()) {
            sodium_memzero(plain.data(), plain.size());
            return failSqlite(insert.resultCode(), EngineError::WriteFailed);
        }
        // Each stored row adds its (id, tag) term to acc. acc is the caller's copy, so macAcc is
        // untouched until commit.
        if (macActive())
            toggleTerm(acc, macKey->data(), id, tagOf(stored));
        // The mirror grows before the commit; appendAll cuts it back through undo if anything
        // later fails.
        mirror.append(id, plain);
    }
    sodium_memzero(plain.data(), plain.size());
    return true;
}

bool RecordFileEngine::Impl::appendAll(const RecordValues* records, qsizetype count) {
    if (!requireWritable())
        return false;
    // An empty batch succeeds without touching the file.
    if (count <= 0) {
        succeed();
        return true;
    }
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
    auto undo = [&](bool result) {
        mirror.truncate(recordsBefore, bytesBefore);
        return result;
    };
    // The work goes on a copy so that a failed transaction leaves macAcc as it was; macWritten
    // adopts acc only after the commit.
    Digest acc = macAcc;
    if (!insertRecords(records, count, acc))
        return undo(false);
    if (macActive() && !storeMac(acc))
        return undo(false);
    if (tx && !tx->commit())
        return undo(failSqlite(tx->resultCode(), EngineError::WriteFailed));
    // macWritten also restamps the file, so this engine's own commit is not later taken for a
    // change by another program.
    macWritten(acc);
    // nextId advances only after the commit, so the ids of a failed append are used again by the
    // next one.
    nextId += count;
    succeed();
    return true;
}

bool RecordFileEngine::appendRecord(const RecordValues& values) {
    return d->appendAll(&values, 1);
}

bool RecordFileEngine::appendRecords(const QList<RecordValues>& records) {
    return d->appendAll(records.constData(), records.size());
}

bool RecordFileEngine::Impl::rewriteRecord(std::int64_t id, const ClearBytes& plain, Digest& acc) {
    if (macActive()) {
        unsigned char oldTag[kTagBytes];
        // The old row's term is toggled out of acc before the new one is toggled in, so acc ends
        // up covering the current tag only.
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
    // A row missing under a known mirror id means the file no longer matches the mirror, which is
    // reported as Damaged.
    if (db.changes() != 1)
        return fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(id));
    if (macActive()) {
        toggleTerm(acc, macKey->data(), id, tagOf(stored));
        return storeMac(acc);
    }
    return true;
}

bool RecordFileEngine::Impl::deleteRecords(const std::vector<std::int64_t>& ids, Digest& acc) {
    SqliteStatement remove(db, "DELETE FROM records WHERE id = ?");
    for (const std::int64_t id : ids) {
        if (macActive()) {
            unsigned char tag[kTagBytes];
            if (!storedTag(id, tag))
                return false;
            toggleTerm(acc, macKey->data(), id, tag);
        }
        remove.reset();
        remove.bindInt(1, id);
        if (!remove.run())
            return failSqlite(remove.resultCode(), EngineError::WriteFailed);
        if (db.changes() != 1)
            return fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(id));
    }
    // The MAC row is written once, after all the deletions, from the accumulated acc.
    return macActive() ? storeMac(acc) : true;
}

void RecordFileEngine::Impl::macWritten(const Digest& acc) {
    if (macActive()) {
        macAcc = acc;
        // writeCounter moves only for protected files; the file is stamped after every write
        // either way.
        ++writeCounter;
    }
    stampFile();
}

bool RecordFileEngine::writeRecord(int number, const RecordValues& values) {
    if (!d->requireWritable() || !d->requireRecord(number))
        return false;
    const std::size_t index = std::size_t(number - 1);
    ClearBytes plain;
    // The record's existing annex is passed along, so values that stop at the fields keep its
    // identity and annex.
    const RecordValues kept = d->annexAt(index);
    d->serializeStored(values, &kept, plain);
    Digest acc = d->macAcc;
    // One statement commits by itself; with the MAC it needs a transaction.
    if (!d->inTransaction(d->macActive(), acc, [&] { return d->rewriteRecord(d->mirror.idAt(index), plain, acc); }))
        return false;
    // The mirror takes the new bytes only after the file write has succeeded.
    d->mirror.replace(index, plain);
    d->succeed();
    return true;
}

bool RecordFileEngine::removeRecords(const QList<int>& numbers) {
    if (!d->requireWritable())
        return false;
    std::vector<std::int64_t> ids;
    ids.reserve(std::size_t(numbers.size()));
    for (const int number : numbers) {
        if (!d->requireRecord(number))
            return false; // nothing is removed unless every number is a record
        ids.push_back(d->mirror.idAt(std::size_t(number - 1)));
    }
    // Ids grow with the numbers: sorted ids are the records in file order, each once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty()) {
        d->succeed();
        return true;
    }
    Digest acc = d->macAcc;
    // Several deletions have to be atomic, so a transaction is always asked for, with or without
    // the MAC.
    if (!d->inTransaction(true, acc, [&] { return d->deleteRecords(ids, acc); }))
        return false;
    // The file has changed; now the mirror follows. Numbers close up, order stays.
    d->mirror.remove(ids);
    d->succeed();
    return true;
}

bool RecordFileEngine::checkIntegrity() const {
    if (!d->requireOpen())
        return false;
    SqliteStatement check(d->db, "PRAGMA integrity_check");
    if (!check.step())
        return d->failSqlite(check.resultCode(), EngineError::Damaged);
    const QByteArray first = check.columnBytes(0);
    // A healthy file gives exactly one row, "ok". Any other text or a second row is Damaged, and
    // the first row becomes the detail.
    if (first != "ok" || check.step())
        return d->fail(EngineError::Damaged, QString::fromUtf8(first));
    d->succeed();
    return true;
}

bool RecordFileEngine::backupTo(const QString& destinationPath) {
    // The backup refuses to start when the path now names another file or another program has
    // written to it.
    if (!d->requireOpen() || !d->unchanged())
        return false;
    const QFileInfo info(destinationPath);
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess,
                       QStringLiteral("a file already exists at ") + destinationPath);
    // Made readable by the owner only before anything is in it.
    if (!createPrivateFile(destinationPath))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create ") + destinationPath);
    SqlConnection dest;
    int rc = dest.open(destinationPath, connectionOptions(ConnectionUse::NewFile, d->vfs, d->synchronous));
    // The source is our own connection, which already holds the file's lock.
    if (rc == SQLITE_OK)
        rc = d->db.copyInto(dest);
    QString message = rc == SQLITE_OK ? QString() : dest.errorMessage(rc);
    const int closed = dest.close();
    // A failed close only counts when the copy itself succeeded, so the first error and its
    // message are the ones reported.
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        message = dest.errorMessage(closed);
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
    // Both accessors report the outcome of the most recent request that set an error or success.
    return d->error;
}

QString RecordFileEngine::lastErrorDetail() const {
    return d->detail;
}
