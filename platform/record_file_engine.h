#pragma once

#include "platform/field_types.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <memory>

// Why an engine request failed. The ledger layer turns these into messages for the user.
enum class EngineError {
    None,
    NoFileOpen,    // a request arrived while no file is open
    WrongPassword, // the key check failed
    NotLedger,     // not a record file of ours (foreign SQLite file, text, random bytes)
    Damaged,       // ours, but its contents fail their checks
    TooNew,        // written by a newer format version than this program knows
    InUse,         // another running copy holds the file
    CannotAccess,  // cannot create, read or write (permissions, missing folder, a folder in the way)
    DiskFull,
    ReadOnly,
    NoSuchRecord, // goToRecord outside 1..N, or no current record
    WriteFailed,  // any other failure of a write
};

// Cost of turning a password into a key. Stored in each protected file, so a file always opens
// with the parameters it was protected with; this only sets what new protection uses.
struct KeyDerivationCost {
    unsigned long long opsLimit;
    std::size_t memLimitBytes;
    static KeyDerivationCost shippedDefault(); // at least 64 MiB, about a quarter of a second here
    static KeyDerivationCost fastForTests();   // minimum cost, for test suites only
};

// The record-file database: one SQLite file per ledger, a current file and in it a current record.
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
    // Creates a new, unprotected record file. Refuses to overwrite an existing file.
    bool createFile(const QString& path, const QList<FieldDescriptor>& fields);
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
    void closeCurrentFile();
    void closeAllFiles();

    bool isOpen() const;
    QString currentPath() const;

    int fieldCount() const;
    QString fieldName(int index) const; // index from 1; empty when out of range
    int recordCount() const;
    bool goToRecord(int number);
    int currentRecordNumber() const; // 0 when there is no current record
    FieldValue readField(int index) const;
    bool appendRecord(const RecordValues& values);
    bool writeRecord(const RecordValues& values);
    bool markDeleted();
    bool isMarkedDeleted() const;
    bool purgeDeleted();

    // Bulk read for filling a list: every value of record `number` at once, in field order (an
    // absent value reads as empty), as views into the engine's own copy of the file, so nothing
    // is copied. The views stay valid until the next write, purge, password change or close.
    // Does not change the current record. False when there is no such record.
    bool recordValueViews(int number, QList<QByteArrayView>& values) const;

    // PRAGMA integrity_check on the current file; true when SQLite reports "ok".
    bool checkIntegrity() const;
    // Copies the current file, as it stands, to a new file at destinationPath (SQLite's online
    // backup). The copy keeps the protection of the original. Refuses to overwrite a file.
    bool backupTo(const QString& destinationPath);

    EngineError lastError() const;
    QString lastErrorDetail() const; // technical detail (SQLite's message), for diagnostics

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
