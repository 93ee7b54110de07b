#pragma once

#include "ledger/book/ledger.h"
#include "ledger/book/kept_copies.h"

#include <QString>

#include <functional>

// The one procedure that opens a run's ledger file, for the window, the command line, restore and
// the tests alike. It asks and shows nothing: prompts and messages belong to its callers.

// Makes a new, empty ledger file at path (its folder, when missing, readable by the owner only).
// Left open.
LedgerStatus CreateLedgerFile(Ledger& ledger, const QString& path);

// What the caller means to do with the ledger it opens.
enum class OpenFor {
    Reading, // the file stays exactly as it is, an older format included
    Writing, // an older format moves on to today's, after a copy as it was; a killed run's leftovers go
};

// How a writer's open tells how far the move to today's format has come ((0, 0) once it has
// ended, whatever came of it).
struct OpenSteps {
    std::function<void(qint64 done, qint64 total)> progress;
};

// Opens path with password. A writer's open moves an older format on after the ledger's copy of
// itself as it was (a failed copy told as any); a failed move leaves the old format working, and
// it is tried again at the next open. A writer's open also seals, under password, a copy a
// restore kept that it finds in the clear beside the protected ledger.
LedgerStatus OpenLedgerFile(Ledger& ledger, const QString& path, const QString& password, OpenFor purpose,
                            const OpenSteps& steps = {});

// Verifies oldPassword, sets newPassword (empty: none) and opens the ledger at path again with it.
// When the ledger holds another file, or none, path is opened with oldPassword first. Once set,
// the copies restores kept follow the new protection; kept says what became of them.
Ledger::PasswordResult PasswordChange(Ledger& ledger, const QString& path, const QString& oldPassword,
                                      const QString& newPassword, KeptCopiesSealing* kept = nullptr);

// The password offered when a ledger is made, on the new file left open by CreateLedgerFile: no
// copy of the empty ledger first; copies an earlier ledger of this name left are renewed under it.
Ledger::PasswordResult ProtectNewLedger(Ledger& ledger, const QString& password);
