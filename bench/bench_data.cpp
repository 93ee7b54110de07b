#include "bench/bench_data.h"

#include "bench/bench_import_preview.h"
#include "bench/bench_ledger.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/csv_format.h"
#include "ledger/book/money.h"
#include "ledger/exchange/ledger_export.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <functional>

namespace {

bool exportLedger(const QString& ledger, const QString& target, ExportFormat format) {
    Ledger book(KeyCost::FastForTests);
    if (book.open(ledger, QString()) != LedgerStatus::Ok)
        return false;
    QString error;
    return ExportEntries(book.entries(), target, format, error) == ExportResult::Done;
}

// What the import command does with a file: read, detect, plan against the ledger, then append.
bool importFile(const QString& ledger, const QString& file, bool append, int expected) {
    Ledger book(KeyCost::FastForTests);
    if (book.open(ledger, QString()) != LedgerStatus::Ok)
        return false;
    ImportSource source;
    QString error;
    if (!ReadImportFile(file, source, error))
        return false;
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), book.entries());
    if (plan.accepted.size() + plan.skipped.size() != expected)
        return false;
    return !append || book.append(plan.accepted) == LedgerStatus::Ok;
}

// A 支付宝 bill made of the ledger's own entries, so that every kind of matching has work: a
// third equal to them (duplicates), a third two days off under another text (likely
// duplicates), a third a cent dearer (new), and every tenth purchase refunded in full.
bool writeBill(const QString& ledger, const QString& target) {
    Ledger book(KeyCost::FastForTests);
    if (book.open(ledger, QString()) != LedgerStatus::Ok)
        return false;
    const QList<LedgerEntry> entries = book.entries();
    QString text = QStringLiteral("支付宝交易明细\r\n共%1笔记录\r\n").arg(entries.size());
    csv::AppendRow(text,
                   QString::fromUtf8("交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,"
                                     "交易订单号,商家订单号,备注")
                       .split(u','),
                   u',');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const LedgerEntry& e = entries[i];
        QDate date = QDate::fromString(e.date, QStringLiteral("yyyy-MM-dd"));
        QString goods = e.reason;
        QString amount = e.amount;
        if (i % 3 == 1) {
            date = date.addDays(2);
            goods = QStringLiteral("商户消费");
        } else if (i % 3 == 2) {
            amount = (MoneySum::fromText(amount) + MoneySum::fromText(u"0.01")).toText();
        }
        const QString when = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00:00");
        const QString order = QStringLiteral("2026%1\t").arg(i);
        const QString direction = e.isIncome() ? e.category : QStringLiteral("支出");
        csv::AppendRow(text, {when, QStringLiteral("日用百货"), QStringLiteral("某店"), QString(), goods, direction,
                              amount, QStringLiteral("余额宝"), QStringLiteral("交易成功"), order, QString(), e.remark},
                       u',');
        if (i % 10 == 0 && !e.isIncome())
            csv::AppendRow(text, {when, QStringLiteral("退款"), QStringLiteral("某店"), QString(), QStringLiteral("退款-") + goods,
                                  QStringLiteral("不计收支"), amount, QStringLiteral("余额宝"), QStringLiteral("退款成功"),
                                  QStringLiteral("2026%1_1\t").arg(i), QString(), QString()},
                           u',');
    }
    QFile file(target);
    QStringEncoder gbk("GB18030");
    const QByteArray bytes = gbk.encode(text);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What the import command does with a bill: read, recognise, plan against the ledger (refunds,
// duplicates, likely duplicates), then append what the plan accepts.
bool importBill(const QString& ledger, const QString& bill, bool append) {
    Ledger book(KeyCost::FastForTests);
    if (book.open(ledger, QString()) != LedgerStatus::Ok)
        return false;
    QElapsedTimer phase;
    phase.start();
    const std::clock_t cpuStart = std::clock();
    ImportSource source;
    QString error;
    if (!ReadImportFile(bill, source, error))
        return false;
    const qint64 readMs = phase.restart();
    const long long rssRead = PeakRssKb();
    const QList<LedgerEntry> existing = book.entries();
    const qint64 ledgerMs = phase.restart();
    const long long rssLedger = PeakRssKb();
    const ImportPlan plan = PlanImport(source, DefaultImportOptions(source), existing);
    const qint64 planMs = phase.restart();
    const long long rssPlan = PeakRssKb();
    if (plan.kind != ImportKind::Alipay || plan.accepted.isEmpty())
        return false;
    const bool ok = !append || book.append(plan.accepted) == LedgerStatus::Ok;
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        std::fprintf(stderr, "read %lld ledger %lld plan %lld append %lld (%lld rows), cpu %ld ms\n", readMs,
                     ledgerMs, planMs, phase.elapsed(), (long long)plan.accepted.size(),
                     long((std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC));
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        std::fprintf(stderr, "peak kb after read %lld ledger %lld plan %lld append %lld\n", rssRead, rssLedger,
                     rssPlan, PeakRssKb());
    return ok;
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
    Ledger book(KeyCost::FastForTests);
    if (path.isEmpty() || book.open(path, QString()) != LedgerStatus::Ok)
        return true;
    const QList<LedgerEntry> probe(400,
                                   LedgerEntry{QStringLiteral("2026-12-13"), QStringLiteral("支出"),
                                               QStringLiteral("午饭"), QStringLiteral("23.50"), QString()});
    QElapsedTimer timer;
    timer.start();
    book.append(probe);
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
    // The same preview opened from the window, for how far it raises the peak memory.
    BenchImportPreviewRss(seed, records, csvFile);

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

    // A bill of the same size into a copy of the full ledger: pairing, exact and likely
    // duplicates against every entry, then one append.
    const QString billFile = QDir(folder).filePath(QStringLiteral("bill.csv"));
    const QString copy = QDir(folder).filePath(QStringLiteral("ledger-copy.edb"));
    if (!writeBill(ledger, billFile))
        return;
    printFigure("import_bill_csv", records,
                timeRuns(
                    runs, [&] { return (!QFile::exists(copy) || QFile::remove(copy)) && QFile::copy(ledger, copy); },
                    [&] { return importBill(copy, billFile, true); }));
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
    // The bill import on its own: the peak is measured again from here (Linux resets it when 5
    // is written to clear_refs).
    const QString billFile = QDir(work.path()).filePath(QStringLiteral("bill.csv"));
    if (!writeBill(ledger, billFile))
        return 1;
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    if (!importBill(ledger, billFile, true))
        return 1;
    if (reset)
        std::printf("bench bill_import_peak_rss records=%d kb=%lld\n", records, PeakRssKb());
    return 0;
}

int XlsxImportPeakRssChild(const QString& seed, int records, const QString& xlsxFile) {
    QTemporaryDir work;
    if (!importFile(LedgerFileIn(MakeRunDirectory(work.path(), seed)), xlsxFile, false, records))
        return 1;
    std::printf("bench import_xlsx_peak_rss records=%d kb=%lld\n", records, PeakRssKb());
    return 0;
}
