#pragma once

// A SQLite VFS for tests, layered over the platform's own. It can
//  - fail writes as a full disk or a read-only medium would (after a number of good writes);
//  - open every file read-only, as on a write-protected medium;
//  - record what a power cut would keep: writes, truncations, syncs, deletions and folder syncs.
//    At a chosen event it "cuts the power": it works out, for every file it saw, what the disk
//    would hold (everything not yet synced dropped, or torn at random), and from then on fails
//    every change. A deleted file counts as still there until its folder is synced.
//    With followRenames set it also follows the renames and removals the program makes outside
//    SQLite, by each file's identity (device and file number): a new name counts only once its
//    folder is synced, the old one until then (POSIX only).
// One instance per test process, registered under the name "faulty".

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRandomGenerator>

#include <sqlite3.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include <cstring>
#include <memory>
#include <optional>

namespace faultvfs {

inline constexpr const char* kName = "faulty";

struct Inode {
    struct Pending {
        bool truncate = false;
        qint64 offset = 0; // write offset, or the new size of a truncation
        QByteArray data;
    };
    QByteArray durable; // what the disk holds for certain: the content at the last sync
    QList<Pending> pending;
    QByteArray id;      // device and file number, when renames are followed

    static void apply(QByteArray& bytes, const Pending& p, qsizetype limit = -1) {
        if (p.truncate) {
            bytes.truncate(p.offset);
            return;
        }
        const qsizetype n = limit < 0 ? p.data.size() : std::min(limit, p.data.size());
        if (bytes.size() < p.offset + n)
            bytes.resize(p.offset + n, '\0');
        std::memcpy(bytes.data() + p.offset, p.data.constData(), size_t(n));
    }
    void sync() {
        for (const Pending& p : std::as_const(pending))
            apply(durable, p);
        pending.clear();
    }
};

struct PathState {
    std::shared_ptr<Inode> current;      // what the name refers to now (null: deleted)
    std::shared_ptr<Inode> durableEntry; // what it refers to after a power cut
};

// The file's identity on its device; empty when there is no file (or no way to tell).
inline QByteArray fileIdentity(const QByteArray& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return QByteArray();
#else
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QByteArray();
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
#endif
}

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;

    // Faults. A write to a file whose path contains failPath fails with failCode once
    // goodWritesLeft good writes have been done (-1: never).
    QByteArray failPath;
    int failCode = SQLITE_FULL;
    int goodWritesLeft = -1;
    bool openReadOnly = false;
    int failedWrites = 0;
    // The next failOpens opens of the database file at exactly failOpenPath fail as a file that
    // cannot be opened would.
    QByteArray failOpenPath;
    int failOpens = 0;

    // Power cuts.
    bool recording = false;
    long events = 0;         // writes, truncations, syncs and deletions seen while recording
    long cutAt = -1;         // the event before which the power goes
    bool dead = false;       // the power is gone
    bool tear = false;       // unsynced writes torn at random rather than all dropped
    bool followRenames = false; // see above; set before startRecording
    QRandomGenerator tearRandom{1};
    QList<long> durabilityPoints; // event numbers of syncs and deletions
    QHash<QByteArray, PathState> paths;
    QHash<QByteArray, std::optional<QByteArray>> afterCut; // path -> bytes after the cut

    void reset() {
        if (base && sqlite3_vfs_find(nullptr) == &vfs)
            sqlite3_vfs_register(base, 1);
        failPath.clear();
        failCode = SQLITE_FULL;
        goodWritesLeft = -1;
        openReadOnly = false;
        failedWrites = 0;
        failOpenPath.clear();
        failOpens = 0;
        recording = false;
        events = 0;
        cutAt = -1;
        dead = false;
        tear = false;
        followRenames = false;
        durabilityPoints.clear();
        paths.clear();
        afterCut.clear();
    }

    void startRecording(long cutBefore, bool tearing, quint32 seed) {
        paths.clear();
        afterCut.clear();
        durabilityPoints.clear();
        events = 0;
        cutAt = cutBefore;
        dead = false;
        tear = tearing;
        tearRandom.seed(seed);
        recording = true;
    }

    // Counts an event; true when the power goes before it.
    bool event(bool durabilityPoint) {
        if (!recording)
            return false;
        ++events;
        if (durabilityPoint)
            durabilityPoints.append(events);
        if (events == cutAt) {
            cut();
            return true;
        }
        return false;
    }

    // Every file in folder as it stands is there for certain: the state before a recorded job.
    void trackFolder(const QString& folder) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QByteArray path = QFile::encodeName(dir.absoluteFilePath(name));
            auto inode = std::make_shared<Inode>();
            QFile disk(QString::fromUtf8(path));
            if (disk.open(QIODevice::ReadOnly))
                inode->durable = disk.readAll();
            inode->id = fileIdentity(path);
            paths[path] = {inode, inode};
        }
    }

    // Where the files we know lie now: a rename or removal made outside SQLite moves a name to
    // the file, or takes it away; what the names referred to at the last folder sync stays.
    void followRenamesNow() {
        if (!followRenames || !recording)
            return;
        QHash<QByteArray, std::shared_ptr<Inode>> byId;
        QList<QString> folders;
        for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
            if (it->current && !it->current->id.isEmpty())
                byId.insert(it->current->id, it->current);
            const QString folder = QFileInfo(QString::fromUtf8(it.key())).absolutePath();
            if (!folders.contains(folder))
                folders.append(folder);
        }
        for (auto it = paths.begin(); it != paths.end(); ++it)
            it->current = byId.value(fileIdentity(it.key()));
        for (const QString& folder : std::as_const(folders)) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QByteArray path = QFile::encodeName(dir.absoluteFilePath(name));
                const std::shared_ptr<Inode> inode = byId.value(fileIdentity(path));
                if (inode && !paths.contains(path))
                    paths[path].current = inode; // a new name: not there after a cut until synced
            }
        }
    }

    void syncFolder(const QByteArray& folder) {
        followRenamesNow();
        for (auto it = paths.begin(); it != paths.end(); ++it)
            if (QFileInfo(QString::fromUtf8(it.key())).absolutePath().toUtf8() == folder)
                it->durableEntry = it->current;
    }

    QByteArray imageOf(const Inode& inode) {
        QByteArray bytes = inode.durable;
        if (!tear)
            return bytes;
        for (const Inode::Pending& p : inode.pending) {
            const quint32 dice = tearRandom.bounded(4u);
            if (dice == 0)
                continue; // never reached the disk
            if (dice == 1 && !p.truncate && p.data.size() > 512) // torn: some sectors only
                Inode::apply(bytes, p, 512 * qsizetype(tearRandom.bounded(quint32(p.data.size() / 512))));
            else
                Inode::apply(bytes, p);
        }
        return bytes;
    }

    void cut() {
        followRenamesNow();
        dead = true;
        // A rename reaches the disk whole or not at all: with renames followed, the dice are cast
        // once per folder, not per name.
        QHash<QString, bool> folderReached;
        for (auto it = paths.begin(); it != paths.end(); ++it) {
            std::shared_ptr<Inode> entry = it->durableEntry;
            const QString folder = QFileInfo(QString::fromUtf8(it.key())).absolutePath();
            if (followRenames && tear && !folderReached.contains(folder))
                folderReached.insert(folder, tearRandom.bounded(2u) == 1);
            if (tear && it->current != it->durableEntry &&
                (followRenames ? folderReached.value(folder) : tearRandom.bounded(2u) == 1))
                entry = it->current; // the folder change happened to reach the disk
            afterCut[it.key()] = entry ? std::optional<QByteArray>(imageOf(*entry)) : std::nullopt;
        }
    }

    // Puts the files as the cut left them in place of what the process wrote.
    bool restoreAfterCut() const {
        for (auto it = afterCut.begin(); it != afterCut.end(); ++it) {
            const QString path = QString::fromUtf8(it.key());
            if (!it.value()) {
                QFile::remove(path);
                continue;
            }
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*it.value()) != it.value()->size())
                return false;
        }
        return true;
    }
};

inline State& state() {
    static State s;
    return s;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    QByteArray* path;
    std::shared_ptr<Inode>* inode;
    bool dirSyncDue;
};

inline constexpr int kFileSize = int((sizeof(File) + 15) / 16 * 16);

inline File* asFile(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

inline int xClose(sqlite3_file* f) {
    File* file = asFile(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    delete file->inode;
    file->path = nullptr;
    file->inode = nullptr;
    return rc;
}

inline int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return asFile(f)->real->pMethods->xRead(asFile(f)->real, buffer, amount, offset);
}

inline bool writeFails(File* file, int& code) {
    State& s = state();
    if (s.dead) {
        code = SQLITE_IOERR_WRITE;
        return true;
    }
    if (!s.failPath.isEmpty() && file->path && file->path->contains(s.failPath)) {
        if (s.goodWritesLeft == 0) {
            ++s.failedWrites;
            code = s.failCode;
            return true;
        }
        if (s.goodWritesLeft > 0)
            --s.goodWritesLeft;
    }
    return false;
}

inline int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    File* file = asFile(f);
    int code = SQLITE_OK;
    if (writeFails(file, code) || state().event(false))
        return code ? code : SQLITE_IOERR_WRITE;
    const int rc = file->real->pMethods->xWrite(file->real, data, amount, offset);
    if (rc == SQLITE_OK && state().recording && *file->inode)
        (*file->inode)->pending.append({false, offset, QByteArray(static_cast<const char*>(data), amount)});
    return rc;
}

inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    File* file = asFile(f);
    int code = SQLITE_OK;
    if (writeFails(file, code) || state().event(false))
        return code ? code : SQLITE_IOERR_TRUNCATE;
    const int rc = file->real->pMethods->xTruncate(file->real, size);
    if (rc == SQLITE_OK && state().recording && *file->inode)
        (*file->inode)->pending.append({true, size, QByteArray()});
    return rc;
}

inline int xSync(sqlite3_file* f, int flags) {
    File* file = asFile(f);
    State& s = state();
    if (s.dead || s.event(true))
        return SQLITE_IOERR_FSYNC;
    if (!s.recording) // a real sync only outside the power-cut runs, which keep their own disk
        return file->real->pMethods->xSync(file->real, flags);
    if (*file->inode)
        (*file->inode)->sync();
    // As the platform layer does: the first sync of a new journal also syncs its folder.
    if (file->dirSyncDue) {
        file->dirSyncDue = false;
        s.syncFolder(QFileInfo(QString::fromUtf8(*file->path)).absolutePath().toUtf8());
    }
    return SQLITE_OK;
}

inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return asFile(f)->real->pMethods->xFileSize(asFile(f)->real, size);
}
inline int xLock(sqlite3_file* f, int level) {
    return asFile(f)->real->pMethods->xLock(asFile(f)->real, level);
}
inline int xUnlock(sqlite3_file* f, int level) {
    return asFile(f)->real->pMethods->xUnlock(asFile(f)->real, level);
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
    return asFile(f)->real->pMethods->xCheckReservedLock(asFile(f)->real, out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
    return asFile(f)->real->pMethods->xFileControl(asFile(f)->real, op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
    return asFile(f)->real->pMethods->xSectorSize(asFile(f)->real);
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return asFile(f)->real->pMethods->xDeviceCharacteristics(asFile(f)->real);
}

inline const sqlite3_io_methods kMethods = {
    1,     xClose,     xRead,     xWrite,       xTruncate,  xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};


inline int xOpenImpl(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* file = asFile(f);
    std::memset(file, 0, sizeof(File));
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kFileSize);
    const bool existed = name && QFileInfo::exists(QString::fromUtf8(name));
    if (s.failOpens > 0 && (flags & SQLITE_OPEN_MAIN_DB) && name && QByteArray(name) == s.failOpenPath) {
        --s.failOpens;
        return SQLITE_CANTOPEN;
    }
    if (s.openReadOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = s.base->xOpen(s.base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        return rc;
    }
    file->base.pMethods = &kMethods;
    file->path = new QByteArray(name ? name : "");
    file->inode = new std::shared_ptr<Inode>();
    const int type = flags & 0x0FFF00;
    file->dirSyncDue = (flags & SQLITE_OPEN_CREATE) &&
                       (type == SQLITE_OPEN_MAIN_JOURNAL || type == SQLITE_OPEN_SUPER_JOURNAL || type == SQLITE_OPEN_WAL);
    if (s.recording && name) {
        s.followRenamesNow();
        PathState& p = s.paths[*file->path];
        if (!p.current) {
            p.current = std::make_shared<Inode>();
            if (existed) {
                QFile disk(QString::fromUtf8(name));
                if (disk.open(QIODevice::ReadOnly))
                    p.current->durable = disk.readAll();
                if (!p.durableEntry)
                    p.durableEntry = p.current; // there before the recording began
            }
            if (s.followRenames)
                p.current->id = fileIdentity(*file->path);
        }
        *file->inode = p.current;
    }
    return SQLITE_OK;
}

inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    State& s = state();
    if (s.dead || s.event(true))
        return SQLITE_IOERR_DELETE;
    const int rc = s.base->xDelete(s.base, name, s.recording ? 0 : syncDir);
    if (s.recording) {
        const QByteArray path(name);
        if (s.paths.contains(path))
            s.paths[path].current.reset();
        if (syncDir)
            s.syncFolder(QFileInfo(QString::fromUtf8(path)).absolutePath().toUtf8());
    }
    return rc;
}

inline int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state().base->xAccess(state().base, name, flags, out);
}
inline int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state().base->xFullPathname(state().base, name, size, out);
}
inline int xRandomness(sqlite3_vfs*, int size, char* out) {
    return state().base->xRandomness(state().base, size, out);
}
inline int xSleep(sqlite3_vfs*, int us) {
    return state().base->xSleep(state().base, us);
}
inline int xCurrentTime(sqlite3_vfs*, double* out) {
    return state().base->xCurrentTime(state().base, out);
}
inline int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return state().base->xGetLastError ? state().base->xGetLastError(state().base, size, out) : 0;
}
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return state().base->xCurrentTimeInt64(state().base, out);
}

// Makes the VFS SQLite's default, so every connection of the program goes through it, also those
// a test cannot reach to set it; reset() makes the platform's own the default again.
inline void makeDefault() {
    sqlite3_vfs_register(&state().vfs, 1);
}

// Registers the VFS once (not as the default); returns its name.
inline const char* install() {
    State& s = state();
    if (!s.base) {
        s.base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& v = s.vfs;
        v.iVersion = 2;
        v.szOsFile = kFileSize + s.base->szOsFile;
        v.mxPathname = s.base->mxPathname;
        v.zName = kName;
        v.xOpen = xOpenImpl;
        v.xDelete = xDelete;
        v.xAccess = xAccess;
        v.xFullPathname = xFullPathname;
        v.xRandomness = xRandomness;
        v.xSleep = xSleep;
        v.xCurrentTime = xCurrentTime;
        v.xGetLastError = xGetLastError;
        v.xCurrentTimeInt64 = xCurrentTimeInt64;
        sqlite3_vfs_register(&v, 0);
    }
    return kName;
}

} // namespace faultvfs
