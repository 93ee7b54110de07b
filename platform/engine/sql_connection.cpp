#include "platform/engine/sql_connection.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <utility>

#ifdef Q_OS_WIN
#include "platform/engine/file_identity.h"
#include <windows.h>
#endif

namespace ledgerfile {

namespace {

// ReadWrite and Memory both map to SQLITE_OPEN_READWRITE, and SQLITE_OPEN_CREATE is never passed,
// so a path that names no file makes the open fail.
int openFlags(SqlConnection::Access access) {
    return access == SqlConnection::Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
}

bool knownLevel(const QByteArray& level) {
    return level == "OFF" || level == "NORMAL" || level == "FULL" || level == "EXTRA";
}

} // namespace

// No query of an open may run longer: no file can hang start-up.
#ifdef ORVANDEL_FUZZING
const qint64 OpenDeadline::kOpenTimeLimitMs = 2000;
#else
const qint64 OpenDeadline::kOpenTimeLimitMs = 30000;
#endif

SqlConnection::~SqlConnection() {
    close();
}

// sqlite3_open_v2 can fill m_db even when the open fails, which is why the error code is read from
// it and close() runs on every failure path.
int SqlConnection::open(const QString& path, const Options& options) {
    close();
    const QByteArray name = options.access == Access::Memory ? QByteArray(":memory:") : sqlitePath(path);
    int rc = sqlite3_open_v2(name.constData(), &m_db, openFlags(options.access),
                             options.vfs.isEmpty() ? nullptr : options.vfs.constData());
    if (rc == SQLITE_OK)
        rc = configure(options);
    else if (m_db)
        rc = sqlite3_extended_errcode(m_db);
    if (rc != SQLITE_OK)
        close();
    return rc;
}

int SqlConnection::configure(const Options& options) {
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    watch();
    if (!options.synchronous.isEmpty() && !knownLevel(options.synchronous))
        return SQLITE_MISUSE;
    int rc = options.journalDelete ? execute("PRAGMA journal_mode=DELETE") : SQLITE_OK;
    if (rc == SQLITE_OK && options.exclusive)
        rc = execute("PRAGMA locking_mode=EXCLUSIVE");
    if (rc == SQLITE_OK && !options.synchronous.isEmpty())
        rc = execute(QByteArray("PRAGMA synchronous=" + options.synchronous).constData());
    if (rc == SQLITE_OK && options.secureDelete)
        rc = execute("PRAGMA secure_delete=ON");
    // Held exclusively, SQLite keeps the rollback journal after each commit (header zeroed) with
    // the pages as they were; after a killed password change or a rolled-back hot journal those
    // can be entries in the clear beside a protected ledger. A limit of 0 empties it every time.
    if (rc == SQLITE_OK && options.exclusive)
        rc = execute("PRAGMA journal_size_limit=0");
    return rc;
}

int SqlConnection::close() {
    const int rc = sqlite3_close(m_db);
    m_db = nullptr;
    return rc;
}

int SqlConnection::execute(const char* sql) {
    if (!m_db)
        return SQLITE_MISUSE;
    // No callback is given, so any rows the SQL yields are dropped; a text with several statements
    // runs them in order and stops at the first failure.
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(m_db);
}

int SqlConnection::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool SqlConnection::isReadOnly() const {
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

QString SqlConnection::errorMessage(int rc) const {
    return QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
}

bool SqlConnection::readMainFile(std::int64_t& size, unsigned char* head, int headBytes) const {
    sqlite3_file* file = nullptr;
    sqlite3_int64 bytes = 0;
    if (!m_db || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->xFileSize(file, &bytes) != SQLITE_OK)
        return false;
    size = bytes;
    // Reads headBytes from offset 0; by the VFS contract a file shorter than that yields
    // SQLITE_IOERR_SHORT_READ, so the result is false, though size was already written.
    return file->pMethods->xRead(file, head, headBytes, 0) == SQLITE_OK;
}

int SqlConnection::mainFileMoved() const {
    if (!m_db)
        return -1;
#ifdef Q_OS_WIN
    // SQLite's Windows layer does not answer HAS_MOVED: compare the volume and file index of its
    // own handle with what the path names now.
    HANDLE handle = nullptr;
    BY_HANDLE_FILE_INFORMATION held;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_WIN32_GET_HANDLE, &handle) != SQLITE_OK || !handle ||
        !GetFileInformationByHandle(handle, &held))
        return -1;
    const FileStamp named = StampOfPath(QString::fromUtf8(sqlite3_db_filename(m_db, "main")));
    const std::uint64_t index = (std::uint64_t(held.nFileIndexHigh) << 32) | held.nFileIndexLow;
    // A path that no longer resolves (named.valid false) counts as moved, as does a different
    // volume serial or file index.
    return named.valid && named.volume == held.dwVolumeSerialNumber && named.file == index ? 0 : 1;
#else
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return -1;
    return moved ? 1 : 0;
#endif
}

void SqlConnection::swap(SqlConnection& other) noexcept {
    std::swap(m_db, other.m_db);
}

int SqlConnection::removeUnusedJournal() {
    sqlite3_file* journal = nullptr;
    sqlite3_vfs* vfs = nullptr;
    if (!m_db || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK ||
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !journal || !vfs)
        return SQLITE_MISUSE;
    if (journal->pMethods) // in use: SQLite empties it itself
        return SQLITE_OK;
    const char* name = sqlite3_filename_journal(sqlite3_db_filename(m_db, "main"));
    int exists = 0;
    if (!name || vfs->xAccess(vfs, name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK)
        return SQLITE_IOERR;
    return exists ? vfs->xDelete(vfs, name, 1) : SQLITE_OK;
}

int SqlConnection::copyInto(SqlConnection& dest) {
    if (!m_db || !dest.m_db)
        return SQLITE_MISUSE;
    sqlite3_backup* backup = sqlite3_backup_init(dest.m_db, "main", m_db, "main");
    if (!backup)
        return sqlite3_extended_errcode(dest.m_db);
    // -1 copies every page in one step, so SQLITE_DONE is the only success; finish still runs
    // after a failed step to free the backup, and its code counts only when the step completed.
    const int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finish : rc;
}

void SqlConnection::watch() {
    if (m_db)
        sqlite3_progress_handler(m_db, 10000, m_deadline ? &OpenDeadline::expired : nullptr, m_deadline);
}

OpenDeadline::OpenDeadline(SqlConnection& db, qint64 limitMs) : m_db(db), m_limitMs(limitMs) {
    m_timer.start();
    // Registration comes before watch(): on a connection not yet open watch() does nothing, and
    // configure() installs the handler after the open.
    m_db.m_deadline = this;
    m_db.watch();
}

OpenDeadline::~OpenDeadline() {
    m_db.m_deadline = nullptr;
    m_db.watch();
}

int OpenDeadline::expired(void* self) {
    const auto* deadline = static_cast<OpenDeadline*>(self);
    return deadline->m_timer.elapsed() > deadline->m_limitMs ? 1 : 0;
}

QByteArray sqlitePath(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8(); // SQLite's Windows layer reads UTF-8
#else
    return QFile::encodeName(path);
#endif
}

bool deleteFileSynced(const QByteArray& vfsName, const QString& path) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(vfsName.isEmpty() ? nullptr : vfsName.constData());
    return vfs && vfs->xDelete(vfs, sqlitePath(path).constData(), 1) == SQLITE_OK;
}

} // namespace ledgerfile
