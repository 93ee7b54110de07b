#pragma once

#include "ledger/book/book.h"
#include "ui/window/window.h"

#include <QString>

class RecordFileEngine;

// Start-up itself: wires every event of the window to its routine, then runs the window's
// created event (focus, ledger file, list columns and rows). False when the program ended
// during start-up, for example at a refused password; nothing past that point has run.
bool StartProgram(Program& p);

// Everything one running program owns, made in the order start-up needs and torn down in
// reverse: the window goes first, so it closes the ledger while the ledger object is still there.
// The caller chooses the desktop: the program passes its Qt toolkit; tests and the benchmark a
// scripted one, which answers the dialogs, and a key derivation cost of their own.
template <typename Toolkit>
struct WholeProgram {
    WholeProgram(const QString& runDirectory, KeyCost cost)
        : ledger(cost), p{state, ledger, toolkit, window, runDirectory} {}
    bool start() { return StartProgram(p); }

    AppState state;
    Ledger ledger;
    Toolkit toolkit;
    MainWindow window;
    Program p;
};
