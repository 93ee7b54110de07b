#pragma once

#include "platform/engine/field_types.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Why an engine request failed. The ledger layer turns these into messages for the user.
enum class EngineError {
    None,
    NoFileOpen,    // a request arrived while no file is open
    WrongPassword, // the key check failed
    NotLedger,     // not a record file of ours (foreign SQLite file, text, random bytes)
    Damaged,       // ours, but its contents fail their checks
    TooNew,        // written by a newer format version than this program knows
    Tampered,      // protected, and rows were removed, rolled back or renamed outside the program
    InUse,         // another running copy holds the file
    CannotAccess,  // cannot create, read or write (permissions, missing folder, a folder in the way)
    DiskFull,
    ReadOnly,
    NoSuchRecord, // a record number outside 1..N
    WriteFailed,  // any other failure of a write
    Replaced,       // the path names another file now (a sync tool renamed its version over it): nothing written
    ChangedOutside, // the file was written by another program while open: nothing written
};

// Cost of turning a password into a key. Stored in each protected file, so a file always opens
// with the parameters it was protected with; this only sets what new protection uses.
struct KeyDerivationCost {
    unsigned long long opsLimit;
    std::size_t memLimitBytes;
    static KeyDerivationCost shippedDefault(); // at least 64 MiB, about a quarter of a second here
    static KeyDerivationCost fastForTests();   // minimum cost, for test suites only
};

// The file format this program writes. Older formats still open; upgradeFormat() moves one on.
inline constexpr int kLedgerFormatVersion = 5;

// The tables a ledger of format 4 on keeps beside its records: what the user set up for the ledger
// (categories, their rules, budgets, recurring templates), and from format 5 on its accounts, the
// tombstones of deleted rows and the change counters of the computers that wrote it. Each row is
// a list of values like a record's, under an id of its own table; in a protected file each is
// sealed like a record, bound to its table and id, and counted in the ledger MAC.
enum class SideTable { Categories = 0, Rules = 1, Budgets = 2, Templates = 3, Accounts = 4, Tombstones = 5,
                       Installations = 6 };
inline constexpr int kSideTableCount = 7;
inline constexpr int kFirstFormatWithSideTables = 4;
// Format 5: the ledger's identity, every record's identity (the first value past its fields) and
// the three tables above.
inline constexpr int kFirstFormatWithIdentities = 5;
inline constexpr int kIdentityBytes = 16;
// The format a side table first appears in.
constexpr int SideTableFormat(SideTable table) {
    return int(table) >= int(SideTable::Accounts) ? kFirstFormatWithIdentities : kFirstFormatWithSideTables;
}

struct SideRow {
    std::int64_t id = 0; // from 1, unique within its table
    RecordValues values;
    QByteArray identity; // format 5 on (kIdentityBytes): the row's identity across copies
};

// One row written or removed: values present stores the row under id (a new id adds it, a known
// one replaces it); values absent removes the row with that id.
// In a file of format 5 a row keeps its identity, unless one is given; a new row without one
// gets a random one.
struct SideWrite {
    SideTable table = SideTable::Categories;
    std::int64_t id = 0;
    std::optional<RecordValues> values;
    QByteArray identity;
};

// Told now and then during a long job (records done so far, of total); for a progress bar.
using EngineProgress = std::function<void(qint64 done, qint64 total)>;

// The record-file database: one SQLite file per ledger, the current file.
// Records are numbered 1..N with no gaps; each also has a stable internal id that never changes.
// Every write is one durable transaction. A protected file keeps every value encrypted.
class RecordFileEngine {
public:
    explicit RecordFileEngine(KeyDerivationCost cost = KeyDerivationCost::shippedDefault());
    ~RecordFileEngine();
    RecordFileEngine(const RecordFileEngine&) = delete;
    RecordFileEngine& operator=(const RecordFileEngine&) = delete;

    // File-system query: the file name of the path if such a file exists, otherwise empty.
    QString findFile(const QString& path) const;
    // Creates a new, unprotected record file. Refuses to overwrite an existing file. A file of a
    // format with side tables starts with the seed rows in them.
    bool createFile(const QString& path, const QList<FieldDescriptor>& fields,
                    const QList<SideWrite>& seed = {});
    // Opens the file and makes it current; any file open before is closed first. A password
    // given for a file without one is ignored. A file that fails to open is left unchanged.
    bool openFile(const QString& path, const QString& password);
    // True when the file at path carries a password; false when unreadable or held by another
    // copy. Reads only, except that SQLite first rolls back a write that a crash left unfinished.
    bool isProtected(const QString& path) const;
    // Sets the current file's password; the empty text stores everything in the clear again.
    bool setPassword(const QString& password);
    // True when password opens the current file (the key check alone; nothing is closed).
    // A file without a password opens with any password, so then this is always true.
    bool verifyPassword(const QString& password) const;
    // Closes the current file and opens it again, read from the disk, with the key it is open
    // with: the check after a password change that the file opens with the new password, without
    // deriving that key a second time (the key is the same, as the salt and settings are).
    bool reopenFile();
    void closeCurrentFile();
    void closeAllFiles();

    bool isOpen() const;
    QString currentPath() const;
    // True when the current file still has an older format. The caller backs the file up and
    // then calls upgradeFormat(), which moves it to today's format in one transaction (in a
    // protected file every record is sealed again, about as long as a password change).
    bool formatUpgradeDue() const;
    // A move that gives the file side tables fills those it creates with their seed rows, in the
    // same transaction. The move to format 5 gives the ledger an identity and every record one,
    // both derived from the file (its salt, its oldest record, each record's stable id), so that
    // two copies of one ledger moved on two computers agree.
    bool upgradeFormat(const EngineProgress& progress = {}, const QList<SideWrite>& seed = {});
    // True when the current file carries a password.
    bool isCurrentProtected() const;

    // Reads of the open file: pure reads of the engine's copy that neither change nor report
    // anything, so a reader off the GUI thread may make them while the GUI thread reads too (as
    // long as no write, open or close runs meanwhile). fieldCount and recordCount are 0 when no
    // file is open.
    int fieldCount() const;
    QString fieldName(int index) const; // index from 1; empty when out of range
    int recordCount() const;
    // Every value of record `number` (from 1), in field order; an absent value is a null byte
    // array, unlike a stored empty one. (From format 5 on a record is stored with every field, its
    // annex behind them, so a value written short reads back empty.) Nothing when there is no such record or no file open.
    std::optional<RecordValues> readRecord(int number) const;
    // The bulk read for filling and drawing a list: every value of record `number` at once, in
    // field order (an absent value reads as empty), as views into the engine's own copy of the
    // file, so nothing is copied. The views stay valid until the next write, open or close.
    // After a close it still reads what the closed file held, until the next open: a list drawn
    // from it keeps showing what it showed. False when there is no such record.
    bool recordValueViews(int number, QList<QByteArrayView>& values) const;

    // Format 5 on: the ledger's identity (random at creation, kept by copies and backups; in the
    // clear, and in a protected file covered by the ledger MAC). Empty for older formats.
    QByteArray ledgerIdentity() const;
    // The identity of a file that is not open, read without a key and without writing; false when
    // it is no ledger of ours or has none yet (an older format).
    static bool readLedgerIdentity(const QString& path, QByteArray& identity);
    // Format 5 on, the values a record carries past its fields: first its identity (kIdentityBytes,
    // given by the writer or made at random when a record is appended without one), then whatever
    // the ledger keeps about the record. Empty for older formats or no such record.
    RecordValues recordAnnex(int number) const;
    QByteArray recordIdentity(int number) const;
    // A new random identity, for a writer that gives a record its annex itself.
    static QByteArray newIdentity();

    // Writes: each one durable transaction; false with lastError() when it fails, and then the
    // file and the copy are as they were. Values past the fields are a record's annex (format 5):
    // a write that gives none keeps the record's own.
    bool appendRecord(const RecordValues& values);
    // Appends all records in one transaction: either every one is stored or none is.
    bool appendRecords(const QList<RecordValues>& records);
    // Replaces every value of record `number`.
    bool writeRecord(int number, const RecordValues& values);
    // Removes these records in one transaction (a number given twice counts once); the records
    // after them close up, their order kept. A number out of range changes nothing.
    bool removeRecords(const QList<int>& numbers);

    // The side tables: present from format 4 on (false for an older file, which has none until it
    // is moved on). Rows of a table in id order; pure reads, like the records'.
    bool hasSideTables() const;
    QList<SideRow> sideRows(SideTable table) const;
    // An id no row of the table has had in this run or holds now: for a new row.
    std::int64_t newSideId(SideTable table);
    // The side writes and the appended records in one transaction: all of them or none. Refused
    // (WriteFailed) with side writes in a file without side tables.
    bool writeSide(const QList<SideWrite>& writes, const QList<RecordValues>& appended = {});
    // Every kind of change in one transaction: side rows, records rewritten (by number, as
    // writeRecord), removed (by number, as removeRecords) and appended.
    struct RecordChanges {
        QList<RecordValues> appended;
        QList<std::pair<int, RecordValues>> rewritten;
        QList<int> removed;
    };
    bool writeChanges(const QList<SideWrite>& writes, const RecordChanges& records);

    // True when the current file's path still names the file the engine holds and no other
    // program wrote to it since the engine last read or wrote it; otherwise false with lastError()
    // Replaced or ChangedOutside. Every write and backupTo check this first and write nothing
    // into the file when it fails.
    bool checkUnchanged() const;
    // After a change was refused that way: the engine's own version of the ledger (every record
    // and side row as the engine holds them, under the same protection) saved as a new file at
    // copyPath, with change applied to it first (on an engine that has the copy open), made
    // complete under a temporary name, flushed and renamed, its folder synced. Refuses to
    // overwrite a file; false (lastError) when the copy or the change fails, and then no copy.
    bool saveOwnCopy(const QString& copyPath, const std::function<bool(RecordFileEngine&)>& change = {});

    // PRAGMA integrity_check on the current file; true when SQLite reports "ok".
    bool checkIntegrity() const;
    // Copies the current file, as it stands, to a new file at destinationPath (SQLite's online
    // backup). The copy keeps the protection of the original. Refuses to overwrite a file.
    bool backupTo(const QString& destinationPath);

    // True when the file at path begins as one of our record files (SQLite, our application id).
    // Reads the header only.
    static bool looksLikeLedgerFile(const QString& path);
    // Reads a ledger file's protection salt (empty: stored in the clear) without deriving a key
    // and without writing; false when the file cannot be read as a ledger of ours. Two files
    // under the same salt open with the same password (record_file_peek.cpp).
    static bool readProtectionSalt(const QString& path, QByteArray& salt);
    // The current file's salt, empty when it is in the clear or nothing is open.
    QByteArray currentProtectionSalt() const;
    // What a new password's key costs with this engine: another engine sealing a file beside the
    // current one uses the same.
    KeyDerivationCost keyDerivationCost() const;
    // Makes the names in a folder durable (a new, renamed or deleted file survives a power cut).
    bool flushFolder(const QString& folderPath) const;

    // For tests only: the SQLite VFS every connection goes through (empty: SQLite's default)
    // and the synchronous level the current file is written with (the program uses EXTRA).
    void setStorageForTests(const QByteArray& vfsName, const QByteArray& synchronous = "EXTRA");
    // For tests only: files this engine creates or protects get this older format version, as an
    // older program wrote them. And a setting of the open connection as SQLite reports it, read
    // only: synchronous, journal_mode, locking_mode or secure_delete (empty for anything else).
    void setWriteFormatForTests(int version);
    QByteArray connectionSettingForTests(const QByteArray& pragma) const;

    EngineError lastError() const;
    QString lastErrorDetail() const; // technical detail (SQLite's message), for diagnostics

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
