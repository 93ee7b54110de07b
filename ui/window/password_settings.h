#pragma once

struct AppState;
class Ledger;
class WindowToolkit;

// The password command: asks for the old and the new password, backs the ledger up before the
// run's first change, changes the protection and says how it went; a second message then says
// what became of the copies restores kept, when any was sealed again or left as it was. It
// touches no window, only the toolkit's boxes.
void PasswordSettings(AppState& state, Ledger& ledger, WindowToolkit& toolkit);
