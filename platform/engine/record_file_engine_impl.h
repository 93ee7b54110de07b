#pragma once

// Inside the record-file engine: its state and the steps its source files share. Included by
// record_file_engine*.cpp only.

#include "platform/engine/record_file_engine.h"

#include "platform/engine/conversions.h"
#include "platform/engine/ledger_crypto.h"
#include "platform/engine/ledger_database.h"
#include "platform/engine/record_codec.h"
#include "platform/engine/record_mirror.h"
#include "platform/engine/sql_connection.h"
#include "platform/engine/sqlite_statement.h"
#include "platform/engine/file_identity.h"

#include <QFileInfo>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// File layout (format version 4), one SQLite file in rollback-journal mode:
//   meta       one row: magic text, format version, and when protected the Argon2id salt and
//              cost and the key check (NULL when the file is stored in the clear)
//   fields     position from 1, name as GB18030 bytes, type code, maximum length (recorded only)
//   records    id (stable, AUTOINCREMENT so ids are never reused), deleted (always 0 now; an
//              older program's flag means nothing), data
//   ledger_mac one row in a protected file: a write counter and a keyed MAC over the field list,
//              every (id, record tag), every side row's (table, id, tag) and the counter, so rows
//              cannot be removed, rolled back or renamed one by one without the key. Absent in
//              format 1.
//   categories, category_rules, budgets, templates (format 4 on): the side tables, id and data,
//              each row's data serialized like a record's; in a protected file sealed like a record
//              under associated data that names its table and id.
//   ledger_identity (format 5 on): one row, the ledger's 16-byte identity in the clear, so a copy
//              is recognised before its password is asked; bound into the ledger MAC with the
//              field list. accounts, tombstones, installations: side tables like the others.
//   From format 5 on every record carries values past its fields, the first its identity.
// A record's data is its values serialized: a varint count, then per value a varint length and
// the bytes. Values past the count are absent. In a protected file the data is one
// XChaCha20-Poly1305 message, nonce first, bound to the record's id, so a record can be neither
// altered nor swapped with another without the open noticing. Format 3 differs from 2 in what
// only the key can make: its records are sealed under associated data formats 1 and 2 never used,
// and its ledger MAC covers the format version, so a ledger moved on cannot be set back to an
// older version (and its newer checks dropped) with rows removed.
// The SQLite header also carries our application id, so a damaged ledger is told apart from a
// file that was never ours. Before anything is read, the file's schema must be exactly the one
// this program creates for its format version: a file's own triggers or views never run.

using namespace ledgerfile;

namespace enginedetail {


constexpr const char* kMagic = LedgerFormat::kMagic;
constexpr std::int64_t kFormatVersion = LedgerFormat::kCurrent;
const char* const kSchemaV1 = LedgerFormat::kSchemaV1;
const char* const kSchemaV2Addition = LedgerFormat::kSchemaV2Addition;
const char* const kSchemaV4Addition = LedgerFormat::kSchemaV4Addition;
const char* const kSchemaV5Addition = LedgerFormat::kSchemaV5Addition;

// Far below 2^63, so no id arithmetic can overflow; a file asking for more is damaged.
constexpr std::int64_t kMaxRecordId = std::int64_t(1) << 62;
// A ledger opens only with ids left for this many more entries, so it never opens to fail every
// save; ids grow by one per entry, so only a file changed outside the program has fewer. The id
// sequence is a hint only (the MAC does not cover it): beyond kMaxTrustedSequence, which no real
// ledger reaches, it is ignored and the next id comes from the records themselves.
constexpr std::int64_t kIdsKeptFree = std::int64_t(1) << 32;
constexpr std::int64_t kMaxTrustedSequence = std::int64_t(1) << 60;

inline EngineError errorForSqlite(int rc, EngineError otherwise) {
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


// A new ledger's tables, meta row, fields and seed rows in one transaction (record_file_open.cpp).
// A file of format 5 gets identity (empty: a new random one).
int writeNewLedger(SqlConnection& db, const QList<FieldDescriptor>& fields, std::int64_t version,
                   const QList<SideWrite>& seed, const QByteArray& identity = {});
// Identities of format 5 (record_file_identity.cpp): a new ledger's, a moved ledger's (from its
// salt and oldest record) and a moved record's (from the ledger's and the record's stable id).
QByteArray newLedgerIdentity();
QByteArray derivedLedgerIdentity(const QByteArray& salt, const RecordMirror& mirror);
QByteArray derivedRecordIdentity(const QByteArray& ledgerIdentity, std::int64_t id);
QByteArray derivedSideIdentity(const QByteArray& ledgerIdentity, SideTable table, std::int64_t id);
QByteArray randomIdentity();

// A name beside path that no file has, for building a file before it is renamed into place.
QString unusedTemporaryName(const QString& path);

// What each connection of the engine is for; the one place their settings are chosen.
enum class ConnectionUse {
    Ledger,         // the open ledger
    NewFile,        // a file being created, or a copy being written
    Look,           // a look at a file's tables without keeping it: read only
    LookRecovering, // the same, read-write, so SQLite can roll back a write a crash left unfinished
};

inline SqlConnection::Options connectionOptions(ConnectionUse use, const QByteArray& vfs,
                                                const QByteArray& synchronous) {
    SqlConnection::Options o;
    o.vfs = vfs;
    switch (use) {
    case ConnectionUse::Ledger:
        // Exclusive locking mode keeps every lock the connection takes until it closes, so once
        // the open's first transaction has the file no other process can read or write it.
        // busy_timeout stays 0: a held file fails at once. EXTRA: in rollback-journal mode FULL
        // leaves the journal's deletion unflushed, and a power cut could then bring it back and
        // roll an acknowledged write back. Freed space is zeroed, so text stored in the clear
        // before protection leaves no traces.
        o.synchronous = synchronous;
        o.exclusive = true;
        o.secureDelete = true;
        break;
    case ConnectionUse::NewFile:
        o.synchronous = synchronous;
        o.journalDelete = true;
        break;
    case ConnectionUse::Look:
        o.access = SqlConnection::Access::ReadOnly;
        break;
    case ConnectionUse::LookRecovering:
        break;
    }
    return o;
}

} // namespace enginedetail

using namespace enginedetail;

struct RecordFileEngine::Impl {
    KeyDerivationCost cost;
    QByteArray vfs;                    // empty: SQLite's default
    QByteArray synchronous = "EXTRA";  // tests may choose another level
    std::int64_t writeFormat = kFormatVersion; // tests may build files of an older format
    SqlConnection db;
    QString path;
    bool readOnly = false;
    int mirrorFieldCount = 0; // fields of the records in the mirror, also after a close
    const SecretKey* knownKey = nullptr; // during a reopen: the key to use instead of deriving it
    std::int64_t formatVersion = 0;
    QStringList fieldNames;
    Protection protection; // salt empty when the file is stored in the clear
    std::unique_ptr<SecretKey> key;
    std::unique_ptr<SecretKey> macKey; // with key: authenticates the ledger as a whole
    Digest fieldListDigest{}; // the field list alone
    Digest fieldsDigest{};    // what the ledger MAC covers of it: the field list and the identity
    QByteArray ledgerId;      // format 5 on
    Digest macAcc{};
    std::int64_t writeCounter = 0;
    QList<FieldDescriptor> fields; // as the file stores them, for a copy of it
    // The file as the engine last read or wrote it: which file the path named, its time and its
    // SQLite header (the change counter at offset 24), to tell a file replaced or written by
    // another program before anything is written into it.
    FileStamp stamp;
    std::array<unsigned char, 100> header{};
    std::int64_t headerSize = 0;

    // The side tables' rows in the clear, in id order per table, and the next id per table.
    std::array<std::vector<SideRow>, kSideTableCount> side;
    std::array<std::int64_t, kSideTableCount> sideNext{};

    // Mirror of the open file: plaintext serialized values of every record, in id order.
    RecordMirror mirror;
    std::int64_t nextId = 1;

    mutable EngineError error = EngineError::None;
    mutable QString detail;

    bool fail(EngineError e, const QString& text) const {
        error = e;
        detail = text;
        return false;
    }
    bool failSqlite(int rc, EngineError otherwise) const {
        return fail(errorForSqlite(rc, otherwise), db.errorMessage(rc));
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
            return fail(classifyBadFile(path), db.errorMessage(rc));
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
        if (readOnly)
            return fail(EngineError::ReadOnly, QStringLiteral("the file is read-only"));
        return unchanged();
    }
    // The stamp and header of the file as it stands, after an open or a commit of ours.
    void stampFile();
    // False (Replaced or ChangedOutside) when the file is no longer the one last stamped.
    bool unchanged() const;
    // Writes the engine's version into the new file at temp (record_file_copy.cpp).
    bool writeOwnVersion(const QString& temp);
    // The index in the mirror of record `number`, after checking that it exists.
    bool requireRecord(int number) const {
        if (!requireOpen())
            return false;
        return number >= 1 && std::size_t(number) <= mirror.size()
                   ? true
                   : fail(EngineError::NoSuchRecord, QStringLiteral("no record %1").arg(number));
    }

    void close() {
        db.close();
        path.clear();
        readOnly = false;
        formatVersion = 0;
        fieldNames.clear();
        fields.clear();
        stamp = FileStamp();
        headerSize = 0;
        protection = Protection();
        key.reset();
        macKey.reset();
        sodium_memzero(macAcc.data(), macAcc.size());
        fieldsDigest = Digest{};
        fieldListDigest = Digest{};
        ledgerId.clear();
        writeCounter = 0;
        // The mirror stays until the next open: a list drawn from it keeps showing what the file
        // held, as it would from a copy of its own. It is wiped when replaced or freed.
        nextId = 1;
        for (auto& rows : side)
            rows.clear();
        sideNext.fill(1);
    }

    // The stored form of a record's serialized values in a file of this format version.
    QByteArray storedData(std::int64_t id, const unsigned char* plain, std::size_t size,
                          const SecretKey* withKey, std::int64_t version) const {
        if (!withKey)
            return QByteArray(reinterpret_cast<const char*>(plain), qsizetype(size));
        return sealRecord(withKey->data(), id, plain, size, version);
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
        if (!unsealRecord(key->data(), id, data, size, mirror.room(plainSize), formatVersion))
            return mirror.keepRoom(id, 0);
        if (macKey)
            toggleTerm(macAcc, macKey->data(), id, data + size - kTagBytes);
        return mirror.keepRoom(id, plainSize);
    }

    // The tag of the record with this id as the file holds it (protected files only).
    bool storedTag(std::int64_t id, unsigned char* tag) {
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
    bool storeMac(const Digest& acc) {
        SqliteStatement update(db, "UPDATE ledger_mac SET write_counter = ?, mac = ?");
        const Digest mac = ledgerMac(macKey->data(), fieldsDigest, acc, writeCounter + 1, formatVersion);
        update.bindInt(1, writeCounter + 1);
        update.bindBlob(2, mac.data(), mac.size());
        if (!update.run())
            return failSqlite(update.resultCode(), EngineError::WriteFailed);
        if (db.changes() != 1)
            return fail(EngineError::Damaged, QStringLiteral("the ledger MAC row is gone"));
        return true;
    }

    // What a file moving to a format is written with: new protection (newKey none: in the
    // clear), or the same key for a format move.
    struct Target {
        const Protection& protection;
        const SecretKey* key;
        const SecretKey* macKey;
        std::int64_t version;
        const QList<SideWrite>* seed = nullptr; // rows for side tables the move creates
    };
    // What a move to format 5 gives the file, kept apart until the move commits.
    struct Moved {
        QByteArray identity;
        Digest fieldsDigest{};
        RecordMirror mirror; // the records with their identities
        bool recordsChanged = false;
    };
    // Rewrites meta, records and MAC for the target, inside the caller's transaction, telling
    // progress as records are sealed. acc receives the new accumulator.
    bool rewriteProtection(const Target& target, const EngineProgress& progress, Digest& acc, Moved& moved);
    // The seed rows of the tables a move from the open file's format to version creates.
    // Seeded rows of a file moved to format 5 get identities derived from the ledger's.
    QList<SideWrite> seedMadeBy(const QList<SideWrite>& seed, std::int64_t version,
                                const QByteArray& ledgerIdentity) const;
    // The writes with the identity each stored row keeps: its own, or a new random one.
    QList<SideWrite> withIdentities(const QList<SideWrite>& writes) const;
    // Inside the caller's transaction: the tables a move from the open file's format adds.
    bool addTablesFor(std::int64_t version);
    // Inside a transaction of its own; on success the engine holds the target's state.
    bool moveTo(const Target& target, const EngineProgress& progress);
    // A record that fails its check: does it open under another format's associated data?
    bool sealedForOtherFormat(std::int64_t id, const unsigned char* data, std::size_t size) const;

    bool openAndLoad(const QString& filePath, const QString& password);
    // openAndLoad, with an allocation failure (a hostile size or count) reported as damage.
    bool openGuarded(const QString& filePath, const QString& password);
    // After an open: on success the engine is ready, on failure nothing stays open or loaded.
    bool finishOpen(bool opened);
    bool loadContents(const QString& password);
    bool checkSchema(int& version);
    bool checkFileSize();
    bool loadMeta(int schemaVersion);
    bool loadFields();
    bool unlock(const QString& password);
    bool loadRecords();
    bool checkLedgerMac();
    // Side tables (record_file_side.cpp).
    bool loadSideRows();
    bool sideTablesIn(std::int64_t version) const { return version >= kFirstFormatWithSideTables; }
    static bool sideTableIn(SideTable table, std::int64_t version) { return version >= SideTableFormat(table); }
    static bool identitiesIn(std::int64_t version) { return version >= kFirstFormatWithIdentities; }
    // The field list bound to the ledger's identity, as the ledger MAC covers it.
    static Digest boundFields(const Digest& fieldList, const QByteArray& identity);
    bool loadLedgerIdentity();
    // Inside the caller's transaction: the identity row of a file of format 5.
    bool storeLedgerIdentity(const QByteArray& identity);
    // The values of the record at mirror index past its fields.
    RecordValues annexAt(std::size_t index) const;
    // A record's values as stored: a record of format 5 without values past its fields keeps
    // `kept` (a rewrite keeps its own), or, with none, gets a new random identity.
    void serializeStored(const RecordValues& values, const RecordValues* kept, ClearBytes& plain) const;
    // Inside the caller's transaction: the writes stored under withKey (none: in the clear). A row
    // replaced or removed takes its term out of acc under oldMacKey, a row stored puts its term in
    // under newMacKey (either none: no term).
    // targetVersion (0: the file's own) is the format the tables are checked against.
    bool storeSideWrites(const QList<SideWrite>& writes, const SecretKey* withKey, const SecretKey* oldMacKey,
                         const SecretKey* newMacKey, Digest& acc, std::int64_t targetVersion = 0);
    // Inside the caller's transaction: every side row stored again for the target (rewriteProtection).
    // identity: the ledger's, when the move gives the rows identities (derived from it).
    bool resealSideRows(const Target& target, Digest& acc, const QByteArray& identity);
    void applySideWrites(const QList<SideWrite>& writes);
    // Inside the caller's transaction: records inserted, the mirror grown (the caller cuts it back
    // should the transaction fail).
    bool insertRecords(const RecordValues* records, qsizetype count, Digest& acc);
    bool appendAll(const RecordValues* records, qsizetype count);
    // Inside the caller's transaction: one record rewritten, or records deleted, MAC kept.
    bool rewriteRecord(std::int64_t id, const ClearBytes& plain, Digest& acc);
    bool deleteRecords(const std::vector<std::int64_t>& ids, Digest& acc);
    // Runs write (which changes the file only) in one transaction, or without one where a single
    // statement commits by itself; then, only once committed, keeps acc as the MAC state.
    template <typename Write>
    bool inTransaction(bool needed, Digest& acc, Write write);
    // After a commit: the MAC state the file now holds, and the file's new stamp.
    void macWritten(const Digest& acc);
};

template <typename Write>
bool RecordFileEngine::Impl::inTransaction(bool needed, Digest& acc, Write write) {
    std::optional<ScopedTransaction> tx;
    if (needed) {
        tx.emplace(db, ScopedTransaction::Immediate);
        if (!tx->begun())
            return failSqlite(tx->resultCode(), EngineError::WriteFailed);
    }
    if (!write())
        return false;
    if (tx && !tx->commit())
        return failSqlite(tx->resultCode(), EngineError::WriteFailed);
    macWritten(acc);
    return true;
}
