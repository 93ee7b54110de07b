/*
 * Holds the SQL of each tables version and maps side tables to their names. A file's tables are
 * recognized by comparing its sqlite_schema rows with the rows that the same SQL yields in a
 * memory database. The file also creates a new file readable only by its owner. A file that failed
 * to open is sorted by its SQLite header into inaccessible, damaged or not a ledger.
 */
#include "platform/engine/ledger_database.h"

#include "platform/engine/sqlite_statement.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace ledgerfile {

const char* const LedgerFormat::kSchemaV1 =
    "CREATE TABLE meta(magic TEXT NOT NULL, format_version INTEGER NOT NULL,"
    " salt BLOB, opslimit INTEGER, memlimit INTEGER, key_check BLOB);"
    "CREATE TABLE fields(position INTEGER PRIMARY KEY, name BLOB NOT NULL,"
    " type INTEGER NOT NULL, max_length INTEGER NOT NULL);"
    "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " deleted INTEGER NOT NULL DEFAULT 0, data BLOB NOT NULL);";
const char* const LedgerFormat::kSchemaV2Addition =
    "CREATE TABLE ledger_mac(write_counter INTEGER NOT NULL, mac BLOB NOT NULL);";

// This addition makes tables version 3, since the schemas array counts the additions in order.
const char* const LedgerFormat::kSchemaV4Addition =
    "CREATE TABLE categories(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE category_rules(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE budgets(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE templates(id INTEGER PRIMARY KEY, data BLOB NOT NULL);";

const char* const LedgerFormat::kSchemaV5Addition =
    "CREATE TABLE ledger_identity(identity BLOB NOT NULL);"
    "CREATE TABLE accounts(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE tombstones(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE installations(id INTEGER PRIMARY KEY, data BLOB NOT NULL);";

// Templates breaks out to the final return, so any value outside the enum also gets "templates".
const char* LedgerFormat::sideTableName(SideTable table) {
    switch (table) {
    case SideTable::Accounts:
        return "accounts";
    case SideTable::Tombstones:
        return "tombstones";
    case SideTable::Installations:
        return "installations";
    case SideTable::Categories:
        return "categories";
    case SideTable::Rules:
        return "category_rules";
    case SideTable::Budgets:
        return "budgets";
    case SideTable::Templates:
        break;
    }
    return "templates";
}

namespace {

// The tables this program creates, of each tables version, built once in a memory database.
const SchemaRows& expectedSchema(int version) {
    // The && chain stops at the first failing step, and every later version's rows then stay
    // empty.
    static const std::array<SchemaRows, LedgerFormat::kNewestTables> schemas = [] {
        std::array<SchemaRows, LedgerFormat::kNewestTables> out;
        SqlConnection db;
        SqlConnection::Options memory;
        memory.access = SqlConnection::Access::Memory;
        if (db.open(QString(), memory) == SQLITE_OK && db.execute(LedgerFormat::kSchemaV1) == SQLITE_OK &&
            readSchema(db, out[0]) == SQLITE_OK && db.execute(LedgerFormat::kSchemaV2Addition) == SQLITE_OK &&
            readSchema(db, out[1]) == SQLITE_OK && db.execute(LedgerFormat::kSchemaV4Addition) == SQLITE_OK &&
            readSchema(db, out[2]) == SQLITE_OK && db.execute(LedgerFormat::kSchemaV5Addition) == SQLITE_OK)
            readSchema(db, out[3]);
        return out;
    }();
    // Out-of-range versions are clamped, so 0 reads version 1 and anything above the newest reads
    // the newest.
    return schemas[std::size_t(std::clamp(version, 1, LedgerFormat::kNewestTables) - 1)];
}

} // namespace

int readSchema(SqlConnection& db, SchemaRows& rows) {
    rows.clear();
    // Both sides are read in the same order, so list equality ignores creation order. The sql text
    // is compared too, so an altered column or an added index matches no version.
    SqliteStatement list(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (list.step())
        rows.push_back({list.columnBytes(0), list.columnBytes(1), list.columnBytes(2), list.columnBytes(3)});
    return list.done() ? SQLITE_OK : list.resultCode();
}

int schemaVersion(const SchemaRows& rows) {
    for (int version = 1; version <= LedgerFormat::kNewestTables; ++version)
        if (!rows.empty() && rows == expectedSchema(version))
            return version;
    return 0;
}

bool createPrivateFile(const QString& path) {
    QFile f(path);
    // NewOnly fails if the path already exists, and the owner-only permissions apply only at
    // creation.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

EngineError classifyBadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return EngineError::CannotAccess;
    // The SQLite header fills the first 100 bytes of the file.
    const QByteArray head = f.read(100);
    if (head.isEmpty())
        return EngineError::Damaged; // an empty file: what an interrupted copy leaves behind
    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    // A file shorter than the magic is compared only over its own length. For example, ten bytes
    // "SQLite for" still match and fall to the size check as Damaged.
    if (!head.startsWith(sqliteMagic.left(std::min<qsizetype>(head.size(), 16))))
        return EngineError::NotLedger;
    if (head.size() < 72)
        return EngineError::Damaged;
    const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
    // Bytes 68 to 71 of the SQLite header hold the big-endian application id. A match means a
    // ledger that could not be read, and any other value means a foreign SQLite file.
    const std::int32_t appId = std::int32_t(std::uint32_t(h[68]) << 24 | std::uint32_t(h[69]) << 16 |
                                            std::uint32_t(h[70]) << 8 | std::uint32_t(h[71]));
    return appId == LedgerFormat::kApplicationId ? EngineError::Damaged : EngineError::NotLedger;
}

} // namespace ledgerfile
