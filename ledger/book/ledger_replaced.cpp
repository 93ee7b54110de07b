#include "ledger/book/ledger_replaced.h"

#include "ledger/book/ledger_internal.h"

#include "platform/engine/record_file_engine.h"

#include <QDir>
#include <QFileInfo>

QString OwnVersionCopyPath(const QString& ledgerPath, const QDateTime& now) {
    const QFileInfo ledger(ledgerPath);
    const QString stem = ledger.completeBaseName() + QStringLiteral("-this-computer-") +
                         now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = ledger.suffix().isEmpty() ? QString() : QLatin1Char('.') + ledger.suffix();
    QString path = ledger.dir().filePath(stem + suffix);
    for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
        path = ledger.dir().filePath(stem + QStringLiteral("-%1").arg(n) + suffix);
    return path;
}

void Ledger::keepRefused(LedgerStatus status, RefusedChange change,
                         const std::function<bool(RecordFileEngine&)>& apply) {
    if (status != LedgerStatus::Replaced && status != LedgerStatus::ChangedOutside)
        return;
    change.status = status;
    // Nothing typed may be lost: the program's version, with the change, goes into a file of its
    // own before anyone is told (the user may never answer; the program may be killed).
    if (m_keepRefused) {
        const QString copy = OwnVersionCopyPath(path(), QDateTime::currentDateTime());
        if (m_engine->saveOwnCopy(copy, apply))
            change.copyPath = copy;
    }
    m_refused = std::move(change);
}

LedgerStatus Ledger::checkFile() {
    if (!isOpen() || m_changeTold || m_engine->checkUnchanged())
        return LedgerStatus::Ok;
    const LedgerStatus status = lastStatus();
    {
        ChangeGuard guard(*this);
        keepRefused(status, RefusedChange(), {});
    }
    m_changeTold = true;
    return status;
}

namespace {

// The number of an entry equal in all five texts to wanted, not among used; 0 when none.
int equalEntry(const Ledger& ledger, const LedgerEntry& wanted, const QList<int>& used) {
    LedgerEntry entry;
    for (int number = ledger.count(); number >= 1; --number)
        if (!used.contains(number) && ledger.readEntry(number, entry) && entry == wanted)
            return number;
    return 0;
}

} // namespace

CarriedChange CarryIntoNewVersion(Ledger& ledger, const RefusedChange& change) {
    CarriedChange carried;
    // The new version is another file than the one this run copied: it gets its own copy first.
    LedgerInternal::forgetRunBackup(ledger);
    QList<int> numbers;
    for (const LedgerEntry& before : change.changedFrom) {
        if (const int number = equalEntry(ledger, before, numbers))
            numbers.append(number);
        else
            ++carried.leftInCopy;
    }
    if (!change.added.isEmpty()) {
        carried.status = ledger.append(change.added);
        carried.added = carried.status == LedgerStatus::Ok ? int(change.added.size()) : 0;
    } else if (!numbers.isEmpty()) {
        carried.status = change.modifiedTo ? ledger.modify(numbers.first(), *change.modifiedTo) : ledger.remove(numbers);
        carried.changed = carried.status == LedgerStatus::Ok ? int(numbers.size()) : 0;
    }
    return carried;
}
