#include "ledger/book/ledger_backup.h"

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_files.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr char kStampFormat[] = "yyyyMMdd-HHmmss";
constexpr char kBeforeRestore[] = "-before-restore";

// savedat-20261213-093015.edb, and savedat-20261213-093015-2.edb for a second one that second;
// a copy kept by a restore ends its base name in -before-restore.
QString backupName(const QFileInfo& ledger, const QString& stamp, int sequence, bool beforeRestore = false) {
    QString name = ledger.completeBaseName() + QLatin1Char('-') + stamp;
    if (sequence > 1)
        name += QLatin1Char('-') + QString::number(sequence);
    if (beforeRestore)
        name += QLatin1String(kBeforeRestore);
    if (!ledger.suffix().isEmpty())
        name += QLatin1Char('.') + ledger.suffix();
    return name;
}

QRegularExpression backupPattern(const QFileInfo& ledger, bool beforeRestore) {
    const QString suffix = ledger.suffix().isEmpty()
                               ? QString()
                               : QLatin1String("\\.") + QRegularExpression::escape(ledger.suffix());
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(ledger.completeBaseName()) +
                              QLatin1String("-(\\d{8}-\\d{6})(?:-(\\d+))?") +
                              (beforeRestore ? QLatin1String(kBeforeRestore) : QLatin1String()) + suffix +
                              QLatin1Char('$'));
}

struct Found {
    QString stamp;
    int sequence;
    QString name;
};

// The copies of the ledger in the folder, oldest first: files named as we name them that are
// regular files (never links) and are record files of ours. Anything else is not ours to touch.
// Automatic backups, or the copies kept by restores.
QList<Found> ourCopies(const QFileInfo& ledger, const QDir& folder, bool beforeRestore) {
    const QRegularExpression pattern = backupPattern(ledger, beforeRestore);
    QList<Found> found;
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch() && RecordFileEngine::looksLikeLedgerFile(folder.filePath(name)))
            found.append({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.sequence < b.sequence;
    });
    return found;
}

QList<Found> ourBackups(const QFileInfo& ledger, const QDir& folder) {
    return ourCopies(ledger, folder, false);
}

quint32 bigEndian(const QByteArray& bytes, int offset, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// A copy that would open: ours by its header, and exactly as many whole pages as its header
// says. Read from the first 100 bytes alone, so rotation stays quick however many copies lie
// there; a copy cut short by a kill or a full disk fails it.
bool isWholeCopy(const QString& path) {
    QFile file(path);
    if (!RecordFileEngine::looksLikeLedgerFile(path) || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    const quint32 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
    const qint64 size = file.size();
    if (pageSize < 512 || size % pageSize != 0)
        return false;
    // The page count in the header holds only when written by a version that keeps it.
    const bool countValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    return !countValid || qint64(bigEndian(header, 28, 4)) * pageSize == size;
}

// Removes all but the newest kBackupsKept backups of the ledger, counting only copies that would
// open: copies cut short must not push good ones out. The copy just made counts as the newest
// whatever its name says: a clock that is wrong or set back must not cost the copy just taken.
// Other files, and the copies kept by restores, are left alone.
void rotate(const QFileInfo& ledger, QDir folder, const QString& justMade) {
    QList<Found> found = ourBackups(ledger, folder);
    found.removeIf([&](const Found& f) { return f.name == justMade || !isWholeCopy(folder.filePath(f.name)); });
    for (qsizetype i = 0; i + kBackupsKept - 1 < found.size(); ++i)
        folder.remove(found[i].name);
}

// Copies the open ledger to target: under a temporary name first, synced by the copy's own
// commit, then renamed into place, so a copy cut short never carries a backup's name.
bool writeCopy(RecordFileEngine& engine, const QString& target) {
    const QString part = PartFileBeside(target);
    if (!engine.backupTo(part))
        return false;
    if (!RenameOver(part, target)) {
        QFile::remove(part); // tidying only; the failure is reported either way
        return false;
    }
    return true;
}

// A free name in the folder for a copy taken at now.
QString freeCopyName(const QFileInfo& ledger, const QDir& folder, const QDateTime& now, bool beforeRestore) {
    const QString stamp =
        now.isValid() ? now.toString(QString::fromLatin1(kStampFormat)) : QStringLiteral("00000000-000000");
    for (int sequence = 1; sequence < 1000; ++sequence) {
        const QString candidate = folder.filePath(backupName(ledger, stamp, sequence, beforeRestore));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return QString();
}

BackupFailure::Why whyOf(const RecordFileEngine& engine) {
    switch (engine.lastError()) {
    case EngineError::DiskFull:
        return BackupFailure::Why::DiskFull;
    case EngineError::ReadOnly:
    case EngineError::CannotAccess:
        return BackupFailure::Why::FolderNotWritable;
    default:
        return BackupFailure::Why::WriteError;
    }
}

// The backup folder, made if missing; empty with why when it cannot be used.
QString usableFolder(const QString& ledgerPath, BackupFailure& failure) {
    const QString folderPath = BackupFolder(ledgerPath);
    const QFileInfo info(folderPath);
    if (info.isSymLink()) {
        failure = {BackupFailure::Why::FolderIsLink, folderPath};
        return QString();
    }
    if (!MakePrivateFolder(folderPath) || !QFileInfo(folderPath).isDir()) {
        failure = {BackupFailure::Why::CannotMakeFolder, folderPath};
        return QString();
    }
    return folderPath;
}

// Copies the ledger to a new backup file in folder; says why on failure.
BackupFailure takeBackup(LedgerBackup& backup, RecordFileEngine& engine, const QDir& folder, const QDateTime& now,
                         QString* made = nullptr) {
    const QString target = freeCopyName(QFileInfo(engine.currentPath()), folder, now, false);
    if (target.isEmpty())
        return {BackupFailure::Why::TooManyThisSecond, {}};
    if (!writeCopy(engine, target))
        return {whyOf(engine), {}};
    backup.taken = true;
    if (made)
        *made = QFileInfo(target).fileName();
    return {};
}

} // namespace

QString BackupFolder(const QString& ledgerPath) {
    return QFileInfo(ledgerPath).absoluteDir().filePath(QStringLiteral("backup"));
}

bool MakePrivateFolder(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !MakePrivateFolder(parent))
        return false;
    return QDir().mkdir(absolute, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
           QFileInfo(absolute).isDir();
}

BackupFailure BackupBeforeFirstChange(LedgerBackup& backup, RecordFileEngine& engine, const QDateTime& now) {
    // With no ledger open there is nothing to copy, and the change itself cannot happen either.
    if (backup.taken || !engine.isOpen())
        return {};
    const QFileInfo ledger(engine.currentPath());
    BackupFailure failure;
    const QString folderPath = usableFolder(ledger.filePath(), failure);
    if (folderPath.isEmpty())
        return failure;
    QDir folder(folderPath);
    QString made;
    if ((failure = takeBackup(backup, engine, folder, now, &made)))
        return failure;
    rotate(ledger, folder, made);
    // The new copy and the removed ones are names in the folder: make them last. A folder that
    // cannot be flushed loses at most a copy at a power cut; the ledger itself is not at stake.
    engine.flushFolder(folderPath);
    return {};
}

BackupFailure RenewBackupsAfterProtectionChange(LedgerBackup& backup, RecordFileEngine& engine, const QDateTime& now) {
    if (!engine.isOpen() || !engine.isCurrentProtected())
        return {};
    const QFileInfo ledger(engine.currentPath());
    const QFileInfo existing(BackupFolder(ledger.filePath()));
    if (!existing.exists() && !existing.isSymLink())
        return {}; // no backup was ever taken
    BackupFailure failure;
    const QString folderPath = usableFolder(ledger.filePath(), failure);
    if (folderPath.isEmpty())
        return failure;
    QDir folder(folderPath);
    const QList<Found> before = ourBackups(ledger, folder);
    if (before.isEmpty())
        return {}; // nothing to replace
    // Replaced, not re-encrypted: one copy costs one file's worth, whatever was kept before. The
    // old copies go even if the new one cannot be made; the ledger itself is intact.
    failure = takeBackup(backup, engine, folder, now);
    for (const Found& old : before)
        folder.remove(old.name); // an old copy that stays is only clutter
    engine.flushFolder(folderPath); // as above: at most a copy is at stake, not the ledger
    return failure;
}

QList<BackupFile> ListBackupFiles(const QString& ledgerPath) {
    const QFileInfo ledger(ledgerPath);
    const QDir folder(BackupFolder(ledgerPath));
    if (QFileInfo(folder.path()).isSymLink())
        return {};
    QList<BackupFile> files;
    for (const bool beforeRestore : {false, true})
        for (const Found& f : ourCopies(ledger, folder, beforeRestore))
            files.append({folder.filePath(f.name), f.stamp, f.sequence, beforeRestore});
    std::sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.sequence > b.sequence;
    });
    return files;
}

QString KeepLedgerBeforeRestore(RecordFileEngine& engine, const QDateTime& now, BackupFailure& failure) {
    const QFileInfo ledger(engine.currentPath());
    const QString folderPath = BackupFolder(ledger.filePath());
    if (QFileInfo(folderPath).isSymLink() || !MakePrivateFolder(folderPath)) {
        failure = {BackupFailure::Why::FolderUnusable, folderPath};
        return QString();
    }
    const QString target = freeCopyName(ledger, QDir(folderPath), now, true);
    if (target.isEmpty() || !writeCopy(engine, target)) {
        failure = {target.isEmpty() ? BackupFailure::Why::TooManyThisSecond : whyOf(engine), {}};
        return QString();
    }
    // The copy must be in the folder for good before the ledger it holds is replaced.
    if (!engine.flushFolder(folderPath)) {
        QFile::remove(target); // never a kept copy that was not kept; the restore stops anyway
        failure = {BackupFailure::Why::FolderNotWritable, {}};
        return QString();
    }
    return target;
}

QString PreviousLedgerFile(const QString& ledgerPath, const QString& keptCopy) {
    const QFileInfo ledger(ledgerPath);
    const QRegularExpressionMatch m = backupPattern(ledger, true).match(QFileInfo(keptCopy).fileName());
    QString tag = m.captured(1);
    if (!m.captured(2).isEmpty())
        tag += QLatin1Char('-') + m.captured(2);
    return ledger.absoluteDir().filePath(QLatin1Char('.') + ledger.fileName() + QLatin1String(".previous-") + tag);
}

namespace {

// A second copy of a restore left beside the ledger: gone once the copy the restore kept lies in
// the backup folder, otherwise moved there to become it. True when a name changed.
bool settlePrevious(const QFileInfo& ledger, const QString& previous, const QString& tag) {
    const QDir folder(BackupFolder(ledger.filePath()));
    const QRegularExpressionMatch stamp =
        QRegularExpression(QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d+))?$")).match(tag);
    const QString kept = stamp.hasMatch() ? folder.filePath(backupName(ledger, stamp.captured(1),
                                                                       qMax(1, stamp.captured(2).toInt()), true))
                                          : QString();
    // A copy cut short is nobody's data: the ledger it was taken from was still in place.
    if ((!kept.isEmpty() && isWholeCopy(kept)) || !isWholeCopy(previous))
        return QFile::remove(previous);
    if (QFileInfo(folder.path()).isSymLink() || !MakePrivateFolder(folder.path()))
        return false;
    const QString target = !kept.isEmpty() && !QFileInfo::exists(kept) && !QFileInfo(kept).isSymLink()
                               ? kept
                               : freeCopyName(ledger, folder, QFileInfo(previous).lastModified(), true);
    return !target.isEmpty() && RenameOver(previous, target);
}

// Removes the automatic backups that do not open with the current password: in the clear, or
// under another salt. A copy from before a format move keeps the salt, and so stays.
bool removeForeignBackups(const QFileInfo& ledger, const QByteArray& salt) {
    QDir folder(BackupFolder(ledger.filePath()));
    if (QFileInfo(folder.path()).isSymLink())
        return false;
    bool removed = false;
    for (const Found& f : ourBackups(ledger, folder)) {
        QByteArray copySalt;
        if (RecordFileEngine::readProtectionSalt(folder.filePath(f.name), copySalt) && copySalt != salt)
            removed = folder.remove(f.name) || removed;
    }
    return removed;
}

} // namespace

void TidyLedgerFolder(RecordFileEngine& engine) {
    if (!engine.isOpen())
        return;
    const QFileInfo ledger(engine.currentPath());
    QDir here = ledger.absoluteDir();
    const QString backupPath = BackupFolder(ledger.filePath());
    RemoveStalePartFiles(here.path());
    if (!QFileInfo(backupPath).isSymLink())
        RemoveStalePartFiles(backupPath);
    const QString prefix = QLatin1String("^\\.") + QRegularExpression::escape(ledger.fileName());
    const QRegularExpression leftover(prefix + QLatin1String("\\.(restore|previous)-([0-9a-z-]+?)(-journal)?$"));
    bool changed = false;
    for (const QString& name : here.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = leftover.match(name);
        if (!m.hasMatch() || QFileInfo(here.filePath(name)).isSymLink())
            continue;
        if (m.captured(1) == QLatin1String("restore") || !m.captured(3).isEmpty())
            changed = here.remove(name) || changed;
        else
            changed = settlePrevious(ledger, here.filePath(name), m.captured(2)) || changed;
    }
    if (engine.isCurrentProtected() && removeForeignBackups(ledger, engine.currentProtectionSalt()))
        engine.flushFolder(backupPath);
    if (changed) {
        engine.flushFolder(here.path());
        engine.flushFolder(backupPath);
    }
}

void TidyLedgerFolder(Ledger& ledger) {
    TidyLedgerFolder(LedgerInternal::engine(ledger));
}
