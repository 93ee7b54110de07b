/*
 * Wraps one RecordFileEngine and turns its errors into LedgerStatus values. Each change follows
 * the same path: it checks and converts its input, may take a backup, writes inside a ChangeGuard
 * scope, hands a failed write to keepRefused with a lambda that repeats it on a copy, and tells
 * listeners through LedgerChangeTeller only after that scope ends. The setup (categories, rules,
 * budgets, templates) is cached in m_setup with a CategoryResolver built from it; both are rebuilt
 * after create, open, upgrade and failed setup writes. List reads decode GB18030 views into
 * per-thread buffers that are reused from row to row.
 */
#include "ledger/book/ledger.h"

#include "ledger/book/gb18030_text.h"
#include "ledger/setup/ledger_setup_rows.h"
#include "platform/engine/conversions.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"

#include <algorithm>
#include <mutex>

namespace {

// Any value other than FastForTests gets the shipped cost.
KeyDerivationCost costOf(KeyCost cost) {
    return cost == KeyCost::FastForTests ? KeyDerivationCost::fastForTests() : KeyDerivationCost::shippedDefault();
}

} // namespace

// WriteFailed falls through to Failed, as does any value the switch does not name.
LedgerStatus StatusOfEngine(const RecordFileEngine& engine) {
    switch (engine.lastError()) {
    case EngineError::None:
        return LedgerStatus::Ok;
    case EngineError::NoFileOpen:
        return LedgerStatus::NotOpen;
    case EngineError::WrongPassword:
        return LedgerStatus::WrongPassword;
    case EngineError::NotLedger:
        return LedgerStatus::NotLedger;
    case EngineError::Damaged:
        return LedgerStatus::Damaged;
    case EngineError::TooNew:
        return LedgerStatus::TooNew;
    case EngineError::Tampered:
        return LedgerStatus::Tampered;
    case EngineError::InUse:
        return LedgerStatus::InUse;
    case EngineError::CannotAccess:
        return LedgerStatus::CannotAccess;
    case EngineError::DiskFull:
        return LedgerStatus::DiskFull;
    case EngineError::ReadOnly:
        return LedgerStatus::ReadOnly;
    case EngineError::NoSuchRecord:
        return LedgerStatus::NoSuchEntry;
    case EngineError::Replaced:
        return LedgerStatus::Replaced;
    case EngineError::ChangedOutside:
        return LedgerStatus::ChangedOutside;
    case EngineError::WriteFailed:
        break;
    }
    return LedgerStatus::Failed;
}

// The engine is owned for the Ledger's whole life; every method below goes through it.
Ledger::Ledger(KeyCost cost) : m_engine(std::make_unique<RecordFileEngine>(costOf(cost))) {}

Ledger::~Ledger() = default;

// Uses a throwaway engine with the default cost, so nothing about the open ledger is touched; the
// file counts as existing when findFile gives back a non-empty result.
bool Ledger::exists(const QString& path) {
    return !RecordFileEngine().findFile(path).isEmpty();
}

bool Ledger::isProtected(const QString& path) {
    return RecordFileEngine().isProtected(path);
}

LedgerStatus Ledger::lastStatus() const {
    return StatusOfEngine(*m_engine);
}

// Never returns Ok: an engine call that returned false while lastError still reads None is
// reported as Failed.
LedgerStatus Ledger::fail() {
    const LedgerStatus status = lastStatus();
    return status == LedgerStatus::Ok ? LedgerStatus::Failed : status;
}

// reloadSetup runs even when create or open fails, so the cache matches whatever the engine now
// holds; the reset is told after the guard scope closes.
LedgerStatus Ledger::create(const QString& path) {
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        // Made complete under another name, then opened like any other ledger.
        if (!m_engine->createFile(path, LedgerFields(), DefaultSetupWrites()) || !m_engine->openFile(path, QString()))
            status = fail();
        reloadSetup();
    }
    LedgerChangeTeller(m_changes).reset();
    return status;
}

// The refused change, the failed upgrade and the told flag belong to the file that was open
// before, so they are cleared on every open, successful or not.
LedgerStatus Ledger::open(const QString& path, const QString& password) {
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        if (!m_engine->openFile(path, password))
            status = fail();
        m_failedUpgrade = LedgerStatus::Ok;
        m_refused.reset();
        m_changeTold = false;
        reloadSetup();
    }
    LedgerChangeTeller(m_changes).reset();
    return status;
}

bool Ledger::upgradeDue() const {
    return m_engine->formatUpgradeDue();
}

// The outcome is kept in m_failedUpgrade; listeners hear of a whole new setup only when the
// upgrade succeeded.
LedgerStatus Ledger::upgrade(const std::function<void(qint64, qint64)>& progress) {
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        // The tables a move creates get their first rows in the same move: the default
        // categories, the first account.
        if (!m_engine->upgradeFormat(progress, DefaultSetupWrites()))
            status = fail();
        m_failedUpgrade = status;
        reloadSetup();
    }
    if (status == LedgerStatus::Ok)
        LedgerChangeTeller(m_changes).setupChanged(SetupEverything);
    return status;
}

// With nothing open the setup is empty; the resolver is built from m_setup, so it has to be
// rebuilt after every change to it.
void Ledger::reloadSetup() {
    m_setup = m_engine->isOpen() ? ReadSetup(*m_engine) : LedgerSetup();
    m_resolver = CategoryResolver(m_setup);
}

void Ledger::announceReset() {
    {
        ChangeGuard guard(*this);
        reloadSetup();
    }
    LedgerChangeTeller(m_changes).reset();
}

// Setup changes need the side tables as well as an open file.
bool Ledger::setupAvailable() const {
    return m_engine->isOpen() && m_engine->hasSideTables();
}

// Any part other than rules, budgets and templates, categories included, takes its id from the
// categories table.
qint64 Ledger::newSetupId(SetupPart part) {
    switch (part) {
    case SetupRules:
        return m_engine->newSideId(SideTable::Rules);
    case SetupBudgets:
        return m_engine->newSideId(SideTable::Budgets);
    case SetupTemplates:
        return m_engine->newSideId(SideTable::Templates);
    default:
        return m_engine->newSideId(SideTable::Categories);
    }
}

// A setup change is an append of no entries, so it takes the same backup, refusal and telling
// rules.
LedgerStatus Ledger::changeSetup(const SetupChange& change) {
    return append(QList<LedgerEntry>(), change);
}

LedgerStatus Ledger::append(const QList<LedgerEntry>& entries, const SetupChange& alongside) {
    return appendWithSetup(entries, alongside, false);
}

// Every entry is checked and converted before anything is written or backed up, so one unstorable
// entry leaves the file and the backups untouched.
LedgerStatus Ledger::appendWithSetup(const QList<LedgerEntry>& entries, const SetupChange& alongside, bool freshCopy,
                                     const QStringList& sources) {
    if (!m_engine->isOpen())
        return LedgerStatus::NotOpen;
    if (!alongside.isEmpty() && !setupAvailable())
        return LedgerStatus::Failed;
    QList<RecordValues> records;
    records.reserve(entries.size());
    for (const LedgerEntry& entry : entries) {
        if (!IsStorableEntry(entry))
            return LedgerStatus::Unstorable;
        records.append(EntryToValues(entry));
        const qsizetype i = records.size() - 1;
        // sources lines up with entries by position and may be shorter: with three entries and
        // sources {"a", ""}, only the first entry gets an annex, and none does when the ledger has
        // no identity.
        if (i < sources.size() && !sources[i].isEmpty() && !m_engine->ledgerIdentity().isEmpty())
            records.last().append(EntryAnnex(RecordFileEngine::newIdentity(), sources[i]));
    }
    // A backup is taken only when there is something to write; freshCopy asks for a new copy even
    // if one was already taken.
    if (!entries.isEmpty() || !alongside.isEmpty())
        backUpBeforeChange(freshCopy);
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        if (m_engine->writeSide(SetupWrites(alongside), records)) {
            // On success the cache takes the change in memory rather than rereading the file.
            ApplySetupChange(m_setup, alongside);
            // A category's name decides too, and the built-in lines follow the tree.
            if (alongside.parts() & (SetupRules | SetupCategories))
                m_resolver = CategoryResolver(m_setup);
        } else {
            // The refused write is kept with a lambda that repeats it on a copy, and the setup is
            // read again from the file, since the cache was not changed.
            status = fail();
            keepRefused(status, RefusedChange(entries, {}, {}, !alongside.isEmpty()),
                        [&](RecordFileEngine& copy) { return copy.writeSide(SetupWrites(alongside), records); });
            reloadSetup();
        }
    }
    // Entries alone come as a reset, which their caller refills from; one entry booked with its
    // setup rows is told as it is, so the list follows it by itself.
    if (status == LedgerStatus::Ok && entries.size() == 1 && !alongside.isEmpty())
        LedgerChangeTeller(m_changes).appended(m_engine->recordCount(), entries.first());
    else if (status != LedgerStatus::Ok || !entries.isEmpty() || alongside.isEmpty())
        LedgerChangeTeller(m_changes).reset();
    // Tracing the telling: changeSetup with rules alone and success gives no reset, only
    // setupChanged; two entries without setup give a reset only; one entry with setup gives
    // appended plus setupChanged; any failure gives a reset and no setupChanged.
    if (status == LedgerStatus::Ok && !alongside.isEmpty())
        LedgerChangeTeller(m_changes).setupChanged(alongside.parts());
    return status;
}

void Ledger::close() {
    {
        ChangeGuard guard(*this);
        m_engine->closeCurrentFile();
    }
}

bool Ledger::isOpen() const {
    return m_engine->isOpen();
}

QString Ledger::path() const {
    return m_engine->currentPath();
}

bool Ledger::isCurrentProtected() const {
    return m_engine->isCurrentProtected();
}

QString Ledger::failureDetail() const {
    return m_engine->lastErrorDetail();
}

// Zero when no file is open, so loops over 1..count do nothing.
int Ledger::count() const {
    return m_engine->isOpen() ? m_engine->recordCount() : 0;
}

// Numbers are 1-based; columns beyond the stored values keep their defaults, and extra stored
// values are ignored.
std::optional<LedgerEntry> Ledger::entry(int number) const {
    QList<QByteArrayView> views;
    if (!m_engine->recordValueViews(number, views))
        return std::nullopt;
    LedgerEntry entry;
    for (int c = 0; c < kLedgerColumnCount && c < views.size(); ++c)
        entry.text(LedgerColumn(c)) = conv::bytesToText(views[c].toByteArray());
    return entry;
}

// A number the engine cannot read is skipped, so the list may be shorter than count().
QList<LedgerEntry> Ledger::entries() const {
    QList<LedgerEntry> all;
    const int n = count();
    all.reserve(n);
    for (int number = 1; number <= n; ++number)
        if (auto e = entry(number))
            all.append(std::move(*e));
    return all;
}

// The view list is per thread and reused; every column of into is overwritten, with a column the
// record lacks decoded from an empty view and so left empty.
bool Ledger::readEntry(int number, LedgerEntry& into) const {
    thread_local QList<QByteArrayView> views;
    if (!m_engine->recordValueViews(number, views))
        return false;
    for (int c = 0; c < kLedgerColumnCount; ++c)
        DecodeGb18030(c < views.size() ? views[c] : QByteArrayView(), -1, into.text(LedgerColumn(c)));
    return true;
}

// cut is cleared first so it is valid on every return; the whole cell is decoded before the cut,
// so maxChars 3 on a five-character cell gives three characters and cut true, and a negative
// maxChars gives the whole text.
QString Ledger::cell(int number, LedgerColumn column, qsizetype maxChars, bool* cut) const {
    QList<QByteArrayView> views;
    if (cut)
        *cut = false;
    if (!m_engine->recordValueViews(number, views) || columnIndex(column) >= views.size())
        return QString();
    QString text = conv::bytesToText(views[columnIndex(column)].toByteArray());
    if (maxChars >= 0 && text.size() > maxChars) {
        text.truncate(maxChars);
        if (cut)
            *cut = true;
    }
    return text;
}

LedgerStatus Ledger::append(const LedgerEntry& entry) {
    if (!IsStorableEntry(entry))
        return LedgerStatus::Unstorable;
    // The backup comes before the guard scope; the new record is the last one, so its number is
    // the count after the append.
    backUpBeforeChange();
    int number = 0;
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        const RecordValues values = EntryToValues(entry);
        if (m_engine->appendRecord(values))
            number = m_engine->recordCount();
        else
            keepRefused(status = fail(), RefusedChange({entry}), [&](RecordFileEngine& copy) { return copy.appendRecord(values); });
    }
    // Listeners are told outside the guard: they may start readers of their own.
    if (status == LedgerStatus::Ok)
        LedgerChangeTeller(m_changes).appended(number, entry);
    else
        LedgerChangeTeller(m_changes).reset();
    return status;
}

LedgerStatus Ledger::append(const QList<LedgerEntry>& entries) {
    return append(entries, SetupChange());
}

// The current entry is read first, both for the listeners' before-and-after and for the refused
// change; a missing one returns before any backup is taken.
LedgerStatus Ledger::modify(int number, const LedgerEntry& entry) {
    if (!IsStorableEntry(entry))
        return LedgerStatus::Unstorable;
    const std::optional<LedgerEntry> before = this->entry(number);
    if (!before)
        return m_engine->isOpen() ? LedgerStatus::NoSuchEntry : LedgerStatus::NotOpen;
    backUpBeforeChange();
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        const RecordValues values = EntryToValues(entry);
        if (!m_engine->writeRecord(number, values))
            keepRefused(status = fail(), RefusedChange({}, {*before}, entry),
                        [&](RecordFileEngine& copy) { return copy.writeRecord(number, values); });
    }
    if (status == LedgerStatus::Ok)
        LedgerChangeTeller(m_changes).modified(number, *before, entry);
    else
        LedgerChangeTeller(m_changes).reset();
    return status;
}

// Numbers are sorted and deduplicated first, so {5, 2, 5} becomes {2, 5}; an empty list returns Ok
// with no backup and no write.
LedgerStatus Ledger::remove(QList<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.isEmpty())
        return LedgerStatus::Ok;
    QList<LedgerEntry> removed;
    removed.reserve(numbers.size());
    // Every entry is read before any backup; one missing number aborts the whole removal, and
    // removed stays in the same order as numbers.
    for (int number : numbers) {
        std::optional<LedgerEntry> e = entry(number);
        if (!e)
            return m_engine->isOpen() ? LedgerStatus::NoSuchEntry : LedgerStatus::NotOpen;
        removed.append(std::move(*e));
    }
    backUpBeforeChange();
    LedgerStatus status = LedgerStatus::Ok;
    {
        ChangeGuard guard(*this);
        // One transaction: either every one goes or none does.
        if (!m_engine->removeRecords(numbers))
            keepRefused(status = fail(), RefusedChange({}, removed),
                        [&](RecordFileEngine& copy) { return copy.removeRecords(numbers); });
    }
    if (status == LedgerStatus::Ok)
        LedgerChangeTeller(m_changes).removed(std::move(numbers), std::move(removed));
    else
        LedgerChangeTeller(m_changes).reset();
    return status;
}

bool Ledger::verifyPassword(const QString& password) const {
    return m_engine->verifyPassword(password);
}

Ledger::PasswordResult Ledger::changePassword(const QString& oldPassword, const QString& newPassword) {
    return changePassword(oldPassword, newPassword, true);
}

// The backup comes before the check of the old password; a wrong old password returns from inside
// the guard scope, so neither the reset nor the backup renewal below happens.
Ledger::PasswordResult Ledger::changePassword(const QString& oldPassword, const QString& newPassword,
                                              bool copyFirst) {
    if (copyFirst)
        backUpBeforeChange();
    PasswordResult result = PasswordResult::Set;
    {
        ChangeGuard guard(*this);
        // The old password is checked before anything is closed, so a mistyped one leaves the
        // ledger open and every later entry still reaches the file.
        if (!m_engine->verifyPassword(oldPassword))
            return PasswordResult::OldPasswordWrong;
        if (!m_engine->setPassword(newPassword)) {
            result = PasswordResult::CannotSet;
            keepRefused(lastStatus(), RefusedChange({}, {}, {}, true),
                        [&](RecordFileEngine& copy) { return copy.setPassword(newPassword); });
        }
        // Read back from the disk: the file must open with the new password's key.
        else if (!m_engine->reopenFile())
            result = PasswordResult::NewPasswordFails;
    }
    LedgerChangeTeller(m_changes).reset();
    // Copies taken before, in the clear or under the old password, give way to one fresh copy.
    if (result == PasswordResult::Set)
        if (const BackupFailure renewal = RenewBackupsAfterProtectionChange(m_backup, *m_engine, now()))
            tellBackupFailure(renewal);
    return result;
}

LedgerStatus Ledger::backupTo(const QString& destinationPath) {
    return m_engine->backupTo(destinationPath) ? LedgerStatus::Ok : fail();
}

// The hook lets a caller fix the clock used for backups.
QDateTime Ledger::now() const {
    return m_backupHooks.now ? m_backupHooks.now() : QDateTime::currentDateTime();
}

// The backup state is worked on a copy: fresh clears taken only on that copy, so a new backup is
// made, and m_backup.taken ends true if either was true.
void Ledger::backUpBeforeChange(bool fresh) {
    LedgerBackup run = m_backup;
    if (fresh)
        run.taken = false;
    // m_backupFailure is overwritten on every call, even when the failure is not told below.
    m_backupFailure = BackupBeforeFirstChange(run, *m_engine, now());
    m_backup.taken = m_backup.taken || run.taken;
    // A file replaced or written by another program is not copied; the change that follows is
    // refused and says so, so the copy's failure is not told on its own.
    const EngineError cause = m_engine->lastError();
    if (m_backupFailure && cause != EngineError::Replaced && cause != EngineError::ChangedOutside)
        tellBackupFailure(m_backupFailure);
}

// The failure is kept even when no hook is set.
void Ledger::tellBackupFailure(const BackupFailure& failure) {
    m_backupFailure = failure;
    if (m_backupHooks.failed)
        m_backupHooks.failed(failure);
}

// Imports always ask for a fresh backup before they write.
LedgerStatus Ledger::import(const QList<LedgerEntry>& entries, const SetupChange& rules) {
    return appendWithSetup(entries, rules, true);
}

LedgerStatus Ledger::import(const QList<LedgerEntry>& entries, const SetupChange& rules, const QStringList& sources) {
    return appendWithSetup(entries, rules, true, sources);
}

// The annex is stored as UTF-8, unlike the entries' GB18030; a record whose annex has no source
// slot gives an empty string.
QString Ledger::entrySource(int number) const {
    const RecordValues annex = m_engine->recordAnnex(number);
    return annex.size() > kAnnexSource ? QString::fromUtf8(annex[kAnnexSource]) : QString();
}

// One string per record in order, empty for records without a source.
QStringList Ledger::entrySources() const {
    QStringList out;
    const int count = m_engine->recordCount();
    out.reserve(count);
    for (int number = 1; number <= count; ++number)
        out.append(entrySource(number));
    return out;
}

QByteArray Ledger::identity() const {
    return m_engine->ledgerIdentity();
}

QByteArray Ledger::entryIdentity(int number) const {
    return m_engine->recordIdentity(number);
}

// --- reads for the list ---

namespace {

// The record's values as views into the engine's copy; one list per thread, reused, so reading
// a cell allocates nothing.
const QList<QByteArrayView>* recordViews(const RecordFileEngine& engine, int number) {
    // The pointer stays valid only until the next call on the same thread, which reuses the list.
    thread_local QList<QByteArrayView> views;
    return engine.recordValueViews(number, views) ? &views : nullptr;
}

} // namespace

// Field numbers are 1-based; nothing is listed when no file is open.
QStringList Ledger::fieldNames() const {
    QStringList names;
    if (!m_engine->isOpen())
        return names;
    const int count = m_engine->fieldCount();
    for (int i = 1; i <= count; ++i)
        names.append(m_engine->fieldName(i));
    return names;
}

bool Ledger::readCell(int number, LedgerColumn column, qsizetype maxChars, QString& out) const {
    const QList<QByteArrayView>* views = recordViews(*m_engine, number);
    // A missing record or column decodes an empty view: out becomes empty and the result is false.
    return DecodeGb18030(views ? views->value(columnIndex(column)) : QByteArrayView(), maxChars, out);
}

// The amount is decoded only when the row counts in the totals; otherwise amount keeps whatever it
// held.
TotalsSide Ledger::totalsSide(int number, QString& amount) const {
    const QList<QByteArrayView>* views = recordViews(*m_engine, number);
    if (!views)
        return TotalsSide::None;
    // Category and reason are short; their room is kept from one row to the next.
    thread_local QString category;
    thread_local QString reason;
    DecodeGb18030(views->value(columnIndex(LedgerColumn::Category)), -1, category);
    DecodeGb18030(views->value(columnIndex(LedgerColumn::Reason)), -1, reason);
    const TotalsSide side = SideInTotals(category, reason);
    if (side != TotalsSide::None)
        DecodeGb18030(views->value(columnIndex(LedgerColumn::Amount)), -1, amount);
    return side;
}
