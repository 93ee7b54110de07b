#include "platform/record_file_engine.h"

#include "platform/conversions.h"
#include "platform/ledger_crypto.h"
#include "platform/ledger_database.h"
#include "platform/record_codec.h"
#include "platform/record_mirror.h"
#include "platform/sqlite_statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

// File layout (format version 2), one SQLite file in rollback-journal mode:
//   meta       one row: magic text, format version, and when protected the Argon2id salt and
//              cost and the key check (NULL when the file is stored in the clear)
//   fields     position from 1, name as GB18030 bytes, type code, maximum length (recorded only)
//   records    id (stable, AUTOINCREMENT so ids are never reused), deleted (always 0 now: marks
//              live in memory only), data
//   ledger_mac one row in a protected file: a write counter and a keyed MAC over the field list,
//              every (id, record tag) and the counter, so rows cannot be removed, rolled back or
//              renamed one by one without the key. Absent in format 1.
// A record's data is its values serialized: a varint count, then per value a varint length and
// the bytes. Values past the count are absent. In a protected file the data is one
// XChaCha20-Poly1305 message, nonce first, bound to the record's id, so a record can be neither
// altered nor swapped with another without the open noticing.
// The SQLite header also carries our application id, so a damaged ledger is told apart from a
// file that was never ours. Before anything is read, the file's schema must be exactly the one
// this program creates for its format version: a file's own triggers or views never run.

using namespace ledgerfile;

namespace {

constexpr const char* kMagic = LedgerFormat::kMagic;
constexpr std::int64_t kFormatVersion = LedgerFormat::kCurrent;
const char* const kSchemaV1 = LedgerFormat::kSchemaV1;
const char* const kSchemaV2Addition = LedgerFormat::kSchemaV2Addition;

// Far below 2^63, so no id arithmetic can overflow; a file asking for more is damaged.
constexpr std::int64_t kMaxRecordId = std::int64_t(1) << 62;

EngineError errorForSqlite(int rc, EngineError otherwise) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return EngineError::DiskFull;
    case SQLITE_READONLY:
        return EngineError::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineError::InUse;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return EngineError::CannotAccess;
    case SQLITE_NOTADB:
        return EngineError::NotLedger;
    case SQLITE_CORRUPT:
        return EngineError::Damaged;
    default:
        return otherwise;
    }
}


} // namespace

KeyDerivationCost KeyDerivationCost::shippedDefault() {
    // 64 MiB, 5 passes: about 0.24 s on the development machine (ops 4: 0.21 s, ops 3: 0.18 s).
    return {5, std::size_t(64) << 20};
}

KeyDerivationCost KeyDerivationCost::fastForTests() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

struct RecordFileEngine::Impl {
    KeyDerivationCost cost;
    QByteArray vfs;                    // empty: SQLite's default
    QByteArray synchronous = "EXTRA";  // tests may choose another level
    LedgerDatabase db;
    QString path;
    bool readOnly = false;
    int mirrorFieldCount = 0; // fields of the records in the mirror, also after a close
    const SecretKey* knownKey = nullptr; // during a reopen: the key to use instead of deriving it
    std::int64_t formatVersion = 0;
    QStringList fieldNames;
    Protection protection; // salt empty when the file is stored in the clear
    std::unique_ptr<SecretKey> key;
    std::unique_ptr<SecretKey> macKey; // with key: authenticates the ledger as a whole
    Digest fieldsDigest{};
    Digest macAcc{};
    std::int64_t writeCounter = 0;

    // Mirror of the open file: plaintext serialized values of every record, in id order.
    // The deleted bit of an entry is a mark of this session; it never reaches the file.
    RecordMirror mirror;
    std::int64_t nextId = 1;
    int current = 0;

    mutable EngineError error = EngineError::None;
    mutable QString detail;

    bool fail(EngineError e, const QString& text) const {
        error = e;
        detail = text;
        return false;
    }
    bool failSqlite(int rc, EngineError otherwise) const {
        const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return fail(errorForSqlite(rc, otherwise), QString::fromUtf8(msg));
    }
    // A read of the open that failed. Access problems say so; anything else is the file's own
    // structure (or a query the time limit ended): damaged if the file was ours, else foreign.
    bool failOpen(int rc) const {
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
            return failSqlite(rc, EngineError::CannotAccess);
        default:
            return fail(classifyBadFile(path), QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
    void succeed() const {
        error = EngineError::None;
        detail.clear();
    }
    bool isProtected() const { return !protection.salt.isEmpty(); }
    bool macActive() const { return macKey && formatVersion >= 2; }

    bool requireOpen() const {
        return db ? true : fail(EngineError::NoFileOpen, QStringLiteral("no record file is open"));
    }
    bool requireWritable() const {
        if (!requireOpen())
            return false;
        return readOnly ? fail(EngineError::ReadOnly, QStringLiteral("the file is read-only")) : true;
    }
    bool requireCurrent() const {
        if (!requireOpen())
            return false;
        return current > 0 ? true : fail(EngineError::NoSuchRecord, QStringLiteral("no current record"));
    }

    void close() {
        db.close();
        path.clear();
        readOnly = false;
        formatVersion = 0;
        fieldNames.clear();
        protection = Protection();
        key.reset();
        macKey.reset();
        sodium_memzero(macAcc.data(), macAcc.size());
        fieldsDigest = Digest{};
        writeCounter = 0;
        // The mirror stays until the next open: a list drawn from it keeps showing what the file
        // held, as it would from a copy of its own. It is wiped when replaced or freed.
        nextId = 1;
        current = 0;
    }

    // The stored form of a record's serialized values.
    QByteArray storedData(std::int64_t id, const unsigned char* plain, std::size_t size,
                          const SecretKey* withKey) const {
        if (!withKey)
            return QByteArray(reinterpret_cast<const char*>(plain), qsizetype(size));
        return sealRecord(withKey->data(), id, plain, size);
    }

    // Adds the record's clear values to the mirror; false when it is damaged.
    bool loadRecord(std::int64_t id, const unsigned char* data, std::size_t size) {
        if (!key) {
            unsigned char* room = mirror.room(size);
            if (size)
                std::memcpy(room, data, size);
            return mirror.keepRoom(id, size);
        }
        if (size < kNonceBytes + kTagBytes)
            return false;
        const std::size_t plainSize = size - kNonceBytes - kTagBytes;
        if (!unsealRecord(key->data(), id, data, size, mirror.room(plainSize)))
            return mirror.keepRoom(id, 0);
        if (macKey)
            toggleTerm(macAcc, macKey->data(), id, data + size - kTagBytes);
        return mirror.keepRoom(id, plainSize);
    }

    // The tag of the record with this id as the file holds it (protected files only).
    bool storedTag(std::int64_t id, unsigned char* tag) const {
        SqliteStatement select(db, "SELECT substr(data, -16) FROM records WHERE id = ?");
        select.bindInt(1, id);
        if (!select.step())
            return select.done() ? fail(EngineError::Damaged, QStringLiteral("record %1 is gone").arg(id))
                                 : failSqlite(select.resultCode(), EngineError::WriteFailed);
        int size = 0;
        const unsigned char* bytes = select.columnBlob(0, &size);
        if (!bytes || std::size_t(size) != kTagBytes)
            return fail(EngineError::Damaged, QStringLiteral("record %1 is malformed").arg(id));
        std::memcpy(tag, bytes, kTagBytes);
        return true;
    }

    // Stores the ledger MAC for acc and the next write counter, inside the caller's transaction.
    bool storeMac(const Digest& acc) const {
        SqliteStatement update(db, "UPDATE ledger_mac SET write_counter = ?, mac = ?");
        const Digest mac = ledgerMac(macKey->data(), fieldsDigest, acc, writeCounter + 1);
        update.bindInt(1, writeCounter + 1);
        update.bindBlob(2, mac.data(), mac.size());
        if (!update.run())
            return failSqlite(update.resultCode(), EngineError::WriteFailed);
        if (sqlite3_changes(db) != 1)
            return fail(EngineError::Damaged, QStringLiteral("the ledger MAC row is gone"));
        return true;
    }

    // Rewrites the current format's protection, records and MAC for newKey (none: in the clear),
    // inside the caller's transaction. acc receives the new accumulator.
    bool rewriteProtection(const Protection& p, const SecretKey* newKey, const SecretKey* newMacKey,
                           Digest& acc) const;

    // The records' values take at most about the file's size, so the mirror is reserved once
    // rather than grown (and copied) step by step; pages not used are never touched.
    void reserveArenaForFile() {
        SqliteStatement pages(db, "PRAGMA page_count");
        SqliteStatement pageSize(db, "PRAGMA page_size");
        if (pages.step() && pageSize.step())
            mirror.reserveBytes(std::size_t(std::max<std::int64_t>(0, pages.columnInt(0) * pageSize.columnInt(0))));
    }

    bool openAndLoad(const QString& filePath, const QString& password);
    // After an open: on success the engine is ready, on failure nothing stays open or loaded.
    bool finishOpen(bool opened);
    bool loadContents(const QString& password);
    bool checkSchema(int& version);
    bool checkWholePages();
    bool loadMeta(int schemaVersion);
    bool loadFields();
    bool unlock(const QString& password);
    bool loadRecords();
    bool checkLedgerMac();
    bool appendAll(const RecordValues* records, qsizetype count);
    // Inside the caller's transaction: one record rewritten, or records deleted, MAC kept.
    bool rewriteRecord(std::int64_t id, const ClearBytes& plain, Digest& acc) const;
    bool deleteRecords(const std::vector<std::int64_t>& ids, Digest& acc) const;
    // After a commit: the MAC state the file now holds.
    void macWritten(const Digest& acc);
};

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

QString RecordFileEngine::findFile(const QString& path) const {
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.fileName() : QString();
}

bool RecordFileEngine::looksLikeLedgerFile(const QString& path) {
    const QFileInfo info(path);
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
    const QString probe = QDir(folderPath).filePath(
        QStringLiteral(".orvandel-sync-%1").arg(randombytes_uniform(1000000000u)));
    if (!createPrivateFile(probe))
        return false;
    return vfs->xDelete(vfs, sqlitePath(probe).constData(), 1) == SQLITE_OK;
}

namespace {

// Writes a new ledger's tables, meta row and fields in one transaction.
int writeNewLedger(sqlite3* db, const QList<FieldDescriptor>& fields) {
    ScopedTransaction tx(db, ScopedTransaction::Immediate);
    if (!tx.begun())
        return tx.resultCode();
    int rc = sqliteExec(db, kSchemaV1);
    if (rc == SQLITE_OK)
        rc = sqliteExec(db, kSchemaV2Addition);
    if (rc != SQLITE_OK)
        return rc;
    SqliteStatement meta(db, "INSERT INTO meta(magic, format_version) VALUES(?, ?)");
    meta.bindText(1, kMagic);
    meta.bindInt(2, kFormatVersion);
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

QString unusedTemporaryName(const QString& path) {
    QString temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + QStringLiteral(".creating-%1").arg(randombytes_uniform(1000000000u));
        if (!QFileInfo::exists(temp))
            break;
    }
    return temp;
}

} // namespace

bool RecordFileEngine::createFile(const QString& path, const QList<FieldDescriptor>& fields) {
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
    LedgerDatabase db;
    int rc = db.open(temp, SQLITE_OPEN_READWRITE, d->vfs);
    if (rc == SQLITE_OK)
        rc = sqliteExec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK)
        rc = db.configure(d->synchronous, false, false);
    if (rc == SQLITE_OK)
        rc = sqliteExec(db, "PRAGMA application_id=1330796108");
    static_assert(LedgerFormat::kApplicationId == 1330796108);
    if (rc == SQLITE_OK)
        rc = writeNewLedger(db, fields);
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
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
    return d->finishOpen(d->openAndLoad(path, password));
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
    const bool opened = d->openAndLoad(path, QString());
    d->knownKey = nullptr;
    return d->finishOpen(opened);
}

bool RecordFileEngine::Impl::finishOpen(bool opened) {
    if (opened) {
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

bool RecordFileEngine::Impl::openAndLoad(const QString& filePath, const QString& password) {
    const QFileInfo info(filePath);
    if (info.isDir())
        return fail(EngineError::CannotAccess, QStringLiteral("a folder is at ") + filePath);
    if (!info.exists())
        return fail(EngineError::CannotAccess, QStringLiteral("no such file: ") + filePath);
    if (!info.isFile()) // a device or a pipe could block the open for ever
        return fail(EngineError::CannotAccess, QStringLiteral("not a regular file: ") + filePath);

    // Never SQLITE_OPEN_CREATE: a missing file is an error, not a new empty database.
    const int rc = db.open(filePath, SQLITE_OPEN_READWRITE, vfs);
    if (rc != SQLITE_OK) {
        failSqlite(rc, EngineError::CannotAccess);
        return false;
    }
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    path = filePath;
    OpenDeadline deadline(db);

    // Exclusive locking mode keeps every lock the connection takes until it closes. The
    // EXCLUSIVE transaction below takes the write lock at once, so from here on no other
    // process can read or write the file. busy_timeout stays 0: a held file fails at once.
    // EXTRA: in rollback-journal mode FULL leaves the journal's deletion unflushed, and a power
    // cut could then bring it back and roll an acknowledged write back.
    // Freed space is zeroed, so text stored in the clear before protection leaves no traces.
    const int prc = db.configure(synchronous, true, true);
    if (prc != SQLITE_OK) // a pragma may read the schema, so the file's own faults show here
        return failOpen(prc);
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
    if (version != schemaVersion)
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
    SqliteStatement fields(db, "SELECT position, name, type, max_length FROM fields ORDER BY position");
    crypto_generichash_state digest;
    crypto_generichash_init(&digest, nullptr, 0, kMacBytes);
    while (fields.step()) {
        if (fields.columnInt(0) != fieldNames.size() + 1)
            return fail(EngineError::Damaged, QStringLiteral("the field list has a gap"));
        const QByteArray name = fields.columnBytes(1);
        fieldNames.append(conv::bytesToText(name));
        unsigned char numbers[24];
        putInt64(numbers, name.size());
        putInt64(numbers + 8, fields.columnInt(2));
        putInt64(numbers + 16, fields.columnInt(3));
        crypto_generichash_update(&digest, numbers, sizeof numbers);
        crypto_generichash_update(&digest, reinterpret_cast<const unsigned char*>(name.constData()),
                                  std::size_t(name.size()));
    }
    crypto_generichash_final(&digest, fieldsDigest.data(), fieldsDigest.size());
    return fields.done() ? true : failOpen(fields.resultCode());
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
    SqliteStatement count(db, "SELECT count(*) FROM records");
    if (!count.step())
        return failOpen(count.resultCode());
    mirror.clear();
    mirrorFieldCount = int(fieldNames.size());
    mirror.reserve(std::size_t(std::clamp<std::int64_t>(count.columnInt(0), 0, 1 << 24)));
    reserveArenaForFile();
    SqliteStatement records(db, "SELECT id, deleted, data FROM records ORDER BY id");
    while (records.step()) {
        const std::int64_t id = records.columnInt(0);
        const std::int64_t deleted = records.columnInt(1);
        int size = 0;
        const unsigned char* data = records.columnBlob(2, &size);
        if (id <= 0 || id > kMaxRecordId || (deleted != 0 && deleted != 1) || (!data && size != 0))
            return fail(EngineError::Damaged, QStringLiteral("record %1 is malformed").arg(id));
        // A deleted flag left by an older program is no mark: nothing unconfirmed is deleted.
        if (!loadRecord(id, data, std::size_t(size)))
            return fail(EngineError::Damaged, QStringLiteral("record %1 fails its check").arg(id));
    }
    if (!records.done())
        return failOpen(records.resultCode());
    if (mirror.size() > std::size_t(std::numeric_limits<int>::max()))
        return fail(EngineError::Damaged, QStringLiteral("too many records"));
    nextId = mirror.empty() ? 1 : mirror.lastId() + 1;
    SqliteStatement seq(db, "SELECT seq FROM sqlite_sequence WHERE name = 'records'");
    while (seq.step()) {
        const std::int64_t last = seq.columnInt(0);
        if (last < 0 || last >= kMaxRecordId)
            return fail(EngineError::Damaged, QStringLiteral("the id sequence is out of range"));
        nextId = std::max(nextId, last + 1);
    }
    return seq.done() ? true : failOpen(seq.resultCode());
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
    const Digest expected = ledgerMac(macKey->data(), fieldsDigest, macAcc, writeCounter);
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
    if (!checkSchema(version) || !checkWholePages() || !loadMeta(version) || !loadFields() || !unlock(password) || !loadRecords() ||
        !checkLedgerMac())
        return false;
    if (!tx.commit())
        return failSqlite(tx.resultCode(), EngineError::CannotAccess);
    return true;
}

// SQLite rounds a short last page up and reads the missing bytes as zeros, so a file cut a few
// bytes short opens without complaint when the bytes lost happened to be zeros. The ledger never
// writes part of a page, so a size that is not whole pages is damage, whatever the bytes were.
// Checked inside the open transaction: a hot journal has been rolled back by then.
bool RecordFileEngine::Impl::checkWholePages() {
    SqliteStatement pageSize(db, "PRAGMA page_size");
    if (!pageSize.step())
        return failOpen(pageSize.resultCode());
    const std::int64_t page = pageSize.columnInt(0);
    const qint64 size = QFileInfo(path).size();
    if (page > 0 && size % page != 0)
        return fail(EngineError::Damaged, QStringLiteral("the file is %1 bytes, not whole pages of %2").arg(size).arg(page));
    return true;
}

bool RecordFileEngine::isProtected(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    // Read-only first. A file left with a hot journal by a crash can only be read after SQLite
    // has rolled the unfinished transaction back, which needs write access; that restores the
    // last committed state and changes no committed data.
    for (const int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
        LedgerDatabase db;
        if (db.open(path, flags, d->vfs) != SQLITE_OK)
            return false;
        int rc = SQLITE_OK;
        bool result = false;
        {
            OpenDeadline deadline(db);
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

bool RecordFileEngine::Impl::rewriteProtection(const Protection& p, const SecretKey* newKey,
                                               const SecretKey* newMacKey, Digest& acc) const {
    if (formatVersion < 2) {
        const int rc = sqliteExec(db, kSchemaV2Addition);
        if (rc != SQLITE_OK)
            return failSqlite(rc, EngineError::WriteFailed);
    }
    SqliteStatement meta(db, "UPDATE meta SET format_version = ?, salt = ?, opslimit = ?, memlimit = ?,"
                             " key_check = ?");
    meta.bindInt(1, kFormatVersion);
    if (newKey) {
        meta.bindBlob(2, p.salt);
        meta.bindInt(3, std::int64_t(p.opsLimit));
        meta.bindInt(4, std::int64_t(p.memLimit));
        meta.bindBlob(5, p.keyCheck);
    } else {
        for (int i = 2; i <= 5; ++i)
            meta.bindNull(i);
    }
    if (!meta.run())
        return failSqlite(meta.resultCode(), EngineError::WriteFailed);
    acc = Digest{};
    // Stored again only when the stored form changes; a format upgrade keeps every record.
    if (newKey != key.get()) {
        SqliteStatement update(db, "UPDATE records SET data = ?, deleted = 0 WHERE id = ?");
        for (std::size_t i = 0; i < mirror.size(); ++i) {
            const std::int64_t id = mirror.idAt(i);
            update.reset();
            const QByteArray stored = storedData(id, mirror.data(i), mirror.length(i), newKey);
            update.bindBlob(1, stored);
            update.bindInt(2, id);
            if (!update.run())
                return failSqlite(update.resultCode(), EngineError::WriteFailed);
            if (newMacKey)
                toggleTerm(acc, newMacKey->data(), id, tagOf(stored));
        }
    } else {
        acc = macAcc;
    }
    if (sqliteExec(db, "DELETE FROM ledger_mac") != SQLITE_OK)
        return failSqlite(sqlite3_extended_errcode(db), EngineError::WriteFailed);
    if (newMacKey) {
        SqliteStatement insert(db, "INSERT INTO ledger_mac(write_counter, mac) VALUES(?, ?)");
        const Digest mac = ledgerMac(newMacKey->data(), fieldsDigest, acc, writeCounter + 1);
        insert.bindInt(1, writeCounter + 1);
        insert.bindBlob(2, mac.data(), mac.size());
        if (!insert.run())
            return failSqlite(insert.resultCode(), EngineError::WriteFailed);
    }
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
        p.keyCheck = makeKeyCheck(newKey->data(), kFormatVersion);
        deriveMacKey(newKey->data(), newMacKey->data());
    }
    // In exclusive locking mode SQLite keeps the rollback journal, header zeroed, until the file
    // is closed, and it still holds the pages as they were: the values in the clear. TRUNCATE
    // for this one transaction empties it at the commit. Neither switch is checked: SQLite refuses
    // a journal mode only inside a transaction, and none is open before or after this one; should
    // the way back fail anyway, the file keeps TRUNCATE, which is as safe, only an empty journal.
    struct JournalTruncated {
        sqlite3* db;
        explicit JournalTruncated(sqlite3* db) : db(db) { sqliteExec(db, "PRAGMA journal_mode=TRUNCATE"); }
        ~JournalTruncated() { sqliteExec(db, "PRAGMA journal_mode=DELETE"); }
    } journalTruncated(d->db);
    Digest acc{};
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!d->rewriteProtection(p, newKey.get(), newMacKey.get(), acc))
            return false;
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    d->protection = p;
    d->key = std::move(newKey);
    d->macKey = std::move(newMacKey);
    d->macAcc = acc;
    d->writeCounter += 1;
    d->formatVersion = kFormatVersion;
    d->succeed();
    return true;
}

bool RecordFileEngine::formatUpgradeDue() const {
    return d->db && !d->readOnly && d->formatVersion < kFormatVersion;
}

bool RecordFileEngine::upgradeFormat() {
    if (!d->requireWritable())
        return false;
    if (d->formatVersion >= kFormatVersion) {
        d->succeed();
        return true;
    }
    Protection p = d->protection;
    if (d->key)
        p.keyCheck = makeKeyCheck(d->key->data(), kFormatVersion);
    Digest acc{};
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!d->rewriteProtection(p, d->key.get(), d->macKey.get(), acc))
            return false;
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    d->protection = p;
    d->macAcc = acc;
    d->writeCounter += 1;
    d->formatVersion = kFormatVersion;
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

bool RecordFileEngine::Impl::appendAll(const RecordValues* records, qsizetype count) {
    if (!requireWritable())
        return false;
    if (count <= 0) {
        succeed();
        return true;
    }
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
    auto undo = [&](bool result) {
        mirror.truncate(recordsBefore, bytesBefore);
        return result;
    };
    Digest acc = macAcc;
    ClearBytes plain;
    SqliteStatement insert(db, "INSERT INTO records(id, deleted, data) VALUES(?, 0, ?)");
    for (qsizetype i = 0; i < count; ++i) {
        const std::int64_t id = nextId + i;
        serialize(records[i], plain);
        const QByteArray stored = storedData(id, plain.data(), plain.size(), key.get());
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
    if (macActive() && !storeMac(acc))
        return undo(false);
    if (tx && !tx->commit())
        return undo(failSqlite(tx->resultCode(), EngineError::WriteFailed));
    macWritten(acc);
    nextId += count;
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

bool RecordFileEngine::Impl::rewriteRecord(std::int64_t id, const ClearBytes& plain, Digest& acc) const {
    if (macActive()) {
        unsigned char oldTag[kTagBytes];
        if (!storedTag(id, oldTag))
            return false;
        toggleTerm(acc, macKey->data(), id, oldTag);
    }
    const QByteArray stored = storedData(id, plain.data(), plain.size(), key.get());
    SqliteStatement update(db, "UPDATE records SET data = ? WHERE id = ?");
    update.bindBlob(1, stored);
    update.bindInt(2, id);
    if (!update.run())
        return failSqlite(update.resultCode(), EngineError::WriteFailed);
    if (sqlite3_changes(db) != 1)
        return fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(id));
    if (macActive()) {
        toggleTerm(acc, macKey->data(), id, tagOf(stored));
        return storeMac(acc);
    }
    return true;
}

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
    values.clear();
    if (number < 1 || std::size_t(number) > d->mirror.size())
        return false;
    d->mirror.valueViews(std::size_t(number - 1), d->mirrorFieldCount, values);
    return true;
}

bool RecordFileEngine::checkIntegrity() const {
    if (!d->requireOpen())
        return false;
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
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess,
                       QStringLiteral("a file already exists at ") + destinationPath);
    // Made readable by the owner only before anything is in it.
    if (!createPrivateFile(destinationPath))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create ") + destinationPath);
    LedgerDatabase dest;
    int rc = dest.open(destinationPath, SQLITE_OPEN_READWRITE, d->vfs);
    if (rc == SQLITE_OK)
        rc = dest.configure(d->synchronous, false, false);
    if (rc == SQLITE_OK) {
        // The source is our own connection, which already holds the file's lock.
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", d->db, "main");
        if (!backup) {
            rc = sqlite3_extended_errcode(dest);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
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
