#pragma once

#include "ledger/book/ledger_backup.h"
#include "ledger/views/ledger_filter.h"

#include <QString>

// The program-wide state: one instance for the whole run.
struct AppState {
    QString dataDirectory; // the ledger's folder (see ledger_location.h), always ending in the separator
    QString fileName;      // separator, "date", separator, "savedat.edb"
    QString ledgerPassword;
    LedgerFilter listFilter; // what the ledger list shows; the default shows everything
};

// The ledger file: the folder and the name together.
QString ledgerPath(const AppState& state);

// Wipes the password's characters before letting the texts go.
void ReleaseAppState(AppState& state);
