/*
 * Writes files by way of a private temporary part file beside the target, synced and then renamed
 * over it in one step, and removes what a run killed half-way left behind. In WriteWholeFile,
 * WriteTargetOf first follows links. CreatePartFile then clears stale parts and makes a fresh name
 * from PartFileBeside. SyncToDisk pushes the bytes out, and RenameOver puts the complete file in
 * place. The name pattern of IsOurPartFile has to keep matching the names PartFileBeside makes;
 * otherwise stale parts would stay or other files would be removed.
 */
#include "ledger/book/ledger_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <system_error>

QString PartFileBeside(const QString& target) {
    const QFileInfo info(target);
    // Loops until a free name turns up. A 32-bit random number in base 36 has one to seven
    // characters, as the {1,7} in IsOurPartFile expects. A dangling link with that name counts as
    // taken through the isSymLink test.
    for (;;) {
        const QString candidate = info.absoluteDir().filePath(
            QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
            QString::number(QRandomGenerator::global()->generate(), 36) + QLatin1String(".part"));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

bool IsOurPartFile(const QString& fileName, const QString& targetName) {
    const QString target =
        targetName.isEmpty() ? QStringLiteral(".+") : QRegularExpression::escape(targetName);
    const QRegularExpression pattern(QLatin1String("^\\.") + target +
                                     QLatin1String("\\.[0-9a-z]{1,7}\\.part(-journal)?$"));
    return pattern.match(fileName).hasMatch();
}

void RemoveStalePartFiles(const QString& folder, const QString& targetName) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsOurPartFile(name, targetName) && !QFileInfo(dir.filePath(name)).isSymLink())
            dir.remove(name); // tidying: a file that stays is retried next time
}

bool RenameOver(const QString& from, const QString& to) {
    // std::filesystem::rename replaces an existing target; QFile::rename would refuse to overwrite
    // one.
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), failure);
    return !failure;
}

QString WriteTargetOf(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    // A chain of links is followed to its end; a loop ends at the last name tried.
    for (int hops = 0; hops < 40 && QFileInfo(current).isSymLink(); ++hops)
        current = QFileInfo(current).symLinkTarget();
    return current;
}

bool CreatePartFile(const QString& target, QString& part, QString& error) {
    const QFileInfo info(target);
    RemoveStalePartFiles(info.absolutePath(), info.fileName());
    part = PartFileBeside(target);
    QFile file(part);
    // Private from the first byte: a run killed half-way leaves nothing others can read.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = file.errorString();
        return false;
    }
    // On failing to copy the target's mode, the new part is removed so that no empty leftover
    // stays.
    if (info.exists() && !file.setPermissions(info.permissions())) {
        error = file.errorString();
        file.remove();
        return false;
    }
    return true;
}

bool SyncToDisk(QFileDevice& file) {
    // flush only empties Qt's buffer; _commit or fsync then moves the system's cached bytes to the
    // disk.
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    const QString target = WriteTargetOf(path);
    QString part;
    if (!CreatePartFile(target, part, error))
        return false;
    QFile file(part);
    // ExistingOnly requires the part CreatePartFile made; WriteOnly truncates it. A short write
    // counts as a failure.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) &&
                   file.write(bytes) == bytes.size() && SyncToDisk(file);
    if (!written)
        error = file.errorString();
    file.close();
    // The rename comes only after a full, synced write, so the target is only ever replaced by a
    // complete file.
    if (written && !RenameOver(part, target)) {
        error = QStringLiteral("rename failed");
        written = false;
    }
    if (!written)
        QFile::remove(part); // tidying only; the failure is reported either way
    return written;
}
