#pragma once

#include "ledger/ledger_entry.h"
#include "ledger/ledger_texts.h"

#include <QList>
#include <QString>

struct AppState;
class RecordFileEngine;
class WindowToolkit;

QString ledgerPath(const AppState& state);

// Finds or creates the ledger file date/savedat.edb below runDirectory (the folder that
// ChooseLedgerLocation picked), offers or asks for its password and opens it.
// Returns true with the ledger open and current; otherwise it has told the user why,
// ended the program with code 0 and returns false.
bool OpenLedger(AppState& state, RecordFileEngine& engine, WindowToolkit& toolkit,
                const QString& runDirectory);

// Verifies oldPassword, sets newPassword and re-opens the ledger with it.
// Returns one of the four result texts.
QString PasswordChange(const AppState& state, RecordFileEngine& engine, const QString& oldPassword,
                       const QString& newPassword);

// A clear message in the program's language for a failed engine request on the ledger file.
QString EngineFailureMessage(const RecordFileEngine& engine, const QString& path);
