#pragma once

#include <QDateTime>
#include <QString>

class RecordFileEngine;
class WindowToolkit;

// Automatic backups: before the first change of each run the ledger is copied, as it stands,
// to backup/ beside it, named after the date and time; the newest few copies are kept. A copy
// is the same file, so it keeps the password the ledger had when it was taken.
struct LedgerBackup {
    bool taken = false;        // a backup of this run exists; nothing more to do
    bool failureShown = false; // the one message about a failed backup has been shown
};

inline constexpr int kBackupsKept = 5;

// Takes the run's backup unless it has been taken. A failure never blocks the change that
// follows: it is told once per run, in a plain message box, and tried again at the next change.
void BackupBeforeFirstChange(LedgerBackup& backup, RecordFileEngine& engine, WindowToolkit& toolkit,
                             const QDateTime& now);

// The folder that holds the backups of the ledger at ledgerPath.
QString BackupFolder(const QString& ledgerPath);
