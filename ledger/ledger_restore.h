#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct AppState;
class RecordFileEngine;
class WindowToolkit;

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

// Opens a ledger file other than the current one on its own, to see whether it can be restored.
// True with its entry count; false with a sentence for the user (wrong password, damaged, not a
// ledger, or the open ledger itself). Nothing is written.
bool InspectLedgerCopy(const QString& copyPath, const QString& password, const QString& currentLedger,
                       int& entryCount, QString& error);

// Replaces the open ledger by the copy at copyPath, opened with password: the current ledger is
// first kept in the backup folder under a name of its own (never deleted by the program), then
// the copy takes its place in one rename, and the ledger is open again, now with the copy's
// password (which becomes state.ledgerPassword). The backups already there are left as they
// are. On any failure the ledger stays as it was, open with its old password, and error says why.
bool RestoreLedger(AppState& state, RecordFileEngine& engine, WindowToolkit& toolkit, const QString& copyPath,
                   const QString& password, const QDateTime& now, QString& error,
                   RestoreOutcome* outcome = nullptr);
