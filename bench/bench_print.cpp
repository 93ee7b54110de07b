/*
 * Times writing the whole list as a PDF into the work folder from one started program. The file is
 * removed before each run and after the last, so every write starts from nothing.
 */
#include "bench/bench_print.h"

#include "bench/bench_ledger.h"
#include "ui/list/ledger_print.h"

#include <QDir>
#include <QFile>

void BenchPrintPdf(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("print_pdf", records, -1);
    const QString path = QDir(work).filePath(QStringLiteral("bench-print.pdf"));
    const double ms = timeRuns(
        runs, [&] { return !QFile::exists(path) || QFile::remove(path); },
        [&] { return WriteSheetPdf(LedgerListSheet(bp.p), path) == PdfResult::Written; });
    QFile::remove(path);
    printFigure("print_pdf", records, ms);
}
