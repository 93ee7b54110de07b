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

// Removes all but the newest kBackupsKept backups of the ledger. The copy just made counts as the
// newest whatever its name says: a clock that is wrong or set back must not cost the copy just
// taken. Other files are left alone.
void rotate(const QFileInfo& ledger, QDir folder, const QString& justMade) {
    const QString suffix = ledger.suffix().isEmpty()
                               ? QString()
                               : QLatin1String("\\.") + QRegularExpression::escape(ledger.suffix());
    const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(ledger.completeBaseName()) +
        QLatin1String("-(\\d{8}-\\d{6})(?:-(\\d+))?") + suffix + QLatin1Char('$'));
    struct Found {
        QString stamp;
        int sequence;
        QString name;
    };
    QList<Found> found;
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch() && name != justMade)
            found.append({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.sequence < b.sequence;
    });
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
    toolkit.messageBox(QString::fromUtf8("无法创建账本备份（%1）。本次修改仍会保存。").arg(reason), kBoxPlain,
                       QString());
}

} // namespace

QString BackupFolder(const QString& ledgerPath) {
    return QFileInfo(ledgerPath).absoluteDir().filePath(QStringLiteral("backup"));
}

void BackupBeforeFirstChange(LedgerBackup& backup, RecordFileEngine& engine, WindowToolkit& toolkit,
                             const QDateTime& now) {
    // With no ledger open there is nothing to copy, and the change itself cannot happen either.
    if (backup.taken || !engine.isOpen())
        return;
    const QFileInfo ledger(engine.currentPath());
    const QString folderPath = BackupFolder(ledger.filePath());
    QDir folder(folderPath);
    if (!QDir().mkpath(folderPath) || !QFileInfo(folderPath).isDir()) {
        tellOnce(backup, toolkit,
                 QString::fromUtf8("无法创建备份文件夹“%1”").arg(QDir::toNativeSeparators(folderPath)));
        return;
    }
    const QString stamp =
        now.isValid() ? now.toString(QString::fromLatin1(kStampFormat)) : QStringLiteral("00000000-000000");
    QString target;
    for (int sequence = 1; sequence < 1000 && target.isEmpty(); ++sequence) {
        const QString candidate = folder.filePath(backupName(ledger, stamp, sequence));
        if (!QFileInfo::exists(candidate))
            target = candidate;
    }
    if (target.isEmpty() || !engine.backupTo(target)) {
        tellOnce(backup, toolkit,
                 target.isEmpty() ? QString::fromUtf8("同一时刻的备份过多") : reasonText(engine));
        return;
    }
    backup.taken = true;
    rotate(ledger, folder, QFileInfo(target).fileName());
}
