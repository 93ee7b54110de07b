#include "ledger/book/ledger_opening.h"

#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_internal.h"

#include <QFileInfo>

LedgerStatus CreateLedgerFile(Ledger& ledger, const QString& path) {
    // A fresh install has no date folder yet; without it the first start could never succeed.
    // The folder holds private records: readable by the owner only.
    MakePrivateFolder(QFileInfo(path).absolutePath());
    return ledger.create(path);
}

LedgerStatus OpenLedgerFile(Ledger& ledger, const QString& path, const QString& password, OpenFor purpose,
                            const OpenSteps& steps) {
    const LedgerStatus status = ledger.open(path, password);
    if (status != LedgerStatus::Ok || purpose == OpenFor::Reading)
        return status;
    // A ledger of an older format moves to today's once, after a copy as it was. A protected one
    // seals every record anew, seconds for a large one.
    if (ledger.upgradeDue()) {
        LedgerInternal::backUpBeforeChange(ledger);
        ledger.upgrade(steps.progress);
        if (steps.progress)
            steps.progress(0, 0);
    }
    // A run killed during a restore, a backup or a protection change finishes here.
    TidyLedgerFolder(ledger);
    SealKeptCopiesInClear(ledger, password);
    return LedgerStatus::Ok;
}

Ledger::PasswordResult PasswordChange(Ledger& ledger, const QString& path, const QString& oldPassword,
                                      const QString& newPassword, KeptCopiesSealing* kept) {
    const bool current = ledger.isOpen() && QFileInfo(ledger.path()) == QFileInfo(path);
    if (!current && ledger.open(path, oldPassword) != LedgerStatus::Ok)
        return Ledger::PasswordResult::OldPasswordWrong;
    const Ledger::PasswordResult result = ledger.changePassword(oldPassword, newPassword);
    if (result != Ledger::PasswordResult::Set)
        return result;
    // No file beside the ledger may open without its password, and none a restore kept is lost.
    KeptCopiesSealing sealing = SealKeptCopiesAfterPasswordChange(ledger, oldPassword, newPassword);
    if (kept)
        *kept = std::move(sealing);
    return result;
}

Ledger::PasswordResult ProtectNewLedger(Ledger& ledger, const QString& password) {
    return LedgerInternal::changePasswordWithoutCopy(ledger, QString(), password);
}
