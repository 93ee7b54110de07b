#include "ledger/book/ledger_restore.h"

#include "ledger/book/app_state.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_files.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>


namespace {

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
                       int& entryCount, RestoreFailure& failure) {
    entryCount = -1;
    failure = RestoreFailure{};
    failure.copy = copyPath;
    failure.ledger = currentLedger;
    if (samePath(copyPath, currentLedger)) {
        failure.why = RestoreFailure::Why::IsCurrentLedger;
        return false;
    }
    if (!QFileInfo(copyPath).isFile()) {
        failure.why = RestoreFailure::Why::CopyMissing;
        return false;
    }
    RecordFileEngine reader;
    if (!reader.openFile(copyPath, password)) {
        failure.why = RestoreFailure::Why::CopyWontOpen;
        failure.status = StatusOfEngine(reader);
        return false;
    }
    if (!reader.checkIntegrity()) {
        failure.why = RestoreFailure::Why::CopyDamaged;
        return false;
    }
    entryCount = reader.recordCount();
    return true;
}

namespace {

bool fail(RestoreFailure& failure, RestoreFailure::Why why, LedgerStatus status = LedgerStatus::Ok,
          const QString& otherPath = QString()) {
    failure.why = why;
    failure.status = status;
    failure.otherPath = otherPath;
    return false;
}

// The copy is taken aside first: the backup of the current ledger may rotate the chosen backup
// away. One open serves the checks and the copy, so the password is turned into a key only once.
bool takeCopyAside(const QString& copyPath, const QString& password, const QString& incoming,
                   RestoreFailure& failure) {
    if (!QFileInfo(copyPath).isFile())
        return fail(failure, RestoreFailure::Why::CopyMissing);
    RecordFileEngine reader;
    if (!reader.openFile(copyPath, password))
        return fail(failure, RestoreFailure::Why::CopyWontOpen, StatusOfEngine(reader));
    if (!reader.checkIntegrity())
        return fail(failure, RestoreFailure::Why::CopyDamaged);
    if (!reader.backupTo(incoming)) {
        fail(failure, RestoreFailure::Why::CopyNotTaken, StatusOfEngine(reader), incoming);
        QFile::remove(incoming); // tidying only; the failure is reported either way
        return false;
    }
    return true;
}

// The current ledger is kept twice over: in the backup folder as the copy the restore keeps
// (synced there before anything is replaced), and beside the ledger (at previous) until the
// restored copy is open in its place.
bool keepCurrentLedger(RecordFileEngine& engine, const QString& ledger, const QDateTime& now,
                       const QString& incoming, QString& kept, QString& previous, RestoreFailure& failure) {
    kept = KeepLedgerBeforeRestore(engine, now, failure.backup);
    previous = kept.isEmpty() ? QString() : PreviousLedgerFile(ledger, kept);
    if (kept.isEmpty() || QFileInfo::exists(previous) || !engine.backupTo(previous)) {
        // Tidying only: the ledger is untouched and the failure is reported either way. A kept
        // copy of a restore that did not happen would only mislead in the restore list.
        QFile::remove(incoming);
        if (!kept.isEmpty()) {
            QFile::remove(kept);
            return fail(failure, RestoreFailure::Why::CurrentNotKept, StatusOfEngine(engine), previous);
        }
        return fail(failure, RestoreFailure::Why::CurrentNotKept);
    }
    return true;
}

// The restored file would not open: back to the ledger as it was. Should that fail, the user
// must hear where the old ledger now lies rather than be told it is back. Always false.
bool goBackToPrevious(AppState& state, RecordFileEngine& engine, const QString& ledger, const QString& previous,
                      RestoreFailure& failure) {
    const LedgerStatus status = StatusOfEngine(engine);
    if (!RenameOver(previous, ledger))
        return fail(failure, RestoreFailure::Why::OldNotBack, status, previous);
    if (!engine.openFile(ledger, state.ledgerPassword))
        return fail(failure, RestoreFailure::Why::OldWontOpen, status);
    return fail(failure, RestoreFailure::Why::RestoredWontOpen, status);
}

bool restoreOn(AppState& state, RecordFileEngine& engine, const QString& copyPath, const QString& password,
               const QDateTime& now, RestoreFailure& failure, RestoreOutcome* outcome) {
    const QString ledger = ledgerPath(state);
    failure = RestoreFailure{};
    failure.copy = copyPath;
    failure.ledger = ledger;
    if (samePath(copyPath, ledger))
        return fail(failure, RestoreFailure::Why::IsCurrentLedger);
    const QString incoming = temporaryBeside(ledger, "restore");
    if (!takeCopyAside(copyPath, password, incoming, failure))
        return false;
    const bool wasProtected = engine.isCurrentProtected();
    QString kept, previous;
    if (!keepCurrentLedger(engine, ledger, now, incoming, kept, previous, failure))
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
        return fail(failure, RestoreFailure::Why::NotReplaced);
    }
    if (!engine.openFile(ledger, password))
        return goBackToPrevious(state, engine, ledger, previous, failure);
    // The restored ledger is open; the old one is kept in the backup folder, so the second copy
    // beside the ledger is only clutter (the next open removes it, should this fail).
    if (QFile::remove(previous))
        engine.flushFolder(QFileInfo(ledger).absolutePath());

    state.ledgerPassword = password;
    if (outcome) {
        outcome->keptCopy = kept;
        outcome->keptInClear = !wasProtected && engine.isCurrentProtected();
    }
    return true;
}

} // namespace

bool RestoreLedger(AppState& state, Ledger& ledger, const QString& copyPath, const QString& password,
                   const QDateTime& now, RestoreFailure& failure, RestoreOutcome* outcome) {
    bool restored = false;
    {
        // No reader off the GUI thread may read the copy in memory while the file is swapped.
        LedgerInternal::ChangeGuard guard(ledger);
        restored = restoreOn(state, LedgerInternal::engine(ledger), copyPath, password, now, failure, outcome);
    }
    // The restored ledger has no copy of its own in the backup folder yet. The backups already
    // there stay as they are, each under the protection it had: the ledger replaced is the
    // user's data, not an old copy of the restored one.
    if (restored)
        LedgerInternal::forgetRunBackup(ledger);
    // A copy of an older format moves on at once, as at a start, so its categories and budgets
    // are there; the copy it came from stays in the backup folder as it was. Should the move
    // fail, the ledger works in its older format, as after a failed move at a start.
    if (restored && ledger.upgradeDue())
        ledger.upgrade();
    LedgerInternal::announceReset(ledger); // any entry may have changed
    return restored;
}
