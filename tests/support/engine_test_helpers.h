#pragma once

// Small helpers shared by the engine tests (header only, so the test support library needs no
// change): the ledger's five fields, GB18030 bytes, whole-file reads and a child process with
// a pipe back to the test.

#include "platform/engine/record_file_engine.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace enginetest {

inline QList<FieldDescriptor> ledgerFields() {
    return {{QStringLiteral("发生时间"), kByteStringField, 20},
            {QStringLiteral("收支类别"), kByteStringField, 20},
            {QStringLiteral("原因"), kByteStringField, 20},
            {QStringLiteral("金额"), kByteStringField, 20},
            {QStringLiteral("备注"), kByteStringField, 20}};
}

inline QByteArray gb(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

inline RecordValues entry(const QString& date, const QString& category, const QString& reason,
                          const QString& amount, const QString& remark) {
    return {gb(date), gb(category), gb(reason), gb(amount), gb(remark)};
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// SQLite run directly on a closed file, for building bad ledgers.
inline bool execSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The data column of one record as stored, read with SQLite directly.
inline QByteArray storedBlob(const QString& path, qint64 id) {
    sqlite3* db = nullptr;
    QByteArray out;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT data FROM records WHERE id = ?", -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, id);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                             sqlite3_column_bytes(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Every value of every record, in record order.
inline QList<RecordValues> allRecords(RecordFileEngine& engine) {
    QList<RecordValues> out;
    const int n = engine.recordCount();
    for (int r = 1; r <= n; ++r)
        out.append(engine.readRecord(r).value_or(RecordValues()));
    return out;
}

// One field of every record, in record order, as text (GB18030 in the file).
inline QStringList fieldTexts(RecordFileEngine& engine, int field = 3) {
    QStringList out;
    for (int r = 1; r <= engine.recordCount(); ++r) {
        QStringDecoder decoder("GB18030");
        out << QString(decoder.decode(engine.readRecord(r).value_or(RecordValues()).value(field - 1)));
    }
    return out;
}

// What someone with an older copy (backup) of a ledger but without its password can do to undo
// a format move: copy every meta value and the ledger MAC row of the copy into the ledger, set
// the copy's format, drop the tables the copy lacks, and delete the record with deleteId.
#ifdef ORVANDEL_TEST_DATA
// A writable copy of a fixture file at path; path itself, or empty when the copy failed.
inline QString copyOfFixture(const QString& name, const QString& path) {
    return QFile::copy(QStringLiteral(ORVANDEL_TEST_DATA "/") + name, path) &&
                   QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
               ? path
               : QString();
}
#endif

// What setting a file back to format 4 takes besides its meta: the tables of format 5 gone.
inline QByteArray dropFormat5Tables() {
    return "DROP TABLE IF EXISTS ledger_identity; DROP TABLE IF EXISTS accounts;"
           "DROP TABLE IF EXISTS tombstones; DROP TABLE IF EXISTS installations;";
}

// What setting a file back to a format before 4 takes besides its meta: the newer tables gone.
inline QByteArray dropSideTables() {
    return "DROP TABLE IF EXISTS categories; DROP TABLE IF EXISTS category_rules;"
           "DROP TABLE IF EXISTS budgets; DROP TABLE IF EXISTS templates;" +
           dropFormat5Tables();
}

inline bool setBackToOlderCopy(const QString& path, const QString& olderCopy, qint64 deleteId) {
    const bool olderHasMac = execSql(olderCopy, "SELECT 1 FROM ledger_mac LIMIT 0");
    QByteArray sql = "ATTACH '" + QFile::encodeName(olderCopy).replace('\'', "''") + "' AS old;"
                     "DELETE FROM meta; INSERT INTO meta SELECT * FROM old.meta;";
    sql += olderHasMac ? "DELETE FROM ledger_mac; INSERT INTO ledger_mac SELECT * FROM old.ledger_mac;"
                       : "DROP TABLE ledger_mac;";
    sql += "DELETE FROM records WHERE id = " + QByteArray::number(deleteId) + ";";
    sql += dropSideTables();
    return execSql(path, sql.constData());
}

// One column of the meta row as stored.
inline QByteArray metaValue(const QString& path, const char* column) {
    sqlite3* db = nullptr;
    QByteArray out;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QByteArray("SELECT ") + column + " FROM meta";
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// The permission bits of a file or folder (0 when it cannot be read).
inline mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A forked child process with pipes both ways. The child runs `body` and _exits with its
// result; it must not touch the parent's open SQLite connections (have none open at fork).
struct Child {
    pid_t pid = -1;
    int toChild = -1;   // parent writes
    int fromChild = -1; // parent reads

    template <typename Body> bool start(Body body) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            return false;
        pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            const int code = body(down[0], up[1]);
            _exit(code);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild = down[1];
        fromChild = up[0];
        return true;
    }
    bool send(char c) const { return ::write(toChild, &c, 1) == 1; }
    // Reads one byte; returns -1 at end of file.
    int receive() const {
        char c = 0;
        return ::read(fromChild, &c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
    }
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        finish();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void finish() {
        if (toChild >= 0)
            ::close(toChild);
        if (fromChild >= 0)
            ::close(fromChild);
        toChild = fromChild = -1;
        pid = -1;
    }
};

inline bool sendByte(int fd, char c) {
    return ::write(fd, &c, 1) == 1;
}
inline int receiveByte(int fd) {
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
}

} // namespace enginetest
