#pragma once

#include <QString>

#include <cstdint>

namespace ledgerfile {

// Which file a path names, and when that file was last written: the device and file number
// (Windows: the volume serial number and file index) and the modification time. Two stamps of
// the same path with another file tell that the file was replaced (a sync tool writes beside and
// renames over); the same file with another time tells that it was written in place.
struct FileStamp {
    bool valid = false; // false: no file at the path, or it cannot be looked at
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;

    bool sameFile(const FileStamp& other) const {
        return valid && other.valid && volume == other.volume && file == other.file;
    }
};

// The stamp of the file at path, following no symbolic link of the last part.
FileStamp StampOfPath(const QString& path);

} // namespace ledgerfile
