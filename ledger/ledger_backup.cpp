#include "ledger/ledger_backup.h"

#include "platform/record_file_engine.h"
#include "platform/window_toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr char kStampFormat[] = "yyyyMMdd-HHmmss";

// savedat-20261213-093015.edb, and savedat-20261213-093015-2.edb for a second one that second.
QString backupName(const QFileInfo& ledger, const QString& stamp, int sequence) {
    QString name = ledger.completeBaseName() + QLatin1Char('-') + stamp;
    if (sequence > 1)
        name += QLatin1Char('-') + QString::number(sequence);
    if (!ledger.suffix().isEmpty())
        name += QLatin1Char('.') + ledger.suffix();
    return name;
}

struct Found {
    QString stamp;
    int sequence;
    QString name;
};

// The backups of the ledger in the folder, oldest first: files named as we name them that are
// regular files (never links) and are record files of ours. Anything else is not ours to touch.
QList<Found> ourBackups(const QFileInfo& ledger, const QDir& folder) {
    const QString suffix = ledger.suffix().isEmpty()
                               ? QString()
                               : QLatin1String("\\.") + QRegularExpression::escape(ledger.suffix());
    const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(ledger.completeBaseName()) +
        QLatin1String("-(\\d{8}-\\d{6})(?:-(\\d+))?") + suffix + QLatin1Char('$'));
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

// Removes all but the newest kBackupsKept backups of the ledger. The copy just made counts as the
// newest whatever its name says: a clock that is wrong or set back must not cost the copy just
// taken. Other files are left alone.
void rotate(const QFileInfo& ledger, QDir folder, const QString& justMade) {
    QList<Found> found = ourBackups(ledger, folder);
    found.removeIf([&](const Found& f) { return f.name == justMade; });
    for (qsizetype i = 0; i + kBackupsKept - 1 < found.size(); ++i)
        folder.remove(found[i].name);
}

QString reasonText(const RecordFileEngine& engine) {
    switch (engine.lastError()) {
    case EngineError::DiskFull:
        return QString::fromUtf8("磁盘已满");
    case EngineError::ReadOnly:
    case EngineError::CannotAccess:
        return QString::fromUtf8("备份文件夹无法写入");
    default:
        return QString::fromUtf8("写入备份文件时出错");
    }
}

void tellOnce(LedgerBackup& backup, WindowToolkit& toolkit, const QString& reason) {
    if (backup.failureShown)
        return;
    backup.failureShown = true;
    // Said before the change is tried: it must not promise what the change's own result tells.
    toolkit.messageBox(QString::fromUtf8("无法创建账本备份（%1）。这次修改之前没有留下备份。").arg(reason), kBoxPlain,
                       QString());
}

// The backup folder, made if missing; empty after telling why it cannot be used.
QString usableFolder(LedgerBackup& backup, WindowToolkit& toolkit, const QString& ledgerPath) {
    const QString folderPath = BackupFolder(ledgerPath);
    const QFileInfo info(folderPath);
    if (info.isSymLink()) {
        tellOnce(backup, toolkit,
                 QString::fromUtf8("备份文件夹“%1”是一个链接，为安全起见不使用它").arg(QDir::toNativeSeparators(folderPath)));
        return QString();
    }
    if (!MakePrivateFolder(folderPath) || !QFileInfo(folderPath).isDir()) {
        tellOnce(backup, toolkit,
                 QString::fromUtf8("无法创建备份文件夹“%1”").arg(QDir::toNativeSeparators(folderPath)));
        return QString();
    }
    return folderPath;
}

// Copies the ledger to a new backup file in folder; tells once and returns false on failure.
bool takeBackup(LedgerBackup& backup, RecordFileEngine& engine, WindowToolkit& toolkit, const QDir& folder,
                const QDateTime& now, QString* made = nullptr) {
    const QFileInfo ledger(engine.currentPath());
    const QString stamp =
        now.isValid() ? now.toString(QString::fromLatin1(kStampFormat)) : QStringLiteral("00000000-000000");
    QString target;
    for (int sequence = 1; sequence < 1000 && target.isEmpty(); ++sequence) {
        const QString candidate = folder.filePath(backupName(ledger, stamp, sequence));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            target = candidate;
    }
    if (target.isEmpty() || !engine.backupTo(target)) {
        tellOnce(backup, toolkit,
                 target.isEmpty() ? QString::fromUtf8("同一时刻的备份过多") : reasonText(engine));
        return false;
    }
    backup.taken = true;
    if (made)
        *made = QFileInfo(target).fileName();
    return true;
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

void BackupBeforeFirstChange(LedgerBackup& backup, RecordFileEngine& engine, WindowToolkit& toolkit,
                             const QDateTime& now) {
    // With no ledger open there is nothing to copy, and the change itself cannot happen either.
    if (backup.taken || !engine.isOpen())
        return;
    const QFileInfo ledger(engine.currentPath());
    const QString folderPath = usableFolder(backup, toolkit, ledger.filePath());
    if (folderPath.isEmpty())
        return;
    QDir folder(folderPath);
    QString made;
    if (!takeBackup(backup, engine, toolkit, folder, now, &made))
        return;
    rotate(ledger, folder, made);
    // The new copy and the removed ones are names in the folder: make them last. A folder that
    // cannot be flushed loses at most a copy at a power cut; the ledger itself is not at stake.
    engine.flushFolder(folderPath);
}

void RenewBackupsAfterProtectionChange(LedgerBackup& backup, RecordFileEngine& engine, WindowToolkit& toolkit,
                                       const QDateTime& now) {
    if (!engine.isOpen() || !engine.isCurrentProtected())
        return;
    const QFileInfo ledger(engine.currentPath());
    const QFileInfo existing(BackupFolder(ledger.filePath()));
    if (!existing.exists() && !existing.isSymLink())
        return; // no backup was ever taken
    const QString folderPath = usableFolder(backup, toolkit, ledger.filePath());
    if (folderPath.isEmpty())
        return;
    QDir folder(folderPath);
    const QList<Found> before = ourBackups(ledger, folder);
    if (before.isEmpty())
        return; // nothing to replace
    // Replaced, not re-encrypted: one copy costs one file's worth, whatever was kept before. The
    // old copies go even if the new one cannot be made; the ledger itself is intact.
    takeBackup(backup, engine, toolkit, folder, now);
    for (const Found& old : before)
        folder.remove(old.name); // an old copy that stays is only clutter
    engine.flushFolder(folderPath); // as above: at most a copy is at stake, not the ledger
}

QList<BackupFile> ListBackupFiles(const QString& ledgerPath) {
    const QFileInfo ledger(ledgerPath);
    const QDir folder(BackupFolder(ledgerPath));
    if (QFileInfo(folder.path()).isSymLink())
        return {};
    QList<BackupFile> files;
    const QList<Found> found = ourBackups(ledger, folder);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        files.append({folder.filePath(it->name), it->stamp, it->sequence});
    return files;
}
