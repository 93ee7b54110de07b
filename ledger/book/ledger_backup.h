#pragma once

#include <QDateTime>
#include <QList>
#include <QString>


// Automatic backups: before the first change of each run the ledger copies itself, as it stands,
// to backup/ beside it, named after the date and time; the newest few copies are kept. A copy
// is the same file, so it keeps the password the ledger had when it was taken; once the
// protection changes, the older copies are replaced (RenewBackupsAfterProtectionChange).
// A copy is written under a temporary name and renamed once complete, so a copy cut short
// never passes for a backup. The copy a restore keeps of the ledger it replaced is the user's
// own: it has a name of its own and no rotation, renewal or clean-up ever deletes it.
// The folder and the copies are readable by their owner only, and a backup folder that is a
// link is never used: rotation must not delete files elsewhere.
// The ledger takes them itself (Ledger); the steps on the engine are for the ledger layer only
// (ledger/ledger_internal.h).
struct LedgerBackup {
    bool taken = false;        // a backup of this run exists; nothing more to do
    bool failureShown = false; // the one message about a failed backup has been shown (by the window)
};

// Why a copy of the ledger could not be made. The ledger only reports it; whoever shows it picks
// the words, once per run.
struct BackupFailure {
    enum class Why {
        None,
        FolderIsLink,      // the backup folder is a link: never used
        CannotMakeFolder,  // the backup folder could not be made
        FolderUnusable,    // either of those, for the copy a restore keeps
        TooManyThisSecond, // no free name for this second
        DiskFull,
        FolderNotWritable,
        WriteError,
    };
    Why why = Why::None;
    QString folder; // the backup folder, for the folder's failures
    explicit operator bool() const { return why != Why::None; }
};

inline constexpr int kBackupsKept = 5;

// BackupBeforeFirstChange takes the run's backup unless it has been taken. A failure never
// blocks the change that follows: it is reported (the window tells it once per run) and tried
// again at the next change.
//
// RenewBackupsAfterProtectionChange, after a password was set or changed on the open ledger:
// every backup taken before it (in the clear or under an older password) is replaced by one
// fresh backup of the ledger as it is now, so no file beside the ledger opens without the
// current password. Nothing is done when the ledger is not protected or there is no backup to
// replace. A failure is reported like any backup failure.

// Creates the folder, and any missing folder above it, readable by the owner only (0700 on
// POSIX). An existing folder keeps its mode. True when the folder is there afterwards.
bool MakePrivateFolder(const QString& path);

// The folder that holds the backups of the ledger at ledgerPath.
QString BackupFolder(const QString& ledgerPath);

// A backup copy of the ledger, as the program names it: savedat-20261213-093015.edb, and
// savedat-20261213-093015-2.edb for a second one in that second.
// The copy kept by a restore: savedat-20261214-101500-before-restore.edb.
struct BackupFile {
    QString path;
    QString stamp; // yyyyMMdd-HHmmss
    int sequence = 1;
    bool beforeRestore = false; // the ledger as it was before a restore replaced it
};

// The program's own backups of the ledger at ledgerPath, the copies kept by restores among
// them, newest first. Links and files that are not record files of ours are never listed.
QList<BackupFile> ListBackupFiles(const QString& ledgerPath);

// KeepLedgerBeforeRestore, before a restore: copies the open ledger, synced, to the backup
// folder as the copy kept by the restore. Returns its path; empty, with why, when it could not
// be made.
// The name beside the ledger for the second copy a restore holds until it is done (the one it
// puts back should the restored ledger not open); tied to the kept copy by its name.
QString PreviousLedgerFile(const QString& ledgerPath, const QString& keptCopy);

// TidyLedgerFolder, after the ledger opened: finishes what a run killed half-way left. Leftover
// temporary files of ours (.restore-*, .part) are removed; a leftover second copy of a restore is
// removed once the copy the restore kept is in the backup folder, otherwise it becomes that copy.
// When the ledger is protected, the automatic backups in the clear or under another password are
// removed too (never a copy kept by a restore). Failures are left for the next open; nothing is
// shown.
