/*
 * Reads a path's file identity, modification time and size without reading the file's contents,
 * with one implementation per platform. When anything fails, the stamp stays invalid and its
 * fields stay zero.
 */
#include "platform/engine/file_identity.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace ledgerfile {

#ifdef Q_OS_WIN

FileStamp StampOfPath(const QString& path) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, not its target, as lstat does elsewhere.
    FileStamp stamp;
    // Any sharing: looking must never stand in the way of the program that holds the file.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return stamp;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        stamp.valid = true;
        stamp.volume = info.dwVolumeSerialNumber;
        stamp.file = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        // FILETIME counts 100-nanosecond units from 1601, so this is nanoseconds on another origin
        // than POSIX time. Compare it only with stamps from this function.
        stamp.modifiedNs =
            std::int64_t((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) *
            100;
        stamp.size = std::int64_t((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    }
    // The handle is closed even when the query failed, and the stamp then stays invalid.
    CloseHandle(h);
    return stamp;
}

#else

FileStamp StampOfPath(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    // lstat opens nothing: closing a descriptor of the ledger would drop the locks SQLite holds.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.valid = true;
    stamp.volume = std::uint64_t(st.st_dev);
    stamp.file = std::uint64_t(st.st_ino);
#ifdef Q_OS_DARWIN
    // Darwin names this field st_mtimespec; seconds and nanoseconds are joined into one nanosecond
    // count.
    stamp.modifiedNs = std::int64_t(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    stamp.size = std::int64_t(st.st_size);
    return stamp;
}

#endif

} // namespace ledgerfile
