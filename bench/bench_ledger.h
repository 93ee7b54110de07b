#pragma once

#include "app/start_program.h"
#include "platform/engine/record_file_engine.h"
#include "tests/support/scripted_toolkit.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// One whole program on a run directory, with the password cost the program ships with and a
// scripted desktop, so no dialog waits for a person.
struct BenchProgram : WholeProgram<ScriptedToolkit> {
    explicit BenchProgram(const QString& runDirectory)
        : WholeProgram(runDirectory, KeyCost::Shipped) {}
};

// Writes a ledger of the largest size and copies it aside whenever it holds one of the sizes.
// Returns the copies' paths in the order of sizes (ascending); empty on failure.
QList<QString> SeedLedgers(const QString& folder, const QList<int>& sizes);

// A household's ledger of the two years before `today`, a few entries a day, for screenshots and
// for trying the program. False when it cannot be written.
bool WriteSampleLedger(const QString& path, QDate today);

// A fresh run directory below parent whose ledger file is a copy of seedFile.
QString MakeRunDirectory(const QString& parent, const QString& seedFile);
QString LedgerFileIn(const QString& runDirectory);

// Peak resident set of this process in KiB, or -1 where the system does not say.
long long PeakRssKb();
long long PeakRssKbOf(long long pid); // another running process's; -1 when it cannot be read

double Median(QList<double> values);

// Prints "bench <name> records=<N> median_ms=<x>", or "failed" for a negative time.
void printFigure(const char* name, int records, double ms);
// Lets the window lay out and paint what the last step changed, as the message loop would.
void settle();
// Times `step` `runs` times; `prepare` runs untimed before each. A step that reports failure
// makes the whole figure fail (-1).
double timeRuns(int runs, const std::function<bool()>& prepare, const std::function<bool()>& step);
// Times deleting the checked middle row of the list (purge and refill), confirmed; `rows` is the
// list's row count before and is counted down.
double TimeDeleteMiddleRow(BenchProgram& bp, int& rows, int runs);
