#pragma once

#include "ledger/book/book.h"

struct Program;

// The window's side of a ledger file replaced under the program (a sync tool brought the other
// computer's version) or written by another program: what happened and where the program's own
// version was kept, and the offer to open the new version and carry the refused change there.

// A failed change told: the offer above when the ledger refused it for that reason, else the
// plain message for the status.
void TellChangeFailure(Program& p, LedgerStatus status);
// When the window gains focus: told before the user types anything into a file no longer there.
void CheckLedgerFileOnFocus(Program& p);
// The message about Ledger::refusedChange() and the offer; nothing when there is none.
void OfferNewLedgerVersion(Program& p);
