/*
 * Measures start-up, save and deletion on a ledger that ends with one expense whose amount text is
 * very long, once with 200,000 zeros and once with 400,000. For each size, a copy of the seed gets
 * that entry appended through the engine. benchOne then times fresh start-ups and keeps the last
 * started program. On that program it times saves of a filled panel and deletions of the middle
 * row.
 */
#include "bench/bench_long_amount.h"

#include "bench/bench_ledger.h"
#include "platform/engine/conversions.h"
#include "tests/support/panel.h"
#include "ui/list/ledger_list.h"
#include "ui/entry/record_commands.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// A copy of the seed with the long amount appended last, as an import would put it.
QString seedWithLongAmount(const QString& seedFolder, const QString& seed, int zeros) {
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is removed
    // first.
    const QString path = QDir(seedFolder).filePath(QStringLiteral("long-amount-%1.edb").arg(zeros));
    QFile::remove(path);
    if (!QFile::copy(seed, path))
        return QString();
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.openFile(path, QString()))
        return QString();
    // The amount is written as raw bytes, so 200,000 zeros make 200,003 bytes.
    const QByteArray amount = "0." + QByteArray(zeros, '0') + "1";
    const RecordValues values = {"2026-12-13", conv::textToBytes(QString::fromUtf8(kExpense)),
                                 conv::textToBytes(QString::fromUtf8("导入的账单")), amount, QByteArray()};
    return engine.appendRecord(values) ? path : QString();
}

void benchOne(const QString& work, const QString& seed, int records, const QString& suffix) {
    const auto name = [&](const char* what) { return (QString::fromLatin1(what) + suffix).toLatin1(); };
    // The list holds the seed's records plus the one appended entry.
    const int rows = records + 1;
    const int runs = 3;
    std::unique_ptr<BenchProgram> program;
    const double startMs = timeRuns(
        runs,
        [&] {
            program.reset(); // the previous copy lets go of its ledger first
            program = std::make_unique<BenchProgram>(MakeRunDirectory(work, seed));
            return true;
        },
        [&] { return program->start() && program->window.list().rowCount() == rows; });
    printFigure(name("startup_long_amount").constData(), records, startMs);
    if (startMs < 0)
        return;

    BenchProgram& bp = *program;
    MainWindow& w = bp.window;
    LedgerListView& list = w.list();
    w.show();
    settle();
    const auto fill = [&] {
        fillPanel(w, bp.toolkit.now, 1, QStringLiteral("午饭"), QStringLiteral("23.50"), QStringLiteral("公司楼下"));
        return true;
    };
    fill();
    SaveRecord(bp.p); // the run's first change also backs the ledger up; not what a save costs
    settle();
    // expected is counted up by each timed save, then down by each timed delete.
    int expected = list.rowCount();
    const double saveMs = timeRuns(runs, fill, [&] {
        SaveRecord(bp.p);
        return list.rowCount() == ++expected;
    });
    printFigure(name("save_long_amount").constData(), records, saveMs);
    const double deleteMs = TimeDeleteMiddleRow(bp, expected, runs);
    printFigure(name("delete_long_amount").constData(), records, deleteMs);
}

} // namespace

void BenchLongAmount(const QString& work, const QString& seedFolder, const QString& seed, int records) {
    for (const int zeros : {200000, 400000}) {
        // The 200,000-zero run keeps the bare names, and the 400,000-zero run adds "_400k".
        const QString suffix = zeros == 200000 ? QString() : QStringLiteral("_%1k").arg(zeros / 1000);
        const QString longSeed = seedWithLongAmount(seedFolder, seed, zeros);
        // When the copy cannot be made, only the start-up line is printed, marked as failed.
        if (longSeed.isEmpty())
            printFigure(qPrintable(QStringLiteral("startup_long_amount") + suffix), records, -1);
        else
            benchOne(work, longSeed, records, suffix);
    }
}
