#pragma once

#include "ledger/book/ledger_changes.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/setup/ledger_setup.h"
#include "ledger/book/ledger_backup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

class RecordFileEngine;

// What a ledger request came to. No sentences here: whoever shows a result picks its words.
enum class LedgerStatus {
    Ok,
    NotOpen,       // no ledger is open
    WrongPassword, // the key check failed
    NotLedger,     // not a ledger file of ours
    Damaged,       // ours, but its contents fail their checks
    TooNew,        // written by a newer program
    Tampered,      // protected, and changed outside the program (rows removed, rolled back, renamed)
    InUse,         // another running copy holds it
    CannotAccess,  // cannot create, read or write it (permissions, missing folder)
    DiskFull,
    ReadOnly,
    NoSuchEntry,   // a number outside 1..count()
    Unstorable,    // a text the file cannot hold as it stands (a lone surrogate)
    Failed,        // any other failure of a write
    Replaced,       // another file is at the ledger's path now (a sync tool renamed its version over it)
    ChangedOutside, // another program wrote into the file while it was open
};

// A change refused because the ledger's file was replaced or written by another program: nothing
// of it went into that file. The program's own version, with the change, is kept as a copy beside
// the ledger (ledger_replaced).
struct RefusedChange {
    explicit RefusedChange(QList<LedgerEntry> added = {}, QList<LedgerEntry> changedFrom = {},
                           std::optional<LedgerEntry> modifiedTo = {}, bool setupOrPassword = false)
        : added(std::move(added)), changedFrom(std::move(changedFrom)), modifiedTo(std::move(modifiedTo)),
          setupOrPassword(setupOrPassword) {}
    LedgerStatus status = LedgerStatus::Replaced; // or ChangedOutside
    QString copyPath;                   // the copy; empty when it could not be saved
    QList<LedgerEntry> added;           // the entries the change added
    QList<LedgerEntry> changedFrom;     // the entries it modified or removed, as they stood
    std::optional<LedgerEntry> modifiedTo; // a modify: the entry as the user changed it
    bool setupOrPassword = false;       // it also changed the setup or the password
};

// How expensive a new password's key is: the shipped cost, or the minimum for test suites.
enum class KeyCost { Shipped, FastForTests };

// The one door to a ledger file: opening and creating it, its entries in and out as LedgerEntry,
// its password and its copies, and the one channel that reports every change. Callers above the
// ledger layer never see bytes, field numbers or the engine (the rest of the ledger layer reaches
// them through ledger/ledger_internal.h).
//
// Before the first change of a run (an entry, the setup, the password) the ledger copies its file
// as it stands to the backup folder beside it (ledger_backup.h); no caller asks for it. A copy
// that cannot be made never stops the change: the change is written, lastBackupFailure() tells
// why the copy failed, and it is tried again at the next change.
//
// Entries are numbered 1..count(), oldest first. Every change is one durable transaction; on a
// failure nothing of it is kept. After a change that went through, changes() tells what changed;
// after a failed one it tells a reset (read everything again).
//
// Work off the GUI thread may read entries under a ReadLock; a change waits for every lock to be
// released, and while it waits stopRequested() is true, so a long reader gives up early (its
// result would be stale). Changes are made on one thread only.
class Ledger {
public:
    explicit Ledger(KeyCost cost = KeyCost::Shipped);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // --- the file ---
    static bool exists(const QString& path);
    // True when the file carries a password. Reads only; false when it cannot be read as ours.
    static bool isProtected(const QString& path);
    // A new, empty, unprotected ledger of today's format; refuses an existing file. Left open.
    LedgerStatus create(const QString& path);
    // Opens the file (closing any open one first). A password given for a file without one is
    // ignored. A file that fails to open is left exactly as it was.
    LedgerStatus open(const QString& path, const QString& password);
    // An older format that a writing caller moves on with upgrade(), after a backup; a caller that
    // only reads leaves the file as it is. Told now and then how far the move has come.
    bool upgradeDue() const;
    LedgerStatus upgrade(const std::function<void(qint64 done, qint64 total)>& progress = {});
    void close();
    bool isOpen() const;
    QString path() const;
    bool isCurrentProtected() const;
    // The technical detail of the last failure (SQLite's message), for diagnostics only.
    QString failureDetail() const;

    // --- entries ---
    int count() const;
    std::optional<LedgerEntry> entry(int number) const;
    QList<LedgerEntry> entries() const;
    // One cell of an entry, at most maxChars characters of it (negative: all); *cut tells when
    // the text was longer. Empty for a number out of range.
    QString cell(int number, LedgerColumn column, qsizetype maxChars = -1, bool* cut = nullptr) const;

    LedgerStatus append(const LedgerEntry& entry);
    // All of them or none, in one transaction.
    LedgerStatus append(const QList<LedgerEntry>& entries);
    // An import: the entries with the rules they bring, in one transaction, after a fresh copy of
    // the ledger whatever was copied earlier in the run.
    LedgerStatus import(const QList<LedgerEntry>& entries, const SetupChange& rules);
    // The same, each entry kept with where it came from (the app or card of its bill; empty:
    // not said), so a later import knows which rows can be the same payment.
    LedgerStatus import(const QList<LedgerEntry>& entries, const SetupChange& rules, const QStringList& sources);
    // Where each entry came from, in number order (empty where not recorded: typed, or imported
    // before the ledger kept it).
    QString entrySource(int number) const;
    QStringList entrySources() const;
    // The ledger's identity and an entry's: the same in every copy of the ledger, never given to
    // two rows. Empty in a ledger of an older format (a reader's, not moved on).
    QByteArray identity() const;
    QByteArray entryIdentity(int number) const;
    LedgerStatus modify(int number, const LedgerEntry& entry);
    // The entries with these numbers, in one transaction; the others close up, in order.
    LedgerStatus remove(QList<int> numbers);

    // --- what the user set up beside the entries: categories, rules, budgets, templates ---
    // False while the open file has an older format (a reader left it so, or the move failed):
    // then the setup is empty and changeSetup refuses.
    bool setupAvailable() const;
    // Why the last move to today's format failed (Ok when none failed since the open), for the
    // windows that need the setup to say why they cannot be used yet.
    LedgerStatus failedUpgrade() const { return m_failedUpgrade; }
    const LedgerSetup& setup() const { return m_setup; }
    // The rules of setup(), ready to give any entry its category (0: 未分类).
    const CategoryResolver& categories() const { return m_resolver; }
    qint64 categoryOf(const LedgerEntry& entry) const { return m_resolver.categoryOf(entry); }
    // An id for a new row of that part (one SetupPart flag), unused by any row of it before.
    qint64 newSetupId(SetupPart part);
    // One transaction; changes() then tells SetupChanged with the parts it touched.
    LedgerStatus changeSetup(const SetupChange& change);
    // Entries appended together with a setup change, all in one transaction: an import with the
    // rules it brings, occurrences booked with their templates' settled dates.
    LedgerStatus append(const QList<LedgerEntry>& entries, const SetupChange& alongside);

    // --- protection ---
    // True when password opens the open ledger (a ledger without one opens with any).
    bool verifyPassword(const QString& password) const;
    // Sets the open ledger's password (empty: none), then opens it again from the disk with it.
    // The results a password change can have, as its dialog tells them.
    enum class PasswordResult { Set, OldPasswordWrong, CannotSet, NewPasswordFails };
    PasswordResult changePassword(const QString& oldPassword, const QString& newPassword);

    // --- copies ---
    // Copies the ledger as it stands to a new file (refuses to overwrite one).
    LedgerStatus backupTo(const QString& destinationPath);
    // How the run's copies are named and how a failed one is told: now() names them (the
    // system clock when empty); failed() hears of a copy that could not be made, before the
    // change it came before is written (a password change's renewal of the copies too).
    struct BackupHooks {
        std::function<QDateTime()> now;
        std::function<void(const BackupFailure&)> failed;
    };
    void setBackupHooks(BackupHooks hooks) { m_backupHooks = std::move(hooks); }
    // Why the copy before the last change could not be made; none when it was made or was not
    // due. Part of that change's result, whatever its status.
    const BackupFailure& lastBackupFailure() const { return m_backupFailure; }
    // This run has its copy of the ledger.
    bool backupTaken() const { return m_backup.taken; }

    // --- a file replaced or written by another program while open (ledger_replaced.cpp) ---
    // Ok while the path still names the file the ledger holds, unchanged by others. Otherwise the
    // ledger's own version is kept as a copy, refusedChange() tells it, and the status says what
    // happened; told once per open (again after a refused change).
    LedgerStatus checkFile();
    // The last change refused that way, until forgotten (or the next open).
    const std::optional<RefusedChange>& refusedChange() const { return m_refused; }
    void forgetRefusedChange() { m_refused.reset(); }
    // Whether a refused change is kept as a copy (the window); the command line only refuses.
    void setKeepsRefusedChanges(bool keep) { m_keepRefused = keep; }

    // --- the change channel: listening; only the ledger reports ---
    LedgerChanges& changes() { return m_changes; }

    // --- reading entry by entry ---
    // Entry `number` into `into`, reusing the room its texts already have, so a pass over every
    // entry (the filter, the statistics) holds one entry's texts at a time. Safe off the GUI
    // thread under a ReadLock. False for a number outside 1..count().
    bool readEntry(int number, LedgerEntry& into) const;

    // --- readers off the GUI thread ---
    class ReadLock {
    public:
        explicit ReadLock(const Ledger& ledger) : m_lock(ledger.m_gate) {}
    private:
        std::shared_lock<std::shared_mutex> m_lock;
    };
    bool stopRequested() const { return m_changesWaiting.load(std::memory_order_relaxed) > 0; }
    // Grows with every change, so a result computed on an older state can tell it is stale.
    quint64 revision() const { return m_revision.load(std::memory_order_acquire); }

    // --- reads for the list: one cell at a time, from the copy in memory, with no copy kept ---
    // The open file's field names in field order (the list's column titles); none when closed.
    QStringList fieldNames() const;
    // At most maxChars characters (negative: all) of one cell into out, reusing the room out
    // already has; true when the text was longer. Empty for a number out of range.
    bool readCell(int number, LedgerColumn column, qsizetype maxChars, QString& out) const;
    // Where the entry counts in the totals, by the one rule (SideInTotals); when it counts, its
    // amount text goes into amount.
    TotalsSide totalsSide(int number, QString& amount) const;

    // The status of a failed request, from the engine (for the rest of the ledger layer).
    LedgerStatus lastStatus() const;

private:
    friend struct LedgerInternal; // the rest of the ledger layer: ledger/ledger_internal.h

    // Held by every change of the file or of the copy in memory: readers off the GUI thread are
    // asked to stop and waited for, so the engine's copy never moves under them; the revision
    // grows once the change is in. The rest of the ledger layer holds one around what it does to
    // the engine directly (a restore closes and reopens the file).
    class ChangeGuard {
    public:
        explicit ChangeGuard(Ledger& ledger) : m_ledger(ledger) {
            m_ledger.m_changesWaiting.fetch_add(1, std::memory_order_relaxed);
            m_lock = std::unique_lock<std::shared_mutex>(m_ledger.m_gate);
        }
        ~ChangeGuard() {
            m_ledger.m_revision.fetch_add(1, std::memory_order_release);
            m_lock.unlock();
            m_ledger.m_changesWaiting.fetch_sub(1, std::memory_order_relaxed);
        }
        ChangeGuard(const ChangeGuard&) = delete;
        ChangeGuard& operator=(const ChangeGuard&) = delete;

    private:
        Ledger& m_ledger;
        std::unique_lock<std::shared_mutex> m_lock;
    };

    // Tells every listener a reset: after a restore.
    void announceReset();
    // The run's copy before a change (see above); fresh: even when the run has one.
    void backUpBeforeChange(bool fresh = false);
    void tellBackupFailure(const BackupFailure& failure);
    LedgerStatus appendWithSetup(const QList<LedgerEntry>& entries, const SetupChange& alongside, bool freshCopy,
                                 const QStringList& sources = {});
    PasswordResult changePassword(const QString& oldPassword, const QString& newPassword, bool copyFirst);
    QDateTime now() const;

    LedgerStatus fail();
    // After an open, a create, a move or a restore: the setup as the file holds it.
    void reloadSetup();
    // After a write failed with status: a refused change kept, with apply making it in the copy.
    void keepRefused(LedgerStatus status, RefusedChange change, const std::function<bool(RecordFileEngine&)>& apply);

    std::unique_ptr<RecordFileEngine> m_engine;
    LedgerChanges m_changes;
    mutable std::shared_mutex m_gate;
    std::atomic<int> m_changesWaiting{0};
    std::atomic<quint64> m_revision{0};
    LedgerStatus m_failedUpgrade = LedgerStatus::Ok;
    LedgerSetup m_setup;
    CategoryResolver m_resolver;
    std::optional<RefusedChange> m_refused;
    bool m_keepRefused = true;
    bool m_changeTold = false; // checkFile has told it since the open
    LedgerBackup m_backup;
    BackupFailure m_backupFailure;
    BackupHooks m_backupHooks;
};

// The status a failed engine request leaves, as the ledger layer reports it.
LedgerStatus StatusOfEngine(const RecordFileEngine& engine);
