#pragma once

#include <QString>

struct AppState;
class Ledger;
class MainWindow;
class WindowToolkit;

// What every routine works on, passed explicitly: no hidden globals, so a test can build
// several independent programs in one process.
struct Program {
    AppState& state;
    Ledger& ledger;           // the one door to the ledger file, and its change channel
    WindowToolkit& toolkit;
    MainWindow& window;
    QString runDirectory; // the folder below which date/savedat.edb lives (ChooseLedgerLocation)
};
