#pragma once

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct AppState;

// One automatic backup of the ledger, as the restore list shows it.
struct BackupCopy {
    QString path;
    QDateTime taken; // from its name; the file's time when the name has none
    bool isProtected = false;
    int entryCount = -1;  // -1 when unknown: protected (needs its password) or unreadable
    bool readable = true; // false when it is damaged or not a ledger
    bool beforeRestore = false; // the ledger as it was before a restore (restoring it undoes that)
};

// What a restore left beside the restored ledger.
struct RestoreOutcome {
    QString keptCopy;         // the replaced ledger, as the restore kept it in the backup folder
    bool keptInClear = false; // that copy has no password while the restored ledger has one
};

// The backups of the ledger at ledgerPath, newest first.
QList<BackupCopy> ListBackups(const QString& ledgerPath);

// Why a restore, or a look at a copy, did not go through. The ledger only reports it; the window
// words it (ui/ledger_messages).
struct RestoreFailure {
    enum class Why {
        None,
        IsCurrentLedger,  // the copy is the open ledger itself
        CopyMissing,      // no file at the copy's path
        CopyWontOpen,     // status says why
        CopyDamaged,      // it opens, but fails its integrity check
        CopyNotTaken,     // it could not be copied beside the ledger (status, at otherPath)
        CurrentNotKept,   // the current ledger could not be kept first (backup says why, else status at otherPath)
        NotReplaced,      // the ledger file could not be replaced; the ledger is as it was
        RestoredWontOpen, // the restored ledger did not open (status); the old one is back, open
        OldNotBack,       // ... and the old one could not be put back: it lies at otherPath
        OldWontOpen,      // ... put back, but it does not open now
    };
    Why why = Why::None;
    LedgerStatus status = LedgerStatus::Ok;
    BackupFailure backup;
    QString copy;      // the copy chosen
    QString ledger;    // the ledger file
    QString otherPath; // see Why
};

// Opens a ledger file other than the current one on its own, to see whether it can be restored.
// True with its entry count; false with why (wrong password, damaged, not a ledger, or the open
// ledger itself). Nothing is written.
bool InspectLedgerCopy(const QString& copyPath, const QString& password, const QString& currentLedger,
                       int& entryCount, RestoreFailure& failure);

// Replaces the open ledger by the copy at copyPath, opened with password: the current ledger is
// first kept in the backup folder under a name of its own (never deleted by the program), then
// the copy takes its place in one rename, and the ledger is open again, now with the copy's
// password (which becomes state.ledgerPassword). The backups already there are left as they
// are. On any failure the ledger stays as it was, open with its old password, and failure says
// why. The ledger's listeners are told a reset whatever came of it.
bool RestoreLedger(AppState& state, Ledger& ledger, const QString& copyPath, const QString& password,
                   const QDateTime& now, RestoreFailure& failure, RestoreOutcome* outcome = nullptr);
