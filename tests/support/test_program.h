#pragma once

#include "ledger/app_state.h"
#include "platform/record_file_engine.h"
#include "tests/support/scripted_toolkit.h"
#include "ui/main_window.h"
#include "ui/program.h"

#include <QDir>
#include <QTemporaryDir>

// One whole program on a temporary run directory, with the scripted toolkit and a cheap
// password cost. Several can live in one test process.
struct TestProgram {
    explicit TestProgram(const QString& runDirectory = QString());

    // Runs the created event as start-up does: wiring, focus, ledger, columns, rows.
    // Returns false when the program ended during start-up; otherwise forgets the start-up
    // dialogs, so a test sees only what its own actions show.
    bool start();
    QString ledgerFile() const; // where the ledger lives below the run directory

    QTemporaryDir tempDir;
    QString runDirectory;
    AppState state;
    RecordFileEngine engine{KeyDerivationCost::fastForTests()};
    ScriptedToolkit toolkit;
    MainWindow window;
    Program p{state, engine, toolkit, window, runDirectory};
};
