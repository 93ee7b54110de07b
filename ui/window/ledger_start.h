#pragma once

#include <QString>

struct AppState;
class Ledger;
class WindowToolkit;

// Finds or creates the ledger file date/savedat.edb below runDirectory (the folder that
// ChooseLedgerLocation picked), offers or asks for its password and opens it for writing.
// Returns true with the ledger open and current; otherwise it has told the user why,
// ended the program with code 0 and returns false.
bool OpenLedger(AppState& state, Ledger& ledger, WindowToolkit& toolkit, const QString& runDirectory);
