#pragma once

// Behind the ledger's door: for the ledger layer's own code (and the tests that look below it),
// never for ui/ or app/ (scripts/check_layers.sh fails on it). Everything above reaches the file
// through Ledger alone.

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_changes.h"

#include <QDateTime>

class RecordFileEngine;

// The engine under a ledger, its change guard, its resets and its run's backup.
struct LedgerInternal {
    static RecordFileEngine& engine(Ledger& ledger) { return *ledger.m_engine; }
    static const RecordFileEngine& engine(const Ledger& ledger) { return *ledger.m_engine; }

    // Held by every change of the file or of the copy in memory (see Ledger::ChangeGuard); the
    // rest of the ledger layer holds one around what it does to the engine directly.
    using ChangeGuard = Ledger::ChangeGuard;

    // Tells every listener a reset, the setup read again: after a restore.
    static void announceReset(Ledger& ledger) { ledger.announceReset(); }

    // The run's copy before a change, unless it has been taken; a failure is told and kept as
    // the ledger's lastBackupFailure(). For a writer's open before the format move.
    static void backUpBeforeChange(Ledger& ledger) { ledger.backUpBeforeChange(); }
    // The run has no copy of the ledger now open: a restore put another ledger in its place.
    static void forgetRunBackup(Ledger& ledger) { ledger.m_backup.taken = false; }
    // No copy wanted in this run: a test's fixture that makes a ledger file as an earlier run left it.
    static void skipRunBackup(Ledger& ledger) { ledger.m_backup.taken = true; }
    // A password change without the run's copy first: on a ledger made just now (no copy of an
    // empty file), or where the copy is not what is measured.
    static Ledger::PasswordResult changePasswordWithoutCopy(Ledger& ledger, const QString& oldPassword,
                                                            const QString& newPassword) {
        return ledger.changePassword(oldPassword, newPassword, false);
    }
};

// The emitting side of the change channel: only the ledger reports its changes.
class LedgerChangeTeller {
public:
    explicit LedgerChangeTeller(LedgerChanges& changes) : m_changes(changes) {}

    void appended(int recordNumber, const LedgerEntry& entry);
    void modified(int recordNumber, const LedgerEntry& entry);
    void modified(int recordNumber, const LedgerEntry& before, const LedgerEntry& after);
    void removed(QList<int> recordNumbers);
    // numbers ascending and unique, entries[i] the entry numbers[i] held.
    void removed(QList<int> recordNumbers, QList<LedgerEntry> entries);
    void reset();
    // Categories, rules, budgets or templates changed (setupParts: SetupPart flags); the entries
    // did not, unless another report says so.
    void setupChanged(int setupParts);

private:
    LedgerChanges& m_changes;
};

// The backups on the engine itself (ledger_backup.h tells what each does).
BackupFailure BackupBeforeFirstChange(LedgerBackup& backup, RecordFileEngine& engine, const QDateTime& now);
BackupFailure RenewBackupsAfterProtectionChange(LedgerBackup& backup, RecordFileEngine& engine, const QDateTime& now);
QString KeepLedgerBeforeRestore(RecordFileEngine& engine, const QDateTime& now, BackupFailure& failure);
void TidyLedgerFolder(RecordFileEngine& engine);
void TidyLedgerFolder(Ledger& ledger);
