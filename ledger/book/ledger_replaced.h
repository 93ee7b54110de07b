#pragma once

// A ledger file replaced under the running program (a sync tool brings the other computer's
// version: written beside, renamed over) or written in place by another program. The ledger
// refuses every change into it and keeps its own version, with the change, as a copy beside it
// (Ledger::refusedChange); these steps carry the change into the new version once it is open.

#include "ledger/book/ledger.h"

#include <QDateTime>
#include <QString>

// A name beside the ledger for the program's own version, used by no file: savedat-this-computer-
// yyyyMMdd-HHmmss.edb (a number added should that be taken).
QString OwnVersionCopyPath(const QString& ledgerPath, const QDateTime& now);

// What carrying a refused change into the version now open came to.
struct CarriedChange {
    LedgerStatus status = LedgerStatus::Ok;
    int added = 0;      // entries added
    int changed = 0;    // entries modified or removed
    int leftInCopy = 0; // modifies or removals with no entry equal in all five texts: only in the copy
};

// The entries the change added, in one transaction; a modify or a removal only on entries equal
// in all five texts to the ones the user changed (each used once). The setup and the password
// are left as the new version has them.
CarriedChange CarryIntoNewVersion(Ledger& ledger, const RefusedChange& change);
