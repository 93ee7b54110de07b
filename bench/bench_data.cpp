#include "bench/bench_data.h"

#include "bench/bench_ledger.h"
#include "ledger/ledger_export.h"
#include "ledger/ledger_import.h"
#include "ledger/ledger_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

bool exportLedger(const QString& ledger, const QString& target, ExportFormat format) {
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.openFile(ledger, QString()))
        return false;
    QString error;
    return ExportEntries(ReadAllEntries(engine), target, format, error) == ExportResult::Done;
}

// What the import command does with a file: read, detect, plan against the ledger, then append.
bool importFile(const QString& ledger, const QString& file, bool append, int expected) {
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.openFile(ledger, QString()))
        return false;
    ImportSource source;
    QString error;
    if (!ReadImportFile(file, source, error))
        return false;
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), ReadAllEntries(engine));
    if (plan.accepted.size() + plan.skipped.size() != expected)
        return false;
    return !append || AppendEntries(engine, plan.accepted);
}

QString emptyLedgerIn(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("empty.edb"));
    QFile::remove(path);
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    return engine.createFile(path, LedgerFields()) ? path : QString();
}

// True when appending many entries costs one durable commit per entry: then a large import
// would take minutes and is left out.
bool appendsOneByOne(const QString& folder) {
    const QString path = emptyLedgerIn(folder);
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (path.isEmpty() || !engine.openFile(path, QString()))
        return true;
    const QList<LedgerEntry> probe(400,
                                   LedgerEntry{QStringLiteral("2026-12-13"), QStringLiteral("支出"),
                                               QStringLiteral("午饭"), QStringLiteral("23.50"), QString()});
    QElapsedTimer timer;
    timer.start();
    AppendEntries(engine, probe);
    return timer.elapsed() > 400;
}

} // namespace

void BenchDataCommands(const QString& work, const QString& seed, int records, int runs) {
    const QString folder = QDir(work).filePath(QStringLiteral("data-%1").arg(records));
    QDir().mkpath(folder);
    const QString ledger = LedgerFileIn(MakeRunDirectory(work, seed));
    const QString csvFile = QDir(folder).filePath(QStringLiteral("export.csv"));
    const QString xlsxFile = QDir(folder).filePath(QStringLiteral("export.xlsx"));

    printFigure(
        "export_csv", records,
        timeRuns(
            runs, [] { return true; }, [&] { return exportLedger(ledger, csvFile, ExportFormat::Csv); }));
    printFigure(
        "export_xlsx", records,
        timeRuns(
            runs, [] { return true; }, [&] { return exportLedger(ledger, xlsxFile, ExportFormat::Xlsx); }));
    // The preview of a bill against the ledger it came from: every row is a counted duplicate.
    printFigure("import_csv_preview", records,
                timeRuns(
                    runs, [] { return true; }, [&] { return importFile(ledger, csvFile, false, records); }));

    if (records > 1000 && appendsOneByOne(folder)) {
        std::printf("bench import_csv records=%d skipped (the engine appends one commit per entry)\n",
                    records);
        std::fflush(stdout);
        return;
    }
    QString target;
    printFigure("import_csv", records,
                timeRuns(
                    runs, [&] { return !(target = emptyLedgerIn(folder)).isEmpty(); },
                    [&] { return importFile(target, csvFile, true, records); }));
    // The same entries from our own workbook: every cell goes through the zip and the XML.
    printFigure("import_xlsx", records,
                timeRuns(
                    runs, [&] { return !(target = emptyLedgerIn(folder)).isEmpty(); },
                    [&] { return importFile(target, xlsxFile, true, records); }));
    // The preview of the workbook alone, in a process of its own, for its own peak memory.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kXlsxImportPeakRssOption), seed, QString::number(records), xlsxFile});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        std::printf("bench import_xlsx_peak_rss records=%d failed\n", records);
    else
        std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}

int DataPeakRssChild(const QString& seed, int records) {
    QTemporaryDir work;
    const QString ledger = LedgerFileIn(MakeRunDirectory(work.path(), seed));
    const QString csvFile = QDir(work.path()).filePath(QStringLiteral("export.csv"));
    const QString xlsxFile = QDir(work.path()).filePath(QStringLiteral("export.xlsx"));
    if (!exportLedger(ledger, csvFile, ExportFormat::Csv) || !exportLedger(ledger, xlsxFile, ExportFormat::Xlsx) ||
        !importFile(ledger, csvFile, false, records))
        return 1;
    std::printf("bench data_peak_rss records=%d kb=%lld\n", records, PeakRssKb());
    return 0;
}

int XlsxImportPeakRssChild(const QString& seed, int records, const QString& xlsxFile) {
    QTemporaryDir work;
    if (!importFile(LedgerFileIn(MakeRunDirectory(work.path(), seed)), xlsxFile, false, records))
        return 1;
    std::printf("bench import_xlsx_peak_rss records=%d kb=%lld\n", records, PeakRssKb());
    return 0;
    return 0;
}
