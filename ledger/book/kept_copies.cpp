#include "ledger/book/kept_copies.h"

#include "ledger/book/ledger_internal.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_files.h"
#include "platform/engine/record_file_engine.h"

#include <QFile>

namespace {

enum class Resealed { Done, WrongPassword, Failed };

// Seals the copy at path, which opens with openWith, under sealWith (empty: in the clear). The
// copy itself is only read until the final rename: a kill or a full disk before it leaves the
// copy as it was, and the half-made file carries a temporary name the next open removes.
Resealed sealAgain(const QString& path, const QString& openWith, const QString& sealWith,
                   const RecordFileEngine& ledgerEngine) {
    RecordFileEngine sealer(ledgerEngine.keyDerivationCost());
    if (!sealer.openFile(path, openWith))
        return sealer.lastError() == EngineError::WrongPassword ? Resealed::WrongPassword : Resealed::Failed;
    const QString part = PartFileBeside(path);
    // The copy is made by SQLite's own backup and sealed by a durable transaction; it is read
    // back with the new key before it takes the copy's name.
    bool done = sealer.backupTo(part) && sealer.openFile(part, openWith) && sealer.setPassword(sealWith) &&
                sealer.reopenFile();
    sealer.closeAllFiles();
    done = done && RenameOver(part, path);
    if (!done) {
        // Tidying only; the copy is untouched and the next open removes what stays.
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
    }
    return done ? Resealed::Done : Resealed::Failed;
}

bool opensWith(const QString& path, const QString& password, const RecordFileEngine& ledgerEngine) {
    RecordFileEngine reader(ledgerEngine.keyDerivationCost());
    return reader.openFile(path, password);
}

QList<QString> keptCopiesOf(const QString& ledgerPath) {
    QList<QString> kept;
    for (const BackupFile& file : ListBackupFiles(ledgerPath))
        if (file.beforeRestore)
            kept.append(file.path);
    return kept;
}

// One kept copy after a password change; said in out.
bool followPasswordChange(const QString& path, const QString& oldPassword, const QString& newPassword,
                          const RecordFileEngine& engine, KeptCopiesSealing& out) {
    QByteArray salt;
    if (!RecordFileEngine::readProtectionSalt(path, salt)) {
        out.failed.append(path);
        return false;
    }
    if (salt.isEmpty() ? newPassword.isEmpty() : salt == engine.currentProtectionSalt())
        return false; // already as the ledger is
    switch (sealAgain(path, salt.isEmpty() ? QString() : oldPassword, newPassword, engine)) {
    case Resealed::Done:
        out.sealed.append(path);
        return true;
    case Resealed::WrongPassword:
        // Perhaps sealed under the new password by an earlier change; else a password never told.
        if (newPassword.isEmpty() || !opensWith(path, newPassword, engine))
            out.unknown.append(path);
        return false;
    case Resealed::Failed:
        out.failed.append(path);
        return false;
    }
    return false;
}

} // namespace

KeptCopiesSealing SealKeptCopiesAfterPasswordChange(Ledger& ledger, const QString& oldPassword,
                                                    const QString& newPassword) {
    KeptCopiesSealing out;
    out.passwordRemoved = newPassword.isEmpty();
    RecordFileEngine& engine = LedgerInternal::engine(ledger);
    if (!engine.isOpen())
        return out;
    bool renamed = false;
    for (const QString& path : keptCopiesOf(engine.currentPath()))
        renamed = followPasswordChange(path, oldPassword, newPassword, engine, out) || renamed;
    // The sealed copies are names in the folder: make them last.
    if (renamed)
        engine.flushFolder(BackupFolder(engine.currentPath()));
    return out;
}

void SealKeptCopiesInClear(Ledger& ledger, const QString& password) {
    RecordFileEngine& engine = LedgerInternal::engine(ledger);
    if (!engine.isOpen() || !engine.isCurrentProtected() || password.isEmpty())
        return;
    bool renamed = false;
    for (const QString& path : keptCopiesOf(engine.currentPath())) {
        QByteArray salt;
        if (RecordFileEngine::readProtectionSalt(path, salt) && salt.isEmpty())
            renamed = sealAgain(path, QString(), password, engine) == Resealed::Done || renamed;
    }
    if (renamed)
        engine.flushFolder(BackupFolder(engine.currentPath()));
}
