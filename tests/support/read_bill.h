#pragma once

#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A bill's bytes read as the import reads a file named bill.csv; a reading failure is printed
// and leaves the source empty, so the test's own checks say what went wrong.
inline ImportSource read(const QByteArray& bytes) {
    ImportSource source;
    QString error;
    if (!ReadImportBytes(bytes, QStringLiteral("bill.csv"), source, error))
        qWarning("%s", qPrintable(error));
    return source;
}

// The amounts a plan stores, in file order: what an import adds, at a glance.
inline QStringList AcceptedAmounts(const ImportPlan& plan) {
    QStringList out;
    for (const LedgerEntry& e : plan.accepted)
        out.append(e.amount);
    return out;
}
