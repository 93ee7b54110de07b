#pragma once

#include "ledger/book/book.h"

#include <QString>

// The words for what a ledger request came to: the ledger reports a status, the window and the
// command line tell it in these sentences.

// A clear message for a failed request on the ledger file at path.
QString EngineFailureMessage(LedgerStatus status, const QString& path);

// What the password dialog says after a change of the ledger's password.
QString PasswordResultText(Ledger::PasswordResult result);

class WindowToolkit;

// A failed backup before a change.
QString BackupFailureText(const BackupFailure& failure);
// Tells a failed backup in a plain box, once per run (backup.failureShown); nothing when it went
// through. Said before the change is tried: it must not promise what the change's own result tells.
void TellBackupFailure(LedgerBackup& backup, WindowToolkit& toolkit, const BackupFailure& failure);
// The ledger takes its run's copy itself before the first change; from here on its copies are
// named by the toolkit's clock and a copy that failed is told as above, once for the run.
void TellBackupFailuresOnce(Ledger& ledger, WindowToolkit& toolkit);

// Why a restore, or a look at the copy chosen, did not go through.
QString RestoreFailureText(const RestoreFailure& failure);
