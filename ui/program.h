#pragma once

#include <QString>

struct AppState;
class MainWindow;
class RecordFileEngine;
class WindowToolkit;

// What every routine works on, passed explicitly: no hidden globals, so a test can build
// several independent programs in one process.
struct Program {
    AppState& state;
    RecordFileEngine& engine;
    WindowToolkit& toolkit;
    MainWindow& window;
    QString runDirectory; // the folder below which date/savedat.edb lives (ChooseLedgerLocation)
};
