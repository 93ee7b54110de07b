/*
 * Holds the SQL of the ledger tables and the raw-handle helpers around it: LedgerDatabase opens
 * and hardens a sqlite3 handle, readSchema and schemaVersion compare a file's sqlite_schema rows
 * with rows produced from that SQL, OpenDeadline bounds how long queries may run, and
 * classifyBadFile reads a file's header to tell a damaged ledger from a foreign file. The
 * reference rows come from running kSchemaV1 and then kSchemaV2Addition in an in-memory database,
 * so a file matches only when SQLite stored exactly the objects this program creates.
 */
#include "platform/ledger_database.h"

#include "platform/sqlite_statement.h"

#include <QDir>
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

namespace {

// No query of an open may run longer: no file can hang start-up.
#ifdef ORVANDEL_FUZZING
constexpr qint64 kOpenTimeLimitMs = 2000;
#else
constexpr qint64 kOpenTimeLimitMs = 30000;
#endif

// The tables this program creates, of versions 1 and 2, built once in a memory database.
const SchemaRows& expectedSchema(int version) {
    // Built once, on the first call; if any step fails the later entries stay empty, and an empty
    // entry never matches because schemaVersion rejects empty rows.
    static const std::array<SchemaRows, 2> schemas = [] {
        std::array<SchemaRows, 2> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqliteExec(db, LedgerFormat::kSchemaV1) == SQLITE_OK && readSchema(db, out[0]) == SQLITE_OK &&
            sqliteExec(db, LedgerFormat::kSchemaV2Addition) == SQLITE_OK)
            readSchema(db, out[1]);
        sqlite3_close(db);
        return out;
    }();
    // The version is clamped: 0 or below reads the version 1 rows, 3 or above the version 2 rows.
    return schemas[std::size_t(std::clamp(version, 1, 2) - 1)];
}

} // namespace

// A handle left by a failed sqlite3_open_v2 stays in m_db until close() or the destructor releases
// it.
int LedgerDatabase::open(const QString& path, int flags, const QByteArray& vfs) {
    close();
    const int rc =
        sqlite3_open_v2(sqlitePath(path).constData(), &m_db, flags, vfs.isEmpty() ? nullptr : vfs.constData());
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return SQLITE_OK;
}

int LedgerDatabase::configure(const QByteArray& synchronous, bool exclusive, bool secureDelete) {
    const QByteArray sync = "PRAGMA synchronous=" + synchronous;
    int rc = exclusive ? sqliteExec(m_db, "PRAGMA locking_mode=EXCLUSIVE") : SQLITE_OK;
    if (rc == SQLITE_OK)
        rc = sqliteExec(m_db, sync.constData());
    if (rc == SQLITE_OK && secureDelete)
        rc = sqliteExec(m_db, "PRAGMA secure_delete=ON");
    // Held exclusively, SQLite keeps the rollback journal after each commit (header zeroed) with
    // the pages as they were; after a killed password change or a rolled-back hot journal those
    // can be entries in the clear beside a protected ledger. A limit of 0 empties it every time.
    if (rc == SQLITE_OK && exclusive)
        rc = sqliteExec(m_db, "PRAGMA journal_size_limit=0");
    return rc;
}

int LedgerDatabase::close() {
    const int rc = sqlite3_close(m_db);
    m_db = nullptr;
    return rc;
}

QByteArray sqlitePath(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8(); // SQLite's Windows layer reads UTF-8
#else
    return QFile::encodeName(path);
#endif
}

int readSchema(sqlite3* db, SchemaRows& rows) {
    rows.clear();
    // Ordering by type and name makes the rows of two databases with the same objects compare
    // equal element by element.
    SqliteStatement list(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (list.step())
        rows.push_back({list.columnBytes(0), list.columnBytes(1), list.columnBytes(2), list.columnBytes(3)});
    return list.done() ? SQLITE_OK : list.resultCode();
}

int schemaVersion(const SchemaRows& rows) {
    // Tries each table version from 1 up and returns the first whose rows equal the file's
    // exactly, so any extra or changed object gives 0.
    for (int version = 1; version <= LedgerFormat::kNewestTables; ++version)
        if (!rows.empty() && rows == expectedSchema(version))
            return version;
    return 0;
}

OpenDeadline::OpenDeadline(sqlite3* db) : m_db(db) {
    m_timer.start();
    // The handler runs about every 10000 virtual machine instructions; returning 1 interrupts the
    // current statement.
    sqlite3_progress_handler(db, 10000, &OpenDeadline::expired, this);
}

OpenDeadline::~OpenDeadline() {
    // An interval of 0 removes the handler from the connection.
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int OpenDeadline::expired(void* self) {
    return static_cast<OpenDeadline*>(self)->m_timer.elapsed() > kOpenTimeLimitMs ? 1 : 0;
}

bool createPrivateFile(const QString& path) {
    QFile f(path);
    // NewOnly fails when a file already exists at path; the owner read and write permissions are
    // applied as the file is created.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

EngineError classifyBadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return EngineError::CannotAccess;
    const QByteArray head = f.read(100);
    if (head.isEmpty())
        return EngineError::Damaged; // an empty file: what an interrupted copy leaves behind
    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    // Only the bytes present are compared with the 16-byte magic: a 5-byte file holding "SQLit"
    // passes and is then Damaged for being short, while one starting with any other byte is
    // NotLedger.
    if (!head.startsWith(sqliteMagic.left(std::min<qsizetype>(head.size(), 16))))
        return EngineError::NotLedger;
    // The application id sits at offsets 68 to 71 of SQLite's 100-byte header, so a header that
    // stops before byte 72 cannot show it.
    if (head.size() < 72)
        return EngineError::Damaged;
    const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
    // Big-endian, as SQLite stores it: bytes 00 00 01 02 give 258.
    const std::int32_t appId = std::int32_t(std::uint32_t(h[68]) << 24 | std::uint32_t(h[69]) << 16 |
                                            std::uint32_t(h[70]) << 8 | std::uint32_t(h[71]));
    return appId == LedgerFormat::kApplicationId ? EngineError::Damaged : EngineError::NotLedger;
}

} // namespace ledgerfile
