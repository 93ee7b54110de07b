#pragma once

// The SQLite side of a ledger file: what each format version looks like (the meta helper), a
// connection opened and configured in one place, the schema check and the time limit of an
// open, and the header test that tells a damaged ledger from a foreign file.

#include "platform/record_file_engine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct sqlite3;

namespace ledgerfile {

// Format versions: files of every version from the oldest readable one up to the current one
// open; newer ones are refused as too new.
struct LedgerFormat {
    static constexpr const char* kMagic = "Orvandel ledger";
    static constexpr std::int64_t kCurrent = kLedgerFormatVersion;
    static constexpr std::int64_t kOldestReadable = 1;
    static constexpr std::int32_t kApplicationId = 0x4F52564C; // "ORVL"
    // The tables of format 1, and what format 2 adds. Format 3 has the tables of format 2 (it
    // seals the records anew), so a file's tables name the version of its tables only.
    static const char* const kSchemaV1;
    static const char* const kSchemaV2Addition;
    static constexpr int kNewestTables = 2;
    static constexpr int tablesOf(std::int64_t formatVersion) { return formatVersion >= 2 ? 2 : 1; }
};

// A connection, closed with the object. Opened with everything a hostile file could use
// switched off: no triggers, no views, no functions from the schema, no writes to the schema.
class LedgerDatabase {
public:
    LedgerDatabase() = default;
    ~LedgerDatabase() { close(); }
    LedgerDatabase(const LedgerDatabase&) = delete;
    LedgerDatabase& operator=(const LedgerDatabase&) = delete;

    int open(const QString& path, int flags, const QByteArray& vfs);
    // synchronous: OFF, NORMAL, FULL or EXTRA. exclusive: keep every lock until closed.
    int configure(const QByteArray& synchronous, bool exclusive, bool secureDelete);
    int close();
    sqlite3* handle() const { return m_db; }
    operator sqlite3*() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

QByteArray sqlitePath(const QString& path);

// Sorted (type, name, table, sql) of every schema object.
using SchemaRows = std::vector<std::array<QByteArray, 4>>;
int readSchema(sqlite3* db, SchemaRows& rows);
// The version of the tables the file has (LedgerFormat::tablesOf), or 0 when they are not ours.
int schemaVersion(const SchemaRows& rows);

// Ends any query of an open that runs past the time limit, so no file can hang start-up.
class OpenDeadline {
public:
    explicit OpenDeadline(sqlite3* db);
    ~OpenDeadline();
    OpenDeadline(const OpenDeadline&) = delete;
    OpenDeadline& operator=(const OpenDeadline&) = delete;

private:
    static int expired(void* self);
    sqlite3* m_db;
    QElapsedTimer m_timer;
};

// Creates an empty file readable by its owner only; SQLite gives its journals the same mode.
bool createPrivateFile(const QString& path);
// When the open fails on the file's structure: was it ever a ledger of ours? Reads the SQLite
// header only. Damaged for a file of ours (or empty, or cut short), otherwise not a ledger.
EngineError classifyBadFile(const QString& path);

} // namespace ledgerfile
