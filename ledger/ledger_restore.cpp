#include "ledger/ledger_restore.h"

#include "ledger/app_state.h"
#include "ledger/ledger_backup.h"
#include "ledger/ledger_files.h"
#include "ledger/ledger_store.h"
#include "platform/record_file_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>


namespace {

QString display(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A free name beside the ledger, so the final rename stays on one file system.
QString temporaryBeside(const QString& ledgerPath, const char* purpose) {
    const QFileInfo ledger(ledgerPath);
    for (;;) {
        const QString candidate = ledger.absoluteDir().filePath(
            QLatin1Char('.') + ledger.fileName() + QLatin1Char('.') + QLatin1String(purpose) +
            QLatin1Char('-') + QString::number(QRandomGenerator::global()->generate(), 36));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString copyOpenFailure(const RecordFileEngine& engine, const QString& path) {
    switch (engine.lastError()) {
    case EngineError::WrongPassword:
        return QString::fromUtf8("密码不正确，无法打开“%1”。账本没有改动。").arg(display(path));
    case EngineError::NotLedger:
        return QString::fromUtf8("“%1”不是本程序的账本文件，无法恢复。账本没有改动。").arg(display(path));
    case EngineError::Damaged:
        return QString::fromUtf8("“%1”已损坏，无法恢复。账本没有改动。").arg(display(path));
    default:
        return EngineFailureMessage(engine, path) + QString::fromUtf8("账本没有改动。");
    }
}

bool samePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

} // namespace

QList<BackupCopy> ListBackups(const QString& ledgerPath) {
    QList<BackupCopy> copies;
    RecordFileEngine reader;
    for (const BackupFile& named : ListBackupFiles(ledgerPath)) {
        BackupCopy copy;
        copy.path = named.path;
        copy.taken = QDateTime::fromString(named.stamp, QStringLiteral("yyyyMMdd-HHmmss"));
        if (!copy.taken.isValid())
            copy.taken = QFileInfo(named.path).lastModified();
        copy.beforeRestore = named.beforeRestore;
        copy.isProtected = reader.isProtected(named.path);
        if (!copy.isProtected) {
            copy.readable = reader.openFile(named.path, QString());
            copy.entryCount = copy.readable ? reader.recordCount() : -1;
            reader.closeAllFiles();
        }
        copies.append(copy);
    }
    return copies;
}

bool InspectLedgerCopy(const QString& copyPath, const QString& password, const QString& currentLedger,
                       int& entryCount, QString& error) {
    entryCount = -1;
    if (samePath(copyPath, currentLedger)) {
        error = QString::fromUtf8("“%1”就是当前正在使用的账本，不需要恢复。").arg(display(copyPath));
        return false;
    }
    if (!QFileInfo(copyPath).isFile()) {
        error = QString::fromUtf8("找不到文件“%1”。账本没有改动。").arg(display(copyPath));
        return false;
    }
    RecordFileEngine reader;
    if (!reader.openFile(copyPath, password)) {
        error = copyOpenFailure(reader, copyPath);
        return false;
    }
    if (!reader.checkIntegrity()) {
        error = QString::fromUtf8("“%1”已损坏，无法恢复。账本没有改动。").arg(display(copyPath));
        return false;
    }
    entryCount = reader.recordCount();
    return true;
}

namespace {

// The copy is taken aside first: the backup of the current ledger may rotate the chosen backup
// away. One open serves the checks and the copy, so the password is turned into a key only once.
bool takeCopyAside(const QString& copyPath, const QString& password, const QString& incoming, QString& error) {
    RecordFileEngine reader;
    if (!QFileInfo(copyPath).isFile() || !reader.openFile(copyPath, password)) {
        error = QFileInfo(copyPath).isFile()
                    ? copyOpenFailure(reader, copyPath)
                    : QString::fromUtf8("找不到文件“%1”。账本没有改动。").arg(display(copyPath));
        return false;
    }
    if (!reader.checkIntegrity()) {
        error = QString::fromUtf8("“%1”已损坏，无法恢复。账本没有改动。").arg(display(copyPath));
        return false;
    }
    if (!reader.backupTo(incoming)) {
        error = QString::fromUtf8("无法复制“%1”（%2）。账本没有改动。")
                    .arg(display(copyPath), EngineFailureMessage(reader, incoming));
        QFile::remove(incoming); // tidying only; the failure is reported either way
        return false;
    }
    return true;
}

// The current ledger is kept twice over: in the backup folder as the copy the restore keeps
// (synced there before anything is replaced), and beside the ledger (at previous) until the
// restored copy is open in its place.
bool keepCurrentLedger(RecordFileEngine& engine, const QString& ledger, const QDateTime& now,
                       const QString& incoming, QString& kept, QString& previous, QString& error) {
    QString reason;
    kept = KeepLedgerBeforeRestore(engine, now, reason);
    previous = kept.isEmpty() ? QString() : PreviousLedgerFile(ledger, kept);
    if (kept.isEmpty() || QFileInfo::exists(previous) || !engine.backupTo(previous)) {
        // Tidying only: the ledger is untouched and the failure is reported either way. A kept
        // copy of a restore that did not happen would only mislead in the restore list.
        QFile::remove(incoming);
        if (!kept.isEmpty()) {
            QFile::remove(kept);
            reason = EngineFailureMessage(engine, previous);
        }
        error = QString::fromUtf8("无法先备份当前账本（%1），恢复没有进行。账本没有改动。").arg(reason);
        return false;
    }
    return true;
}

// The restored file would not open: back to the ledger as it was. Should that fail, the user
// must hear where the old ledger now lies rather than be told it is back. Always false.
bool goBackToPrevious(AppState& state, RecordFileEngine& engine, const QString& ledger, const QString& previous,
                      QString& error) {
    error = EngineFailureMessage(engine, ledger);
    if (!RenameOver(previous, ledger)) {
        error = QString::fromUtf8("恢复后的账本无法打开（%1），原来的账本也没能换回。原来的账本保存在“%2”，"
                                  "请退出程序后把它改名为“%3”。")
                    .arg(error, display(previous), display(ledger));
        return false;
    }
    if (!engine.openFile(ledger, state.ledgerPassword)) {
        error = QString::fromUtf8("恢复后的账本无法打开（%1）。原来的账本已换回，但现在无法打开，请重新启动程序。")
                    .arg(error);
        return false;
    }
    error = QString::fromUtf8("恢复后的账本无法打开（%1），已换回原来的账本。").arg(error);
    return false;
}

} // namespace

bool RestoreLedger(AppState& state, RecordFileEngine& engine, WindowToolkit&, const QString& copyPath,
                   const QString& password, const QDateTime& now, QString& error, RestoreOutcome* outcome) {
    const QString ledger = ledgerPath(state);
    if (samePath(copyPath, ledger)) {
        error = QString::fromUtf8("“%1”就是当前正在使用的账本，不需要恢复。").arg(display(copyPath));
        return false;
    }
    const QString incoming = temporaryBeside(ledger, "restore");
    if (!takeCopyAside(copyPath, password, incoming, error))
        return false;
    const bool wasProtected = engine.isCurrentProtected();
    QString kept, previous;
    if (!keepCurrentLedger(engine, ledger, now, incoming, kept, previous, error))
        return false;

    engine.closeCurrentFile();
    if (!RenameOver(incoming, ledger)) {
        // The ledger file was not replaced: the copies beside it are tidied away, and the ledger
        // is opened again as it was. Should that reopening fail, the engine has no file open and
        // every later command says so; the failure of the restore is reported either way.
        QFile::remove(incoming);
        QFile::remove(previous);
        QFile::remove(kept);
        engine.openFile(ledger, state.ledgerPassword);
        error = QString::fromUtf8("无法用备份替换账本文件“%1”。账本没有改动。").arg(display(ledger));
        return false;
    }
    if (!engine.openFile(ledger, password))
        return goBackToPrevious(state, engine, ledger, previous, error);
    // The restored ledger is open; the old one is kept in the backup folder, so the second copy
    // beside the ledger is only clutter (the next open removes it, should this fail).
    if (QFile::remove(previous))
        engine.flushFolder(QFileInfo(ledger).absolutePath());

    state.ledgerPassword = password;
    // The restored ledger has no copy of its own in the backup folder yet. The backups already
    // there stay as they are, each under the protection it had: the ledger replaced is the
    // user's data, not an old copy of the restored one.
    state.backup.taken = false;
    if (outcome) {
        outcome->keptCopy = kept;
        outcome->keptInClear = !wasProtected && engine.isCurrentProtected();
    }
    return true;
}
