/*
 * SqliteStatement prepares one SQL text on a SqlConnection's handle and keeps the latest extended
 * result code in m_rc; when the prepare fails m_stmt stays null and every later call returns
 * false, 0 or an empty value. ScopedTransaction opens a transaction through SqlConnection::execute
 * and rolls it back from its destructor unless commit() succeeded.
 */
#include "platform/engine/sqlite_statement.h"

#include <sqlite3.h>

namespace ledgerfile {

SqliteStatement::SqliteStatement(SqlConnection& db, const char* sql) : m_db(db) {
    if (!db.m_db) {
        m_rc = SQLITE_MISUSE;
        return;
    }
    // Only the first statement of sql is compiled; with a null tail pointer any further text is
    // ignored.
    m_rc = sqlite3_prepare_v2(db.m_db, sql, -1, &m_stmt, nullptr);
    if (m_rc != SQLITE_OK) {
        m_rc = sqlite3_extended_errcode(db.m_db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

bool SqliteStatement::bindInt(int index, std::int64_t value) {
    return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindBlob(int index, const void* data, std::size_t size) {
    if (!m_stmt)
        return false;
    // A zero-length blob must still be a blob, not NULL: SQLite binds NULL for a null pointer.
    static const char kEmpty = 0;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so data need not outlive the call.
    return sqlite3_bind_blob64(m_stmt, index, size ? data : &kEmpty, size, SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::bindText(int index, const char* utf8) {
    return m_stmt && sqlite3_bind_text(m_stmt, index, utf8, -1, SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::bindNull(int index) {
    return m_stmt && sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

bool SqliteStatement::step() {
    if (!m_stmt)
        return false;
    m_rc = sqlite3_step(m_stmt);
    if (m_rc == SQLITE_ROW)
        return true;
    if (m_rc != SQLITE_DONE)
        m_rc = sqlite3_extended_errcode(m_db.m_db);
    return false;
}

bool SqliteStatement::run() {
    if (!m_stmt)
        return false;
    // Rows the statement yields are dropped; the loop ends at SQLITE_DONE or at the first error,
    // which done() then tells apart.
    while (step()) {
    }
    return done();
}

void SqliteStatement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        // Clearing bindings after the reset makes any parameter not bound again NULL rather than
        // the previous run's value.
        sqlite3_clear_bindings(m_stmt);
    }
}

bool SqliteStatement::isNull(int column) const {
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInt(int column) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

const unsigned char* SqliteStatement::columnBlob(int column, int* size) const {
    if (!m_stmt) {
        *size = 0;
        return nullptr;
    }
    const void* data = sqlite3_column_blob(m_stmt, column);
    *size = sqlite3_column_bytes(m_stmt, column);
    return static_cast<const unsigned char*>(data);
}

QByteArray SqliteStatement::columnBytes(int column) const {
    int size = 0;
    const unsigned char* data = columnBlob(column, &size);
    if (!data)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(data), size);
}

ScopedTransaction::ScopedTransaction(SqlConnection& db, Kind kind) : m_db(db) {
    // Deferred runs plain BEGIN, which takes no lock until the first read or write.
    const char* sql = kind == Exclusive ? "BEGIN EXCLUSIVE" : kind == Immediate ? "BEGIN IMMEDIATE" : "BEGIN";
    m_rc = db.execute(sql);
    m_begun = m_rc == SQLITE_OK;
}

ScopedTransaction::~ScopedTransaction() {
    if (m_begun && !m_done)
        m_db.execute("ROLLBACK");
}

bool ScopedTransaction::commit() {
    if (!m_begun || m_done)
        return false;
    m_rc = m_db.execute("COMMIT");
    if (m_rc == SQLITE_OK) {
        m_done = true;
        return true;
    }
    // A failed COMMIT leaves the transaction open; the destructor rolls it back.
    return false;
}

} // namespace ledgerfile
