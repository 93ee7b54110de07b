#pragma once

#include "platform/engine/sql_connection.h"

#include <QByteArray>
#include <cstdint>

struct sqlite3_stmt;

namespace ledgerfile {

// A prepared statement that finalizes itself. One that failed to prepare stays inert: every
// call returns false or a default, so a caller checks ok() or the result of step() once and is
// never handed a dangling handle. Parameters are always bound, never pasted into the SQL.
class SqliteStatement {
public:
    SqliteStatement(SqlConnection& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    int resultCode() const { return m_rc; } // last SQLite result code (extended)

    // Parameter indices from 1, as SQLite counts them.
    bool bindInt(int index, std::int64_t value);
    bool bindBlob(int index, const void* data, std::size_t size);
    bool bindBlob(int index, const QByteArray& bytes) {
        return bindBlob(index, bytes.constData(), bytes.size());
    }
    bool bindText(int index, const char* utf8);
    bool bindNull(int index);

    // True while a row is available; false at the end or on an error (see done()).
    bool step();
    // True when the last step() ran the statement to completion without an error.
    bool done() const { return m_rc == 101 /* SQLITE_DONE */; }
    // Runs a statement that yields no rows; true on success.
    bool run();
    void reset();

    // Result columns from 0.
    bool isNull(int column) const;
    std::int64_t columnInt(int column) const;
    const unsigned char* columnBlob(int column, int* size) const;
    QByteArray columnBytes(int column) const;

private:
    SqlConnection& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = 0;
};

// One transaction: begun on construction, rolled back in the destructor unless committed.
class ScopedTransaction {
public:
    enum Kind { Deferred, Immediate, Exclusive };
    explicit ScopedTransaction(SqlConnection& db, Kind kind = Immediate);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    bool begun() const { return m_begun; }
    int resultCode() const { return m_rc; }
    bool commit();

private:
    SqlConnection& m_db;
    bool m_begun = false;
    bool m_done = false;
    int m_rc = 0;
};

} // namespace ledgerfile
