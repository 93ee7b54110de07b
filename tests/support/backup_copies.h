#pragma once

// Three backup copies as the restore dialog lists them: one kept before a restore, one protected,
// one that cannot be read.

#include "ledger/book/ledger_restore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

inline QList<BackupCopy> SampleBackupCopies() {
    QList<BackupCopy> copies;
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 30, 15));
    copies.append({QStringLiteral("/x/savedat-20261213-093015-before-restore.edb"), when, false, 1234, true, true});
    copies.append({QStringLiteral("/x/savedat-20261212-201000.edb"), when.addSecs(-48000), true, -1, true});
    copies.append({QStringLiteral("/x/savedat-20261201-080000.edb"), when.addDays(-12), false, -1, false});
    return copies;
}
