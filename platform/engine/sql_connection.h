#pragma once

// The one way to a SQLite file: a connection opened and configured in one call, the statements
// and transactions that run on it, and the time limit of an open. The handle never leaves these
// classes, so every connection carries the same switches against a hostile file.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>

struct sqlite3;

namespace ledgerfile {

class OpenDeadline;

// A connection, closed with the object. Every one is opened with everything a hostile file could
// use switched off: no triggers, no views, no functions from the schema, no writes to the schema.
class SqlConnection {
public:
    enum class Access { ReadOnly, ReadWrite, Memory };
    struct Options {
        Access access = Access::ReadWrite; // never creates a file: a missing one is an error
        QByteArray vfs;                    // empty: SQLite's default
        QByteArray synchronous;            // OFF, NORMAL, FULL or EXTRA; empty: left as it is
        bool exclusive = false;            // keep every lock until closed
        bool secureDelete = false;         // zero freed space
        bool journalDelete = false;        // rollback journal, deleted after each commit
    };

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens and configures; any connection open before is closed first. Returns the SQLite result
    // code (extended); on failure nothing stays open. A setting may read the schema, so a file's
    // own faults can show here already.
    int open(const QString& path, const Options& options);
    int close();
    bool isOpen() const { return m_db != nullptr; }
    explicit operator bool() const { return isOpen(); }

    // Runs one SQL text without parameters (pragmas, schema). Returns the SQLite result code.
    int execute(const char* sql);
    // Rows changed by the last statement; true when the file is open read-only.
    int changes() const;
    bool isReadOnly() const;
    // SQLite's message for the last failure, or for rc when nothing is open.
    QString errorMessage(int rc) const;
    // The main file's size and first bytes, through the connection's own file: opening the file a
    // second time and closing it would drop the locks the connection holds (POSIX locks belong to
    // the process). False when they cannot be read.
    bool readMainFile(std::int64_t& size, unsigned char* head, int headBytes) const;
    // 1 when the main file's path no longer names the file this connection holds (another file
    // was renamed over it, or it was deleted), 0 when it does, -1 when SQLite's file layer cannot
    // tell. Opens nothing, so the locks the connection holds stay.
    int mainFileMoved() const;
    // Exchanges the files two connections hold (for writing a copy with the steps of the open one).
    void swap(SqlConnection& other) noexcept;
    // Deletes the rollback journal beside the main file when this connection has it not open.
    // Only for a connection that holds the file's write lock and has read it: SQLite has then
    // rolled back a hot journal, so one still there counts for nothing. Returns the result code.
    int removeUnusedJournal();
    // Copies the whole database into dest (SQLite's online backup). Returns the result code.
    int copyInto(SqlConnection& dest);

private:
    friend class SqliteStatement;
    friend class ScopedTransaction;
    friend class OpenDeadline;
    int configure(const Options& options);
    void watch();

    sqlite3* m_db = nullptr;
    OpenDeadline* m_deadline = nullptr;
};

// While it lives, ends any query on the connection that runs past the time limit, so no file can
// hang start-up. Made before the open, it covers the open's own settings too.
class OpenDeadline {
public:
    static const qint64 kOpenTimeLimitMs;
    explicit OpenDeadline(SqlConnection& db, qint64 limitMs = kOpenTimeLimitMs);
    ~OpenDeadline();
    OpenDeadline(const OpenDeadline&) = delete;
    OpenDeadline& operator=(const OpenDeadline&) = delete;

private:
    friend class SqlConnection;
    static int expired(void* self);
    SqlConnection& m_db;
    qint64 m_limitMs;
    QElapsedTimer m_timer;
};

// The path as SQLite's file layer spells it.
QByteArray sqlitePath(const QString& path);
// Deletes a file through the VFS with its sync flag, which makes its folder durable where the
// platform needs that. False when the VFS is unknown or the delete fails.
bool deleteFileSynced(const QByteArray& vfs, const QString& path);

} // namespace ledgerfile
