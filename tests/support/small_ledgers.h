#pragma once

// Small ledger files for the tests of restores and kept copies: one entry per reason, protected
// when a password is given, made with the cheap key cost.

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_internal.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace smallledgers {

inline LedgerEntry entry(const QString& reason) {
    return {QStringLiteral("2026-12-01"), QStringLiteral("支出"), reason, QStringLiteral("1"), QString()};
}

// A closed ledger at path holding one entry per reason, protected when password is given.
inline bool makeLedger(const QString& path, const QStringList& reasons, const QString& password) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Ledger ledger(KeyCost::FastForTests);
    LedgerInternal::skipRunBackup(ledger); // made as an earlier run left it: no copies beside it
    if (ledger.create(path) != LedgerStatus::Ok)
        return false;
    for (const QString& r : reasons)
        if (ledger.append(entry(r)) != LedgerStatus::Ok)
            return false;
    return password.isEmpty() || ledger.changePassword(QString(), password) == Ledger::PasswordResult::Set;
}

inline QStringList reasonsOf(const Ledger& ledger) {
    QStringList out;
    for (const LedgerEntry& e : ledger.entries())
        out << e.reason;
    return out;
}

} // namespace smallledgers
