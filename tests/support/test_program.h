#pragma once

#include "app/start_program.h"
#include "ledger/book/ledger_entry.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/scripted_toolkit.h"

#include <QDir>
#include <QTemporaryDir>

// The run directory of a test program: a temporary one unless the test names its own. Made
// before the program and removed after it.
struct TestRunDirectory {
    explicit TestRunDirectory(const QString& runDirectory);
    QTemporaryDir tempDir;
    QString runDirectory;
};

// One whole program on a temporary run directory, with the scripted toolkit and a cheap
// password cost. Several can live in one test process.
struct TestProgram : TestRunDirectory, WholeProgram<ScriptedToolkit> {
    explicit TestProgram(const QString& runDirectory = QString());
    // The ledger's engine, for tests that look at the file below the ledger's door.
    RecordFileEngine& engine = LedgerInternal::engine(ledger);

    // Starts as the program does: wiring, focus, ledger, columns, rows. Returns false when the
    // program ended during start-up; otherwise forgets the start-up dialogs, so a test sees
    // only what its own actions show.
    bool start();
    QString ledgerFile() const; // where the ledger lives below the run directory
    // Adds the entries to the file, fills the list with them and shows the window; false when
    // an append fails or the window is never exposed.
    bool showWithEntries(const QList<LedgerEntry>& entries);
};
